#include "labwork/QuizReview.h"

#include "labwork/AnswerMatcher.h"
#include "labwork/FormControls.h"
#include "labwork/HtmlScan.h"
#include "labwork/QuizScore.h"
#include "labwork/TaskChapter.h"
#include "platform/CodePages.h"
#include "platform/TextFormat.h"
#include "text/Localization.h"

#include <QHash>
#include <QSet>

#include <vector>

namespace kelvo {

namespace {

const QString RightColour = QStringLiteral("#008000");
const QString WrongColour = QStringLiteral("#800000");

QString nameOf(const QString &line)
{
    const qsizetype equals = line.indexOf(u'=');
    return equals < 0 ? line : line.left(equals);
}

QString valueOf(const QString &line)
{
    const qsizetype equals = line.indexOf(u'=');
    return equals < 0 ? QString() : line.mid(equals + 1);
}

QString attributeValue(const HtmlToken &tag, QStringView name)
{
    const HtmlAttribute *attribute = tag.attribute(name);
    return attribute ? attribute->value : QString();
}

// The value of the first answer line of each name that an answer line gives, the names
// case-folded: a typed field counts when its name is among them, and shows the first as expected.
QHash<QString, QString> firstAnswers(const QStringList &answers)
{
    QHash<QString, QString> first;
    for (const QString &answer : answers) {
        if (answer.isEmpty())
            continue;
        const QString name = nameOf(answer).toCaseFolded();
        if (!first.contains(name))
            first.insert(name, valueOf(answer));
    }
    return first;
}

// The most a control can count: one for each value of it that an answer line accepts (a radio
// group and a selection list submit one value, a check box its own), one for a typed field that
// an answer line names. Buttons count nothing: only the pressed one submits.
int possibleCount(
    const QList<FormControl> &controls, const QHash<QString, QString> &firstAnswers, const AnswerMatcher &matcher)
{
    int possible = 0;
    QSet<QString> singleChoiceCounted;
    for (const FormControl &control : controls) {
        if (control.kind == ControlKind::Button)
            continue;
        if (control.typed()) {
            possible += firstAnswers.contains(control.name.toCaseFolded()) ? 1 : 0;
            continue;
        }
        const bool singleChoice = control.kind == ControlKind::Radio || control.kind == ControlKind::Select;
        for (const QString &value : control.values) {
            if (!matcher.matches(control.name + u'=' + value))
                continue;
            if (singleChoice && singleChoiceCounted.contains(control.name))
                break;
            singleChoiceCounted.insert(control.name);
            ++possible;
            if (singleChoice)
                break;
        }
    }
    return possible;
}

// The submitted lines of a page, indexed once for all its questions: the lines of each name in
// the order submitted, and the set of lines.
class SubmittedLines final
{
public:
    explicit SubmittedLines(const QStringList &results)
    {
        m_byName.reserve(results.size());
        m_lines.reserve(results.size());
        for (const QString &line : results) {
            m_byName[nameOf(line)].append(line);
            m_lines.insert(line);
        }
    }

    const QStringList &ofName(const QString &name) const
    {
        const auto found = m_byName.constFind(name);
        return found == m_byName.cend() ? m_none : *found;
    }

    bool contains(const QString &line) const { return m_lines.contains(line); }

private:
    QHash<QString, QStringList> m_byName;
    QSet<QString> m_lines;
    const QStringList m_none;
};

// A question scanned once for its mark, its rewritten text and its expected answers.
struct ScannedQuestion
{
    explicit ScannedQuestion(const QuizQuestion &question)
        : text(question.text)
        , tokens(scanHtml(question.text))
        , controls(formControls(tokens))
        , matcher(question.answers)
        , first(firstAnswers(question.answers))
    {
    }

    const QString &text;
    const QList<HtmlToken> tokens;
    const QList<FormControl> controls;
    const AnswerMatcher matcher;
    const QHash<QString, QString> first;
};

// Which question each submitted line came from, as the engine submits a page: a chosen value (a
// box, an option, a hidden field, a button) from the first question that offers that name and
// value and has not given it yet; a typed line from the question of the next typed field of its
// name. A line that no question offers comes from none. So each line that the check counted is
// one question's, once.
QList<QStringList> linesByQuestion(const std::vector<ScannedQuestion> &questions, const QStringList &results)
{
    QHash<QString, QList<qsizetype>> offers; // name=value → the questions offering it, in page order
    QHash<QString, QList<qsizetype>> typedFields; // name → the question of each typed field, in page order
    for (qsizetype q = 0; q < qsizetype(questions.size()); ++q) {
        for (const FormControl &control : questions[q].controls) {
            if (control.typed()) {
                typedFields[control.name].append(q);
                continue;
            }
            for (const QString &value : control.values)
                offers[control.name + u'=' + value].append(q);
        }
    }
    QList<QStringList> owned(qsizetype(questions.size()));
    for (const QString &line : results) {
        QList<qsizetype> *from = nullptr;
        if (auto offer = offers.find(line); offer != offers.end() && !offer->isEmpty())
            from = &*offer;
        else if (auto field = typedFields.find(nameOf(line)); field != typedFields.end() && !field->isEmpty())
            from = &*field;
        if (from)
            owned[from->takeFirst()].append(line);
    }
    return owned;
}

// The mark of a question by the check's rule, from the submitted lines that came from it:
// `check` holds the answer lines of the whole page.
QuestionMark markScanned(const ScannedQuestion &question, const QStringList &owned, const AnswerMatcher &check)
{
    QSet<QString> choices; // what the student can choose among
    for (const FormControl &control : question.controls) {
        if (control.kind == ControlKind::CheckBox || control.kind == ControlKind::Radio
            || control.kind == ControlKind::Select) {
            for (const QString &value : control.values)
                choices.insert(control.name + u'=' + value);
        }
    }
    QuestionMark mark;
    mark.possible = possibleCount(question.controls, question.first, question.matcher);
    for (const QString &line : owned) {
        if (check.matches(line))
            ++mark.counted;
        else if (choices.contains(line))
            mark.wrongGiven = true;
    }
    mark.right = mark.possible > 0 && mark.counted >= mark.possible;
    return mark;
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Rewrites a question's controls to show what the student submitted, read-only.
class ReviewWriter final
{
public:
    // Boxes and options show whether their line was submitted anywhere on the page; typed fields
    // take the lines that came from the question (`owned`), in order.
    ReviewWriter(const ScannedQuestion &question, const SubmittedLines &submitted, const SubmittedLines &owned,
        const AnswerMatcher *outlineRight)
        : m_text(question.text)
        , m_tokens(question.tokens)
        , m_submitted(submitted)
        , m_owned(owned)
        , m_outlineRight(outlineRight)
    {
    }

    QString write()
    {
        const QList<HtmlToken> &tokens = m_tokens;
        QString out;
        qsizetype copied = 0;
        for (qsizetype i = 0; i < tokens.size(); ++i) {
            const HtmlToken &token = tokens[i];
            // The review has no form around its questions: a form of a question's own, left open,
            // would take in the page's return button.
            if (isFormTag(token)) {
                out += QStringView(m_text).sliced(copied, token.start - copied);
                copied = token.end;
                continue;
            }
            if (token.kind == HtmlToken::Kind::EndTag && token.name == u"select")
                m_openSelect.clear();
            if (token.kind != HtmlToken::Kind::StartTag || !isControlTag(token.name))
                continue;
            out += QStringView(m_text).sliced(copied, token.start - copied);
            out += controlTag(i);
            copied = token.end;
            const HtmlToken *next = i + 1 < tokens.size() ? &tokens[i + 1] : nullptr;
            if (token.name == u"textarea" && next && next->kind == HtmlToken::Kind::Text) {
                out += escaped(nextSubmitted(attributeValue(token, u"name")));
                copied = next->end;
                ++i;
            }
        }
        out += QStringView(m_text).sliced(copied);
        return out;
    }

private:
    static bool isFormTag(const HtmlToken &token)
    {
        return token.name == u"form"
            && (token.kind == HtmlToken::Kind::StartTag || token.kind == HtmlToken::Kind::EndTag);
    }

    static bool isControlTag(const QString &name)
    {
        return name == u"input" || name == u"select" || name == u"option" || name == u"textarea" || name == u"button";
    }

    // The value of the next line of `name` that came from the question: a page's typed fields of
    // one name submit in document order.
    QString nextSubmitted(const QString &name)
    {
        const QStringList &lines = m_owned.ofName(name);
        const qsizetype index = m_typedSeen[name]++;
        return index < lines.size() ? valueOf(lines[index]) : QString();
    }

    QString controlTag(qsizetype index)
    {
        const HtmlToken &tag = m_tokens[index];
        const QString name = attributeValue(tag, u"name");
        const std::optional<ControlKind> kind = controlKind(tag);
        const bool box = kind == ControlKind::CheckBox || kind == ControlKind::Radio;
        const bool typed = tag.name == u"input" && kind == ControlKind::Typed;

        QStringView state; // the page's own state of the control, which the student's answer replaces
        QString extra;
        bool rightChoice = false;
        if (box) {
            const QString line = name + u'=' + fixedValue(tag, *kind);
            state = u"checked";
            if (m_submitted.contains(line))
                extra += QStringLiteral(" checked");
            rightChoice = m_outlineRight && m_outlineRight->matches(line);
            if (rightChoice)
                extra += QStringLiteral(" style=\"outline: 3px solid #008000\"");
        } else if (typed) {
            state = u"value";
            extra += QStringLiteral(" value=\"") + escaped(nextSubmitted(name)) + u'"';
        } else if (tag.name == u"select") {
            m_openSelect = name;
        } else if (tag.name == u"option" && !m_openSelect.isEmpty()) {
            state = u"selected";
            if (m_submitted.contains(m_openSelect + u'=' + optionValue(m_tokens, index)))
                extra += QStringLiteral(" selected");
        }
        if (tag.name != u"option")
            extra += QStringLiteral(" disabled");

        QString out = u'<' + tag.name;
        for (const HtmlAttribute &attribute : tag.attributes) {
            if (attribute.name != u"disabled" && attribute.name != state)
                out += u' ' + attribute.name + QStringLiteral("=\"") + escaped(attribute.value) + u'"';
        }
        // Said in words beside the frame, for whoever does not see its colour, and for a screen reader.
        return out + extra + u'>' + (rightChoice ? Texts::ReviewRightKey : QString());
    }

    const QString &m_text;
    const QList<HtmlToken> &m_tokens;
    const SubmittedLines &m_submitted;
    const SubmittedLines &m_owned;
    const AnswerMatcher *m_outlineRight;
    QString m_openSelect;
    QHash<QString, qsizetype> m_typedSeen; // the lines of each name taken by the question's fields so far
};

// What the student reads for a value of a control: for a selection list, the text of the option
// that submits it (letter case aside, as the check compares), else the value itself.
QString shownValue(const FormControl &control, const QString &value)
{
    if (control.kind != ControlKind::Select)
        return value;
    const QString folded = value.toCaseFolded();
    for (qsizetype i = 0; i < control.values.size() && i < control.texts.size(); ++i) {
        if (control.values[i].toCaseFolded() == folded)
            return control.texts[i];
    }
    return value;
}

// The first answer line of each typed field and selection list, for a wrong question.
QString expectedAnswers(const QList<FormControl> &controls, const QHash<QString, QString> &firstAnswers)
{
    QStringList expected;
    QSet<QString> named;
    for (const FormControl &control : controls) {
        if ((!control.typed() && control.kind != ControlKind::Select) || named.contains(control.name))
            continue;
        named.insert(control.name);
        const auto first = firstAnswers.constFind(control.name.toCaseFolded());
        if (first != firstAnswers.cend())
            expected.append(escaped(shownValue(control, *first)));
    }
    return expected.join(QStringLiteral("; "));
}

} // namespace

QuestionMark markQuestion(const QuizQuestion &question, const QStringList &results)
{
    std::vector<ScannedQuestion> scanned;
    scanned.emplace_back(question);
    return markScanned(scanned.front(), linesByQuestion(scanned, results).front(), AnswerMatcher(question.answers));
}

QByteArray quizReviewPage(const TTaskChapter &chapter, const QStringList &results, bool showExpected)
{
    std::vector<ScannedQuestion> questions;
    questions.reserve(size_t(chapter.PageQuestions.size()));
    for (const QuizQuestion &question : chapter.PageQuestions)
        questions.emplace_back(question);
    const QList<QStringList> owned = linesByQuestion(questions, results);
    // The check's own rule on the check's own answer lines: the marks add up to its count.
    const AnswerMatcher check(chapter.Answers);
    const QuizScore score { chapter.RightCount, chapter.Questions };
    const SubmittedLines submitted(results);
    QString page = format(Texts::ReviewPageHead, { chapter.Heading, qint64(chapter.AttemptCount) });
    page
        += format(Texts::ReviewScore, { qint64(score.total), qint64(score.right), score.wrong(), score.percentText() });
    if (showExpected)
        page += Texts::ReviewLegend;
    for (qsizetype q = 0; q < qsizetype(questions.size()); ++q) {
        const ScannedQuestion &scanned = questions[q];
        const SubmittedLines ownLines(owned[q]);
        const QuestionMark mark = markScanned(scanned, owned[q], check);
        const QString colour = mark.right ? RightColour : WrongColour;
        page += format(Texts::ReviewQuestionStart,
            { mark.right ? QStringLiteral("review_right") : QStringLiteral("review_wrong"), colour, colour,
                mark.right ? Texts::ReviewRight : Texts::ReviewWrong, qint64(mark.counted), qint64(mark.possible) });
        if (mark.right && mark.wrongGiven)
            page += Texts::ReviewExtraChoice;
        const bool expected = showExpected && !mark.right;
        page += ReviewWriter(scanned, submitted, ownLines, expected ? &scanned.matcher : nullptr).write();
        if (expected) {
            const QString typed = expectedAnswers(scanned.controls, scanned.first);
            if (!typed.isEmpty())
                page += format(Texts::ReviewExpected, { typed });
        }
        page += Texts::ReviewQuestionEnd + Texts::QuestionRule;
    }
    page += Texts::ReviewPageFooter;
    return encodeWindows1251ForHtml(page);
}

} // namespace kelvo
