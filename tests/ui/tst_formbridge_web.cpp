// The form bridge in the real engine, against what a question file can hold: controls whose names
// hide the form's own properties, and keys that would submit a form the student has not finished.

#include "common/TestSupport.h"
#include "platform/TextFormat.h"
#include "text/Localization.h"
#include "viewer/HtmlViewer.h"
#include "ViewerTestSupport.h"
#include "WebEngineTestMain.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include <memory>

using namespace kelvo;

namespace {

// Wraps a body in a minimal page that declares UTF-8, so that bytes from toUtf8() are read by the
// engine as they were written.
QByteArray utf8Page(const QString &body)
{
    return QByteArrayLiteral("<html><head><meta charset=\"utf-8\"></head><body>") + body.toUtf8()
        + QByteArrayLiteral("</body></html>");
}

// Names that a form or the document answers with a control of that name instead of its own.
const QStringList ShadowingNames = { QStringLiteral("elements"), QStringLiteral("getAttribute"),
    QStringLiteral("action"), QStringLiteral("target"), QStringLiteral("method"), QStringLiteral("enctype"),
    QStringLiteral("encoding"), QStringLiteral("submit"), QStringLiteral("requestSubmit"), QStringLiteral("reset"),
    QStringLiteral("length"), QStringLiteral("item"), QStringLiteral("namedItem"), QStringLiteral("matches"),
    QStringLiteral("localName"), QStringLiteral("tagName"), QStringLiteral("nodeName"), QStringLiteral("name"),
    QStringLiteral("value"), QStringLiteral("type"), QStringLiteral("checked"), QStringLiteral("selected"),
    QStringLiteral("options"), QStringLiteral("disabled"), QStringLiteral("id"), QStringLiteral("children"),
    QStringLiteral("querySelector"), QStringLiteral("hasAttribute"), QStringLiteral("addEventListener"),
    QStringLiteral("dispatchEvent"), QStringLiteral("ownerDocument"), QStringLiteral("constructor"),
    QStringLiteral("toString"), QStringLiteral("valueOf"), QStringLiteral("submitter"), QStringLiteral("forms") };

} // namespace

// One viewer serves every test. Each test loads its own document first, so no test depends on what
// an earlier one left in the page. Each test makes its signal spies after that load, so only the
// test's own clicks and keys are counted.
class TestFormBridge final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void shadowingNames_data();
    void shadowingNames();
    void quizPageWithAShadowingQuestion();
    void unreadableFormIsReportedAndReleased();
    void keysThatDoNotSubmit_data();
    void keysThatDoNotSubmit();
    void keysThatSubmit_data();
    void keysThatSubmit();

private:
    // The viewer is passed as a raw pointer: it stays owned by m_viewer.
    bool load(const QByteArray &document) { return kelvo::test::loadDocument(m_viewer.get(), document); }
    QVariant evaluate(const QString &script) { return kelvo::test::evaluateScript(m_viewer.get(), script); }
    // QTest events go to the view's focus proxy, the widget that takes input for the web view,
    // rather than to the view itself.
    QWidget *renderWidget() { return m_viewer->view()->focusProxy(); }
    QPoint centreOf(const QString &elementId);
    void click(const QString &elementId);

    // Created in initTestCase and reset in cleanupTestCase, so the viewer is destroyed while the
    // test run is still going rather than with the test object.
    std::unique_ptr<THtmlViewer> m_viewer;
};

void TestFormBridge::initTestCase()
{
    m_viewer = std::make_unique<THtmlViewer>();
    m_viewer->resize(800, 600);
    m_viewer->show();
    // Clicks land at element centres that are computed from the layout, so the window must be on
    // screen before any row runs.
    QVERIFY(QTest::qWaitForWindowExposed(m_viewer.get()));
    // A trivial page shows that the engine loads at all, before the first row depends on it.
    QVERIFY(load(utf8Page(QStringLiteral("<p>start</p>"))));
}

void TestFormBridge::cleanupTestCase()
{
    m_viewer.reset();
}

QPoint TestFormBridge::centreOf(const QString &elementId)
{
    // A null point is what click() takes to mean that the element was not found.
    return kelvo::test::elementCentre(m_viewer.get(), elementId);
}

void TestFormBridge::click(const QString &elementId)
{
    const QPoint at = centreOf(elementId);
    // QVERIFY2 in a void helper returns only from the helper. The calling test goes on and fails
    // at its next check, because nothing is submitted.
    QVERIFY2(!at.isNull(), qPrintable(elementId));
    QTest::mouseClick(renderWidget(), Qt::LeftButton, {}, at);
}

// Each name yields five rows: a text field, a check box, a list, a control whose id is the name,
// and the form itself with that name. The shadowing control sits right after the field "a", so its
// line is inserted at index 1. For "submit", the field row expects a=1, submit=v, c=2, r=3, s=o,
// t=x, pressed=p.
void TestFormBridge::shadowingNames_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("lines");

    // Every kind of control around the shadowing one, and a named button, so that each getter of
    // the bridge is read on a form whose property of that name is a control.
    const QString fields = QStringLiteral(
        "<input name=\"a\" value=\"1\">%1<input type=\"checkbox\" name=\"c\" value=\"2\" checked>"
        "<input type=\"radio\" name=\"r\" value=\"3\" checked><select name=\"s\"><option value=\"o\" selected>o"
        "</option></select><textarea name=\"t\">x</textarea>"
        "<input type=\"submit\" id=\"go\" name=\"pressed\" value=\"p\"></form>");
    // The lines in document order. The submit button's pair comes last because it is the button
    // that is clicked.
    const QStringList around = { QStringLiteral("a=1"), QStringLiteral("c=2"), QStringLiteral("r=3"),
        QStringLiteral("s=o"), QStringLiteral("t=x"), QStringLiteral("pressed=p") };
    // Every row submits to ":quest", which the test compares with the reported action.
    const QString form = QStringLiteral("<form action=\":quest\" method=\"post\">");
    for (const QString &name : ShadowingNames) {
        QStringList named = around;
        named.insert(1, name + QStringLiteral("=v"));
        QTest::addRow("robustness: a field named %s", qPrintable(name))
            << form + fields.arg(QStringLiteral("<input name=\"%1\" value=\"v\">").arg(name)) << named;
        // A check box without a value attribute submits "on", as HTML defines.
        QStringList checked = around;
        checked.insert(1, name + QStringLiteral("=on"));
        QTest::addRow("robustness: a check box named %s", qPrintable(name))
            << form + fields.arg(QStringLiteral("<input type=\"checkbox\" name=\"%1\" checked>").arg(name)) << checked;
        // An option without a value attribute submits its text, here "l".
        QStringList listed = around;
        listed.insert(1, name + QStringLiteral("=l"));
        QTest::addRow("robustness: a list named %s", qPrintable(name))
            << form + fields.arg(QStringLiteral("<select name=\"%1\"><option>l</option></select>").arg(name)) << listed;
        // Only the name enters a submission, so a control whose id shadows a property still adds
        // i=w and not the shadowing name.
        QStringList withId = around;
        withId.insert(1, QStringLiteral("i=w"));
        QTest::addRow("robustness: a control with the id %s", qPrintable(name))
            << form + fields.arg(QStringLiteral("<input id=\"%1\" name=\"i\" value=\"w\">").arg(name)) << withId;
        // An image and the form share the name, so the document answers that name with both
        // elements. The form keeps its usual fields, and the lines are the plain six.
        QTest::addRow("robustness: the form itself named %s", qPrintable(name))
            << QStringLiteral("<img name=\"%1\" src=\"x.gif\"><form action=\":quest\" method=\"post\" name=\"%1\">")
                    .arg(name)
                + fields.arg(QString())
            << around;
    }
}

// One click on "go" must give exactly one submission, with the expected action and lines, and no
// report that the form was unreadable.
void TestFormBridge::shadowingNames()
{
    QFETCH(QString, form);
    QFETCH(QStringList, lines);

    QVERIFY(load(utf8Page(form)));
    QSignalSpy submitted(m_viewer.get(), &THtmlViewer::formSubmitted);
    QSignalSpy unreadable(m_viewer.get(), &THtmlViewer::formUnreadable);
    click(QStringLiteral("go"));
    // If no submission comes, the failure shows the reason from formUnreadable's second argument,
    // or nothing when none was reported.
    QVERIFY2(
        submitted.wait(10000), qPrintable(unreadable.isEmpty() ? QString() : unreadable.constFirst().at(1).toString()));
    QCOMPARE(submitted.size(), 1);
    // submissionAt reads the submission out of the spy's recorded arguments.
    const FormSubmission submission = kelvo::test::submissionAt(submitted);
    QCOMPARE(submission.action, QStringLiteral(":quest"));
    QCOMPARE(submission.lines, lines);
    QCOMPARE(unreadable.size(), 0);
}

// The page is built from the application's own quiz head, question rule and footer, and encoded
// with windowsText. The head gets a title and a number, and the button ids come from those texts.
void TestFormBridge::quizPageWithAShadowingQuestion()
{
    // A quiz page as the quiz generation writes it, with a question that names its fields after
    // the form's properties: both buttons keep working.
    QVERIFY(load(kelvo::test::windowsText(kelvo::format(Texts::QuizPageHead, { QStringLiteral("Тест"), qint64(1) })
        + QStringLiteral("Вопрос <input name=\"elements\" value=\"1\"><input name=\"getAttribute\" value=\"2\">"
                         "<input type=\"checkbox\" name=\"submit\" value=\"3\" checked>")
        + Texts::QuestionRule + Texts::QuizPageFooter)));
    // Each click is read at submitted.size() - 1, the latest submission. The return click's lines
    // are not checked, only its action.
    QSignalSpy submitted(m_viewer.get(), &THtmlViewer::formSubmitted);
    click(QStringLiteral("return_button"));
    QVERIFY(submitted.wait(10000));
    QCOMPARE(kelvo::test::submissionAt(submitted, submitted.size() - 1).action, QStringLiteral(":return"));
    click(QStringLiteral("submit_button"));
    QVERIFY(submitted.wait(10000));
    QCOMPARE(kelvo::test::submissionAt(submitted, submitted.size() - 1).action, QStringLiteral(":quest"));
    // The checked box named "submit" still submits as submit=3, after the other two fields, in
    // document order.
    QCOMPARE(kelvo::test::submissionAt(submitted, submitted.size() - 1).lines,
        QStringList({ QStringLiteral("elements=1"), QStringLiteral("getAttribute=2"), QStringLiteral("submit=3") }));
}

// The form is submitted once while a built-in throws, and once after the built-in is restored.
void TestFormBridge::unreadableFormIsReportedAndReleased()
{
    // The submit button has no name, so a good submission holds only a=1.
    QVERIFY(load(utf8Page(QStringLiteral("<form action=\":quest\"><input name=\"a\" value=\"1\">"
                                         "<input type=\"submit\" id=\"go\"></form>"))));
    QSignalSpy submitted(m_viewer.get(), &THtmlViewer::formSubmitted);
    QSignalSpy unreadable(m_viewer.get(), &THtmlViewer::formUnreadable);
    // A fault while the form is read, in the bridge's own world (as a fault of the engine would be).
    QVERIFY(evaluate(QStringLiteral("window.kelvoIndexOf = Array.prototype.indexOf; Array.prototype.indexOf = "
                                    "function () { throw new Error('cannot read this form'); }; true"))
                .toBool());
    // The original indexOf is kept on window.kelvoIndexOf so that the later script can put it
    // back. Each script ends in true, so QVERIFY sees that it ran to the end.
    click(QStringLiteral("go"));
    QVERIFY(unreadable.wait(10000));
    // formUnreadable carries the action first and the error text second.
    QCOMPARE(unreadable.constFirst().at(0).toString(), QStringLiteral(":quest"));
    QVERIFY(unreadable.constFirst().at(1).toString().contains(QStringLiteral("cannot read this form")));
    QCOMPARE(submitted.size(), 0);

    // The bridge is not left busy: once the fault is gone, the same form submits.
    QVERIFY(evaluate(QStringLiteral("Array.prototype.indexOf = window.kelvoIndexOf; true")).toBool());
    // The same form with the same button: a submission now shows that the failed read left nothing
    // held.
    click(QStringLiteral("go"));
    QVERIFY(submitted.wait(10000));
    QCOMPARE(kelvo::test::submissionAt(submitted).lines, QStringList { QStringLiteral("a=1") });
}

// Each row focuses one control by its id and presses Enter on it. HTML would submit a form on
// Enter in a text, untyped or number field, and these rows expect no submission.
void TestFormBridge::keysThatDoNotSubmit_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");

    QTest::newRow("input: Enter in a text field") << QStringLiteral("text") << int(Qt::Key_Return);
    QTest::newRow("input: Enter of the keypad in a text field") << QStringLiteral("text") << int(Qt::Key_Enter);
    QTest::newRow("input: Enter in a field without a type") << QStringLiteral("plain") << int(Qt::Key_Return);
    QTest::newRow("input: Enter in a number field") << QStringLiteral("number") << int(Qt::Key_Return);
    QTest::newRow("input: Enter on a check box") << QStringLiteral("box") << int(Qt::Key_Return);
    QTest::newRow("input: Enter on a radio button") << QStringLiteral("radio") << int(Qt::Key_Return);
    QTest::newRow("input: Enter in a list box") << QStringLiteral("list") << int(Qt::Key_Return);
}

// The zero count is checked before the button is pressed. The later submission proves that the
// form itself works, so the zero comes from the key and not from a broken page.
void TestFormBridge::keysThatDoNotSubmit()
{
    QFETCH(QString, focused);
    QFETCH(int, key);

    QVERIFY(load(utf8Page(QStringLiteral(
        "<form action=\":quest\"><input type=\"text\" name=\"t\" id=\"text\"><input name=\"p\" id=\"plain\">"
        "<input type=\"number\" name=\"n\" id=\"number\"><input type=\"checkbox\" name=\"b\" id=\"box\">"
        "<input type=\"radio\" name=\"r\" value=\"1\" id=\"radio\">"
        "<select name=\"l\" size=\"2\" id=\"list\"><option>1</option><option>2</option></select>"
        "<input type=\"submit\" id=\"go\" value=\"Check\"></form>"))));
    QSignalSpy submitted(m_viewer.get(), &THtmlViewer::formSubmitted);
    // The same script focuses the control and reads back the active element's id, so a control
    // that could not take the focus fails here.
    QVERIFY(evaluate(QStringLiteral("document.getElementById('%1').focus(); document.activeElement.id").arg(focused))
                .toString()
        == focused);
    // focus() in the script moves only the page's focus. The widget also needs Qt's keyboard focus
    // for the key that follows.
    renderWidget()->setFocus();
    QTest::keyClick(renderWidget(), Qt::Key(key));
    // No signal marks a submission that never comes, so the test waits a fixed time before it
    // counts.
    QTest::qWait(500);
    QCOMPARE(submitted.size(), 0);

    // The form still submits when its button is pressed.
    click(QStringLiteral("go"));
    QVERIFY(submitted.wait(10000));
    QCOMPARE(submitted.size(), 1);
}

// The text field holds "typed" and the cleared text area holds "", so both rows submit t=typed and
// a=. Only the button with a name adds its own pair: "go" has no name and adds none, while "named"
// adds b=pressed.
void TestFormBridge::keysThatSubmit_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("nominal: Enter on the focused submit button") << QStringLiteral(
        "go") << int(Qt::Key_Return) << QStringList { QStringLiteral("t=typed"), QStringLiteral("a=") };
    QTest::newRow("nominal: Space on the focused submit button") << QStringLiteral(
        "go") << int(Qt::Key_Space) << QStringList { QStringLiteral("t=typed"), QStringLiteral("a=") };
    QTest::newRow("nominal: Enter on a focused named button")
        << QStringLiteral("named") << int(Qt::Key_Return)
        << QStringList { QStringLiteral("t=typed"), QStringLiteral("a="), QStringLiteral("b=pressed") };
}

// The text field is filled by real keys, Enter in the text area is checked to submit nothing, and
// then the focused button gets the key under test.
void TestFormBridge::keysThatSubmit()
{
    QFETCH(QString, focused);
    QFETCH(int, key);
    QFETCH(QStringList, lines);

    QVERIFY(load(utf8Page(QStringLiteral("<form action=\":quest\"><input name=\"t\" id=\"text\">"
                                         "<textarea name=\"a\" id=\"area\"></textarea>"
                                         "<input type=\"submit\" id=\"go\" value=\"Check\">"
                                         "<button name=\"b\" value=\"pressed\" id=\"named\">Named</button></form>"))));
    // Typed as a student types: Enter in the text area breaks its line, and submits nothing.
    click(QStringLiteral("text"));
    QTest::keyClicks(renderWidget(), QStringLiteral("typed"));
    click(QStringLiteral("area"));
    // The spy is made after the typing, so it counts only the Enter in the text area and the key
    // under test.
    QSignalSpy submitted(m_viewer.get(), &THtmlViewer::formSubmitted);
    QTest::keyClick(renderWidget(), Qt::Key_Return);
    // The line break shows that the engine handled the Enter as text. Only after it has appeared
    // does the zero count below mean anything.
    QTRY_COMPARE(evaluate(QStringLiteral("document.getElementById('area').value")).toString(), QStringLiteral("\n"));
    QCOMPARE(submitted.size(), 0);
    // The area is emptied so that the expected lines end in a=.
    QVERIFY(evaluate(QStringLiteral("document.getElementById('area').value = ''; true")).toBool());

    // The control is focused by script, as in the rows that must not submit, and the returned id
    // confirms it.
    QVERIFY(evaluate(QStringLiteral("document.getElementById('%1').focus(); document.activeElement.id").arg(focused))
                .toString()
        == focused);
    QTest::keyClick(renderWidget(), Qt::Key(key));
    // A single submission, whose lines include the button's pair only when that button has a name.
    QVERIFY(submitted.wait(10000));
    QCOMPARE(submitted.size(), 1);
    QCOMPARE(kelvo::test::submissionAt(submitted).lines, lines);
}

KELVO_WEBENGINE_TEST_MAIN(TestFormBridge)

#include "tst_formbridge_web.moc"
