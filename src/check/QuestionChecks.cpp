/*
 * Checks an examination's question files against the descriptor and against the quiz page the
 * player builds from them. checkQuizFiles looks for the quiz style sheet once and flags top-level
 * question files whose chapter number names no examination. checkExamination runs one
 * ExaminationCheck for each identifier and question count. ExaminationCheck::run lists the
 * chapter's files, keeps the question numbers in 1..Questions written as the player writes them,
 * and reports gaps and a count beyond the last file. Each question is then read, checked for size,
 * split at its separator lines, its HTML checked and its answer lines matched to its form
 * controls. Radio names, collected across the chapter, are reported last.
 */
#include "check/QuestionChecks.h"

#include "check/CheckContext.h"
#include "check/DocumentChecks.h"
#include "check/IniChecks.h"
#include "check/NearestName.h"
#include "labwork/FormControls.h"
#include "labwork/KindCast.h"
#include "labwork/LabWork.h"
#include "labwork/LabWorkKeys.h"
#include "labwork/QuestionFiles.h"
#include "labwork/TaskChapter.h"
#include "platform/CodePages.h"
#include "platform/IniFile.h"
#include "platform/LabFolder.h"
#include "platform/LineCursor.h"
#include "platform/TextFormat.h"
#include "text/CheckTexts.h"
#include "text/Localization.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace kelvo::check {

namespace {

// Looked up once for each lab work, and only when it has at least one examination.
const QString QuizStyleSheet = QStringLiteral("quest.css");

bool isAsciiDigit(QChar c)
{
    // Only '0' to '9' count, so digits from other scripts never make a name a question file.
    return c >= u'0' && c <= u'9';
}

// A name of the form "c<digits>.q<digits>.range.q" or "c<digits>.q<digits>.v<any>.q", any letter case.
struct QuestionFileName
{
    // The digits are kept as written, leading zeros included, so canonicalNumber can tell whether
    // the player would write them so.
    QString chapterDigits;
    QString questionDigits;
    // True for ".range.q"; false for a ".v…q" variant.
    bool range = false;
};

// For example, "C007.Q012.v2.q" gives "007", "012" and a variant; "c1.q5.range.Q" gives "1", "5"
// and a range; "c007.q012.v.q" is a variant too, since its rest ".v.q" has 4 characters;
// "c007.q.range.q" has no question digits and gives nothing.
std::optional<QuestionFileName> parseQuestionFileName(QStringView name)
{
    auto digitsAt = [&](qsizetype from) {
        qsizetype end = from;
        while (end < name.size() && isAsciiDigit(name[end]))
            ++end;
        return name.sliced(from, end - from);
    };
    // The size test comes before name[0] is read, so an empty name gives nothing.
    if (name.size() < 2 || name[0].toLower() != u'c')
        return std::nullopt;
    const QStringView chapter = digitsAt(1);
    qsizetype at = 1 + chapter.size();
    if (chapter.isEmpty() || !name.sliced(at).startsWith(u".q", Qt::CaseInsensitive))
        return std::nullopt;
    at += 2;
    const QStringView question = digitsAt(at);
    at += question.size();
    const QStringView rest = name.sliced(at);
    if (question.isEmpty())
        return std::nullopt;
    if (rest.compare(u".range.q", Qt::CaseInsensitive) == 0)
        return QuestionFileName { chapter.toString(), question.toString(), true };
    if (rest.size() >= 4 && rest.startsWith(u".v", Qt::CaseInsensitive) && rest.endsWith(u".q", Qt::CaseInsensitive))
        return QuestionFileName { chapter.toString(), question.toString(), false };
    return std::nullopt;
}

// The number the digits stand for, when the player writes that number so ("%3.3d").
std::optional<int> canonicalNumber(const QString &digits)
{
    // At most 9 digits always fit in an int, so toInt cannot overflow.
    if (digits.size() > 9)
        return std::nullopt;
    const int number = digits.toInt();
    // "007" gives 7, which prints as "007" and matches; "07" and "0100" print as "007" and "100"
    // and give nothing; "1000" matches.
    if (format(QStringLiteral("%3.3d"), { qint64(number) }) != digits)
        return std::nullopt;
    return number;
}

struct RadioUse
{
    // Where one radio button stands: its question, the shown file, its line, and its name as
    // written, for the shared-name report.
    int question = 0;
    QString file;
    int line = 0;
    QString name;
};

class ExaminationCheck final
{
public:
    ExaminationCheck(
        CheckContext &context, const TIniFile &descriptor, const QString &descriptorShown, const TTaskChapter &chapter)
        : m_context(context)
        , m_report(context.report())
        , m_chapter(chapter)
        , m_folder(context.setup().labFolder)
        , m_files(m_folder, chapter.Identifier)
        , m_descriptorShown(descriptorShown)
        , m_questionsLine(keyOrSectionLine(descriptor, chapter.SectionName, keys::examination::Questions.name))
    {
    }

    void run()
    {
        // With Identifier 7 the prefix is "c007.q".
        const QString prefix = format(QStringLiteral("c%3.3d.q"), { qint64(m_chapter.Identifier) });
        QSet<int> present;
        for (const QString &name : m_folder.match(QString(prefix + QLatin1Char('*')))) {
            const std::optional<QuestionFileName> parsed = parseQuestionFileName(name);
            if (!parsed)
                continue;
            const std::optional<int> number = canonicalNumber(parsed->questionDigits);
            // The warning names the range file of the number as written, cut to 9 digits and at
            // least 1: "c007.q05.v1.q" names the range file of question 5.
            if (!number) {
                const qint64 written = parsed->questionDigits.left(9).toLongLong();
                m_report.warning(m_context.shownName(m_files.path(name)), 0, QStringLiteral("unused-question-file"),
                    format(CheckTexts::BadQuestionNumber, { m_files.rangeName(int(std::max<qint64>(written, 1))) }));
                continue;
            }
            // Numbers outside 1..Questions, "000" included, are reported and left out of present,
            // so present only holds numbers the descriptor asks for.
            if (*number > m_chapter.Questions || *number < 1) {
                m_report.warning(m_context.shownName(m_files.path(name)), 0, QStringLiteral("unused-question-file"),
                    format(CheckTexts::UnusedQuestionFile, { qint64(*number), qint64(m_chapter.Questions) }));
                continue;
            }
            present.insert(*number);
        }
        // With no questions asked for, every numbered file has been reported as unused above and
        // nothing else applies.
        if (m_chapter.Questions <= 0)
            return;

        // present holds numbers of at least 1, so last is 0 only when no file was kept.
        const int last = present.isEmpty() ? 0 : *std::max_element(present.cbegin(), present.cend());
        if (last == 0) {
            m_report.error(m_descriptorShown, m_questionsLine, QStringLiteral("questions-exceed"),
                format(CheckTexts::NoQuestionFiles,
                    { qint64(m_chapter.Questions), QString(prefix + QStringLiteral("*.q")) }));
            return;
        }
        // With Questions 10 and files up to 7, this error names 7, and only questions up to 7 are
        // checked below; 8 to 10 are not each reported as missing.
        if (m_chapter.Questions > last) {
            m_report.error(m_descriptorShown, m_questionsLine, QStringLiteral("questions-exceed"),
                format(CheckTexts::QuestionsExceed, { qint64(m_chapter.Questions), qint64(last) }));
        }
        // The numbers are sorted so the gaps show: {2, 5} gives checkMissing(1, 1), question 2,
        // checkMissing(3, 4) and then question 5.
        QList<int> numbers(present.cbegin(), present.cend());
        std::sort(numbers.begin(), numbers.end());
        int next = 1;
        for (const int number : std::as_const(numbers)) {
            checkMissing(next, number - 1);
            checkQuestion(number);
            next = number + 1;
        }
        // Runs only after every question has added its radios to m_radios.
        reportSharedRadioNames();
    }

private:
    // Questions without a file, between those that have one: as many are looked up as the report
    // shows, and the rest are counted, however many the descriptor asks for.
    void checkMissing(int from, int to)
    {
        const QString code = QStringLiteral("missing-question");
        for (int question = from; question <= to; ++question) {
            if (!m_report.shows(m_descriptorShown, code)) {
                // The remaining questions are counted, not looked up: at question 12 with to at
                // 500, 489 are added unseen.
                m_report.addUnshown(m_descriptorShown, code, Level::Error, qint64(to) - question + 1);
                return;
            }
            checkQuestion(question);
        }
    }

    void checkQuestion(int question)
    {
        const QString rangeName = m_files.rangeName(question);
        const QStringList variants = m_files.variantCandidates(question);
        // A range file wins: each variant candidate is warned about as shadowed, and only the
        // range file is checked.
        if (const std::optional<QString> range = m_files.rangeFile(question)) {
            for (const QString &variant : variants) {
                m_report.warning(m_context.shownName(m_files.path(variant)), 0, QStringLiteral("shadowed-variants"),
                    format(CheckTexts::ShadowedVariants, { qint64(question), *range }));
            }
            checkQuestionFile(*range, true, question);
            return;
        }
        if (variants.isEmpty()) {
            m_report.error(m_descriptorShown, m_questionsLine, QStringLiteral("missing-question"),
                format(CheckTexts::MissingQuestion, { qint64(question), rangeName, m_files.variantPattern(question) }));
            return;
        }
        for (const QString &variant : variants) {
            const QString path = m_files.path(variant);
            // A variant name that is not a regular file, such as a folder, is an error and is
            // skipped.
            if (!QFileInfo(path).isFile()) {
                m_report.error(m_context.shownName(path), 0, QStringLiteral("not-a-file"),
                    format(CheckTexts::NotAFile, { variant, CheckTexts::WhatQuestion }));
                continue;
            }
            checkQuestionFile(variant, false, question);
        }
    }

    void checkQuestionFile(const QString &name, bool range, int question)
    {
        const QString path = m_files.path(name);
        const QString shown = m_context.shownName(path);
        const std::optional<QByteArray> bytes = readForCheck(m_context, path, shown, 0, CheckTexts::WhatQuestion);
        // readForCheck has already reported an unreadable file.
        if (!bytes)
            return;
        const QString text = decodeDataText(*bytes);
        // The size is checked before any splitting, so a huge file is never split into lines.
        if (!fitsQuizPage(text, range ? 2 : 1)) {
            m_report.error(
                shown, 0, QStringLiteral("quiz-too-large"), format(CheckTexts::QuizTooLarge, { qint64(question) }));
            return;
        }
        const QStringList lines = splitLines(text);

        QList<qsizetype> separators;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Only an exact separator line counts. A line that matches only after trimming or
            // ignoring case is warned about with its 1-based line and is not counted.
            if (lines[i] == Texts::QuestionSeparator) {
                separators.append(i);
            } else if (lines[i].trimmed().compare(Texts::QuestionSeparator, Qt::CaseInsensitive) == 0) {
                m_report.warning(shown, int(i + 1), QStringLiteral("separator-typo"), CheckTexts::SeparatorTypo);
            }
        }
        const qsizetype needed = range ? 2 : 1;
        if (separators.size() < needed) {
            const bool none = separators.isEmpty();
            // With no separator the error has no line; with one, where a range file needs two, it
            // points at that one. The message gets the line count.
            m_report.error(shown, none ? 0 : int(separators.first() + 1), QStringLiteral("no-separator"),
                format(none ? CheckTexts::NoSeparator : CheckTexts::NoSecondSeparator, { qint64(lines.size()) }));
            return;
        }
        // A range file's text lies between its first two separators; a variant's runs from the
        // start to its first. Lines "hdr", sep, three text lines, sep give textFrom 2, textTo 5
        // and answers from index 6.
        const qsizetype textFrom = range ? separators[0] + 1 : 0;
        const qsizetype textTo = separators[needed - 1];
        const QList<HtmlToken> tokens
            = scanHtml(lines.mid(textFrom, textTo - textFrom).join(QLatin1Char('\n')), int(textFrom + 1));
        checkHtml(m_context, tokens, shown);
        reportFormTags(tokens, shown);
        const QList<FormControl> controls = formControls(tokens);
        for (const FormControl &control : controls) {
            // Radios are keyed by folded name, so "Q1" and "q1" meet in one group across
            // questions.
            if (control.kind == ControlKind::Radio)
                m_radios[control.name.toCaseFolded()].append({ question, shown, control.line, control.name });
        }
        // Answers start after the last separator the file needs; any later separators are read as
        // answer lines.
        checkAnswers(lines, textTo + 1, controls, shown);
    }

    // Every question stands inside the quiz page's one form: a form of the question's own is
    // ignored there, and its end tag ends the quiz's form before the check button.
    void reportFormTags(const QList<HtmlToken> &tokens, const QString &shown)
    {
        for (const HtmlToken &token : tokens) {
            const bool start = token.kind == HtmlToken::Kind::StartTag;
            // Only start and end tags named "form" are reported; every other token is skipped.
            if (token.name != u"form" || (!start && token.kind != HtmlToken::Kind::EndTag))
                continue;
            m_report.warning(shown, token.line, QStringLiteral("question-form-tag"),
                format(CheckTexts::QuestionFormTag, { start ? QStringLiteral("<form>") : QStringLiteral("</form>") }));
        }
    }

    // Whether the page that the player builds of this one question stays within its limit: the
    // text up to the last separator the file needs, and the answers each with their cost. Stops
    // counting at the limit, so a file of millions of lines is not split.
    static bool fitsQuizPage(const QString &text, int separatorsNeeded)
    {
        LineCursor<QStringView> lines(text);
        qsizetype cost = 0;
        int separators = 0;
        while (!lines.atEnd() && cost <= MaxQuizPageCharacters) {
            const QStringView line = lines.next();
            // Lines before the needed separators cost their length plus 2; the separators
            // themselves cost nothing. A 10-character text line costs 12.
            if (separators < separatorsNeeded) {
                if (line == Texts::QuestionSeparator)
                    ++separators;
                else
                    cost += line.size() + 2;
            } else {
                // After the needed separators every line, later separators included, costs its
                // length plus QuizAnswerLineCost.
                cost += line.size() + QuizAnswerLineCost;
            }
        }
        return cost <= MaxQuizPageCharacters;
    }

    // The controls of one name, and the values they offer, for the answer lines that name them.
    struct ControlGroup
    {
        // Pointers into the controls list given to groupControls; they stay valid only while that
        // list lives, as it does throughout checkAnswers.
        QList<const FormControl *> controls;
        // True when any control of the name is typed; then any value is accepted.
        bool anyValue = false;
        // values is kept for the message, exactValues keeps repeats out of it, and foldedValues is
        // used for the case-insensitive match.
        QStringList values; // each once, in document order
        QSet<QString> exactValues;
        QSet<QString> foldedValues;
    };

    static QHash<QString, ControlGroup> groupControls(const QList<FormControl> &controls)
    {
        QHash<QString, ControlGroup> groups;
        for (const FormControl &control : controls) {
            // Controls whose names differ only in case share one group.
            ControlGroup &group = groups[control.name.toCaseFolded()];
            group.controls.append(&control);
            group.anyValue = group.anyValue || control.typed();
            for (const QString &candidate : control.values) {
                if (!group.exactValues.contains(candidate)) {
                    group.exactValues.insert(candidate);
                    group.values.append(candidate);
                }
                group.foldedValues.insert(candidate.toCaseFolded());
            }
        }
        return groups;
    }

    void checkAnswers(
        const QStringList &lines, qsizetype from, const QList<FormControl> &controls, const QString &shown)
    {
        QStringList names;
        for (const FormControl &control : controls)
            names.append(control.name);
        const QHash<QString, ControlGroup> groups = groupControls(controls);
        bool any = false;
        // Empty lines are skipped and do not count toward any.
        for (qsizetype i = from; i < lines.size(); ++i) {
            const QString &answer = lines[i];
            if (answer.isEmpty())
                continue; // never matches, and costs nothing
            any = true;
            const int line = int(i + 1);
            // The split is at the first '=': "a=b=c" gives the name "a" and the value "b=c".
            const qsizetype equals = answer.indexOf(QLatin1Char('='));
            if (equals < 0) {
                m_report.error(shown, line, QStringLiteral("bad-answer-line"),
                    format(CheckTexts::AnswerWithoutEquals, { answer }));
                continue;
            }
            const QString name = answer.left(equals);
            const QString value = answer.mid(equals + 1);
            // The name is not trimmed, so " a=1" does not match a control "a".
            const auto group = groups.constFind(name.toCaseFolded());
            if (group == groups.cend()) {
                const QString code = QStringLiteral("answer-unknown-control");
                QString hint;
                // When the name matches only after trimming, the hint points at the blanks instead
                // of suggesting a spelling.
                if (groups.contains(name.trimmed().toCaseFolded()))
                    hint = CheckTexts::BlanksCount;
                else if (const std::optional<QString> near
                    = m_report.shows(shown, code) ? nearestName(name, names) : std::nullopt)
                    hint = format(CheckTexts::Suggestion, { *near });
                m_report.error(shown, line, code, format(CheckTexts::AnswerUnknownControl, { answer, name, hint }));
                continue;
            }
            if (group->anyValue) {
                // For a typed control only blanks around the value are reported; the value itself
                // is never matched.
                if (value != value.trimmed())
                    m_report.warning(
                        shown, line, QStringLiteral("answer-blanks"), format(CheckTexts::AnswerBlanks, { answer }));
                continue;
            }
            if (!group->foldedValues.contains(value.toCaseFolded())) {
                // The message uses the first control's name as written, and lists each offered
                // value once, in document order.
                m_report.error(shown, line, QStringLiteral("answer-unknown-value"),
                    format(CheckTexts::AnswerUnknownValue,
                        { answer, group->controls.first()->name, value,
                            group->values.join(CheckTexts::ListSeparator) }));
            }
        }
        if (!any) {
            // from is the 0-based index after the last needed separator, so as a 1-based number it
            // is that separator's line.
            m_report.error(shown, int(from), QStringLiteral("no-answers"), CheckTexts::NoAnswers);
        }
    }

    // Radio buttons of one name form one group in the quiz's form, whichever question they stand in.
    void reportSharedRadioNames()
    {
        // Each list holds at least one use, since entries are only created by appending one.
        for (const QList<RadioUse> &uses : std::as_const(m_radios)) {
            // The lowest question number using a name owns it; uses in other questions are warned
            // about, while uses within the owning question are not.
            int first = uses.first().question;
            for (const RadioUse &use : uses)
                first = std::min(first, use.question);
            for (const RadioUse &use : uses) {
                if (use.question != first) {
                    m_report.warning(use.file, use.line, QStringLiteral("shared-radio-name"),
                        format(CheckTexts::SharedRadioName, { use.name, qint64(first) }));
                }
            }
        }
    }

    CheckContext &m_context;
    CheckReport &m_report;
    const TTaskChapter &m_chapter;
    // Must stay declared before m_files, since m_files is initialised from it.
    const LabFolder m_folder;
    const QuestionFiles m_files;
    const QString m_descriptorShown;
    const int m_questionsLine;
    // A map keyed by folded name, so shared names are reported in name order.
    QMap<QString, QList<RadioUse>> m_radios;
};

} // namespace

void checkExamination(
    CheckContext &context, const TIniFile &descriptor, const QString &descriptorShown, const TTaskChapter &chapter)
{
    // Two examinations with one identifier share their files: check them once.
    if (!context.firstVisit(QStringLiteral("questions:") + QString::number(chapter.Identifier) + u':'
            + QString::number(chapter.Questions)))
        return;
    // The visit key holds both the identifier and the question count, so two examinations with one
    // identifier but different counts are both checked.
    ExaminationCheck(context, descriptor, descriptorShown, chapter).run();
}

void checkQuizFiles(CheckContext &context, const TLabWork &labWork, const QString &descriptorShown)
{
    // Collects the identifiers of all task chapters; the first task chapter in chapter order gives
    // the line a missing style sheet is reported at.
    QSet<int> examinations;
    const TTaskChapter *first = nullptr;
    for (int i = 0; i < labWork.Chapters().Count(); ++i) {
        if (const auto *task = kindCast<const TTaskChapter>(labWork.Chapters().Items(i))) {
            examinations.insert(task->Identifier);
            if (!first)
                first = task;
        }
    }
    if (first) {
        const int line = labWork.IniFile().SectionLine(first->SectionName);
        // The sheet's own references are checked only when the sheet is found.
        if (const std::optional<QString> sheet = context.findFile(
                QuizStyleSheet, descriptorShown, line, CheckTexts::WhatQuizStyleSheet, Level::Warning, false))
            checkStyleSheet(context, *sheet);
    }
    for (const QString &name : context.topLevelNames()) {
        const std::optional<QuestionFileName> parsed = parseQuestionFileName(name);
        if (!parsed)
            continue;
        // The chapter digits must be canonical: "c7.q001.v1.q" is orphaned even when chapter 7
        // exists, since the player writes "c007".
        const std::optional<int> chapter = canonicalNumber(parsed->chapterDigits);
        if (!chapter || !examinations.contains(*chapter)) {
            context.report().warning(context.shownName(QDir(context.setup().labFolder).filePath(name)), 0,
                QStringLiteral("orphan-question-file"),
                format(CheckTexts::OrphanQuestionFile, { parsed->chapterDigits }));
        }
    }
}

} // namespace kelvo::check
