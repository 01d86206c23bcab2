/*
 * Measures contrast in screen grabs for tests. luminance turns a colour into relative luminance,
 * and contrast turns two luminances into a ratio from 1 (the same) to 21 (white on black). The
 * three image functions apply that ratio to the pixels of an area: textContrast compares every
 * colour in one grab with its commonest colour, while addedContrast and ringShortfall compare each
 * pixel across two grabs of the same place. ringShortfall also checks that the strongly changed
 * pixels frame the area. The functions keep no shared state.
 */
#include "common/Contrast.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelvo::test {

double luminance(const QColor &colour)
{
    // Turns a gamma-encoded sRGB channel into linear light. Values up to 0.04045 take the straight
    // segment (0.04 gives about 0.0031), and larger ones take the power curve (0.5 gives about
    // 0.214).
    const auto channel
        = [](double value) { return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4); };
    // The weights sum to 1, so white gives 1 and black gives 0.
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor &first, const QColor &second)
{
    const double a = luminance(first);
    const double b = luminance(second);
    // Taking max over min makes the result independent of argument order and never below 1. The
    // 0.05 keeps the divisor above zero for black: white against black is 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double textContrast(const QImage &shot, const QRect &area)
{
    // Tallies each distinct pixel value. QRect's right and bottom are inclusive, hence the <=
    // bounds.
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[shot.pixel(x, y)];
    }
    // Only a strictly larger count replaces the candidate, so a tie goes to whichever colour QHash
    // yields first, and that order is unspecified. An empty area leaves counts empty and the
    // result at 1.0.
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    // The background compared with itself gives 1, so a single-colour area also yields 1.0.
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrast(QColor(it.key()), QColor(background)));
    return best;
}

double addedContrast(const QImage &bare, const QImage &shown, const QRect &area)
{
    // Clipping to both images keeps every pixel read inside each of them. A disjoint area makes
    // the loops run zero times, and the result is 0.
    const QRect inside = area & bare.rect() & shown.rect();
    double best = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // The raw-value test skips unchanged pixels cheaply. A changed pixel of equal
            // luminance still scores 1.
            if (bare.pixel(x, y) != shown.pixel(x, y))
                best = std::max(best, contrast(bare.pixelColor(x, y), shown.pixelColor(x, y)));
        }
    }
    return best;
}

QString ringShortfall(const QImage &unfocused, const QImage &focused, const QRect &area, double least)
{
    const QRect inside = area & unfocused.rect() & focused.rect();
    if (inside.isEmpty())
        return QStringLiteral("the area is not in the grab");
    // The pixels that changed by `least` or more, and the best any changed pixel did.
    std::vector<bool> strong(size_t(inside.width()) * size_t(inside.height()), false);
    // Row-major index into strong. For example, with inside at left 5, top 2 and width 10, point
    // (7,3) maps to 1*10 + 2 = 12.
    const auto at
        = [&](int x, int y) { return size_t(y - inside.top()) * size_t(inside.width()) + size_t(x - inside.left()); };
    // Starts null. Uniting a null QRect with another yields the other, so ring grows to the
    // bounding box of the strong pixels.
    QRect ring;
    // Starting at 1.0 makes the message report at least 1:1 even when no pixel changed.
    double best = 1.0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (unfocused.pixel(x, y) == focused.pixel(x, y))
                continue;
            const double ratio = contrast(unfocused.pixelColor(x, y), focused.pixelColor(x, y));
            best = std::max(best, ratio);
            // Weaker changes still raise best for the message but never count towards the ring.
            if (ratio >= least) {
                strong[at(x, y)] = true;
                ring |= QRect(x, y, 1, 1);
            }
        }
    }
    // Built once for every failure path. least 3 and best 2.4 read "no ring of 3.0:1 (the most a
    // pixel changed: 2.40:1)".
    const QString seen
        = QStringLiteral("no ring of %1:1 (the most a pixel changed: %2:1)").arg(least, 0, 'f', 1).arg(best, 0, 'f', 2);
    // Round most of the area: a caret or a changed text is no ring.
    if (ring.width() < inside.width() / 2 || ring.height() < inside.height() / 2)
        return seen;
    // Along each side, within a band of three pixels, on a third of its length at least.
    constexpr int Band = 3;
    // Walks one side of ring's bounding box, not of the area. At each position it looks up to Band
    // pixels inward; nearEdge picks the top or left edge over the bottom or right.
    const auto sideCovered = [&](bool horizontal, bool nearEdge) {
        const int length = horizontal ? ring.width() : ring.height();
        int covered = 0;
        for (int i = 0; i < length; ++i) {
            bool found = false;
            for (int d = 0; d < Band && !found; ++d) {
                const int x = horizontal ? ring.left() + i : (nearEdge ? ring.left() + d : ring.right() - d);
                const int y = horizontal ? (nearEdge ? ring.top() + d : ring.bottom() - d) : ring.top() + i;
                found = strong[at(x, y)];
            }
            covered += found ? 1 : 0;
        }
        // Integer form of "a third": a side of 40 needs 14 positions (42 >= 40), and 13 gives 39,
        // which fails.
        return covered * 3 >= length;
    };
    if (!sideCovered(true, true) || !sideCovered(true, false) || !sideCovered(false, true)
        || !sideCovered(false, false))
        return seen + QStringLiteral(": the changed pixels do not go round");
    // An empty string is the pass signal.
    return {};
}

} // namespace kelvo::test
