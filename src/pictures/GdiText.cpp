/*
 * Draws text records. textOut maps the reference point through logicalToPicture and reads the x
 * and y scale and the rotation from where the transform sends the unit axes. makeFont builds a
 * QFont sized in those pixels. The text is placed by the DC's alignment and drawn either as one
 * string or character by character at the record's advances. Without a painter it only adds a
 * rough box to the bounds. With TA_UPDATECP the current position is the reference point and is
 * moved by the text's width afterwards.
 */
#include "pictures/GdiPlayer.h"

#include "pictures/FontFamily.h"
#include "pictures/PictureLimits.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kelvo::pictures {

using namespace gdi;

namespace {

// The cell height Windows gives a font whose height is 0.
constexpr qreal DefaultCellHeight = 16;
// Upper bound on font size in pixels; textOut caps by it and makeFont clamps to it.
constexpr qreal MaxFontPixels = 4096;

qreal length(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

QFont makeFont(const LogFont &logFont, qreal pixelHeight, qreal pixelWidth, const QPaintDevice *device)
{
    QFont font(fontFamilyFor(logFont.faceName));
    // Pixels become points at the device's dpi: 24 px at 96 dpi is 18 pt. 96 dpi is assumed when
    // there is no device.
    const qreal dpi = device ? device->logicalDpiY() : 96;
    auto setPixels = [&](qreal pixels) { font.setPointSizeF(std::clamp(pixels, 0.5, MaxFontPixels) * 72 / dpi); };
    // A negative height is the character height, a positive one the cell height (with the
    // internal leading), as Windows reads LOGFONT.
    setPixels(pixelHeight);
    // Weight 0 takes 400; other weights are clamped to 100–900.
    font.setWeight(QFont::Weight(std::clamp(logFont.weight == 0 ? 400 : logFont.weight, 100, 900)));
    font.setItalic(logFont.italic);
    font.setUnderline(logFont.underline);
    font.setStrikeOut(logFont.strikeOut);
    // For a cell height the font is measured at the asked size and scaled so ascent plus descent
    // match it: 20 px with a measured cell of 23 gives 20 × 20 / 23 ≈ 17.4 px.
    if (logFont.height > 0) {
        const QFontMetricsF metrics(font, device);
        const qreal cell = metrics.ascent() + metrics.descent();
        if (cell > 0)
            setPixels(pixelHeight * pixelHeight / cell);
    }
    // Stretch is the percentage of the font's average width: 6 px asked over an average of 8 gives
    // 75.
    if (pixelWidth > 0) {
        const QFontMetricsF metrics(font, device);
        const qreal average = metrics.averageCharWidth();
        if (average > 0)
            font.setStretch(std::clamp(int(std::lround(100 * pixelWidth / average)), 1, 4000));
    }
    return font;
}

// The record's advances in device pixels, and their sum; none when the record has too few.
QList<qreal> deviceAdvances(const GdiPlayer::TextOut &out, qreal xScale, qreal &width)
{
    QList<qreal> advances;
    width = 0;
    // Fewer advances than UTF-16 units yield none, and the caller falls back to the font's own
    // widths.
    if (out.advances.size() < out.text.size())
        return advances;
    for (qsizetype i = 0; i < out.text.size(); ++i) {
        advances.append(std::clamp(out.advances[i] * xScale, -CoordinateLimit, CoordinateLimit));
        width += advances.last();
    }
    return advances;
}

// Each character where the record puts it: the layout stays even when the font that stands in
// for the one the picture names is wider or narrower.
void drawEachCharacter(QPainter &painter, const QString &text, const QList<qreal> &advances, QPointF start)
{
    qreal x = start.x();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is drawn as one string and moves by both units' advances; a lone high
        // surrogate at the end is drawn alone.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
        painter.drawText(QPointF(x, start.y()), text.mid(i, pair ? 2 : 1));
        x += advances[i];
        if (pair)
            x += advances[++i];
    }
}

// Where the text starts and its baseline, in the text's own frame, for the alignment.
QPointF alignedStart(quint32 textAlign, qreal width, const QFontMetricsF &metrics)
{
    const quint32 horizontal = textAlign & TA_HORIZONTAL_MASK;
    const quint32 vertical = textAlign & TA_VERTICAL_MASK;
    // For example, TA_CENTER with width 100 starts at −50.
    const qreal x0 = horizontal == TA_CENTER ? -width / 2 : horizontal == TA_RIGHT ? -width : 0;
    // Top alignment puts the baseline one ascent below the reference; bottom alignment puts it one
    // descent above.
    const qreal baseline = vertical == TA_BASELINE ? 0 : vertical == TA_BOTTOM ? -metrics.descent() : metrics.ascent();
    return { x0, baseline };
}

} // namespace

void GdiPlayer::textOut(const TextOut &out)
{
    // Such text is dropped whole, and the current position does not move.
    if (m_pathOpen)
        return; // text outlines in paths are not drawn
    const QTransform transform = logicalToPicture();
    if (!usable(transform))
        return;
    const bool updateCp = m_dc.textAlign & TA_UPDATECP;
    const QPointF logicalReference = updateCp ? m_dc.currentPosition : out.reference;
    const QPointF origin = transform.map(QPointF(0, 0));
    const QPointF xAxis = transform.map(QPointF(1, 0)) - origin;
    // The scales are the lengths of the mapped unit vectors: a transform sending (1,0) to (0,−2)
    // gives xScale 2 and a rotation of 90°.
    const qreal xScale = length(xAxis);
    const qreal yScale = length(transform.map(QPointF(0, 1)) - origin);
    const QPointF reference = transform.map(logicalReference);
    if (!std::isfinite(reference.x()) || !std::isfinite(reference.y()) || std::abs(reference.x()) > CoordinateLimit
        || std::abs(reference.y()) > CoordinateLimit)
        return;

    const LogFont &logFont = m_dc.font;
    // Height 0 gives 16 px whatever the transform; other heights lose their sign here, and
    // makeFont reads it from logFont.
    const qreal pixelHeight = logFont.height == 0 ? DefaultCellHeight : std::abs(qreal(logFont.height)) * yScale;
    const qreal pixelWidth = std::abs(qreal(logFont.width)) * xScale;
    // The escapement turns the text counter-clockwise as the device shows it; a world transform
    // that rotates turns it as well.
    const qreal angle = logFont.escapement / 10.0 + std::atan2(-xAxis.y(), xAxis.x()) * 180 / M_PI;

    qreal width = 0;
    const QList<qreal> advances = deviceAdvances(out, xScale, width);

    QRectF opaqueRect;
    if (out.rect)
        opaqueRect = transform.mapRect(out.rect->normalized());

    if (!m_painter) {
        // Without advances each character is guessed at 0.6 of the height. The box spreads that
        // far to each side and two heights up and down, because alignment and rotation are not
        // worked out here.
        const qreal estimate = advances.isEmpty() ? out.text.size() * pixelHeight * 0.6 : width;
        addBounds(QRectF(reference, QSizeF(1, 1)).adjusted(-estimate, -2 * pixelHeight, estimate, 2 * pixelHeight));
        if (out.options & ETO_OPAQUE)
            addBounds(opaqueRect);
        return;
    }

    const QFont font = makeFont(
        logFont, std::min(pixelHeight, MaxFontPixels), std::min(pixelWidth, MaxFontPixels), m_painter->device());
    const QFontMetricsF metrics(font, m_painter->device());
    if (advances.isEmpty())
        width = metrics.horizontalAdvance(out.text);

    applyClip();
    // save and restore undo the clip from ETO_CLIPPED and the transform, leaving later drawing
    // unaffected.
    m_painter->save();
    const QTransform base = QTransform::fromScale(m_scale, m_scale);
    m_painter->setTransform(base);
    if (out.options & ETO_OPAQUE && out.rect)
        m_painter->fillRect(opaqueRect, m_dc.backgroundColor);
    if (out.options & ETO_CLIPPED && out.rect)
        m_painter->setClipRect(opaqueRect, Qt::IntersectClip);

    QTransform textFrame;
    textFrame.translate(reference.x(), reference.y());
    // With y growing downwards, a negative Qt rotation turns the text counter-clockwise as the
    // device shows it.
    textFrame.rotate(-angle);
    m_painter->setTransform(textFrame * base);

    const QPointF start = alignedStart(m_dc.textAlign, width, metrics);
    // The background box covers the text's width from the top of the ascent to the bottom of the
    // descent.
    if (m_dc.backgroundMode == OPAQUE)
        m_painter->fillRect(
            QRectF(start.x(), start.y() - metrics.ascent(), width, metrics.ascent() + metrics.descent()),
            m_dc.backgroundColor);

    m_painter->setFont(font);
    m_painter->setPen(m_dc.textColor);
    if (advances.isEmpty())
        m_painter->drawText(start, out.text);
    else
        drawEachCharacter(*m_painter, out.text, advances, start);
    m_painter->restore();

    const quint32 horizontal = m_dc.textAlign & TA_HORIZONTAL_MASK;
    // The width goes back to logical units by dividing by xScale: 120 px at xScale 2 moves 60
    // units. Right alignment moves left, centred text stays, and any other alignment moves right.
    if (updateCp && xScale > 0) {
        const qreal logicalWidth = width / xScale;
        if (horizontal == TA_RIGHT)
            m_dc.currentPosition.rx() -= logicalWidth;
        else if (horizontal != TA_CENTER)
            m_dc.currentPosition.rx() += logicalWidth;
    }
}

} // namespace kelvo::pictures
