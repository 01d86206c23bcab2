#pragma once

#include "ui/TrackBar.h"
#include "ui/UpDown.h"

#include <QAccessibleWidget>

namespace kelvo {

// A control whose positions stand for a value: told in the value's units, with the bounds of that
// value and one position's worth as its step. Setting the value moves the position.
class AccessiblePositionValue : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    AccessiblePositionValue(QWidget *widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface *>(this)
                                                   : QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return valueAt(position()); }
    QVariant maximumValue() const override { return qMax(valueAt(lowest()), valueAt(highest())); }
    QVariant minimumValue() const override { return qMin(valueAt(lowest()), valueAt(highest())); }
    QVariant minimumStepSize() const override { return 1.0 / positionsPerUnit(); }

    void setCurrentValue(const QVariant &value) override
    {
        bool isNumber = false;
        const double number = value.toDouble(&isNumber);
        if (isNumber && widget()->isEnabled())
            setPosition(number);
    }

protected:
    virtual int position() const = 0;
    virtual int lowest() const = 0;
    virtual int highest() const = 0;
    virtual int positionsPerUnit() const = 0;
    virtual double valueAt(int position) const = 0;
    virtual void setPosition(double value) = 0;
};

// The value dialog's slider: the value it stands for, not its upside-down position.
class AccessibleTrackBar final : public AccessiblePositionValue
{
public:
    explicit AccessibleTrackBar(TTrackBar *trackBar)
        : AccessiblePositionValue(trackBar, QAccessible::Slider)
    {
    }

protected:
    int position() const override { return trackBar()->value(); }
    int lowest() const override { return trackBar()->minimum(); }
    int highest() const override { return trackBar()->maximum(); }
    int positionsPerUnit() const override { return trackBar()->positionsPerUnit(); }
    double valueAt(int position) const override { return trackBar()->valueAt(position); }
    void setPosition(double value) override { trackBar()->setValue(trackBar()->positionFor(value)); }

private:
    TTrackBar *trackBar() const { return static_cast<TTrackBar *>(widget()); }
};

// The up-down: a spin button with its value and its two named arrows.
class AccessibleUpDown final : public AccessiblePositionValue
{
public:
    explicit AccessibleUpDown(TUpDown *upDown)
        : AccessiblePositionValue(upDown, QAccessible::SpinBox)
    {
    }

protected:
    int position() const override { return upDown()->Position(); }
    int lowest() const override { return upDown()->Min(); }
    int highest() const override { return upDown()->Max(); }
    int positionsPerUnit() const override { return upDown()->positionsPerUnit(); }
    double valueAt(int position) const override { return upDown()->valueAt(position); }
    void setPosition(double value) override { upDown()->setPosition(upDown()->positionFor(value)); }

private:
    TUpDown *upDown() const { return static_cast<TUpDown *>(widget()); }
};

} // namespace kelvo
