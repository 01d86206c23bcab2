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

// The contrast of what `shown` adds to `bare` in an area (a text, written into an area grabbed
// once without it): the most that a changed pixel stands out from what was there before; 0 when
// no pixel changed.
double addedContrast(const QImage &bare, const QImage &shown, const QRect &area);

// What is missing for `focused` to show a focus ring in `area` that `unfocused` does not: the
// pixels that differ by `least`:1 or more must go round most of the area, along each of its four
// sides. Empty when they do; otherwise what was seen, for a failure message.
QString ringShortfall(const QImage &unfocused, const QImage &focused, const QRect &area, double least);

} // namespace kelvo::test
