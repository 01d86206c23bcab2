// The schema from the keyboard: the Tab key reaches the variant buttons, then the devices (those a
// student sets, and those only read: fixed values and meters) and the hint areas in the schema's
// order; focus on a device shows what the pointer over it shows.
#include "ui/SchemaView.h"

#include "ui/DeviceControls.h"
#include "ui/VariantButton.h"

namespace kelvo {

void SchemaView::connectDeviceKeys(QWidget *control, bool reachable)
{
    if (auto *label = qobject_cast<TDevLabel *>(control)) {
        // A fixed value is read on the way; Enter on it beeps as a click does. A click leaves the
        // focus where it was, so the pointer finds the label as it always did.
        label->setFocusPolicy(reachable ? Qt::TabFocus : Qt::NoFocus);
        connect(
            label, &TDevLabel::activated, this, [this, label] { guarded([this, label] { DeviceKeyPress(label); }); });
    } else if (auto *shape = qobject_cast<TDevShape *>(control)) {
        // An area without a description has nothing to show. Only the Tab key gives an area the
        // focus: the pointer passing over it leaves the focus where it was.
        shape->setFocusPolicy(reachable ? Qt::TabFocus : Qt::NoFocus);
        connect(shape, &TDevShape::focusChanged, this,
            [this](TDevShape *sender, bool focused) { guarded([&] { shapeFocusChanged(sender, focused); }); });
    } else if (auto *edit = qobject_cast<TDevEdit *>(control)) {
        // Read-only, a meter is reached to be read; a click gives it the focus, as it always did.
        edit->setFocusPolicy(reachable ? Qt::StrongFocus : Qt::ClickFocus);
        connect(edit, &TDevEdit::focusChanged, this,
            [this](TDevEdit *sender, bool focused) { guarded([&] { measurementFocusChanged(sender, focused); }); });
    }
}

std::vector<QWidget *> SchemaView::tabStops() const
{
    std::vector<QWidget *> order(VariantButtons.cbegin(), VariantButtons.cend());
    for (QWidget *control : DeviceControls) {
        if (control && (control->focusPolicy() & Qt::TabFocus))
            order.push_back(control);
    }
    return order;
}

void SchemaView::DeviceKeyPress(TDevLabel *Sender)
{
    // The dialog opens by the label, where the student looks, not where the pointer was left.
    setDeviceValue(Sender, Sender->mapToGlobal(QPoint(0, Sender->height())));
}

void SchemaView::shapeFocusChanged(TDevShape *shape, bool focused)
{
    if (focused) {
        DeviceMove(shape, Qt::NoModifier, QPoint());
    } else if (CurrentShape == shape) {
        // As the pointer leaving for the bare picture does.
        imgSchemaMouseMove(Qt::NoModifier, QPoint());
    }
}

void SchemaView::measurementFocusChanged(TDevEdit *edit, bool focused)
{
    if (focused)
        MeasurementMove(edit);
    else if (CurrentFailure == edit)
        HideDescription();
}

} // namespace kelvo
