#pragma once

#include <QAccessibleObject>
#include <QList>

namespace kelvo {

// The application as a screen reader sees it: its windows, less the offscreen windows in which the
// web engine's view draws its scene (a Quick window that is never shown, which a screen reader
// would list as a frame "Offscreen"; the document itself is told inside the viewer).
class AccessibleApplication final : public QAccessibleObject
{
public:
    AccessibleApplication();

    QWindow *window() const override { return nullptr; }
    QAccessibleInterface *parent() const override { return nullptr; }
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *focusChild() const override;
    QString text(QAccessible::Text kind) const override;
    QAccessible::Role role() const override { return QAccessible::Application; }
    QAccessible::State state() const override { return {}; }

private:
    static QList<QAccessibleInterface *> windows();
};

} // namespace kelvo
