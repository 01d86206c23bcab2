/*
 * Builds the lab work from its descriptor. It checks that the file exists, opens an INI reader on
 * it, takes the header texts, and makes one chapter for each remaining section whose Type names a
 * known kind; other sections are skipped. Chapters relate through identifiers: each byte of a
 * chapter's RequiredChapters is an identifier, and any other chapter carrying it must be passed
 * before the chapter opens. CurrentIndex marks the chapter shown, and the selection methods leave
 * it alone for an index outside the list.
 */
#include "labwork/LabWork.h"

#include "labwork/ExperimentChapter.h"
#include "labwork/InfoChapter.h"
#include "labwork/LabWorkKeys.h"
#include "labwork/SchemaFiles.h"
#include "labwork/TaskChapter.h"
#include "platform/IniFile.h"
#include "platform/RuntimeErrors.h"
#include "platform/TextFormat.h"
#include "text/Localization.h"

#include <QFileInfo>

namespace kelvo {

namespace {

// The Type value is compared with QString equality, so letter case must match exactly; an unknown
// type gives null, and the constructor then adds nothing for that section.
std::unique_ptr<TChapter> createChapter(const QString &type, const QString &section, const TIniFile *iniFile,
    const kelvo::LabFolder &folder, kelvo::SchemaFiles &schemaFiles)
{
    namespace types = kelvo::keys::chapter;
    if (type == types::Information)
        return std::make_unique<TInfoChapter>(section, iniFile, folder);
    if (type == types::Examination)
        return std::make_unique<TTaskChapter>(section, iniFile, folder);
    if (type == types::Experiment)
        return std::make_unique<TExperimentChapter>(section, iniFile, folder, &schemaFiles);
    return nullptr;
}

} // namespace

// The folder is taken from the descriptor path before the file is checked, since a member
// initializer runs before the body.
TLabWork::TLabWork(const QString &fileName)
    : m_folder(QFileInfo(fileName).absolutePath())
{
    // isFile is also false for a folder of that name, so a folder is reported as a missing file.
    if (!QFileInfo(fileName).isFile())
        throw EFOpenError(kelvo::format(Texts::LabWorkFileNotFound, { QStringLiteral(".\\") + fileName }));

    m_iniFile = std::make_unique<TIniFile>(fileName);
    // A file without a single section (a picture, an archive, any other file) is no descriptor:
    // say so rather than show an empty menu. A stray NUL byte, as editors leave them, is read as
    // any other byte.
    if (m_iniFile->ReadSections().isEmpty())
        throw EReadError(kelvo::format(Texts::NotADescriptor, { fileName }));
    namespace headerKeys = kelvo::keys::header;
    Title = kelvo::readKey(*m_iniFile, headerKeys::Section, headerKeys::Title);
    Author = kelvo::readKey(*m_iniFile, headerKeys::Section, headerKeys::Author);
    Description = kelvo::readKey(*m_iniFile, headerKeys::Section, headerKeys::Description);

    // The sections are read again for the chapter loop; find_if and erase drop only the first
    // section named Header in any letter case.
    QStringList sections = m_iniFile->ReadSections();
    const auto header = std::find_if(sections.cbegin(), sections.cend(),
        [](const QString &name) { return name.compare(headerKeys::Section, Qt::CaseInsensitive) == 0; });
    if (header != sections.cend())
        sections.erase(header);

    // Experiments that name one schema file share it; all of them together are bounded.
    kelvo::SchemaFiles schemaFiles;
    // Chapters are added in the order ReadSections returns the sections, and that order is the
    // list order every index refers to.
    for (const QString &section : std::as_const(sections)) {
        const QString type = kelvo::readKey(*m_iniFile, section, kelvo::keys::chapter::Type);
        if (auto chapter = createChapter(type, section, m_iniFile.get(), m_folder, schemaFiles))
            m_chapters.Add(std::move(chapter));
    }
}

// Members are destroyed in reverse declaration order, which would free m_iniFile before
// m_chapters; clearing here reverses that.
TLabWork::~TLabWork()
{
    // Chapters read from the descriptor reader while they live: free them first.
    m_chapters.Clear();
}

bool TLabWork::CanOpen(int index) const
{
    // The range test comes first, so MissingChapters is never asked about an index outside the
    // list.
    return index >= 0 && index < m_chapters.Count() && MissingChapters(index).isEmpty();
}

QList<int> TLabWork::MissingChapters(int index) const
{
    QList<int> missing;
    if (index < 0 || index >= m_chapters.Count())
        return missing;
    // Each byte is an identifier; for example, with required bytes 2 and 5, a chapter j whose
    // Identifier is 5 and not passed is listed.
    const QByteArray &required = m_chapters.Items(index)->RequiredChapters;
    for (int j = 0; j < m_chapters.Count(); ++j) {
        // A chapter's own identifier never blocks it, even when it is among its required bytes.
        if (j == index)
            continue;
        const TChapter *other = m_chapters.Items(j);
        if (required.contains(char(other->Identifier)) && !other->Passed)
            missing.append(j);
    }
    return missing;
}

TChapter *TLabWork::CurrentChapter() const
{
    if (CurrentIndex < 0 || CurrentIndex >= m_chapters.Count())
        return nullptr;
    return m_chapters.Items(CurrentIndex);
}

// Only the range is checked here, not CanOpen, so a closed chapter can be made current.
bool TLabWork::SelectChapter(int index)
{
    if (index < 0 || index >= m_chapters.Count())
        return false;
    CurrentIndex = index;
    return true;
}

bool TLabWork::SelectByIdentifier(quint8 identifier)
{
    bool found = false;
    // The loop does not stop at a match, so the last matching chapter wins; with no match,
    // CurrentIndex keeps its value.
    for (int i = 0; i < m_chapters.Count(); ++i) {
        if (m_chapters.Items(i)->Identifier == identifier) {
            CurrentIndex = i;
            found = true;
        }
    }
    return found;
}

} // namespace kelvo
