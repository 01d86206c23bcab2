/*
 * Creates a panel's caption bar as a styled, anchored label; captionColour is the bar's
 * background, so other code can match it.
 */
#include "ui/CaptionBar.h"

#include "ui/Anchors.h"
#include "ui/WidgetLook.h"

#include <QLabel>

namespace kelvo {

QColor captionColour()
{
    return colour(Colour::TitleBar);
}

QLabel *makeCaptionBar(QWidget *parent, const QRect &geometry, const QString &text, const QString &name)
{
    auto *caption = new QLabel(text, parent);
    caption->setObjectName(name);
    caption->setGeometry(geometry);
    caption->setTextFormat(Qt::PlainText);
    caption->setAlignment(Qt::AlignCenter);
    caption->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    caption->setLineWidth(1);
    caption->setFont(pixelFont(QStringLiteral("Arial"), 13, true, true));
    kelvo::setColours(caption, captionColour(), colour(Colour::TitleText));
    // Anchored left, top and right, so the bar widens with its parent but keeps its height.
    anchor(caption, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
    return caption;
}

} // namespace kelvo
