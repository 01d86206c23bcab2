/*
 * Builds the shape records (lines, polylines, Béziers, rectangles, ellipses, arcs, pixels and
 * region fills) as QPainterPaths in logical units and hands them to drawLogical with fill and
 * stroke flags. Inside an EMF path bracket (m_pathOpen), moveTo and the "To" calls instead append
 * to m_path in picture pixels through toPicture. They start a figure at the current position when
 * m_path is still empty. m_dc.currentPosition is shared state that moveTo, lineTo, polylineTo,
 * polyBezierTo and the ArcTo kind of arc read or move. setPixel and fillRegion paint more directly
 * and skip drawLogical.
 */
#include "pictures/GdiPlayer.h"

#include <QLineF>
#include <QPainter>

#include <cmath>

namespace kelvo::pictures {

using namespace gdi;

namespace {

// One open subpath through the points in order; an empty list gives an empty path.
QPainterPath openPath(const QPolygonF &points)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    return path;
}

// Each group of three points from `from` is one cubic segment (control, control, end); one or two
// points left over at the end are dropped. For example, 7 points from 1 give segments 1–3 and 4–6.
void addBeziers(QPainterPath &path, const QPolygonF &points, qsizetype from)
{
    for (qsizetype i = from; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
}

// The angle of a point on the ellipse inscribed in rect, in degrees counter-clockwise from
// three o'clock as the screen shows it (y grows downwards).
qreal ellipseAngle(const QRectF &rect, QPointF point)
{
    // Dividing by the radii makes every point on the same radial give the same angle, so start and
    // end points need not lie on the ellipse. For example, with rect (0,0,100,50), point (50,0)
    // gives atan2(1, 0) = 90°; a rect with no width or height gives 0.
    const QPointF c = rect.center();
    const qreal rx = rect.width() / 2;
    const qreal ry = rect.height() / 2;
    if (rx <= 0 || ry <= 0)
        return 0;
    return std::atan2(-(point.y() - c.y()) / ry, (point.x() - c.x()) / rx) * 180 / M_PI;
}

} // namespace

void GdiPlayer::extendCurrentFigure(QPointF logicalStart)
{
    // Only an empty path needs a start; otherwise the previous segment's end is where the next one
    // joins.
    if (m_path.elementCount() == 0)
        m_path.moveTo(toPicture(logicalStart));
}

void GdiPlayer::moveTo(QPointF point)
{
    m_dc.currentPosition = point;
    // Inside a bracket a move starts a new subpath at the point.
    if (m_pathOpen)
        m_path.moveTo(toPicture(point));
}

void GdiPlayer::lineTo(QPointF point)
{
    if (m_pathOpen) {
        extendCurrentFigure(m_dc.currentPosition);
        m_path.lineTo(toPicture(point));
    } else {
        // Outside a bracket the line from the current position is only stroked.
        drawLogical(openPath(QPolygonF { m_dc.currentPosition, point }), false, true);
    }
    m_dc.currentPosition = point;
}

void GdiPlayer::polyline(const QPolygonF &points)
{
    // Fewer than two points draw nothing.
    if (points.size() >= 2)
        drawLogical(openPath(points), false, true);
}

void GdiPlayer::polylineTo(const QPolygonF &points)
{
    // An empty list leaves the current position where it was.
    if (points.isEmpty())
        return;
    if (m_pathOpen) {
        extendCurrentFigure(m_dc.currentPosition);
        for (const QPointF &point : points)
            m_path.lineTo(toPicture(point));
    } else {
        // The current position is put first, so the stroke starts there.
        drawLogical(openPath(QPolygonF { m_dc.currentPosition } + points), false, true);
    }
    m_dc.currentPosition = points.last();
}

void GdiPlayer::polygon(const QPolygonF &points)
{
    if (points.size() < 2)
        return;
    QPainterPath path = openPath(points);
    path.closeSubpath();
    drawLogical(path, true, true);
}

void GdiPlayer::polyPolygon(const QList<QPolygonF> &polygons)
{
    QPainterPath path;
    // Each polygon is its own closed subpath; any with fewer than two points are skipped, and the
    // path may end up empty.
    for (const QPolygonF &points : polygons) {
        if (points.size() < 2)
            continue;
        path.addPath(openPath(points));
        path.closeSubpath();
    }
    drawLogical(path, true, true);
}

void GdiPlayer::polyPolyline(const QList<QPolygonF> &polylines)
{
    // Each polyline goes through polyline(), so short ones are skipped one by one.
    for (const QPolygonF &points : polylines)
        polyline(points);
}

void GdiPlayer::polyBezier(const QPolygonF &points)
{
    // A start point and at least one full triple are needed.
    if (points.size() < 4)
        return;
    QPainterPath path(points.first());
    addBeziers(path, points, 1);
    drawLogical(path, false, true);
}

void GdiPlayer::polyBezierTo(const QPolygonF &points)
{
    if (points.size() < 3)
        return;
    if (m_pathOpen) {
        extendCurrentFigure(m_dc.currentPosition);
        const QTransform transform = logicalToPicture();
        for (qsizetype i = 0; i + 2 < points.size(); i += 3)
            m_path.cubicTo(transform.map(points[i]), transform.map(points[i + 1]), transform.map(points[i + 2]));
    } else {
        QPainterPath path(m_dc.currentPosition);
        addBeziers(path, points, 0);
        drawLogical(path, false, true);
    }
    // The position becomes the end of the last complete segment: 7 points give 7 % 3 = 1 and index
    // 5; 3 points give index 2.
    m_dc.currentPosition = points[points.size() - 1 - points.size() % 3];
}

void GdiPlayer::rectangle(const QRectF &rect)
{
    QPainterPath path;
    // Normalising makes rectangles given with swapped corners draw the same.
    path.addRect(rect.normalized());
    drawLogical(path, true, true);
}

void GdiPlayer::roundRect(const QRectF &rect, QSizeF corner)
{
    const QRectF r = rect.normalized();
    QPainterPath path;
    // The corner size is the corner ellipse's full width and height, so it is halved to radii and
    // clamped to half the rectangle: a 40×20 corner on a 30×100 rectangle gives radii 15 and 10.
    path.addRoundedRect(r, std::min(std::abs(corner.width()) / 2, r.width() / 2),
        std::min(std::abs(corner.height()) / 2, r.height() / 2));
    drawLogical(path, true, true);
}

void GdiPlayer::ellipse(const QRectF &rect)
{
    QPainterPath path;
    path.addEllipse(rect.normalized());
    drawLogical(path, true, true);
}

void GdiPlayer::arc(ArcKind kind, const QRectF &rect, QPointF start, QPointF end)
{
    const QRectF r = rect.normalized();
    const qreal from = ellipseAngle(r, start);
    qreal sweep = ellipseAngle(r, end) - from;
    // Windows draws counter-clockwise on the device unless told otherwise; equal radials give
    // a full ellipse. A mapping that mirrors the picture reverses the direction in logical units.
    const bool mirrored = logicalToPicture().determinant() < 0;
    // Equal radials give sweep 0, which becomes ±360, a full ellipse. For example, from 0° to 90°
    // keeps 90 counter-clockwise but becomes −270 clockwise.
    if (m_dc.clockwiseArcs != mirrored) {
        while (sweep >= 0)
            sweep -= 360;
    } else {
        while (sweep <= 0)
            sweep += 360;
    }
    QPainterPath path;
    switch (kind) {
    case ArcKind::Pie:
        // A pie runs from the centre out to the arc and back.
        path.moveTo(r.center());
        path.arcTo(r, from, sweep);
        path.closeSubpath();
        break;
    case ArcKind::Chord:
        // A chord closes the arc's ends with a straight line.
        path.arcMoveTo(r, from);
        path.arcTo(r, from, sweep);
        path.closeSubpath();
        break;
    case ArcKind::Arc:
    case ArcKind::ArcTo:
        path.arcMoveTo(r, from);
        path.arcTo(r, from, sweep);
        break;
    }
    if (kind == ArcKind::ArcTo) {
        // A line from the current position to the arc's start, and the position moves to its end.
        const QPointF from = m_dc.currentPosition;
        QPainterPath withLine(from);
        // connectPath adds the line from the old position to the arc's start.
        withLine.connectPath(path);
        m_dc.currentPosition = path.currentPosition();
        if (m_pathOpen) {
            // In a bracket only the mapped arc is joined to m_path's end; the position has already
            // moved, even when the mapping fails.
            extendCurrentFigure(from);
            if (const std::optional<QPainterPath> mapped = toPicture(path))
                m_path.connectPath(*mapped);
            return;
        }
        drawLogical(withLine, false, true);
        return;
    }
    // A plain arc is only stroked; chords and pies are filled too.
    const bool closed = kind != ArcKind::Arc;
    drawLogical(path, closed, true);
}

void GdiPlayer::setPixel(QPointF point, const QColor &color)
{
    const QTransform transform = logicalToPicture();
    if (!usable(transform))
        return;
    const QPointF at = transform.map(point);
    // The point snaps to the whole picture pixel that contains it.
    const QRectF pixel(std::floor(at.x()), std::floor(at.y()), 1, 1);
    if (!m_painter) {
        addBounds(pixel);
        return;
    }
    applyClip();
    // The painter works in picture pixels, so only the output scale is set.
    m_painter->setTransform(QTransform::fromScale(m_scale, m_scale));
    m_painter->fillRect(pixel, color);
}

void GdiPlayer::fillRegion(const LogRegion &region, const LogBrush &brush)
{
    QPainterPath path;
    // Region rectangles are in device units, so they are mapped by m_deviceToPicture, not the
    // logical mapping.
    for (const QRectF &rect : deviceRectangles(region))
        path.addRect(rect.normalized());
    // The given brush and a null pen stand in for the selected ones only while drawing, then are
    // put back so the DC's selection is unchanged.
    const LogBrush selected = m_dc.brush;
    const LogPen pen = m_dc.pen;
    m_dc.brush = brush;
    m_dc.pen.style = PS_NULL;
    draw(m_deviceToPicture.map(path), true, false, logicalToPicture());
    m_dc.brush = selected;
    m_dc.pen = pen;
}

} // namespace kelvo::pictures
