/*
 * Presents the application as the root node a screen reader walks, whose children are the
 * top-level windows' accessible roots. The list is rebuilt on every query rather than kept, so
 * child count, lookup and index all see the same filtered windows. Popups, the desktop and hidden
 * Quick windows are left out. The name and description come from the application's name and
 * executable path.
 */
#include "ui/AccessibleApplication.h"

#include <QGuiApplication>
#include <QWindow>

namespace kelvo {

AccessibleApplication::AccessibleApplication()
    : QAccessibleObject(qApp)
{
}

QList<QAccessibleInterface *> AccessibleApplication::windows()
{
    QList<QAccessibleInterface *> told;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (window->type() == Qt::Popup || window->type() == Qt::Desktop)
            continue;
        // The class is matched by name, so this file needs no Quick header; a Quick window is
        // dropped only while hidden.
        if (window->inherits("QQuickWindow") && !window->isVisible())
            continue;
        QAccessibleInterface *root = window->accessibleRoot();
        // Windows with no accessible root, or a root with no object behind it, are not listed.
        if (root && root->object())
            told << root;
    }
    return told;
}

int AccessibleApplication::childCount() const
{
    return int(windows().size());
}

QAccessibleInterface *AccessibleApplication::child(int index) const
{
    // value() gives nullptr for an index out of range, e.g. index 3 with three windows.
    return windows().value(index);
}

int AccessibleApplication::indexOfChild(const QAccessibleInterface *child) const
{
    // Gives -1 for a null child or one not among the listed windows.
    return child ? int(windows().indexOf(const_cast<QAccessibleInterface *>(child))) : -1;
}

QAccessibleInterface *AccessibleApplication::focusChild() const
{
    QWindow *window = QGuiApplication::focusWindow();
    return window ? window->accessibleRoot() : nullptr;
}

QString AccessibleApplication::text(QAccessible::Text kind) const
{
    switch (kind) {
    case QAccessible::Name:
        return QGuiApplication::applicationName();
    case QAccessible::Description:
        return QGuiApplication::applicationFilePath();
    default:
        return QString();
    }
}

} // namespace kelvo
