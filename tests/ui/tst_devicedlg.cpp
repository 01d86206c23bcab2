/*
 * Tests TDeviceDlg, a modal dialog that edits a passive device's value through a text field, an
 * up-down and a vertical slider. Each test prepares the dialog from a Device built out of a
 * temporary schema file, drives it by steps or keys, then checks the field's text, both controls'
 * positions, the dialog's Value and how it closed; the device itself must stay unchanged. The
 * controls count in tenths, and in every row the slider's value is the sum of the shared bounds
 * minus the up-down's position: range 0..10 with the up-down at 25 puts the slider at 75.
 * MessageBoxes closes and records any error box, so a refused OK does not block.
 */
#include "common/AccessibleTold.h"
#include "common/TestSupport.h"
#include "labwork/SchemaDevice.h"
#include "platform/IniFile.h"
#include "text/Localization.h"
#include "ui/BitButton.h"
#include "ui/DeviceDlg.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <limits>
#include <memory>

using namespace kelvo;

using namespace Qt::StringLiterals;
using kelvo::test::DefaultLocale;

namespace {

// A passive device as a schema file gives it.
class Device final
{
public:
    // Writes a one-section schema into its own temporary directory, builds the device from it,
    // then overrides range, value and adjustability, so no row needs its own file. m_dir is
    // constructed before the body runs, so its path already exists.
    Device(double min, double max, double value, bool adjustable = true)
    {
        kelvo::test::writeFile(
            QDir(m_dir.path()), u"schema.ini"_s, "[Supply]\nClass=Passive\nTitle=Supply voltage\nAjustable=1\n");
        m_schema = std::make_unique<TIniFile>(m_dir.filePath(u"schema.ini"_s));
        device = std::make_unique<TPassiveDevice>(*m_schema, u"Supply"_s);
        device->Min = min;
        device->Max = max;
        device->Value = value;
        device->Ajustable = adjustable;
    }

    std::unique_ptr<TPassiveDevice> device;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TIniFile> m_schema;
};

// Closes every message box that opens while it lives, noting what it said.
class MessageBoxes final : public QObject
{
public:
    // Polls every 5 ms. The timer fires inside a modal box's own event loop, so a box opened by
    // the dialog is found as the active modal widget, recorded and closed with Ok, and the
    // dialog's call that opened it returns.
    MessageBoxes()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // A tick does nothing when no message box is up, including when the active modal
            // widget is the dialog itself, which qobject_cast turns into null.
            if (!box || !box->isVisible())
                return;
            texts << box->text();
            captions << box->windowTitle();
            icons << box->icon();
            box->done(QMessageBox::Ok);
        });
        m_timer.start(5);
    }

    QStringList texts;
    QStringList captions;
    QList<QMessageBox::Icon> icons;

private:
    QTimer m_timer;
};

// How a behaviour row expects the dialog to end: still shown, accepted, shown with exactly one
// error box, or rejected.
enum class Outcome { Open, Accepted, InputError, Cancelled };

} // namespace

// Lets Outcome be stored in a QTest data column and read back by QFETCH.
Q_DECLARE_METATYPE(Outcome)

class TestDeviceDlg final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void layout();
    void behaviour_data();
    void behaviour();
    void reopensWithTheDeviceValue();
    void inputErrorNamesTheRange();
    void screenReaderHearsTheDeviceAndItsRange_data();
    void screenReaderHearsTheDeviceAndItsRange();
    void screenReaderHearsTheValueInUnits_data();
    void screenReaderHearsTheValueInUnits();
    void placement_data();
    void placement();
    void executeReturnsTheResult_data();
    void executeReturnsTheResult();
    void looksRight();

private:
    // Runs the steps of a behaviour row on the shown dialog.
    void run(const QStringList &steps);

    // Recreated in init and destroyed in cleanup, which QTest runs around every test and every
    // data row, so no state passes from one to the next.
    std::unique_ptr<TDeviceDlg> m_dialog;
};

void TestDeviceDlg::init()
{
    m_dialog = std::make_unique<TDeviceDlg>();
}

void TestDeviceDlg::cleanup()
{
    m_dialog.reset();
}

// Checks the dialog's fixed height, where its controls sit, the buttons' captions and glyphs, and
// the tab order.
void TestDeviceDlg::layout()
{
    TDeviceDlg &dialog = *m_dialog;
    // Wider than designed, so that a window manager's title bar holds the caption; the controls
    // keep their places in the middle.
    QCOMPARE(dialog.windowTitle(), u"Значение"_s);
    QCOMPARE(dialog.height(), 272);
    QFont titleFont = dialog.font();
    titleFont.setBold(true);
    // The width must hold the bold title plus a margin of 4 * 24 = 96 px.
    QVERIFY(dialog.width() >= QFontMetrics(titleFont).horizontalAdvance(dialog.windowTitle()) + 4 * 24);
    // The controls sit on a 128 px wide panel centred across the dialog; in a 300 px wide dialog
    // it would start at x = 86.
    QCOMPARE(dialog.edValue->parentWidget()->geometry(), QRect((dialog.width() - 128) / 2, 0, 128, 272));
    QCOMPARE(dialog.edValue->geometry(), QRect(8, 40, 97, 24));
    QCOMPARE(dialog.UpDown->geometry(), QRect(105, 40, 17, 24));
    QCOMPARE(dialog.tbTrack->geometry(), QRect(16, 72, 25, 193));
    QCOMPARE(dialog.BitBtn1->text(), u"OK"_s);
    QCOMPARE(dialog.BitBtn2->text(), u"Нет"_s);
    QCOMPARE(dialog.BitBtn1->glyph(), u"TICK"_s);
    QCOMPARE(dialog.BitBtn2->glyph(), u"CROSS"_s);
    // OK is neither default nor auto-default, so a Return goes to whichever control has focus; the
    // key rows in behaviour rely on this, where Return on "Нет" cancels.
    QVERIFY(!dialog.BitBtn1->isDefault() && !dialog.BitBtn1->autoDefault());
    QCOMPARE(dialog.tbTrack->orientation(), Qt::Vertical);
    QVERIFY(dialog.tbTrack->invertedAppearance()); // the position grows downward

    // The tab order: edit, up-down, slider, OK, cancel.
    QWidget *expected[] = { dialog.UpDown, dialog.tbTrack, dialog.BitBtn1, dialog.BitBtn2, dialog.edValue };
    // Walks nextInFocusChain from the edit, skipping widgets without Tab focus such as labels and
    // the panel. The last expected entry is the edit again, which shows that the chain closes on
    // itself.
    QWidget *at = dialog.edValue;
    for (QWidget *next : expected) {
        at = at->nextInFocusChain();
        while (!(at->focusPolicy() & Qt::TabFocus))
            at = at->nextInFocusChain();
        QCOMPARE(at, next);
    }

    dialog.SetInstructions(u"Supply voltage:"_s);
    QCOMPARE(dialog.lbInstructions->text(), u"Supply voltage:"_s);
    QVERIFY(dialog.lbInstructions->wordWrap());
}

// Steps: "type TEXT" replaces the edit's text by typing it key by key, "paste TEXT" in one go;
// "clear" deletes it; "up"/"down" click an
// arrow of the up-down; "top"/"bottom" drag the thumb to an end; "ok" clicks "OK"; "enter in X"
// and "escape" press keys in a control (edit, slider, cancel).
void TestDeviceDlg::run(const QStringList &steps)
{
    TDeviceDlg &dialog = *m_dialog;
    for (const QString &step : steps) {
        if (step.startsWith(u"type ")) {
            // Focus and select-all first, so the typed keys replace the whole text instead of
            // being inserted into it. Each key is a separate edit, so intermediate texts such as
            // "1" before "15" reach the dialog.
            dialog.edValue->setFocus();
            dialog.edValue->selectAll();
            QTest::keyClicks(dialog.edValue, step.mid(5));
        } else if (step.startsWith(u"paste ")) {
            dialog.edValue->setFocus();
            dialog.edValue->selectAll();
            // insert replaces the selection in one edit, so no intermediate text moves the
            // controls; for example, "15" with the thumb at the top never passes through "1".
            dialog.edValue->insert(step.mid(6));
        } else if (step == u"clear") {
            dialog.edValue->selectAll();
            QTest::keyClick(dialog.edValue, Qt::Key_Delete);
        } else if (step == u"up") {
            // Clicks the up-down's own arrow buttons, so the change arrives as a user's click
            // would.
            QTest::mouseClick(dialog.UpDown->upButton(), Qt::LeftButton);
        } else if (step == u"down") {
            QTest::mouseClick(dialog.UpDown->downButton(), Qt::LeftButton);
        } else if (step == u"top") {
            // triggerAction moves the slider to an end through the slider's action path, as a key
            // or a click on the groove would.
            dialog.tbTrack->triggerAction(QAbstractSlider::SliderToMinimum);
        } else if (step == u"bottom") {
            dialog.tbTrack->triggerAction(QAbstractSlider::SliderToMaximum);
        } else if (step == u"key up" || step == u"key down") {
            dialog.edValue->setFocus();
            QTest::keyClick(dialog.edValue, step == u"key up" ? Qt::Key_Up : Qt::Key_Down);
        } else if (step == u"ok") {
            QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
        } else if (step.startsWith(u"enter in ") || step == u"escape") {
            // For "escape", mid(9) gives an empty string, which matches none of the names, so
            // Escape is pressed in the edit.
            const QString where = step.mid(9);
            QWidget *target = where == u"slider" ? static_cast<QWidget *>(dialog.tbTrack)
                : where == u"cancel"             ? static_cast<QWidget *>(dialog.BitBtn2)
                : where == u"ok"                 ? static_cast<QWidget *>(dialog.BitBtn1)
                                                 : static_cast<QWidget *>(dialog.edValue);
            target->setFocus();
            QTest::keyClick(target, step == u"escape" ? Qt::Key_Escape : Qt::Key_Return);
        } else {
            // A misspelt step fails the row instead of being silently skipped.
            QFAIL(qPrintable(u"unknown step "_s + step));
        }
    }
}

void TestDeviceDlg::behaviour_data()
{
    // Each row gives the locale, the device's Min, Max and value, the steps, then the expected
    // text, up-down position, slider value, dialog Value and Outcome.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("deviceValue");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("upDown");
    QTest::addColumn<int>("slider");
    QTest::addColumn<double>("value");
    QTest::addColumn<Outcome>("outcome");

    const QLocale ru = kelvo::test::russian();
    const QLocale en = kelvo::test::english();
    const QStringList none;
    const QStringList ok { u"ok"_s };

    // Opening: the device's value rounded to tenths, or the nearer bound.
    QTest::newRow("nominal: 2.53 opens as 2,5, a quarter up; OK at once stores 2.5")
        << ru << 0.0 << 10.0 << 2.53 << ok << u"2,5"_s << 25 << 75 << 2.5 << Outcome::Accepted;
    // 15 lies above Max 10, so the text reads 10, the up-down stands at 100 tenths and the slider
    // at 0 + 100 - 100 = 0.
    QTest::newRow("nominal: above Max opens at Max, thumb at the top")
        << ru << 0.0 << 10.0 << 15.0 << none << u"10"_s << 100 << 0 << 10.0 << Outcome::Open;
    QTest::newRow("nominal: below Min opens at Min, thumb at the bottom")
        << ru << 0.0 << 10.0 << -3.0 << none << u"0"_s << 0 << 100 << 0.0 << Outcome::Open;
    QTest::newRow("nominal: range 10..20, thumb in the middle")
        << ru << 10.0 << 20.0 << 15.0 << none << u"15"_s << 150 << 150 << 15.0 << Outcome::Open;
    QTest::newRow("nominal: English settings")
        << en << 0.0 << 10.0 << 2.53 << none << u"2.5"_s << 25 << 75 << 2.5 << Outcome::Open;
    // Tenths of the exact product, ties to even.
    QTest::newRow("tenths: 0.25 gives 2")
        << ru << 0.0 << 1.0 << 0.25 << none << u"0,2"_s << 2 << 8 << 0.2 << Outcome::Open;
    QTest::newRow("tenths: 0.75 gives 8")
        << ru << 0.0 << 1.0 << 0.75 << none << u"0,8"_s << 8 << 2 << 0.8 << Outcome::Open;
    // In doubles, 0.35 * 10 rounds to exactly 3.5 and then to even 4, but the exact product of the
    // stored 0.35 is just below 3.5, hence 3. Likewise 0.45 * 10 rounds to 4.5, which goes to even
    // 4, while the exact product is just above it, hence 5.
    QTest::newRow("tenths: 0.35 (just below) gives 3")
        << ru << 0.0 << 1.0 << 0.35 << none << u"0,3"_s << 3 << 7 << 0.3 << Outcome::Open;
    QTest::newRow("tenths: 0.45 (just above) gives 5")
        << ru << 0.0 << 1.0 << 0.45 << none << u"0,5"_s << 5 << 5 << 0.5 << Outcome::Open;
    QTest::newRow("tenths: -0.25 gives -2")
        << ru << -1.0 << 0.0 << -0.25 << none << u"-0,2"_s << -2 << -8 << -0.2 << Outcome::Open;

    // The position controls.
    QTest::newRow("nominal: upper arrow from 2,5 gives 2,6, thumb one up")
        << ru << 0.0 << 10.0 << 2.5 << QStringList { u"up"_s } << u"2,6"_s << 26 << 74 << 2.6 << Outcome::Open;
    QTest::newRow("nominal: lower arrow from 2,5 gives 2,4")
        << ru << 0.0 << 10.0 << 2.5 << QStringList { u"down"_s } << u"2,4"_s << 24 << 76 << 2.4 << Outcome::Open;
    QTest::newRow("nominal: the upper arrow stops at Max")
        << ru << 0.0 << 10.0 << 10.0 << QStringList { u"up"_s, u"up"_s } << u"10"_s << 100 << 0 << 10.0
        << Outcome::Open;
    QTest::newRow("nominal: thumb to the top shows Max")
        << ru << 0.0 << 10.0 << 2.5 << QStringList { u"top"_s } << u"10"_s << 100 << 0 << 10.0 << Outcome::Open;
    QTest::newRow("nominal: thumb to the bottom shows Min")
        << ru << 0.0 << 10.0 << 2.5 << QStringList { u"bottom"_s } << u"0"_s << 0 << 100 << 0.0 << Outcome::Open;
    // Max 9.96 is 99.6 tenths, which rounds to position 100, so the top of the slider reads 10,
    // which is above the real Max that OK checks.
    QTest::newRow("edge: thumb at the top shows Max rounded to tenths, which OK refuses")
        << ru << 0.0 << 9.96 << 2.5 << QStringList { u"top"_s, u"ok"_s } << u"10"_s << 100 << 0 << 10.0
        << Outcome::InputError;

    // Typing.
    QTest::newRow("typing: 2,53 stays as typed, OK stores 2.53")
        << ru << 0.0 << 10.0 << 2.5 << QStringList { u"type 2,53"_s, u"ok"_s } << u"2,53"_s << 25 << 75 << 2.53
        << Outcome::Accepted;
    // 2,56 is 25.6 tenths, which rounds to 26, so the thumb moves, yet the field keeps the typed
    // digits instead of showing 2,6.
    QTest::newRow("typing: 2,56 moves the thumb and stays as typed, OK stores 2.56")
        << ru << 0.0 << 10.0 << 2.5 << QStringList { u"type 2,56"_s, u"ok"_s } << u"2,56"_s << 26 << 74 << 2.56
        << Outcome::Accepted;
    QTest::newRow("typing: Russian settings read a point too")
        << ru << 0.0 << 10.0 << 7.0 << QStringList { u"type 2.5"_s, u"ok"_s } << u"2.5"_s << 25 << 75 << 2.5
        << Outcome::Accepted;
    // The stored 0.05 is just above 0.05, so its exact product with ten is just above 0.5 and
    // rounds to 1, not to even 0; the slider then reads 100 - 1 = 99.
    QTest::newRow("typing: Russian settings, digits after the separator one by one")
        << ru << 0.0 << 10.0 << 7.0 << QStringList { u"type 0,05"_s, u"ok"_s } << u"0,05"_s << 1 << 99 << 0.05
        << Outcome::Accepted;
    QTest::newRow("typing: above Max with the thumb lower moves it to the top, the text stays; OK refuses")
        << ru << 0.0 << 10.0 << 2.5 << QStringList { u"type 15"_s, u"ok"_s } << u"15"_s << 100 << 0 << 15.0
        << Outcome::InputError;
    QTest::newRow("typing: below Min moves the thumb to the bottom, the text stays; OK refuses")
        << ru << 0.0 << 10.0 << 2.5 << QStringList { u"type -3"_s, u"ok"_s } << u"-3"_s << 0 << 100 << -3.0
        << Outcome::InputError;
    QTest::newRow("typing: above Max with the thumb at the top stays, OK refuses")
        << ru << 0.0 << 10.0 << 10.0 << QStringList { u"paste 15"_s, u"ok"_s } << u"15"_s << 100 << 0 << 15.0
        << Outcome::InputError;
    QTest::newRow("typing: letters stay as typed and move nothing; OK refuses")
        << ru << 0.0 << 10.0 << 2.5 << QStringList { u"type abc"_s, u"ok"_s } << u"abc"_s << 25 << 75 << 2.5
        << Outcome::InputError;
    // Typed key by key, "1,2" is already a number before the "." arrives, so the controls and
    // Value stop at 1.2 while the full text "1,2.3" converts to nothing.
    QTest::newRow("typing: a point and a comma together are no number; OK refuses")
        << ru << 0.0 << 10.0 << 2.5 << QStringList { u"type 1,2.3"_s, u"ok"_s } << u"1,2.3"_s << 12 << 88 << 1.2
        << Outcome::InputError;
    // With the range 10..20, the thumb stays at 150 tenths and the slider at 100 + 200 - 150 =
    // 150.
    QTest::newRow("typing: emptied text leaves the thumb where it was; OK refuses")
        << ru << 10.0 << 20.0 << 15.0 << QStringList { u"clear"_s, u"ok"_s } << QString() << 150 << 150 << 15.0
        << Outcome::InputError;
    QTest::newRow("typing: moving the thumb after typing rewrites the text")
        << ru << 0.0 << 10.0 << 2.5 << QStringList { u"type 15"_s, u"bottom"_s } << u"0"_s << 0 << 100 << 0.0
        << Outcome::Open;
    QTest::newRow("typing: a lone minus with the thumb already at 0 stays; OK refuses")
        << ru << 0.0 << 10.0 << 0.0 << QStringList { u"type -"_s, u"ok"_s } << u"-"_s << 0 << 100 << 0.0
        << Outcome::InputError;
    QTest::newRow("typing: letters after the number do not convert")
        << ru << 0.0 << 10.0 << 0.0 << QStringList { u"type 0x"_s, u"ok"_s } << u"0x"_s << 0 << 100 << 0.0
        << Outcome::InputError;
    // " +2,5e1 " converts to 25, the value already shown, so the controls do not move, nothing
    // rewrites the text, and its spaces survive.
    QTest::newRow("typing: spaces, a sign and an exponent convert; the text stays while the thumb stays")
        << ru << 0.0 << 100.0 << 25.0 << QStringList { u"paste  +2,5e1 "_s, u"ok"_s } << u" +2,5e1 "_s << 250 << 750
        << 25.0 << Outcome::Accepted;
    QTest::newRow("typing: English settings read the point")
        << en << 0.0 << 10.0 << 2.5 << QStringList { u"type 2.53"_s, u"ok"_s } << u"2.53"_s << 25 << 75 << 2.53
        << Outcome::Accepted;
    QTest::newRow("typing: English settings read a comma too")
        << en << 0.0 << 10.0 << 7.0 << QStringList { u"type 2,5"_s, u"ok"_s } << u"2,5"_s << 25 << 75 << 2.5
        << Outcome::Accepted;
    QTest::newRow("typing: English settings, above Max stays as typed; OK refuses")
        << en << 0.0 << 10.0 << 2.5 << QStringList { u"type 15"_s, u"ok"_s } << u"15"_s << 100 << 0 << 15.0
        << Outcome::InputError;

    // The range check of OK: both ends inclusive, on the device's doubles.
    QTest::newRow("range: exactly Max passes") << ru << 0.0 << 10.0 << 2.5 << QStringList { u"type 10"_s, u"ok"_s }
                                               << u"10"_s << 100 << 0 << 10.0 << Outcome::Accepted;
    // Both ends round to 1 tenth, since 0.05 is stored just above and 0.15 just below, so the
    // controls have the single position 1 and the slider reads 1 + 1 - 1 = 1.
    QTest::newRow("range: exactly Min passes") << ru << 0.05 << 0.15 << 0.1 << QStringList { u"type 0,05"_s, u"ok"_s }
                                               << u"0,05"_s << 1 << 1 << 0.05 << Outcome::Accepted;
    // 0.049 rounds to 0 tenths, below the bounds 1..1, so the controls stay at 1. The OK check
    // compares 0.049 with Min 0.05 itself.
    QTest::newRow("range: just below Min is refused although its tenths are in range")
        << ru << 0.05 << 0.15 << 0.1 << QStringList { u"type 0,049"_s, u"ok"_s } << u"0,049"_s << 1 << 1 << 0.049
        << Outcome::InputError;

    // Keys.
    QTest::newRow("keys: Enter in the edit is OK")
        << ru << 0.0 << 10.0 << 2.5 << QStringList { u"type 3"_s, u"enter in edit"_s } << u"3"_s << 30 << 70 << 3.0
        << Outcome::Accepted;
    QTest::newRow("keys: Enter on the slider is OK") << ru << 0.0 << 10.0 << 2.5 << QStringList { u"enter in slider"_s }
                                                     << u"2,5"_s << 25 << 75 << 2.5 << Outcome::Accepted;
    QTest::newRow("keys: Enter on \"Нет\" cancels what was typed")
        << ru << 0.0 << 10.0 << 2.5 << QStringList { u"type 3"_s, u"enter in cancel"_s } << u"3"_s << 30 << 70 << 3.0
        << Outcome::Cancelled;
    QTest::newRow("keys: Enter on OK is OK")
        << ru << 0.0 << 10.0 << 2.5 << QStringList { u"type 3"_s, u"enter in ok"_s } << u"3"_s << 30 << 70 << 3.0
        << Outcome::Accepted;
    QTest::newRow("keys: Up in the field steps a tenth up")
        << ru << 0.0 << 10.0 << 2.5 << QStringList { u"key up"_s } << u"2,6"_s << 26 << 74 << 2.6 << Outcome::Open;
    QTest::newRow("keys: Down in the field steps a tenth down, after typing too")
        << ru << 0.0 << 10.0 << 2.5 << QStringList { u"type 3"_s, u"key down"_s, u"key down"_s } << u"2,8"_s << 28 << 72
        << 2.8 << Outcome::Open;
    QTest::newRow("keys: Up stops at Max")
        << ru << 0.0 << 10.0 << 10.0 << QStringList { u"key up"_s } << u"10"_s << 100 << 0 << 10.0 << Outcome::Open;
    QTest::newRow("keys: Enter with bad text reports and stays open")
        << ru << 0.0 << 10.0 << 0.0 << QStringList { u"type x"_s, u"enter in edit"_s } << u"x"_s << 0 << 100 << 0.0
        << Outcome::InputError;
    QTest::newRow("keys: Escape cancels") << ru << 0.0 << 10.0 << 2.5 << QStringList { u"type 3"_s, u"escape"_s }
                                          << u"3"_s << 30 << 70 << 3.0 << Outcome::Cancelled;

    // Ranges the controls cannot show as given.
    QTest::newRow("wide: beyond 16 bits the controls keep working")
        << ru << -5000.0 << 5000.0 << 4000.0 << ok << u"4000"_s << 40000 << -40000 << 4000.0 << Outcome::Accepted;
    // ±1e300 in tenths does not fit an int, so the bounds stop at ±2147483647. Both rows' value,
    // 1e20, stands at the top. A pasted 1e20 keeps its value, but on opening the text is read back
    // from the top position, 2147483647 tenths, which shows as 214748364,7.
    QTest::newRow("wide: beyond 32 bits the thumb stands at the end, typed numbers keep their value")
        << ru << -1e300 << 1e300 << 1e20 << QStringList { u"paste 1e20"_s, u"ok"_s } << u"1e20"_s << 2147483647
        << -2147483647 << 1e20 << Outcome::Accepted;
    QTest::newRow("wide: beyond 32 bits opens at the end of the controls")
        << ru << -1e300 << 1e300 << 1e20 << none << u"214748364,7"_s << 2147483647 << -2147483647 << 214748364.7
        << Outcome::Open;
    // With Max 0 below Min 10 the bounds become 0..100, so 2.5 shows as it would for 0..10. The
    // next row shows that OK still checks against Min and Max as given, which no value satisfies.
    QTest::newRow("reversed: Max below Min shows the range the right way round")
        << ru << 10.0 << 0.0 << 2.5 << none << u"2,5"_s << 25 << 75 << 2.5 << Outcome::Open;
    QTest::newRow("reversed: Max below Min lets no value pass")
        << ru << 10.0 << 0.0 << 2.5 << ok << u"2,5"_s << 25 << 75 << 2.5 << Outcome::InputError;
    // A NaN value in -1..1 opens at 0, in the middle, and the slider reads -10 + 10 - 0 = 0.
    QTest::newRow("robustness: a device value that is not a number opens at 0")
        << ru << -1.0 << 1.0 << std::numeric_limits<double>::quiet_NaN() << none << u"0"_s << 0 << 0 << 0.0
        << Outcome::Open;
}

void TestDeviceDlg::behaviour()
{
    QFETCH(QLocale, locale);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, deviceValue);
    QFETCH(QStringList, steps);
    QFETCH(QString, text);
    QFETCH(int, upDown);
    QFETCH(int, slider);
    QFETCH(double, value);
    QFETCH(Outcome, outcome);

    // Held for the whole row, so the dialog formats and reads numbers in the row's locale.
    const DefaultLocale settings(locale);
    const Device device(min, max, deviceValue);
    TDeviceDlg &dialog = *m_dialog;
    // Created before Prepare and the steps, so its timer is already polling when OK raises a box.
    MessageBoxes boxes;
    dialog.Prepare(100, 100, *device.device);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    run(steps);

    QCOMPARE(dialog.edValue->text(), text);
    QCOMPARE(dialog.UpDown->Position(), upDown);
    QCOMPARE(dialog.tbTrack->value(), slider);
    QCOMPARE(dialog.Value, value);
    // The two position controls always share their bounds.
    QCOMPARE(dialog.UpDown->Min(), dialog.tbTrack->minimum());
    QCOMPARE(dialog.UpDown->Max(), dialog.tbTrack->maximum());

    switch (outcome) {
    case Outcome::Open:
        QVERIFY(dialog.isVisible());
        QVERIFY(boxes.texts.isEmpty());
        break;
    case Outcome::Accepted:
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(boxes.texts.isEmpty());
        break;
    case Outcome::Cancelled:
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        break;
    case Outcome::InputError:
        QVERIFY(dialog.isVisible());
        QCOMPARE(boxes.texts.size(), 1);
        // The box text starts with the fixed error text and a line break; inputErrorNamesTheRange
        // checks the range part after it.
        QVERIFY(boxes.texts.constFirst().startsWith(Texts::NumberInputError + u'\n'));
        QCOMPARE(boxes.captions, QStringList { Texts::AttentionCaption });
        QCOMPARE(boxes.icons.value(0), QMessageBox::Critical);
        // Once the box closes, focus is back in the edit, ready for retyping.
        QCOMPARE(dialog.focusWidget(), static_cast<QWidget *>(dialog.edValue));
        // The dialog has neither accepted nor rejected, so result() is still 0.
        QCOMPARE(dialog.result(), 0);
        break;
    }
    // The device is never changed by the dialog.
    QVERIFY(std::isnan(deviceValue) ? std::isnan(device.device->Value) : device.device->Value == deviceValue);
}

// Refused, a number out of range is told the range it must lie in, in the device's unit.
void TestDeviceDlg::inputErrorNamesTheRange()
{
    // Russian settings print the bounds with a comma and two decimals, so 0 and 12 become 0,00 and
    // 12,00, followed by the unit.
    const DefaultLocale settings(kelvo::test::russian());
    Device device(0.0, 12.0, 4.0);
    device.device->Unit = u"В"_s;
    MessageBoxes boxes;
    m_dialog->Prepare(100, 100, *device.device);
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    run({ u"type 15"_s, u"ok"_s });
    QCOMPARE(boxes.texts,
        QStringList {
            u"Внимание! Ошибка ввода числа. Укажите действительное число.\nДопустимы значения от 0,00 до 12,00 В."_s });
}

void TestDeviceDlg::reopensWithTheDeviceValue()
{
    const DefaultLocale settings(kelvo::test::russian());
    const Device device(0, 10, 2.5);
    TDeviceDlg &dialog = *m_dialog;
    dialog.Prepare(100, 100, *device.device);
    dialog.show();
    // Escape leaves "2,54" typed; 25.4 tenths round to 25, so the slider stays at 75.
    run({ u"type 2,54"_s, u"escape"_s });
    QCOMPARE(dialog.edValue->text(), u"2,54"_s);
    QCOMPARE(dialog.tbTrack->value(), 75);

    // The up-down and the slider do not move, yet the text shows the device's value again.
    dialog.Prepare(100, 100, *device.device);
    QCOMPARE(dialog.edValue->text(), u"2,5"_s);
    QCOMPARE(dialog.Value, 2.5);
    QCOMPARE(dialog.UpDown->Position(), 25);
    QCOMPARE(dialog.tbTrack->value(), 75);

    // Another device's range replaces the last one as a pair, even when the ranges do not overlap.
    const Device other(100, 200, 150);
    // 100..200 is 1000..2000 tenths, wholly above the old 0..100; 150 gives 1500, and the slider
    // reads 1000 + 2000 - 1500 = 1500.
    dialog.Prepare(100, 100, *other.device);
    QCOMPARE(dialog.tbTrack->minimum(), 1000);
    QCOMPARE(dialog.tbTrack->maximum(), 2000);
    QCOMPARE(dialog.edValue->text(), u"150"_s);
    QCOMPARE(dialog.tbTrack->value(), 1500);
    const Device back(-20, -10, -12);
    // -20..-10 gives bounds -200..-100; -12 is -120 tenths, so the slider reads -200 - 100 + 120 =
    // -180.
    dialog.Prepare(100, 100, *back.device);
    QCOMPARE(dialog.tbTrack->minimum(), -200);
    QCOMPARE(dialog.tbTrack->maximum(), -100);
    QCOMPARE(dialog.edValue->text(), u"-12"_s);
    QCOMPARE(dialog.tbTrack->value(), -180);
}

void TestDeviceDlg::screenReaderHearsTheDeviceAndItsRange_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    // The dialog and each position control tell the device's title as their name and its range in
    // the unit as their description; the arrows and buttons tell only their captions.
    const QString range = u"от -5,00 до 12,50 V"_s;
    QTest::newRow("nominal: the dialog") << u"dialog"_s << int(QAccessible::Dialog) << u"Supply voltage"_s << range;
    QTest::newRow("nominal: the value's text")
        << u"edValue"_s << int(QAccessible::EditableText) << u"Supply voltage"_s << range;
    QTest::newRow("nominal: the slider") << u"tbTrack"_s << int(QAccessible::Slider) << u"Supply voltage"_s << range;
    QTest::newRow("nominal: the up-down, a spin button")
        << u"UpDown"_s << int(QAccessible::SpinBox) << u"Supply voltage"_s << range;
    QTest::newRow("nominal: the up-down's upper arrow")
        << u"UpDownUp"_s << int(QAccessible::Button) << u"Больше"_s << QString();
    QTest::newRow("nominal: the up-down's lower arrow")
        << u"UpDownDown"_s << int(QAccessible::Button) << u"Меньше"_s << QString();
    QTest::newRow("nominal: OK") << u"BitBtn1"_s << int(QAccessible::Button) << u"OK"_s << QString();
    QTest::newRow("nominal: cancel") << u"BitBtn2"_s << int(QAccessible::Button) << Texts::NoButton << QString();
}

void TestDeviceDlg::screenReaderHearsTheDeviceAndItsRange()
{
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, description);

    const DefaultLocale settings(kelvo::test::russian());
    const Device device(-5, 12.5, 2);
    device.device->Unit = u"V"_s;
    TDeviceDlg &dialog = *m_dialog;
    dialog.Prepare(100, 100, *device.device);
    // findChild matches objectName, so the control column holds the widgets' object names,
    // including UpDownUp and UpDownDown for the arrows.
    QWidget *widget = control == u"dialog" ? &dialog : dialog.findChild<QWidget *>(control);
    QVERIFY(widget);
    QCOMPARE(kelvo::test::toldOf(widget), (kelvo::test::Told { role, name, description }));

    // Another device renames it.
    const Device other(0, 1, 0);
    dialog.Prepare(100, 100, *other.device);
    // Only controls with a description follow the device, so rows for the arrows and buttons skip
    // these checks. The 0..1 device has no unit set, so nothing follows the bounds.
    if (!description.isEmpty())
        QCOMPARE(kelvo::test::toldOf(widget).description, u"от 0,00 до 1,00"_s);

    // A device without a title of its own (its key missing) by its section.
    other.device->Title = Texts::ErrorReadingChapter;
    dialog.Prepare(100, 100, *other.device);
    if (!description.isEmpty())
        QCOMPARE(kelvo::test::toldOf(widget).name, u"Supply"_s);
}

void TestDeviceDlg::screenReaderHearsTheValueInUnits_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("told"); // the value told when the dialog opens
    QTest::addColumn<double>("set"); // a value the screen reader sets
    QTest::addColumn<QString>("text"); // the field's text then

    // Each case runs for both the slider and the up-down: the slider's raw position runs the other
    // way, yet it must tell the same rising values.
    for (const QString &control : { u"tbTrack"_s, u"UpDown"_s }) {
        const QByteArray name = control.toLatin1();
        QTest::addRow("nominal: %s at 4 V of 0 .. 12", name.constData())
            << control << 0.0 << 12.0 << 4.0 << 4.0 << 6.5 << u"6,5"_s;
        // 2.53 opens as 2.5, so the value told is the rounded one.
        QTest::addRow("nominal: %s at the value rounded to tenths", name.constData())
            << control << 0.0 << 10.0 << 2.53 << 2.5 << 0.3 << u"0,3"_s;
        QTest::addRow("edge: %s in a range below zero", name.constData())
            << control << -5.0 << 12.5 << -2.0 << -2.0 << -4.9 << u"-4,9"_s;
        QTest::addRow("edge: %s in a range away from zero", name.constData())
            << control << 100.0 << 200.0 << 150.0 << 150.0 << 101.0 << u"101"_s;
        // 99 lies above Max 12, so the control stops at its top and the field shows 12.
        QTest::addRow("robustness: %s set beyond the top stops there", name.constData())
            << control << 0.0 << 12.0 << 4.0 << 4.0 << 99.0 << u"12"_s;
    }
}

// The slider and the up-down tell the device's value in its unit, rising as the value rises,
// whatever way round their positions run.
void TestDeviceDlg::screenReaderHearsTheValueInUnits()
{
    QFETCH(QString, control);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, value);
    QFETCH(double, told);
    QFETCH(double, set);
    QFETCH(QString, text);

    const DefaultLocale settings(kelvo::test::russian());
    const Device device(min, max, value);
    TDeviceDlg &dialog = *m_dialog;
    dialog.Prepare(100, 100, *device.device);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *widget = dialog.findChild<QWidget *>(control);
    QVERIFY(widget);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QAccessibleValueInterface *values = accessible->valueInterface();
    QVERIFY(values);
    QCOMPARE(values->currentValue().toDouble(), told);
    QCOMPARE(values->minimumValue().toDouble(), min);
    QCOMPARE(values->maximumValue().toDouble(), max);
    // One tenth, the size of one position step.
    QCOMPARE(values->minimumStepSize().toDouble(), 0.1);

    // The Up key raises the value, and the value told with it.
    widget->setFocus(Qt::TabFocusReason);
    // Up raises the value by a tenth on both controls, although the slider's raw position falls.
    QTest::keyClick(widget, Qt::Key_Up);
    // QCOMPARE on doubles allows a tiny relative error, so told + 0.1 matches the dialog's
    // tenth-based result, e.g. 4.1.
    QCOMPARE(dialog.Value, told + 0.1);
    QCOMPARE(values->currentValue().toDouble(), told + 0.1);

    // A value set by the screen reader moves the control, and the field follows.
    values->setCurrentValue(set);
    QCOMPARE(dialog.edValue->text(), text);
    // The told value is bounded to the range: 99 in 0..12 reads 12.
    QCOMPARE(values->currentValue().toDouble(), qBound(min, set, max));
}

void TestDeviceDlg::placement_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<bool>("pullLeft");
    QTest::addColumn<bool>("pullUp");

    // -1 marks a coordinate at the screen's far edge; (-30, -40) lies left of and above the
    // screen, where the dialog's frame stays at the given point.
    QTest::newRow("nominal: inside the screen") << QPoint(200, 150) << false << false;
    QTest::newRow("edge: bottom-right corner pulls back both ways") << QPoint(-1, -1) << true << true;
    QTest::newRow("edge: right edge only") << QPoint(-1, 10) << true << false;
    QTest::newRow("edge: bottom edge only") << QPoint(10, -1) << false << true;
    QTest::newRow("edge: top-left is not moved") << QPoint(-30, -40) << false << false;
}

void TestDeviceDlg::placement()
{
    QFETCH(QPoint, pointer);
    QFETCH(bool, pullLeft);
    QFETCH(bool, pullUp);

    // The primary screen's geometry is what the dialog is pulled back into on the right and
    // bottom.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // -1 stands for "at the far edge of the screen".
    if (pointer.x() == -1)
        pointer.setX(screen.right() - 5);
    if (pointer.y() == -1)
        pointer.setY(screen.bottom() - 5);

    const Device device(0, 10, 1);
    TDeviceDlg &dialog = *m_dialog;
    dialog.Prepare(pointer.x(), pointer.y(), *device.device);
    const QRect frame = dialog.frameGeometry();
    // When pulled back, the frame's right edge meets the screen's: on a screen 1920 wide at x = 0
    // with a frame 300 wide, x is 1620.
    QCOMPARE(frame.x(), pullLeft ? screen.x() + screen.width() - frame.width() : pointer.x());
    QCOMPARE(frame.y(), pullUp ? screen.y() + screen.height() - frame.height() : pointer.y());
}

void TestDeviceDlg::executeReturnsTheResult_data()
{
    QTest::addColumn<QString>("typed");
    // A key code to close with, or 0 to close the window through its close box.
    QTest::addColumn<int>("closeWith");
    QTest::addColumn<bool>("result");
    QTest::addColumn<double>("value");

    QTest::newRow("nominal: OK") << u"7,5"_s << int(Qt::Key_Return) << true << 7.5;
    QTest::newRow("nominal: Escape") << u"7,5"_s << int(Qt::Key_Escape) << false << 7.5;
    QTest::newRow("nominal: close box") << u"7,5"_s << 0 << false << 7.5;
}

void TestDeviceDlg::executeReturnsTheResult()
{
    QFETCH(QString, typed);
    QFETCH(int, closeWith);
    QFETCH(bool, result);
    QFETCH(double, value);

    const DefaultLocale settings(kelvo::test::russian());
    const Device device(0, 10, 1);
    TDeviceDlg &dialog = *m_dialog;
    bool modal = false;
    // Execute runs the dialog's own modal loop and returns only when it closes, so the actions are
    // queued with a zero timer; they run inside that loop, where the dialog is the active modal
    // widget.
    QTimer::singleShot(0, &dialog, [&] {
        modal = QApplication::activeModalWidget() == &dialog;
        dialog.edValue->selectAll();
        QTest::keyClicks(dialog.edValue, typed);
        if (closeWith)
            QTest::keyClick(dialog.edValue, Qt::Key(closeWith));
        else
            dialog.close();
    });
    // Execute returns true only when the dialog was accepted. Value holds the typed 7.5 after
    // Escape or the close box too, while the device keeps its 1.
    QCOMPARE(dialog.Execute(10, 10, *device.device), result);
    QVERIFY(modal);
    QCOMPARE(dialog.Value, value);
    QCOMPARE(device.device->Value, 1.0);
}

// Grabs the shown dialog, saves the grab when KELVO_SCREENSHOT_DIR names a folder, and checks the
// glyph colours in it.
void TestDeviceDlg::looksRight()
{
    const DefaultLocale settings(kelvo::test::russian());
    const Device device(0, 10, 2.5);
    TDeviceDlg &dialog = *m_dialog;
    dialog.SetInstructions(u"Supply voltage:"_s);
    dialog.Prepare(100, 100, *device.device);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage shot = dialog.grab().toImage();
    if (const QString folder = qEnvironmentVariable("KELVO_SCREENSHOT_DIR"); !folder.isEmpty())
        shot.save(QDir(folder).absoluteFilePath(QStringLiteral("device-dialog.png")));

    // The tick is green and the cross red, left of their captions.
    const auto count = [&](const QWidget *button, auto test) {
        const QRect area(button->mapTo(&dialog, QPoint(0, 0)), button->size());
        int found = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.left() + area.width() / 2; ++x)
                found += test(shot.pixelColor(x, y)) ? 1 : 0;
        return found;
    };
    // More than 10 strongly green pixels are needed on OK's left half, and more than 10 strongly
    // red ones on the cancel button's.
    QVERIFY(count(dialog.BitBtn1, [](const QColor &c) { return c.green() > 120 && c.red() < 100; }) > 10);
    QVERIFY(count(dialog.BitBtn2, [](const QColor &c) { return c.red() > 150 && c.green() < 100; }) > 10);
}

QTEST_MAIN(TestDeviceDlg)

#include "tst_devicedlg.moc"
