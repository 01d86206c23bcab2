// The review of a checked quiz as the review writer builds it: each question's text with the
// student's answers put into its controls, read-only, and its mark; the question's own form tags
// left out, so that the page's return button stays in the page's own form. The marks of every
// kind of control are here as well, without the web engine, so that the sanitizer build runs them,
// with the score of the check in the page's head, which the marks add up to.

#include "common/TestSupport.h"
#include "labwork/QuizReview.h"
#include "labwork/TaskChapter.h"
#include "platform/CodePages.h"
#include "platform/IniFile.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kelvo;

using namespace Qt::StringLiterals;

namespace {

// A question as the page showed it: its text and its answer lines.
using Questions = QList<QuizQuestion>;

// What the review shows of each question: its mark ("R" or "W") and its text as rewritten, with
// the expected answers when they are shown.
using Shown = QStringList;

// A question's mark with the answers the check counted of it and the most it can count: "R 2/2".
using Marks = QStringList;

// The page's parts: its head up to the first question, the marks and each question shown.
struct ReviewParts
{
    QString head;
    Marks marks;
    Shown shown;
    int right = 0; // the check's count
};

} // namespace

class TestQuizReviewWriter final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void formTagsDropped_data();
    void formTagsDropped();
    void answersPutIntoControls_data();
    void answersPutIntoControls();
    void marks_data();
    void marks();

    void scoreInTheHead_data();
    void scoreInTheHead();
    void rightChoicesSaidInWords_data();
    void rightChoicesSaidInWords();

private:
    ReviewParts reviewParts(const Questions &questions, const QStringList &results, bool showExpected);
    Shown review(const Questions &questions, const QStringList &results, bool showExpected)
    {
        return reviewParts(questions, results, showExpected).shown;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TIniFile> m_descriptor;
};

void TestQuizReviewWriter::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The percentage of the score as a Russian desktop shows it.
    QLocale::setDefault(kelvo::test::russian());
    kelvo::test::writeFile(QDir(m_dir.path()), u"labwork.lbw"_s, "[Quiz]\nType=Examination\nHeading=H\nReview=1\n");
    m_descriptor = std::make_unique<TIniFile>(m_dir.filePath(u"labwork.lbw"_s));
}

// The review page of the questions, cut into its questions, after the check of `results` that
// the results dialog showed.
ReviewParts TestQuizReviewWriter::reviewParts(const Questions &questions, const QStringList &results, bool showExpected)
{
    TTaskChapter chapter(u"Quiz"_s, m_descriptor.get(), kelvo::LabFolder(m_dir.path()));
    chapter.PageQuestions = questions;
    chapter.Questions = int(questions.size());
    for (const QuizQuestion &question : questions)
        chapter.Answers += question.answers;
    ReviewParts parts;
    parts.right = chapter.CheckAnswers(results);
    const QString page = kelvo::decodeWindows1251(kelvo::quizReviewPage(chapter, results, showExpected));
    static const QRegularExpression question(u"<div class=\"review_(?:right|wrong)\"[^>]*><p[^>]*>(Верно|Неверно)</p>"
                                             "<p class=\"review_counted\">Засчитано ответов: (\\d+) из (\\d+)\\.</p>"
                                             "(.*?)</div><hr>"_s,
        QRegularExpression::DotMatchesEverythingOption);
    const qsizetype bodyStart = page.indexOf(u"<body"_s);
    const qsizetype firstQuestion = page.indexOf(u"<div class=\"review_"_s);
    parts.head = page.mid(bodyStart, (firstQuestion < 0 ? page.indexOf(u"<form"_s) : firstQuestion) - bodyStart);
    for (const QRegularExpressionMatch &match : question.globalMatch(page)) {
        const QString mark = match.captured(1) == u"Верно" ? u"R"_s : u"W"_s;
        parts.marks.append(mark + u' ' + match.captured(2) + u'/' + match.captured(3));
        parts.shown.append(mark + u' ' + match.captured(4));
    }
    // The page's own return button in a form of its own, the last of the page.
    if (!page.endsWith(u"<form action=\":return\" method=\"post\"><div class=\"return_button_div\" align=\"center\">"
                       "<input id=\"return_button\" type=\"submit\" value=\"   Вернуться в меню    \"></div></form>"
                       "</body></html>"_s))
        parts.shown.append(u"no return form at the end"_s);
    return parts;
}

void TestQuizReviewWriter::formTagsDropped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("a form left open") << u"<p>Q</p><form action=\":quest\"><input name=a>"_s
                                      << u"<p>Q</p><input name=\"a\" value=\"1\" disabled>"_s;
    QTest::newRow("a complete form with its own submit button")
        << u"<form action=\"x.htm\" method=post><input name=a> <input type=submit value=Go></form><p>after</p>"_s
        << u"<input name=\"a\" value=\"1\" disabled> <input type=\"submit\" value=\"Go\" disabled><p>after</p>"_s;
    QTest::newRow("capitals, blanks and a tag over two lines")
        << u"<FORM\nACTION=\":quest\" >x<input name=a></Form >y"_s << u"x<input name=\"a\" value=\"1\" disabled>y"_s;
    QTest::newRow("an end tag alone, and two forms")
        << u"</form><form><input name=a></form><form></form>"_s << u"<input name=\"a\" value=\"1\" disabled>"_s;
    QTest::newRow("kept: a form as text, in a comment, in a script, a tag that only begins with form")
        << u"&lt;form&gt;<!-- <form> --><script>w('<form>')</script><formula>a</formula><input name=a>"_s
        << u"&lt;form&gt;<!-- <form> --><script>w('<form>')</script><formula>a</formula>"
           "<input name=\"a\" value=\"1\" disabled>"_s;
}

void TestQuizReviewWriter::formTagsDropped()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(review({ { text, { u"a=1"_s } } }, { u"a=1"_s }, false), Shown { u"R "_s + shown });
}

void TestQuizReviewWriter::answersPutIntoControls_data()
{
    QTest::addColumn<Questions>("questions");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<bool>("showExpected");
    QTest::addColumn<Shown>("shown");

    // Typed fields of one name take its submitted lines in document order; a field past the lines
    // shows nothing (and the question, with fewer answers than fields, is wrong). A text area's
    // content is replaced.
    QTest::newRow("typed fields of one name, in order, more fields than lines")
        << Questions { { u"<input name=t><input type=TEXT name=t value=old><textarea name=t>typed</textarea>"
                         "<input type=number name=t><input name=T>"_s,
               { u"t=1"_s, u"t=2"_s, u"t=3"_s } } }
        << QStringList { u"t=1"_s, u"u=9"_s, u"t=2"_s, u"t=3"_s } << false
        << Shown { u"W <input name=\"t\" value=\"1\" disabled><input type=\"TEXT\" name=\"t\" value=\"2\" disabled>"
                   "<textarea name=\"t\" disabled>3</textarea><input type=\"number\" name=\"t\" value=\"\" disabled>"
                   "<input name=\"T\" value=\"\" disabled>"_s };

    // Each submitted line is one question's: a typed line goes to the next field of its name in
    // page order, a chosen value to the first question that offers it. Boxes and options show
    // their line wherever it was submitted. Lines count as the check counts them, against every
    // answer line of the page: the third question's "A" is the fourth one's answer.
    QTest::newRow("names repeated across questions")
        << Questions { { u"<input name=x><input type=checkbox name=c value=1>"_s, { u"x=first"_s, u"c=1"_s } },
               { u"<input name=x><input type=checkbox name=c value=2>"_s, { u"x=second"_s, u"c=2"_s } },
               { u"<select name=s><option>A</option><option value=b>B</option></select>"_s, { u"s=b"_s } },
               { u"<select name=s><option value=b>B</option><option>A</option></select>"_s, { u"s=A"_s } } }
        << QStringList { u"x=first"_s, u"c=2"_s, u"s=A"_s, u"x=second"_s } << false
        << Shown { u"W <input name=\"x\" value=\"first\" disabled><input type=\"checkbox\" name=\"c\" value=\"1\" "
                   "disabled>"_s,
               u"R <input name=\"x\" value=\"second\" disabled><input type=\"checkbox\" name=\"c\" value=\"2\" "
               "checked disabled>"_s,
               u"R <select name=\"s\" disabled><option selected>A</option><option value=\"b\">B</option></select>"_s,
               u"W <select name=\"s\" disabled><option value=\"b\">B</option><option selected>A</option></select>"_s };

    // The page's own state goes: "checked", "selected", "disabled" and a typed "value" are the
    // student's. A box without a value submits "on"; an option without one its text.
    QTest::newRow("boxes and options, the page's own state replaced")
        << Questions { { u"<input type=radio name=r value=a checked><input type=radio name=r value=b>"
                         "<input type=checkbox name=k disabled><input type=checkbox name=k2 checked>"
                         "<select name=s><option value=x selected>X</option><option disabled>Y &amp; z\n </option>"
                         "</select><input type=hidden name=h value=v><button name=go>Go</button>"_s,
               { u"r=b"_s, u"k=on"_s, u"s=Y & z"_s } } }
        << QStringList { u"r=b"_s, u"k=on"_s, u"s=Y & z"_s, u"h=v"_s } << false
        << Shown { u"R <input type=\"radio\" name=\"r\" value=\"a\" disabled><input type=\"radio\" name=\"r\" "
                   "value=\"b\" checked disabled><input type=\"checkbox\" name=\"k\" checked disabled>"
                   "<input type=\"checkbox\" name=\"k2\" disabled><select name=\"s\" disabled><option value=\"x\">X"
                   "</option><option selected>Y &amp; z\n </option></select><input type=\"hidden\" name=\"h\" "
                   "value=\"v\" disabled><button name=\"go\" disabled>Go</button>"_s };

    // Wrong questions show the right choices outlined and labelled in words, and the first answer
    // line of each typed field and selection list, escaped; right ones show neither.
    QTest::newRow("expected answers beside the wrong questions, escaped")
        << Questions { { u"<input name=t><input type=radio name=r value=a><input type=radio name=r value=b>"
                         "<select name=s><option>1</option><option>2</option></select>"_s,
                           { u"T=<b>&\"1\""_s, u"t=2"_s, u"r=B"_s, u"s=2"_s } },
               { u"<input name=u>"_s, { u"u=ok"_s } } }
        << QStringList { u"t=<i>"_s, u"r=a"_s, u"s=1"_s, u"u=OK"_s } << true
        << Shown { u"W <input name=\"t\" value=\"&lt;i&gt;\" disabled><input type=\"radio\" name=\"r\" value=\"a\" "
                   "checked disabled><input type=\"radio\" name=\"r\" value=\"b\" style=\"outline: 3px solid #008000\" "
                   "disabled><span class=\"review_key\">верный ответ</span><select name=\"s\" disabled><option "
                   "selected>1</option><option>2</option></select>"
                   "<p class=\"review_expected\">Правильный ответ: &lt;b&gt;&amp;&quot;1&quot;; 2</p>"_s,
               u"R <input name=\"u\" value=\"OK\" disabled>"_s };

    // A list's right answer is the option the student reads, not the value it submits; the
    // answer line matches the value without regard to letter case. A value that no option
    // submits is written as it stands.
    const QString meters = u"<select name=m><option value=v>вольтметр</option>"
                           "<option value=a>амперметр &amp; &lt;шунт&gt;\n </option></select>"_s;
    const QString metersShown = u"<select name=\"m\" disabled><option value=\"v\" selected>вольтметр</option>"
                                "<option value=\"a\">амперметр &amp; &lt;шунт&gt;\n </option></select>"_s;
    QTest::newRow("a list's right option by its text, escaped")
        << Questions { { meters, { u"m=A"_s } } } << QStringList { u"m=v"_s } << true
        << Shown { u"W "_s + metersShown
               + u"<p class=\"review_expected\">Правильный ответ: амперметр &amp; &lt;шунт&gt;</p>"_s };
    QTest::newRow("a list's answer that no option submits, as it stands")
        << Questions { { meters, { u"m=<z>"_s } } } << QStringList { u"m=v"_s } << true
        << Shown { u"W "_s + metersShown + u"<p class=\"review_expected\">Правильный ответ: &lt;z&gt;</p>"_s };
}

void TestQuizReviewWriter::answersPutIntoControls()
{
    QFETCH(Questions, questions);
    QFETCH(QStringList, results);
    QFETCH(bool, showExpected);
    QFETCH(Shown, shown);
    QCOMPARE(review(questions, results, showExpected), shown);
}

void TestQuizReviewWriter::marks_data()
{
    // A question's mark, as "R" (right) or "W" (wrong) with the submitted lines that the check
    // counted and the most it can count: "R 2/2"; "extra" when a choice that counts nothing was
    // also made. As in the check, it costs nothing.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QString>("mark");

    const QString typed = u"<input name=t>"_s;
    const QStringList typedAnswers { u"t=30"_s, u"t=30 Ом"_s };
    QTest::newRow("text field: right, in other letter case")
        << typed << typedAnswers << QStringList { u"t=30 ом"_s } << u"R 1/1"_s;
    QTest::newRow("text field: wrong") << typed << typedAnswers << QStringList { u"t=31"_s } << u"W 0/1"_s;
    QTest::newRow("text field: blanks count") << typed << typedAnswers << QStringList { u"t= 30"_s } << u"W 0/1"_s;
    QTest::newRow("text field: left empty") << typed << typedAnswers << QStringList { u"t="_s } << u"W 0/1"_s;
    QTest::newRow("text field: not submitted") << typed << typedAnswers << QStringList() << u"W 0/1"_s;
    QTest::newRow("text field: named by an answer in other letter case")
        << u"<input name=Q1>"_s << QStringList { u"q1=Да"_s } << QStringList { u"Q1=да"_s } << u"R 1/1"_s;
    QTest::newRow("text area: right, Cyrillic capitals")
        << u"<textarea name=a>old</textarea>"_s << QStringList { u"a=Да"_s } << QStringList { u"a=ДА"_s } << u"R 1/1"_s;
    QTest::newRow("text area: wrong") << u"<textarea name=a></textarea>"_s << QStringList { u"a=Да"_s }
                                      << QStringList { u"a=нет"_s } << u"W 0/1"_s;

    const QString boxes = u"<input type=checkbox name=c1 value=1><input type=checkbox name=c2 value=1>"
                          "<input type=checkbox name=c3 value=1>"_s;
    const QStringList boxAnswers { u"c1=1"_s, u"c3=1"_s };
    QTest::newRow("check boxes: the right ones")
        << boxes << boxAnswers << QStringList { u"c1=1"_s, u"c3=1"_s } << u"R 2/2"_s;
    QTest::newRow("check boxes: one missing") << boxes << boxAnswers << QStringList { u"c1=1"_s } << u"W 1/2"_s;
    QTest::newRow("check boxes: one too many")
        << boxes << boxAnswers << QStringList { u"c1=1"_s, u"c2=1"_s, u"c3=1"_s } << u"R 2/2 extra"_s;
    QTest::newRow("check boxes: none ticked") << boxes << boxAnswers << QStringList() << u"W 0/2"_s;
    const QString boxGroup = u"<input type=checkbox name=c value=a><input type=checkbox name=c value=b>"
                             "<input type=checkbox name=c value=c>"_s;
    QTest::newRow("check boxes of one name: the right ones")
        << boxGroup << QStringList { u"c=a"_s, u"c=c"_s } << QStringList { u"c=a"_s, u"c=c"_s } << u"R 2/2"_s;
    QTest::newRow("check boxes of one name: one too many")
        << boxGroup << QStringList { u"c=a"_s, u"c=c"_s } << QStringList { u"c=a"_s, u"c=b"_s, u"c=c"_s }
        << u"R 2/2 extra"_s;
    QTest::newRow("check boxes of one name: one missing")
        << boxGroup << QStringList { u"c=a"_s, u"c=c"_s } << QStringList { u"c=a"_s } << u"W 1/2"_s;
    QTest::newRow("check boxes of one name: none ticked")
        << boxGroup << QStringList { u"c=a"_s, u"c=c"_s } << QStringList() << u"W 0/2"_s;
    QTest::newRow("check box without a value submits on")
        << u"<input type=checkbox name=k>"_s << QStringList { u"k=on"_s } << QStringList { u"k=on"_s } << u"R 1/1"_s;

    const QString radios = u"<input type=radio name=r value=a><input type=radio name=r value=b>"
                           "<input type=radio name=r value=c>"_s;
    QTest::newRow("radio buttons: right")
        << radios << QStringList { u"r=b"_s } << QStringList { u"r=b"_s } << u"R 1/1"_s;
    QTest::newRow("radio buttons: wrong")
        << radios << QStringList { u"r=b"_s } << QStringList { u"r=a"_s } << u"W 0/1 extra"_s;
    QTest::newRow("radio buttons: none chosen") << radios << QStringList { u"r=b"_s } << QStringList() << u"W 0/1"_s;
    // One button of a group can be chosen: two right choices ask for one.
    QTest::newRow("radio buttons: either of two right choices")
        << radios << QStringList { u"r=a"_s, u"r=b"_s } << QStringList { u"r=a"_s } << u"R 1/1"_s;

    const QString list = u"<select name=s><option value=\"\">выберите</option><option value=x>X</option>"
                         "<option>Y &amp; Z</option></select>"_s;
    QTest::newRow("selection list: right, an option by its text")
        << list << QStringList { u"s=Y & Z"_s } << QStringList { u"s=Y & Z"_s } << u"R 1/1"_s;
    QTest::newRow("selection list: wrong")
        << list << QStringList { u"s=Y & Z"_s } << QStringList { u"s=x"_s } << u"W 0/1 extra"_s;
    QTest::newRow("selection list: the prompt left chosen")
        << list << QStringList { u"s=Y & Z"_s } << QStringList { u"s="_s } << u"W 0/1 extra"_s;
    QTest::newRow("selection list: either of two right options")
        << list << QStringList { u"s=x"_s, u"s=Y & Z"_s } << QStringList { u"s=x"_s } << u"R 1/1"_s;
    // A disabled option is never submitted: an answer that names it cannot be given, and a line
    // of it comes from no control of the question.
    QTest::newRow("selection list: the right option disabled")
        << u"<select name=s><option value=a>A</option><option value=b disabled>B</option></select>"_s
        << QStringList { u"s=b"_s } << QStringList { u"s=b"_s } << u"W 0/0"_s;

    QTest::newRow("hidden field: submitted whatever the student does")
        << u"<input type=hidden name=h value=k><input name=t>"_s << QStringList { u"h=k"_s, u"t=1"_s }
        << QStringList { u"h=k"_s, u"t=1"_s } << u"R 2/2"_s;
    // Only the pressed button submits: a question's own button is no answer it asks for.
    QTest::newRow("a named button counts nothing")
        << u"<input name=t><button name=go value=1>Go</button>"_s << QStringList { u"t=1"_s, u"go=1"_s }
        << QStringList { u"t=1"_s } << u"R 1/1"_s;

    // Hostile submissions and questions: a line that no control of the question submits is none
    // of its answers.
    QTest::newRow("a value that no control offers")
        << radios << QStringList { u"r=b"_s } << QStringList { u"r=b"_s, u"r=zzz"_s } << u"R 1/1"_s;
    QTest::newRow("a line without an equals sign, named as a control")
        << radios << QStringList { u"r=b"_s } << QStringList { u"r=b"_s, u"r"_s } << u"R 1/1"_s;
    QTest::newRow("lines of other questions' names are not this question's")
        << radios << QStringList { u"r=b"_s } << QStringList { u"r=b"_s, u"other=1"_s, u"x"_s, u"="_s } << u"R 1/1"_s;
    QTest::newRow("typed fields of one name: both right")
        << u"<input name=t><input name=t>"_s << QStringList { u"t=1"_s, u"t=2"_s } << QStringList { u"t=1"_s, u"t=2"_s }
        << u"R 2/2"_s;
    QTest::newRow("typed fields of one name: one left empty")
        << u"<input name=t><input name=t>"_s << QStringList { u"t=1"_s, u"t=2"_s } << QStringList { u"t=1"_s, u"t="_s }
        << u"W 1/2"_s;
    QTest::newRow("answers that name no control: never right")
        << typed << QStringList { u"x=1"_s } << QStringList { u"t=1"_s, u"x=1"_s } << u"W 0/0"_s;
    QTest::newRow("a disabled field is no control")
        << u"<input name=t disabled>"_s << QStringList { u"t=1"_s } << QStringList() << u"W 0/0"_s;
    QTest::newRow("a field in a disabled field set is no control")
        << u"<fieldset disabled><input name=t></fieldset><input name=u>"_s << QStringList { u"t=1"_s, u"u=1"_s }
        << QStringList { u"u=1"_s } << u"R 1/1"_s;
    QTest::newRow("controls inside a form of the question's own")
        << u"<form action=x><input type=radio name=r value=a><input type=radio name=r value=b></form>"_s
        << QStringList { u"r=b"_s } << QStringList { u"r=b"_s } << u"R 1/1"_s;
}

void TestQuizReviewWriter::marks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, results);
    QFETCH(QString, mark);
    const QuestionMark marked = markQuestion({ text, answers }, results);
    QCOMPARE((marked.right ? u"R "_s : u"W "_s) + QString::number(marked.counted) + u'/'
            + QString::number(marked.possible) + (marked.wrongGiven ? u" extra"_s : QString()),
        mark);
    // The review page shows the same mark, and says of a right question that a choice was extra.
    const ReviewParts parts = reviewParts({ { text, answers } }, results, false);
    QCOMPARE(parts.marks, Marks { mark.section(u' ', 0, 1) });
    QCOMPARE(parts.shown.size(), 1);
    QCOMPARE(
        parts.shown.first().contains(u"class=\"review_extra\""_s), mark.startsWith(u'R') && mark.endsWith(u"extra"));
}

void TestQuizReviewWriter::scoreInTheHead_data()
{
    // The head repeats the results dialog's figures; each question's mark and its share of the
    // check's count, which add up to it.
    QTest::addColumn<Questions>("questions");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QString>("score");
    QTest::addColumn<Marks>("marks");

    const Questions demo { { u"<input type=radio name=q1 value=a><input type=radio name=q1 value=c>"_s, { u"q1=c"_s } },
        { u"<input type=radio name=q2 value=a><input type=radio name=q2 value=b>"_s, { u"q2=b"_s } },
        { u"<input type=checkbox name=q3 value=a><input type=checkbox name=q3 value=b>"
          "<input type=checkbox name=q3 value=c>"_s,
            { u"q3=b"_s } },
        { u"<input type=text name=q4>"_s, { u"q4=30"_s, u"q4=30 Ом"_s } },
        { u"<select name=q5><option value=v>вольтметр</option><option value=a>амперметр</option></select>"_s,
            { u"q5=a"_s } } };
    // A wrong tick beside the right one costs nothing in the check, nor in the marks.
    QTest::newRow("nominal: a quiz of every kind, one tick too many")
        << demo << QStringList { u"q1=c"_s, u"q2=b"_s, u"q3=a"_s, u"q3=b"_s, u"q4=30 ом"_s, u"q5=v"_s }
        << u"Всего заданий: 5. Верно выполненных: 4. Неверно выполненных: 1. Задание выполнено на: 80,00%."_s
        << Marks { u"R 1/1"_s, u"R 1/1"_s, u"R 1/1"_s, u"R 1/1"_s, u"W 0/1"_s };
    QTest::newRow("nominal: all right") << demo
                                        << QStringList { u"q1=c"_s, u"q2=b"_s, u"q3=b"_s, u"q4=30"_s, u"q5=a"_s }
                                        << u"Всего заданий: 5. Верно выполненных: 5. Неверно выполненных: 0. "
                                           "Задание выполнено на: 100,00%."_s
                                        << Marks { u"R 1/1"_s, u"R 1/1"_s, u"R 1/1"_s, u"R 1/1"_s, u"R 1/1"_s };
    // Each right box counts: one question gives two of the dialog's right ones.
    QTest::newRow("two right boxes count two")
        << Questions { { u"<input type=checkbox name=k1><input type=checkbox name=k2>"_s, { u"k1=on"_s, u"k2=on"_s } },
               { u"<input name=t>"_s, { u"t=1"_s } }, { u"<input name=u>"_s, { u"u=1"_s } } }
        << QStringList { u"k1=on"_s, u"k2=on"_s, u"t=0"_s, u"u=0"_s }
        << u"Всего заданий: 3. Верно выполненных: 2. Неверно выполненных: 1. Задание выполнено на: 66,67%."_s
        << Marks { u"R 2/2"_s, u"W 0/1"_s, u"W 0/1"_s };
    // Two questions of one name: the check counts each line against the page's answer lines.
    QTest::newRow("answers swapped between two fields of one name")
        << Questions { { u"<input name=x>"_s, { u"x=1"_s } }, { u"<input name=x>"_s, { u"x=2"_s } } }
        << QStringList { u"x=2"_s, u"x=1"_s }
        << u"Всего заданий: 2. Верно выполненных: 2. Неверно выполненных: 0. Задание выполнено на: 100,00%."_s
        << Marks { u"R 1/1"_s, u"R 1/1"_s };
    QTest::newRow("nothing answered") << Questions { { u"<input name=t>"_s, { u"t=1"_s } } } << QStringList()
                                      << u"Всего заданий: 1. Верно выполненных: 0. Неверно выполненных: 1. "
                                         "Задание выполнено на: 0,00%."_s
                                      << Marks { u"W 0/1"_s };
    QTest::newRow("no questions") << Questions() << QStringList()
                                  << u"Всего заданий: 0. Верно выполненных: 0. Неверно выполненных: 0. "
                                     "Задание выполнено на: 0,00%."_s
                                  << Marks();
}

void TestQuizReviewWriter::scoreInTheHead()
{
    QFETCH(Questions, questions);
    QFETCH(QStringList, results);
    QFETCH(QString, score);
    QFETCH(Marks, marks);
    for (const bool showExpected : { false, true }) {
        const ReviewParts parts = reviewParts(questions, results, showExpected);
        static const QRegularExpression scoreParagraph(u"<p class=\"review_score\">([^<]*)</p>"_s);
        QCOMPARE(scoreParagraph.match(parts.head).captured(1), score);
        // How questions are marked, said before them.
        static const QRegularExpression rule(u"<p class=\"review_rule\">[^<]*«Верно»[^<]*</p>"_s);
        QVERIFY2(rule.match(parts.head).hasMatch(), qPrintable(parts.head));
        QCOMPARE(parts.marks, marks);
        int counted = 0;
        for (const QString &mark : std::as_const(parts.marks))
            counted += mark.section(u' ', 1).section(u'/', 0, 0).toInt();
        QCOMPARE(counted, parts.right);
    }
}

void TestQuizReviewWriter::rightChoicesSaidInWords_data()
{
    QTest::addColumn<Questions>("questions");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<bool>("showExpected");
    QTest::addColumn<int>("keys");

    const Questions choices { { u"<label><input type=radio name=r value=a>A</label><label><input type=radio name=r "
                                "value=b>B</label><input type=checkbox name=k1><input type=checkbox name=k2>"_s,
        { u"r=b"_s, u"k2=on"_s } } };
    QTest::newRow("nominal: a wrong question, the right choices labelled")
        << choices << QStringList { u"r=a"_s } << true << 2;
    QTest::newRow("nominal: marks only, nothing labelled") << choices << QStringList { u"r=a"_s } << false << 0;
    QTest::newRow("nominal: a right question needs no labels")
        << choices << QStringList { u"r=b"_s, u"k2=on"_s } << true << 0;
}

void TestQuizReviewWriter::rightChoicesSaidInWords()
{
    QFETCH(Questions, questions);
    QFETCH(QStringList, results);
    QFETCH(bool, showExpected);
    QFETCH(int, keys);
    const ReviewParts parts = reviewParts(questions, results, showExpected);
    const QString shown = parts.shown.join(QString());
    // Every outlined choice, and only those, is followed by the words.
    QCOMPARE(shown.count(u"outline:"_s), keys);
    QCOMPARE(shown.count(u"верный ответ"_s), keys);
    static const QRegularExpression labelled(
        u"style=\"outline: 3px solid #008000\" disabled><span class=\"review_key\">верный ответ</span>"_s);
    int labelledCount = 0;
    for (const QRegularExpressionMatch &match : labelled.globalMatch(shown))
        labelledCount += match.hasMatch() ? 1 : 0;
    QCOMPARE(labelledCount, keys);
    // The head says how the right answers are marked whenever they are shown.
    QCOMPARE(parts.head.contains(u"<p class=\"review_legend\">"_s), showExpected);
    QCOMPARE(parts.head.contains(u"«верный ответ»"_s), showExpected);
}

QTEST_GUILESS_MAIN(TestQuizReviewWriter)
#include "tst_quizreview.moc"
