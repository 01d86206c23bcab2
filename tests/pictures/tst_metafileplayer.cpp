// The metafile player, fed with files built here record by record: what it draws where, how it
// decodes text, and how it answers files that lie.

#include "MetafileWriter.h"
#include "pictures/MetafileText.h"
#include "pictures/PictureErrors.h"
#include "pictures/SchemaPicture.h"

#include <QElapsedTimer>
#include <QTest>

using namespace kelvo;

using kelvo::SchemaPicture;
using namespace kelvo::test;

namespace {

// WMF functions
enum : quint16 {
    // WMF function numbers written into each record after its size.
    SetBkColor = 0x0201,
    SetBkMode = 0x0102,
    SetMapMode = 0x0103,
    SetPolyFillMode = 0x0106,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    ExcludeClipRect = 0x0415,
    IntersectClipRect = 0x0416,
    Ellipse = 0x0418,
    Rectangle = 0x041B,
    Pie = 0x081A,
    SaveDC = 0x001E,
    RestoreDC = 0x0127,
    ExtTextOut = 0x0A32,
    PolyPolygon = 0x0538,
    Polygon = 0x0324,
};

// EMF record types
enum : quint32 {
    EmrPolygon16 = 86,
    EmrRectangle = 43,
    EmrSetWorldTransform = 35,
    EmrBeginPath = 59,
    EmrEndPath = 60,
    EmrCloseFigure = 61,
    EmrFillPath = 62,
    EmrMoveToEx = 27,
    EmrLineTo = 54,
    EmrStretchDibits = 81,
    EmrExtSelectClipRgn = 75,
    EmrPolyPolygon = 8,
    EmrExtTextOutW = 84,
};

// Colours are little-endian COLORREF values with red in the low byte, so blue is 0xFF0000.
constexpr quint32 Red = 0x0000FF;
constexpr quint32 Green = 0x00FF00;
constexpr quint32 Blue = 0xFF0000;
// Handles with the top bit set name stock objects, not slots in the object table.
constexpr quint32 NullBrushStock = 0x80000005;
constexpr quint32 NullPenStock = 0x80000008;

// A 96 × 96 picture whose logical units are its pixels.
QByteArray wmf(const WmfWriter &w)
{
    // The tests expect the rendered image to be 96 × 96 with logical units equal to pixels, so
    // record coordinates read directly as pixel positions.
    return w.finishPlaceable(QRect(0, 0, 96, 96), 96);
}

QByteArray emf(const EmfWriter &w)
{
    // The frame is one inch in hundredths of a millimetre; the EMF rows expect the same 96 × 96
    // image and read coordinates as pixels, like the WMF ones.
    return w.finish(QRect(0, 0, 2540, 2540));
}

QImage render(const QByteArray &bytes)
{
    // An EMF starts with its header record, type 1 as a little-endian 32-bit value; anything else
    // is played as WMF. The name "./test" is what error messages quote.
    const bool isEmf = bytes.startsWith(QByteArray("\x01\x00\x00\x00", 4));
    return SchemaPicture::fromData(
        bytes, isEmf ? SchemaPicture::Format::Emf : SchemaPicture::Format::Wmf, QStringLiteral("./test"))
        .image();
}

// A solid brush and no outline: fills then show exactly the shape.
WmfWriter &fillWith(WmfWriter &w, quint32 color)
{
    // The pen takes slot 0 and the brush slot 1, each selected at once; objects created afterwards
    // start at slot 2.
    return w.pen(5, 0, 0).select(0).brush(0, color).select(1);
}

// Whether each point shows its colour (a transparent one: any fully transparent pixel); says
// where it does not.
bool showsColours(const QImage &image, const QList<QPoint> &points, const QList<QColor> &colors)
{
    // Every point is checked, not just up to the first failure, so each mismatch is logged.
    bool all = true;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QColor actual = image.pixelColor(points[i]);
        const QColor &expected = colors[i];
        // An expected transparent colour matches any pixel with alpha 0 whatever its colour
        // channels; otherwise the whole colour, alpha included, must be equal.
        if (expected.alpha() == 0 ? actual.alpha() != 0 : actual != expected) {
            qWarning() << "at" << points[i] << "expected" << expected << "got" << actual;
            all = false;
        }
    }
    return all;
}

QByteArray dibOf(const QList<QList<QRgb>> &rows)
{
    // Rows are given top first and the width comes from the first row; RGB32 keeps every pixel
    // opaque.
    QImage image(int(rows.first().size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < rows[y].size(); ++x)
            image.setPixel(x, y, rows[y][x]);
    }
    return packedDib24(image);
}

QByteArray regionData(const QList<QRect> &rects)
{
    Bytes b;
    // A 32-byte header: its size, a type word, the rectangle count, their byte size at 16 each,
    // and a zero bounding box.
    b.u32(32).u32(1).u32(quint32(rects.size())).u32(quint32(16 * rects.size())).longs({ 0, 0, 0, 0 });
    for (const QRect &r : rects)
        b.longs({ r.left(), r.top(), r.left() + r.width(), r.top() + r.height() });
    return b.data();
}

QByteArray stretchDibits(QRect destination, QRect source, const QByteArray &packedDib)
{
    // Info header of 40 bytes with no colour table (24 bits), then the rows.
    Bytes b;
    // The 8-byte record head plus ten longs and eight 32-bit fields put the info header at byte 8
    // + 40 + 32 = 80, and the pixels at 120.
    const quint32 offInfo = 80;
    const quint32 infoSize = 40;
    // Bounds, then destination origin, then source origin and size.
    b.longs(
        { 0, 0, -1, -1, destination.x(), destination.y(), source.x(), source.y(), source.width(), source.height() });
    // Info offset and size, pixel offset and size (the packed DIB minus its 40-byte header), a
    // zero word, a raster operation, then destination size.
    b.u32(offInfo)
        .u32(infoSize)
        .u32(offInfo + infoSize)
        .u32(quint32(packedDib.size() - infoSize))
        .u32(0)
        .u32(0x00CC0020)
        .i32(destination.width())
        .i32(destination.height());
    b.bytes(packedDib);
    return b.data();
}

} // namespace

class TestMetafilePlayer final : public QObject
{
    Q_OBJECT

private slots:
    void drawsRecords_data();
    void drawsRecords();
    void decodesTextByCharset_data();
    void decodesTextByCharset();
    void drawsCyrillicTextAlike();
    void rejectsFilesThatLie_data();
    void rejectsFilesThatLie();
    void playsOddButHarmlessFiles_data();
    void playsOddButHarmlessFiles();
};

void TestMetafilePlayer::drawsRecords_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QList<QColor>>("colors");
    const QColor none = Qt::transparent;

    {
        WmfWriter w;
        // WMF stores point parameters y first, so this draws a horizontal line at y 48 from x 10
        // to 90; the three neighbours check a width-0 pen is exactly one pixel thick.
        w.pen(0, 0, Red).select(0).record(MoveTo, { 48, 10 }).record(LineTo, { 48, 90 });
        QTest::newRow("wmf: one-pixel line")
            << wmf(w) << QList<QPoint> { { 50, 48 }, { 50, 47 }, { 50, 49 }, { 5, 48 } }
            << QList<QColor> { Qt::red, none, none, none };
    }
    {
        WmfWriter w;
        // A width of 10 centred on y 48 covers about 43 to 53: 44 and 52 are inside, 40 and 56
        // outside.
        w.pen(0, 10, Blue).select(0).record(MoveTo, { 48, 10 }).record(LineTo, { 48, 90 });
        QTest::newRow("wmf: pen ten units wide")
            << wmf(w) << QList<QPoint> { { 50, 44 }, { 50, 52 }, { 50, 56 }, { 50, 40 } }
            << QList<QColor> { Qt::blue, Qt::blue, none, none };
    }
    {
        // A one-pixel dashed pen: 18 on, 6 off; the gaps take the background colour (opaque mode).
        WmfWriter w;
        // The background colour comes as two words, low first, giving 0x00FF00 (green). From x 10
        // the dashes are 10..27 red, 28..33 gap, 34 on red.
        w.pen(1, 0, Red)
            .select(0)
            .record(SetBkColor, { 0xFF00, 0x00 })
            .record(MoveTo, { 48, 10 })
            .record(LineTo, { 48, 90 });
        QTest::newRow("wmf: dashed pen, opaque background")
            << wmf(w) << QList<QPoint> { { 12, 48 }, { 26, 48 }, { 31, 48 }, { 36, 48 } }
            << QList<QColor> { Qt::red, Qt::red, Qt::green, Qt::red };
    }
    {
        WmfWriter w;
        // With the transparent background mode the same gap at x 31 stays empty.
        w.pen(1, 0, Red).select(0).record(SetBkMode, { 1 }).record(MoveTo, { 48, 10 }).record(LineTo, { 48, 90 });
        QTest::newRow("wmf: dashed pen, transparent background")
            << wmf(w) << QList<QPoint> { { 12, 48 }, { 31, 48 } } << QList<QColor> { Qt::red, none };
    }
    {
        WmfWriter w;
        // Points 15,80 and 85,80 lie beside the triangle's slanted edges.
        fillWith(w, Green).polygon({ { 10, 10 }, { 90, 10 }, { 50, 90 } });
        QTest::newRow("wmf: filled polygon") << wmf(w) << QList<QPoint> { { 50, 30 }, { 15, 80 }, { 85, 80 } }
                                             << QList<QColor> { Qt::green, none, none };
    }
    for (const int mode : { 1, 2 }) {
        // Two squares, one inside the other, both drawn the same way round.
        WmfWriter w;
        fillWith(w, Blue).record(SetPolyFillMode, { mode });
        // Two polygons of four points each, as x, y pairs: the outer square 10..90 and the inner
        // 30..70 in the same direction. Alternate mode leaves the inner square empty; winding
        // fills it.
        w.record(PolyPolygon, { 2, 4, 4, 10, 10, 90, 10, 90, 90, 10, 90, 30, 30, 70, 30, 70, 70, 30, 70 });
        QTest::addRow("wmf: poly-polygon, fill mode %s", mode == 1 ? "alternate" : "winding") << wmf(
            w) << QList<QPoint> { { 20, 20 }, { 50, 50 } } << QList<QColor> { Qt::blue, mode == 1 ? none : Qt::blue };
    }
    {
        WmfWriter w;
        // Parameters reversed (bottom, right, top, left) give the box 10..90; its corner 12,12
        // lies outside the ellipse, 50,12 inside near the top.
        fillWith(w, Red).record(Ellipse, { 90, 90, 10, 10 });
        QTest::newRow("wmf: ellipse") << wmf(w) << QList<QPoint> { { 50, 50 }, { 12, 12 }, { 50, 12 } }
                                      << QList<QColor> { Qt::red, none, Qt::red };
    }
    {
        // From three o'clock to twelve, counter-clockwise: the top-right quarter.
        WmfWriter w;
        // Reversed order: end 48,0 (twelve), start 96,48 (three o'clock), then the box 0..96.
        fillWith(w, Blue).record(Pie, { 0, 48, 48, 96, 96, 96, 0, 0 });
        QTest::newRow("wmf: pie") << wmf(w) << QList<QPoint> { { 70, 30 }, { 30, 30 }, { 70, 70 } }
                                  << QList<QColor> { Qt::blue, none, none };
    }
    {
        // Anisotropic mapping with y growing upwards: logical (100..300) lands at rows 66..86.
        WmfWriter w;
        fillWith(w, Green)
            .record(SetMapMode, { 8 })
            .record(SetWindowOrg, { 1000, 0 })
            .record(SetWindowExt, { -1000, 1000 });
        // Window origin and extent are y first: y runs from 1000 at the top to 0 at the bottom, x
        // from 0 to 1000. The rectangle (reversed) spans x and y 100..300: columns about 10..29,
        // rows 66..86.
        w.record(Rectangle, { 300, 300, 100, 100 });
        QTest::newRow("wmf: mapping mode, window origin and extent")
            << wmf(w) << QList<QPoint> { { 20, 80 }, { 20, 20 }, { 20, 60 } }
            << QList<QColor> { Qt::green, none, none };
    }
    {
        WmfWriter w;
        // Red goes to slot 0 and blue to slot 1; the restore with -1 returns to the last save,
        // taken while red was selected.
        w.pen(0, 0, Red).pen(0, 0, Blue).select(0).record(SaveDC, {}).select(1).record(RestoreDC, { -1 });
        w.record(MoveTo, { 48, 10 }).record(LineTo, { 48, 90 });
        QTest::newRow("wmf: restoring the device context brings the pen back")
            << wmf(w) << QList<QPoint> { { 50, 48 } } << QList<QColor> { Qt::red };
    }
    {
        WmfWriter w;
        // Reversed rectangle 0..48 across, 0..96 down: only the left half stays drawable.
        fillWith(w, Red).record(IntersectClipRect, { 96, 48, 0, 0 }).record(Rectangle, { 90, 90, 10, 10 });
        QTest::newRow("wmf: clipping rectangle")
            << wmf(w) << QList<QPoint> { { 30, 50 }, { 70, 50 } } << QList<QColor> { Qt::red, none };
    }
    {
        WmfWriter w;
        // Removes the square 40..60 from the drawable area, so the centre of the filled rectangle
        // stays empty.
        fillWith(w, Red).record(ExcludeClipRect, { 60, 60, 40, 40 }).record(Rectangle, { 90, 90, 10, 10 });
        QTest::newRow("wmf: excluded rectangle")
            << wmf(w) << QList<QPoint> { { 50, 50 }, { 20, 20 } } << QList<QColor> { none, Qt::red };
    }
    {
        // Slot 0 is freed and taken again by the next object, as Windows numbers them.
        WmfWriter w;
        // The brush keeps slot 1; the blue pen refills the freed slot 0, so selecting 0 draws
        // blue, not red.
        w.pen(0, 0, Red).brush(0, Green).remove(0).pen(0, 0, Blue).select(0);
        w.record(MoveTo, { 48, 10 }).record(LineTo, { 48, 90 });
        QTest::newRow("wmf: objects take the lowest free slot")
            << wmf(w) << QList<QPoint> { { 50, 48 } } << QList<QColor> { Qt::blue };
    }
    {
        WmfWriter w;
        // Each source pixel becomes a 40 × 40 block from 10,10; 5,5 lies outside the destination.
        w.stretchDib(QRect(10, 10, 80, 80), QRect(0, 0, 2, 2),
            dibOf({ { qRgb(255, 0, 0), qRgb(0, 255, 0) }, { qRgb(0, 0, 255), qRgb(255, 255, 255) } }));
        QTest::newRow("wmf: stretched 24-bit bitmap")
            << wmf(w) << QList<QPoint> { { 30, 30 }, { 70, 30 }, { 30, 70 }, { 70, 70 }, { 5, 5 } }
            << QList<QColor> { Qt::red, Qt::green, Qt::blue, Qt::white, none };
    }
    {
        // RLE8, bottom row first: four red pixels; then the top row skips two pixels and has two blue.
        const QByteArray rle("\x04\x00\x00\x00\x00\x02\x02\x00\x02\x01\x00\x01", 12);
        WmfWriter w;
        // Each of the 4 × 2 pixels becomes a 20 × 20 block: the top-left two blocks are the
        // skipped ones.
        w.stretchDib(QRect(0, 0, 80, 40), QRect(0, 0, 4, 2), packedDibRle8(4, 2, { Red, Blue }, rle));
        QTest::newRow("wmf: run-length encoded bitmap, skipped pixels transparent")
            << wmf(w) << QList<QPoint> { { 10, 10 }, { 70, 10 }, { 10, 30 }, { 70, 30 } }
            << QList<QColor> { none, Qt::blue, Qt::red, Qt::red };
    }
    {
        // ETO_OPAQUE fills its rectangle with the background colour, even for empty text.
        WmfWriter w;
        // Colour words 0xFFFF, 0 give 0x00FFFF (yellow). Parameters: y, x, zero characters, the
        // opaque option, then the rectangle 10,10 to 90,30.
        w.record(SetBkColor, { 0xFFFF, 0x00 }).record(ExtTextOut, { 20, 10, 0, 2, 10, 10, 90, 30 });
        QTest::newRow("wmf: opaque text rectangle")
            << wmf(w) << QList<QPoint> { { 80, 25 }, { 80, 35 } } << QList<QColor> { Qt::yellow, none };
    }
    {
        // The small text record: its opaque rectangle, then (here, no) characters.
        EmfWriter w;
        Bytes p;
        // Same opaque rectangle and colour as the WMF row, so the same points are expected.
        p.i32(20).i32(10).u32(0).u32(2).u32(1).f32(1).f32(1).longs({ 10, 10, 90, 30 });
        w.record(25, { 0x00FFFF }).record(108, p.data());
        QTest::newRow("emf: small text record with an opaque rectangle")
            << emf(w) << QList<QPoint> { { 80, 25 }, { 80, 35 } } << QList<QColor> { Qt::yellow, none };
    }
    {
        EmfWriter w;
        w.brush(1, 0, Green).select(1).select(NullPenStock);
        Bytes p;
        // Bounds, a count of three, then each point as two 16-bit values.
        p.longs({ 0, 0, 0, 0 }).u32(3).i16(10).i16(10).i16(90).i16(10).i16(50).i16(90);
        w.record(EmrPolygon16, p.data());
        QTest::newRow("emf: 16-bit polygon")
            << emf(w) << QList<QPoint> { { 50, 30 }, { 15, 80 } } << QList<QColor> { Qt::green, none };
    }
    {
        EmfWriter w;
        w.brush(1, 0, Red).select(1).select(NullPenStock);
        Bytes t;
        // Identity matrix with a horizontal offset of 50: the 0..20 square moves to 50..70.
        t.f32(1).f32(0).f32(0).f32(1).f32(50).f32(0);
        w.record(EmrSetWorldTransform, t.data()).record(EmrRectangle, { 0, 0, 20, 20 });
        QTest::newRow("emf: world transform")
            << emf(w) << QList<QPoint> { { 60, 10 }, { 10, 10 } } << QList<QColor> { Qt::red, none };
    }
    {
        EmfWriter w;
        w.brush(1, 0, Blue).select(1).select(NullPenStock);
        w.record(EmrBeginPath, {})
            .record(EmrMoveToEx, { 10, 10 })
            .record(EmrLineTo, { 90, 10 })
            .record(EmrLineTo, { 50, 90 });
        // The fill takes the figure built between the path records, closed back to 10,10.
        w.record(EmrCloseFigure, {}).record(EmrEndPath, {}).record(EmrFillPath, { 0, 0, -1, -1 });
        QTest::newRow("emf: path bracket filled")
            << emf(w) << QList<QPoint> { { 50, 30 }, { 15, 80 } } << QList<QColor> { Qt::blue, none };
    }
    {
        // A bottom-up DIB: StretchDIBits counts the source rectangle from the bottom-left corner.
        EmfWriter w;
        w.record(EmrStretchDibits,
            stretchDibits(QRect(0, 0, 50, 50), QRect(0, 0, 1, 1), dibOf({ { qRgb(0, 0, 255) }, { qRgb(255, 0, 0) } })));
        QTest::newRow("emf: stretched DIB, source from the bottom")
            << emf(w) << QList<QPoint> { { 25, 25 }, { 75, 75 } } << QList<QColor> { Qt::red, none };
    }
    {
        EmfWriter w;
        w.brush(1, 0, Red).select(1).select(NullPenStock);
        Bytes p;
        const QByteArray region = regionData({ QRect(0, 0, 48, 96) });
        // The payload is the region's byte count, a mode word, then the region, which keeps only
        // the left half.
        p.u32(quint32(region.size())).u32(5).bytes(region);
        w.record(EmrExtSelectClipRgn, p.data()).record(EmrRectangle, { 10, 10, 90, 90 });
        QTest::newRow("emf: clipping region")
            << emf(w) << QList<QPoint> { { 30, 50 }, { 70, 50 } } << QList<QColor> { Qt::red, none };
    }
}

void TestMetafilePlayer::drawsRecords()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<QColor>, colors);

    const QImage image = render(file);
    // Size is checked first so pixel reads stay inside the image.
    QCOMPARE(image.size(), QSize(96, 96));
    QVERIFY(showsColours(image, points, colors));
}

void TestMetafilePlayer::decodesTextByCharset_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("charSet");
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("text");

    const QByteArray privet("\xCF\xF0\xE8\xE2\xE5\xF2"); // "Привет" in Windows-1251
    QTest::newRow("russian charset") << privet << 204 << "Arial" << QStringLiteral("Привет");
    // Charset 1 decodes like 204 here, not like the ANSI page.
    QTest::newRow("default charset is the Cyrillic code page") << privet << 1 << "Arial" << QStringLiteral("Привет");
    // The "Cyr" face suffix decides the code page when the charset is ANSI.
    QTest::newRow("ansi charset, Cyrillic face") << privet << 0 << "Times New Roman Cyr" << QStringLiteral("Привет");
    // An ANSI charset with a plain face reads the same bytes as Windows-1252 letters.
    QTest::newRow("ansi charset, Latin face") << privet << 0 << "Arial" << QStringLiteral("Ïðèâåò");
    QTest::newRow("ansi charset, Windows-1252 quotes")
        << QByteArray("\x93x\x94") << 0 << "Arial" << QStringLiteral("“x”");
    QTest::newRow("oem charset") << QByteArray("\x8F\xE0\xA8") << 255 << "Terminal" << QStringLiteral("При");
    QTest::newRow("symbol font") << QByteArray("abgW\xB0\xB1") << 2 << "Symbol" << QStringLiteral("αβγΩ°±");
    // Only trailing zero bytes are dropped here; the two letters stay.
    QTest::newRow("trailing zeros dropped") << QByteArray("ab\0\0", 4) << 1 << "Arial" << QStringLiteral("ab");
}

void TestMetafilePlayer::decodesTextByCharset()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, charSet);
    QFETCH(QString, face);
    QFETCH(QString, text);
    // Charsets are written as int in the table and narrowed to the byte the records carry.
    QCOMPARE(kelvo::pictures::decodeMetafileText(bytes, quint8(charSet), face), text);
}

void TestMetafilePlayer::drawsCyrillicTextAlike()
{
    // The same words as ANSI text in a Cyrillic font (WMF) and as wide text (EMF) draw the same
    // pixels, and the ink sits below the reference point (top alignment).
    WmfWriter w;
    // Height -20 with weight 400 and charset 204, then five Windows-1251 bytes at 10,30.
    w.font(-20, 400, 204, "Arial").select(0).textOut(10, 30, QByteArray("\xD1\xF5\xE5\xEC\xE0")); // "Схема"
    EmfWriter e;
    e.font(1, -20, 400, 204, QStringLiteral("Arial")).select(1).textOutW(QPoint(10, 30), QStringLiteral("Схема"));

    const QImage fromWmf = render(wmf(w));
    const QImage fromEmf = render(emf(e));
    // Pixel for pixel: the byte decoding must give the same glyphs as the wide-text record.
    QCOMPARE(fromWmf, fromEmf);

    int inked = 0;
    QRect ink;
    for (int y = 0; y < fromWmf.height(); ++y) {
        for (int x = 0; x < fromWmf.width(); ++x) {
            if (qAlpha(fromWmf.pixel(x, y)) > 128) {
                ++inked;
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    QVERIFY2(inked > 50, "the text left no ink");
    // Top alignment puts the ink at or below the reference row 30; a 20-pixel height plus two rows
    // of slack bounds it at 52.
    QVERIFY(ink.top() >= 30);
    QVERIFY(ink.bottom() <= 52);
    QVERIFY(ink.left() >= 10);
    // "Схема" in Latin-1 would be five wide accented letters of another shape; the glyphs must
    // be the Cyrillic ones: compare with the words drawn from Unicode directly.
    EmfWriter latin;
    latin.font(1, -20, 400, 0, QStringLiteral("Arial")).select(1).textOutW(QPoint(10, 30), QStringLiteral("Ñõåìà"));
    // The same font with the ANSI charset and the 1252 reading of those bytes must draw something
    // different.
    QVERIFY(render(emf(latin)) != fromWmf);
}

void TestMetafilePlayer::rejectsFilesThatLie_data()
{
    QTest::addColumn<QByteArray>("file");

    // A record size of zero words cannot move the reader past the record.
    const QByteArray record0 = Bytes().u32(0).u16(LineTo).data();
    QTest::newRow("wmf: record of size zero") << wmf(WmfWriter().raw(record0));
    // 5000 words is far more than the file holds.
    QTest::newRow("wmf: record longer than the file")
        << wmf(WmfWriter().raw(Bytes().u32(5000).u16(LineTo).i16(1).i16(1).data()));
    // Claims 1000 points but carries two.
    QTest::newRow("wmf: polygon count beyond its record") << wmf(WmfWriter().record(Polygon, { 1000, 10, 10, 20, 20 }));
    // A count of 200 with a single word of text behind it.
    QTest::newRow("wmf: text count beyond its record") << wmf(WmfWriter().record(0x0521, { 200, 0x4141 }));
    QTest::newRow("wmf: poly-polygon counts beyond its record")
        << wmf(WmfWriter().record(PolyPolygon, { 2, 30000, 30000, 1, 1 }));
    // Six bytes, fewer than a WMF header needs.
    QTest::newRow("wmf: header cut short") << QByteArray("\x01\x00\x09\x00\x00\x03", 6);
    // Zero units per inch leaves nothing to scale logical units into pixels by.
    QTest::newRow("wmf: placeable header with zero units per inch")
        << WmfWriter().finishPlaceable(QRect(0, 0, 100, 100), 0);
    {
        Bytes dib;
        // 100000 × 100000 at 24 bits is far beyond the cap, and no pixel bytes follow.
        dib.u32(40).i32(100000).i32(100000).u16(1).u16(24).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
        QTest::newRow("wmf: bitmap beyond the bitmap cap")
            << wmf(WmfWriter().stretchDib(QRect(0, 0, 10, 10), QRect(0, 0, 10, 10), dib.data()));
    }
    {
        Bytes dib;
        // 64 rows of 64 × 3 bytes need 12288 bytes; only one row of 192 is there.
        dib.u32(40).i32(64).i32(64).u16(1).u16(24).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).bytes(
            QByteArray(192, 'x'));
        QTest::newRow("wmf: bitmap rows missing")
            << wmf(WmfWriter().stretchDib(QRect(0, 0, 10, 10), QRect(0, 0, 64, 64), dib.data()));
    }
    {
        Bytes dib;
        // 13 is not a depth the decoder reads.
        dib.u32(40).i32(64).i32(64).u16(1).u16(13).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).bytes(
            QByteArray(900, 'x'));
        QTest::newRow("wmf: bitmap with 13 bits a pixel")
            << wmf(WmfWriter().stretchDib(QRect(0, 0, 10, 10), QRect(0, 0, 64, 64), dib.data()));
    }
    {
        // An absolute run of 200 pixels with 4 bytes behind it.
        const QByteArray rle("\x00\xC8\x01\x01\x01\x01", 6);
        QTest::newRow("wmf: RLE run past its data")
            << wmf(WmfWriter().stretchDib(QRect(0, 0, 10, 10), QRect(0, 0, 4, 2), packedDibRle8(4, 2, { Red }, rle)));
    }
    {
        Bytes dib;
        // 70000 colours used, with no table bytes behind the header.
        dib.u32(40).i32(4).i32(4).u16(1).u16(8).u32(0).u32(0).u32(0).u32(0).u32(70000).u32(0);
        QTest::newRow("wmf: colour table beyond its record")
            << wmf(WmfWriter().stretchDib(QRect(0, 0, 10, 10), QRect(0, 0, 4, 4), dib.data()));
    }

    QTest::newRow("emf: record size not a multiple of four")
        << emf(EmfWriter().raw(Bytes().u32(EmrLineTo).u32(18).i32(1).i32(1).u16(0).data()));
    QTest::newRow("emf: record size past the end")
        << emf(EmfWriter().raw(Bytes().u32(EmrLineTo).u32(0x7FFFFFF0).i32(1).i32(1).data()));
    // Size 4 is shorter than the 8-byte type and size head.
    QTest::newRow("emf: record size below its head") << emf(EmfWriter().raw(Bytes().u32(EmrLineTo).u32(4).data()));
    {
        Bytes p;
        // 0x40000000 points at four bytes each is 2^32 bytes, which wraps a 32-bit size to zero;
        // the check must not pass on that.
        p.longs({ 0, 0, 0, 0 }).u32(0x40000000).i16(1).i16(1);
        QTest::newRow("emf: point count beyond its record") << emf(EmfWriter().record(EmrPolygon16, p.data()));
    }
    {
        Bytes p;
        // Counts of 2 and 2 sum to 4 while the total says 3.
        p.longs({ 0, 0, 0, 0 }).u32(2).u32(3).u32(2).u32(2).longs({ 0, 0, 1, 1, 2, 2, 3, 3 });
        QTest::newRow("emf: polygon counts above their total") << emf(EmfWriter().record(EmrPolyPolygon, p.data()));
    }
    {
        QByteArray record = stretchDibits(QRect(0, 0, 10, 10), QRect(0, 0, 1, 1), dibOf({ { qRgb(1, 2, 3) } }));
        Bytes lie;
        lie.u32(0x7FFFFFFF);
        // offBmiSrc is at byte 48 of the record, eight bytes of which are the head, so at 40 in
        // the payload.
        record.replace(48 - 8, 4, lie.data()); // offBmiSrc (the record head is not in `record`)
        QTest::newRow("emf: bitmap offset outside its record") << emf(EmfWriter().record(EmrStretchDibits, record));
    }
    {
        Bytes p;
        // Bounds, graphics mode, two scales, then the text: reference point, five characters whose
        // offset of 0x10000 lies past the record, options, rectangle, and spacing offset.
        p.longs({ 0, 0, -1, -1 })
            .u32(1)
            .f32(1)
            .f32(1)
            .i32(0)
            .i32(0)
            .u32(5)
            .u32(0x10000)
            .u32(0)
            .longs({ 0, 0, 0, 0 })
            .u32(0);
        QTest::newRow("emf: text offset outside its record") << emf(EmfWriter().record(EmrExtTextOutW, p.data()));
    }
    {
        QByteArray file = emf(EmfWriter());
        // Bytes 4 to 7 of an EMF are its header record's size.
        file.replace(4, 4, Bytes().u32(5000).data()); // header size beyond the file
        QTest::newRow("emf: header size beyond the file") << file;
    }
}

void TestMetafilePlayer::rejectsFilesThatLie()
{
    QFETCH(QByteArray, file);
    // Only EInvalidGraphic with this exact message passes: a successful render hits QFAIL, and any
    // other exception escapes the test and fails it.
    try {
        render(file);
        QFAIL("a lying file was accepted");
    } catch (const EInvalidGraphic &error) {
        QCOMPARE(error.message(), QStringLiteral("Metafile is not valid: ./test"));
    }
}

void TestMetafilePlayer::playsOddButHarmlessFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    // Where the drawing is defined, pixels it must show; empty where any result is fine.
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QList<QColor>>("colors");
    const QColor none = Qt::transparent;
    // Corner, centre and far corner: files that draw nothing must leave them empty.
    const QList<QPoint> nothingAt = { { 5, 5 }, { 48, 48 }, { 90, 90 } };
    const QList<QColor> nothing = { none, none, none };

    {
        WmfWriter w;
        for (int i = 0; i < 3000; ++i)
            w.record(SaveDC, {});
        for (int i = 0; i < 3100; ++i)
            w.record(RestoreDC, { -1 });
        // Absolute and relative restores far past any saved state.
        w.record(RestoreDC, { 32000 }).record(RestoreDC, { -32000 });
        QTest::newRow("wmf: saves beyond the cap, restores beyond the saves") << wmf(w) << nothingAt << nothing;
    }
    {
        WmfWriter w;
        // Selects slot 7 and removes slot 9 while both are empty, then selects slot 0 again after
        // its pen was removed.
        w.select(7).remove(9).pen(0, 0, Red).select(0).remove(0).select(0).record(LineTo, { 10, 10 });
        QTest::newRow("wmf: selecting missing and deleted objects") << wmf(w) << QList<QPoint>() << QList<QColor>();
    }
    {
        WmfWriter w;
        for (int i = 0; i < 40; ++i)
            w.brush(0, Red);
        QTest::newRow("wmf: more objects than the table holds") << wmf(w) << nothingAt << nothing;
    }
    {
        WmfWriter w;
        // A zero window extent, then extreme ones; a pen 32767 units wide and shapes at the
        // coordinate limits.
        w.record(SetMapMode, { 8 }).record(SetWindowExt, { 0, 0 }).record(SetWindowExt, { 1, -32768 });
        w.pen(0, 32767, Red).select(0).record(Rectangle, { 32767, 32767, -32768, -32768 });
        w.record(Ellipse, { -32768, -32768, 32767, 32767 }).record(Pie, { 0, 0, 0, 0, 0, 0, 0, 0 });
        QTest::newRow("wmf: zero and extreme extents and coordinates") << wmf(w) << QList<QPoint>() << QList<QColor>();
    }
    {
        WmfWriter w;
        // Parameters reversed: each is the 2 × 2 square at i % 90 on the diagonal, so only 90
        // distinct holes repeat. Off-diagonal points stay red, 50,50 is cut out, and 93,93 lies
        // past the rectangle.
        for (int i = 0; i < 3000; ++i)
            w.record(ExcludeClipRect, { i % 90 + 2, i % 90 + 2, i % 90, i % 90 });
        fillWith(w, Red).record(Rectangle, { 90, 90, 0, 0 });
        QTest::newRow("wmf: thousands of clipping rectangles")
            << wmf(w) << QList<QPoint> { { 70, 20 }, { 20, 70 }, { 50, 50 }, { 93, 93 } }
            << QList<QColor> { Qt::red, Qt::red, none, none };
    }
    {
        EmfWriter w;
        Bytes t;
        // NaN and 1e38 matrix entries, then 1e30 scaling and a line to ±2·10^9.
        t.f32(std::numeric_limits<float>::quiet_NaN()).f32(0).f32(0).f32(1e38f).f32(1e38f).f32(0);
        w.record(EmrSetWorldTransform, t.data()).record(EmrRectangle, { 0, 0, 20, 20 });
        Bytes huge;
        huge.f32(1e30f).f32(0).f32(0).f32(1e30f).f32(0).f32(0);
        w.record(EmrSetWorldTransform, huge.data()).record(EmrRectangle, { 0, 0, 20, 20 });
        w.record(EmrLineTo, { 2000000000, -2000000000 });
        QTest::newRow("emf: not-a-number and huge world transforms") << emf(w) << QList<QPoint>() << QList<QColor>();
    }
    {
        EmfWriter w;
        // Selects handle 1, a stock null brush, an unknown stock handle and a handle past the
        // table; then creates a pen at that handle and sends record 40 with a stock handle.
        w.pen(1, 0, 0, Red).select(1).select(NullBrushStock).select(0x80001234).select(99999);
        w.pen(99999, 0, 0, Red).record(40, { qint64(0x80000005) });
        QTest::newRow("emf: stock, unknown and out-of-table handles") << emf(w) << nothingAt << nothing;
    }
    {
        // Found by fuzzing: a geometric pen two billion units wide with mitred joins and dashes
        // took the stroker most of a minute.
        EmfWriter w;
        w.record(95, { 1, 0, 0, 0, 0, 0x12207, 1946157076, 0, 0xFF0000, 0, 2, 30, 10 }).select(1);
        w.record(44, { 10, 10, 90, 90, 20, 20 });
        QTest::newRow("emf: pen two billion units wide") << emf(w) << QList<QPoint>() << QList<QColor>();
    }
    {
        // Found by fuzzing: Qt's scan conversion lost memory on a region this far outside the picture.
        EmfWriter w;
        Bytes p;
        // The second rectangle spans tens of millions of pixels; within the picture only the union
        // 0..60 and 40..90 shows red.
        const QByteArray region = regionData({ QRect(0, 0, 60, 60), QRect(40, 40, 50331648, 33554432) });
        p.u32(quint32(region.size())).u32(5).bytes(region);
        w.record(EmrExtSelectClipRgn, p.data()).brush(1, 0, Red).select(1).record(EmrRectangle, { 0, 0, 90, 90 });
        QTest::newRow("emf: clipping region far beyond the picture")
            << emf(w) << QList<QPoint> { { 30, 30 }, { 50, 50 }, { 70, 20 }, { 20, 70 } }
            << QList<QColor> { Qt::red, Qt::red, none, none };
    }
    QTest::newRow("emf: only the header") << EmfWriter().finish(QRect(0, 0, 2540, 2540)) << nothingAt << nothing;
    // chopped(6) removes the 6-byte end record, so the file just stops after its header.
    QTest::newRow("wmf: no records, no end record") << wmf(WmfWriter()).chopped(6) << nothingAt << nothing;
    QTest::newRow("emf: unknown record types")
        << emf(EmfWriter().record(250, { 1, 2, 3 }).record(70, { 0 }).record(0xFFFFFFFF, {})) << nothingAt << nothing;
}

void TestMetafilePlayer::playsOddButHarmlessFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<QColor>, colors);
    QElapsedTimer timer;
    // The timer covers the whole render; ten seconds catches pathological slowness such as the
    // wide pen.
    timer.start();
    const QImage image = render(file);
    QCOMPARE(image.size(), QSize(96, 96));
    QVERIFY2(timer.elapsed() < 10000, "a small picture took seconds to draw");
    QVERIFY(showsColours(image, points, colors));
}

QTEST_MAIN(TestMetafilePlayer)
#include "tst_metafileplayer.moc"
