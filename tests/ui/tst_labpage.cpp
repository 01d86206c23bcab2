/*
 * Checks the page shown for an experiment chapter: layout, picture centring and device placement,
 * variant buttons, the description strip under pointer and keyboard, screen-reader texts, the
 * value dialog, error paths and the picture cache. Each test builds a Lab, a temporary folder with
 * a lab work, a schema and pictures, and opens a TLabPage on its TLabWork, which tsLabShow fills
 * with controls. The page keeps only a pointer to that work, so tests declare the page after the
 * lab and it is destroyed first. Helpers find controls by section name, wait for pointer moves,
 * drive the modal value dialog from a timer and walk the Tab order.
 */
#include "common/AccessibleTold.h"
#include "common/TestSupport.h"
#include "LabPageTestSupport.h"
#include "labwork/ExperimentChapter.h"
#include "labwork/LabWork.h"
#include "pictures/FontFamily.h"
#include "pictures/PictureErrors.h"
#include "platform/RuntimeErrors.h"
#include "text/Localization.h"
#include "ui/BitButton.h"
#include "ui/DescriptionStrip.h"
#include "ui/DeviceControls.h"
#include "ui/DeviceDlg.h"
#include "ui/LabPage.h"
#include "ui/PictureCache.h"
#include "ui/SchemaImage.h"
#include "ui/VariantButton.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace kelvo;

using namespace Qt::StringLiterals;
using namespace kelvo::test;

namespace {

// The devices of most tests, placed on a picture of 200 × 100.
const QString Devices = QStringLiteral(
    "[Supply]\nClass=Passive\nTitle=Supply voltage\nLeft=40\nTop=20\nUnit=V\nAjustable=1\nIdentifier=U\n"
    "Value=12\nMin=0\nMax=24\n"
    "[V1]\nClass=Measurement\nTitle=Voltmeter\nLeft=120\nTop=30\nWidth=90\nUnit=V\n"
    "[Lamp]\nClass=Area\nLeft=10\nTop=50\nWidth=60\nHeight=40\nHint=Lamp|Filament lamp\n"
    "[Switch]\nClass=Area\nLeft=100\nTop=60\nWidth=50\nHeight=30\nHint=Switch\n"
    "[Note]\nClass=Label\n"
    "[Fixed]\nClass=Passive\nTitle=Resistor\nLeft=150\nTop=5\nValue=2,5\n"
    "[Plain]\nClass=Area\nLeft=250\nTop=0\n");

// Two variants with pictures of different sizes; the first is active.
const QString TwoVariants
    = QStringLiteral("[SchemaHeader]\nImageFile=header.png\nTitle=Lamp circuit\nStartFrom=__open\n"
                     "[__open]\nTitle=Open\nImageFile=open.png\nV1=U/2\n"
                     "[__closed]\nTitle=Closed\nImageFile=closed.bmp\nV1=5\n");

// A lab folder with an information chapter (identifier 1) and the experiment "bench"
// (identifier 2) whose schema file is given; the current directory while it lives.
class Lab final
{
public:
    // The initialiser hands m_dir's path to m_cwd, which works because m_dir is declared before
    // m_cwd and so is built first; every file below is then written into that folder.
    explicit Lab(const QString &schema, const QString &linkedChapter = u"1"_s)
        : m_cwd(m_dir.path())
    {
        // Every test's schema lands in bench.ini, the file the experiment section below names as
        // its SchemaFile.
        write(u"bench.ini"_s, schema);
        write(u"intro.htm"_s, u"<p>Instructions</p>"_s);
        // The experiment's LinkedChapter is pasted in as given, so the linkedChapterMissingOrNone
        // rows can pass 0, 256 or an identifier no chapter carries; the default 1 points at the
        // information chapter.
        write(u"labwork.lbw"_s,
            u"[Header]\nTitle=Lab\n"
            "[intro]\nType=Information\nTitle=Instructions\nIdentifier=1\nDocument=intro.htm\n"
            "[bench]\nType=Experiment\nTitle=Bench\nIdentifier=2\nSchemaFile=bench.ini\nLinkedChapter="_s
                + linkedChapter + u"\n"_s);
        // Pictures of three sizes: header and open share 200 × 100, closed is a BMP of 300 × 150
        // so a variant switch changes both format and size, and third (120 × 80) serves the
        // three-variant rows and the cache budget.
        picture(u"header.png"_s, QSize(200, 100));
        picture(u"open.png"_s, QSize(200, 100));
        picture(u"closed.bmp"_s, QSize(300, 150));
        picture(u"third.png"_s, QSize(120, 80));
        // The work is read from the absolute path of labwork.lbw, then the experiment is made the
        // current chapter, which is what a page opened on this lab shows.
        work = std::make_unique<TLabWork>(m_dir.filePath(u"labwork.lbw"_s));
        work->SelectChapter(BenchIndex);
    }

    void write(const QString &name, const QString &text)
    {
        // Every file is stored as UTF-8 preceded by the UTF-8 byte order mark;
        // pictureErrorsWhenShown writes its unreadable picture data through here too, so those
        // files begin with these bytes as well.
        kelvo::test::writeFile(QDir(m_dir.path()), name, "\xEF\xBB\xBF" + text.toUtf8());
    }

    // A picture in the format its extension names, with a black frame so that a grab shows it.
    void picture(const QString &name, QSize size)
    {
        // One fill colour, 200, 220, 240, which looksRight expects to find in the middle of the
        // shown picture.
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(200, 220, 240));
        // Only the top and bottom rows are blackened; looksRight checks the black of the top row.
        for (int x = 0; x < size.width(); ++x) {
            image.setPixelColor(x, 0, Qt::black);
            image.setPixelColor(x, size.height() - 1, Qt::black);
        }
        // The file's extension picks the format QImage writes. A failed save is recorded by
        // QVERIFY, which returns from this helper only, so the caller carries on.
        QVERIFY(image.save(m_dir.filePath(name)));
    }

    // The cast assumes the chapter at BenchIndex is the experiment, as the section order of
    // labwork.lbw makes it; the result is dereferenced without a check.
    TExperimentChapter &bench() const
    {
        return *dynamic_cast<TExperimentChapter *>(work->Chapters().Items(BenchIndex));
    }

    // Positions of the two chapters in the order their sections appear in labwork.lbw, not their
    // Identifier values 1 and 2.
    static constexpr int IntroIndex = 0;
    static constexpr int BenchIndex = 1;
    // Public so tests can reselect chapters, set ReturnIndex and reach Folder(); openPage hands
    // the page a raw pointer to it.
    std::unique_ptr<TLabWork> work;

private:
    // Destroyed after m_cwd, which is declared after it.
    QTemporaryDir m_dir;
    kelvo::test::CurrentDirectory m_cwd;
};

// The page shown for the lab's experiment.
std::unique_ptr<TLabPage> openPage(Lab &lab, TDeviceDlg *dialog = nullptr)
{
    // The work and the value dialog, which stays null for tests that never open it, are set before
    // the page is shown; the bench is built by tsLabShow only after the window is exposed.
    auto page = std::make_unique<TLabPage>();
    page->setLabWork(lab.work.get());
    page->setDeviceDialog(dialog);
    page->show();
    // Returning null rather than failing here lets the caller's QVERIFY(page) report the failure
    // and end the test.
    if (!QTest::qWaitForWindowExposed(page.get()))
        return nullptr;
    page->tsLabShow();
    return page;
}

template <typename Control> Control *control(const TLabPage &page, int index)
{
    // Yields null when the control at that index is of another class, which the tests' QVERIFY
    // calls then catch.
    return dynamic_cast<Control *>(deviceControlOf(page, index));
}

// Linear search over the chapter's devices by section name; the first match wins and -1 means no
// such section.
int deviceIndex(const TExperimentChapter &chapter, const QString &name)
{
    for (int i = 0; i < chapter.Devices.Count(); ++i) {
        if (chapter.Devices.Device(i)->SectionName == name)
            return i;
    }
    return -1;
}

template <typename Control> Control *control(const TLabPage &page, const Lab &lab, const QString &device)
{
    // The index is looked up in the bench chapter, so it follows the order in which the schema
    // lists its devices.
    return control<Control>(page, deviceIndex(lab.bench(), device));
}

// Runs `action` once the dialog is shown modally; `shown` tells whether it was.
void whenShownModally(TDeviceDlg &dialog, bool &shown, std::function<void()> action)
{
    // Reset first so a later check sees only this showing of the dialog.
    shown = false;
    // Parented to the dialog, so a timer whose dialog is never shown goes with the dialog, as in
    // fixedDeviceOnlyBeeps.
    auto *timer = new QTimer(&dialog);
    // The dialog and the flag are captured by reference, so both must outlive the timer; in every
    // test they are locals of the test function.
    QObject::connect(timer, &QTimer::timeout, &dialog, [&dialog, &shown, timer, action] {
        // Until the dialog is the active modal widget the tick does nothing and the timer keeps
        // polling every 5 ms.
        if (QApplication::activeModalWidget() != &dialog)
            return;
        // deleteLater defers the deletion to the event loop, so the pointer stays valid through
        // this call; stopping before the action keeps it from running twice if the action spins
        // the event loop.
        timer->deleteLater();
        timer->stop();
        shown = true;
        // The action runs from within the dialog's modal event loop, so it can type into and close
        // a dialog the test body cannot reach while that loop runs.
        action();
    });
    timer->start(5);
}

// Notes where the last pointer movement that reached the program was, whichever widget got it.
class PointerWatch final : public QObject
{
public:
    // Installed on the whole application, so moves delivered to any widget are seen.
    PointerWatch() { qApp->installEventFilter(this); }

    // Returns false for every event, so watching never keeps one from its widget.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove)
            last = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        return false;
    }

    // Global position of the latest MouseMove in whole pixels; a default point until the first
    // move.
    QPoint last;
};

// Moves the pointer to a point of a widget and waits until the program has seen it (on a real
// display the movement arrives later). A pointer left at that very place of the screen by an
// earlier test is nudged aside first: a move to where it already is reports nothing.
void pointAt(QWidget *widget, QPoint point)
{
    // One watcher for the whole run, created on the first call and never deleted, so each call
    // compares against moves noted since it was installed.
    static PointerWatch *const watch = new PointerWatch;
    // Maps the widget point to global coordinates, sends the move, then waits up to a second for
    // the watcher to note that exact spot; a timeout only warns, and the test's own checks then
    // decide.
    const auto moveTo = [widget](QPoint at) {
        const QPoint global = widget->mapToGlobal(at);
        QTest::mouseMove(widget, at);
        if (!QTest::qWaitFor([global] { return watch->last == global; }, 1000))
            qWarning("the pointer's movement to (%d, %d) was not seen", global.x(), global.y());
    };
    // Example: if the pointer already rests on the target's global point, it goes one pixel to the
    // right first and then back, so the second move is a real movement.
    if (QCursor::pos() == widget->mapToGlobal(point))
        moveTo(point + QPoint(1, 0));
    moveTo(point);
}

// The page shown and active, so that it has the keyboard.
std::unique_ptr<TLabPage> openActivePage(Lab &lab, TDeviceDlg *dialog = nullptr)
{
    // A null from openPage, or a window that never becomes active, returns null for the caller's
    // QVERIFY.
    auto page = openPage(lab, dialog);
    if (!page)
        return nullptr;
    page->activateWindow();
    if (!QTest::qWaitForWindowActive(page.get()))
        return nullptr;
    return page;
}

// The widgets that the Tab key reaches from the one that has the focus, one press at a time,
// until it comes back there (or after `limit` presses).
QList<QWidget *> tabCycle(int limit = 20)
{
    // Each entry is the focus after one press, so a full cycle ends with the widget it started
    // from: from Меню the expected list ends with Меню itself.
    QList<QWidget *> reached;
    QWidget *start = QApplication::focusWidget();
    // A null focus at the start gives an empty list; a press that leaves no focus widget stops the
    // walk.
    for (int i = 0; i < limit && start; ++i) {
        QWidget *focused = QApplication::focusWidget();
        if (!focused)
            break;
        // The key goes to whichever widget has the focus now, as a user's press would.
        QTest::keyClick(focused, Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        reached.append(now);
        if (now == start)
            break;
    }
    return reached;
}

// How many pixels of row `y` differ between two pictures of one widget.
int changedInRow(const QImage &a, const QImage &b, int y)
{
    // Counts over the narrower width; y is a pixel row of the images, so callers scale logical
    // rows by the device pixel ratio.
    int changed = 0;
    for (int x = 0; x < qMin(a.width(), b.width()); ++x)
        changed += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return changed;
}

// The two things that tell a lit variant button from an unlit one in these tests: its glyph name
// and a bold caption.
struct VariantLook
{
    QString glyph;
    bool bold;
};

VariantLook look(const TVariantButton *button)
{
    return { button->glyph(), button->font().bold() };
}

} // namespace

// Each slot is one test; a slot ending in _data fills the rows that QFETCH reads in the slot of
// the same name without it.
class TestLabPage final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixedLayout();
    void buildGeometry_data();
    void buildGeometry();
    void extremeCoordinates();
    void variantButtons_data();
    void variantButtons();
    void variantSwitchKeepsPlaces();
    void firstVariantClickWhenNoneIsCurrent();
    void hoverBetweenFramesLabelsAndBareField();
    void hintText_data();
    void hintText();
    void deviceTexts_data();
    void deviceTexts();
    void screenReaderHearsTheBench_data();
    void screenReaderHearsTheBench();
    void screenReaderFollowsValuesAndVariants();
    void screenReaderPressesAnAdjustableDevice();
    void meterNamesFollowTheirReadings();
    void descriptionStripIsOneText();
    void failedMeasurementSaysWhy_data();
    void failedMeasurementSaysWhy();
    void deviceClick_data();
    void deviceClick();
    void fixedDeviceOnlyBeeps();
    void tabReachesVariantsDevicesAndActions();
    void keysOpenTheValueDialog_data();
    void keysOpenTheValueDialog();
    void focusShowsWhatThePointerShows();
    void focusFrameIsDrawn_data();
    void focusFrameIsDrawn();
    void instructionsRoundTrip();
    void linkedChapterMissingOrNone_data();
    void linkedChapterMissingOrNone();
    void menuButton();
    void pictureErrorsWhenShown_data();
    void pictureErrorsWhenShown();
    void pictureErrorOnVariantSwitch();
    void notAnExperiment();
    void resizing();
    void looksRight();
    void pictureCache_data();
    void pictureCache();
};

// Checks the designed geometry at the page's starting size and its Russian captions, before any
// resize.
void TestLabPage::fixedLayout()
{
    Lab lab(TwoVariants + Devices);
    const auto page = openPage(lab);
    QVERIFY(page);
    // The starting size every geometry below is measured against; resizing checks how the parts
    // follow a change from it.
    QCOMPARE(page->size(), QSize(793, 601));
    QCOMPARE(widgetNamed<QFrame>(*page, u"panLabTop"_s)->geometry(), QRect(0, 0, 793, 49));
    QCOMPARE(labTitleOf(*page)->pos(), QPoint(8, 8));
    // The background starts at y = 46, three pixels above the top panel's bottom edge at 49.
    QCOMPARE(widgetNamed<QFrame>(*page, u"panLabBackground"_s)->geometry(), QRect(0, 46, 793, 551));
    QCOMPARE(widgetNamed<QFrame>(*page, u"panSchema"_s)->geometry(), QRect(6, 9, 761, 394));
    QCOMPARE(widgetNamed<QLabel>(*page, u"lbSchemaCaption"_s)->text(), u"Исследуемая схема"_s);
    QCOMPARE(widgetNamed<QFrame>(*page, u"panWorkfieldFrame"_s)->geometry(), QRect(8, 32, 745, 354));
    // Four pixels smaller each way than panWorkfieldFrame's 745 × 354: 745 - 4 = 741 and 354 - 4 =
    // 350.
    QCOMPARE(workFieldOf(*page)->size(), QSize(741, 350));
    QCOMPARE(descriptionStripOf(*page)->geometry(), QRect(6, 290, 655, 51));
    // Hidden until a described area is pointed at or focused.
    QVERIFY(descriptionStripOf(*page)->isHidden());
    QCOMPARE(widgetNamed<QFrame>(*page, u"panInstruction"_s)->geometry(), QRect(6, 409, 523, 129));
    QCOMPARE(widgetNamed<QLabel>(*page, u"lbInstrCaption"_s)->text(), u"Описание работы"_s);
    QCOMPARE(widgetNamed<QFrame>(*page, u"panLaunchpad"_s)->geometry(), QRect(536, 409, 230, 129));
    QCOMPARE(widgetNamed<QLabel>(*page, u"lbLabCaption"_s)->text(), u"Действия"_s);
    QCOMPARE(infoButtonOf(*page)->geometry(), QRect(16, 32, 97, 89));
    QCOMPARE(infoButtonOf(*page)->text(), u"Указания..."_s);
    QCOMPARE(infoButtonOf(*page)->glyph(), u"LIFEBUOY"_s);
    QCOMPARE(menuButtonOf(*page)->geometry(), QRect(120, 32, 97, 89));
    QCOMPARE(menuButtonOf(*page)->text(), u"Меню"_s);
    QCOMPARE(menuButtonOf(*page)->glyph(), u"STOP"_s);

    QCOMPARE(widgetNamed<QPlainTextEdit>(*page, u"mHint"_s)->toPlainText(), Texts::LabPageHint);
    QVERIFY(widgetNamed<QPlainTextEdit>(*page, u"mHint"_s)->isReadOnly());
    // The hint box is read-only and left out of the Tab order, which is why tabCycle never reaches
    // it.
    QVERIFY(!(widgetNamed<QPlainTextEdit>(*page, u"mHint"_s)->focusPolicy() & Qt::TabFocus));
    QCOMPARE(widgetNamed<QPlainTextEdit>(*page, u"mHint"_s)->geometry(), QRect(16, 40, 491, 80));
}

void TestLabPage::buildGeometry_data()
{
    // picture is the size of the schema picture written; offset is where its top-left corner must
    // land within the work field.
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QPoint>("offset");

    // Centred on the work field's outer size 745 × 354; the division truncates toward zero.
    QTest::newRow("nominal: a small picture") << QSize(200, 100) << QPoint(272, 127);
    // Worked: (745 - 201) / 2 = 272 and (354 - 101) / 2 = 126.5, which becomes 126.
    QTest::newRow("nominal: odd differences round toward zero") << QSize(201, 101) << QPoint(272, 126);
    QTest::newRow("edge: exactly the outer size") << QSize(745, 354) << QPoint(0, 0);
    // Worked: (745 - 1000) / 2 = -127.5 becomes -127 and (354 - 601) / 2 = -123.5 becomes -123,
    // toward zero rather than down.
    QTest::newRow("edge: larger than the field, negative offsets toward zero")
        << QSize(1000, 601) << QPoint(-127, -123);
}

// Devices are placed at their schema Left and Top measured from the picture's corner, not from the
// field's.
void TestLabPage::buildGeometry()
{
    QFETCH(QSize, picture);
    QFETCH(QPoint, offset);

    // Only SchemaHeader and the devices, so the header's picture, written just below at the row's
    // size, is the one shown.
    Lab lab(u"[SchemaHeader]\nImageFile=sized.png\nTitle=T\n"_s + Devices);
    // Written after the Lab is built but before the page opens, so the page loads it at the row's
    // size.
    lab.picture(u"sized.png"_s, picture);
    const auto page = openPage(lab);
    QVERIFY(page);

    QCOMPARE(schemaImageOf(*page)->geometry(), QRect(offset, picture));
    const TExperimentChapter &bench = lab.bench();
    // One control per device, the label-class Note included.
    QCOMPARE(int(deviceControlsOf(*page).size()), bench.Devices.Count());
    for (int i = 0; i < bench.Devices.Count(); ++i) {
        const TSchemaDevice *device = bench.Devices.Device(i);
        const QWidget *widget = deviceControlOf(*page, i);
        QVERIFY(widget);
        QCOMPARE(widget->parentWidget(), workFieldOf(*page));
        QVERIFY(widget->isVisible());
        // Example for the first row: Supply at Left 40, Top 20 lands at (40 + 272, 20 + 127) =
        // (312, 147).
        QCOMPARE(widget->pos(), QPoint(device->Left, device->Top) + offset);
    }

    auto *supply = control<TDevLabel>(*page, lab, u"Supply"_s);
    QVERIFY(supply);
    // Tag holds the device's index in the chapter's list.
    QCOMPARE(supply->Tag, deviceIndex(bench, u"Supply"_s));
    // Adjustable labels take their size hint, so their width follows the text.
    QCOMPARE(supply->size(), supply->sizeHint());
    auto *meter = control<TDevEdit>(*page, lab, u"V1"_s);
    QVERIFY(meter);
    QCOMPARE(meter->Tag, deviceIndex(bench, u"V1"_s));
    // The schema's Width fixes the edit's width to 90; its height stays the one the edit asks for.
    QCOMPARE(meter->size(), QSize(90, meter->sizeHint().height()));
    auto *lamp = control<TDevShape>(*page, lab, u"Lamp"_s);
    QVERIFY(lamp);
    // Width and Height give an area its size directly.
    QCOMPARE(lamp->size(), QSize(60, 40));
    QCOMPARE(lamp->Hint, u"Lamp|Filament lamp"_s);
    // The outline appears only while the area is pointed at or focused.
    QVERIFY(!lamp->outlineShown());
    // Plain gives neither Width nor Height, and its area comes out 100 × 100.
    QCOMPARE(control<TDevShape>(*page, lab, u"Plain"_s)->size(), QSize(100, 100));

    // Stacking: the picture lowest, labels and frames over it, edits and the strip above them.
    const QObjectList order = workFieldOf(*page)->children();
    // A widget's place in its parent's children list follows the stacking order, later entries
    // above earlier ones.
    const auto at = [&](const QObject *object) { return order.indexOf(object); };
    QVERIFY(at(schemaImageOf(*page)) < at(supply));
    QVERIFY(at(supply) < at(lamp));
    QVERIFY(at(lamp) < at(descriptionStripOf(*page)));
    QVERIFY(at(descriptionStripOf(*page)) < at(meter));
    // After building, the keyboard belongs to Меню, either already or as the widget the page will
    // focus.
    QCOMPARE(menuButtonOf(*page)->hasFocus() || page->focusWidget() == menuButtonOf(*page), true);
}

// Values at the limits of int must neither break the build nor the painting, and are clamped to
// what a widget can take.
void TestLabPage::extremeCoordinates()
{
    Lab lab(u"[SchemaHeader]\nImageFile=header.png\nTitle=T\n"
            "[Far]\nClass=Area\nLeft=2147483647\nTop=-2147483648\nWidth=2147483647\nHeight=-5\nHint=x\n"
            "[Wide]\nClass=Measurement\nLeft=$7FFFFFFF\nTop=0\nWidth=-100\n"_s);
    const auto page = openPage(lab);
    QVERIFY(page);
    // Indexes 0 and 1 because these two are the schema's only devices.
    const auto *far = control<TDevShape>(*page, 0);
    QVERIFY(far);
    // QWIDGETSIZE_MAX is Qt's largest widget size, (1 << 24) - 1; the far left and top are pulled
    // in to it and to its negative.
    QCOMPARE(far->x(), QWIDGETSIZE_MAX);
    QCOMPARE(far->y(), -QWIDGETSIZE_MAX);
    // A negative height comes out as 0, as Wide's negative width does below.
    QCOMPARE(far->height(), 0);
    const auto *wide = control<TDevEdit>(*page, 1);
    QVERIFY(wide);
    QCOMPARE(wide->width(), 0);
    // Grabbing forces a full paint of the page with these widgets in it.
    page->grab(); // paints without trouble
}

void TestLabPage::variantButtons_data()
{
    // variants are sections appended after SchemaHeader, startFrom its StartFrom value, tops the
    // expected button tops in order, and current the lit button's index or -1.
    QTest::addColumn<QString>("variants");
    QTest::addColumn<QString>("startFrom");
    QTest::addColumn<QList<int>>("tops");
    QTest::addColumn<int>("current");

    const QString two = u"[__a]\nTitle=A\nImageFile=open.png\n[__b]\nTitle=B\nImageFile=closed.bmp\n"_s;
    const QString three = two + u"[__c]\nTitle=C\nImageFile=third.png\n"_s;
    // With fewer than two variants there is nothing to choose, so no buttons are made.
    QTest::newRow("edge: no variants, no buttons") << QString() << QString() << QList<int> {} << -1;
    QTest::newRow("edge: one variant, no button")
        << u"[__a]\nTitle=A\nImageFile=open.png\n"_s << u"__a"_s << QList<int> {} << -1;
    // Buttons stand 61 pixels apart, 60 high plus a gap of 1, and the last ends at 284 + 60 = 344,
    // six pixels above the field's bottom at 350.
    QTest::newRow("nominal: two variants, the first current") << two << u"__a"_s << QList<int> { 223, 284 } << 0;
    // A third button goes one step up: 223 - 61 = 162.
    QTest::newRow("nominal: three variants, the last current")
        << three << u"__c"_s << QList<int> { 162, 223, 284 } << 2;
    // An empty StartFrom leaves every button unlit and no current button.
    QTest::newRow("edge: no current variant, all unlit") << two << QString() << QList<int> { 223, 284 } << -1;
    // Cyrillic captions, to check that the chosen font still fits them in the button.
    QTest::newRow("edge: long captions, the current one in bold")
        << u"[__a]\nTitle=Вариант А\nImageFile=open.png\n[__b]\nTitle=Вариант Б\nImageFile=closed.bmp\n"_s << u"__a"_s
        << QList<int> { 223, 284 } << 0;
}

// Checks each button's place, caption, font and lit state against the row.
void TestLabPage::variantButtons()
{
    QFETCH(QString, variants);
    QFETCH(QString, startFrom);
    QFETCH(QList<int>, tops);
    QFETCH(int, current);

    // StartFrom is written even when empty, which the rows with no current variant rely on.
    Lab lab(u"[SchemaHeader]\nImageFile=header.png\nTitle=T\nStartFrom="_s + startFrom + u"\n"_s + variants + Devices);
    const auto page = openPage(lab);
    QVERIFY(page);

    QCOMPARE(int(variantButtonsOf(*page).size()), int(tops.size()));
    for (int i = 0; i < int(tops.size()); ++i) {
        const TVariantButton *button = variantButtonsOf(*page).at(size_t(i));
        // x = 665 leaves six pixels on the right: 665 + 70 = 735 in a field 741 wide.
        QCOMPARE(button->geometry(), QRect(665, tops.at(i), 70, 60));
        QCOMPARE(button->parentWidget(), workFieldOf(*page));
        QCOMPARE(button->SectionName, lab.bench().Variants.Variant(i)->SectionName);
        QCOMPARE(button->text(), lab.bench().Variants.Variant(i)->Title);
        // The family is what fontFamilyFor maps Tahoma to on this system, not necessarily Tahoma
        // itself.
        QCOMPARE(button->font().family(), kelvo::pictures::fontFamilyFor(u"Tahoma"));
        const VariantLook shown = look(button);
        // Tahoma 10 points, or smaller where the font drawn for it makes the caption too wide.
        QFont designed(u"Tahoma"_s, 10);
        designed.setBold(shown.bold);
        // Only when the designed font fits the 62 pixels must the size be exactly 10; otherwise it
        // may shrink, but the caption must fit either way.
        if (QFontMetrics(designed).horizontalAdvance(button->text()) <= 62)
            QCOMPARE(button->font().pointSize(), 10);
        QVERIFY(button->font().pointSizeF() <= 10);
        QVERIFY2(QFontMetrics(button->font()).horizontalAdvance(button->text()) <= 62, qPrintable(button->text()));
        QVERIFY(!button->isDefault());
        QCOMPARE(shown.glyph, i == current ? u"GREEN_ON"_s : u"GREEN_OFF"_s);
        QCOMPARE(shown.bold, i == current);
    }
    // With current -1 there is no current button.
    QCOMPARE(currentVariantOf(*page), current < 0 ? nullptr : variantButtonsOf(*page).at(size_t(current)));
    // Building the buttons does not take the keyboard from Меню.
    QCOMPARE(page->focusWidget(), static_cast<QWidget *>(menuButtonOf(*page)));
}

// Switching variants changes picture and readings while every device control stays where it was.
void TestLabPage::variantSwitchKeepsPlaces()
{
    // Russian settings give the comma in the readings below.
    const DefaultLocale settings(kelvo::test::russian());
    Lab lab(TwoVariants + Devices);
    const auto page = openPage(lab);
    QVERIFY(page);
    // The first variant's 200 × 100 picture, centred: (745 - 200) / 2 = 272 and (354 - 100) / 2 =
    // 127.
    QCOMPARE(schemaImageOf(*page)->geometry(), QRect(272, 127, 200, 100));
    auto *meter = control<TDevEdit>(*page, lab, u"V1"_s);
    QCOMPARE(meter->text(), u"6,00 V"_s); // U/2 with U = 12
    // Positions before the switch, in control order, to compare after it.
    std::vector<QPoint> places;
    for (const QWidget *widget : deviceControlsOf(*page))
        places.push_back(widget->pos());

    TVariantButton *open = variantButtonsOf(*page).at(0);
    TVariantButton *closed = variantButtonsOf(*page).at(1);
    // A failed switch is reported through errorRaised; none is expected here.
    QSignalSpy errors(page.get(), &TLabPage::errorRaised);
    QTest::mouseClick(closed, Qt::LeftButton);
    QCOMPARE(errors.count(), 0);
    // The chapter's current variant follows the click.
    QCOMPARE(lab.bench().CurrentVariant, u"__closed"_s);
    // The new picture keeps the top-left corner of the last; nothing moves.
    QCOMPARE(schemaImageOf(*page)->geometry(), QRect(272, 127, 300, 150));
    for (size_t i = 0; i < places.size(); ++i)
        QCOMPARE(deviceControlOf(*page, int(i))->pos(), places.at(i));
    QCOMPARE(look(open).glyph, u"GREEN_OFF"_s);
    QVERIFY(!look(open).bold);
    QCOMPARE(look(closed).glyph, u"GREEN_ON"_s);
    QVERIFY(look(closed).bold);
    QCOMPARE(currentVariantOf(*page), closed);
    // The closed variant gives V1 the fixed 5.
    QCOMPARE(meter->text(), u"5,00 V"_s);

    // The active button again: the picture is loaded anew (it changed on disk), the button stays lit.
    lab.picture(u"closed.bmp"_s, QSize(90, 40));
    // Clicking the lit button loads its picture from disk again.
    QTest::mouseClick(closed, Qt::LeftButton);
    // The 90 × 40 picture keeps the corner 272, 127 rather than being centred anew.
    QCOMPARE(schemaImageOf(*page)->geometry(), QRect(272, 127, 90, 40));
    QCOMPARE(look(closed).glyph, u"GREEN_ON"_s);
    QCOMPARE(look(open).glyph, u"GREEN_OFF"_s);

    // And back to the first.
    QTest::mouseClick(open, Qt::LeftButton);
    // Back to 200 × 100 at the same corner, and the meter again half of U.
    QCOMPARE(schemaImageOf(*page)->geometry(), QRect(272, 127, 200, 100));
    QCOMPARE(meter->text(), u"6,00 V"_s);
    QCOMPARE(look(open).glyph, u"GREEN_ON"_s);
    QCOMPARE(look(closed).glyph, u"GREEN_OFF"_s);
}

// With no StartFrom nothing is lit; the first click lights only the clicked button.
void TestLabPage::firstVariantClickWhenNoneIsCurrent()
{
    Lab lab(u"[SchemaHeader]\nImageFile=header.png\nTitle=T\n"
            "[__a]\nTitle=A\nImageFile=open.png\n[__b]\nTitle=B\nImageFile=closed.bmp\n"
            "[__c]\nTitle=C\nImageFile=third.png\n"_s);
    const auto page = openPage(lab);
    QVERIFY(page);
    QVERIFY(!currentVariantOf(*page));
    QTest::mouseClick(variantButtonsOf(*page).at(1), Qt::LeftButton);
    QCOMPARE(look(variantButtonsOf(*page).at(0)).glyph, u"GREEN_OFF"_s);
    QCOMPARE(look(variantButtonsOf(*page).at(1)).glyph, u"GREEN_ON"_s);
    QCOMPARE(look(variantButtonsOf(*page).at(2)).glyph, u"GREEN_OFF"_s);
    QCOMPARE(currentVariantOf(*page), variantButtonsOf(*page).at(1));
}

// Pointing at an area shows its hint in the strip and outlines it; other controls leave the strip
// as it is, and the bare picture or field clear it.
void TestLabPage::hoverBetweenFramesLabelsAndBareField()
{
    Lab lab(TwoVariants + Devices);
    const auto page = openPage(lab);
    QVERIFY(page);
    QWidget *field = workFieldOf(*page);
    auto *lamp = control<TDevShape>(*page, lab, u"Lamp"_s);
    auto *switcher = control<TDevShape>(*page, lab, u"Switch"_s);
    const auto *supply = control<TDevLabel>(*page, lab, u"Supply"_s);
    const auto *meter = control<TDevEdit>(*page, lab, u"V1"_s);
    // Offset (190, 95) from the picture's corner lies below and right of the Lamp and Switch
    // areas, which end at y = 90.
    const QPoint pictureSpot = schemaImageOf(*page)->geometry().topLeft() + QPoint(190, 95);
    // A field point above and left of the picture, which starts at 272, 127, and far from the
    // variant buttons at x = 665.
    const QPoint bareSpot(20, 20);

    // Checks strip visibility and texts, the page's current shape, and that only that shape, or
    // none, is outlined.
    const auto expectShown = [&](TDevShape *shape, const QString &caption, const QString &line1, const QString &line2) {
        QVERIFY(descriptionStripOf(*page)->isVisible());
        QCOMPARE(descriptionStripOf(*page)->text(), caption);
        QCOMPARE(widgetNamed<QLabel>(*page, u"lbDescr1"_s)->text(), line1);
        QCOMPARE(widgetNamed<QLabel>(*page, u"lbDescr2"_s)->text(), line2);
        QCOMPARE(page->currentShape(), shape);
        QCOMPARE(lamp->outlineShown(), shape == lamp);
        QCOMPARE(switcher->outlineShown(), shape == switcher);
    };

    pointAt(field, lamp->geometry().center());
    // A two-part hint fills both lines and leaves the caption empty.
    expectShown(lamp, QString(), u"Lamp"_s, u"Filament lamp"_s);
    // Moving within the same frame keeps everything as it was.
    pointAt(field, lamp->geometry().center() + QPoint(3, 1));
    expectShown(lamp, QString(), u"Lamp"_s, u"Filament lamp"_s);

    // Straight from one frame to the other.
    pointAt(field, switcher->geometry().center());
    // A one-part hint becomes the caption, with both lines empty.
    expectShown(switcher, u"Switch"_s, QString(), QString());

    // Labels, edits, variant buttons and the strip change nothing.
    for (const QPoint spot : { supply->geometry().center(), meter->geometry().center(),
             variantButtonsOf(*page).at(0)->geometry().center(), descriptionStripOf(*page)->geometry().center() }) {
        pointAt(field, spot);
        expectShown(switcher, u"Switch"_s, QString(), QString());
    }

    // The picture hides the strip and the outline; the frame stays the last one highlighted.
    pointAt(field, pictureSpot);
    QVERIFY(descriptionStripOf(*page)->isHidden());
    QVERIFY(!switcher->outlineShown());
    // The page still records Switch as its current shape while nothing is shown.
    QCOMPARE(page->currentShape(), switcher);

    // So does bare work field.
    pointAt(field, lamp->geometry().center());
    expectShown(lamp, QString(), u"Lamp"_s, u"Filament lamp"_s);
    // Field outside the picture, after Lamp was highlighted, clears the strip as the picture does.
    pointAt(field, bareSpot);
    QVERIFY(descriptionStripOf(*page)->isHidden());
    QVERIFY(!lamp->outlineShown());
}

void TestLabPage::hintText_data()
{
    // hint is the tested area's Hint; fromAnotherFrame points at the second area first; the rest
    // are the expected outline, caption and two lines.
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("fromAnotherFrame");
    QTest::addColumn<bool>("outlined");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("line1");
    QTest::addColumn<QString>("line2");

    // The first bar splits the hint into upper and lower lines.
    QTest::newRow("nominal: two texts") << u"Upper|Lower"_s << false << true << QString() << u"Upper"_s << u"Lower"_s;
    QTest::newRow("nominal: one text is the strip's own caption")
        << u"Whole"_s << false << true << u"Whole"_s << QString() << QString();
    QTest::newRow("edge: a leading bar leaves the upper line empty")
        << u"|Lower only"_s << false << true << QString() << QString() << u"Lower only"_s;
    QTest::newRow("edge: a trailing bar gives one text")
        << u"Upper|"_s << false << true << u"Upper"_s << QString() << QString();
    // Only the first bar splits: A goes up, B|C stays together below.
    QTest::newRow("edge: further bars stay in the lower line")
        << u"A|B|C"_s << false << true << QString() << u"A"_s << u"B|C"_s;
    QTest::newRow("edge: empty hint shows nothing")
        << QString() << false << false << QString() << QString() << QString();
    QTest::newRow("edge: a lone bar shows nothing") << u"|"_s << false << false << QString() << QString() << QString();
    // An area without text leaves the strip and the current shape with the frame pointed at
    // before.
    QTest::newRow("edge: empty hint straight from another frame keeps its text")
        << QString() << true << false << QString() << u"Other"_s << u"frame"_s;
}

// Points at the tested area, after the other one when the row asks, and compares what shows.
void TestLabPage::hintText()
{
    QFETCH(QString, hint);
    QFETCH(bool, fromAnotherFrame);
    QFETCH(bool, outlined);
    QFETCH(QString, caption);
    QFETCH(QString, line1);
    QFETCH(QString, line2);

    Lab lab(u"[SchemaHeader]\nImageFile=header.png\nTitle=T\n"
            "[Tested]\nClass=Area\nLeft=10\nTop=10\nWidth=40\nHeight=40\nHint="_s
        + hint + u"\n[Other]\nClass=Area\nLeft=100\nTop=10\nWidth=40\nHeight=40\nHint=Other|frame\n"_s);
    const auto page = openPage(lab);
    QVERIFY(page);
    auto *tested = control<TDevShape>(*page, 0);
    auto *other = control<TDevShape>(*page, 1);
    QCOMPARE(tested->Hint, hint);

    if (fromAnotherFrame)
        pointAt(workFieldOf(*page), other->geometry().center());
    pointAt(workFieldOf(*page), tested->geometry().center());

    QCOMPARE(tested->outlineShown(), outlined);
    QVERIFY(!other->outlineShown());
    // The strip shows either the tested hint or the text kept from Other.
    const bool stripShown = outlined || fromAnotherFrame;
    QCOMPARE(descriptionStripOf(*page)->isVisible(), stripShown);
    // The current shape is the tested area when it is outlined, Other when its text was kept, and
    // none otherwise.
    QCOMPARE(page->currentShape(), outlined ? tested : fromAnotherFrame ? other : nullptr);
    if (stripShown) {
        QCOMPARE(descriptionStripOf(*page)->text(), caption);
        QCOMPARE(widgetNamed<QLabel>(*page, u"lbDescr1"_s)->text(), line1);
        QCOMPARE(widgetNamed<QLabel>(*page, u"lbDescr2"_s)->text(), line2);
    }
}

void TestLabPage::deviceTexts_data()
{
    // locale sets the settings for the run; the other columns are the expected texts of the
    // Supply, Fixed and V1 controls.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("supply");
    QTest::addColumn<QString>("fixed");
    QTest::addColumn<QString>("meter");

    // Two decimals under both settings; Fixed has no Unit, which leaves the trailing space after
    // its number.
    QTest::newRow("nominal: Russian settings") << kelvo::test::russian() << u"12,00 V"_s << u"2,50 "_s << u"6,00 V"_s;
    QTest::newRow("nominal: English settings") << kelvo::test::english() << u"12.00 V"_s << u"2.50 "_s << u"6.00 V"_s;
}

void TestLabPage::deviceTexts()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, supply);
    QFETCH(QString, fixed);
    QFETCH(QString, meter);

    // The schema's "2,5" reads under any settings; it is shown with the student's separator.
    const DefaultLocale settings(locale);
    Lab lab(TwoVariants + Devices);
    const auto page = openPage(lab);
    QVERIFY(page);
    QCOMPARE(control<TDevLabel>(*page, lab, u"Supply"_s)->text(), supply);
    QCOMPARE(control<TDevLabel>(*page, lab, u"Fixed"_s)->text(), fixed); // an empty unit leaves the space
    QCOMPARE(control<TDevEdit>(*page, lab, u"V1"_s)->text(), meter);
    // An area control carries no child widgets of its own.
    QCOMPARE(control<TDevShape>(*page, lab, u"Lamp"_s)->findChildren<QWidget *>().size(), 0);
}

void TestLabPage::screenReaderHearsTheBench_data()
{
    QTest::addColumn<QString>("control"); // a device's section, "picture" or "variant N"
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    // readOnly and focusable when they must be set; checkable and checked exactly
    QTest::addColumn<QString>("states");

    QTest::newRow("nominal: the picture by the experiment's title")
        << u"picture"_s << int(QAccessible::Graphic) << u"Lamp circuit"_s << QString() << QString();
    // Only the adjustable Supply is a button; fixed devices and meters are static text that is
    // still focusable for reading.
    QTest::newRow("nominal: an adjustable device, title and value")
        << u"Supply"_s << int(QAccessible::Button) << u"Supply voltage: 12,00 V"_s << QString() << u"focusable"_s;
    QTest::newRow("nominal: a fixed device, title and value, read on the way")
        << u"Fixed"_s << int(QAccessible::StaticText) << u"Resistor: 2,50 "_s << QString() << u"readOnly focusable"_s;
    QTest::newRow("nominal: a meter, title and value, read on the way")
        << u"V1"_s << int(QAccessible::StaticText) << u"Voltmeter: 6,00 V"_s << QString() << u"readOnly focusable"_s;
    QTest::newRow("nominal: an area by its hint, headline and line")
        << u"Lamp"_s << int(QAccessible::Client) << u"Lamp"_s << u"Filament lamp"_s << QString();
    QTest::newRow("nominal: an area by its one-line hint")
        << u"Switch"_s << int(QAccessible::Client) << u"Switch"_s << QString() << QString();
    // With no Title or Hint, Plain is named by its section.
    QTest::newRow("robustness: an untitled area without hint by its section")
        << u"Plain"_s << int(QAccessible::Client) << u"Plain"_s << QString() << QString();
    // Variant buttons are checkable, and only the current one is checked.
    QTest::newRow("nominal: the current variant, on")
        << u"variant 0"_s << int(QAccessible::Button) << u"Open"_s << QString() << u"checkable checked"_s;
    QTest::newRow("nominal: another variant, off")
        << u"variant 1"_s << int(QAccessible::Button) << u"Closed"_s << QString() << u"checkable"_s;
}

// Picks the widget by the row's control column and compares role, name, description and states as
// a screen reader gets them.
void TestLabPage::screenReaderHearsTheBench()
{
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, states);

    const DefaultLocale settings(kelvo::test::russian());
    Lab lab(TwoVariants + Devices);
    const auto page = openPage(lab);
    QVERIFY(page);
    QWidget *widget = nullptr;
    // "variant " is eight characters long, so mid(8) is the button index.
    if (control == u"picture")
        widget = schemaImageOf(*page);
    else if (control.startsWith(u"variant "))
        widget = variantButtonsOf(*page).at(size_t(control.mid(8).toInt()));
    else
        widget = deviceControlOf(*page, deviceIndex(lab.bench(), control));
    QVERIFY(widget);

    QCOMPARE(kelvo::test::toldOf(widget), (kelvo::test::Told { role, name, description }));
    QAccessibleInterface *told = QAccessible::queryAccessibleInterface(widget);
    const QAccessible::State state = told->state();
    // readOnly and focusable are checked only when listed; checkable and checked must match in
    // both directions.
    if (states.contains(u"readOnly"))
        QVERIFY(state.readOnly);
    if (states.contains(u"focusable"))
        QVERIFY(state.focusable);
    QCOMPARE(bool(state.checkable), states.contains(u"checkable"));
    QCOMPARE(bool(state.checked), states.contains(u"checked"));
    // The meter also gives its reading as its accessible value.
    if (control == u"V1")
        QCOMPARE(told->text(QAccessible::Value), u"6,00 V"_s);
}

// Device names and variant states must follow changes in the model and in the page.
void TestLabPage::screenReaderFollowsValuesAndVariants()
{
    const DefaultLocale settings(kelvo::test::russian());
    Lab lab(TwoVariants + Devices);
    const auto page = openPage(lab);
    QVERIFY(page);
    auto *supply = control<TDevLabel>(*page, lab, u"Supply"_s);
    auto *meter = control<TDevEdit>(*page, lab, u"V1"_s);

    // A new value is told by name at once.
    dynamic_cast<TPassiveDevice *>(lab.bench().Devices.FindDevice(u"Supply"_s))->Value = 20;
    lab.bench().Recalculate();
    page->UpdateDeviceTexts();
    QCOMPARE(QAccessible::queryAccessibleInterface(supply)->text(QAccessible::Name), u"Supply voltage: 20,00 V"_s);
    // V1 = U/2 in the open variant: 20 / 2 = 10.
    QCOMPARE(QAccessible::queryAccessibleInterface(meter)->text(QAccessible::Value), u"10,00 V"_s);

    // The other variant becomes the one that is on, and both buttons say so.
    TVariantButton *open = variantButtonsOf(*page).at(0);
    TVariantButton *closed = variantButtonsOf(*page).at(1);
    QTest::mouseClick(closed, Qt::LeftButton);
    QCOMPARE(currentVariantOf(*page), closed);
    QVERIFY(QAccessible::queryAccessibleInterface(closed)->state().checked);
    QVERIFY(!QAccessible::queryAccessibleInterface(open)->state().checked);
    // Pressed through the screen reader's action, as a click.
    QAccessibleInterface *openTold = QAccessible::queryAccessibleInterface(open);
    QVERIFY(openTold->actionInterface());
    // The press action a screen reader sends is handled as a click.
    openTold->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // QTRY_COMPARE retries until Open is current or its timeout passes.
    QTRY_COMPARE(currentVariantOf(*page), open);
    QVERIFY(QAccessible::queryAccessibleInterface(open)->state().checked);
}

// The press action of an adjustable device opens the value dialog; a fixed device offers no
// action.
void TestLabPage::screenReaderPressesAnAdjustableDevice()
{
    const DefaultLocale settings(kelvo::test::russian());
    Lab lab(TwoVariants + Devices);
    TDeviceDlg dialog;
    const auto page = openPage(lab, &dialog);
    QVERIFY(page);
    QAccessibleInterface *fixed = QAccessible::queryAccessibleInterface(control<TDevLabel>(*page, lab, u"Fixed"_s));
    // Either no action interface or one with no action names counts as none.
    QVERIFY(!fixed->actionInterface() || fixed->actionInterface()->actionNames().isEmpty());

    bool shown = false;
    QString named;
    // Records the dialog's accessible name, then sets 20 and confirms with Return.
    whenShownModally(dialog, shown, [&] {
        named = QAccessible::queryAccessibleInterface(&dialog)->text(QAccessible::Name);
        dialog.edValue->selectAll();
        dialog.edValue->insert(u"20"_s);
        QTest::keyClick(dialog.edValue, Qt::Key_Return);
    });
    QAccessibleInterface *supply = QAccessible::queryAccessibleInterface(control<TDevLabel>(*page, lab, u"Supply"_s));
    QVERIFY(supply->actionInterface());
    supply->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press must not block: the dialog opens later from the event loop, which QTRY_VERIFY then
    // runs.
    QVERIFY2(!shown, "the press returns before the modal dialog opens");
    QTRY_VERIFY(shown);
    // The dialog is named after the device's title, without the value.
    QCOMPARE(named, u"Supply voltage"_s);
    QCOMPARE(supply->text(QAccessible::Name), u"Supply voltage: 20,00 V"_s);
}

// What the meters show is told by the meter's name ("title: value"), which follows every change
// while the keyboard stays where the student left it.
void TestLabPage::meterNamesFollowTheirReadings()
{
    const DefaultLocale settings(kelvo::test::russian());
    Lab lab(TwoVariants + Devices);
    TDeviceDlg dialog;
    const auto page = openActivePage(lab, &dialog);
    QVERIFY(page);
    auto *supply = control<TDevLabel>(*page, lab, u"Supply"_s);
    auto *meter = control<TDevEdit>(*page, lab, u"V1"_s);
    const auto meterName = [meter] { return QAccessible::queryAccessibleInterface(meter)->text(QAccessible::Name); };
    QCOMPARE(meterName(), u"Voltmeter: 6,00 V"_s);
    // Focus first on Supply, so Return reaches it below.
    supply->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), supply);

    // A value set through the dialog.
    bool shown = false;
    whenShownModally(dialog, shown, [&] {
        dialog.edValue->selectAll();
        dialog.edValue->insert(u"20"_s);
        QTest::keyClick(dialog.edValue, Qt::Key_Return);
    });
    // Return on the focused label opens the dialog that the timer then fills.
    QTest::keyClick(supply, Qt::Key_Return);
    QTRY_VERIFY(shown);
    QTRY_COMPARE(supply->text(), u"20,00 V"_s);
    // 20 / 2 = 10 for the meter.
    QCOMPARE(meterName(), u"Voltmeter: 10,00 V"_s);
    // The keyboard is back on the label after the dialog closes.
    QCOMPARE(page->focusWidget(), supply);

    // Another variant: the meter's new reading, while the keyboard stays on the variant's button.
    TVariantButton *closed = variantButtonsOf(*page).at(1);
    closed->setFocus(Qt::TabFocusReason);
    QCOMPARE(page->focusWidget(), closed);
    // Space on a focused variant button switches to it.
    QTest::keyClick(closed, Qt::Key_Space);
    QTRY_COMPARE(currentVariantOf(*page), closed);
    // The closed variant's V1 is 5.
    QCOMPARE(meterName(), u"Voltmeter: 5,00 V"_s);
    QCOMPARE(page->focusWidget(), closed);
}

// The description strip is told as one text, its upper line the name and its lower line the
// description, whatever of it shows.
void TestLabPage::descriptionStripIsOneText()
{
    // Focus alone must show the strip, with no pointer involved.
    Lab lab(TwoVariants + Devices);
    const auto page = openActivePage(lab);
    QVERIFY(page);
    QLabel *strip = descriptionStripOf(*page);
    control<TDevShape>(*page, lab, u"Lamp"_s)->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(strip->isVisible());
    QCOMPARE(toldOf(strip), (Told { int(QAccessible::StaticText), u"Lamp"_s, u"Filament lamp"_s }));
    // No child objects are exposed, so the strip is read as one text.
    QCOMPARE(QAccessible::queryAccessibleInterface(strip)->childCount(), 0);

    // A one-line hint shows as the strip's own caption.
    control<TDevShape>(*page, lab, u"Switch"_s)->setFocus(Qt::TabFocusReason);
    // Switch's one-part hint goes into the strip's own text.
    QTRY_COMPARE(strip->text(), u"Switch"_s);
    QCOMPARE(toldOf(strip), (Told { int(QAccessible::StaticText), u"Switch"_s, QString() }));
}

void TestLabPage::failedMeasurementSaysWhy_data()
{
    // formula is V1's expression, reason the Russian explanation expected after it, supply the
    // value set afterwards and then the meter text it yields.
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<double>("supply"); // set afterwards
    QTest::addColumn<QString>("then");

    // With U = 12 the divisor U - 12 is 0; with 6 it is -6, and 12 / -6 = -2.
    QTest::newRow("runtime: division by zero, mended by another supply value")
        << u"12/(U-12)"_s << u"деление на ноль"_s << 6.0 << u"-2,00 V"_s;
    // exp(12 * 100) is not finite; with U = 0 it is exp(0) = 1.
    QTest::newRow("runtime: infinite result, mended by another supply value")
        << u"exp(U*100)"_s << u"результат не является конечным числом"_s << 0.0 << u"1,00 V"_s;
    // A syntax error stays whatever U is, so the meter keeps its dash.
    QTest::newRow("runtime: syntax error, whatever the supply")
        << u"12/"_s << u"синтаксическая ошибка"_s << 6.0 << u"—"_s;
}

void TestLabPage::failedMeasurementSaysWhy()
{
    QFETCH(QString, formula);
    QFETCH(QString, reason);
    QFETCH(double, supply);
    QFETCH(QString, then);

    const DefaultLocale settings(kelvo::test::russian());
    // A single variant whose V1 is the row's formula.
    Lab lab(u"[SchemaHeader]\nImageFile=header.png\nTitle=T\nStartFrom=__v\n[__v]\nTitle=V\nImageFile=header.png\nV1="_s
        + formula + u"\n"_s + Devices);
    const auto page = openPage(lab);
    QVERIFY(page);
    auto *meter = control<TDevEdit>(*page, lab, u"V1"_s);
    QWidget *field = workFieldOf(*page);
    const QPoint pictureSpot = schemaImageOf(*page)->geometry().topLeft() + QPoint(190, 95);

    // No number at all rather than one that does not follow from the schema.
    QCOMPARE(meter->text(), u"—"_s);

    // The strip says why while the pointer is over the meter, and goes over the bare picture.
    pointAt(field, pictureSpot);
    QVERIFY(!descriptionStripOf(*page)->isVisible());
    // Over the meter the strip explains the failure: a fixed first line, then the formula and the
    // reason.
    pointAt(field, meter->geometry().center());
    QVERIFY(descriptionStripOf(*page)->isVisible());
    QCOMPARE(descriptionStripOf(*page)->text(), QString());
    QCOMPARE(widgetNamed<QLabel>(*page, u"lbDescr1"_s)->text(), Texts::MeasurementFailedLine1);
    // startsWith, since more text may follow the reason.
    QVERIFY2(widgetNamed<QLabel>(*page, u"lbDescr2"_s)->text().startsWith(formula + u": "_s + reason),
        qPrintable(widgetNamed<QLabel>(*page, u"lbDescr2"_s)->text()));
    pointAt(field, pictureSpot);
    QVERIFY(!descriptionStripOf(*page)->isVisible());

    // A value that mends the formula shows its number again, and the strip's reason goes with it.
    pointAt(field, meter->geometry().center());
    QVERIFY(descriptionStripOf(*page)->isVisible());
    // Changes Supply in the model and recalculates, as screenReaderFollowsValuesAndVariants does.
    dynamic_cast<TPassiveDevice *>(lab.bench().Devices.FindDevice(u"Supply"_s))->Value = supply;
    lab.bench().Recalculate();
    page->UpdateDeviceTexts();
    QCOMPARE(meter->text(), then);
    // The pointer is still on the meter; the strip stays only while the reading still fails.
    QCOMPARE(descriptionStripOf(*page)->isVisible(), then == u"—"_s);
}

void TestLabPage::deviceClick_data()
{
    // steps drive the dialog once shown; accepted tells whether Supply's value must change; supply
    // and meter are the expected texts afterwards.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("supply");
    QTest::addColumn<QString>("meter");

    QTest::newRow("nominal: typed value")
        << QStringList { u"type 20"_s, u"enter"_s } << true << u"20,00 V"_s << u"10,00 V"_s;
    // SliderToMinimum on the track gives the device's Max of 24, so the track's minimum end stands
    // for the largest value; the meter shows half, 12.
    QTest::newRow("nominal: slider to the top")
        << QStringList { u"top"_s, u"ok"_s } << true << u"24,00 V"_s << u"12,00 V"_s;
    // Two presses of the up arrow from 12 give 12.20, so each adds 0.1; the meter shows 6.10.
    QTest::newRow("nominal: up-down arrow")
        << QStringList { u"up"_s, u"up"_s, u"ok"_s } << true << u"12,20 V"_s << u"6,10 V"_s;
    // Cancelling after typing leaves 12.
    QTest::newRow("nominal: cancelled") << QStringList { u"type 20"_s, u"cancel"_s } << false << u"12,00 V"_s
                                        << u"6,00 V"_s;
}

// A click on an adjustable label opens the value dialog modally; the row's steps run inside it.
void TestLabPage::deviceClick()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, accepted);
    QFETCH(QString, supply);
    QFETCH(QString, meter);

    const DefaultLocale settings(kelvo::test::russian());
    Lab lab(TwoVariants + Devices);
    TDeviceDlg dialog;
    const auto page = openPage(lab, &dialog);
    QVERIFY(page);
    auto *label = control<TDevLabel>(*page, lab, u"Supply"_s);

    bool shown = false;
    QString caption;
    QString instructions;
    whenShownModally(dialog, shown, [&] {
        caption = dialog.windowTitle();
        instructions = dialog.lbInstructions->text();
        // "type N" replaces the edit's text; top, up, enter and ok act as named; any other step
        // presses BitBtn2, the cancel of the cancelled row.
        for (const QString &step : steps) {
            if (step.startsWith(u"type ")) {
                dialog.edValue->selectAll();
                dialog.edValue->insert(step.mid(5));
            } else if (step == u"top") {
                dialog.tbTrack->triggerAction(QAbstractSlider::SliderToMinimum);
            } else if (step == u"up") {
                QTest::mouseClick(dialog.UpDown->upButton(), Qt::LeftButton);
            } else if (step == u"enter") {
                QTest::keyClick(dialog.edValue, Qt::Key_Return);
            } else if (step == u"ok") {
                QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
            } else {
                QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
            }
        }
    });
    // shown is checked right after, so the dialog has been shown and closed before the click
    // returns.
    QTest::mouseClick(label, Qt::LeftButton);

    QVERIFY(shown);
    QCOMPARE(caption, u"Значение"_s);
    // The instruction line is the device's title followed by a colon.
    QCOMPARE(instructions, u"Supply voltage:"_s);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(label->text(), supply);
    // The label fits its new text.
    QCOMPARE(label->size(), label->sizeHint());
    QCOMPARE(control<TDevEdit>(*page, lab, u"V1"_s)->text(), meter);
    const auto *device = dynamic_cast<TPassiveDevice *>(lab.bench().Devices.FindDevice(u"Supply"_s));
    // Value stays exactly 12 only when the dialog was cancelled.
    QCOMPARE(device->Value == 12.0, !accepted);
}

// A fixed device does not open the dialog; had it opened, the timer would have rejected it.
void TestLabPage::fixedDeviceOnlyBeeps()
{
    const DefaultLocale settings(kelvo::test::russian());
    Lab lab(TwoVariants + Devices);
    TDeviceDlg dialog;
    const auto page = openPage(lab, &dialog);
    QVERIFY(page);
    bool shown = false;
    whenShownModally(dialog, shown, [&] { dialog.reject(); });
    QTest::mouseClick(control<TDevLabel>(*page, lab, u"Fixed"_s), Qt::LeftButton);
    // 30 ms give the 5 ms timer several chances to see a dialog.
    QTest::qWait(30);
    QVERIFY(!shown);
    QCOMPARE(control<TDevLabel>(*page, lab, u"Fixed"_s)->text(), u"2,50 "_s);
}

void TestLabPage::tabReachesVariantsDevicesAndActions()
{
    Lab lab(TwoVariants + Devices);
    const auto page = openActivePage(lab);
    QVERIFY(page);
    QCOMPARE(QApplication::focusWidget(), menuButtonOf(*page));
    // From "Меню" on round: the variants, the devices and the described areas in the schema's
    // order (the meter and the fixed device too, to be read), the actions. Only the area without
    // a description is passed by.
    const auto expected = [&] {
        return QList<QWidget *> { variantButtonsOf(*page).at(0), variantButtonsOf(*page).at(1),
            control<TDevLabel>(*page, lab, u"Supply"_s), control<TDevEdit>(*page, lab, u"V1"_s),
            control<TDevShape>(*page, lab, u"Lamp"_s), control<TDevShape>(*page, lab, u"Switch"_s),
            control<TDevLabel>(*page, lab, u"Fixed"_s), infoButtonOf(*page), menuButtonOf(*page) };
    };
    // From Меню the cycle ends back at Меню, the last entry.
    QCOMPARE(tabCycle(), expected());

    // A page built again orders its new controls the same way.
    page->tsLabShow();
    QCOMPARE(tabCycle(), expected());
}

void TestLabPage::keysOpenTheValueDialog_data()
{
    // key and modifiers are stored as int for the table; opens tells whether the dialog must
    // appear.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opens");

    QTest::newRow("nominal: Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    QTest::newRow("nominal: Enter of the keypad") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("nominal: Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << true;
    // A modifier keeps Return from opening it, as does any key not listed above.
    QTest::newRow("robustness: Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
    QTest::newRow("robustness: a letter") << int(Qt::Key_A) << int(Qt::NoModifier) << false;
}

// Return, keypad Enter and Space on the focused label open the value dialog; the rows check which
// keys do.
void TestLabPage::keysOpenTheValueDialog()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, opens);

    const DefaultLocale settings(kelvo::test::russian());
    Lab lab(TwoVariants + Devices);
    TDeviceDlg dialog;
    const auto page = openActivePage(lab, &dialog);
    QVERIFY(page);
    auto *label = control<TDevLabel>(*page, lab, u"Supply"_s);
    label->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), label);

    bool shown = false;
    QPoint placed;
    whenShownModally(dialog, shown, [&] {
        placed = dialog.pos();
        dialog.edValue->selectAll();
        dialog.edValue->insert(u"20"_s);
        QTest::keyClick(dialog.edValue, Qt::Key_Return);
    });
    // The key goes to the focused label.
    QTest::keyClick(label, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Enough time for the 5 ms timer to see a dialog if one opened.
    QTest::qWait(30);
    QCOMPARE(shown, opens);
    // 20 when the dialog opened and was confirmed, 12 otherwise.
    QCOMPARE(label->text(), opens ? u"20,00 V"_s : u"12,00 V"_s);
    if (opens) {
        // By the label, not wherever the pointer was left.
        QCOMPARE(placed, label->mapToGlobal(QPoint(0, label->height())));
        // The keyboard is back on the label afterwards.
        QCOMPARE(page->focusWidget(), label);
    }
}

// Focus drives the strip and outlines the way the pointer does, and the focused label shows its
// text in red.
void TestLabPage::focusShowsWhatThePointerShows()
{
    Lab lab(TwoVariants + Devices);
    const auto page = openActivePage(lab);
    QVERIFY(page);
    auto *lamp = control<TDevShape>(*page, lab, u"Lamp"_s);
    auto *switcher = control<TDevShape>(*page, lab, u"Switch"_s);
    auto *supply = control<TDevLabel>(*page, lab, u"Supply"_s);

    supply->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), supply);
    // Pure red while focused, black again once focus leaves.
    QCOMPARE(supply->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QVERIFY(descriptionStripOf(*page)->isHidden());

    // The meter, which shows a value, has nothing for the strip.
    auto *meter = control<TDevEdit>(*page, lab, u"V1"_s);
    // Tab follows the schema's order: Supply, V1, Lamp, Switch, Fixed.
    QTest::keyClick(supply, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), meter);
    QCOMPARE(supply->palette().color(QPalette::WindowText), QColor(Qt::black));
    QVERIFY(descriptionStripOf(*page)->isHidden());

    QTest::keyClick(meter, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), lamp);
    QVERIFY(descriptionStripOf(*page)->isVisible());
    QCOMPARE(widgetNamed<QLabel>(*page, u"lbDescr1"_s)->text(), u"Lamp"_s);
    QCOMPARE(widgetNamed<QLabel>(*page, u"lbDescr2"_s)->text(), u"Filament lamp"_s);
    QVERIFY(lamp->outlineShown());

    QTest::keyClick(lamp, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), switcher);
    QVERIFY(!lamp->outlineShown());
    QVERIFY(switcher->outlineShown());
    QCOMPARE(descriptionStripOf(*page)->text(), u"Switch"_s);
    QCOMPARE(page->currentShape(), switcher);

    // Leaving the areas clears the strip as the pointer leaving for the picture does.
    auto *fixed = control<TDevLabel>(*page, lab, u"Fixed"_s);
    QTest::keyClick(switcher, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), fixed);
    QVERIFY(descriptionStripOf(*page)->isHidden());
    QVERIFY(!switcher->outlineShown());

    // Back with Shift+Tab.
    QTest::keyClick(fixed, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), switcher);
    QVERIFY(descriptionStripOf(*page)->isVisible());
    QVERIFY(switcher->outlineShown());
}

void TestLabPage::focusFrameIsDrawn_data()
{
    // control picks the widget: the second variant button, Меню, or a device section; row is the
    // logical pixel row where focus must visibly change the drawing.
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("row");

    QTest::newRow("nominal: a variant button") << u"variant"_s << 3;
    QTest::newRow("nominal: \"Меню\"") << u"stop"_s << 3;
    QTest::newRow("nominal: a device label") << u"Supply"_s << 0;
    QTest::newRow("nominal: a fixed device's label") << u"Fixed"_s << 0;
    QTest::newRow("nominal: a meter") << u"V1"_s << 2;
    QTest::newRow("nominal: a hint area") << u"Lamp"_s << 4;
}

// Grabs the widget without and with focus and requires more than a quarter of one row's pixels to
// differ.
void TestLabPage::focusFrameIsDrawn()
{
    QFETCH(QString, control);
    QFETCH(int, row);

    Lab lab(TwoVariants + Devices);
    const auto page = openActivePage(lab);
    QVERIFY(page);
    // The second variant button is the unlit one in TwoVariants.
    QWidget *widget = control == u"variant" ? variantButtonsOf(*page).at(1)
        : control == u"stop"                ? static_cast<QWidget *>(menuButtonOf(*page))
                                            : deviceControlOf(*page, deviceIndex(lab.bench(), control));
    QVERIFY(widget);
    // The area's description shows on focus; its frame is drawn whatever the outline does.
    if (auto *shape = qobject_cast<TDevShape *>(widget))
        shape->Hint.clear();
    // The hint box takes focus when asked with a mouse reason, though Tab skips it, so focus moves
    // off the tested widget.
    widgetNamed<QPlainTextEdit>(*page, u"mHint"_s)->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(!widget->hasFocus());
    // The picture without focus, to compare with.
    const QImage without = widget->grab().toImage();
    // Given as the page gives it, not by the Tab key: the frame shows from the first moment.
    widget->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(widget->hasFocus());
    const QImage with = widget->grab().toImage();
    // Grabs are in device pixels; the row and width are scaled by the ratio rounded to an integer.
    const int dpr = qRound(with.devicePixelRatio());
    // Example: a 70-pixel-wide button at ratio 1 needs more than 70 / 4 = 17 changed pixels in row
    // 3.
    QVERIFY2(changedInRow(without, with, row * dpr) > widget->width() * dpr / 4,
        qPrintable(QStringLiteral("%1 of %2 pixels changed")
                       .arg(changedInRow(without, with, row * dpr))
                       .arg(widget->width() * dpr)));
}

// Leaving for the instructions and coming back keeps the variant and values the student set, and
// builds the bench anew.
void TestLabPage::instructionsRoundTrip()
{
    const DefaultLocale settings(kelvo::test::russian());
    Lab lab(TwoVariants + Devices);
    TDeviceDlg dialog;
    const auto page = openPage(lab, &dialog);
    QVERIFY(page);
    QVERIFY(infoButtonOf(*page)->isEnabled());

    // The student changes the bench before reading the instructions.
    QTest::mouseClick(variantButtonsOf(*page).at(1), Qt::LeftButton);
    bool shown = false;
    whenShownModally(dialog, shown, [&] {
        dialog.edValue->selectAll();
        dialog.edValue->insert(u"20"_s);
        // Confirms with the OK button rather than Return.
        QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(control<TDevLabel>(*page, lab, u"Supply"_s), Qt::LeftButton);
    QVERIFY(shown);

    QSignalSpy open(page.get(), &TLabPage::openCurrentChapterRequested);
    // The info button emits openCurrentChapterRequested once, after selecting the information
    // chapter and remembering the experiment as the way back.
    QTest::mouseClick(infoButtonOf(*page), Qt::LeftButton);
    QCOMPARE(open.count(), 1);
    QCOMPARE(lab.work->ReturnIndex, Lab::BenchIndex);
    QCOMPARE(lab.work->CurrentIndex, Lab::IntroIndex);

    // The information chapter's completion brings the experiment back, and the page is shown again.
    lab.work->SelectChapter(lab.work->ReturnIndex);
    lab.work->ReturnIndex = -1;
    page->tsLabShow();
    QCOMPARE(int(variantButtonsOf(*page).size()), 2);
    QCOMPARE(currentVariantOf(*page), variantButtonsOf(*page).at(1));
    QCOMPARE(look(variantButtonsOf(*page).at(1)).glyph, u"GREEN_ON"_s);
    QCOMPARE(schemaImageOf(*page)->size(), QSize(300, 150));
    // Built anew: the closed variant's picture is centred this time.
    QCOMPARE(schemaImageOf(*page)->pos(), QPoint(222, 102));
    // Values live in the chapter, so the rebuilt controls show 20 and the closed variant's 5.
    QCOMPARE(control<TDevLabel>(*page, lab, u"Supply"_s)->text(), u"20,00 V"_s);
    QCOMPARE(control<TDevEdit>(*page, lab, u"V1"_s)->text(), u"5,00 V"_s);
}

void TestLabPage::linkedChapterMissingOrNone_data()
{
    // linked is the LinkedChapter value; enabled is the info button's expected state.
    QTest::addColumn<QString>("linked");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("edge: no linked chapter disables the button") << u"0"_s << false;
    // This row expects 256 to count as no chapter: only its low bits are kept, and they are zero.
    QTest::newRow("edge: 256 keeps only the low bits, none") << u"256"_s << false;
    // An identifier no chapter has still enables the button; nothing opens when it is pressed.
    QTest::newRow("edge: an identifier no chapter carries") << u"77"_s << true;
}

// The button's state follows LinkedChapter, and in every row a direct call of the handler leaves
// the experiment current.
void TestLabPage::linkedChapterMissingOrNone()
{
    QFETCH(QString, linked);
    QFETCH(bool, enabled);
    Lab lab(TwoVariants + Devices, linked);
    const auto page = openPage(lab);
    QVERIFY(page);
    QCOMPARE(infoButtonOf(*page)->isEnabled(), enabled);

    // A marker value, to see whether the click resets it.
    lab.work->ReturnIndex = 5;
    QSignalSpy open(page.get(), &TLabPage::openCurrentChapterRequested);
    // Called directly, so the handler runs even where the button is disabled.
    page->btInfoClick();
    QCOMPARE(open.count(), 0);
    // The experiment stays current and nothing is requested.
    QCOMPARE(lab.work->CurrentIndex, Lab::BenchIndex);
    // A linked chapter that is not there resets the way back; none at all leaves it alone.
    QCOMPARE(lab.work->ReturnIndex, enabled ? -1 : 5);
}

// Меню only asks for the menu: the controls, the current variant and the chapter's Passed stay as
// they were.
void TestLabPage::menuButton()
{
    Lab lab(TwoVariants + Devices);
    const auto page = openPage(lab);
    QVERIFY(page);
    QSignalSpy menu(page.get(), &TLabPage::menuRequested);
    const size_t controls = deviceControlsOf(*page).size();
    QTest::mouseClick(menuButtonOf(*page), Qt::LeftButton);
    QCOMPARE(menu.count(), 1);
    QCOMPARE(deviceControlsOf(*page).size(), controls);
    QCOMPARE(lab.bench().CurrentVariant, u"__open"_s);
    QVERIFY(!lab.bench().Passed);
}

void TestLabPage::pictureErrorsWhenShown_data()
{
    // imageFile is the chapter's new picture name, content the bytes written to it (none writes no
    // file), message the expected error text.
    QTest::addColumn<QString>("imageFile");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");

    QTest::newRow("robustness: missing file")
        << u"missing.png"_s << QByteArray() << u"Cannot open file ./missing.png"_s;
    QTest::newRow("robustness: extension not in the list")
        << u"photo.gif"_s << QByteArray("GIF89a") << u"Unknown picture file extension (.gif)"_s;
    QTest::newRow("robustness: unreadable data")
        << u"broken.png"_s << QByteArray("\x89PNG\r\n\x1a\nbroken") << u"PNG image is not valid: ./broken.png"_s;
    // The picture name here is the text of Texts::ErrorReadingChapter; the expected message names
    // an empty extension.
    QTest::newRow("robustness: missing picture key")
        << Texts::ErrorReadingChapter << QByteArray() << u"Unknown picture file extension (.)"_s;
}

// A picture that cannot be shown makes tsLabShow throw, after it has removed the old controls and
// before it recalculates.
void TestLabPage::pictureErrorsWhenShown()
{
    QFETCH(QString, imageFile);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);

    Lab lab(TwoVariants + Devices);
    // Only rows with content write a file; missing.png is never written.
    if (!content.isEmpty())
        lab.write(imageFile, QString::fromLatin1(content));
    const auto page = openPage(lab);
    QVERIFY(page);
    // The picture's place before the failed rebuild, which must be left as it was.
    const QRect picture = schemaImageOf(*page)->geometry();

    // The chapter now names a picture that cannot be shown; its measured value would change if
    // the recalculation ran.
    TExperimentChapter &bench = lab.bench();
    // Set on the chapter directly, after the page was built from the good picture.
    bench.ImageFile = imageFile;
    auto *meter = dynamic_cast<TMeasurementDevice *>(bench.Devices.FindDevice(u"V1"_s));
    // A recalculation would turn V1's Value from 6 into 99; finding 6 afterwards shows it did not
    // run.
    meter->ValueText = u"99"_s;
    try {
        page->tsLabShow();
        // Reached only if tsLabShow returns normally.
        QFAIL("the error reaches the caller");
    } catch (const ERuntimeError &error) {
        QCOMPARE(error.message(), message);
    }
    // The old device controls and variant buttons are gone, from the page's lists and as children.
    QVERIFY(deviceControlsOf(*page).empty());
    QVERIFY(variantButtonsOf(*page).empty());
    QVERIFY(page->findChildren<TDevLabel *>().isEmpty());
    QVERIFY(page->findChildren<TVariantButton *>().isEmpty());
    QCOMPARE(schemaImageOf(*page)->geometry(), picture);
    QCOMPARE(meter->Value, 6.0);
}

// A failed switch is reported through errorRaised instead of thrown, and the next switch still
// works.
void TestLabPage::pictureErrorOnVariantSwitch()
{
    const DefaultLocale settings(kelvo::test::russian());
    Lab lab(u"[SchemaHeader]\nImageFile=header.png\nTitle=T\nStartFrom=__open\n"
            "[__open]\nTitle=Open\nImageFile=open.png\nV1=1\n"
            "[__gone]\nTitle=Gone\nImageFile=gone.png\nV1=2\n"
            "[__closed]\nTitle=Closed\nImageFile=closed.bmp\nV1=3\n"_s
        + Devices);
    const auto page = openPage(lab);
    QVERIFY(page);
    auto *meter = control<TDevEdit>(*page, lab, u"V1"_s);
    // The open variant's V1 is 1.
    QCOMPARE(meter->text(), u"1,00 V"_s);
    QSignalSpy errors(page.get(), &TLabPage::errorRaised);

    // The second button is __gone, whose gone.png was never written.
    QTest::mouseClick(variantButtonsOf(*page).at(1), Qt::LeftButton);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), u"Cannot open file ./gone.png"_s);
    // The switch stopped after the buttons changed: the old picture, the old texts.
    QCOMPARE(lab.bench().CurrentVariant, u"__gone"_s);
    QCOMPARE(schemaImageOf(*page)->size(), QSize(200, 100));
    QCOMPARE(meter->text(), u"1,00 V"_s);
    QCOMPARE(look(variantButtonsOf(*page).at(0)).glyph, u"GREEN_OFF"_s);
    QCOMPARE(look(variantButtonsOf(*page).at(1)).glyph, u"GREEN_ON"_s);

    // The next switch leaves exactly one button lit.
    QTest::mouseClick(variantButtonsOf(*page).at(2), Qt::LeftButton);
    // The switch to __closed raises no new error.
    QCOMPARE(errors.count(), 1);
    QCOMPARE(look(variantButtonsOf(*page).at(0)).glyph, u"GREEN_OFF"_s);
    QCOMPARE(look(variantButtonsOf(*page).at(1)).glyph, u"GREEN_OFF"_s);
    QCOMPARE(look(variantButtonsOf(*page).at(2)).glyph, u"GREEN_ON"_s);
    // The closed variant's V1 is 3.
    QCOMPARE(meter->text(), u"3,00 V"_s);
}

// Showing a non-experiment chapter keeps the bench's controls and disables the info button, whose
// handler then requests nothing.
void TestLabPage::notAnExperiment()
{
    Lab lab(TwoVariants + Devices);
    const auto page = openPage(lab);
    QVERIFY(page);
    const size_t controls = deviceControlsOf(*page).size();
    lab.work->SelectChapter(Lab::IntroIndex);
    page->tsLabShow();
    QVERIFY(!infoButtonOf(*page)->isEnabled());
    QCOMPARE(deviceControlsOf(*page).size(), controls);
    QSignalSpy open(page.get(), &TLabPage::openCurrentChapterRequested);
    page->btInfoClick();
    QCOMPARE(open.count(), 0);
}

// Growing the page by 207 × 99, that is 1000 - 793 and 700 - 601, stretches the panels and moves
// the right-hand and bottom parts by those amounts.
void TestLabPage::resizing()
{
    Lab lab(TwoVariants + Devices);
    const auto page = openPage(lab);
    QVERIFY(page);
    const QRect picture = schemaImageOf(*page)->geometry();
    const QPoint supply = control<TDevLabel>(*page, lab, u"Supply"_s)->pos();

    page->resize(1000, 700);
    // FormResize is called directly after resize, and the checks below follow it.
    page->FormResize();
    QCOMPARE(widgetNamed<QFrame>(*page, u"panLabTop"_s)->width(), 1000);
    QCOMPARE(widgetNamed<QFrame>(*page, u"panLabBackground"_s)->geometry(), QRect(0, 46, 1000, 650));
    // 761 + 207 = 968 and 394 + 99 = 493.
    QCOMPARE(widgetNamed<QFrame>(*page, u"panSchema"_s)->geometry(), QRect(6, 9, 968, 493));
    // 741 + 207 = 948 and 350 + 99 = 449.
    QCOMPARE(workFieldOf(*page)->size(), QSize(948, 449));
    // 536 + 207 = 743 and 409 + 99 = 508; the launchpad keeps its width of 230.
    QCOMPARE(widgetNamed<QFrame>(*page, u"panLaunchpad"_s)->geometry(), QRect(743, 508, 230, 129));
    // The instructions panel moves down by 99 and widens: 523 + 207 = 730.
    QCOMPARE(widgetNamed<QFrame>(*page, u"panInstruction"_s)->geometry(), QRect(6, 508, 730, 129));
    // 290 + 99 = 389 and 655 + 207 = 862.
    QCOMPARE(descriptionStripOf(*page)->geometry(), QRect(6, 389, 862, 51));
    // The variant buttons keep their distance to the right and bottom; nothing else moves.
    QCOMPARE(variantButtonsOf(*page).at(0)->geometry(), QRect(872, 322, 70, 60));
    QCOMPARE(variantButtonsOf(*page).at(1)->geometry(), QRect(872, 383, 70, 60));
    // The picture and the devices keep their places although the field grew.
    QCOMPARE(schemaImageOf(*page)->geometry(), picture);
    QCOMPARE(control<TDevLabel>(*page, lab, u"Supply"_s)->pos(), supply);
}

// Hovers the lamp on the shown page and checks sample pixels of a grab.
void TestLabPage::looksRight()
{
    const DefaultLocale settings(kelvo::test::russian());
    Lab lab(TwoVariants + Devices);
    const auto page = openPage(lab);
    QVERIFY(page);
    // Sets the chapter title, so the title bar is drawn with it.
    page->showChapterTitle(lab.bench().SchemaTitle);
    // Pointing at the lamp shows the strip and the lamp's outline in the grab.
    pointAt(workFieldOf(*page), control<TDevShape>(*page, lab, u"Lamp"_s)->geometry().center());
    const QImage shot = page->grab().toImage();
    // The screenshot is saved only when the environment variable names a folder.
    if (const QString folder = qEnvironmentVariable("KELVO_SCREENSHOT_DIR"); !folder.isEmpty())
        shot.save(QDir(folder).absoluteFilePath(QStringLiteral("lab-page.png")));

    QCOMPARE(shot.pixelColor(400, 3), QColor(0, 128, 192)); // the title bar
    QCOMPARE(shot.pixelColor(2, 560), QColor(0, 0, 128)); // the navy background
    QCOMPARE(shot.pixelColor(30, 110), QColor(Qt::white)); // bare work field
    QCOMPARE(shot.pixelColor(20, 72), QColor(0, 128, 192)); // a caption bar
    // The picture with its frame line, the strip shown, the lamp's outline drawn.
    const QPoint field = workFieldOf(*page)->mapTo(page.get(), QPoint(0, 0));
    const QPoint picture = field + schemaImageOf(*page)->pos();
    // The fill colour Lab::picture uses, away from the black edge rows.
    QCOMPARE(shot.pixelColor(picture + QPoint(100, 50)), QColor(200, 220, 240));
    QCOMPARE(shot.pixelColor(picture + QPoint(100, 0)), QColor(Qt::black));
    // 300 pixels left of the strip's centre is still inside its 655-pixel width, on its
    // background.
    QCOMPARE(shot.pixelColor(field + descriptionStripOf(*page)->geometry().center() + QPoint(-300, 0)),
        QColor(236, 249, 255));
    const QRect lamp = control<TDevShape>(*page, lab, u"Lamp"_s)->geometry().translated(field);
    // One pixel in from the lamp's left edge and 20 down falls on its outline.
    QCOMPARE(shot.pixelColor(lamp.topLeft() + QPoint(1, 20)), QColor(Qt::black));
    // The lit lamp of the current variant is green.
    const QRect button = variantButtonsOf(*page).at(0)->geometry().translated(field);
    int green = 0;
    // Counts clearly green pixels inside the first variant button: green above 150, red and blue
    // below 120.
    for (int y = button.top(); y <= button.bottom(); ++y)
        for (int x = button.left(); x <= button.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            green += c.green() > 150 && c.red() < 120 && c.blue() < 120 ? 1 : 0;
        }
    // More than 20 such pixels are taken as the lit lamp drawn.
    QVERIFY2(green > 20, "the lit lamp");
}

void TestLabPage::pictureCache_data()
{
    // change alters the file or the cache before open.png is asked for again; decodedAgain tells
    // whether that load decodes anew; kept is the count afterwards.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("decodedAgain");
    QTest::addColumn<int>("kept");

    QTest::newRow("nominal: the same file is not decoded again") << QString() << false << 3;
    QTest::newRow("nominal: a file written anew is") << u"rewrite"_s << true << 3;
    QTest::newRow("nominal: its name in other letter case finds the same file") << u"case"_s << false << 3;
    QTest::newRow("robustness: a file gone raises the loader's error") << u"delete"_s << true << 3;
    QTest::newRow("edge: beyond the budget the least recently used go") << u"fourth"_s << true << 1;
}

// Exercises PictureCache without a page: the same picture again, after a change on disk, under
// another letter case, after deletion and beyond its budget.
void TestLabPage::pictureCache()
{
    QFETCH(QString, change);
    QFETCH(bool, decodedAgain);
    QFETCH(int, kept);

    // Pictures only; the cache works on the lab's folder.
    Lab lab(TwoVariants);
    // Room for three pictures of 200 × 100.
    PictureCache cache(3 * 200 * 100);
    const kelvo::SchemaPicture first = cache.load(lab.work->Folder(), u"open.png"_s);
    cache.load(lab.work->Folder(), u"header.png"_s);
    cache.load(lab.work->Folder(), u"third.png"_s); // 120 × 80
    QCOMPARE(cache.count(), 3);

    QString name = u"open.png"_s;
    if (change == u"rewrite") {
        lab.picture(name, QSize(201, 100));
    } else if (change == u"case") {
        name = u"OPEN.PNG"_s;
    } else if (change == u"delete") {
        QVERIFY(QFile::remove(name));
        // A missing file throws the loader's EFOpenError, and the count stays at three.
        QVERIFY_THROWS_EXCEPTION(EFOpenError, cache.load(lab.work->Folder(), name));
        QCOMPARE(cache.count(), kept);
        return;
    } else if (change == u"fourth") {
        // Trace: 49600 + 45000 exceeds 60000, so open and header, the least recently used, go,
        // leaving third and closed at 54600.
        cache.load(lab.work->Folder(), u"closed.bmp"_s); // 300 × 150 leaves room for only the smallest beside it
        QCOMPARE(cache.count(), 2);
    }
    // In the fourth row open's 20000 no longer fits beside 54600, so third and then closed leave
    // and open stands alone, a count of 1.
    const kelvo::SchemaPicture again = cache.load(lab.work->Folder(), name);
    // QImage data is shared between copies, so the same bits pointer means the cached decoding was
    // handed back rather than the file decoded again.
    QCOMPARE(again.image().constBits() != first.image().constBits(), decodedAgain);
    QCOMPARE(cache.count(), kept);
    // Only the rewritten file has the new 201 × 100 size.
    QCOMPARE(again.size(), change == u"rewrite" ? QSize(201, 100) : QSize(200, 100));
}

// Creates the application the widget tests need and runs every slot of TestLabPage.
QTEST_MAIN(TestLabPage)

#include "tst_labpage.moc"
