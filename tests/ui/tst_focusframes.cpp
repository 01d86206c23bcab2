#include "common/Contrast.h"
#include "common/TestSupport.h"
#include "labwork/SchemaDevice.h"
#include "platform/IniFile.h"
#include "ui/DeviceDlg.h"
#include "ui/WidgetLook.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kelvo;
using namespace kelvo::test;
using namespace Qt::StringLiterals;

namespace {

// The least contrast of a focus frame with what surrounds it.
constexpr double FrameContrast = 3.0;

// The value dialog's controls in the order Tab reaches them.
const QStringList DialogControls = { u"edValue"_s, u"UpDown"_s, u"tbTrack"_s, u"BitBtn1"_s, u"BitBtn2"_s };

} // namespace

// Every control of the value dialog that Tab reaches shows a frame that stands out from what
// surrounds it, in the normal colours and in high contrast.
class TestFocusFrames final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valueDialogShowsTheFocus_data();
    void valueDialogShowsTheFocus();
};

void TestFocusFrames::valueDialogShowsTheFocus_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("highContrast");
    for (const bool high : { false, true }) {
        for (const QString &control : DialogControls)
            QTest::addRow("nominal: %s, %s", qPrintable(control), high ? "high contrast" : "normal colours")
                << control << high;
    }
}

void TestFocusFrames::valueDialogShowsTheFocus()
{
    QFETCH(QString, control);
    QFETCH(bool, highContrast);

    // The colours as the program chooses them before its windows are made.
    const QPalette toolkit = QApplication::palette();
    kelvo::setHighContrast(highContrast);
    QApplication::setPalette(kelvo::toolkitPalette(toolkit));
    const auto restore = qScopeGuard([&] {
        kelvo::setHighContrast(false);
        QApplication::setPalette(toolkit);
    });

    QTemporaryDir dir;
    writeFile(QDir(dir.path()), u"schema.ini"_s, "[Supply]\nClass=Passive\nTitle=Supply\nAjustable=1\nMax=10\n");
    const TIniFile schema(dir.filePath(u"schema.ini"_s));
    TPassiveDevice device(schema, u"Supply"_s);
    device.Value = 5;

    TDeviceDlg dialog;
    dialog.Prepare(100, 100, device);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    auto *target = widgetNamed<QWidget>(dialog, control);
    // Another control has the keyboard first: the one after it, as Shift+Tab would leave it.
    auto *other = widgetNamed<QWidget>(
        dialog, DialogControls.at((DialogControls.indexOf(control) + 1) % DialogControls.size()));
    other->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(other->hasFocus());
    const QImage unfocused = dialog.grab().toImage();

    target->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(target->hasFocus());
    const QImage focused = dialog.grab().toImage();
    if (const QString folder = qEnvironmentVariable("KELVO_SCREENSHOT_DIR"); !folder.isEmpty())
        focused.save(QDir(folder).absoluteFilePath(
            u"value-dialog-%1-%2.png"_s.arg(control, highContrast ? u"high"_s : u"normal"_s)));

    const QRect area(target->mapTo(&dialog, QPoint(0, 0)), target->size());
    const QString shortfall = ringShortfall(unfocused, focused, area, FrameContrast);
    QVERIFY2(shortfall.isEmpty(), qPrintable(shortfall));
}

QTEST_MAIN(TestFocusFrames)
#include "tst_focusframes.moc"
