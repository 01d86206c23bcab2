/*
 * A focusable label that emits clicked on a left-button release inside it or on an activation key,
 * and draws a focus frame inside its border while it has the keyboard.
 */
#include "app/ClickPanel.h"

#include "ui/FocusFrame.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kelvo {

TClickPanel::TClickPanel(QWidget *parent)
    : QLabel(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void TClickPanel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // A press dragged off the panel before release does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void TClickPanel::keyPressEvent(QKeyEvent *event)
{
    // Auto-repeat is ignored, so holding the key down clicks once.
    if (kelvo::isActivationKey(*event) && !event->isAutoRepeat()) {
        event->accept();
        Q_EMIT clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void TClickPanel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    // A frame width of 1 puts the focus frame 3 pixels inside each edge.
    const int inset = frameWidth() + 2;
    kelvo::drawFocusFrame(painter, rect().adjusted(inset, inset, -inset, -inset), *this);
}

} // namespace kelvo
