#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace kelvo {

// The blue of the laboratory page's title and caption bars.
QColor captionColour();

// The caption bar of a panel on the laboratory page: centred white text on blue in a sunken
// border, stretching with the panel.
QLabel *makeCaptionBar(QWidget *parent, const QRect &geometry, const QString &text, const QString &name);

} // namespace kelvo
