/*
 * Turns a label into a button: the mouse handlers pair a left-button press with its release to
 * emit clicked, the activation keys emit activated, and painting adds a dotted frame while the
 * label has the keyboard.
 */
#include "ui/ClickLabel.h"

#include "ui/FocusFrame.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kelvo {

ClickLabel::ClickLabel(QWidget *parent)
    : QLabel(parent)
{
}

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    // A press of any other button cancels a pending left press.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A click is a press and a release of the left button over the label.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        Q_EMIT clicked();
}

void ClickLabel::keyPressEvent(QKeyEvent *event)
{
    // Auto-repeat is ignored, so holding the key activates only once.
    if (kelvo::isActivationKey(*event) && !event->isAutoRepeat()) {
        event->accept();
        Q_EMIT activated();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ClickLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    const int inset = frameWidth() + m_focusFrameMargin;
    kelvo::drawFocusFrame(painter, rect().adjusted(inset, inset, -inset, -inset), *this);
}

} // namespace kelvo
