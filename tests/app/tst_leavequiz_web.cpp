// Leaving a quiz before checking it: every way back to the menu (Esc, "Меню", Backspace, the
// quiz's own return button) asks first once the student has given an answer, and "Нет" keeps
// the quiz on screen with the answers as they were. A quiz as it was drawn, a document that is
// not a quiz and a checked quiz's review are left at once.

#include "../ui/ViewerTestSupport.h"
#include "../ui/WebEngineTestMain.h"
#include "app/MainForm.h"
#include "common/TestSupport.h"
#include "labwork/LabWork.h"
#include "labwork/TaskChapter.h"
#include "MainFormTestSupport.h"
#include "text/Localization.h"
#include "ui/HtmlPage.h"
#include "ui/ResultsDlg.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

using namespace kelvo;
using namespace kelvo::test;
using namespace Qt::StringLiterals;

namespace {

enum Chapter { Intro, Quiz };

const QByteArray Descriptor = "[Header]\nTitle=Lab\n"
                              "[intro]\nType=Information\nTitle=Intro\nIdentifier=1\nDocument=intro.htm\n"
                              "[quiz]\nType=Examination\nTitle=Quiz\nIdentifier=2\nQuestions=3\nReview=1\n";

// What the student does to the page before leaving, in the page's own terms.
const QString ChooseB = u"document.querySelector('input[name=q1][value=b]').checked = true"_s;
const QString TypeFive = u"document.querySelector('input[name=t2]').value = '5'"_s;
const QString PickY = u"document.querySelector('select[name=s3]').value = 'y'"_s;
const QString TypeAndErase = u"const f = document.querySelector('input[name=t2]'); f.value = '5'; f.value = ''"_s;
const QString TypeNote = u"document.querySelector('input[name=note]').value = 'mine'"_s;

enum class Way { Escape, MenuButton, Backspace, ReturnButton };
enum class Reply { None, Yes, No };

// Whether what the student entered is still on the page.
QString stillEntered(const QString &entered)
{
    if (entered == ChooseB)
        return u"document.querySelector('input[name=q1][value=b]').checked"_s;
    if (entered == TypeFive)
        return u"document.querySelector('input[name=t2]').value === '5'"_s;
    return u"document.querySelector('select[name=s3]').value === 'y'"_s;
}

// The questions the program asked and the results it showed.
struct Asked
{
    Reply reply = Reply::None;
    int times = 0;
    QString text;
    int results = 0;
};

} // namespace

Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(Reply)

class TestLeaveQuiz final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_descriptor;
    std::unique_ptr<TMainForm> m_form;
    std::unique_ptr<TResultsDlg> m_results;

    THtmlViewer *viewer() const { return viewerOf(*m_form); }
    bool open(int chapter);
    void leave(Way way);
    std::shared_ptr<Asked> answerQuestions(Reply reply);
    bool menuShown() const { return pagesOf(*m_form)->currentWidget() == menuPageOf(*m_form); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void leaving_data();
    void leaving();
    void reviewIsLeftAtOnce();
};

void TestLeaveQuiz::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QDir lab(m_dir.path());
    m_descriptor = writeFile(lab, u"labwork.lbw"_s, Descriptor);
    writeFile(lab, u"intro.htm"_s,
        "<html><body><p>Intro</p><form action=\"notes.htm\"><input name=note>"
        "<input type=submit value=Read></form></body></html>");
    writeFile(lab, u"c002.q001.vA.q"_s,
        "<p>Q1</p><input type=radio name=q1 value=a><input type=radio name=q1 value=b>\n<!--END-->\nq1=b\n");
    writeFile(lab, u"c002.q002.vA.q"_s, "<p>Q2</p><input name=t2>\n<!--END-->\nt2=5\n");
    // The list's first entry is chosen without being marked so.
    writeFile(lab, u"c002.q003.vA.q"_s,
        "<p>Q3</p><select name=s3><option value=x>x</option><option value=y>y</option></select>\n"
        "<!--END-->\ns3=y\n");
}

void TestLeaveQuiz::init()
{
    m_form = std::make_unique<TMainForm>(QStringList { m_descriptor });
    QVERIFY(!m_form->StartupFailed());
    m_results = std::make_unique<TResultsDlg>(m_form.get());
    m_form->setResultsDialog(m_results.get());
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestLeaveQuiz::cleanup()
{
    m_results.reset();
    m_form.reset();
}

// Opens a chapter as its menu button does and waits until its document has parsed.
bool TestLeaveQuiz::open(int chapter)
{
    m_form->LabWork()->SelectChapter(chapter);
    m_form->OpenCurrentChapter();
    return pagesOf(*m_form)->currentWidget() == htmlPageOf(*m_form)
        && QTest::qWaitFor(
            [this] {
                return evaluateScript(viewer(), u"document.readyState === 'complete' && document.forms.length > 0"_s)
                    .toBool();
            },
            20000);
}

void TestLeaveQuiz::leave(Way way)
{
    // A dialog closed a moment ago may still hold the activation; shortcuts answer in the active window.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QWidget *render = viewer()->view()->focusProxy();
    switch (way) {
    case Way::Escape:
        render->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(render, Qt::Key_Escape);
        break;
    case Way::MenuButton:
        QTest::mouseClick(htmlPageOf(*m_form)->btMenu, Qt::LeftButton);
        break;
    case Way::Backspace:
        // Backspace in a field edits it; on the page itself it goes back.
        evaluateScript(viewer(), u"document.activeElement && document.activeElement.blur(); true"_s);
        render->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(render, Qt::Key_Backspace);
        break;
    case Way::ReturnButton:
        viewer()->page()->runJavaScript(
            u"(() => { const f = document.querySelector('form[action=\":return\"]'); f.requestSubmit(); })()"_s,
            QWebEngineScript::ApplicationWorld);
        break;
    }
}

// Watches for the program's question and answers it as `reply` says; the results dialog is
// closed and counted.
std::shared_ptr<Asked> TestLeaveQuiz::answerQuestions(Reply reply)
{
    auto asked = std::make_shared<Asked>();
    asked->reply = reply;
    auto *timer = new QTimer(m_form.get());
    connect(timer, &QTimer::timeout, timer, [this, asked] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal == m_results.get()) {
            ++asked->results;
            m_results->accept();
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            ++asked->times;
            asked->text = box->text();
            box->done(asked->reply == Reply::Yes ? QMessageBox::Yes : QMessageBox::No);
        }
    });
    timer->start(20);
    return asked;
}

void TestLeaveQuiz::leaving_data()
{
    QTest::addColumn<int>("chapter");
    QTest::addColumn<QString>("entered"); // what the student did on the page; empty: nothing
    QTest::addColumn<Way>("way");
    QTest::addColumn<Reply>("reply"); // None: the program must not ask

    QTest::newRow("quiz as drawn, Esc: menu at once") << int(Quiz) << QString() << Way::Escape << Reply::None;
    QTest::newRow("quiz as drawn, return button: menu at once")
        << int(Quiz) << QString() << Way::ReturnButton << Reply::None;
    QTest::newRow("typed and erased again: nothing to lose") << int(Quiz) << TypeAndErase << Way::Escape << Reply::None;
    QTest::newRow("a choice made, Esc, \"Нет\": the quiz stays") << int(Quiz) << ChooseB << Way::Escape << Reply::No;
    QTest::newRow("a field typed, \"Меню\", \"Нет\"") << int(Quiz) << TypeFive << Way::MenuButton << Reply::No;
    QTest::newRow("a list entry chosen, Backspace, \"Нет\"") << int(Quiz) << PickY << Way::Backspace << Reply::No;
    QTest::newRow("a choice made, return button, \"Нет\"") << int(Quiz) << ChooseB << Way::ReturnButton << Reply::No;
    QTest::newRow("a field typed, Esc, \"Да\": menu, nothing checked")
        << int(Quiz) << TypeFive << Way::Escape << Reply::Yes;
    QTest::newRow("a choice made, return button, \"Да\"") << int(Quiz) << ChooseB << Way::ReturnButton << Reply::Yes;
    QTest::newRow("a document's field typed, Esc: only quizzes ask")
        << int(Intro) << TypeNote << Way::Escape << Reply::None;
}

void TestLeaveQuiz::leaving()
{
    QFETCH(int, chapter);
    QFETCH(QString, entered);
    QFETCH(Way, way);
    QFETCH(Reply, reply);

    QVERIFY(open(chapter));
    if (!entered.isEmpty())
        evaluateScript(viewer(), entered + u"; true"_s);
    QSignalSpy checked(m_form.get(), &TMainForm::answersChecked);
    const std::shared_ptr<Asked> asked = answerQuestions(reply);
    leave(way);

    if (reply == Reply::None) {
        // A question would have been answered "Нет", and the quiz would have stayed.
        QTRY_VERIFY(menuShown());
        QCOMPARE(asked->times, 0);
    } else {
        QTRY_COMPARE(asked->times, 1);
        QCOMPARE(asked->text, Texts::LeaveUncheckedQuiz);
        if (reply == Reply::No) {
            QTest::qWait(200);
            QVERIFY(!menuShown());
            QCOMPARE(m_form->LabWork()->CurrentIndex, chapter);
            QVERIFY2(evaluateScript(viewer(), stillEntered(entered)).toBool(), "the answer is still there");
            // Asked again, the student may still go.
            asked->reply = Reply::Yes;
            leave(Way::Escape);
            QTRY_COMPARE(asked->times, 2);
            QTRY_VERIFY(menuShown());
        } else {
            QTRY_VERIFY(menuShown());
        }
    }
    QVERIFY(checked.isEmpty());
    QCOMPARE(asked->results, 0);
    QVERIFY2(!m_form->LabWork()->Chapters().Items(chapter)->Passed, "leaving passes nothing");
}

// The review of a checked quiz holds nothing to lose: Esc leaves it at once.
void TestLeaveQuiz::reviewIsLeftAtOnce()
{
    QVERIFY(open(Quiz));
    const std::shared_ptr<Asked> asked = answerQuestions(Reply::No);
    evaluateScript(viewer(), ChooseB + u"; document.querySelector('form[action=\":quest\"]').requestSubmit(); true"_s);
    QTRY_COMPARE(asked->results, 1);
    QTRY_VERIFY(evaluateScript(viewer(), u"!!document.querySelector('div.review_right, div.review_wrong')"_s).toBool());
    leave(Way::Escape);
    QTRY_VERIFY(menuShown());
    QCOMPARE(asked->times, 0);
}

KELVO_WEBENGINE_TEST_MAIN(TestLeaveQuiz)
#include "tst_leavequiz_web.moc"
