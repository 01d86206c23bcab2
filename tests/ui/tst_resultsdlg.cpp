/*
 * Tests TResultsDlg: the figures and percentage colour that FillResults sets, what a screen reader
 * hears for each control, how ShowResults shows and closes the dialog, and how the dialog is
 * drawn. Each test makes a DefaultLocale for its own scope, so the decimal separator follows the
 * row's locale. closesWithOk runs its checks from a zero-delay timer, because ShowResults does not
 * return until the dialog closes.
 */
#include "common/AccessibleTold.h"
#include "common/TestSupport.h"
#include "ui/BitButton.h"
#include "ui/ResultsDlg.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <climits>

using namespace kelvo;

using kelvo::test::DefaultLocale;

class TestResultsDlg final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void figures_data();
    void figures();
    void screenReaderHearsEachNumberWithItsCaption_data();
    void screenReaderHearsEachNumberWithItsCaption();
    void closesWithOk_data();
    void closesWithOk();
    void looksRight();
};

// The rows' colours fit red = 128·(1 − share) and green = 128·share, rounded half to even and
// taken modulo 256. For 2 of 3 this gives 42.67 → 43 and 85.33 → 85, and a total of zero or less
// gives the 0% maroon.
void TestResultsDlg::figures_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("total");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QColor>("colour");

    const QLocale ru = kelvo::test::russian();
    QTest::newRow("nominal: all right") << ru << 3 << 3 << QStringList { "3", "3", "0", "100,00%" }
                                        << QColor(0, 128, 0);
    QTest::newRow("nominal: nothing right")
        << ru << 0 << 3 << QStringList { "3", "0", "3", "0,00%" } << QColor(128, 0, 0);
    QTest::newRow("nominal: 2 of 3") << ru << 2 << 3 << QStringList { "3", "2", "1", "66,67%" } << QColor(43, 85, 0);
    QTest::newRow("nominal: half") << ru << 1 << 2 << QStringList { "2", "1", "1", "50,00%" } << QColor(64, 64, 0);
    // 1 of 32 is 3.125%, shown as 3,13; its colour 124, 4, 0 is also what looksRight searches for.
    QTest::newRow("nominal: 1 of 32, second decimal rounded half up")
        << ru << 1 << 32 << QStringList { "32", "1", "31", "3,13%" } << QColor(124, 4, 0);
    QTest::newRow("nominal: colour halves go to the even neighbour (0.5)")
        << ru << 1 << 256 << QStringList { "256", "1", "255", "0,39%" } << QColor(128, 0, 0);
    QTest::newRow("nominal: colour halves go to the even neighbour (1.5)")
        << ru << 3 << 256 << QStringList { "256", "3", "253", "1,17%" } << QColor(126, 2, 0);
    QTest::newRow("nominal: English settings")
        << kelvo::test::english() << 2 << 3 << QStringList { "3", "2", "1", "66.67%" } << QColor(43, 85, 0);
    // 150% gives red −64 and green 192, and −64 modulo 256 is 192.
    QTest::newRow("robustness: more matches than questions (150 %)")
        << ru << 3 << 2 << QStringList { "2", "3", "-1", "150,00%" } << QColor(192, 192, 0);
    QTest::newRow("robustness: no questions")
        << ru << 0 << 0 << QStringList { "0", "0", "0", "0,00%" } << QColor(128, 0, 0);
    QTest::newRow("robustness: negative total")
        << ru << 1 << -2 << QStringList { "-2", "1", "-3", "0,00%" } << QColor(128, 0, 0);
    // The wrong count, INT_MAX − INT_MIN, is shown as 4294967295, beyond what an int can hold. A
    // share just under −1 gives red 256, which wraps to 0, and green −128, which wraps to 128.
    QTest::newRow("robustness: counts at the ends of 32 bits")
        << ru << INT_MIN << INT_MAX << QStringList { "2147483647", "-2147483648", "4294967295", "-100,00%" }
        << QColor(0, 128, 0);
    // A share of INT_MAX, an odd number, makes 128·share an odd multiple of 128 (green 128) and
    // 128·(1 − share) a multiple of 256 (red 0).
    QTest::newRow("robustness: huge percentage, colour channels modulo 256")
        << ru << INT_MAX << 1 << QStringList { "1", "2147483647", "-2147483646", "214748364700,00%" }
        << QColor(0, 128, 0);
}

void TestResultsDlg::figures()
{
    QFETCH(QLocale, locale);
    QFETCH(int, right);
    QFETCH(int, total);
    QFETCH(QStringList, shown);
    QFETCH(QColor, colour);

    const DefaultLocale settings(locale);
    // Labels are read in the order total, right, wrong, percentage.
    TResultsDlg dialog;
    dialog.FillResults(right, total);
    QCOMPARE(QStringList(
                 { dialog.lbTotal->text(), dialog.lbRight->text(), dialog.lbWrong->text(), dialog.lbProcent->text() }),
        shown);
    QCOMPARE(dialog.lbProcent->palette().color(dialog.lbProcent->foregroundRole()), colour);
}

void TestResultsDlg::screenReaderHearsEachNumberWithItsCaption_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    // When set, the label must also be tied to the control by an accessibility label relation.
    QTest::addColumn<QString>("caption"); // the label that names it, if any

    QTest::newRow("nominal: the dialog after the test")
        << QStringLiteral("dialog") << int(QAccessible::Dialog) << QStringLiteral("Результаты: Контроль") << QString();
    QTest::newRow("nominal: total") << QStringLiteral("lbTotal") << int(QAccessible::StaticText)
                                    << QStringLiteral("Всего заданий: 3") << QStringLiteral("Label1");
    QTest::newRow("nominal: right") << QStringLiteral("lbRight") << int(QAccessible::StaticText)
                                    << QStringLiteral("Верно выполненных: 2") << QStringLiteral("Label2");
    QTest::newRow("nominal: wrong") << QStringLiteral("lbWrong") << int(QAccessible::StaticText)
                                    << QStringLiteral("Неверно выполненных: 1") << QStringLiteral("Label3");
    QTest::newRow("nominal: percentage") << QStringLiteral("lbProcent") << int(QAccessible::StaticText)
                                         << QStringLiteral("Задание выполнено на: 66,67%") << QStringLiteral("Label4");
    QTest::newRow("nominal: the close button")
        << QStringLiteral("bbClose") << int(QAccessible::Button) << QStringLiteral("Закрыть") << QString();
}

void TestResultsDlg::screenReaderHearsEachNumberWithItsCaption()
{
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, caption);

    const DefaultLocale settings(kelvo::test::russian());
    TResultsDlg dialog;
    dialog.NameAfter(QStringLiteral("Контроль"));
    dialog.FillResults(2, 3);
    // "dialog" stands for the dialog itself; every other control is found by its object name.
    QWidget *widget = control == u"dialog" ? &dialog : dialog.findChild<QWidget *>(control);
    QVERIFY(widget);
    // Role and name must match, with an empty description.
    QCOMPARE(kelvo::test::toldOf(widget), (kelvo::test::Told { role, name, QString() }));
    QAccessibleInterface *told = QAccessible::queryAccessibleInterface(widget);
    if (!caption.isEmpty()) {
        // Tied by relation, too: the caption labels the number.
        QAccessibleInterface *label = QAccessible::queryAccessibleInterface(dialog.findChild<QWidget *>(caption));
        bool labelled = false;
        // Any label relation pointing at the caption's interface is enough.
        for (const auto &[other, relation] : told->relations(QAccessible::Label))
            labelled = labelled || other == label;
        QVERIFY(labelled);
    }
}

void TestResultsDlg::closesWithOk_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("nominal: Enter") << int(Qt::Key_Return);
    QTest::newRow("nominal: Enter on the keypad") << int(Qt::Key_Enter);
    QTest::newRow("nominal: Esc") << int(Qt::Key_Escape);
    QTest::newRow("nominal: click on the button") << 0;
}

void TestResultsDlg::closesWithOk()
{
    QFETCH(int, key);

    const DefaultLocale settings(kelvo::test::russian());
    TResultsDlg dialog;
    bool modalWhenShown = false;
    QString percentWhenShown;
    QPoint centreWhenShown;
    // A zero-delay timer fires once ShowResults' loop is running, so it sees the dialog shown. A
    // key of 0 means clicking the button.
    QTimer::singleShot(0, &dialog, [&] {
        modalWhenShown = QApplication::activeModalWidget() == &dialog;
        percentWhenShown = dialog.lbProcent->text();
        centreWhenShown = dialog.frameGeometry().center();
        if (key != 0)
            QTest::keyClick(&dialog, Qt::Key(key));
        else
            QTest::mouseClick(dialog.bbClose, Qt::LeftButton);
    });
    // Should the dialog stay open, end it with the other result instead of hanging.
    QTimer::singleShot(5000, &dialog, [&] { dialog.done(QDialog::Rejected); });

    // Shows the figures and returns only when the dialog has closed.
    dialog.ShowResults(2, 3);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(modalWhenShown);
    QCOMPARE(percentWhenShown, QStringLiteral("66,67%"));
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Within the width of a window frame, which is known only once the window is shown.
    QVERIFY2((centreWhenShown - screenCentre).manhattanLength() <= 10, "centred on the screen");
}

void TestResultsDlg::looksRight()
{
    const DefaultLocale settings(kelvo::test::russian());
    TResultsDlg dialog;
    // The dialog must open at this fixed size before any figures are filled in.
    QCOMPARE(dialog.size(), QSize(346, 308));
    // 1 of 32 makes the percentage 124, 4, 0, the colour searched for below.
    dialog.FillResults(1, 32);
    const QImage shot = dialog.grab().toImage();
    if (const QString folder = qEnvironmentVariable("KELVO_SCREENSHOT_DIR"); !folder.isEmpty())
        shot.save(QDir(folder).absoluteFilePath(QStringLiteral("results-dialog.png")));

    QCOMPARE(shot.pixelColor(4, 12), QColor(0, 128, 192));
    QCOMPARE(dialog.lbRight->palette().color(dialog.lbRight->foregroundRole()), QColor(0, 128, 0));
    QCOMPARE(dialog.lbWrong->palette().color(dialog.lbWrong->foregroundRole()), QColor(128, 0, 0));
    // The percentage is drawn in its colour, the close button's picture is drawn at all.
    bool percentDrawn = false;
    const QRect percent = dialog.lbProcent->geometry();
    // Stops at the first pixel in the percentage's colour.
    for (int y = percent.top(); y <= percent.bottom() && !percentDrawn; ++y)
        for (int x = percent.left(); x <= percent.right() && !percentDrawn; ++x)
            percentDrawn = shot.pixelColor(x, y) == QColor(124, 4, 0);
    QVERIFY(percentDrawn);
    const QRect button = dialog.bbClose->geometry();
    const QImage buttonShot = shot.copy(button);
    int pictureColours = 0;
    // Scans the band from a sixth to a half of the button's width, counting strongly saturated
    // pixels; more than 50 counts as a drawn picture.
    for (int y = 0; y < buttonShot.height(); ++y)
        for (int x = 0; x < buttonShot.width() / 3; ++x) {
            const QColor c = buttonShot.pixelColor(x + buttonShot.width() / 6, y);
            pictureColours += c.saturation() > 100 ? 1 : 0;
        }
    QVERIFY2(pictureColours > 50, "the close button's picture");
}

QTEST_MAIN(TestResultsDlg)

#include "tst_resultsdlg.moc"
