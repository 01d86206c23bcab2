// The picture loader: formats by extension, sizes, errors, and the transparency of bitmaps.

#include "common/TestSupport.h"
#include "MetafileWriter.h"
#include "pictures/PictureErrors.h"
#include "pictures/SchemaPicture.h"
#include "platform/LabFolder.h"

#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvo;

using kelvo::SchemaPicture;
using namespace kelvo::test;

namespace {

// Encodes an image with Qt's writer for the named format. A fixture that cannot be encoded stops
// the whole run with qFatal, instead of leaving an empty file that a later row would misread as a
// loader error.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        qFatal("cannot encode the fixture image");
    return bytes;
}

// Format_RGB32 has no alpha channel, so a filled image is fully opaque and the transparency checks
// see only what the loader adds.
QImage filled(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

QByteArray pngOf(QSize size)
{
    return encoded(filled(size, Qt::darkCyan), "PNG");
}

// Uses ARGB32 rather than the opaque filled helper; the file holds one image, so the loader has
// only one size to choose from.
QByteArray icoOf(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::green);
    return encoded(image, "ICO");
}

// With 1440 units to the inch, a 120 × 80 pixel picture becomes a 1800 × 1200 rectangle and comes
// back as 120 × 80 at 96 DPI.
QByteArray wmfOf(QSize pixels)
{
    // Twips: 15 to a pixel at 96 DPI.
    return WmfWriter().finishPlaceable(QRect(0, 0, pixels.width() * 15, pixels.height() * 15), 1440);
}

// Integer division truncates, but the sizes used here convert exactly: 48 pixels give 1270, 96
// give 2540 and 192 give 5080.
QByteArray emfOf(QSize pixels)
{
    // Hundredths of a millimetre: 2540 to 96 pixels.
    return EmfWriter().finish(QRect(0, 0, pixels.width() * 2540 / 96, pixels.height() * 2540 / 96));
}

} // namespace

// Each slot gets a picture either from a file written to a temporary folder, through
// SchemaPicture::load, or from bytes, through fromData, and then checks its size, its error
// message or its pixels.
class TestSchemaPicture final : public QObject
{
    Q_OBJECT

private slots:
    void loadsEachFormatAtItsSize_data();
    void loadsEachFormatAtItsSize();
    void rejectsWhatItCannotShow_data();
    void rejectsWhatItCannotShow();
    void bitmapLeavesOutItsBottomLeftColour();
    void iconShowsTheImageNearestTheStandardSize();
    void imageFollowsTheDevicePixelRatio();
};

// Each row writes the bytes under fileOnDisk but asks for nameGiven, so a row can show that the
// lookup ignores case and accepts backslashes; size is what both size() and image() must report.
void TestSchemaPicture::loadsEachFormatAtItsSize_data()
{
    QTest::addColumn<QString>("fileOnDisk");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("nameGiven");
    QTest::addColumn<QSize>("size");

    QTest::newRow("nominal: png") << "schema.png" << pngOf({ 40, 30 }) << "schema.png" << QSize(40, 30);
    QTest::newRow("nominal: upper-case extension")
        << "SCHEMA.PNG" << pngOf({ 41, 31 }) << "SCHEMA.PNG" << QSize(41, 31);
    QTest::newRow("nominal: jpg") << "photo.jpg" << encoded(filled({ 33, 22 }, Qt::gray), "JPEG") << "photo.jpg"
                                  << QSize(33, 22);
    QTest::newRow("nominal: jpeg") << "photo.JPEG" << encoded(filled({ 12, 34 }, Qt::gray), "JPEG") << "photo.JPEG"
                                   << QSize(12, 34);
    QTest::newRow("nominal: bmp") << "plan.Bmp" << encoded(filled({ 17, 9 }, Qt::yellow), "BMP") << "plan.Bmp"
                                  << QSize(17, 9);
    QTest::newRow("nominal: ico") << "lamp.ico" << icoOf({ 32, 32 }) << "lamp.ico" << QSize(32, 32);
    QTest::newRow("nominal: wmf") << "drawing.wmf" << wmfOf({ 120, 80 }) << "drawing.wmf" << QSize(120, 80);
    // 96 × 192 pixels go through emfOf as 2540 × 5080 hundredths of a millimetre and must come
    // back without rounding.
    QTest::newRow("nominal: emf") << "drawing.EMF" << emfOf({ 96, 192 }) << "drawing.EMF" << QSize(96, 192);
    // Without the placeable header a WMF states no size: its window, one unit a pixel, reduced to
    // fit the caps; without a window, what it draws.
    QTest::newRow("wmf without placeable header: its window")
        << "plain.wmf" << WmfWriter().record(0x020B, { -10, -20 }).record(0x020C, { 200, 300 }).finish() << "plain.wmf"
        << QSize(300, 200);
    // The expected 5792 × 2896 keeps the window's 2:1 shape, and its area of 16,773,632 pixels
    // lies just under 2^24.
    QTest::newRow("wmf without placeable header: a huge window, reduced")
        << "huge.wmf" << WmfWriter().record(0x020C, { 15000, 30000 }).finish() << "huge.wmf" << QSize(5792, 2896);
    // The three points span 100 × 50; the expected size is two pixels more each way.
    QTest::newRow("wmf without placeable header: the bounds of its drawing")
        << "drawn.wmf" << WmfWriter().polygon({ { 10, 20 }, { 110, 20 }, { 60, 70 } }).finish() << "drawn.wmf"
        << QSize(102, 52);
    // The file on disk is the lower-case pictures/schema.png, while the name asks for
    // Pictures\Schema.PNG.
    QTest::newRow("windows name: other case, backslash")
        << "pictures/schema.png" << pngOf({ 25, 26 }) << "Pictures\\Schema.PNG" << QSize(25, 26);
    // EMF bytes behind a .wmf name: the row passes only if the loader reads the kind of metafile
    // from the bytes and not from the name.
    QTest::newRow("content decides between wmf and emf")
        << "really-emf.wmf" << emfOf({ 48, 48 }) << "really-emf.wmf" << QSize(48, 48);
}

void TestSchemaPicture::loadsEachFormatAtItsSize()
{
    QFETCH(QString, fileOnDisk);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, nameGiven);
    QFETCH(QSize, size);

    // A fresh temporary folder for each row, removed when dir goes out of scope, keeps the files
    // of earlier rows from being found.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFile(QDir(dir.path()), fileOnDisk, bytes);

    // picture.size() and image().size() are compared separately, so the stated size and the
    // rendered image must agree.
    const SchemaPicture picture = SchemaPicture::load(LabFolder(dir.path()), nameGiven);
    QCOMPARE(picture.size(), size);
    const QImage image = picture.image();
    QCOMPARE(image.size(), size);
}

void TestSchemaPicture::rejectsWhatItCannotShow_data()
{
    QTest::addColumn<QString>("fileOnDisk");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("nameGiven");
    QTest::addColumn<QString>("message");

    // One valid 10 × 10 PNG serves the rows where the bytes are not the point; other rows cut it
    // short or give it the wrong name.
    const QByteArray png = pngOf({ 10, 10 });
    QTest::newRow("error: extension not in the list") << "schema.gif" << png << "schema.gif"
                                                      << "Unknown picture file extension (.gif)";
    // With no dot in the name, the message still shows the parentheses, with nothing after the
    // dot.
    QTest::newRow("error: no extension") << "schema" << png << "schema"
                                         << "Unknown picture file extension (.)";
    // Only other.png is written, and the name goes through a folder that does not exist; the
    // message shows the path under "./" with forward slashes.
    QTest::newRow("error: missing file") << "other.png" << png << "pics\\missing.png"
                                         << "Cannot open file ./pics/missing.png";
    // Writing folder.png/inner.png makes folder.png a directory, which must be refused as a file
    // that cannot be opened.
    QTest::newRow("error: a folder, not a file") << "folder.png/inner.png" << png << "folder.png"
                                                 << "Cannot open file ./folder.png";
    // Only the first 60 bytes of the PNG: the data stops partway through the file.
    QTest::newRow("error: png cut short") << "cut.png" << png.left(60) << "cut.png"
                                          << "PNG image is not valid: ./cut.png";
    QTest::newRow("error: text named jpg") << "text.jpg" << QByteArray("not a picture at all") << "text.jpg"
                                           << "JPEG image is not valid: ./text.jpg";
    // Valid PNG bytes behind a .bmp name are refused, so for bitmaps the extension, not the
    // content, picks the decoder.
    QTest::newRow("error: png named bmp") << "wrong.bmp" << png << "wrong.bmp"
                                          << "Bitmap image is not valid: ./wrong.bmp";
    QTest::newRow("error: empty ico") << "empty.ico" << QByteArray() << "empty.ico"
                                      << "Icon image is not valid: ./empty.ico";
    QTest::newRow("error: garbage wmf") << "junk.wmf" << QByteArray(300, 'x') << "junk.wmf"
                                        << "Metafile is not valid: ./junk.wmf";
    QTest::newRow("error: bitmap named emf")
        << "bitmap.emf" << encoded(filled({ 8, 8 }, Qt::red), "BMP") << "bitmap.emf"
        << "Metafile is not valid: ./bitmap.emf";

    // A header may claim any size: the picture is capped instead of allocated.
    QImage wide(20000, 1, QImage::Format_Mono);
    // A 20000 × 1 one-bit image encodes to a small PNG, but the width in its header alone is over
    // the cap.
    wide.fill(0);
    QTest::newRow("robustness: bitmap beyond the size cap") << "wide.png" << encoded(wide, "PNG") << "wide.png"
                                                            << "Picture is too large: ./wide.png";
    // 2,000,000 hundredths of a millimetre is 20 metres a side, about 75,590 pixels at 96 DPI
    // (2,000,000 × 96 / 2540).
    QTest::newRow("robustness: metafile beyond the size cap")
        << "huge.emf" << EmfWriter().finish(QRect(0, 0, 2000000, 2000000)) << "huge.emf"
        << "Picture is too large: ./huge.emf";
}

void TestSchemaPicture::rejectsWhatItCannotShow()
{
    QFETCH(QString, fileOnDisk);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, nameGiven);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFile(QDir(dir.path()), fileOnDisk, bytes);

    // load must throw; reaching QFAIL means it returned a picture. An exception of any other type
    // escapes the catch and fails the test as well.
    try {
        SchemaPicture::load(LabFolder(dir.path()), nameGiven);
        QFAIL("loaded");
    } catch (const ERuntimeError &error) {
        QCOMPARE(error.message(), message);
    }
}

void TestSchemaPicture::bitmapLeavesOutItsBottomLeftColour()
{
    // A 4 × 3 opaque white image; (0, 2) is the bottom-left pixel because rows count down from the
    // top.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 2, qRgb(255, 0, 255)); // bottom-left
    image.setPixel(3, 0, qRgb(255, 0, 255)); // the same colour elsewhere
    image.setPixel(1, 1, qRgb(254, 0, 255)); // a neighbour colour stays

    // fromData takes the bytes directly, with no folder lookup; the third argument is left empty.
    const QImage bmp = SchemaPicture::fromData(encoded(image, "BMP"), SchemaPicture::Format::Bmp, {}).image();
    QCOMPARE(qAlpha(bmp.pixel(0, 2)), 0);
    QCOMPARE(qAlpha(bmp.pixel(3, 0)), 0);
    QCOMPARE(bmp.pixel(1, 1), qRgb(254, 0, 255));
    // A white pixel in the bottom row, next to the transparent corner, stays opaque white.
    QCOMPARE(bmp.pixel(2, 2), qRgb(255, 255, 255));

    // Only bitmaps are drawn so: a PNG keeps every pixel.
    const QImage png = SchemaPicture::fromData(encoded(image, "PNG"), SchemaPicture::Format::Png, {}).image();
    QCOMPARE(qAlpha(png.pixel(0, 2)), 255);
}

void TestSchemaPicture::iconShowsTheImageNearestTheStandardSize()
{
    // An icon file with a 16, a 32 and a 48 pixel image, the 32 one not first.
    QByteArray icon;
    // Listed in this order, the sizes put the 32-pixel image last.
    const QList<int> sizes { 16, 48, 32 };
    QList<QByteArray> images;
    for (int size : sizes)
        images.append(encoded(filled({ size, size }, size == 32 ? Qt::blue : Qt::red), "PNG"));
    Bytes b;
    // Icon directory header: a reserved zero, type 1 for an icon, then the entry count.
    b.u16(0).u16(1).u16(quint16(sizes.size()));
    // The images start after the 6-byte header and one 16-byte entry per image: 6 + 16 × 3 = 54.
    quint32 offset = 6 + 16 * quint32(sizes.size());
    for (int i = 0; i < sizes.size(); ++i) {
        // Each entry gives the width, height, colour count, a reserved byte, planes, bits per
        // pixel, and the byte length and offset of its PNG data.
        b.u8(quint8(sizes[i]))
            .u8(quint8(sizes[i]))
            .u8(0)
            .u8(0)
            .u16(1)
            .u16(32)
            .u32(quint32(images[i].size()))
            .u32(offset);
        offset += quint32(images[i].size());
    }
    for (const QByteArray &image : images)
        b.bytes(image);

    const SchemaPicture picture = SchemaPicture::fromData(b.data(), SchemaPicture::Format::Ico, {});
    QCOMPARE(picture.size(), QSize(32, 32));
    // A blue pixel at (5, 5) shows that the 32-pixel entry was drawn, not only measured.
    QCOMPARE(picture.image().pixel(5, 5), qRgb(0, 0, 255));
}

void TestSchemaPicture::imageFollowsTheDevicePixelRatio()
{
    // A one-pixel line across a 50 × 50 metafile, drawn for a screen with two device pixels a pixel.
    WmfWriter wmf;
    // The checks below place the line on logical row 25: at ratio 2 it fills device rows 50 and
    // 51, while rows 48 and 53 stay transparent.
    wmf.pen(0, 1, rgb(255, 0, 0)).select(0).record(0x0214, { 25, 0 }).record(0x0213, { 25, 50 });
    const SchemaPicture picture
        = SchemaPicture::fromData(wmf.finishPlaceable(QRect(0, 0, 50, 50), 96), SchemaPicture::Format::Wmf, {});
    QCOMPARE(picture.size(), QSize(50, 50));

    // image(2) renders twice as many pixels each way and marks the result with ratio 2, so it
    // still paints over 50 × 50 logical pixels.
    const QImage sharp = picture.image(2);
    QCOMPARE(sharp.size(), QSize(100, 100));
    QCOMPARE(sharp.devicePixelRatio(), 2.0);
    // The line is two device pixels thick, not blurred over four.
    QCOMPARE(qRed(sharp.pixel(40, 50)), 255);
    QCOMPARE(qRed(sharp.pixel(40, 51)), 255);
    // Transparent rather than white around the line: the metafile image gets no background fill.
    QCOMPARE(qAlpha(sharp.pixel(40, 48)), 0);
    QCOMPARE(qAlpha(sharp.pixel(40, 53)), 0);

    // A bitmap is enlarged with hard pixel edges.
    QImage checker(2, 1, QImage::Format_RGB32);
    checker.setPixel(0, 0, qRgb(0, 0, 0));
    checker.setPixel(1, 0, qRgb(255, 255, 255));
    // A 2 × 1 image becomes 4 × 2, and each source pixel becomes a 2 × 2 block.
    const QImage doubled = SchemaPicture::fromData(encoded(checker, "PNG"), SchemaPicture::Format::Png, {}).image(2);
    QCOMPARE(doubled.size(), QSize(4, 2));
    QCOMPARE(doubled.pixel(1, 1), qRgb(0, 0, 0));
    // Columns 1 and 2 lie on either side of the border between the blocks; smooth scaling would
    // blend them towards grey.
    QCOMPARE(doubled.pixel(2, 1), qRgb(255, 255, 255));
}

QTEST_MAIN(TestSchemaPicture)
#include "tst_schemapicture.moc"
