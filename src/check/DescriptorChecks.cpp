/*
 * Checks the lab work's descriptor INI: its header section, each chapter section, and then the
 * values and files specific to the chapter's kind. DescriptorCheck walks the readable sections
 * once. The first section named like the header, in any letter case, is the header; every other
 * section, including later ones with the header's name, is checked as a chapter. A chapter needs a
 * Type that names one of the three kinds: that kind's keys count as known, and keys read only by
 * other kinds are reported through the elsewhere list. When the loaded lab work has a chapter for
 * the section, the checks branch on its kind into the document, question and experiment checks.
 */
#include "check/DescriptorChecks.h"

#include "check/CheckContext.h"
#include "check/DocumentChecks.h"
#include "check/IniChecks.h"
#include "check/NearestName.h"
#include "check/QuestionChecks.h"
#include "check/SchemaChecks.h"
#include "labwork/ExperimentChapter.h"
#include "labwork/InfoChapter.h"
#include "labwork/LabWork.h"
#include "labwork/LabWorkKeys.h"
#include "labwork/TaskChapter.h"
#include "platform/IniFile.h"
#include "platform/NumberFormats.h"
#include "platform/TextFormat.h"
#include "text/CheckTexts.h"

namespace kelvo::check {

namespace {

const QString &HeaderSection = keys::header::Section;
const QString &TypeKey = keys::chapter::Type.name;
const QString &TitleKey = keys::chapter::Title.name;

// A chapter type value, paired with the keys that only chapters of that type read.
struct KindKeys
{
    QString type;
    QStringList keys; // besides the keys every chapter has
};

const QList<KindKeys> &chapterKinds()
{
    // Built once, on the first call, and shared after that.
    static const QList<KindKeys> kinds = {
        { keys::chapter::Information, { keys::information::Document.name } },
        { keys::chapter::Examination,
            { keys::examination::Questions.name, keys::examination::Heading.name, keys::examination::Attempts.name,
                keys::examination::MessageStyle.name, keys::examination::Review.name } },
        { keys::chapter::Experiment, { keys::experiment::SchemaFile.name, keys::experiment::LinkedChapter.name } },
    };
    return kinds;
}

// Known keys are the ones every chapter has plus those of its own type. For example, for an
// Information chapter, the Questions key goes to the elsewhere list paired with the Examination
// type, and it is reported through the ReadOnlyByKinds pattern.
KeySet chapterKeys(const QString &type)
{
    KeySet chapterSet;
    chapterSet.known = { TypeKey, TitleKey, keys::chapter::Identifier.name, keys::chapter::RequiredChapters.name };
    chapterSet.elsewherePattern = CheckTexts::ReadOnlyByKinds;
    for (const KindKeys &kind : chapterKinds()) {
        for (const QString &key : kind.keys) {
            if (kind.type == type)
                chapterSet.known.append(key);
            else
                chapterSet.elsewhere.append({ key, kind.type });
        }
    }
    return chapterSet;
}

// Finds the chapter by an exact, case-sensitive section name and returns the first match, or
// nullptr when the loaded lab work has no chapter for the section.
const TChapter *chapterOf(const TLabWork &labWork, const QString &section)
{
    for (int i = 0; i < labWork.Chapters().Count(); ++i) {
        if (labWork.Chapters().Items(i)->SectionName == section)
            return labWork.Chapters().Items(i);
    }
    return nullptr;
}

class DescriptorCheck final
{
public:
    DescriptorCheck(CheckContext &context, const TLabWork &labWork, const QString &shown)
        : m_context(context)
        , m_report(context.report())
        , m_labWork(labWork)
        , m_ini(labWork.IniFile())
        , m_shown(shown)
    {
    }

    void run()
    {
        checkIniStructure(m_context, m_ini, m_shown);
        const TIniFile::Section *header = nullptr;
        for (const TIniFile::Section *section : readableSections(m_ini)) {
            // Only the first section matching the header's name is taken as the header, because
            // header is set on the first match and later matches go to the chapter check.
            if (!header && section->name.compare(HeaderSection, Qt::CaseInsensitive) == 0) {
                header = section;
                checkHeader(*section);
            } else {
                checkChapterSection(*section);
            }
        }
        if (!header) {
            m_report.error(m_shown, 0, QStringLiteral("missing-section"),
                format(CheckTexts::MissingSection, { HeaderSection, CheckTexts::MarkerShown }));
        }
    }

private:
    void checkHeader(const TIniFile::Section &section)
    {
        KeySet headerSet;
        headerSet.known = { keys::header::Title.name, keys::header::Author.name, keys::header::Description.name };
        checkKeys(m_context, m_shown, section, headerSet);
        // Title is the one header key whose presence is required.
        checkPresent(m_context, m_ini, m_shown, section.name, keys::header::Title.name, true,
            QStringLiteral("missing-value"), CheckTexts::MarkerShown);
    }

    void checkChapterSection(const TIniFile::Section &section)
    {
        const QString &name = section.name;
        // Without a Type, it is not known which keys are allowed, so nothing else in the section
        // is checked.
        if (!m_ini.ValueExists(name, TypeKey)) {
            m_report.error(
                m_shown, section.line, QStringLiteral("missing-type"), format(CheckTexts::MissingType, { name }));
            return;
        }
        const QString type = m_ini.ReadString(name, TypeKey, {});
        QStringList types;
        for (const KindKeys &kind : chapterKinds())
            types.append(kind.type);
        // The type must equal one of the kind names exactly. An unknown type is reported with the
        // nearest kind name as a suggestion, and the section's other checks are skipped.
        if (!types.contains(type)) {
            const std::optional<QString> near = nearestName(type, types);
            m_report.error(m_shown, m_ini.KeyLine(name, TypeKey), QStringLiteral("unknown-type"),
                format(
                    CheckTexts::UnknownType, { type, near ? format(CheckTexts::Suggestion, { *near }) : QString() }));
            return;
        }

        checkKeys(m_context, m_shown, section, chapterKeys(type));
        checkPresent(
            m_context, m_ini, m_shown, name, TitleKey, true, QStringLiteral("missing-value"), CheckTexts::MarkerShown);
        // Identifier must fit in a byte.
        checkByte(m_context, m_ini, m_shown, name, keys::chapter::Identifier);
        checkRequiredChapters(name);

        // The section may have no chapter in the loaded lab work; then only the key checks above
        // apply to it.
        const TChapter *chapter = chapterOf(m_labWork, name);
        if (!chapter)
            return;
        switch (chapter->kind()) {
        case ChapterKind::Info:
            // The static_cast relies on kind() naming the chapter's real class.
            checkInformation(static_cast<const TInfoChapter &>(*chapter));
            break;
        case ChapterKind::Task:
            checkExaminationKeys(static_cast<const TTaskChapter &>(*chapter));
            break;
        case ChapterKind::Experiment:
            checkExperimentKeys(static_cast<const TExperimentChapter &>(*chapter));
            break;
        }
    }

    void checkRequiredChapters(const QString &section)
    {
        const QString &key = keys::chapter::RequiredChapters.name;
        // A missing key reads as empty: the split then yields one empty entry, which is skipped,
        // so nothing is reported.
        const QString value = m_ini.ReadString(section, key, {});
        const int line = m_ini.KeyLine(section, key);
        // Entries are separated by commas, and empty ones, as in "1,,2" or after a trailing comma,
        // are skipped.
        for (const QStringView entry : QStringView(value).split(u',')) {
            if (entry.isEmpty())
                continue;
            const std::optional<qint32> number = parseInteger(entry);
            if (!number) {
                // If the entry fails as written but parses once trimmed, as " 2" in "1, 2" does,
                // the only fault is blank space, and the message adds a note about blanks next to
                // the comma.
                const bool blank = parseInteger(entry.trimmed()).has_value();
                m_report.warning(m_shown, line, QStringLiteral("bad-required-entry"),
                    format(CheckTexts::BadRequiredEntry,
                        { entry.toString(), blank ? CheckTexts::BlankBeforeComma : QString() }));
            } else if (*number < 0 || *number > 255) {
                // A number outside 0 to 255 is reported with the byte it wraps to: 300 becomes 44,
                // and -1 becomes 255.
                m_report.warning(m_shown, line, QStringLiteral("value-wraps"),
                    format(CheckTexts::RequiredWraps, { entry.trimmed().toString(), qint64(quint8(*number)) }));
            }
        }
    }

    void checkInformation(const TInfoChapter &chapter)
    {
        const QString &key = keys::information::Document.name;
        // When the Document key is missing or empty, no file is looked up.
        if (!checkPresent(m_context, m_ini, m_shown, chapter.SectionName, key, true, QStringLiteral("missing-value"),
                CheckTexts::DocumentWillNotOpen, true))
            return;
        // A document that is found then has its HTML and everything it references checked.
        if (const std::optional<QString> path = m_context.findFile(
                chapter.Document, m_shown, m_ini.KeyLine(chapter.SectionName, key), CheckTexts::WhatDocument))
            checkDocument(m_context, *path);
    }

    void checkExaminationKeys(const TTaskChapter &chapter)
    {
        const QString &name = chapter.SectionName;
        const QString &questions = keys::examination::Questions.name;
        // Only when Questions is present is its value parsed; zero or a negative count draws a
        // warning that the quiz has no questions.
        if (checkPresent(m_context, m_ini, m_shown, name, questions, false, QStringLiteral("missing-key"),
                CheckTexts::EmptyQuiz)) {
            const std::optional<qint32> count
                = checkInteger(m_context, m_ini, m_shown, name, keys::examination::Questions);
            if (count && *count <= 0) {
                m_report.warning(m_shown, m_ini.KeyLine(name, questions), QStringLiteral("no-questions"),
                    format(CheckTexts::NoQuestions, { qint64(*count) }));
            }
        }
        checkPresent(m_context, m_ini, m_shown, name, keys::examination::Heading.name, true,
            QStringLiteral("missing-value"), CheckTexts::MarkerShown);
        checkInteger(m_context, m_ini, m_shown, name, keys::examination::Attempts);
        checkInteger(m_context, m_ini, m_shown, name, keys::examination::MessageStyle);
        const IntegerKey &review = keys::examination::Review;
        // Review is expected to be 0, 1 or 2. An out-of-range value is reported along with the
        // nearer end of that range: -3 names 0, and 5 names 2.
        if (const std::optional<qint32> value = checkInteger(m_context, m_ini, m_shown, name, review);
            value && (*value < 0 || *value > 2)) {
            m_report.warning(m_shown, m_ini.KeyLine(name, review.name), QStringLiteral("review-value"),
                format(CheckTexts::UnknownReview, { qint64(*value), qint64(*value < 0 ? 0 : 2) }));
        }
        // The questions themselves are checked by checkExamination.
        checkExamination(m_context, m_ini, m_shown, chapter);
    }

    void checkExperimentKeys(const TExperimentChapter &chapter)
    {
        // After SchemaFile's presence and LinkedChapter's byte range are checked, the schema
        // checks go to checkExperiment.
        checkPresent(m_context, m_ini, m_shown, chapter.SectionName, keys::experiment::SchemaFile.name, true,
            QStringLiteral("missing-value"), CheckTexts::NoSchema, true);
        checkByte(m_context, m_ini, m_shown, chapter.SectionName, keys::experiment::LinkedChapter);
        checkExperiment(m_context, m_ini, m_shown, chapter);
    }

    CheckContext &m_context;
    CheckReport &m_report;
    const TLabWork &m_labWork;
    const TIniFile &m_ini;
    const QString m_shown;
};

} // namespace

// Each call makes a fresh DescriptorCheck bound to the given context and runs it once.
void checkDescriptor(CheckContext &context, const TLabWork &labWork, const QString &shown)
{
    DescriptorCheck(context, labWork, shown).run();
}

} // namespace kelvo::check
