#include "common/Contrast.h"
#include "common/TestSupport.h"
#include "ui/HtmlPage.h"
#include "viewer/HtmlViewer.h"
#include "ViewerPages.h"
#include "ViewerTestSupport.h"
#include "WebEngineTestMain.h"

#include <QDir>
#include <QImage>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>
#include <QWebEngineView>

using namespace kelvo;
using namespace kelvo::test;

namespace {

// The least contrast of a focus ring with what surrounds it.
constexpr double RingContrast = 3.0;

} // namespace

// The keyboard's place in a document or a quiz, as a student sees it: the control that Tab
// reaches gets a ring that stands out from the page and from the control's own face.
class TestFocusRing final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void tabShowsARing_data();
    void tabShowsARing();

private:
    QRect elementRect(const QString &id);
    QImage settledGrab();
    QWidget *renderWidget() { return m_view.viewer->view()->focusProxy(); }

    QTemporaryDir m_dir;
    ViewerPages m_view;
};

void TestFocusRing::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(m_view.show(m_dir.path()));
}

void TestFocusRing::cleanupTestCase()
{
    m_view.pages.reset();
}

// Where an element stands in a grab of the pages.
QRect TestFocusRing::elementRect(const QString &id)
{
    const QVariantList rect = evaluateScript(m_view.viewer,
        QStringLiteral("(() => { const r = document.getElementById('%1').getBoundingClientRect();"
                       " return [r.left, r.top, r.width, r.height]; })()")
            .arg(id))
                                  .toList();
    if (rect.size() != 4)
        return {};
    const QPoint topLeft = m_view.viewer->view()->mapTo(
        m_view.pages.get(), QPoint(qFloor(rect[0].toDouble()), qFloor(rect[1].toDouble())));
    return QRect(topLeft, QSize(qCeil(rect[2].toDouble()), qCeil(rect[3].toDouble())));
}

// A grab of the pages once two in a row agree: the engine paints a little after a change.
QImage TestFocusRing::settledGrab()
{
    QImage last = m_view.pages->grab().toImage();
    for (int i = 0; i < 50; ++i) {
        QTest::qWait(60);
        QImage next = m_view.pages->grab().toImage();
        if (next == last)
            return next;
        last = next;
    }
    return last;
}

void TestFocusRing::tabShowsARing_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("background");

    const QList<QPair<const char *, QString>> controls = {
        { "check button", QStringLiteral("<input type=\"submit\" id=\"c\" value=\"Проверить\">") },
        { "typed answer", QStringLiteral("<input type=\"text\" id=\"c\" size=\"12\">") },
        { "check box", QStringLiteral("<input type=\"checkbox\" id=\"c\">") },
        { "radio button", QStringLiteral("<input type=\"radio\" name=\"r\" id=\"c\">") },
        { "drop-down list",
            QStringLiteral("<select id=\"c\"><option>первый</option><option>второй</option></select>") },
        { "text area", QStringLiteral("<textarea id=\"c\" rows=\"2\"></textarea>") },
        { "link", QStringLiteral("<a href=\"second.htm\" id=\"c\">дальше</a>") },
    };
    // The viewer's own white, a tinted page as a style sheet gives it, and a dark one.
    const QList<QPair<const char *, QString>> backgrounds = {
        { "white page", QString() },
        { "tinted page", QStringLiteral("rgb(250, 240, 200)") },
        { "dark page", QStringLiteral("rgb(16, 24, 64)") },
    };
    for (const auto &[name, control] : controls) {
        for (const auto &[page, background] : backgrounds)
            QTest::addRow("nominal: %s on a %s", name, page) << control << background;
    }
}

void TestFocusRing::tabShowsARing()
{
    QFETCH(QString, control);
    QFETCH(QString, background);

    const QString style = background.isEmpty()
        ? QString()
        : QStringLiteral("<style>body { background: %1; color: white; }</style>").arg(background);
    QVERIFY(loadDocument(m_view.viewer,
        QStringLiteral("<html><head><meta charset=\"utf-8\">%1</head><body style=\"margin: 40px\"><p>Вопрос</p>%2"
                       "</body></html>")
            .arg(style, control)
            .toUtf8()));
    QTRY_VERIFY(renderWidget()->hasFocus());
    QCOMPARE(evaluateScript(m_view.viewer, QStringLiteral("document.activeElement === document.body")).toBool(), true);
    const QRect control_ = elementRect(QStringLiteral("c"));
    QVERIFY(control_.width() > 4 && control_.height() > 4);
    // The ring and its margin, around the control.
    const QRect around = control_.adjusted(-6, -6, 6, 6);
    const QImage unfocused = settledGrab();

    QTest::keyClick(renderWidget(), Qt::Key_Tab);
    QTRY_VERIFY(evaluateScript(m_view.viewer, QStringLiteral("document.activeElement.id === 'c'")).toBool());
    // Painted once the area looks otherwise than without the focus.
    QTRY_VERIFY_WITH_TIMEOUT(addedContrast(unfocused, m_view.pages->grab().toImage(), around) > 0, 10000);
    const QImage focused = settledGrab();
    if (const QString folder = qEnvironmentVariable("KELVO_SCREENSHOT_DIR"); !folder.isEmpty())
        focused.copy(around.adjusted(-20, -20, 20, 20))
            .save(QDir(folder).absoluteFilePath(QStringLiteral("%1.png").arg(
                QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u':'))));
    const QString shortfall = ringShortfall(unfocused, focused, around, RingContrast);
    QVERIFY2(shortfall.isEmpty(), qPrintable(shortfall));
}

KELVO_WEBENGINE_TEST_MAIN(TestFocusRing)
#include "tst_focusring_web.moc"
