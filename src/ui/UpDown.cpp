/*
 * Implements the up-down control as a widget holding two arrow buttons stacked in its height.
 * Every change of position, whether from an arrow, an arrow key or setPosition, goes through
 * change(). That method asks the changing handler, clamps the position into the bounds and tells
 * accessibility clients the new value. setRange clamps the position without asking the handler.
 */
#include "ui/UpDown.h"

#include "text/Localization.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kelvo {

TUpDown::TUpDown(QWidget *parent)
    : QWidget(parent)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    // Only the widget itself takes Tab focus and the buttons never do, so the Up and Down keys
    // reach keyPressEvent; a held arrow repeats its step.
    setFocusPolicy(Qt::TabFocus);
    for (QToolButton *button : { m_up, m_down }) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        button->setAutoRaise(false);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setObjectName(QStringLiteral("UpDownUp"));
    m_down->setObjectName(QStringLiteral("UpDownDown"));
    m_up->setAccessibleName(Texts::UpDownMore);
    m_down->setAccessibleName(Texts::UpDownLess);
    connect(m_up, &QToolButton::clicked, this, &TUpDown::stepUp);
    connect(m_down, &QToolButton::clicked, this, &TUpDown::stepDown);
}

void TUpDown::setRange(int min, int max)
{
    if (min > max)
        std::swap(min, max);
    m_min = min;
    m_max = max;
    m_position = qBound(m_min, m_position, m_max);
}

int TUpDown::positionFor(double value) const
{
    // With 10 positions per unit and bounds 0..100, the value 2.34 becomes position 23; a NaN
    // value keeps the current position.
    const double position = std::nearbyint(value * m_positionsPerUnit);
    if (std::isnan(position))
        return m_position;
    return int(std::clamp(position, double(m_min), double(m_max)));
}

void TUpDown::setPosition(int position)
{
    change(position, Direction::None);
}

void TUpDown::stepUp()
{
    if (m_position < m_max)
        change(m_position + 1, Direction::Up);
}

void TUpDown::stepDown()
{
    if (m_position > m_min)
        change(m_position - 1, Direction::Down);
}

void TUpDown::change(int position, Direction direction)
{
    if (position == m_position)
        return;
    // A refused change leaves both the position and its accessible value untouched.
    if (m_changing && !m_changing(position, direction))
        return;
    // The handler may have moved the position meanwhile; the requested one wins, as it was asked for.
    const int previous = m_position;
    m_position = qBound(m_min, position, m_max);
    // The event goes out only when the clamped position actually differs from the old one.
    if (m_position != previous) {
        QAccessibleValueChangeEvent event(this, valueAt(m_position));
        QAccessible::updateAccessibility(&event);
    }
}

void TUpDown::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        stepUp();
        break;
    case Qt::Key_Down:
        stepDown();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TUpDown::resizeEvent(QResizeEvent *)
{
    // An odd height gives the extra pixel to the lower button: a height of 21 splits into 10 and
    // 11.
    const int upper = height() / 2;
    m_up->setGeometry(0, 0, width(), upper);
    m_down->setGeometry(0, upper, width(), height() - upper);
}

} // namespace kelvo
