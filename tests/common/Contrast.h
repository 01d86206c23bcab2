#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

// Contrast as a sighted student sees it, from the pixels of a grab.
namespace kelvo::test {

// The relative luminance of a colour and the contrast ratio of two, as WCAG 2 defines them.
double luminance(const QColor &colour);
double contrast(const QColor &first, const QColor &second);

// The contrast of the text in an area: its commonest colour is the background, the pixel that
// stands out most from it the text's.
double textContrast(const QImage &shot, const QRect &area);

} // namespace kelvo::test
