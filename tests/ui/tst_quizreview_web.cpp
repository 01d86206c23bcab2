/*
 * Tests the quiz review page in a live web view, using five question files and a lab folder made
 * once for the whole run. initTestCase writes the files as Windows-1251 bytes into a temporary
 * folder, makes that folder current and shows one THtmlPage, whose viewer every test then uses.
 * reviewShowsAnswersAndMarks writes a labwork.lbw descriptor, fills the quiz by script, clicks the
 * check button and scores the submitted lines. It then loads the review page and reads it back
 * through ReviewState. The readability tests skip the quiz form: loadReadabilityReview puts fixed
 * questions and results straight into the chapter, and the tests then measure contrast in a grab
 * of the window or read the accessibility tree.
 */
#include "common/Contrast.h"
#include "common/TestSupport.h"
#include "labwork/QuizReview.h"
#include "labwork/TaskChapter.h"
#include "platform/CodePages.h"
#include "platform/IniFile.h"
#include "ui/HtmlPage.h"
#include "ViewerTestSupport.h"
#include "WebEngineTestMain.h"

#include <QAccessible>
#include <QImage>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtMath>
#include <QWebEngineView>

using namespace kelvo;

using namespace kelvo::test;

namespace {

// One question of each control kind; the last one is a range question.
const QList<QPair<QString, QString>> QuestionFixtures = {
    { QStringLiteral("c007.q001.vA.q"),
        QStringLiteral("<p>R?</p><input type=\"text\" name=\"q1\" id=\"q1\">\r\n"
                       "<!--END-->\r\nq1=30\r\nq1=30 Ом\r\n") },
    { QStringLiteral("c007.q002.vA.q"),
        QStringLiteral("<input type=\"radio\" name=\"q2\" value=\"a\" id=\"q2a\" checked>A "
                       "<input type=\"radio\" name=\"q2\" value=\"b\" id=\"q2b\">B\r\n<!--END-->\r\nq2=b\r\n") },
    { QStringLiteral("c007.q003.vA.q"),
        QStringLiteral(
            "<input type=\"checkbox\" name=\"q3a\" value=\"1\" id=\"q3a\">"
            "<input type=\"checkbox\" name=\"q3b\" value=\"1\" id=\"q3b\">"
            "<input type=\"checkbox\" name=\"q3c\" value=\"1\" id=\"q3c\">\r\n<!--END-->\r\nq3a=1\r\nq3c=1\r\n") },
    { QStringLiteral("c007.q004.vA.q"),
        QStringLiteral(
            "<select name=\"q4\" id=\"q4\"><option value=\"\">выберите</option><option value=\"x\">X</option>"
            "<option value=\"y\">Y</option></select>\r\n<!--END-->\r\nq4=y\r\n") },
    { QStringLiteral("c007.q005.range.q"),
        QStringLiteral("a=RAND()\r\n<!--END-->\r\n<textarea name=\"q5\" id=\"q5\">"
                       "</textarea>\r\n<!--END-->\r\nq5=Да\r\n") },
};

// What the student's answers look like on the review page, read from its controls.
const QString ReviewState = QStringLiteral(
    "(() => { const marks = Array.from(document.querySelectorAll('div.review_right, div.review_wrong'))"
    ".map(d => d.className === 'review_right' ? 'R' : 'W').join('');"
    "const radio = document.querySelector('input[name=q2]:checked');"
    "const boxes = Array.from(document.querySelectorAll('input[type=checkbox]:checked')).map(b => b.id).join(',');"
    "const all = Array.from(document.querySelectorAll('input[id^=q], select, textarea'));"
    "return [marks, document.getElementById('q1').value, radio ? radio.value : '', boxes,"
    "document.getElementById('q4').value, document.getElementById('q5').value,"
    "all.every(c => c.disabled) && all.length === 8 ? 'read-only' : 'editable',"
    "Array.from(document.querySelectorAll('[style*=outline]')).map(e => e.id).join(','),"
    "Array.from(document.querySelectorAll('p.review_expected')).map(p => p.textContent).join('|'),"
    "document.querySelectorAll('#return_button').length]; })()");

// A review of one question of each kind of control, checked with the first choice of each and
// wrong typed answers; the right answers are among the others.
const QList<QuizQuestion> ReadabilityQuestions = {
    { QStringLiteral("<p>Радио</p><label><input type=\"radio\" name=\"r\" value=\"a\" id=\"ra\"> A</label> "
                     "<label><input type=\"radio\" name=\"r\" value=\"b\" id=\"rb\"> B</label>"),
        { QStringLiteral("r=b") } },
    { QStringLiteral("<label><input type=\"checkbox\" name=\"k1\" id=\"k1\"> K1</label> "
                     "<label><input type=\"checkbox\" name=\"k2\" id=\"k2\"> K2</label>"),
        { QStringLiteral("k1=on") } },
    { QStringLiteral("<select name=\"l\" size=\"4\" id=\"l\"><option value=\"v\" id=\"lv\">вольтметр</option>"
                     "<option value=\"a\" id=\"la\">амперметр</option><option value=\"o\">омметр</option></select>"),
        { QStringLiteral("l=a") } },
    { QStringLiteral("<select name=\"d\" id=\"d\"><option value=\"x\">первый</option>"
                     "<option value=\"y\">второй</option></select>"),
        { QStringLiteral("d=y") } },
    { QStringLiteral("<input type=\"text\" name=\"t\" id=\"t\" size=\"12\">"), { QStringLiteral("t=1") } },
    { QStringLiteral("<textarea name=\"a\" id=\"a\" rows=\"2\"></textarea>"), { QStringLiteral("a=Да") } },
};
// Lines in the order of ReadabilityQuestions. Only k1=on matches its question's answer, so the
// check scores one of six, the "Верно выполненных: 1" the screen reader test waits for. The wrong
// radio answer gives the first question the maroon review_wrong stripe that
// readOnlyAnswersReadable waits for.
const QStringList ReadabilityResults = { QStringLiteral("r=a"), QStringLiteral("k1=on"), QStringLiteral("l=v"),
    QStringLiteral("d=x"), QStringLiteral("t=12345"), QStringLiteral("a=ответ") };

// Every text that the accessibility tree under `node` tells, depth first.
void collectTold(QAccessibleInterface *node, QStringList &told, int depth = 0)
{
    // The depth cap ends the recursion after 60 levels, so a very deep tree cannot exhaust the
    // stack.
    if (!node || depth > 60)
        return;
    // All three kinds are gathered so a text is found through whichever kind the node reports it.
    // Empty ones are skipped, so joining the list adds no blank lines.
    for (const QAccessible::Text kind : { QAccessible::Name, QAccessible::Description, QAccessible::Value }) {
        const QString text = node->text(kind);
        if (!text.isEmpty())
            told.append(text);
    }
    // Children are visited in index order, which keeps `told` in depth-first document order.
    for (int i = 0; i < node->childCount(); ++i)
        collectTold(node->child(i), told, depth + 1);
}

} // namespace

// The test functions share one folder, one current directory and one viewer. Each data row
// rewrites labwork.lbw before it loads a page.
class TestQuizReview final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void reviewShowsAnswersAndMarks_data();
    void reviewShowsAnswersAndMarks();
    void readOnlyAnswersReadable_data();
    void readOnlyAnswersReadable();
    void rightAnswersToldToScreenReaders_data();
    void rightAnswersToldToScreenReaders();

private:
    // Writes a descriptor whose Review level is `review`; 2 or more asks the page to show the
    // right answers. Returns whether the page loaded.
    bool loadReadabilityReview(int review);
    // Returns an empty rect when the script does not give back four numbers, for example when no
    // element has that id and the script throws.
    QRect elementRect(const QString &id);
    // Runs the script in the page currently loaded in m_viewer and returns its last value.
    QVariant evaluate(const QString &script) { return evaluateScript(m_viewer, script); }

    // Holds the question files and labwork.lbw for every test.
    QTemporaryDir m_dir;
    std::unique_ptr<CurrentDirectory> m_cwd;
    // Owns the THtmlPage as its child. m_viewer points into that page, so it is usable only
    // between initTestCase and the reset in cleanupTestCase.
    std::unique_ptr<QStackedWidget> m_pages;
    THtmlViewer *m_viewer = nullptr;
};

void TestQuizReview::initTestCase()
{
    // Every fixture is written into this folder, so the run stops here if it could not be made.
    QVERIFY(m_dir.isValid());
    // The names begin with c007 to match the Identifier=7 that reviewShowsAnswersAndMarks writes;
    // loadReadabilityReview uses 8, which matches none of them.
    for (const auto &[name, text] : QuestionFixtures)
        writeFile(QDir(m_dir.path()), name, kelvo::encodeWindows1251(text));
    // Made current only after the files exist.
    m_cwd = std::make_unique<CurrentDirectory>(m_dir.path());
    m_pages = std::make_unique<QStackedWidget>();
    auto *page = new THtmlPage(m_pages.get());
    m_pages->addWidget(page);
    m_viewer = page->Viewer;
    // The viewer is given the same folder the question files were written to.
    m_viewer->setLabFolder(m_dir.path());
    // elementRect and the contrast probes map page coordinates into grabs of this widget, so
    // everything happens at this one size.
    m_pages->resize(900, 1400);
    m_pages->show();
    // Waiting for exposure lets the later mouse clicks and grabs land on a painted window.
    QVERIFY(QTest::qWaitForWindowExposed(m_pages.get()));
}

void TestQuizReview::cleanupTestCase()
{
    // Released in the reverse order of creation in initTestCase: the pages, and with them the
    // viewer, go first.
    m_pages.reset();
    m_cwd.reset();
}

// review is the descriptor's Review level (1 gives marks only, 2 adds the expected answers),
// answer is a script run on the quiz, right is CheckAnswers' result and state lists ReviewState's
// ten values.
void TestQuizReview::reviewShowsAnswersAndMarks_data()
{
    QTest::addColumn<int>("review");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("right");
    QTest::addColumn<QStringList>("state");

    // Typed answers in other letter cases count as the check counts them.
    const QString allRight = QStringLiteral("q1.value = '30 ом'; q2b.checked = true; q3a.checked = true; "
                                            "q3c.checked = true; q4.value = 'y'; q5.value = 'ДА';");
    // An extra tick costs nothing, as in the check: the two right ones count, and the question is
    // right. Only the wrong questions show their right answers.
    const QString allWrong = QStringLiteral("q1.value = '31'; q3a.checked = true; q3b.checked = true; "
                                            "q3c.checked = true; q4.value = 'x'; q5.value = 'нет';");
    // CheckAnswers counts matching answer lines, not questions: q1, q2, q4 and q5 give one each
    // and q3's two right boxes give two, so five questions score 6.
    QTest::newRow("nominal: every kind right, marks only")
        << 1 << allRight << 6
        << QStringList { QStringLiteral("RRRRR"), QStringLiteral("30 ом"), QStringLiteral("b"),
               QStringLiteral("q3a,q3c"), QStringLiteral("y"), QStringLiteral("ДА"), QStringLiteral("read-only"),
               QString(), QString(), QStringLiteral("1") };
    // One box of the two right ones ticked: the tick counts, the question is not right; the
    // other questions stand as they are.
    const QString inPart = QStringLiteral("q1.value = '30'; q2b.checked = true; q3a.checked = true; "
                                          "q4.value = 'y'; q5.value = 'да';");
    // q1, q2, q4 and q5 each add 1, and the single right tick q3a adds 1, for 5. Only q3 is marked
    // wrong, so only its right boxes, q3a and q3c, are outlined; a ticked box is not a typed
    // answer, so no review_expected paragraph appears.
    QTest::newRow("nominal: a question answered in part, with the expected answers")
        << 2 << inPart << 5
        << QStringList { QStringLiteral("RRWRR"), QStringLiteral("30"), QStringLiteral("b"), QStringLiteral("q3a"),
               QStringLiteral("y"), QStringLiteral("да"), QStringLiteral("read-only"), QStringLiteral("q3a,q3c"),
               QString(), QStringLiteral("1") };
    // q2 is left on its pre-checked "a", and q3's extra tick on q3b is ignored, so only q3's two
    // right ticks count: 2, marks WWRWW.
    QTest::newRow("nominal: every kind wrong, marks only")
        << 1 << allWrong << 2
        << QStringList { QStringLiteral("WWRWW"), QStringLiteral("31"), QStringLiteral("a"),
               QStringLiteral("q3a,q3b,q3c"), QStringLiteral("x"), QStringLiteral("нет"), QStringLiteral("read-only"),
               QString(), QString(), QStringLiteral("1") };
    // The radio question outlines its right choice q2b. The typed, list and text area questions
    // each get a paragraph with their first answer line; the list's is shown by its option text
    // "Y", not by its value "y".
    QTest::newRow("nominal: every kind wrong, with the expected answers")
        << 2 << allWrong << 2
        << QStringList { QStringLiteral("WWRWW"), QStringLiteral("31"), QStringLiteral("a"),
               QStringLiteral("q3a,q3b,q3c"), QStringLiteral("x"), QStringLiteral("нет"), QStringLiteral("read-only"),
               QStringLiteral("q2b"), QStringLiteral("Правильный ответ: 30|Правильный ответ: Y|Правильный ответ: Да"),
               QStringLiteral("1") };
    // With review 2 and all questions right, nothing is outlined and no expected answers appear.
    QTest::newRow("nominal: right questions show no expected answers")
        << 2 << allRight << 6
        << QStringList { QStringLiteral("RRRRR"), QStringLiteral("30 ом"), QStringLiteral("b"),
               QStringLiteral("q3a,q3c"), QStringLiteral("y"), QStringLiteral("ДА"), QStringLiteral("read-only"),
               QString(), QString(), QStringLiteral("1") };
}

void TestQuizReview::reviewShowsAnswersAndMarks()
{
    QFETCH(int, review);
    QFETCH(QString, answer);
    QFETCH(int, right);
    QFETCH(QStringList, state);

    // Review is written into the descriptor here, and quizReviewPage is later passed the same
    // level as a flag.
    writeFile(QDir(m_dir.path()), QStringLiteral("labwork.lbw"),
        QStringLiteral("[Quiz]\nType=Examination\nIdentifier=7\nQuestions=5\nHeading=H\nReview=%1\n")
            .arg(review)
            .toUtf8());
    const TIniFile descriptor(m_dir.filePath(QStringLiteral("labwork.lbw")));
    TTaskChapter chapter(QStringLiteral("Quiz"), &descriptor, kelvo::LabFolder(m_dir.path()));
    // The quiz page is built from the c007 question files written in initTestCase.
    QVERIFY(loadDocument(m_viewer, chapter.GetHTML()));
    // Without a title of its own, the quiz is named by its heading, for a screen reader.
    QTRY_COMPARE(m_viewer->page()->title(), QStringLiteral("H"));
    // Elements with ids are reachable as page globals, so the row's script sets the controls
    // directly. The trailing true makes the script's value a plain boolean, which is ignored.
    evaluate(answer + QStringLiteral(" true"));

    // The check button pressed as a student presses it.
    const QVariantList centre = evaluate(QStringLiteral("(() => { const b = document.getElementById('submit_button');"
                                                        "b.scrollIntoView(); const r = b.getBoundingClientRect();"
                                                        "return [r.left + r.width / 2, r.top + r.height / 2]; })()"))
                                    .toList();
    // The button was scrolled into view first, so its centre lies within the view's visible area.
    QCOMPARE(centre.size(), 2);
    // The spy is made before the click, so a quick signal is not missed.
    QSignalSpy submitted(m_viewer, &THtmlViewer::formSubmitted);
    // The view's focus proxy is the widget that takes its mouse input, so the click goes there.
    QTest::mouseClick(m_viewer->view()->focusProxy(), Qt::LeftButton, {},
        QPoint(qRound(centre[0].toDouble()), qRound(centre[1].toDouble())));
    // Waits up to 10 seconds for the form to be sent.
    QVERIFY(submitted.wait(10000));
    const QStringList results = submissionAt(submitted).lines;
    // The submitted lines are scored as the application scores them; see the data rows for the
    // counts.
    QCOMPARE(chapter.CheckAnswers(results), right);

    // The same submitted lines build the review; review >= 2 turns on the expected answers.
    QVERIFY(loadDocument(m_viewer, kelvo::quizReviewPage(chapter, results, review >= 2)));
    QTRY_COMPARE(m_viewer->page()->title(), QStringLiteral("H"));
    QStringList shown;
    // Each of ReviewState's values becomes a string, so the count of return buttons compares as
    // "1".
    for (const QVariant &value : evaluate(ReviewState).toList())
        shown.append(value.toString());
    QCOMPARE(shown, state);
}

// The review of the readability questions, checked as the main window checks them.
bool TestQuizReview::loadReadabilityReview(int review)
{
    // Identifier=8 matches none of the c007 files, so the questions come only from what is set on
    // the chapter below; the heading "Review N" is what the screen reader test looks for.
    writeFile(QDir(m_dir.path()), QStringLiteral("labwork.lbw"),
        QStringLiteral("[Quiz]\nType=Examination\nIdentifier=8\nQuestions=6\nHeading=Review %1\nReview=%1\n")
            .arg(review)
            .toUtf8());
    const TIniFile descriptor(m_dir.filePath(QStringLiteral("labwork.lbw")));
    TTaskChapter chapter(QStringLiteral("Quiz"), &descriptor, kelvo::LabFolder(m_dir.path()));
    chapter.PageQuestions = ReadabilityQuestions;
    // Answers are appended in question order: r=b, k1=on, l=a, d=y, t=1, a=Да.
    for (const QuizQuestion &question : ReadabilityQuestions)
        chapter.Answers += question.answers;
    chapter.CheckAnswers(ReadabilityResults);
    return loadDocument(m_viewer, kelvo::quizReviewPage(chapter, ReadabilityResults, review >= 2));
}

// Where an element of the page stands in a grab of the pages.
QRect TestQuizReview::elementRect(const QString &id)
{
    const QVariantList rect
        = evaluate(QStringLiteral("(() => { const r = document.getElementById('%1')"
                                  ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")
                       .arg(id))
              .toList();
    if (rect.size() != 4)
        return {};
    // Left and top are rounded up and width and height rounded down, so the rect stays inside the
    // element's painted box, e.g. 10.5 wide 20.7 gives 11 to 30. mapTo puts it in m_pages'
    // coordinates, the ones grab() uses.
    const QPoint topLeft
        = m_viewer->view()->mapTo(m_pages.get(), QPoint(qCeil(rect[0].toDouble()), qCeil(rect[1].toDouble())));
    return QRect(topLeft, QSize(int(rect[2].toDouble()), int(rect[3].toDouble())));
}

void TestQuizReview::readOnlyAnswersReadable_data()
{
    QTest::addColumn<int>("review");
    QTest::newRow("nominal: marks only") << 1;
    QTest::newRow("nominal: with the right answers") << 2;
}

// The student's answers, disabled, must still be read: the mark of a chosen box stands out from
// an unchosen one by 3:1 at least, and the text of a chosen entry, a typed field and a text area
// from its background by 4.5:1 at least.
void TestQuizReview::readOnlyAnswersReadable()
{
    // Before measuring, the first choices must show as chosen and the typed field as disabled.
    QFETCH(int, review);
    QVERIFY(loadReadabilityReview(review));
    QVERIFY(evaluate(QStringLiteral("document.getElementById('ra').checked && document.getElementById('k1').checked"
                                    " && document.getElementById('lv').selected && document.getElementById('d').value"
                                    " === 'x' && document.getElementById('t').disabled"))
                .toBool());

    // Painted once the first question's maroon stripe is on screen.
    const QVariantList stripe
        = evaluate(QStringLiteral("(() => { const r = document.querySelector('div.review_wrong')"
                                  ".getBoundingClientRect(); return [r.left + 2, r.top + 4]; })()"))
              .toList();
    // The probe point is 2 px right of and 4 px below the wrong mark's corner.
    QCOMPARE(stripe.size(), 2);
    const QPoint stripeAt = m_viewer->view()->mapTo(m_pages.get(), QPoint(stripe[0].toInt(), stripe[1].toInt()));
    QImage shot;
    // The web view paints asynchronously, so the window is grabbed again on every try for up to 10
    // seconds, until the probe shows the stripe's colour.
    QTRY_VERIFY_WITH_TIMEOUT((shot = m_pages->grab().toImage(), shot.pixelColor(stripeAt) == QColor(128, 0, 0)), 10000);
    // The grab is saved only when KELVO_SCREENSHOT_DIR is set and not empty.
    if (const QString folder = qEnvironmentVariable("KELVO_SCREENSHOT_DIR"); !folder.isEmpty())
        shot.save(QDir(folder).absoluteFilePath(QStringLiteral("quiz-review-%1.png").arg(review)));

    // Every shortfall, with its ratio.
    QStringList shortfalls;
    // Written as a negated >=, so a NaN ratio also counts as a shortfall.
    const auto atLeast = [&](const char *what, double ratio, double least) {
        if (!(ratio >= least))
            shortfalls.append(QStringLiteral("%1: %2:1").arg(QLatin1String(what)).arg(ratio, 0, 'f', 2));
    };
    // Takes the colour at the centre of the element's box in the grab.
    const auto centre = [&](const QString &id) { return shot.pixelColor(elementRect(id).center()); };
    // Compares the chosen radio button with the unchosen one, and below the ticked box with the
    // unticked one.
    atLeast("chosen radio button's mark", contrast(centre(QStringLiteral("ra")), centre(QStringLiteral("rb"))), 3.0);
    atLeast("ticked box's mark", contrast(centre(QStringLiteral("k1")), centre(QStringLiteral("k2"))), 3.0);
    const QRect listEntry = elementRect(QStringLiteral("lv"));
    // The entry must be taller than 4 px so that the 1 px inset still leaves rows to measure.
    QVERIFY(listEntry.height() > 4);
    atLeast("chosen entry of a list box", textContrast(shot, listEntry.adjusted(1, 1, -1, -1)), 4.5);
    // The drop-down list's chosen entry, left of its arrow.
    atLeast("drop-down list", textContrast(shot, elementRect(QStringLiteral("d")).adjusted(3, 3, -24, -3)), 4.5);
    // The 3 px inset keeps the field's border out of the measured area.
    atLeast("typed field", textContrast(shot, elementRect(QStringLiteral("t")).adjusted(3, 3, -3, -3)), 4.5);
    atLeast("text area", textContrast(shot, elementRect(QStringLiteral("a")).adjusted(3, 3, -3, -3)), 4.5);
    // Every shortfall is gathered first, so one failure reports them all.
    QVERIFY2(shortfalls.isEmpty(), qPrintable(shortfalls.join(QStringLiteral("; "))));
}

// Review 1 adds no right answers to the page, so neither phrase may be told.
void TestQuizReview::rightAnswersToldToScreenReaders_data()
{
    QTest::addColumn<int>("review");
    QTest::addColumn<bool>("told");
    QTest::newRow("nominal: with the right answers") << 2 << true;
    QTest::newRow("nominal: marks only, no right answers to tell") << 1 << false;
}

// A right choice is told in words in the accessibility tree, not only by its green frame.
void TestQuizReview::rightAnswersToldToScreenReaders()
{
    QFETCH(int, review);
    QFETCH(bool, told);
    // Accessibility is switched on for this test only; the guard switches it off again even when a
    // check fails.
    QAccessible::setActive(true);
    const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
    QVERIFY(loadReadabilityReview(review));
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(m_viewer->view());
    QVERIFY(view);
    // The document's tree is there once it tells this page's heading, a question's text and the
    // score.
    const QString heading = QStringLiteral("Review %1").arg(review);
    QStringList texts;
    // The list is rebuilt on each try, for up to 20 seconds, until the tree shows the heading, the
    // first question's text and the score of one.
    QTRY_VERIFY_WITH_TIMEOUT((texts.clear(), collectTold(view, texts),
                                 texts.contains(heading) && texts.join(u'\n').contains(QStringLiteral("Радио"))
                                     && texts.join(u'\n').contains(QStringLiteral("Верно выполненных: 1"))),
        20000);
    const QString all = texts.join(u'\n');
    // амперметр is the list question's right answer, while the student chose вольтметр, so it is
    // told only when right answers are shown.
    QCOMPARE(all.contains(QStringLiteral("верный ответ")), told);
    QCOMPARE(all.contains(QStringLiteral("Правильный ответ: амперметр")), told);
}

// Uses the suite's web engine main in place of QTEST_MAIN.
KELVO_WEBENGINE_TEST_MAIN(TestQuizReview)
#include "tst_quizreview_web.moc"
