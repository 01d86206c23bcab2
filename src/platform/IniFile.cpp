/*
 * Loads a profile-style INI file into memory once and answers lookups from it. The constructor
 * reads the file with a size limit, decodes it with decodeDataText, and parse splits it into
 * sections and entries with their line numbers. Names are matched through foldedName. For a
 * repeated section or key, the lookups find the first occurrence, so keys under a repeated section
 * name are listed but never found. The Read* methods fall back to the caller's default when a key
 * is absent.
 */
#include "platform/IniFile.h"

#include "platform/CodePages.h"
#include "platform/LabFolder.h"
#include "platform/NameKey.h"
#include "platform/NumberFormats.h"
#include "platform/RuntimeErrors.h"
#include "platform/TextFormat.h"
#include "text/Localization.h"

#include <QFileInfo>

namespace kelvo {

namespace {

bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    // Besides ASCII spaces, U+001A is also trimmed from both ends.
    return u == u' ' || u == u'\t' || u == u'\v' || u == u'\f' || u == u'\r' || u == 0x1A;
}

QStringView trimmed(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    while (end > start && isBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// Keeps the names that fit whole into a list of `bytes` bytes, each with its terminating byte
// and one more byte closing the list.
QStringList fitNameList(const QStringList &names, qsizetype bytes)
{
    QStringList fitted;
    qsizetype room = bytes - 1;
    for (const QString &name : names) {
        const qsizetype need = name.size() + 1;
        // With bytes = 10, room starts at 9. "abc" needs 4 → room 5; "de" needs 3 → room 2; "f"
        // needs 2 and 2 ≥ 2, so it stops. The list ends at the first name that does not fit, even
        // if later ones are shorter, and sizes are counted in UTF-16 units.
        if (need >= room)
            break;
        fitted.append(name);
        room -= need;
    }
    return fitted;
}

} // namespace

// Unlike the nothrow form, an oversized file is an error here; other read failures still give an
// empty file.
TIniFile::TIniFile(const QString &fileName)
    : TIniFile(fileName, MaxFileBytes, std::nothrow)
{
    if (m_tooLarge)
        throw EReadError(kelvo::format(Texts::FileTooLarge, { fileName }));
}

TIniFile::TIniFile(const QString &fileName, qint64 maxBytes, std::nothrow_t)
    : m_fileName(fileName)
{
    // A missing path or a folder reads as an empty file with no sections.
    if (!QFileInfo(fileName).isFile())
        return;
    QByteArray bytes;
    try {
        bytes = kelvo::readWholeFile(fileName, fileName, maxBytes);
    } catch (const EFOpenError &) {
        return; // unreadable reads as empty, as the profile functions answer
    } catch (const EReadError &) {
        m_tooLarge = true;
        return;
    }
    const QString text = kelvo::decodeDataText(bytes);
    // Records whether a NUL character appears anywhere in the decoded text.
    m_binary = text.contains(QChar(0));
    parse(text);
}

// Lines end at LF, CR or CR LF, and numbers count from 1. A header needs a ']' after the '[';
// anything after the last ']' is dropped and the name is kept untrimmed, so "[ A ] x" names " A ".
// A '[' line without ']' is parsed as a key line.
void TIniFile::parse(const QString &text)
{
    Section *current = nullptr;
    qsizetype lineStart = 0;
    int lineNumber = 0;
    const qsizetype n = text.size();
    while (lineStart < n) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < n && text[lineEnd] != u'\n' && text[lineEnd] != u'\r')
            ++lineEnd;
        const QStringView line = trimmed(QStringView(text).mid(lineStart, lineEnd - lineStart));
        // CR LF ends one line; the empty piece between CR and LF would be passed over anyway.
        lineStart = lineEnd + (lineEnd + 1 < n && text[lineEnd] == u'\r' && text[lineEnd + 1] == u'\n' ? 2 : 1);
        ++lineNumber;

        if (line.isEmpty() || line.front() == u';')
            continue;
        if (line.front() == u'[') {
            const qsizetype close = line.lastIndexOf(u']');
            if (close > 0) {
                const QString name = line.mid(1, close - 1).toString();
                if (name.isEmpty()) {
                    current = nullptr; // a nameless section is not a section of the file
                    m_ignoredLines.append(lineNumber);
                    continue;
                }
                const QString key = kelvo::foldedName(name);
                // Only the first section of a name is indexed; later duplicates are still appended
                // and listed.
                if (!m_firstSection.contains(key))
                    m_firstSection.insert(key, qsizetype(m_sections.size()));
                m_sections.push_back(Section { name, lineNumber, {}, {} });
                current = &m_sections.back();
                continue;
            }
        }
        // The first '=' splits the line, so "a = b=c" gives key "a" and value "b=c".
        const qsizetype equals = line.indexOf(u'=');
        if (!current || equals < 0) {
            // Keys before the first section belong to no section; a line without "=" is no key.
            m_ignoredLines.append(lineNumber);
            continue;
        }
        Entry entry;
        entry.key = trimmed(line.left(equals)).toString();
        if (entry.key.isEmpty()) {
            m_ignoredLines.append(lineNumber);
            continue;
        }
        entry.value = trimmed(line.mid(equals + 1)).toString();
        entry.line = lineNumber;
        const QString key = kelvo::foldedName(entry.key);
        if (!current->firstEntry.contains(key))
            current->firstEntry.insert(key, qsizetype(current->entries.size()));
        current->entries.push_back(std::move(entry));
    }
}

const TIniFile::Section *TIniFile::findSection(const QString &name) const
{
    const auto it = m_firstSection.constFind(kelvo::foldedName(name));
    return it == m_firstSection.cend() ? nullptr : &m_sections[size_t(*it)];
}

const TIniFile::Entry *TIniFile::findEntry(const QString &section, const QString &ident) const
{
    const Section *found = findSection(section);
    if (!found)
        return nullptr;
    const auto it = found->firstEntry.constFind(kelvo::foldedName(ident));
    return it == found->firstEntry.cend() ? nullptr : &found->entries[size_t(*it)];
}

// One pair of matching quotes is stripped, and only from a stored value: "'x'" gives x, while
// "\"x'" stays as it is. Defaults are cut to MaxValueLength too.
QString TIniFile::ReadString(const QString &section, const QString &ident, const QString &defaultValue) const
{
    const Entry *entry = findEntry(section, ident);
    QString value = entry ? entry->value : defaultValue;
    if (entry && value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front()) {
        value = value.mid(1, value.size() - 2);
    }
    value.truncate(MaxValueLength);
    return value;
}

qint32 TIniFile::ReadInteger(const QString &section, const QString &ident, qint32 defaultValue) const
{
    const Entry *entry = findEntry(section, ident);
    if (!entry)
        return defaultValue;
    // Goes through ReadString, so quotes are stripped before parsing; a present but unparseable
    // value gives the default.
    return kelvo::parseInteger(ReadString(section, ident, QString())).value_or(defaultValue);
}

bool TIniFile::ReadBool(const QString &section, const QString &ident, bool defaultValue) const
{
    // Any nonzero integer reads as true; the default passes through as 1 or 0.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString &section, const QString &ident, double defaultValue) const
{
    const Entry *entry = findEntry(section, ident);
    if (!entry)
        return defaultValue;
    return kelvo::parseFileDecimal(ReadString(section, ident, QString())).value_or(defaultValue);
}

QStringList TIniFile::ReadSections() const
{
    QStringList names;
    names.reserve(qsizetype(m_sections.size()));
    for (const Section &section : m_sections)
        names.append(section.name);
    // Lists every section in file order, duplicates included, within NameListBytes.
    return fitNameList(names, NameListBytes);
}

QStringList TIniFile::ReadSection(const QString &section) const
{
    const Section *found = findSection(section);
    if (!found)
        return {};
    QStringList keys;
    keys.reserve(qsizetype(found->entries.size()));
    for (const Entry &entry : found->entries)
        keys.append(entry.key);
    return fitNameList(keys, NameListBytes);
}

bool TIniFile::SectionExists(const QString &section) const
{
    return findSection(section) != nullptr;
}

int TIniFile::SectionLine(const QString &section) const
{
    const Section *found = findSection(section);
    // Lines count from 1, so 0 means the section is absent.
    return found ? found->line : 0;
}

int TIniFile::KeyLine(const QString &section, const QString &ident) const
{
    const Entry *entry = findEntry(section, ident);
    return entry ? entry->line : 0;
}

bool TIniFile::ValueExists(const QString &section, const QString &ident) const
{
    return findEntry(section, ident) != nullptr;
}

} // namespace kelvo
