/*
 * Tests one THtmlViewer, shown once for the whole run through ViewerPages on a temporary lab
 * folder, for what it does with documents: how texts, encodings and titles come out, which local
 * files it serves, that scripts never run, that nothing reaches the network, and how form
 * submissions reach formSubmitted as name=value lines. initTestCase writes the lab folder and a
 * few files just above it. Most tests then load their own document into the shared viewer with
 * load() and inspect it with evaluate() script probes. They also use mouse clicks at element
 * centres and key presses sent to the render widget. init empties the list of URLs handed to the
 * outside browser before each test, so every test sees only its own. warmUpWaitsForTheWindow alone
 * builds a viewer of its own.
 */
#include "common/TestSupport.h"
#include "platform/TextFormat.h"
#include "text/Localization.h"
#include "ui/HtmlPage.h"
#include "viewer/HtmlViewer.h"
#include "viewer/LabScheme.h"
#include "ViewerPages.h"
#include "ViewerTestSupport.h"
#include "WebEngineTestMain.h"

#include <QDir>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <memory>

using namespace kelvo;

using kelvo::test::writeFile;

namespace {

// A 1 x 1 GIF picture.
const QByteArray TinyGif = QByteArray::fromHex("47494638396101000100800000ff000000000021f90400000000002c00000000"
                                               "010001000002024401003b");

// Encodes the fragment as UTF-8 and wraps it in a page whose meta tag declares that charset, so
// encoding detection plays no part in the rows that use it.
QByteArray utf8Page(const QString &body)
{
    return QByteArrayLiteral("<html><head><meta charset=\"utf-8\"></head><body>") + body.toUtf8()
        + QByteArrayLiteral("</body></html>");
}

} // namespace

// The viewer, its page stack and the temporary folder live for the whole run. The raw pointers are
// copies taken from m_view after it has shown the pages and are not deleted here.
class TestHtmlViewer final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void document_data();
    void document();
    void submissionLines_data();
    void submissionLines();
    void clickOnReadConfirmationReportsAfterTheClick();
    void receiverMayLoadAnotherDocument();
    void secondClickWhileHandledIsDropped();
    void arrowAndPageKeysScroll();
    void links();
    void backToFormerDocumentsIsRefused();
    void downloadsAreCancelled();
    void noNetworkRequest();
    void pageLooksRight();
    void warmUpWaitsForTheWindow();

private:
    bool load(const QByteArray &document);
    QVariant evaluate(const QString &script);
    QPoint centreOf(const QString &elementId);
    void click(const QString &elementId);
    // Mouse and key events go to the view's focus proxy, the widget that carries the rendered
    // page, because events sent to the view itself do not reach the page.
    QWidget *renderWidget() { return m_viewer->view()->focusProxy(); }

    // Root of all files the tests write; it and everything in it are removed when the test object
    // is destroyed.
    QTemporaryDir m_dir;
    QString m_lab;
    // Absolute path of a picture one level above the lab folder, used to check that the viewer
    // serves nothing outside that folder.
    QString m_outside;
    QStackedWidget *m_pages = nullptr;
    THtmlPage *m_htmlPage = nullptr;
    THtmlViewer *m_viewer = nullptr;
    QWidget *m_otherPage = nullptr;
    kelvo::test::ViewerPages m_view;
};

void TestHtmlViewer::initTestCase()
{
    // Every later step writes into this folder, so the run stops here if it could not be created.
    QVERIFY(m_dir.isValid());
    const QDir root(m_dir.path());
    m_lab = root.absoluteFilePath(QStringLiteral("lab"));
    QVERIFY(root.mkpath(QStringLiteral("lab")));
    const QDir lab(m_lab);
    // Stored under a lower-case path so that rows naming it in another letter case, or with a
    // backslash, show whether the lookup ignores both.
    writeFile(lab, QStringLiteral("pictures/fig1.gif"), TinyGif);
    writeFile(lab, QStringLiteral("style.css"), "body { background-color: rgb(250, 240, 200); }");
    // A small archive, linked in another letter case by downloadsAreCancelled to start a download.
    writeFile(lab, QStringLiteral("data.zip"), QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    // A second lab document, reached by links in links() and backToFormerDocumentsIsRefused; its
    // form has the action "own" and one field n=v.
    writeFile(lab, QStringLiteral("second.htm"),
        "<html><body><p id=\"second\">second</p><form action=\"own\"><input name=\"n\" value=\"v\">"
        "<input type=\"submit\" id=\"go\"></form></body></html>");
    // writeFile returns the path of the written file, which the security rows turn into a file URL
    // and a bare absolute path.
    m_outside = writeFile(root, QStringLiteral("outside.gif"), TinyGif);
    // Its background colour differs from style.css, so a probe can tell whether this sheet above
    // the lab folder was applied.
    writeFile(root, QStringLiteral("outside.css"), "body { background-color: rgb(9, 9, 9); }");

    // The pointers below are copied only after the pages are shown, since a failing QVERIFY leaves
    // this function at once.
    QVERIFY(m_view.show(m_lab));
    m_pages = m_view.pages.get();
    m_otherPage = m_view.otherPage;
    m_htmlPage = m_view.htmlPage;
    m_viewer = m_view.viewer;
}

void TestHtmlViewer::cleanupTestCase()
{
    // Releases the page stack, and the widgets it holds, at the end of the run rather than when
    // the test object goes away.
    m_view.pages.reset();
}

void TestHtmlViewer::init()
{
    // links() compares the whole list of opened URLs, so entries left by an earlier test would
    // make it fail.
    m_view.browser.opened.clear();
}

bool TestHtmlViewer::load(const QByteArray &document)
{
    // Loads the bytes as the viewer's current document and returns whether loading succeeded;
    // every probe afterwards sees this document.
    return kelvo::test::loadDocument(m_viewer, document);
}

QVariant TestHtmlViewer::evaluate(const QString &script)
{
    return kelvo::test::evaluateScript(m_viewer, script);
}

QPoint TestHtmlViewer::centreOf(const QString &elementId)
{
    return kelvo::test::elementCentre(m_viewer, elementId);
}

// A null point means the element was not found or has no layout. QVERIFY2 then fails the test and
// returns from this helper only, so no click is sent.
void TestHtmlViewer::click(const QString &elementId)
{
    const QPoint at = centreOf(elementId);
    QVERIFY2(!at.isNull(), qPrintable(elementId));
    QTest::mouseClick(renderWidget(), Qt::LeftButton, {}, at);
}

void TestHtmlViewer::document_data()
{
    // Each row gives raw document bytes and a script that must evaluate to exactly true once they
    // are shown.
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("probe");

    QTest::newRow("nominal: document with </body>")
        << QByteArray("<html><body><p id=\"p\">text</p>" + Texts::ReadConfirmationForm.toUtf8() + "</body></html>")
        << QStringLiteral("document.getElementById('p').textContent === 'text' && document.forms.length === 1");
    // The form text comes before the opening html tag and the closing body tag is missing, yet the
    // page must still hold the paragraph and exactly one form.
    QTest::newRow("nominal: form first, document without </body>")
        << QByteArray(Texts::ReadConfirmationForm.toUtf8() + "<html><body><p id=\"p\">text</p>")
        << QStringLiteral("document.getElementById('p').textContent === 'text' && document.forms.length === 1");
    // No bytes at all must still give a document with a body, not a failed load.
    QTest::newRow("robustness: empty document") << QByteArray() << QStringLiteral("document.body !== null");

    // Lines are appended until the size reaches at least 3 × 1024 × 1024 bytes. Then a marked last
    // paragraph follows, and the probe finds it only if nothing was cut off.
    QByteArray large = "<html><body>";
    while (large.size() < 3 * 1024 * 1024)
        large += "<p>A line of a long document, to go beyond the two megabytes that setHtml takes.</p>\r\n";
    large += "<p id=\"last\">end</p></body></html>";
    QTest::newRow("robustness: 3 MB document") << large << QStringLiteral("document.getElementById('last') !== null");

    // The bytes carry no charset declaration; the probe requires the viewer to detect the encoding
    // as windows-1251 and show the Cyrillic text unchanged.
    QTest::newRow("nominal: Windows-1251 without a declaration")
        << kelvo::test::windowsText(QStringLiteral("<html><body><p id=\"p\">Лабораторная работа №1</p></body></html>"))
        << QStringLiteral("document.getElementById('p').textContent === 'Лабораторная работа №1'"
                          " && document.characterSet === 'windows-1251'");
    // The head is built from the same template as the quiz page, filled through kelvo::format with
    // a title and a number, then encoded as Windows-1251.
    QTest::newRow("nominal: Windows-1251 declared as the quiz page does")
        << kelvo::test::windowsText(kelvo::format(Texts::QuizPageHead, { QStringLiteral("Тест"), qint64(1) })
               + QStringLiteral("<p id=\"p\">Ответ</p>"))
        << QStringLiteral("document.getElementById('p').textContent === 'Ответ'");
    // The check mark lies outside the Cyrillic range, so it comes out right only if the declared
    // UTF-8 is honoured.
    QTest::newRow("nominal: UTF-8 declared") << utf8Page(QStringLiteral("<p id=\"p\">Ёлка ✓</p>"))
                                             << QStringLiteral("document.getElementById('p').textContent === 'Ёлка ✓'"
                                                               " && document.characterSet === 'UTF-8'");

    // A screen reader names a document by its title; one without a title is named by its first heading.
    QTest::newRow("nominal: untitled, named by its first heading")
        << utf8Page(QStringLiteral("<p>x</p><h2> Разбор\n попытки </h2><h1>Тест</h1>"))
        << QStringLiteral("document.title === 'Разбор попытки'");
    // A title the document sets itself must not be replaced by its heading.
    QTest::newRow("nominal: a title of its own stays") << QByteArray(
        "<html><head><meta charset=\"utf-8\"><title>Закон Ома</title></head><body><h1>Теория</h1></body></html>")
                                                       << QStringLiteral("document.title === 'Закон Ома'");
    // With neither title nor heading the title stays empty. In the row above, the whitespace of
    // the heading is collapsed and trimmed (" Разбор\n попытки " gives "Разбор попытки"), and the
    // first heading in document order is taken even though a later one is h1.
    QTest::newRow("robustness: untitled without a heading")
        << utf8Page(QStringLiteral("<p>x</p>")) << QStringLiteral("document.title === ''");
    // naturalWidth is 1 only when the 1 × 1 picture was really loaded from pictures/fig1.gif; a
    // picture that failed to load reports 0.
    QTest::newRow("nominal: picture named in another letter case, with a backslash")
        << utf8Page(QStringLiteral("<img id=\"i\" src=\"Pictures\\Fig1.GIF\">"))
        << QStringLiteral("document.getElementById('i').naturalWidth === 1");
    // Both the rel value and the file name differ in case; the probe passes only when the colour
    // from style.css was applied.
    QTest::newRow("nominal: style sheet named in another letter case") << QByteArray(
        "<html><head><link rel=\"StyleSheet\" type=\"text/css\" href=\"STYLE.CSS\"></head><body>x</body>"
        "</html>") << QStringLiteral("getComputedStyle(document.body).backgroundColor === 'rgb(250, 240, 200)'");

    const QString outsideUrl = QUrl::fromLocalFile(m_outside).toString();
    const QString outsideCss
        = QUrl::fromLocalFile(QDir(m_dir.path()).absoluteFilePath(QStringLiteral("outside.css"))).toString();
    // Four spellings of "one folder up": plain, with a backslash, with percent-encoded dots and
    // with an encoded backslash. Each picture must stay unloaded, with width 0.
    QTest::newRow("security: picture above the lab folder")
        << utf8Page(QStringLiteral("<img id=\"i\" src=\"../outside.gif\"><img id=\"j\" src=\"..\\outside.gif\">"
                                   "<img id=\"k\" src=\"%2e%2e/outside.gif\"><img id=\"l\" src=\"..%5Coutside.gif\">"))
        << QStringLiteral("['i', 'j', 'k', 'l'].every(id => document.getElementById(id).naturalWidth === 0)");
    // A style sheet by file URL, a picture by file URL and a picture by bare absolute path, all
    // outside the lab folder; none may load or apply.
    QTest::newRow("security: file URLs and absolute paths")
        << utf8Page(QStringLiteral("<link rel=\"stylesheet\" href=\"%1\"><img id=\"i\" src=\"%2\">"
                                   "<img id=\"j\" src=\"%3\">")
                        .arg(outsideCss, outsideUrl, m_outside))
        << QStringLiteral("document.getElementById('i').naturalWidth === 0"
                          " && document.getElementById('j').naturalWidth === 0"
                          " && getComputedStyle(document.body).backgroundColor !== 'rgb(9, 9, 9)'");

    // Any script that runs would set this attribute, so notRun is true only if no script ran at
    // all.
    const QString mark = QStringLiteral("document.documentElement.setAttribute('data-ran', 'yes')");
    const QString notRun = QStringLiteral("!document.documentElement.hasAttribute('data-ran')");
    QTest::newRow("security: script element") << utf8Page(QStringLiteral("<script>%1</script>x").arg(mark)) << notRun;
    // Neither the body's onload nor the onerror of a picture that cannot be found may run.
    QTest::newRow("security: event attributes") << QByteArray("<html><body onload=\"" + mark.toUtf8()
        + "\"><img src=\"missing.gif\" onerror=\"" + mark.toUtf8() + "\"></body></html>")
                                                << notRun;
    // An SVG holds both an onload attribute and a script element, and neither may run.
    QTest::newRow("security: script inside svg") << utf8Page(
        QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" onload=\"%1\"><script>%1</script>"
                       "<circle r=\"5\"/></svg>")
            .arg(mark)) << notRun;
    // The frame's script would mark the parent document, so a run inside the inline frame would
    // also show in the probe.
    QTest::newRow("security: script in an inline frame")
        << utf8Page(QStringLiteral("<iframe srcdoc=\"<script>parent.%1</script>\"></iframe>").arg(mark)) << notRun;
}

void TestHtmlViewer::document()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, probe);
    QVERIFY(load(document));
    // Comparing with QVariant(true) means a probe that returns something merely truthy, such as a
    // string, still fails.
    QCOMPARE(evaluate(probe), QVariant(true));
}

void TestHtmlViewer::submissionLines_data()
{
    // Each row gives the page body, a script run before the click (empty for none), the id of the
    // control to click, the expected reported action and the expected lines in order.
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("lines");

    const QString quest = QStringLiteral(":quest");
    // Wraps the given fields in a POST form that reports ":quest", with a submit button of id "go"
    // that is never named.
    const QString questForm = QStringLiteral("<form action=\":quest\" method=\"post\">%1"
                                             "<input type=\"submit\" id=\"go\" value=\"Check\"></form>");

    // Values are reported verbatim and not URL-encoded: the preset "x y&z=%20+" arrives exactly
    // so.
    QTest::newRow("nominal: text fields, typed and preset, without URL encoding")
        << questForm.arg(
               QStringLiteral("<input name=\"a\" id=\"a\"><input type=\"text\" name=\"b\" value=\"x y&z=%20+\">"))
        << QStringLiteral("document.getElementById('a').value = 'typed text';") << QStringLiteral("go") << quest
        << QStringList { QStringLiteral("a=typed text"), QStringLiteral("b=x y&z=%20+") };
    // Only checked boxes give lines. One without a value gives "on", and box e, checked by the
    // setup script, counts like one checked in the markup.
    QTest::newRow("nominal: check boxes")
        << questForm.arg(QStringLiteral("<input type=\"checkbox\" name=\"c\" value=\"1\" checked>"
                                        "<input type=\"checkbox\" name=\"c\" value=\"2\">"
                                        "<input type=\"checkbox\" name=\"d\" checked>"
                                        "<input type=\"checkbox\" name=\"e\" id=\"e\" value=\"later\">"))
        << QStringLiteral("document.getElementById('e').checked = true;") << QStringLiteral("go") << quest
        << QStringList { QStringLiteral("c=1"), QStringLiteral("d=on"), QStringLiteral("e=later") };
    // Checking r2 by script unchecks the preset r=1 of the same group, and group s, with nothing
    // checked, gives no line.
    QTest::newRow("nominal: radio buttons")
        << questForm.arg(QStringLiteral("<input type=\"radio\" name=\"r\" value=\"1\" checked>"
                                        "<input type=\"radio\" name=\"r\" value=\"2\" id=\"r2\">"
                                        "<input type=\"radio\" name=\"s\" value=\"3\">"))
        << QStringLiteral("document.getElementById('r2').checked = true;") << QStringLiteral("go") << quest
        << QStringList { QStringLiteral("r=2") };
    // The script sets a single line break, and it is reported as CR LF.
    QTest::newRow("nominal: text area, line breaks as CR LF")
        << questForm.arg(QStringLiteral("<textarea name=\"t\" id=\"t\"></textarea>"))
        << QStringLiteral("document.getElementById('t').value = 'one\\ntwo';") << QStringLiteral("go") << quest
        << QStringList { QStringLiteral("t=one\r\ntwo") };
    // A list with nothing selected reports its first option, and an option without a value
    // attribute reports its text.
    QTest::newRow("nominal: drop-down lists")
        << questForm.arg(QStringLiteral("<select name=\"d1\"><option value=\"first\">A</option><option value=\"x\">B"
                                        "</option></select><select name=\"d2\"><option>A</option>"
                                        "<option selected>Text as value</option></select>"))
        << QString() << QStringLiteral("go") << quest
        << QStringList { QStringLiteral("d1=first"), QStringLiteral("d2=Text as value") };
    // A multiple list gives one line per selected entry, in order. A list box with a size and
    // nothing selected gives no line.
    QTest::newRow("nominal: list box with several entries chosen")
        << questForm.arg(QStringLiteral("<select name=\"m\" multiple size=\"4\"><option value=\"1\" selected>1</option>"
                                        "<option value=\"2\">2</option><option value=\"3\" selected>3</option>"
                                        "</select><select name=\"none\" size=\"3\"><option>x</option></select>"))
        << QString() << QStringLiteral("go") << quest << QStringList { QStringLiteral("m=1"), QStringLiteral("m=3") };
    QTest::newRow("nominal: hidden field")
        << questForm.arg(QStringLiteral("<input type=\"hidden\" name=\"h\" value=\"secret\">")) << QString()
        << QStringLiteral("go") << quest << QStringList { QStringLiteral("h=secret") };
    // Lines follow document order across all kinds of control, and the named submit button that
    // was not pressed gives none.
    QTest::newRow("nominal: all kinds in document order, then the pressed named button")
        << QStringLiteral("<form action=\":quest\" method=\"post\"><input type=\"hidden\" name=\"k1\" value=\"h\">"
                          "<input type=\"submit\" name=\"other\" value=\"not pressed\">"
                          "<select name=\"k2\"><option>s</option></select><textarea name=\"k3\">t</textarea>"
                          "<input type=\"checkbox\" name=\"k4\" checked><input name=\"k5\" value=\"e\">"
                          "<button type=\"submit\" name=\"pressed\" value=\"yes\" id=\"go\">Go</button></form>")
        << QString() << QStringLiteral("go") << quest
        << QStringList { QStringLiteral("k1=h"), QStringLiteral("k2=s"), QStringLiteral("k3=t"),
               QStringLiteral("k4=on"), QStringLiteral("k5=e"), QStringLiteral("pressed=yes") };
    // The spaces around the button's value are kept, and the Cyrillic text comes back as shown
    // after the Windows-1251 round trip.
    QTest::newRow("nominal: named submit button")
        << QStringLiteral("<form action=\"?system\"><input type=\"submit\" name=\"btn\" value=\"   Все прочитано   \" "
                          "id=\"go\"></form>")
        << QString() << QStringLiteral("go") << QStringLiteral("?system")
        << QStringList { QStringLiteral("btn=   Все прочитано   ") };
    // A control gives nothing when it is disabled itself, when its chosen option is disabled or
    // when it sits in a disabled fieldset; only the hidden field g remains.
    QTest::newRow("robustness: disabled controls give nothing")
        << questForm.arg(QStringLiteral("<input name=\"a\" value=\"1\" disabled>"
                                        "<input type=\"checkbox\" name=\"b\" checked disabled>"
                                        "<select name=\"c\" disabled><option>1</option></select>"
                                        "<select name=\"d\"><option disabled selected>no</option></select>"
                                        "<textarea name=\"e\" disabled>1</textarea>"
                                        "<fieldset disabled><input name=\"f\" value=\"1\"></fieldset>"
                                        "<input type=\"hidden\" name=\"g\" value=\"kept\">"))
        << QString() << QStringLiteral("go") << quest << QStringList { QStringLiteral("g=kept") };
    // Unnamed controls give no lines, so the list is empty and the signal is still expected.
    QTest::newRow("robustness: controls without a name give nothing")
        << questForm.arg(QStringLiteral("<input value=\"1\"><input type=\"checkbox\" checked><select><option>1"
                                        "</option></select>"))
        << QString() << QStringLiteral("go") << quest << QStringList {};
    // Fields of another form, and an input tied by its form attribute to no existing form, are
    // left out. The method, target and enctype do not change what is reported.
    QTest::newRow("nominal: only the submitted form's controls")
        << QStringLiteral("<form action=\"one\"><input name=\"a\" value=\"1\"></form>"
                          "<form action=\":return\" method=\"post\" target=\"_self\" enctype=\"text/plain\">"
                          "<input name=\"b\" value=\"2\"><input type=\"submit\" id=\"go\"></form>"
                          "<input name=\"c\" value=\"3\" form=\"nothing\">")
        << QString() << QStringLiteral("go") << QStringLiteral(":return") << QStringList { QStringLiteral("b=2") };
    // A GET action with a query, relative to the document, is reported as written and not
    // resolved. The image button has no name, so it adds no click-position lines.
    QTest::newRow("nominal: a form of the document's own, any action") << QStringLiteral(
        "<form action=\"next.htm?x=1\" method=\"GET\"><input name=\"q\" value=\"Ответ\">"
        "<input type=\"image\" id=\"go\" src=\"pictures/fig1.gif\" width=\"20\" height=\"20\">"
        "</form>") << QString() << QStringLiteral("go") << QStringLiteral("next.htm?x=1")
                                                                       << QStringList { QStringLiteral("q=Ответ") };
}

void TestHtmlViewer::submissionLines()
{
    QFETCH(QString, body);
    QFETCH(QString, setup);
    QFETCH(QString, pressed);
    QFETCH(QString, action);
    QFETCH(QStringList, lines);

    // Windows-1251, as lab documents are: the lines come out as the student sees the texts.
    QVERIFY(load(kelvo::test::windowsText(QStringLiteral("<html><body>") + body + QStringLiteral("</body></html>"))));
    // Taken before the click, to check afterwards that submitting did not navigate.
    const QUrl shown = m_viewer->page()->url();
    if (!setup.isEmpty())
        evaluate(setup);
    // The spy is made after the setup script, so only the click's submission can be counted.
    QSignalSpy submitted(m_viewer, &THtmlViewer::formSubmitted);
    click(pressed);
    QVERIFY(submitted.wait(10000));
    // One click must give exactly one report, not one per control or a repeated one.
    QCOMPARE(submitted.size(), 1);
    const FormSubmission submission = kelvo::test::submissionAt(submitted);
    QCOMPARE(submission.action, action);
    QCOMPARE(submission.lines, lines);
    // The form itself went nowhere.
    QTest::qWait(100);
    // After the short wait the page must still be on the URL recorded before the click.
    QCOMPARE(m_viewer->page()->url(), shown);
}

void TestHtmlViewer::clickOnReadConfirmationReportsAfterTheClick()
{
    // The read confirmation form is added after a Windows-1251 paragraph, as in a lab document.
    QVERIFY(load(kelvo::test::windowsText(
        QStringLiteral("<html><body><p>Текст</p>") + Texts::ReadConfirmationForm + QStringLiteral("</body></html>"))));
    // Its first input gets an id so that click() can find it; the trailing true makes the probe's
    // result testable.
    QVERIFY(evaluate(QStringLiteral("document.querySelector('input').id = 'confirm'; true")).toBool());
    QSignalSpy submitted(m_viewer, &THtmlViewer::formSubmitted);
    click(QStringLiteral("confirm"));
    // Nothing is reported during the click itself; the report arrives only later, from the event
    // loop, and carries action "?system" and no lines.
    QCOMPARE(submitted.size(), 0);
    QVERIFY(submitted.wait(10000));
    QCOMPARE(kelvo::test::submissionAt(submitted).action, QStringLiteral("?system"));
    QCOMPARE(kelvo::test::submissionAt(submitted).lines, QStringList());
}

void TestHtmlViewer::receiverMayLoadAnotherDocument()
{
    QVERIFY(load(utf8Page(QStringLiteral("<form action=\":quest\"><input name=\"a\" id=\"a\">"
                                         "<input type=\"submit\" id=\"go\"></form>"))));
    // Typed as a student types it.
    click(QStringLiteral("a"));
    QTest::keyClicks(renderWidget(), QStringLiteral("abc"));
    // Typed text reaches the page asynchronously, so the value is polled until it matches.
    QTRY_COMPARE(evaluate(QStringLiteral("document.getElementById('a').value")).toString(), QStringLiteral("abc"));

    QStringList received;
    // Loads another document from inside the receiver, to show that the viewer allows a new
    // document while the submission is being delivered.
    const QMetaObject::Connection connection
        = connect(m_viewer, &THtmlViewer::formSubmitted, this, [&](const FormSubmission &submission) {
              received = submission.lines;
              m_viewer->LoadFromString(utf8Page(QStringLiteral("<p id=\"next\">next</p>")));
          });
    QSignalSpy finished(m_viewer, &THtmlViewer::loadFinished);
    // Enter on the button (Enter in the field submits nothing).
    QTest::keyClick(renderWidget(), Qt::Key_Tab);
    QTest::keyClick(renderWidget(), Qt::Key_Return);
    // Waits for the document loaded by the receiver, which finishes only after the submission was
    // delivered.
    QVERIFY(finished.wait(10000));
    // The lambda holds references to locals of this test, so it must be disconnected before they
    // go out of scope.
    disconnect(connection);
    QCOMPARE(received, QStringList { QStringLiteral("a=abc") });
    QCOMPARE(
        evaluate(QStringLiteral("document.getElementById('next').textContent")).toString(), QStringLiteral("next"));
}

void TestHtmlViewer::secondClickWhileHandledIsDropped()
{
    QVERIFY(load(utf8Page(QStringLiteral("<form action=\":quest\"><input type=\"submit\" id=\"go\"></form>"))));
    // Counts the deliveries. The first one clicks again and keeps events running for 500 ms, so
    // the second click happens while the first is still being handled.
    int deliveries = 0;
    const QMetaObject::Connection connection = connect(m_viewer, &THtmlViewer::formSubmitted, this, [&] {
        ++deliveries;
        if (deliveries > 1)
            return;
        // As a modal results dialog does: an event loop inside the receiver, while the
        // student clicks again.
        click(QStringLiteral("go"));
        QTest::qWait(500);
    });
    click(QStringLiteral("go"));
    // The nested click must be dropped, not queued: the count is 1 and is still 1 after a further
    // 300 ms.
    QTRY_COMPARE(deliveries, 1);
    QTest::qWait(300);
    QCOMPARE(deliveries, 1);
    // Once handled, the same document reports again.
    click(QStringLiteral("go"));
    // After the first receiver has returned, a new click on the same document is delivered again.
    QTRY_COMPARE(deliveries, 2);
    disconnect(connection);
}

void TestHtmlViewer::arrowAndPageKeysScroll()
{
    QString body;
    // 300 paragraphs make the document much taller than the view, so every key below has room to
    // scroll.
    for (int i = 0; i < 300; ++i)
        body += QStringLiteral("<p>Paragraph %1</p>").arg(i);
    QVERIFY(load(utf8Page(body)));

    // Showing the page gives the viewer the keyboard focus.
    m_pages->setCurrentWidget(m_otherPage);
    m_otherPage->setFocus();
    m_pages->setCurrentWidget(m_htmlPage);
    QTRY_VERIFY(renderWidget()->hasFocus());

    QWebEnginePage *page = m_viewer->page();
    QCOMPARE(page->scrollPosition().y(), 0.0);
    QTest::keyClick(renderWidget(), Qt::Key_PageDown);
    // Page Down must move well over 300 pixels, more than a single arrow step.
    QTRY_VERIFY(page->scrollPosition().y() > 300);
    const qreal afterPageDown = page->scrollPosition().y();
    QTest::keyClick(renderWidget(), Qt::Key_Down);
    QTRY_VERIFY(page->scrollPosition().y() > afterPageDown);
    const qreal afterDown = page->scrollPosition().y();
    QTest::keyClick(renderWidget(), Qt::Key_Up);
    QTRY_VERIFY(page->scrollPosition().y() < afterDown);
    QTest::keyClick(renderWidget(), Qt::Key_PageUp);
    // Page Up from near the top must bring the position back to exactly 0.
    QTRY_COMPARE(page->scrollPosition().y(), 0.0);

    // A new document is shown from its top.
    QTest::keyClick(renderWidget(), Qt::Key_PageDown);
    QTRY_VERIFY(page->scrollPosition().y() > 0);
    QVERIFY(load(utf8Page(body)));
    QTRY_COMPARE(page->scrollPosition().y(), 0.0);
}

void TestHtmlViewer::links()
{
    // Covers a web link, a link to a new window, a javascript: link, a file: link and a lab
    // document named in another letter case.
    QVERIFY(load(
        utf8Page(QStringLiteral("<p><a id=\"web\" href=\"https://example.org/page\">web</a></p>"
                                "<p><a id=\"blank\" href=\"http://example.org/blank\" target=\"_blank\">new</a></p>"
                                "<p><a id=\"js\" href=\"javascript:document.documentElement"
                                ".setAttribute('data-ran', 'yes')\">script</a></p>"
                                "<p><a id=\"file\" href=\"file:///etc/hostname\">file</a></p>"
                                "<p><a id=\"lab\" href=\"SECOND.HTM\">lab</a></p>"))));
    const QUrl shown = m_viewer->page()->url();

    click(QStringLiteral("web"));
    // Web links are handed to the outside browser and not opened in the viewer; the list is
    // compared in full.
    QTRY_COMPARE(m_view.browser.opened, QList<QUrl> { QUrl(QStringLiteral("https://example.org/page")) });
    click(QStringLiteral("blank"));
    // A link meant for a new window goes to the outside browser too, as its second entry.
    QTRY_COMPARE(m_view.browser.opened.size(), 2);
    QCOMPARE(m_view.browser.opened.at(1), QUrl(QStringLiteral("http://example.org/blank")));
    click(QStringLiteral("js"));
    click(QStringLiteral("file"));
    // Gives the javascript: and file: links time to act. Afterwards the viewer must still show the
    // same URL, and the script must not have run.
    QTest::qWait(300);
    QCOMPARE(m_viewer->page()->url(), shown);
    QCOMPARE(evaluate(QStringLiteral("document.documentElement.hasAttribute('data-ran')")), QVariant(false));

    // A lab document opens in the viewer, and its forms are reported as well.
    QSignalSpy finished(m_viewer, &THtmlViewer::loadFinished);
    // SECOND.HTM differs in case from second.htm and must still open in the viewer itself.
    click(QStringLiteral("lab"));
    QVERIFY(finished.wait(10000));
    QCOMPARE(
        evaluate(QStringLiteral("document.getElementById('second').textContent")).toString(), QStringLiteral("second"));
    QSignalSpy submitted(m_viewer, &THtmlViewer::formSubmitted);
    click(QStringLiteral("go"));
    QVERIFY(submitted.wait(10000));
    // The linked document's own form reports its action as written, "own", with its preset field.
    QCOMPARE(kelvo::test::submissionAt(submitted).action, QStringLiteral("own"));
    QCOMPARE(kelvo::test::submissionAt(submitted).lines, QStringList { QStringLiteral("n=v") });
}

void TestHtmlViewer::backToFormerDocumentsIsRefused()
{
    QWebEnginePage *page = m_viewer->page();
    QVERIFY(load(utf8Page(QStringLiteral("<p id=\"first\">first</p><a id=\"lab\" href=\"second.htm\">lab</a>"))));
    QSignalSpy finished(m_viewer, &THtmlViewer::loadFinished);
    // Opens the linked lab document, to create a history entry from the loaded document.
    click(QStringLiteral("lab"));
    QVERIFY(finished.wait(10000));
    // Back from a linked lab document to the document shown: allowed.
    page->triggerAction(QWebEnginePage::Back);
    QVERIFY(finished.wait(10000));
    QCOMPARE(evaluate(QStringLiteral("document.getElementById('first') !== null")), QVariant(true));

    // Back to a document that another has replaced: refused, the current one stays.
    QVERIFY(load(utf8Page(QStringLiteral("<p id=\"current\">current</p>"))));
    const QUrl current = page->url();
    // The history still holds the earlier entry, so the refusal below comes from the viewer and
    // not from an empty history.
    QVERIFY(page->history()->canGoBack());
    page->triggerAction(QWebEnginePage::Back);
    // Waits for any navigation that Back might start before checking that the current document is
    // still shown.
    QTest::qWait(300);
    QCOMPARE(page->url(), current);
    QCOMPARE(evaluate(QStringLiteral("document.getElementById('current') !== null")), QVariant(true));
}

void TestHtmlViewer::downloadsAreCancelled()
{
    // DATA.ZIP differs in case from the stored data.zip, so the link resolves only when the lookup
    // ignores case.
    QVERIFY(load(utf8Page(QStringLiteral("<a id=\"zip\" href=\"DATA.ZIP\">archive</a>"))));
    const QUrl shown = m_viewer->page()->url();
    QList<QWebEngineDownloadRequest::DownloadState> states;
    // Connected after the viewer's own handling of the same signal, so this lambda runs later and
    // records the state the viewer left the download in.
    const QMetaObject::Connection connection
        = connect(m_viewer->page()->profile(), &QWebEngineProfile::downloadRequested, this,
            [&](QWebEngineDownloadRequest *download) { states.append(download->state()); });
    click(QStringLiteral("zip"));
    QTRY_COMPARE(states.size(), 1);
    disconnect(connection);
    // The single download must already be cancelled when seen here, and the page must not have
    // navigated.
    QCOMPARE(states.constFirst(), QWebEngineDownloadRequest::DownloadCancelled);
    QCOMPARE(m_viewer->page()->url(), shown);
}

void TestHtmlViewer::noNetworkRequest()
{
    QTcpServer server;
    // Listens on a free loopback port; any request from the viewer would show up as a connection.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    // A style sheet, a picture, an inline frame, an object, an autoplaying video, a prefetch link
    // and a form all point at the local server.
    QVERIFY(
        load(utf8Page(QStringLiteral("<link rel=\"stylesheet\" href=\"%1/s.css\"><img src=\"%1/p.gif\">"
                                     "<iframe src=\"%1/frame.htm\"></iframe><object data=\"%1/o.swf\"></object>"
                                     "<video src=\"%1/v.mp4\" autoplay></video><link rel=\"prefetch\" href=\"%1/x\">"
                                     "<form action=\"%1/form\" method=\"post\"><input name=\"a\" value=\"1\">"
                                     "<input type=\"submit\" id=\"go\"></form>")
                          .arg(origin))));
    QSignalSpy submitted(m_viewer, &THtmlViewer::formSubmitted);
    click(QStringLiteral("go"));
    QVERIFY(submitted.wait(10000));
    // The form's network action is reported as written, not sent.
    QCOMPARE(kelvo::test::submissionAt(submitted).action, origin + QStringLiteral("/form"));

    // A meta refresh to the local server must not lead the viewer away from the lab document.
    QVERIFY(load(QStringLiteral("<html><head><meta http-equiv=\"refresh\" content=\"0; url=%1/refresh\"></head>"
                                "<body>x</body></html>")
                     .arg(origin)
                     .toUtf8()));
    // No connection within one second, and none pending, means no resource, form or refresh
    // reached the server.
    QVERIFY(!server.waitForNewConnection(1000));
    QVERIFY(!server.hasPendingConnections());
    // The viewer still shows a lab URL, so the refresh did not navigate.
    QVERIFY(kelvo::labscheme::isLabUrl(m_viewer->page()->url()));
}

void TestHtmlViewer::pageLooksRight()
{
    // A document without colours of its own shows on the system's window colour, in a frame.
    QPalette palette = m_viewer->palette();
    // A colour unlikely to appear by chance, set as the viewer's base colour, which a document
    // without colours of its own must use as its background.
    const QColor window(255, 255, 230);
    palette.setColor(QPalette::Base, window);
    m_viewer->setPalette(palette);
    QVERIFY(load(utf8Page(QStringLiteral("<p>plain</p>"))));
    // A point a third of the viewer's width right of its centre, inside the page area and clear of
    // the text.
    const QPoint inside = m_viewer->geometry().center() + QPoint(m_viewer->width() / 3, 0);
    QImage plain;
    // Each retry grabs the page again, since the comma expression refreshes the image before
    // testing the pixel.
    QTRY_VERIFY_WITH_TIMEOUT((plain = m_htmlPage->grab().toImage(), plain.pixelColor(inside) == window), 10000);
    // The pixel at the viewer's left edge must have the palette's WindowText colour, which is the
    // frame around the page.
    QCOMPARE(
        plain.pixelColor(m_viewer->geometry().left(), inside.y()), m_viewer->palette().color(QPalette::WindowText));

    // Sets the page title, so the screenshot shows the title label with a lab document title.
    m_htmlPage->setTitle(QStringLiteral("Лабораторная работа"));
    QVERIFY(load(kelvo::test::windowsText(
        QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"Style.css\"></head><body>"
                       "<h1>Заголовок</h1><img src=\"pictures/FIG1.gif\" width=\"40\" height=\"40\">"
                       "<form action=\":quest\"><p><input type=\"text\" name=\"t\" value=\"текст\"></p>"
                       "<p><textarea name=\"a\">строки</textarea></p>"
                       "<p><input type=\"checkbox\" name=\"c\" checked> флажок "
                       "<input type=\"radio\" name=\"r\" checked> переключатель</p>"
                       "<p><select name=\"s\"><option>список</option></select> "
                       "<select name=\"m\" size=\"3\" multiple><option selected>один</option><option>два</option>"
                       "</select></p><input type=\"hidden\" name=\"h\" value=\"1\">"
                       "<input type=\"submit\" value=\"Проверить\"></form>")
        + Texts::ReadConfirmationForm + QStringLiteral("</body></html>"))));
    // Eight controls in the quiz form (text, text area, check box, radio button, two lists, hidden
    // field, submit) plus one from the read confirmation form give 9, so all of them were parsed.
    QVERIFY(evaluate(QStringLiteral("document.querySelectorAll('input, textarea, select').length === 9")).toBool());

    // Give the compositor a moment to put the page on screen.
    QImage shot;
    // Polled until the style sheet's background shows near the right edge at 200 pixels down,
    // which means the page has reached the screen.
    QTRY_VERIFY_WITH_TIMEOUT(
        (shot = m_htmlPage->grab().toImage(), shot.pixelColor(m_htmlPage->width() - 40, 200) == QColor(250, 240, 200)),
        10000);
    // Pixels near the right edge at the top and at the bottom of the page must have these exact
    // colours.
    QCOMPARE(shot.pixelColor(m_htmlPage->width() - 5, 20), QColor(0, 128, 192));
    // The title label sits 8 pixels from the top left and has exactly its preferred size.
    QCOMPARE(m_htmlPage->lbInfoTitle->pos(), QPoint(8, 8));
    QCOMPARE(m_htmlPage->lbInfoTitle->size(), m_htmlPage->lbInfoTitle->sizeHint());
    QCOMPARE(shot.pixelColor(m_htmlPage->width() - 5, m_htmlPage->height() - 20), QColor(128, 128, 128));
    // A screenshot is saved only when the environment variable names a folder.
    if (const QString folder = qEnvironmentVariable("KELVO_SCREENSHOT_DIR"); !folder.isEmpty())
        shot.save(QDir(folder).absoluteFilePath(QStringLiteral("html-page.png")));
}

void TestHtmlViewer::warmUpWaitsForTheWindow()
{
    // Builds a viewer of its own inside a window that is not yet shown, apart from the shared one.
    QWidget window;
    auto *viewer = new THtmlViewer(&window);
    viewer->resize(200, 100);
    QSignalSpy finished(viewer, &THtmlViewer::loadFinished);
    // Warming up while the window is hidden must not start the engine, even after pending events
    // have run.
    viewer->warmUp();
    QCoreApplication::processEvents();
    QVERIFY(!viewer->engineStarted());

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Once the window is exposed the engine starts, and the warm-up load must finish with success,
    // the first argument of the first loadFinished.
    QTRY_VERIFY(viewer->engineStarted());
    QVERIFY(finished.wait(20000));
    QVERIFY(finished.constFirst().constFirst().toBool());
}

KELVO_WEBENGINE_TEST_MAIN(TestHtmlViewer)

#include "tst_htmlviewer_web.moc"
