#include "labwork/SchemeVariant.h"

#include "labwork/LabWorkKeys.h"
#include "labwork/ReplaceRand.h"
#include "platform/IniFile.h"
#include "platform/NameKey.h"

namespace kelvo {

namespace {

// Builds one line per key of the section and fills in its RAND() calls, so every later lookup sees
// the same number.
QStringList readValueLines(const TIniFile &schema, const QString &sectionName)
{
    QStringList lines;
    for (const QString &key : schema.ReadSection(sectionName)) {
        // Title and ImageFile are the variant's own fields, not device values.
        if (key == kelvo::keys::variant::Title.name || key == kelvo::keys::variant::ImageFile.name)
            continue;
        lines.append(ReplaceRand(key + QLatin1Char('=') + schema.ReadString(sectionName, key, {})));
    }
    return lines;
}

QStringView namePart(const QString &line)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? QStringView(line) : QStringView(line).left(equals);
}

} // namespace

// Reads a variant section into name=value lines and indexes the first line of each case-folded
// name, so ValueFor needs no scan.
TSchemeVariant::TSchemeVariant(const TIniFile &schema, const QString &sectionName)
    : Title(kelvo::readKey(schema, sectionName, kelvo::keys::variant::Title))
    , ImageFile(kelvo::readKey(schema, sectionName, kelvo::keys::variant::ImageFile))
    , SectionName(sectionName)
    , Values(readValueLines(schema, sectionName))
{
    for (qsizetype i = 0; i < Values.size(); ++i) {
        const QString name = kelvo::foldedName(namePart(Values[i]).toString());
        // A later line whose name differs only in case is never returned.
        if (!m_firstLine.contains(name))
            m_firstLine.insert(name, i);
    }
}

std::optional<QString> TSchemeVariant::ValueFor(const QString &deviceName) const
{
    const auto it = m_firstLine.constFind(kelvo::foldedName(deviceName));
    if (it == m_firstLine.cend())
        return std::nullopt;
    const QString &line = Values[*it];
    // Everything after the first "=": for "U=2=3" the result is "2=3".
    return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

} // namespace kelvo
