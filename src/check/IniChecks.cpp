/*
 * Holds the checks shared by every INI file of a lab work, and helpers that read one key the way
 * the player does, all writing to the context's report. checkIniStructure walks the sections in
 * file order. It flags sections past the readable name list, repeated section names and repeated
 * keys, compared case-insensitively, and values that are too long once one pair of quotes is
 * removed. readableSections keeps the same first-of-each-name sections that the structure check
 * accepts. The key readers return nothing when a key is absent and report only values that do not
 * convert, so only checkPresent reports an absent key.
 */
#include "check/IniChecks.h"

#include "check/CheckContext.h"
#include "check/NearestName.h"
#include "platform/NumberFormats.h"
#include "platform/TextFormat.h"
#include "text/CheckTexts.h"

#include <QHash>
#include <QSet>

namespace kelvo {

namespace check {

namespace {

// Every name comparison in this file goes through this case-folded form, so "Title" and "TITLE"
// count as one name.
QString folded(const QString &name)
{
    return name.toCaseFolded();
}

// The length of a value as the reader reads it, before it cuts it: one pair of quotes comes off.
qsizetype readLength(const QString &value)
{
    // Quotes come off only when both ends hold the same quote character: "\"abc\"" reads as 3
    // characters, while "'abc\"" and a lone "\"" keep their full size.
    const bool quoted
        = value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front();
    return quoted ? value.size() - 2 : value.size();
}

} // namespace

void checkIniStructure(CheckContext &context, const TIniFile &ini, const QString &shownFile)
{
    CheckReport &report = context.report();
    // Each line the reader passed over is reported once as a warning.
    for (const int line : ini.IgnoredLines())
        report.warning(shownFile, line, QStringLiteral("ignored-line"), CheckTexts::IgnoredLine);

    const std::vector<TIniFile::Section> &sections = ini.AllSections();
    // A section whose index reaches the count of ReadSections lies beyond the name list: with 5
    // sections and 3 readable names, the sections at indices 3 and 4 are errors.
    const qsizetype visible = ini.ReadSections().size();
    QHash<QString, int> firstLine;
    for (size_t i = 0; i < sections.size(); ++i) {
        const TIniFile::Section &section = sections[i];
        // Such sections skip the duplicate check and the key checks, so their keys are never
        // reported.
        if (qsizetype(i) >= visible) {
            report.error(shownFile, section.line, QStringLiteral("beyond-name-list"),
                format(CheckTexts::SectionBeyondNameList, { section.name }));
            continue;
        }
        // The first section of a name keeps its line. A later one is reported with that line, and
        // its keys are not checked.
        const auto first = firstLine.constFind(folded(section.name));
        if (first != firstLine.cend()) {
            report.error(shownFile, section.line, QStringLiteral("duplicate-section"),
                format(CheckTexts::DuplicateSection, { section.name, qint64(*first) }));
            continue;
        }
        firstLine.insert(folded(section.name), section.line);

        // A new table for each section, so the same key in two sections is no duplicate.
        QHash<QString, int> keyLine;
        for (const TIniFile::Entry &entry : section.entries) {
            const auto firstKey = keyLine.constFind(folded(entry.key));
            if (firstKey != keyLine.cend()) {
                report.warning(shownFile, entry.line, QStringLiteral("duplicate-key"),
                    format(CheckTexts::DuplicateKey, { entry.key, qint64(*firstKey) }));
                continue;
            }
            keyLine.insert(folded(entry.key), entry.line);
            // The length is checked only for the first occurrence of a key, the one that counts.
            if (readLength(entry.value) > TIniFile::MaxValueLength) {
                report.warning(shownFile, entry.line, QStringLiteral("value-too-long"),
                    format(CheckTexts::ValueTooLong, { entry.key }));
            }
        }
    }
}

// Returns pointers into the vector of ini's AllSections, so they stay valid only while ini lives
// unchanged.
std::vector<const TIniFile::Section *> readableSections(const TIniFile &ini)
{
    std::vector<const TIniFile::Section *> readable;
    const std::vector<TIniFile::Section> &sections = ini.AllSections();
    const size_t visible = size_t(ini.ReadSections().size());
    QSet<QString> seen;
    // The same two rules as checkIniStructure apply: stop at the readable count, and skip every
    // repeat of a folded name.
    for (size_t i = 0; i < sections.size() && i < visible; ++i) {
        const QString name = folded(sections[i].name);
        if (seen.contains(name))
            continue;
        seen.insert(name);
        readable.push_back(&sections[i]);
    }
    return readable;
}

// The known keys are folded once, so a key that differs from a known one only in case is accepted.
void checkKeys(CheckContext &context, const QString &shownFile, const TIniFile::Section &section, const KeySet &keys)
{
    QSet<QString> known;
    for (const QString &key : keys.known)
        known.insert(folded(key));
    QSet<QString> seen;
    for (const TIniFile::Entry &entry : section.entries) {
        const QString key = folded(entry.key);
        // The seen set stops an unknown key that repeats within the section from being reported
        // twice.
        if (known.contains(key) || seen.contains(key))
            continue;
        seen.insert(key);
        QString hint;
        // The loop does not stop at a match, so when a key appears twice in the list of other
        // kinds, the last entry's kinds form the hint.
        for (const auto &[name, kinds] : keys.elsewhere) {
            if (folded(name) == key)
                hint = format(keys.elsewherePattern, { kinds });
        }
        // A spelling suggestion is tried only when no other kind reads the key. When neither gives
        // a hint, the message is formatted with an empty hint.
        if (hint.isEmpty()) {
            if (const std::optional<QString> near = nearestName(entry.key, keys.known))
                hint = format(CheckTexts::Suggestion, { *near });
        }
        context.report().warning(
            shownFile, entry.line, QStringLiteral("unknown-key"), format(CheckTexts::UnknownKey, { entry.key, hint }));
    }
}

int keyOrSectionLine(const TIniFile &ini, const QString &section, const QString &key)
{
    const int line = ini.KeyLine(section, key);
    // A line above 0 counts as found; otherwise the section's line is used.
    return line > 0 ? line : ini.SectionLine(section);
}

std::optional<qint32> checkInteger(CheckContext &context, const TIniFile &ini, const QString &shownFile,
    const QString &section, const IntegerKey &integerKey)
{
    const QString &key = integerKey.name;
    // An absent key gives nothing and no report, so the caller keeps its fallback without a second
    // message.
    if (!ini.ValueExists(section, key))
        return std::nullopt;
    const QString value = ini.ReadString(section, key, {});
    const std::optional<qint32> number = parseInteger(value);
    // The warning names the fallback, and the function still returns nothing.
    if (!number) {
        context.report().warning(shownFile, ini.KeyLine(section, key), QStringLiteral("bad-integer"),
            format(CheckTexts::BadInteger, { value, key, qint64(integerKey.fallback) }));
    }
    return number;
}

std::optional<qint32> checkInteger(
    CheckContext &context, const TIniFile &ini, const QString &shownFile, const QString &section, const BoolKey &key)
{
    // A fallback of true becomes 1 and false becomes 0, so the message shows the number the player
    // would use.
    return checkInteger(context, ini, shownFile, section, IntegerKey { key.name, key.fallback ? 1 : 0 });
}

void checkByte(CheckContext &context, const TIniFile &ini, const QString &shownFile, const QString &section,
    const IntegerKey &byteKey)
{
    const QString &key = byteKey.name;
    const std::optional<qint32> number = checkInteger(context, ini, shownFile, section, byteKey);
    // An unconvertible value has already been warned about by checkInteger and gives no number
    // here, so no second warning follows.
    if (number && (*number < 0 || *number > 255)) {
        // The message shows the value after the cut to 8 bits: 300 becomes 44, and -1 becomes 255.
        context.report().warning(shownFile, ini.KeyLine(section, key), QStringLiteral("value-wraps"),
            format(CheckTexts::ValueWraps, { ini.ReadString(section, key, {}), key, qint64(quint8(*number)) }));
    }
}

std::optional<double> checkDecimal(CheckContext &context, const TIniFile &ini, const QString &shownFile,
    const QString &section, const DecimalKey &decimalKey)
{
    const QString &key = decimalKey.name;
    if (!ini.ValueExists(section, key))
        return std::nullopt;
    const QString value = ini.ReadString(section, key, {});
    const std::optional<double> number = parseFileDecimal(value);
    if (!number) {
        context.report().warning(shownFile, ini.KeyLine(section, key), QStringLiteral("bad-number"),
            format(CheckTexts::BadDecimal, { value, key, formatGeneral(decimalKey.fallback, context.locale()) }));
    }
    return number;
}

bool checkPresent(CheckContext &context, const TIniFile &ini, const QString &shownFile, const QString &section,
    const QString &key, bool isError, const QString &code, const QString &consequence, bool emptyCounts)
{
    // isError chooses only the level; the message and the code are the same for both.
    const Level level = isError ? Level::Error : Level::Warning;
    if (!ini.ValueExists(section, key)) {
        // An absent key has no line of its own, so it is reported at its section's line.
        context.report().add({ shownFile, ini.SectionLine(section), level, code,
            format(CheckTexts::MissingKey, { section, key, consequence }) });
        return false;
    }
    // An empty value counts as missing only when emptyCounts is set, and is then reported at the
    // key's own line.
    if (emptyCounts && ini.ReadString(section, key, {}).isEmpty()) {
        context.report().add(
            { shownFile, ini.KeyLine(section, key), level, code, format(CheckTexts::EmptyKey, { key, consequence }) });
        return false;
    }
    return true;
}

} // namespace check

} // namespace kelvo
