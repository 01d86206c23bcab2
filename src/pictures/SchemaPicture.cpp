/*
 * Turns a picture file that a lab work names into a SchemaPicture. load() picks the format from
 * the file's extension, finds and reads the file, and hands the bytes to fromData(). Metafiles go
 * to Metafile::read(), and its faults and size overflows become EInvalidGraphic errors that name
 * the file. Every other format goes through QImageReader in readBitmap(), which checks the size
 * caps both before and after decoding. image() then renders at a device pixel ratio: a bitmap is
 * scaled with hard edges, a metafile is played anew into a transparent image, and both are held
 * under MaxRenderedPixels.
 */
#include "pictures/SchemaPicture.h"

#include "pictures/DibDecoder.h"
#include "pictures/Metafile.h"
#include "pictures/PictureErrors.h"
#include "pictures/PictureLimits.h"
#include "platform/LabFolder.h"
#include "platform/TextFormat.h"
#include "text/Localization.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <cmath>

namespace kelvo {

using pictures::Metafile;

namespace {

// Picks the error text for data that failed to decode; Wmf and Emf fall to the default, the
// metafile text.
const QString &invalidText(SchemaPicture::Format format)
{
    switch (format) {
    case SchemaPicture::Format::Bmp:
        return Texts::InvalidBitmap;
    case SchemaPicture::Format::Ico:
        return Texts::InvalidIcon;
    case SchemaPicture::Format::Jpeg:
        return Texts::InvalidJpeg;
    case SchemaPicture::Format::Png:
        return Texts::InvalidPng;
    default:
        return Texts::InvalidMetafile;
    }
}

// An icon holds several images; Windows shows the one that best fits its standard 32 × 32 size
// (the richer colour depth on a tie, which Qt's reader does not tell: the first wins then).
int bestIconImage(QImageReader &reader)
{
    int best = 0;
    qint64 bestDistance = -1;
    // The distance is the sum of the width and height differences from 32. A 48 × 48 image and a
    // 16 × 16 image both score 32, and the strict < keeps the earlier one on such a tie.
    for (int i = 0; i < reader.imageCount(); ++i) {
        // A failed jump ends the search, and the best index found so far stands (0 if none was
        // examined).
        if (!reader.jumpToImage(i))
            break;
        const QSize size = reader.size();
        const qint64 distance = std::abs(size.width() - 32) + std::abs(size.height() - 32);
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

QImage readBitmap(const QByteArray &data, SchemaPicture::Format format, const QString &shownName)
{
    // Indexed by int(format), so Bmp, Ico, Jpeg and Png must stay the first four enumerators in
    // this order; metafiles never reach this function.
    static constexpr const char *formats[] = { "bmp", "ico", "jpeg", "png" };
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, formats[int(format)]);
    // The reader uses the format the extension chose instead of one guessed from the bytes.
    reader.setDecideFormatFromContent(false);
    if (format == SchemaPicture::Format::Ico) {
        const int index = bestIconImage(reader);
        // Scanning the images moved through the buffer, so it is rewound and given to the reader
        // again before jumping to the chosen image; index 0 needs no jump.
        buffer.seek(0);
        reader.setDevice(&buffer);
        if (index > 0)
            reader.jumpToImage(index);
    }
    const QSize size = reader.size();
    // The size the header reports is checked before decoding, so an oversized picture is refused
    // before it is allocated; an invalid size leaves the decision to the check after read().
    if (size.isValid() && !pictures::withinPictureCaps(size))
        throw EInvalidGraphic(kelvo::format(Texts::PictureTooLarge, { shownName }));
    QImage image = reader.read();
    if (image.isNull())
        throw EInvalidGraphic(kelvo::format(invalidText(format), { shownName }));
    // Checked again on the decoded image, in case no size could be read up front.
    if (!pictures::withinPictureCaps(image.size()))
        throw EInvalidGraphic(kelvo::format(Texts::PictureTooLarge, { shownName }));
    return image;
}

} // namespace

SchemaPicture::SchemaPicture() = default;

std::optional<SchemaPicture::Format> SchemaPicture::formatOf(QStringView fileName)
{
    // The extension is whatever follows the last dot, so "a.b.PNG" gives "PNG", matched without
    // regard to case; a name ending in a dot gives an empty extension, which matches nothing.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0)
        return std::nullopt;
    const QStringView extension = fileName.sliced(dot + 1);
    static constexpr std::pair<QStringView, Format> known[] = {
        { u"bmp", Format::Bmp },
        { u"ico", Format::Ico },
        { u"emf", Format::Emf },
        { u"wmf", Format::Wmf },
        { u"jpg", Format::Jpeg },
        { u"jpeg", Format::Jpeg },
        { u"png", Format::Png },
    };
    for (const auto &[name, format] : known) {
        if (extension.compare(name, Qt::CaseInsensitive) == 0)
            return format;
    }
    return std::nullopt;
}

SchemaPicture SchemaPicture::load(const LabFolder &folder, const QString &fileName)
{
    const QString shown = LabFolder::shownName(fileName);
    const std::optional<Format> format = formatOf(fileName);
    if (!format) {
        // The extension is worked out again only for the error text; with no dot it is empty.
        const qsizetype dot = fileName.lastIndexOf(u'.');
        const QString extension = dot < 0 ? QString() : fileName.sliced(dot + 1);
        throw EInvalidGraphic(kelvo::format(Texts::UnknownPictureExtension, { extension }));
    }
    const std::optional<QString> path = folder.resolve(fileName);
    if (!path)
        throw EFOpenError::cannotOpen(shown);
    // The file is read whole, up to MaxDataFileBytes, and decoded from memory.
    return fromData(readWholeFile(*path, shown, MaxDataFileBytes), *format, shown);
}

SchemaPicture SchemaPicture::fromData(const QByteArray &data, Format format, const QString &shownName)
{
    SchemaPicture picture;
    picture.m_format = format;
    if (format == Format::Wmf || format == Format::Emf) {
        try {
            // Metafile::read() parses the header and plays every record once without drawing, so a
            // fault surfaces here and not later in image().
            auto metafile = std::make_shared<const Metafile>(Metafile::read(data));
            picture.m_size = metafile->size();
            picture.m_metafile = std::move(metafile);
        } catch (const Metafile::PictureTooLarge &) {
            throw EInvalidGraphic(kelvo::format(Texts::PictureTooLarge, { shownName }));
        } catch (const pictures::MetafileFault &) {
            throw EInvalidGraphic(kelvo::format(Texts::InvalidMetafile, { shownName }));
        }
        // A metafile whose header gives no usable size comes back with an empty size, so isNull()
        // is true.
        return picture;
    }

    QImage image = readBitmap(data, format, shownName);
    if (format == Format::Bmp) {
        // The picture control draws a bitmap transparent: the colour of its bottom-left pixel
        // is left out.
        image = pictures::withColorLeftOut(image, image.pixel(0, image.height() - 1));
    }
    picture.m_size = image.size();
    picture.m_bitmap = std::move(image);
    return picture;
}

QImage SchemaPicture::image(qreal devicePixelRatio) const
{
    if (isNull())
        return {};
    // A ratio that is NaN, infinite, zero or negative falls back to 1.
    qreal ratio = std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1;
    const qreal pixels = qreal(m_size.width()) * m_size.height() * ratio * ratio;
    // The ratio shrinks by the square root of cap ÷ pixels, so the rendered area drops to the cap.
    // For example, a 2000 × 1500 picture at ratio 2 needs 12,000,000 pixels, and if that is over
    // the cap, each side shrinks by the same factor.
    if (pixels > qreal(pictures::MaxRenderedPixels))
        ratio *= std::sqrt(qreal(pictures::MaxRenderedPixels) / pixels);
    // The small epsilon keeps float error from adding a pixel: 100 × 1.5 computed as 150.0000001
    // still gives 150, not 151. Each side is at least one pixel.
    const QSize deviceSize(std::max(1, int(std::ceil(m_size.width() * ratio - 1e-6))),
        std::max(1, int(std::ceil(m_size.height() * ratio - 1e-6))));

    QImage result;
    if (!m_metafile) {
        // When the sizes already match, the stored bitmap is returned as it is, without a scaling
        // pass.
        result = deviceSize == m_bitmap.size()
            ? m_bitmap
            : m_bitmap.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::FastTransformation); // hard pixel edges
    } else {
        // The metafile is drawn fresh at this ratio onto a transparent image; play() swallows any
        // MetafileFault, so a partial drawing is kept.
        result = QImage(deviceSize, QImage::Format_ARGB32_Premultiplied);
        result.fill(Qt::transparent);
        QPainter painter(&result);
        m_metafile->play(&painter, ratio);
    }
    // The ratio actually used, which may have been reduced, goes on the image so that its logical
    // size comes out near size().
    result.setDevicePixelRatio(ratio);
    return result;
}

} // namespace kelvo
