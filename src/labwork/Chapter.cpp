/*
 * Builds the common part of every chapter from its section of the descriptor, gives each chapter
 * kind its class name, and turns a comma-separated list of required chapter identifiers into
 * bytes. The constructor reads the three keys once and keeps them in the public fields.
 */
#include "labwork/Chapter.h"

#include "labwork/LabWorkKeys.h"
#include "platform/IniFile.h"
#include "platform/NumberFormats.h"

namespace kelvo {

TChapter::TChapter(const QString &sectionName, const TIniFile *iniFile, const kelvo::LabFolder &folder)
    : SectionName(sectionName)
    , IniFile(iniFile)
    , Folder(folder)
{
    namespace keys = kelvo::keys::chapter;
    Title = kelvo::readKey(*IniFile, SectionName, keys::Title);
    Identifier = quint8(kelvo::readKey(*IniFile, SectionName, keys::Identifier));
    RequiredChapters = parseRequiredChapters(kelvo::readKey(*IniFile, SectionName, keys::RequiredChapters));
}

TChapter::~TChapter() = default;

QString chapterClassName(ChapterKind kind)
{
    switch (kind) {
    case ChapterKind::Info:
        return QStringLiteral("TInfoChapter");
    case ChapterKind::Task:
        return QStringLiteral("TTaskChapter");
    case ChapterKind::Experiment:
        return QStringLiteral("TExperimentChapter");
    }
    // Reached only with a value outside the enumeration, since the switch returns for every kind.
    Q_UNREACHABLE();
    return {};
}

QByteArray parseRequiredChapters(const QString &value)
{
    QByteArray identifiers;
    // Walks the value as a view, one comma at a time: "3,x,260" gives 3, nothing for "x", and 260
    // cut to one byte, 4.
    QStringView rest(value);
    while (!rest.isEmpty()) {
        const qsizetype comma = rest.indexOf(u',');
        const QStringView entry = comma < 0 ? rest : rest.left(comma);
        if (const auto number = kelvo::parseInteger(entry))
            identifiers.append(char(quint8(*number)));
        // With no comma left the view is emptied and the loop ends; after a trailing comma the
        // rest is already empty, so "1," gives one byte.
        rest = comma < 0 ? QStringView() : rest.mid(comma + 1);
    }
    return identifiers;
}

} // namespace kelvo
