#include "ui/SchemaView.h"

#include "labwork/ExperimentChapter.h"
#include "labwork/KindCast.h"
#include "labwork/SchemaDevice.h"
#include "platform/TextFormat.h"
#include "text/Localization.h"
#include "ui/AccessibleControls.h"
#include "ui/DeviceControls.h"
#include "ui/SchemaImage.h"
#include "ui/VariantButton.h"

#include <QAccessible>

namespace kelvo {

namespace {

// Only what changed, so that a screen reader hears only the changes.
void tell(QWidget *widget, const QString &name, const QString &description)
{
    if (widget->accessibleName() != name)
        widget->setAccessibleName(name);
    if (widget->accessibleDescription() != description)
        widget->setAccessibleDescription(description);
}

} // namespace

// What a screen reader is told of the schema: the picture by the experiment's title, each device
// by its title with the value it shows, each area by its hint. Run whenever values change, so
// that the names follow them: a reading that changed is told once, as its device's new name
// (a name change of a control that takes the focus, which screen readers speak without the focus
// moving; the meter's text itself is not told, so nothing is said twice).
void SchemaView::describeControls()
{
    if (!m_chapter)
        return;
    tell(m_schemaImage, m_chapter->SchemaTitle, QString());
    const int count = qMin(m_chapter->Devices.Count(), int(DeviceControls.size()));
    for (int i = 0; i < count; ++i) {
        QWidget *control = DeviceControls[size_t(i)];
        if (!control)
            continue;
        const TSchemaDevice *device = m_chapter->Devices.Device(i);
        const QString title = kelvo::spokenTitle(*device);
        if (auto *label = qobject_cast<TDevLabel *>(control)) {
            const auto *passive = kindCast<const TPassiveDevice>(device);
            label->Adjustable = passive && passive->Ajustable;
            tell(label, kelvo::format(Texts::DeviceAccessibleName, { title, label->text() }), QString());
        } else if (auto *edit = qobject_cast<TDevEdit *>(control)) {
            tell(edit, kelvo::format(Texts::DeviceAccessibleName, { title, edit->text() }), edit->Failure);
        } else if (auto *shape = qobject_cast<TDevShape *>(control)) {
            // An area is known by its hint, as the description strip shows it: headline and line.
            const qsizetype bar = shape->Hint.indexOf(u'|');
            const QString headline = (bar < 0 ? shape->Hint : shape->Hint.left(bar)).trimmed();
            tell(
                shape, headline.isEmpty() ? title : headline, bar < 0 ? QString() : shape->Hint.mid(bar + 1).trimmed());
        }
    }
}

void SchemaView::markCurrentVariant(TVariantButton *button, bool current)
{
    if (button->Current == current)
        return;
    button->Current = current;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(button, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace kelvo
