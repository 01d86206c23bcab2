/*
 * Plays metafile drawing records onto a QPainter or, when no painter is given, only gathers the
 * picture-space bounds of what would be drawn. The device-context state in m_dc (mapping, pen,
 * brush, font, clip) changes with each record, and saveDC/restoreDC stack copies of it. Logical
 * paths are mapped through the world, page and device-to-picture transforms into picture units,
 * then scaled by m_scale to painter pixels and rounded to whole pixels. Clip regions are kept in
 * painter pixels and handed to the painter lazily through m_clipDirty just before drawing. Between
 * beginPath and a path-ending call, drawing collects into m_path instead of reaching the painter.
 */
#include "pictures/GdiPlayer.h"

#include "pictures/PictureLimits.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace kelvo::pictures {

using namespace gdi;

namespace {

bool finite(const QTransform &t)
{
    return std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m21()) && std::isfinite(t.m22())
        && std::isfinite(t.dx()) && std::isfinite(t.dy());
}

qreal clampCoordinate(qreal value)
{
    return std::clamp(value, -CoordinateLimit, CoordinateLimit);
}

LogFont defaultFont()
{
    LogFont font;
    font.height = -13;
    font.faceName = QStringLiteral("MS Sans Serif");
    return font;
}

} // namespace

// The surface is the picture size in painter pixels, grown by two pixels on each side. It bounds
// every clip region and sets the cap on pen width.
GdiPlayer::GdiPlayer(QPainter *painter, qreal scale, QSize pictureSize, const QTransform &deviceToPicture,
    QPointF deviceUnitsPerMm, int objectCapacity)
    : m_painter(painter)
    , m_scale(scale)
    , m_surface(QRectF(QPointF(), QSizeF(pictureSize) * scale).adjusted(-2, -2, 2, 2))
    , m_deviceToPicture(deviceToPicture)
    , m_deviceUnitsPerMm(deviceUnitsPerMm)
    , m_objects(objectCapacity)
{
    m_dc.font = defaultFont();
    if (m_painter) {
        // The save here pairs with the restore in the destructor, so the hints and transforms set
        // during playback are dropped when the player goes away.
        m_painter->save();
        m_painter->setRenderHint(QPainter::Antialiasing);
        m_painter->setRenderHint(QPainter::TextAntialiasing);
    }
}

GdiPlayer::~GdiPlayer()
{
    if (m_painter)
        m_painter->restore();
}

// --- Mapping ------------------------------------------------------------------------------------

QTransform GdiPlayer::logicalToPicture() const
{
    // With Qt's row-vector order, a logical point goes through the world transform first, then the
    // page mapping into device units, then into picture units.
    return m_dc.world * m_dc.pageTransform(m_deviceUnitsPerMm) * m_deviceToPicture;
}

bool GdiPlayer::usable(const QTransform &transform) const
{
    // A near-zero determinant means the mapping collapses the plane to a line or a point. Callers
    // then draw nothing rather than produce degenerate or huge coordinates.
    return finite(transform) && std::abs(transform.determinant()) > 1e-12;
}

void GdiPlayer::setMapMode(int mode)
{
    // Unknown modes leave the current mode in place.
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return;
    m_dc.mapMode = mode;
}

void GdiPlayer::setWindowExt(QSizeF extent)
{
    // As Windows: ignored outside the scalable modes, and a zero extent is refused.
    if (m_dc.scalableExtents() && extent.width() != 0 && extent.height() != 0)
        m_dc.windowExt = extent;
}

void GdiPlayer::setViewportExt(QSizeF extent)
{
    if (m_dc.scalableExtents() && extent.width() != 0 && extent.height() != 0)
        m_dc.viewportExt = extent;
}

void GdiPlayer::scaleWindowExt(qreal xNum, qreal xDenom, qreal yNum, qreal yDenom)
{
    // The result goes through setWindowExt, so it is refused outside the scalable modes or when it
    // comes out zero. For example, 1000×500 scaled by 1/2 and 2/1 becomes 500×1000.
    if (xDenom != 0 && yDenom != 0)
        setWindowExt(QSizeF(m_dc.windowExt.width() * xNum / xDenom, m_dc.windowExt.height() * yNum / yDenom));
}

void GdiPlayer::scaleViewportExt(qreal xNum, qreal xDenom, qreal yNum, qreal yDenom)
{
    if (xDenom != 0 && yDenom != 0)
        setViewportExt(QSizeF(m_dc.viewportExt.width() * xNum / xDenom, m_dc.viewportExt.height() * yNum / yDenom));
}

void GdiPlayer::setWorldTransform(const QTransform &transform)
{
    if (finite(transform))
        m_dc.world = transform;
}

void GdiPlayer::modifyWorldTransform(const QTransform &transform, Multiply side)
{
    // Left puts the new transform before the current one, so it acts on logical points first;
    // Right applies it after the current world transform.
    setWorldTransform(side == Multiply::Left ? transform * m_dc.world : m_dc.world * transform);
}

void GdiPlayer::saveDC()
{
    // Saves beyond MaxSavedStates are dropped, so the stack never grows past that many entries.
    if (m_saved.size() < MaxSavedStates)
        m_saved.append(m_dc);
}

void GdiPlayer::restoreDC(int which)
{
    // A negative value counts back from the newest save, and a positive one is a 1-based position.
    // With three saves, -1 gives index 2 and 1 gives index 0. The restored entry and every save
    // after it are removed.
    const qsizetype index = which < 0 ? m_saved.size() + which : qsizetype(which) - 1;
    if (index < 0 || index >= m_saved.size())
        return;
    m_dc = m_saved[index];
    m_saved.resize(index);
    // The restored state may hold another clip, so the painter's clip has to be set again.
    m_clipDirty = true;
}

// --- Objects ------------------------------------------------------------------------------------

void GdiPlayer::createObject(const Object &object)
{
    m_objects.add(object);
}

void GdiPlayer::createObjectAt(quint32 index, const Object &object)
{
    m_objects.set(index, object);
}

void GdiPlayer::selectObject(quint32 index)
{
    // A set high bit names a stock object rather than a table slot.
    if (index & 0x80000000u) {
        selectStockObject(index & 0x7FFFFFFFu);
        return;
    }
    const Object *found = m_objects.find(index);
    if (!found)
        return;
    // m_dc takes a copy, so deleting the slot later leaves the selected pen, brush or font in use.
    // Other objects in a slot change nothing.
    if (const auto *pen = std::get_if<LogPen>(found))
        m_dc.pen = *pen;
    else if (const auto *brush = std::get_if<LogBrush>(found))
        m_dc.brush = *brush;
    else if (const auto *font = std::get_if<LogFont>(found))
        m_dc.font = *font;
    else if (const auto *region = std::get_if<LogRegion>(found))
        selectClipRegion(*region, RGN_COPY);
}

void GdiPlayer::selectStockObject(quint32 stock)
{
    auto brush = [&](QColor color, quint32 style = BS_SOLID) {
        m_dc.brush = LogBrush { style, color, HS_HORIZONTAL, {} };
    };
    auto pen = [&](QColor color, quint32 style = PS_SOLID) { m_dc.pen = LogPen { style, 0, color, false, {} }; };
    // DC_BRUSH and DC_PEN get the white brush and the black pen. Stock values outside these cases
    // change nothing, except for the font range handled below.
    switch (stock) {
    case WHITE_BRUSH:
    case DC_BRUSH:
        brush(Qt::white);
        break;
    case LTGRAY_BRUSH:
        brush(QColor(0xC0, 0xC0, 0xC0));
        break;
    case GRAY_BRUSH:
        brush(QColor(0x80, 0x80, 0x80));
        break;
    case DKGRAY_BRUSH:
        brush(QColor(0x40, 0x40, 0x40));
        break;
    case BLACK_BRUSH:
        brush(Qt::black);
        break;
    case NULL_BRUSH:
        brush(Qt::black, BS_NULL);
        break;
    case WHITE_PEN:
        pen(Qt::white);
        break;
    case BLACK_PEN:
    case DC_PEN:
        pen(Qt::black);
        break;
    case NULL_PEN:
        pen(Qt::black, PS_NULL);
        break;
    default:
        // Every stock value from OEM_FIXED_FONT to DEFAULT_GUI_FONT selects the same default font.
        if (stock >= OEM_FIXED_FONT && stock <= DEFAULT_GUI_FONT)
            m_dc.font = defaultFont();
        break;
    }
}

void GdiPlayer::deleteObject(quint32 index)
{
    // Unknown or empty slots are ignored by the table.
    m_objects.remove(index);
}

// --- Pens, brushes and drawing ------------------------------------------------------------------

QPen GdiPlayer::currentPen(const QTransform &toPicture) const
{
    const LogPen &logPen = m_dc.pen;
    const quint32 style = logPen.style & PS_STYLE_MASK;
    if (style == PS_NULL)
        return Qt::NoPen;
    // A zero width always gives a one-pixel cosmetic pen. An extended pen is geometric only when
    // its style carries PS_GEOMETRIC.
    const bool geometric = logPen.width > 0 && (!logPen.extended || (logPen.style & PS_GEOMETRIC));
    // A geometric pen is as wide as its width maps to, but never thinner than one pixel.
    const qreal linearScale = std::sqrt(std::abs(toPicture.determinant()));
    // Wider than twice the picture's diagonal, a pen covers it all anyway; capping the width keeps
    // the stroker from building outlines of a million pixels.
    const qreal widest = m_painter ? 2 * std::hypot(m_surface.width(), m_surface.height()) / m_scale : CoordinateLimit;
    // The width is scaled by the square root of the determinant, the mean linear scale. For
    // example, a scale of 2 by 8 gives 4, so width 3 becomes 12. On a 1000×1000 surface at scale 1
    // the cap is about 2828.
    const qreal width = geometric ? std::clamp(logPen.width * linearScale, 1.0, std::max(1.0, widest)) : 1.0;
    QPen pen(m_dc.pen.color, width);
    // Extended pens take their cap and join from their style bits, with round as the default for
    // both.
    if (logPen.extended) {
        const quint32 cap = logPen.style & PS_ENDCAP_MASK;
        pen.setCapStyle(cap == PS_ENDCAP_FLAT ? Qt::FlatCap : cap == PS_ENDCAP_SQUARE ? Qt::SquareCap : Qt::RoundCap);
        const quint32 join = logPen.style & PS_JOIN_MASK;
        pen.setJoinStyle(join == PS_JOIN_BEVEL ? Qt::BevelJoin : join == PS_JOIN_MITER ? Qt::MiterJoin : Qt::RoundJoin);
        pen.setMiterLimit(std::clamp(m_dc.miterLimit, 1.0, 100.0));
    } else {
        // Plain pens get round ends only when wider than a pixel.
        pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }

    // Windows draws the styles of a plain pen only when it is one pixel wide; dashes of a thin pen
    // are in pixels, those of a geometric extended pen in multiples of its width.
    const bool thin = width <= 1.0;
    // A wide plain pen is always drawn solid, whatever dash style it carries.
    if (!logPen.extended && !thin)
        return pen;
    QList<qreal> dashes;
    switch (style) {
    case PS_DASH:
        // Qt measures dash entries in pen widths. A thin pen is one pixel wide, so its entries are
        // pixels, while a wide extended pen's entries scale with its width.
        dashes = thin ? QList<qreal> { 18, 6 } : QList<qreal> { 3, 1 };
        break;
    case PS_DOT:
    case PS_ALTERNATE:
        dashes = thin ? QList<qreal> { 3, 3 } : QList<qreal> { 1, 1 };
        break;
    case PS_DASHDOT:
        dashes = thin ? QList<qreal> { 9, 6, 3, 6 } : QList<qreal> { 3, 1, 1, 1 };
        break;
    case PS_DASHDOTDOT:
        dashes = thin ? QList<qreal> { 9, 3, 3, 3, 3, 3 } : QList<qreal> { 3, 1, 1, 1, 1, 1 };
        break;
    case PS_USERSTYLE:
        for (const qreal entry : logPen.userDashes)
            dashes.append(std::clamp(geometric ? entry * linearScale / width : entry, 0.5, 1000.0));
        // Qt pairs entries as dash and gap, so an odd list is repeated once. [a,b,c] becomes
        // [a,b,c,a,b,c], which keeps the alternation going.
        if (dashes.size() % 2)
            dashes += dashes;
        break;
    default:
        break;
    }
    if (!dashes.isEmpty()) {
        // Flat caps keep Qt from lengthening each thin dash by its cap.
        if (thin)
            pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern(dashes);
    }
    return pen;
}

QBrush GdiPlayer::brushOf(const LogBrush &brush) const
{
    switch (brush.style) {
    case BS_SOLID:
        return QBrush(brush.color);
    case BS_HATCHED: {
        static constexpr Qt::BrushStyle hatches[] = { Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
            Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern };
        // Hatch indices outside the six known styles fall back to a solid fill.
        return QBrush(brush.color, brush.hatch < 6 ? hatches[brush.hatch] : Qt::SolidPattern);
    }
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT:
        if (!brush.pattern.isNull())
            return QBrush(brush.pattern);
        // A pattern brush without an image paints its plain colour.
        return QBrush(brush.color);
    default:
        // BS_NULL and unknown styles fill nothing.
        return Qt::NoBrush;
    }
}

std::optional<QPainterPath> GdiPlayer::toPicture(const QPainterPath &logical) const
{
    const QTransform transform = logicalToPicture();
    if (!usable(transform))
        return std::nullopt;
    QPainterPath mapped = transform.map(logical);
    for (int i = 0; i < mapped.elementCount(); ++i) {
        const QPainterPath::Element e = mapped.elementAt(i);
        // A single non-finite point drops the whole path.
        if (!std::isfinite(e.x) || !std::isfinite(e.y))
            return std::nullopt;
        // Large points are pulled in to CoordinateLimit so later scaling and rounding stay in
        // range.
        if (std::abs(e.x) > CoordinateLimit || std::abs(e.y) > CoordinateLimit)
            mapped.setElementPositionAt(i, clampCoordinate(e.x), clampCoordinate(e.y));
    }
    return mapped;
}

void GdiPlayer::addBounds(const QRectF &pictureRect)
{
    // The first rectangle starts the bounds.
    m_bounds = m_bounds.isNull() ? pictureRect : m_bounds.united(pictureRect);
}

void GdiPlayer::applyClip()
{
    if (!m_painter || !m_clipDirty)
        return;
    m_clipDirty = false;
    if (!m_dc.clip) {
        m_painter->setClipping(false);
        return;
    }
    // The region is already in painter pixels. Resetting the transform first stops Qt from mapping
    // it again, and the clip keeps its place when a later call changes the transform.
    m_painter->resetTransform();
    m_painter->setClipRegion(*m_dc.clip);
}

void GdiPlayer::draw(const QPainterPath &picturePath, bool fill, bool stroke, const QTransform &toPicture)
{
    const QPen pen = stroke ? currentPen(toPicture) : QPen(Qt::NoPen);
    const QBrush brush = fill ? brushOf(m_dc.brush) : QBrush(Qt::NoBrush);
    // Nothing visible, so no bounds either.
    if (pen.style() == Qt::NoPen && brush.style() == Qt::NoBrush)
        return;
    QPainterPath path = picturePath;
    path.setFillRule(m_dc.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    if (!m_painter) {
        // The bounds are widened by half the pen width, since a stroke reaches that far past the
        // path.
        const qreal half = pen.style() == Qt::NoPen ? 0 : pen.widthF() / 2;
        addBounds(path.controlPointRect().adjusted(-half, -half, half, half));
        return;
    }
    applyClip();
    // Windows draws on whole device pixels: every point is rounded to one, and a line's width is
    // a whole number of pixels. Doing the same keeps lines and edges sharp.
    QPainterPath device = QTransform::fromScale(m_scale, m_scale).map(path);
    for (int i = 0; i < device.elementCount(); ++i) {
        const QPainterPath::Element e = device.elementAt(i);
        // Rounding after scaling puts points on painter pixels. For example, (10.3, 4.7) at scale
        // 2 becomes (20.6, 9.4) and then (21, 9).
        device.setElementPositionAt(i, std::round(e.x), std::round(e.y));
    }
    m_painter->resetTransform();
    m_painter->setBackgroundMode(m_dc.backgroundMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
    m_painter->setBackground(m_dc.backgroundColor);
    // The fill is drawn before the outline, so the stroke lies on top.
    if (brush.style() != Qt::NoBrush) {
        m_painter->setPen(Qt::NoPen);
        m_painter->setBrush(brush);
        m_painter->drawPath(device);
    }
    if (pen.style() != Qt::NoPen) {
        // A line of odd width is centred on a pixel's middle, which Qt puts at +0.5. Widths and
        // that half pixel count in picture pixels, so the picture looks the same at any ratio.
        QPen devicePen = pen;
        const qreal width = std::max(1.0, std::round(pen.widthF()));
        devicePen.setWidthF(width * m_scale);
        // Only odd widths are shifted by half a picture pixel. At width 1 and scale 2, the pen is
        // 2 painter pixels wide and moves by 1, so it covers exactly one picture pixel.
        if (std::fmod(width, 2.0) == 1.0)
            m_painter->setTransform(QTransform::fromTranslate(0.5 * m_scale, 0.5 * m_scale));
        m_painter->setPen(devicePen);
        m_painter->setBrush(Qt::NoBrush);
        m_painter->drawPath(device);
    }
}

void GdiPlayer::drawLogical(const QPainterPath &logicalPath, bool fill, bool stroke)
{
    const std::optional<QPainterPath> mapped = toPicture(logicalPath);
    if (!mapped)
        return;
    // While a path is open, each piece is mapped with the transform in force at its own record and
    // collected, not drawn.
    if (m_pathOpen) {
        m_path.addPath(*mapped);
        return;
    }
    draw(*mapped, fill, stroke, logicalToPicture());
}

// --- Clipping -----------------------------------------------------------------------------------

// Clipping lives in pixels of the painter's device, bounded by its surface: a region reaching
// far outside it would only cost time (and Qt's scan conversion of huge polygons misbehaves).
QRegion GdiPlayer::toClipRegion(const QPainterPath &picturePath) const
{
    QPainterPath device = QTransform::fromScale(m_scale, m_scale).map(picturePath);
    const QRectF box = device.controlPointRect();
    if (!std::isfinite(box.width()) || !std::isfinite(box.height()))
        return {};
    const QPolygonF polygon = device.toFillPolygon();
    // A rectangle's fill polygon has five points, the first repeated. When every point lies on the
    // box's edges, the region is just the box.
    const bool axisAligned = polygon.size() == 5 && std::all_of(polygon.cbegin(), polygon.cend(), [&](QPointF p) {
        return (p.x() == box.left() || p.x() == box.right()) && (p.y() == box.top() || p.y() == box.bottom());
    });
    if (axisAligned) // the usual clipping rectangle: no scan conversion needed
        return QRegion(box.intersected(m_surface).toAlignedRect());
    QPainterPath surface;
    surface.addRect(m_surface);
    // Other shapes are cut to the surface before scan conversion and use the path's own fill rule.
    device = device.intersected(surface);
    return QRegion(device.toFillPolygon().toPolygon(), picturePath.fillRule());
}

QRegion GdiPlayer::toClipRegion(const QList<QRectF> &pictureRects) const
{
    QRegion region;
    for (const QRectF &rect : pictureRects) {
        const QRectF device(rect.x() * m_scale, rect.y() * m_scale, rect.width() * m_scale, rect.height() * m_scale);
        // A non-finite rectangle is skipped, and the remaining ones still form the region.
        if (!std::isfinite(device.width()) || !std::isfinite(device.height()))
            continue;
        region += device.normalized().intersected(m_surface).toAlignedRect();
        if (region.rectCount() > MaxClipRectangles)
            break; // only a hostile file gives a region this complex
    }
    return region;
}

void GdiPlayer::combineClip(const QRegion &region, int mode)
{
    if (!m_painter)
        return; // measuring: clipping changes no bounds
    // RGN_COPY replaces the clip outright, whatever it held.
    if (mode == RGN_COPY) {
        m_dc.clip = region;
    } else if (!m_dc.clip) {
        // No clipping yet: the whole surface is the current region.
        m_dc.clip = QRegion(m_surface.toAlignedRect());
        // The clip is now set, so this call recurses only once.
        combineClip(region, mode);
        return;
    } else if (m_dc.clip->rectCount() > MaxClipRectangles) {
        return; // A region this complex only comes from a hostile file; keep the one we have.
    } else {
        switch (mode) {
        case RGN_AND:
            m_dc.clip = m_dc.clip->intersected(region);
            break;
        case RGN_OR:
            m_dc.clip = m_dc.clip->united(region);
            break;
        case RGN_XOR:
            m_dc.clip = m_dc.clip->xored(region);
            break;
        case RGN_DIFF:
            m_dc.clip = m_dc.clip->subtracted(region);
            break;
        default:
            // An unknown mode leaves both the clip and the dirty flag as they were.
            return;
        }
    }
    m_clipDirty = true;
}

void GdiPlayer::intersectClipRect(const QRectF &rect)
{
    QPainterPath path;
    path.addRect(rect.normalized());
    // The rectangle is in logical units and goes through the full mapping. An unusable mapping
    // leaves the clip unchanged.
    if (const std::optional<QPainterPath> mapped = toPicture(path))
        combineClip(toClipRegion(*mapped), RGN_AND);
}

void GdiPlayer::excludeClipRect(const QRectF &rect)
{
    QPainterPath path;
    path.addRect(rect.normalized());
    if (const std::optional<QPainterPath> mapped = toPicture(path))
        combineClip(toClipRegion(*mapped), RGN_DIFF);
}

void GdiPlayer::offsetClip(QPointF offset)
{
    if (!m_dc.clip)
        return;
    const QTransform transform = logicalToPicture();
    // Subtracting the mapped origin drops the translation, so only the linear part moves the clip.
    // With scale 2 and translation 100, an offset of 5 gives 110 - 100 = 10 picture units, which
    // is 15 painter pixels at m_scale 1.5.
    const QPointF delta = transform.map(offset) - transform.map(QPointF(0, 0));
    if (!std::isfinite(delta.x()) || !std::isfinite(delta.y()))
        return;
    const QPoint by(
        int(std::lround(clampCoordinate(delta.x() * m_scale))), int(std::lround(clampCoordinate(delta.y() * m_scale))));
    // Whatever moves past the surface is cut off and does not come back on a later offset.
    m_dc.clip = m_dc.clip->translated(by).intersected(m_surface.toAlignedRect());
    m_clipDirty = true;
}

void GdiPlayer::selectClipRegion(const QList<QRectF> &deviceRects, int mode)
{
    // An empty region with RGN_COPY removes clipping altogether.
    if (deviceRects.isEmpty() && mode == RGN_COPY) {
        m_dc.clip.reset();
        m_clipDirty = true;
        return;
    }
    QList<QRectF> pictureRects;
    pictureRects.reserve(deviceRects.size());
    for (const QRectF &rect : deviceRects)
        pictureRects.append(m_deviceToPicture.mapRect(rect.normalized()));
    combineClip(toClipRegion(pictureRects), mode);
}

QList<QRectF> GdiPlayer::deviceRectangles(const LogRegion &region) const
{
    if (!region.logicalUnits)
        return region.rectangles;
    // WMF regions are mapped with the world and page transforms current at selection. That puts
    // both kinds of region into device units before the shared path.
    const QTransform toDevice = m_dc.world * m_dc.pageTransform(m_deviceUnitsPerMm);
    QList<QRectF> rects;
    rects.reserve(region.rectangles.size());
    for (const QRectF &rect : region.rectangles)
        rects.append(toDevice.mapRect(rect.normalized()));
    return rects;
}

void GdiPlayer::selectClipRegion(const LogRegion &region, int mode)
{
    selectClipRegion(deviceRectangles(region), mode);
}

// --- Paths --------------------------------------------------------------------------------------

void GdiPlayer::beginPath()
{
    // Any path left from earlier is discarded.
    m_path = QPainterPath();
    m_pathOpen = true;
}

void GdiPlayer::endPath()
{
    // The collected path is kept for a later fill, stroke or clip call.
    m_pathOpen = false;
}

void GdiPlayer::abortPath()
{
    m_pathOpen = false;
    m_path = QPainterPath();
}

void GdiPlayer::closeFigure()
{
    if (m_pathOpen)
        m_path.closeSubpath();
}

void GdiPlayer::fillPath()
{
    m_pathOpen = false;
    // m_path is already in picture units. The current logical transform is passed only to size the
    // pen, and the path is cleared once used.
    draw(m_path, true, false, logicalToPicture());
    m_path = QPainterPath();
}

void GdiPlayer::strokePath()
{
    m_pathOpen = false;
    draw(m_path, false, true, logicalToPicture());
    m_path = QPainterPath();
}

void GdiPlayer::strokeAndFillPath()
{
    m_pathOpen = false;
    draw(m_path, true, true, logicalToPicture());
    m_path = QPainterPath();
}

void GdiPlayer::selectClipPath(int mode)
{
    m_pathOpen = false;
    QPainterPath path = m_path;
    // draw sets the fill rule itself, but toClipRegion reads it from the path, so it is set here.
    path.setFillRule(m_dc.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    combineClip(toClipRegion(path), mode);
    m_path = QPainterPath();
}

} // namespace kelvo::pictures
