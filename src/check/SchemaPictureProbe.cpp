/*
 * Returns either a schema picture's size or the error text for it. A name whose extension gives no
 * known format is refused before the file is opened. Otherwise the file is read up to
 * MaxDataFileBytes and decoded.
 */
#include "check/SchemaPictureProbe.h"

#include "pictures/SchemaPicture.h"
#include "platform/LabFolder.h"
#include "platform/RuntimeErrors.h"
#include "platform/TextFormat.h"
#include "text/Localization.h"

namespace kelvo {

check::PictureProbeResult probeSchemaPicture(const QString &path, const QString &name)
{
    const std::optional<SchemaPicture::Format> pictureFormat = SchemaPicture::formatOf(name);
    if (!pictureFormat) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        // The text names the part after the last dot. For example, "plan.x" gives "x", and a name
        // with no dot gives an empty string.
        return { std::nullopt, format(Texts::UnknownPictureExtension, { dot < 0 ? QString() : name.sliced(dot + 1) }) };
    }
    const QString shown = LabFolder::shownName(name);
    try {
        const SchemaPicture picture
            = SchemaPicture::fromData(readWholeFile(path, shown, MaxDataFileBytes), *pictureFormat, shown);
        return { picture.size(), {} };
    } catch (const ERuntimeError &error) {
        return { std::nullopt, error.message() };
    }
}

} // namespace kelvo
