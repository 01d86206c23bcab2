/*
 * Draws the description strip: the label paints its background and centred text, then paintEvent
 * adds a one-pixel outline in the text colour and a one-pixel bevel just inside it.
 */
#include "ui/DescriptionStrip.h"

#include <QPainter>

namespace kelvo {

TDescriptionStrip::TDescriptionStrip(QWidget *parent)
    : QLabel(parent)
{
    setFrameStyle(QFrame::NoFrame);
    // The two-pixel margins keep the text clear of the outline and the bevel, which take one pixel
    // each.
    setContentsMargins(2, 2, 2, 2);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
}

void TDescriptionStrip::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    QPainter painter(this);
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(outer);
    // The lowered bevel: shadow on the top and left, light on the bottom and right.
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(inner.topLeft(), inner.topRight());
    painter.drawLine(inner.topLeft(), inner.bottomLeft());
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(inner.bottomLeft(), inner.bottomRight());
    painter.drawLine(inner.topRight(), inner.bottomRight());
}

} // namespace kelvo
