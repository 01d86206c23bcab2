/*
 * Reads the records of a Windows metafile and replays them on a GdiPlayer. forEachRecord walks the
 * record list, checks each record's word count against the data and the MaxRecords cap, stops at
 * the end record, and hands each record's parameter bytes to a visitor. playWmfRecords uses
 * playRecord as that visitor: it decodes the parameters of the functions it knows, calls the
 * matching player method and passes over the rest. findWmfWindow uses the same walk only to pick
 * up the first window origin and the first non-zero extent.
 */
#include "pictures/MetafileRecords.h"

#include "pictures/DibDecoder.h"
#include "pictures/GdiPlayer.h"
#include "pictures/MetafileText.h"
#include "pictures/PictureErrors.h"
#include "pictures/PictureLimits.h"

#include <QPolygonF>

namespace kelvo::pictures {

using namespace gdi;

namespace {

// The function codes this player acts on; records with any other code are walked past.
enum WmfFunction : quint16 {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_CREATEPALETTE = 0x00F7,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETPOLYFILLMODE = 0x0106,
    META_SETSTRETCHBLTMODE = 0x0107,
    META_RESTOREDC = 0x0127,
    META_INVERTREGION = 0x012A,
    META_PAINTREGION = 0x012B,
    META_SELECTCLIPREGION = 0x012C,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_DELETEOBJECT = 0x01F0,
    META_CREATEPATTERNBRUSH = 0x01F9,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_SETVIEWPORTORG = 0x020D,
    META_SETVIEWPORTEXT = 0x020E,
    META_OFFSETWINDOWORG = 0x020F,
    META_OFFSETVIEWPORTORG = 0x0211,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_OFFSETCLIPRGN = 0x0220,
    META_FILLREGION = 0x0228,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_SCALEWINDOWEXT = 0x0410,
    META_SCALEVIEWPORTEXT = 0x0412,
    META_EXCLUDECLIPRECT = 0x0415,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_SETPIXEL = 0x041F,
    META_FRAMEREGION = 0x0429,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_ROUNDRECT = 0x061C,
    META_PATBLT = 0x061D,
    META_CREATEREGION = 0x06FF,
    META_ARC = 0x0817,
    META_PIE = 0x081A,
    META_CHORD = 0x0830,
    META_DIBBITBLT = 0x0940,
    META_EXTTEXTOUT = 0x0A32,
    META_DIBSTRETCHBLT = 0x0B41,
    META_SETDIBTODEV = 0x0D33,
    META_STRETCHDIB = 0x0F43,
};

// One record: its function and its parameters (the record less its six-byte head).
struct WmfRecord
{
    quint16 function;
    ByteReader params;
    qint64 words; // the record's size in 16-bit words
};

QPointF point(const ByteReader &p, qint64 yAt)
{
    return QPointF(p.i16(yAt + 2), p.i16(yAt)); // stored y first
}

// Rectangles are stored bottom, right, top, left.
QRectF rectFrom(const ByteReader &p, qint64 at)
{
    const qreal bottom = p.i16(at);
    const qreal right = p.i16(at + 2);
    const qreal top = p.i16(at + 4);
    const qreal left = p.i16(at + 6);
    // Built from two corners, so a left greater than right gives a negative width, kept as stored.
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// The font fields are read at fixed offsets; offset 6 and bytes 14 to 17 are not read, and the
// face name starts at 18.
LogFont readFont(const ByteReader &p)
{
    LogFont font;
    font.height = p.i16(0);
    font.width = p.i16(2);
    font.escapement = p.i16(4);
    font.weight = p.i16(8);
    font.italic = p.u8(10);
    font.underline = p.u8(11);
    font.strikeOut = p.u8(12);
    font.charSet = p.u8(13);
    // The face name is zero-terminated and may be cut short by the record.
    const qint64 available = std::min<qint64>(32, std::max<qint64>(0, p.size() - 18));
    // Up to 32 bytes from offset 18: a 30-byte record leaves 12, and one shorter than 18 bytes
    // leaves none.
    QByteArrayView face = p.bytes(18, available);
    const qsizetype end = face.indexOf('\0');
    if (end >= 0)
        face.truncate(end);
    // The face name is decoded with the default character set, not the font's own charSet.
    font.faceName = decodeMetafileText(face, DEFAULT_CHARSET, {});
    return font;
}

// Offset 10 holds the scan count, and the scans start at 22. Each scan is a count, a top, a
// bottom, count x values in left/right pairs and a trailing count word, so it takes 6 + 2·count +
// 2 bytes.
LogRegion readRegion(const ByteReader &p)
{
    LogRegion region;
    region.logicalUnits = true;
    const int scanCount = p.u16(10);
    // For example, a scan at 22 with count 4 yields two rectangles, and the next scan starts at 22
    // + 16 = 38.
    qint64 at = 22;
    for (int scan = 0; scan < scanCount; ++scan) {
        const int count = p.u16(at);
        const qreal top = p.i16(at + 2);
        const qreal bottom = p.i16(at + 4);
        // i + 1 < count pairs the x values, so an odd count leaves the last one unused.
        for (int i = 0; i + 1 < count; i += 2)
            region.rectangles.append(
                QRectF(QPointF(p.i16(at + 6 + 2 * i), top), QPointF(p.i16(at + 8 + 2 * i), bottom)));
        at += 6 + 2 * qint64(count) + 2;
    }
    if (scanCount == 0) // an empty scan list: the bounding rectangle alone
        region.rectangles.append(QRectF(QPointF(p.i16(14), p.i16(16)), QPointF(p.i16(18), p.i16(20))));
    return region;
}

// The bytes are decoded with the selected font's charset and face name. The advances are passed on
// only when there is at least one for each decoded character; otherwise the list stays empty.
void textOut(GdiPlayer &player, QPointF reference, QByteArrayView bytes, quint32 options, std::optional<QRectF> rect,
    const QList<qreal> &advances)
{
    const LogFont &font = player.dc().font;
    GdiPlayer::TextOut out { reference, decodeMetafileText(bytes, font.charSet, font.faceName), options, rect, {} };
    if (advances.size() >= out.text.size())
        out.advances = advances;
    player.textOut(out);
}

// Layout: the point (y first), the byte count, the options, a rectangle only when ETO_OPAQUE or
// ETO_CLIPPED is set, the string padded to an even length, then optional 16-bit advances. For
// example, count 5 with a rectangle puts the string at 16 and the advances at 16 + 5 + 1 = 22.
void extTextOut(GdiPlayer &player, const ByteReader &p)
{
    const QPointF reference = point(p, 0);
    const qint64 count = p.u16(4);
    const quint32 options = p.u16(6);
    qint64 at = 8;
    std::optional<QRectF> rect;
    if (options & (ETO_OPAQUE | ETO_CLIPPED)) {
        // Unlike the shape records, this rectangle is read left, top, right, bottom.
        rect = QRectF(QPointF(p.i16(8), p.i16(10)), QPointF(p.i16(12), p.i16(14)));
        at += 8;
    }
    const QByteArrayView bytes = p.bytes(at, count);
    at += count + count % 2;
    QList<qreal> advances;
    // Advances are read only if all count of them fit, so a record without them gives an empty
    // list.
    if (p.contains(at, 2 * count)) {
        for (qint64 i = 0; i < count; ++i)
            advances.append(p.i16(at + 2 * i));
    }
    textOut(player, reference, bytes, options, rect, advances);
}

// The source rectangle of a DIB in top-down pixels; StretchDIBits counts y from the bottom of
// a bottom-up bitmap.
QRectF dibSource(
    const ByteReader &dib, const QImage &image, qreal x, qreal y, qreal width, qreal height, bool fromBottom)
{
    // For example, y 0 with height 10 in a 100-row bottom-up image becomes top-down y 100 − 0 − 10
    // = 90.
    if (fromBottom && isBottomUpDib(dib))
        y = image.height() - y - height;
    return QRectF(x, y, width, height);
}

// Fields: raster op, colour usage (1 means palette indices), then source height, width, y and x,
// then destination height, width, y and x, and the packed DIB at 22, so each rectangle is read
// from its last stored word backwards.
void stretchDib(GdiPlayer &player, const WmfRecord &r)
{
    const ByteReader &p = r.params;
    const quint32 rop = p.u32(0);
    const DibColors colors = p.u16(4) == 1 ? DibColors::PaletteIndices : DibColors::Rgb;
    const ByteReader dib = p.from(22);
    const QImage image = decodePackedDib(dib, colors);
    const QRectF source = dibSource(dib, image, p.i16(12), p.i16(10), p.i16(8), p.i16(6), true);
    const QRectF destination(p.i16(20), p.i16(18), p.i16(16), p.i16(14));
    player.drawBitmap(image, destination, source, rop);
}

void dibStretchBlt(GdiPlayer &player, const WmfRecord &r)
{
    const ByteReader &p = r.params;
    const quint32 rop = p.u32(0);
    // A record without a bitmap is exactly the function's high byte plus three words long (for
    // this function, 0x0B + 3 = 14 words); any other size means a DIB follows.
    const bool withBitmap = r.words != (r.function >> 8) + 3;
    if (!withBitmap) {
        player.patBlt(QRectF(p.i16(20), p.i16(18), p.i16(16), p.i16(14)), rop); // after a reserved word
        return;
    }
    // With a bitmap there is no reserved word, so the destination sits two bytes earlier than in
    // the bitmap-less form.
    const ByteReader dib = p.from(20);
    const QImage image = decodePackedDib(dib);
    const QRectF source(p.i16(10), p.i16(8), p.i16(6), p.i16(4));
    player.drawBitmap(image, QRectF(p.i16(18), p.i16(16), p.i16(14), p.i16(12)), source, rop);
}

void dibBitBlt(GdiPlayer &player, const WmfRecord &r)
{
    const ByteReader &p = r.params;
    const quint32 rop = p.u32(0);
    const bool withBitmap = r.words != (r.function >> 8) + 3;
    if (!withBitmap) {
        player.patBlt(QRectF(p.i16(16), p.i16(14), p.i16(12), p.i16(10)), rop);
        return;
    }
    // Source and destination share one width and height, so the bitmap is copied without
    // stretching.
    const qreal height = p.i16(8);
    const qreal width = p.i16(10);
    const QImage image = decodePackedDib(p.from(16));
    player.drawBitmap(
        image, QRectF(p.i16(14), p.i16(12), width, height), QRectF(p.i16(6), p.i16(4), width, height), rop);
}

// Fields: colour usage at 0, words at 2 and 4 that are not read, then source y, x, height and
// width, then destination y and x, and the DIB at 18. The raster op is always SRCCOPY.
void setDibToDevice(GdiPlayer &player, const WmfRecord &r)
{
    const ByteReader &p = r.params;
    const DibColors colors = p.u16(0) == 1 ? DibColors::PaletteIndices : DibColors::Rgb;
    const ByteReader dib = p.from(18);
    const QImage image = decodePackedDib(dib, colors);
    const qreal width = p.i16(12);
    const qreal height = p.i16(10);
    const QRectF source = dibSource(dib, image, p.i16(8), p.i16(6), width, height, true);
    player.drawBitmap(image, QRectF(p.i16(16), p.i16(14), width, height), source, SRCCOPY);
}

// Dispatches one record. State records write to the device context directly or through player
// setters; object records build a pen, brush, font, region or placeholder for the player's object
// table; drawing records read their coordinates and call the matching player method.
void playRecord(GdiPlayer &player, const WmfRecord &r)
{
    const ByteReader &p = r.params;
    DeviceContext &dc = player.dc();
    switch (r.function) {
    case META_SETBKCOLOR:
        dc.backgroundColor = colorRef(p.u32(0));
        break;
    case META_SETBKMODE:
        // Any background mode other than TRANSPARENT counts as OPAQUE, just as any fill mode other
        // than WINDING counts as ALTERNATE.
        dc.backgroundMode = p.u16(0) == TRANSPARENT ? TRANSPARENT : OPAQUE;
        break;
    case META_SETMAPMODE:
        player.setMapMode(p.u16(0));
        break;
    case META_SETPOLYFILLMODE:
        dc.polyFillMode = p.u16(0) == WINDING ? WINDING : ALTERNATE;
        break;
    case META_SETSTRETCHBLTMODE:
        dc.stretchMode = p.u16(0);
        break;
    case META_SETTEXTCOLOR:
        dc.textColor = colorRef(p.u32(0));
        break;
    case META_SETTEXTALIGN:
        dc.textAlign = p.u16(0);
        break;
    case META_SETWINDOWORG:
        player.setWindowOrg(point(p, 0));
        break;
    case META_SETWINDOWEXT:
        // Extents are stored height first, as points are stored y first.
        player.setWindowExt(QSizeF(p.i16(2), p.i16(0)));
        break;
    case META_SETVIEWPORTORG:
        player.setViewportOrg(point(p, 0));
        break;
    case META_SETVIEWPORTEXT:
        player.setViewportExt(QSizeF(p.i16(2), p.i16(0)));
        break;
    case META_OFFSETWINDOWORG:
        player.setWindowOrg(dc.windowOrg + point(p, 0));
        break;
    case META_OFFSETVIEWPORTORG:
        player.setViewportOrg(dc.viewportOrg + point(p, 0));
        break;
    case META_SCALEWINDOWEXT:
        // The four scale words are passed in the reverse of their stored order.
        player.scaleWindowExt(p.i16(6), p.i16(4), p.i16(2), p.i16(0));
        break;
    case META_SCALEVIEWPORTEXT:
        player.scaleViewportExt(p.i16(6), p.i16(4), p.i16(2), p.i16(0));
        break;
    case META_SAVEDC:
        player.saveDC();
        break;
    case META_RESTOREDC:
        player.restoreDC(p.i16(0));
        break;

    case META_CREATEPENINDIRECT:
        // Pen fields: style at 0, width from the word at 2 (the word at 4 is not read), colour at
        // 6.
        player.createObject(LogPen { p.u16(0), qreal(p.i16(2)), colorRef(p.u32(6)), false, {} });
        break;
    case META_CREATEBRUSHINDIRECT:
        // Brush fields: style at 0, colour at 2, hatch at 6.
        player.createObject(LogBrush { p.u16(0), colorRef(p.u32(2)), p.u16(6), {} });
        break;
    case META_CREATEFONTINDIRECT:
        player.createObject(readFont(p));
        break;
    case META_DIBCREATEPATTERNBRUSH: {
        // The brush starts as a grey DIB-pattern brush with no image, so a BS_PATTERN record still
        // creates an object.
        LogBrush brush { BS_DIBPATTERNPT, QColor(0x80, 0x80, 0x80), 0, {} };
        if (p.u16(0) != BS_PATTERN) // BS_PATTERN holds a device-dependent bitmap we do not read
            brush.pattern = decodePackedDib(p.from(4), p.u16(2) == 1 ? DibColors::PaletteIndices : DibColors::Rgb);
        player.createObject(brush);
        break;
    }
    case META_CREATEPATTERNBRUSH:
        // A pattern brush becomes a solid grey brush, which still takes its object slot so later
        // object indices line up.
        player.createObject(LogBrush { BS_SOLID, QColor(0x80, 0x80, 0x80), 0, {} });
        break;
    case META_CREATEREGION:
        player.createObject(readRegion(p));
        break;
    case META_CREATEPALETTE:
        // A palette is not drawn with, but it still takes an object slot so later indices line up.
        player.createObject(OtherObject {});
        break;
    case META_SELECTOBJECT:
        player.selectObject(p.u16(0));
        break;
    case META_DELETEOBJECT:
        player.deleteObject(p.u16(0));
        break;

    case META_MOVETO:
        player.moveTo(point(p, 0));
        break;
    case META_LINETO:
        player.lineTo(point(p, 0));
        break;
    case META_POLYLINE:
        player.polyline(readPoints16(p, 2, p.u16(0)));
        break;
    case META_POLYGON:
        player.polygon(readPoints16(p, 2, p.u16(0)));
        break;
    case META_POLYPOLYGON: {
        const int polygonCount = p.u16(0);
        // The point lists follow the table of counts, four bytes a point. For example, two
        // polygons of 3 and 4 points have counts at 2 and 4 and points at 6 and 6 + 12 = 18.
        qint64 at = 2 + 2 * qint64(polygonCount);
        QList<QPolygonF> polygons;
        for (int i = 0; i < polygonCount; ++i) {
            const int count = p.u16(2 + 2 * i);
            polygons.append(readPoints16(p, at, count));
            at += 4 * qint64(count);
        }
        player.polyPolygon(polygons);
        break;
    }
    case META_RECTANGLE:
        player.rectangle(rectFrom(p, 0));
        break;
    case META_ROUNDRECT:
        // The corner size is stored height then width, before the rectangle at 4.
        player.roundRect(rectFrom(p, 4), QSizeF(p.i16(2), p.i16(0)));
        break;
    case META_ELLIPSE:
        player.ellipse(rectFrom(p, 0));
        break;
    case META_ARC:
    case META_PIE:
    case META_CHORD: {
        const auto kind = r.function == META_ARC ? GdiPlayer::ArcKind::Arc
            : r.function == META_PIE             ? GdiPlayer::ArcKind::Pie
                                                 : GdiPlayer::ArcKind::Chord;
        // The rectangle is at 8; the point at 4 is passed before the one at 0, undoing the
        // reversed storage.
        player.arc(kind, rectFrom(p, 8), point(p, 4), point(p, 0));
        break;
    }
    case META_SETPIXEL:
        // The colour comes first in the record, then the point.
        player.setPixel(point(p, 4), colorRef(p.u32(0)));
        break;

    case META_TEXTOUT: {
        const qint64 count = p.u16(0);
        // The string is padded to an even length before the point, so 5 bytes put the point at 2 +
        // 5 + 1 = 8.
        const qint64 pointAt = 2 + count + count % 2;
        textOut(player, point(p, pointAt), p.bytes(2, count), 0, std::nullopt, {});
        break;
    }
    case META_EXTTEXTOUT:
        extTextOut(player, p);
        break;

    case META_EXCLUDECLIPRECT:
        player.excludeClipRect(rectFrom(p, 0));
        break;
    case META_INTERSECTCLIPRECT:
        player.intersectClipRect(rectFrom(p, 0));
        break;
    case META_OFFSETCLIPRGN:
        player.offsetClip(point(p, 0));
        break;
    case META_SELECTCLIPREGION: {
        // A missing object, or one that is not a region, selects an empty rectangle list instead.
        const Object *object = player.object(p.u16(0));
        if (const auto *region = object ? std::get_if<LogRegion>(object) : nullptr)
            player.selectClipRegion(*region, RGN_COPY);
        else
            player.selectClipRegion(QList<QRectF> {}, RGN_COPY);
        break;
    }
    case META_FILLREGION:
    case META_PAINTREGION: {
        const Object *regionObject = player.object(p.u16(0));
        const auto *region = regionObject ? std::get_if<LogRegion>(regionObject) : nullptr;
        LogBrush brush = dc.brush;
        // FillRegion names its own brush at offset 2 and draws nothing when that object is not a
        // brush; PaintRegion uses the selected brush.
        if (r.function == META_FILLREGION) {
            const Object *brushObject = player.object(p.u16(2));
            const auto *found = brushObject ? std::get_if<LogBrush>(brushObject) : nullptr;
            if (!found)
                break;
            brush = *found;
        }
        if (region)
            player.fillRegion(*region, brush);
        break;
    }

    case META_PATBLT:
        // PatBlt fields: raster op at 0, then height, width, y and x.
        player.patBlt(QRectF(p.i16(10), p.i16(8), p.i16(6), p.i16(4)), p.u32(0));
        break;
    case META_STRETCHDIB:
        stretchDib(player, r);
        break;
    case META_DIBSTRETCHBLT:
        dibStretchBlt(player, r);
        break;
    case META_DIBBITBLT:
        dibBitBlt(player, r);
        break;
    case META_SETDIBTODEV:
        setDibToDevice(player, r);
        break;
    default:
        break; // records that do not change the picture, or that we do not know
    }
}

// Walks the records, checking each one's size against the file; returns at the end record.
template <typename Visit> void forEachRecord(const ByteReader &records, Visit visit)
{
    qint64 at = 0;
    qint64 count = 0;
    // Each record starts with its size in 16-bit words and its function. For example, 5 words is
    // 10 bytes (six of head and four of parameters), and the next record starts 10 bytes on.
    // Running out of data without an end record simply ends the walk.
    while (at < records.size()) {
        // The record count cap bounds the work on files made of vast numbers of tiny records.
        if (++count > MaxRecords)
            fail();
        const qint64 words = records.u32(at);
        const quint16 function = records.u16(at + 4);
        // Fewer than three words cannot hold the six-byte head, and a record running past the data
        // is a fault. Both checks also make the walk advance at least six bytes each time.
        if (words < 3 || !records.contains(at, 2 * words))
            fail();
        if (function == META_EOF)
            return;
        visit(WmfRecord { function, records.sub(at + 6, 2 * words - 6), words });
        at += 2 * words;
    }
}

} // namespace

// The whole run of points must fit before anything is read (x before y here), so a bad count is a
// fault and not a short polygon, and the reserve below is bounded by the data.
QPolygonF readPoints16(const ByteReader &reader, qint64 offset, qint64 count)
{
    if (!reader.contains(offset, 4 * count))
        fail();
    QPolygonF points;
    points.reserve(count);
    for (qint64 i = 0; i < count; ++i)
        points.append(QPointF(reader.i16(offset + 4 * i), reader.i16(offset + 4 * i + 2)));
    return points;
}

// The same as readPoints16 with 32-bit coordinates, eight bytes a point.
QPolygonF readPoints32(const ByteReader &reader, qint64 offset, qint64 count)
{
    if (!reader.contains(offset, 8 * count))
        fail();
    QPolygonF points;
    points.reserve(count);
    for (qint64 i = 0; i < count; ++i)
        points.append(QPointF(reader.i32(offset + 8 * i), reader.i32(offset + 8 * i + 4)));
    return points;
}

void playWmfRecords(const ByteReader &records, GdiPlayer &player)
{
    forEachRecord(records, [&](const WmfRecord &record) { playRecord(player, record); });
}

std::optional<QRectF> findWmfWindow(const ByteReader &records)
{
    std::optional<QPointF> origin;
    std::optional<QSizeF> extent;
    forEachRecord(records, [&](const WmfRecord &r) {
        // Only the first origin and the first extent whose words are both non-zero count. With an
        // extent but no origin, the window starts at (0, 0); with no usable extent there is no
        // window, even if an origin was set.
        if (r.function == META_SETWINDOWORG && !origin)
            origin = point(r.params, 0);
        else if (r.function == META_SETWINDOWEXT && !extent && r.params.i16(0) != 0 && r.params.i16(2) != 0)
            extent = QSizeF(r.params.i16(2), r.params.i16(0));
    });
    if (!extent)
        return std::nullopt;
    return QRectF(origin.value_or(QPointF()), *extent);
}

} // namespace kelvo::pictures
