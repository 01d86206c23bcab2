/*
 * Builds screen-reader interfaces for the program's own widgets through one factory, installed
 * once. For each object, the factory tries these in order: the application object, a per-widget
 * text property, two class-name registries filled by tellAsButton and tellAsWindow, and then fixed
 * widget classes. Anything unmatched gets nullptr, which leaves it to Qt's own interfaces.
 * Registering only changes interfaces that Qt creates afterwards, so it has to happen before a
 * screen reader first asks for the widget. spokenTitle picks the name a device is spoken by.
 */
#include "ui/AccessibleControls.h"

#include "labwork/LabWorkKeys.h"
#include "labwork/SchemaDevice.h"
#include "ui/AccessibleApplication.h"
#include "ui/AccessiblePositionValue.h"
#include "ui/DeviceControls.h"
#include "ui/HtmlPage.h"
#include "ui/SchemaImage.h"
#include "ui/TrackBar.h"
#include "ui/UpDown.h"
#include "ui/VariantButton.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QSet>

namespace kelvo {

namespace {

class VariantButtonAccessible final : public QAccessibleWidget
{
public:
    explicit VariantButtonAccessible(TVariantButton *button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
        // Receivers of clicked(bool) are reported to the screen reader as controlled by this
        // button.
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    QString text(QAccessible::Text kind) const override
    {
        const QString own = QAccessibleWidget::text(kind);
        // Only an empty Name falls back to the caption; every other kind returns Qt's own text
        // unchanged.
        if (kind != QAccessible::Name || !own.isEmpty())
            return own;
        // "&&" in a caption escapes a literal ampersand, so "A && B" is read as "A & B".
        return button()->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // Always checkable, and checked exactly while the button's Current field is set.
        state.checkable = true;
        state.checked = button()->Current;
        return state;
    }

    QStringList actionNames() const override { return { pressAction() }; }

    void doAction(const QString &action) override
    {
        // Later, as Qt's own buttons do: the press may open a modal dialog, and the screen reader
        // waits for this call's answer.
        if (action == pressAction() && button()->isEnabled())
            button()->animateClick();
    }

private:
    TVariantButton *button() const { return static_cast<TVariantButton *>(widget()); }
};

// A device's value on the bench: a button when a click sets it, text otherwise.
class DevLabelAccessible final : public QAccessibleWidget
{
public:
    explicit DevLabelAccessible(TDevLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QAccessible::Role role() const override
    {
        // Read on every query, so the role changes as soon as Adjustable does.
        return label()->Adjustable ? QAccessible::Button : QAccessible::StaticText;
    }

    QString text(QAccessible::Text kind) const override
    {
        const QString own = QAccessibleWidget::text(kind);
        return kind == QAccessible::Name && own.isEmpty() ? label()->text() : own;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // Only a label a click cannot set is reported read-only.
        state.readOnly = !label()->Adjustable;
        return state;
    }

    QStringList actionNames() const override
    {
        return label()->Adjustable ? QStringList { pressAction() } : QStringList();
    }

    void doAction(const QString &action) override
    {
        // Queued, for the value dialog is modal and the screen reader waits for this call's answer.
        if (action == pressAction() && label()->Adjustable && label()->isEnabled())
            QMetaObject::invokeMethod(label(), &TDevLabel::clicked, Qt::QueuedConnection);
    }

private:
    TDevLabel *label() const { return static_cast<TDevLabel *>(widget()); }
};

// A meter: read as a label, by its device's name with the reading ("Амперметр: 0,33 А").
class DevEditAccessible final : public QAccessibleWidget
{
public:
    explicit DevEditAccessible(TDevEdit *edit)
        : QAccessibleWidget(edit, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        const QString own = QAccessibleWidget::text(kind);
        // Value is always the shown reading, even when an accessible name is set; Name falls back
        // to it only when empty.
        if (kind == QAccessible::Value || (kind == QAccessible::Name && own.isEmpty()))
            return edit()->text();
        return own;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // Always read-only, whatever the widget's own state.
        state.readOnly = true;
        return state;
    }

private:
    TDevEdit *edit() const { return static_cast<TDevEdit *>(widget()); }
};

// A panel that reports clicks: a button named by its text.
class ClickableAccessible final : public QAccessibleWidget
{
public:
    explicit ClickableAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        const QString own = QAccessibleWidget::text(kind);
        // A class without a "text" property gives an empty name, since the invalid variant
        // converts to an empty string.
        return kind == QAccessible::Name && own.isEmpty() ? widget()->property("text").toString() : own;
    }

    QStringList actionNames() const override { return { pressAction() }; }

    void doAction(const QString &action) override
    {
        // Queued: what the click opens may be modal, and the screen reader waits for this call's answer.
        if (action == pressAction() && widget()->isEnabled())
            QMetaObject::invokeMethod(widget(), "clicked", Qt::QueuedConnection);
    }
};

// A strip of hint text: one static text, named by the first text it shows.
class TextPanelAccessible final : public QAccessibleWidget
{
public:
    explicit TextPanelAccessible(QWidget *panel)
        : QAccessibleWidget(panel, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        const QString own = QAccessibleWidget::text(kind);
        // Only Name and Description are derived, and only when the widget carries no text of its
        // own.
        if (!own.isEmpty() || (kind != QAccessible::Name && kind != QAccessible::Description))
            return own;
        QStringList texts;
        // A panel that is itself a label puts its own text first, ahead of its children's.
        if (auto *label = qobject_cast<QLabel *>(widget()))
            texts << label->text();
        // Only direct child labels count; labels nested deeper are ignored.
        const QList<QLabel *> labels = widget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
        for (const QLabel *label : labels)
            texts << label->text();
        // Empty texts are dropped, so ["", "Hint", "More", "Tip"] names the panel "Hint" and
        // describes it as "More Tip".
        texts.removeAll(QString());
        if (kind == QAccessible::Name)
            return texts.value(0);
        return texts.mid(1).join(u' ');
    }

    // With no children reported, the labels inside are never told on their own.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
};

// Dynamic property set by tellAsText on a single widget, checked by the factory before any class
// rule.
const char TellAsText[] = "kelvoTellAsText";

// The HTML page covered by another page is on screen for the web engine's sake only: for a screen
// reader it is hidden, with nothing inside.
class HtmlPageAccessible final : public QAccessibleWidget
{
public:
    explicit HtmlPageAccessible(THtmlPage *page)
        : QAccessibleWidget(page)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // isCovered is asked on each query, so the page reappears as soon as it is uncovered.
        if (page()->isCovered())
            state.invisible = true;
        return state;
    }

    // Each child query yields nothing while covered, so a screen reader cannot walk into the
    // hidden page.
    int childCount() const override { return page()->isCovered() ? 0 : QAccessibleWidget::childCount(); }

    QAccessibleInterface *child(int index) const override
    {
        return page()->isCovered() ? nullptr : QAccessibleWidget::child(index);
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        return page()->isCovered() ? nullptr : QAccessibleWidget::childAt(x, y);
    }

    QAccessibleInterface *focusChild() const override
    {
        return page()->isCovered() ? nullptr : QAccessibleWidget::focusChild();
    }

private:
    THtmlPage *page() const { return static_cast<THtmlPage *>(widget()); }
};

// Function-local statics, created on first use and touched from the GUI thread only.
QSet<QString> &buttonClasses()
{
    static QSet<QString> classes;
    return classes;
}

QSet<QString> &windowClasses()
{
    static QSet<QString> classes;
    return classes;
}

// Qt calls the factory with the object's class name and then with each base class's name until one
// call returns an interface. A registered base class name therefore also catches its subclasses.
QAccessibleInterface *controlFactory(const QString &className, QObject *object)
{
    // Matches only on the call that names the application's own class, so the application is
    // created once, not once per base name.
    if (object == qApp && className == QLatin1String(qApp->metaObject()->className()))
        return new AccessibleApplication;
    // The property is checked first, so a panel marked as text stays text even if its class is
    // also registered as a button or window.
    if (object->isWidgetType() && object->property(TellAsText).toBool())
        return new TextPanelAccessible(static_cast<QWidget *>(object));
    if (buttonClasses().contains(className) && object->isWidgetType())
        return new ClickableAccessible(static_cast<QWidget *>(object));
    // A registered window class gets a plain widget interface with the Window role and no other
    // changes.
    if (windowClasses().contains(className) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    // Fixed classes are matched by exact meta-object name; the static_casts rely on that match.
    if (className == QLatin1String(TVariantButton::staticMetaObject.className()))
        return new VariantButtonAccessible(static_cast<TVariantButton *>(object));
    if (className == QLatin1String(TDevLabel::staticMetaObject.className()))
        return new DevLabelAccessible(static_cast<TDevLabel *>(object));
    if (className == QLatin1String(TDevEdit::staticMetaObject.className()))
        return new DevEditAccessible(static_cast<TDevEdit *>(object));
    if (className == QLatin1String(THtmlPage::staticMetaObject.className()))
        return new HtmlPageAccessible(static_cast<THtmlPage *>(object));
    if (className == QLatin1String(TTrackBar::staticMetaObject.className()))
        return new AccessibleTrackBar(static_cast<TTrackBar *>(object));
    if (className == QLatin1String(TUpDown::staticMetaObject.className()))
        return new AccessibleUpDown(static_cast<TUpDown *>(object));
    if (className == QLatin1String(TSchemaImage::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    // nullptr lets Qt try the next base class name and then its own interfaces.
    return nullptr;
}

} // namespace

void installAccessibleControls()
{
    // A function-local static initialised once, so installFactory runs on the first call only.
    static const bool installed = [] {
        QAccessible::installFactory(controlFactory);
        return true;
    }();
    Q_UNUSED(installed)
}

QString spokenTitle(const TSchemaDevice &device)
{
    // A missing key reads as the stand-in text, which names nothing.
    const QString title = device.Title.trimmed();
    // An empty or whitespace-only title, or one equal to the key's fallback text, gives the
    // section name; "  Lamp " gives "Lamp".
    return title.isEmpty() || title == keys::device::Title.fallback ? device.SectionName : title;
}

void tellAsButton(const QMetaObject &widgetClass)
{
    installAccessibleControls();
    // Installs the factory first, so registering alone is enough to take effect.
    buttonClasses().insert(QString::fromLatin1(widgetClass.className()));
}

void tellAsText(QWidget *panel)
{
    installAccessibleControls();
    // Set on this widget alone, unlike the class-wide registries.
    panel->setProperty(TellAsText, true);
}

void tellAsWindow(const QMetaObject &widgetClass)
{
    installAccessibleControls();
    windowClasses().insert(QString::fromLatin1(widgetClass.className()));
}

} // namespace kelvo
