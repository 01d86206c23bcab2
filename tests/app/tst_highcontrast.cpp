#include "app/AboutDlg.h"
#include "app/MainForm.h"
#include "common/Contrast.h"
#include "common/TestSupport.h"
#include "labwork/SchemaDevice.h"
#include "MainFormTestSupport.h"
#include "platform/IniFile.h"
#include "ui/DeviceDlg.h"
#include "ui/HtmlPage.h"
#include "ui/LabPage.h"
#include "ui/ResultsDlg.h"
#include "ui/WidgetLook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <memory>

using namespace kelvo;
using namespace kelvo::test;
using namespace Qt::StringLiterals;

namespace {

// The least contrast of a text with its background, for text of any size.
constexpr double TextContrast = 4.5;

// The text a widget shows, if it shows one of its own.
QString textOf(const QWidget &widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(&widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(&widget))
        return button->text();
    if (const auto *edit = qobject_cast<const QLineEdit *>(&widget))
        return edit->text();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(&widget))
        return memo->toPlainText();
    if (const auto *memo = qobject_cast<const QTextEdit *>(&widget))
        return memo->toPlainText();
    return {};
}

// How much each visible text under `root` stands out from its background, as a student sees it:
// its window grabbed with the text and with the text drawn in no colour. A text that no pixel
// shows says so.
QStringList textsBelow(QWidget &root, double least, QStringList *measured = nullptr)
{
    QWidget *window = root.window();
    QStringList shortfalls;
    QList<QWidget *> widgets = root.findChildren<QWidget *>();
    widgets.prepend(&root);
    for (QWidget *widget : widgets) {
        if (!widget->isVisibleTo(window) || textOf(*widget).trimmed().isEmpty())
            continue;
        const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
        const QImage shown = window->grab().toImage();
        const QPalette palette = widget->palette();
        QPalette bare = palette;
        for (const QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                 QPalette::HighlightedText, QPalette::BrightText })
            bare.setColor(role, Qt::transparent);
        widget->setPalette(bare);
        const QImage without = window->grab().toImage();
        widget->setPalette(palette);
        const double ratio = addedContrast(without, shown, area);
        const QString name = !widget->objectName().isEmpty()
            ? widget->objectName()
            : u"%1 \"%2\""_s.arg(QString::fromLatin1(widget->metaObject()->className()), textOf(*widget).left(12));
        if (measured)
            measured->append(u"%1 %2:1"_s.arg(name).arg(ratio, 0, 'f', 2));
        if (ratio == 0)
            shortfalls.append(name + u": no text seen"_s);
        else if (ratio < least)
            shortfalls.append(name);
    }
    return shortfalls;
}

// The colours as the program chooses them before its windows are made, for the lifetime of the
// object.
class Colours final
{
public:
    explicit Colours(bool highContrast)
        : m_toolkit(QApplication::palette())
    {
        kelvo::setHighContrast(highContrast);
        QApplication::setPalette(kelvo::toolkitPalette(m_toolkit));
    }
    ~Colours()
    {
        kelvo::setHighContrast(false);
        QApplication::setPalette(m_toolkit);
    }
    Q_DISABLE_COPY_MOVE(Colours)

private:
    QPalette m_toolkit;
};

// A window shown and active, as a student has it.
bool showActive(QWidget &window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

} // namespace

// Every text of every page and dialog stands out from its background by 4.5:1 in high contrast;
// the normal colours are the layouts' own, whose known shortfalls the same measure finds.
class TestHighContrast final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void textsReadable_data();
    void textsReadable();

private:
    QString m_demo;
};

void TestHighContrast::initTestCase()
{
    m_demo = QDir(qEnvironmentVariable("KELVO_BINARY_DIR")).filePath(u"examples/demo.lwz"_s);
    QVERIFY2(QFileInfo::exists(m_demo), qPrintable(m_demo));
}

void TestHighContrast::textsReadable_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("highContrast");
    QTest::addColumn<QStringList>("shortfalls");

    const QStringList pages
        = { u"menu"_s, u"document"_s, u"bench"_s, u"value dialog"_s, u"results 100"_s, u"results 150"_s, u"about"_s };
    for (const QString &page : pages)
        QTest::addRow("nominal: %s in high contrast", qPrintable(page)) << page << true << QStringList();
    // The layouts' own colours: white on blue and on grey, the logo's violet on navy, the
    // percentage's computed colours, the settable devices' values in red.
    QTest::newRow("positive control: menu in the normal colours")
        << u"menu"_s << false << QStringList { u"lblBackgroundTitle"_s, u"panTitle"_s };
    QTest::newRow("positive control: document bars in the normal colours")
        << u"document"_s << false << QStringList { u"lbInfoTitle"_s, u"lblHint"_s };
    QTest::newRow("positive control: results of 150 % in the normal colours")
        << u"results 150"_s << false << QStringList { u"Panel1"_s, u"lbRight"_s, u"lbProcent"_s };
}

void TestHighContrast::textsReadable()
{
    QFETCH(QString, page);
    QFETCH(bool, highContrast);
    QFETCH(QStringList, shortfalls);

    const Colours colours(highContrast);
    QStringList measured;
    QStringList found;
    if (page == u"value dialog") {
        QTemporaryDir dir;
        writeFile(QDir(dir.path()), u"schema.ini"_s, "[Supply]\nClass=Passive\nTitle=Supply\nAjustable=1\nMax=10\n");
        const TIniFile schema(dir.filePath(u"schema.ini"_s));
        TPassiveDevice device(schema, u"Supply"_s);
        device.Value = 5;
        TDeviceDlg dialog;
        dialog.SetInstructions(u"Установите значение"_s);
        dialog.Prepare(100, 100, device);
        QVERIFY(showActive(dialog));
        found = textsBelow(dialog, TextContrast, &measured);
    } else if (page.startsWith(u"results")) {
        TResultsDlg dialog;
        dialog.FillResults(page.endsWith(u"150") ? 3 : 2, 2);
        QVERIFY(showActive(dialog));
        found = textsBelow(dialog, TextContrast, &measured);
    } else if (page == u"about") {
        TAboutDlg dialog;
        dialog.Fill(u"Закон Ома"_s, u"Автор"_s, u"Описание работы"_s);
        QVERIFY(showActive(dialog));
        found = textsBelow(dialog, TextContrast, &measured);
    } else {
        TMainForm form(QStringList { m_demo });
        QVERIFY(!form.StartupFailed());
        QVERIFY(showActive(form));
        QWidget *root = menuPageOf(form);
        if (page == u"document") {
            htmlPageOf(form)->setTitle(u"Теория"_s);
            pagesOf(form)->setCurrentWidget(htmlPageOf(form));
            root = htmlPageOf(form);
        } else if (page == u"bench") {
            // The demo's experiment.
            form.LabWork()->SelectChapter(3);
            form.OpenCurrentChapter();
            QCOMPARE(pagesOf(form)->currentWidget(), labViewOf(form));
            root = form.labPage();
        }
        QTest::qWait(50);
        found = textsBelow(*root, TextContrast, &measured);
    }
    QVERIFY2(!measured.isEmpty(), "no text on the page");
    if (const QString folder = qEnvironmentVariable("KELVO_SCREENSHOT_DIR"); !folder.isEmpty())
        qInfo("%s", qPrintable(measured.join(u"; "_s)));
    QVERIFY2(found == shortfalls,
        qPrintable(u"below 4.5:1: %1 (measured: %2)"_s.arg(found.join(u", "_s), measured.join(u"; "_s))));
}

QTEST_MAIN(TestHighContrast)
#include "tst_highcontrast.moc"
