/*
 * Drives the main window of the lab-work program through Qt Test, from loading a descriptor or a
 * packaged archive to its menu, dialogs, keyboard handling and what it tells screen readers. Each
 * test writes descriptor text into a shared temporary directory through openDescriptor, which
 * builds a TMainForm that loads in its constructor. The test then inspects the window through the
 * accessor helpers from the support headers (menuButtonsOf, pagesOf, htmlPageOf and the like).
 * Modal boxes block in their own event loop, so timers that poll for the active modal or popup
 * widget read and close them from inside that loop. Rows for each data-driven test come from the
 * slot of the same name with a _data suffix, and cleanup restores the working directory after
 * every test.
 */
#include "../ui/LabPageTestSupport.h"
#include "app/AboutDlg.h"
#include "app/MainForm.h"
#include "app/MyBitBtn.h"
#include "common/AccessibleTold.h"
#include "common/TestSupport.h"
#include "labwork/LabWork.h"
#include "labwork/ModelMessages.h"
#include "MainFormTestSupport.h"
#include "text/Localization.h"
#include "ui/BitButton.h"
#include "ui/ClickLabel.h"
#include "ui/HtmlPage.h"
#include "ui/LabPage.h"
#include "ui/ResultsDlg.h"
#include "viewer/HtmlViewer.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

using namespace kelvo;

using namespace kelvo::test;
using namespace Qt::StringLiterals;

namespace {

// Holds what a message box showed, copied by the timer in answerNextMessageBox; it is held by a
// shared pointer so the timer's lambda can fill it after the function has returned and the test
// still reads it.
struct ModalSeen
{
    QString caption;
    QString text;
    QString informativeText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // Set last, once every other field has been copied; tests wait on it with QTRY_VERIFY, or
    // check it straight away when the box was opened and closed synchronously, as in a
    // constructor.
    bool seen = false;
};

// Answers the next modal message box with OK and remembers what it said.
std::shared_ptr<ModalSeen> answerNextMessageBox()
{
    // Shared between the caller and the lambda, so the result outlives the timer that deletes
    // itself.
    auto seen = std::make_shared<ModalSeen>();
    // Parented to the application object rather than to anything in the caller, so it keeps firing
    // after this function returns and is destroyed with the application at the latest.
    auto *timer = new QTimer(qApp);
    // Polling is needed because QMessageBox runs a nested event loop while it is open; the timer
    // still fires inside that loop, so the box can be read and closed while the code that opened
    // it is blocked.
    QObject::connect(timer, &QTimer::timeout, [seen, timer] {
        // When no modal widget is up, or the modal widget is not a message box, the cast yields
        // null and the tick does nothing; the timer simply tries again 20 ms later.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            seen->caption = box->windowTitle();
            seen->text = box->text();
            seen->informativeText = box->informativeText();
            seen->icon = box->icon();
            seen->buttons = box->standardButtons();
            seen->seen = true;
            box->accept();
            // deleteLater rather than delete because this runs inside the timer's own timeout;
            // stopping here means only the first box after the call is answered.
            timer->deleteLater();
        }
    });
    timer->start(20);
    return seen;
}

// Builds descriptor text with a header and count Information chapters, all opening doc.htm and
// requiring nothing, so every chapter is open. For count 2 this gives sections c0 and c1 titled
// "Chapter 0" and "Chapter 1", with identifiers 1 and 2, since identifiers are the 1-based
// position; extra is appended after them.
QByteArray chapters(int count, const QByteArray &extra = {})
{
    QByteArray text = "[Header]\nTitle=Lab\nAuthor=A. Author\n";
    for (int i = 0; i < count; ++i)
        text += "[c" + QByteArray::number(i) + "]\nType=Information\nTitle=Chapter " + QByteArray::number(i)
            + "\nIdentifier=" + QByteArray::number(i + 1) + "\nDocument=doc.htm\n";
    return text + extra;
}

} // namespace

// The test functions are the private slots, which Qt Test runs in declaration order; each builds
// its own form, so tests do not share windows.
class TestMainForm final : public QObject
{
    Q_OBJECT

private:
    // One directory for the whole run, removed when the test object is destroyed; tests write into
    // named subfolders of it, and tests that use the same folder overwrite its labwork.lbw.
    QTemporaryDir m_dir;
    // Captured when the test object is built, before any test runs, so cleanup can always return
    // to it.
    QString m_startDirectory = QDir::currentPath();

    // Writes content as labwork.lbw under folder and constructs the form with that path as its
    // only argument; loading, and any startup message box, happens inside the constructor, so
    // StartupFailed is meaningful as soon as this returns.
    std::unique_ptr<TMainForm> openDescriptor(const QByteArray &content, const QString &folder = QStringLiteral("lab"))
    {
        const QString path = writeFile(QDir(m_dir.filePath(folder)), QStringLiteral("labwork.lbw"), content);
        auto form = std::make_unique<TMainForm>(QStringList { path });
        return form;
    }

private Q_SLOTS:
    void cleanup();
    void menuButtonsGeometry_data();
    void menuButtonsGeometry();
    void manyChaptersScrollWithReadableButtons();
    void menuCaptionsShowTheTitleAsWritten();
    void glyphsFollowTheAccessRule();
    void lockedChapterAnswersWithTheMessage_data();
    void lockedChapterAnswersWithTheMessage();
    void menuTellsScreenReadersEachChaptersState();
    void bottomPanelAndAboutDialog();
    void dialogsAreMadeWhenFirstShown();
    void fontsAreFamiliesQtHas();
    void aboutBoxAndPageBarTellScreenReaders_data();
    void aboutBoxAndPageBarTellScreenReaders();
    void startupMessages_data();
    void startupMessages();
    void packageIsUnpackedAndCleanedUp();
    void goingToTheMenuForgetsTheReturn();
    void activationErrorIsShown();
    void longTitlesNeverWidenTheWindow();
    void tabGoesRoundTheMenu();
    void keysOnTheMenu_data();
    void keysOnTheMenu();
    void homeAndEndReachTheFirstAndLastChapter_data();
    void homeAndEndReachTheFirstAndLastChapter();
    void shiftF10OpensTheMenuPagesContextMenu();
    void keysLeaveADocumentUnread_data();
    void keysLeaveADocumentUnread();
};

// Runs after every test function, so a test that leaves the process in another working directory
// does not change how relative paths resolve in the next one.
void TestMainForm::cleanup()
{
    QDir::setCurrent(m_startDirectory);
}

// The button height for each chapter count. The exit button makes count+1 buttons spaced height+8
// apart from y=106, and the height is capped at 57. For five chapters at 45, the sixth button
// starts at 106+53*5=371 and ends at 416; for ten chapters at 21, the eleventh starts at
// 106+29*10=396 and ends at 417.
void TestMainForm::menuButtonsGeometry_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("height");

    QTest::newRow("no chapters: the exit button alone") << 0 << 57;
    QTest::newRow("three chapters keep the largest height") << 3 << 57;
    QTest::newRow("five chapters") << 5 << 45;
    QTest::newRow("nine chapters") << 9 << 24;
    QTest::newRow("ten chapters: the formula's height still holds the captions") << 10 << 21;
}

// Checks that up to ten chapters are laid out directly on the menu box, without a scroll area,
// each button at the computed place. Chapter buttons carry their menu index as Tag and the exit
// button carries -1.
void TestMainForm::menuButtonsGeometry()
{
    QFETCH(int, count);
    QFETCH(int, height);
    const auto form = openDescriptor(chapters(count));
    QVERIFY(!form->StartupFailed());
    QCOMPARE(menuButtonsOf(*form).size(), size_t(count + 1));
    QCOMPARE(menuScrollOf(*form), nullptr);
    for (int i = 0; i <= count; ++i) {
        const TMyBitBtn *button = menuButtonsOf(*form)[size_t(i)];
        QCOMPARE(button->parentWidget(), menuBoxOf(*form));
        // For example, with i=2 and height 45 the button is at y=106+53*2=212, x=32, width 569.
        QCOMPARE(button->geometry(), QRect(32, 106 + (height + 8) * i, 569, height));
        QCOMPARE(button->Tag, i < count ? i : -1);
        QCOMPARE(
            button->text(), i < count ? QStringLiteral("Chapter %1").arg(i) : QStringLiteral("Выход из программы"));
    }
    QCOMPARE(menuButtonsOf(*form).back()->glyph(), QStringLiteral("EXIT"));
    // The glyph stays inside the button's frame, scaled down where the button is lower than it.
    const TMyBitBtn *exit = menuButtonsOf(*form).back();
    QVERIFY(exit->rect().adjusted(2, 2, -2, -2).contains(exit->glyphRect()));
    // The glyph is at most 28 pixels high and keeps a 2-pixel margin on each side: with a height
    // of 57 it stays 28, with 21 it shrinks to 17.
    QCOMPARE(exit->glyphRect().height(), qMin(28, height - 4));
}

// With forty chapters the fixed layout would not fit, so the buttons move into a scroll area at a
// fixed height of 30 instead of shrinking further.
void TestMainForm::manyChaptersScrollWithReadableButtons()
{
    const auto form = openDescriptor(chapters(40));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QVERIFY(menuScrollOf(*form));
    QCOMPARE(menuButtonsOf(*form).size(), size_t(41));
    for (const TMyBitBtn *button : menuButtonsOf(*form)) {
        QCOMPARE(button->height(), 30);
        QCOMPARE(button->parentWidget(), menuScrollOf(*form)->widget());
        // Every button lies inside the scroll area's content widget, so scrolling can reach each
        // of them, the exit included.
        QVERIFY(menuScrollOf(*form)->widget()->rect().contains(button->geometry()));
    }
    QCOMPARE(menuButtonsOf(*form).back()->Tag, -1);
    // The scrolled buttons stand where the unscrolled ones would start: below the title panel.
    QCOMPARE(menuButtonsOf(*form).front()->mapTo(menuBoxOf(*form), QPoint(0, 0)), QPoint(32, 106));
}

// An ampersand in a button caption normally marks a mnemonic and is hidden; here the descriptor
// title must stay literal.
void TestMainForm::menuCaptionsShowTheTitleAsWritten()
{
    const auto form = openDescriptor("[Header]\nTitle=Lab\n[a]\nType=Information\nTitle=Ток & напряжение\n");
    const TMyBitBtn *button = menuButtonsOf(*form).front();
    // What the button shows (and tells a screen reader): the title with its "&", no shortcut key.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(const_cast<TMyBitBtn *>(button));
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Ток & напряжение"));
    QCOMPARE(button->shortcut(), QKeySequence());
}

// Glyph names read from the chapter buttons, the exit excluded. A chapter whose requirements are
// all passed is red, a locked one is grey, and a passed one is marked passed.
void TestMainForm::glyphsFollowTheAccessRule()
{
    // 0 needs nothing; 1 requires 0; 2 requires 1.
    const auto form = openDescriptor("[Header]\nTitle=Lab\n[a]\nType=Information\nIdentifier=1\n"
                                     "[b]\nType=Information\nIdentifier=2\nRequiredChapters=1\n"
                                     "[c]\nType=Information\nIdentifier=3\nRequiredChapters=2\n");
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // The loop bound i + 1 < size leaves out the last button, which is always the exit.
    auto glyphs = [&] {
        QStringList names;
        for (size_t i = 0; i + 1 < menuButtonsOf(*form).size(); ++i)
            names.append(menuButtonsOf(*form)[i]->glyph());
        return names;
    };
    QCOMPARE(menuTitleOf(*form)->text(), QStringLiteral("Lab"));
    QCOMPARE(glyphs(), (QStringList { "BUBBLE_RED", "BUBBLE_GRY", "BUBBLE_GRY" }));

    // Passed is written directly on the model, which the menu does not watch; the buttons change
    // only when ShowMenu runs.
    form->LabWork()->Chapters().Items(0)->Passed = true;
    // The form first leaves the menu, as it would after opening a chapter, so that ShowMenu brings
    // the menu back.
    pagesOf(*form)->setCurrentWidget(labViewOf(*form));
    QCOMPARE(glyphs(), (QStringList { "BUBBLE_RED", "BUBBLE_GRY", "BUBBLE_GRY" })); // only showing the menu refreshes
    form->ShowMenu();
    // A passed chapter is marked as such, not only shown open.
    QCOMPARE(glyphs(), (QStringList { "BUBBLE_PASSED", "BUBBLE_RED", "BUBBLE_GRY" }));

    // A passed chapter stays open whatever the rule says.
    form->LabWork()->Chapters().Items(2)->Passed = true;
    // Chapter 2 requires chapter 1, which is not passed, yet once it is passed itself it shows as
    // passed rather than grey.
    pagesOf(*form)->setCurrentWidget(labViewOf(*form));
    form->ShowMenu();
    QCOMPARE(glyphs(), (QStringList { "BUBBLE_PASSED", "BUBBLE_RED", "BUBBLE_PASSED" }));
}

// Each row gives a descriptor, the index of the locked button to click and the informative text
// expected. That text lists the titles of the required chapters still unpassed, in menu order, not
// in RequiredChapters order.
void TestMainForm::lockedChapterAnswersWithTheMessage_data()
{
    QTest::addColumn<QByteArray>("descriptor");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<QString>("missing");

    const QByteArray header = "[Header]\nTitle=Lab\n[a]\nType=Information\nTitle=Введение\nIdentifier=1\n";
    QTest::newRow("nominal: one chapter to pass")
        << header + "[b]\nType=Information\nTitle=Опыт\nIdentifier=2\nRequiredChapters=1\n"
        << 1 << QStringLiteral("Сначала пройдите «Введение».");
    // RequiredChapters=2,1 names Теория (identifier 2, menu index 2) and Введение (identifier 1,
    // menu index 0); the message lists Введение first because it comes first in the menu.
    QTest::newRow("nominal: every chapter that carries a required identifier, in menu order")
        << header
            + "[b]\nType=Information\nTitle=Опыт\nIdentifier=3\nRequiredChapters=2,1\n"
              "[c]\nType=Information\nTitle=Теория\nIdentifier=2\n"
        << 1 << QStringLiteral("Сначала пройдите «Введение», «Теория».");
    // Identifier 9 belongs to no chapter, so it is skipped, and only the existing chapter 1 is
    // named.
    QTest::newRow("robustness: an identifier no chapter carries names nothing")
        << header + "[b]\nType=Information\nTitle=Опыт\nIdentifier=2\nRequiredChapters=9,1\n"
        << 1 << QStringLiteral("Сначала пройдите «Введение».");
    // The first chapter's empty title is replaced by its 1-based place in the menu: menu index 0
    // is named «раздел 1».
    QTest::newRow("robustness: a chapter without a title by its place")
        << QByteArray("[Header]\nTitle=Lab\n[a]\nType=Information\nTitle=\nIdentifier=1\n"
                      "[b]\nType=Information\nTitle=Опыт\nIdentifier=2\nRequiredChapters=1\n")
        << 1 << QStringLiteral("Сначала пройдите «раздел 1».");
}

// Clicking a locked chapter must only explain; CurrentIndex stays -1 and the menu stays the
// current page, so no chapter was opened.
void TestMainForm::lockedChapterAnswersWithTheMessage()
{
    QFETCH(QByteArray, descriptor);
    QFETCH(int, clicked);
    QFETCH(QString, missing);

    const auto form = openDescriptor(descriptor);
    form->show();
    const auto seen = answerNextMessageBox();
    QTest::mouseClick(menuButtonsOf(*form)[size_t(clicked)], Qt::LeftButton);
    // QTRY_VERIFY also covers a box opened after the click has returned, which a plain check
    // straight after mouseClick would miss.
    QTRY_VERIFY(seen->seen);
    QCOMPARE(seen->caption, QStringLiteral("Внимание"));
    QCOMPARE(seen->text,
        QStringLiteral("К разделам, помеченным серым цветом, нельзя перейти без прохождения "
                       "предыдущих разделов."));
    QCOMPARE(seen->informativeText, missing);
    QCOMPARE(seen->icon, QMessageBox::Information);
    QCOMPARE(form->LabWork()->CurrentIndex, -1);
    QCOMPARE(pagesOf(*form)->currentWidget(), menuPageOf(*form));
    // The locked button's tooltip says the same before any click.
    QCOMPARE(menuButtonsOf(*form)[size_t(clicked)]->toolTip(), missing);
}

// Checks the role, name and description each menu button gives through accessibility, together
// with its tooltip. Locked buttons keep their tooltip and description in step, and they stay
// enabled, so a screen-reader user can still press them and hear why.
void TestMainForm::menuTellsScreenReadersEachChaptersState()
{
    // 0 needs nothing; 1 requires 0 and 2; 2 needs nothing and gets passed; 3 requires 0 and gets
    // passed all the same (the bench's instructions open their chapter whatever it requires): a
    // passed chapter is told passed, with nothing left to pass first.
    const auto form = openDescriptor("[Header]\nTitle=Lab\n[a]\nType=Information\nTitle=Введение\nIdentifier=1\n"
                                     "[b]\nType=Information\nTitle=Опыт & расчёт\nIdentifier=2\n"
                                     "RequiredChapters=1,3\n[c]\nType=Information\nTitle=Теория\nIdentifier=3\n"
                                     "[d]\nType=Information\nTitle=Указания\nIdentifier=4\nRequiredChapters=1\n");
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // Chapters 2 and 3 are passed: chapter 1 then misses only chapter 0, and chapter 3 is told
    // passed although chapter 0, which it requires, is not.
    form->LabWork()->Chapters().Items(2)->Passed = true;
    form->LabWork()->Chapters().Items(3)->Passed = true;
    pagesOf(*form)->setCurrentWidget(labViewOf(*form));
    form->ShowMenu();

    struct Expected
    {
        QString name;
        QString description;
        QString toolTip;
    };
    const Expected expected[] = {
        { QStringLiteral("Введение"), QStringLiteral("открыта"), QString() },
        { QStringLiteral("Опыт & расчёт"), QStringLiteral("закрыта: сначала пройдите «Введение»"),
            QStringLiteral("Сначала пройдите «Введение».") },
        { QStringLiteral("Теория"), QStringLiteral("пройдена"), QString() },
        { QStringLiteral("Указания"), QStringLiteral("пройдена"), QString() },
        { QStringLiteral("Выход из программы"), QString(), QString() },
    };
    QCOMPARE(menuButtonsOf(*form).size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        QCOMPARE(toldOf(menuButtonsOf(*form)[i]),
            (Told { int(QAccessible::Button), expected[i].name, expected[i].description }));
        QCOMPARE(menuButtonsOf(*form)[i]->toolTip(), expected[i].toolTip);
        // No button is disabled, locked ones included, because a disabled button could not be
        // activated to give the locked message.
        QVERIFY(!QAccessible::queryAccessibleInterface(menuButtonsOf(*form)[i])->state().disabled);
    }

    // Passing what was missing is told at the next showing of the menu.
    form->LabWork()->Chapters().Items(0)->Passed = true;
    pagesOf(*form)->setCurrentWidget(labViewOf(*form));
    form->ShowMenu();
    QCOMPARE(toldOf(menuButtonsOf(*form)[1]).description, QStringLiteral("открыта"));
    QCOMPARE(menuButtonsOf(*form)[1]->toolTip(), QString());

    // Without an Author the panel's name is the bare prefix with its trailing space.
    QCOMPARE(toldOf(copyrightsPanelOf(*form)),
        (Told { int(QAccessible::Button), QStringLiteral("Copyright "),
            QStringLiteral("Об авторах лабораторной работы и о программе") }));

    // The bottom panel is pressed as a button: the about box opens, after the press has returned.
    TAboutDlg about(form.get());
    // Handing in a stack-owned dialog lets the test watch that very object instead of one the form
    // would build.
    form->setAboutDialog(&about);
    bool shown = false;
    QTimer closer;
    // Polls until this dialog is the active modal widget, then stops and accepts it, so a press
    // that never opens the box leaves shown false.
    connect(&closer, &QTimer::timeout, &about, [&] {
        if (QApplication::activeModalWidget() != &about)
            return;
        shown = true;
        closer.stop();
        about.accept();
    });
    closer.start(10);
    QAccessibleActionInterface *panel
        = QAccessible::queryAccessibleInterface(copyrightsPanelOf(*form))->actionInterface();
    QVERIFY(panel);
    panel->doAction(QAccessibleActionInterface::pressAction());
    // The accessibility press must not run the modal loop inside doAction; had it done so, the
    // timer would already have set shown before this line.
    QVERIFY2(!shown, "the press returns before the modal box opens");
    QTRY_VERIFY(shown);
}

// The bottom panel reads the author from the descriptor, and clicking it opens the about box
// modally with the header's title, author and description filled in.
void TestMainForm::bottomPanelAndAboutDialog()
{
    const auto form = openDescriptor("[Header]\nTitle=Очень длинное название лабораторной работы по физике\n"
                                     "Author=И. Иванов\nDescription=Первая строка описания.\n");
    QCOMPARE(copyrightsPanelOf(*form)->text(), QStringLiteral("Copyright И. Иванов"));
    TAboutDlg about(form.get());
    form->setAboutDialog(&about);
    // The checks run while the dialog is open; a dialog that never shows leaves `shown` false.
    bool shown = false;
    // A zero-delay timer fires inside the dialog's exec loop, so the checks see the open dialog,
    // and Escape then ends that loop.
    QTimer::singleShot(0, &about, [&] {
        shown = about.isVisible() && QApplication::activeModalWidget() == &about;
        QCOMPARE(about.PageControl1->currentIndex(), 0);
        QCOMPARE(about.Label1->text(), QStringLiteral("Очень длинное название лабораторной работы по физике"));
        QCOMPARE(about.Label2->text(), QStringLiteral("Авторство: И. Иванов"));
        QCOMPARE(about.Memo1->toPlainText(), QStringLiteral("Первая строка описания."));
        QTest::keyClick(about.Memo1, Qt::Key_Escape);
    });
    // Emitting clicked runs the dialog's exec synchronously, so by the time the emit returns the
    // dialog has been shown and closed, and shown can be checked without waiting.
    Q_EMIT copyrightsPanelOf(*form)->clicked();
    QVERIFY2(shown, "a click on the bottom panel shows the about dialog, modal");
    QVERIFY(!about.isVisible());
    // The licence button writes in the dialog's font, made smaller only as far as the font drawn
    // for it needs to fit the caption.
    const QFont licence = about.Button1->font();
    // The 6 pixels subtracted from the width are the margin the caption must leave inside the
    // button.
    const int room = about.Button1->width() - 6;
    QCOMPARE(licence.family(), about.font().family());
    QVERIFY(licence.pixelSize() <= about.font().pixelSize());
    QVERIFY(QFontMetrics(licence).horizontalAdvance(about.Button1->text()) <= room);
    QFont larger = licence;
    larger.setPixelSize(licence.pixelSize() + 1);
    // Either the font is the dialog's full size, or one pixel larger would overflow: the chosen
    // size is the largest that fits, not merely some size that fits.
    QVERIFY(licence.pixelSize() == about.font().pixelSize()
        || QFontMetrics(larger).horizontalAdvance(about.Button1->text()) > room);
    QVERIFY(about.Button1->fontMetrics().horizontalAdvance(about.Button1->text()) <= about.Button1->width() - 6);

    const auto anonymous = openDescriptor("[Header]\nTitle=T\n");
    QCOMPARE(copyrightsPanelOf(*anonymous)->text(), QStringLiteral("Copyright "));
    // Fill runs again here while another page of the tab widget is current; an empty author leaves
    // Label2 empty rather than showing the bare prefix.
    about.PageControl1->setCurrentIndex(2);
    about.Fill(QStringLiteral("T"), QString(), QString());
    QCOMPARE(about.Label2->text(), QString());
}

// Dialogs are built on demand: none exist while the menu is first up, the about box appears on the
// first F1, and later requests reuse the same object.
void TestMainForm::dialogsAreMadeWhenFirstShown()
{
    const auto form = openDescriptor(chapters(1));
    QVERIFY(!form->StartupFailed());
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // The menu is up with none of the dialogs built.
    QVERIFY(form->findChildren<QDialog *>().isEmpty());

    // F1 makes the about box, the window's own; the second time shows the same box again.
    for (int round = 0; round < 2; ++round) {
        QPointer<QWidget> shown;
        QTimer watch;
        // The watcher presses Escape on whatever modal widget appears, so the F1 handler's exec
        // returns and the loop can continue.
        connect(&watch, &QTimer::timeout, form.get(), [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                shown = modal;
                QTest::keyClick(modal, Qt::Key_Escape);
            }
        });
        watch.start(10);
        form->activateWindow();
        // The key must go to a widget of this window, so the test waits until activation has moved
        // focus there.
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == form.get());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QTRY_VERIFY(shown);
        watch.stop();
        QVERIFY(qobject_cast<TAboutDlg *>(shown));
        QCOMPARE(shown->parentWidget(), form.get());
        // After the second round there is still exactly one dialog child, which shows that F1
        // reused the box instead of building another.
        QCOMPARE(form->findChildren<QDialog *>(), QList<QDialog *> { static_cast<QDialog *>(shown.data()) });
    }
    QCOMPARE(form->aboutDialog(), form->findChild<TAboutDlg *>());

    // The results of a check and a device's value dialog, as they are first asked for.
    TResultsDlg *results = form->resultsDialog();
    QCOMPARE(results->parentWidget(), form.get());
    QCOMPARE(form->resultsDialog(), results);
}

// A family Qt lacks costs a sorted list of every font for each style and script it is drawn in
// (the layouts name Windows families): every font the window and its dialogs set is one Qt has.
void TestMainForm::fontsAreFamiliesQtHas()
{
    QStringList installed;
    for (const QString &family : QFontDatabase::families())
        installed.append(family.section(u" ["_s, 0, 0));
    const auto form = openDescriptor(chapters(2));
    QVERIFY(!form->StartupFailed());
    // Both dialogs are built on demand, so they are requested here so that their widgets are among
    // the children checked.
    form->aboutDialog();
    form->resultsDialog();
    QList<QWidget *> widgets = form->findChildren<QWidget *>();
    widgets.append(form.get());
    int set = 0;
    for (const QWidget *widget : std::as_const(widgets)) {
        // Only widgets whose font was set explicitly carry the WA_SetFont attribute; widgets that
        // inherit a font are skipped, because any fallback was already charged to the widget that
        // set it.
        if (!widget->testAttribute(Qt::WA_SetFont))
            continue;
        ++set;
        QVERIFY2(installed.contains(widget->font().family(), Qt::CaseInsensitive),
            qPrintable(widget->objectName() + u": "_s + widget->font().family()));
    }
    // The menu's buttons, its title and copyright, the about box and the results dialog.
    QVERIFY(set > 10);
}

// Each row names a control by a key into the table built in the test, together with the accessible
// role and name expected for it.
void TestMainForm::aboutBoxAndPageBarTellScreenReaders_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");

    QTest::newRow("nominal: the main window, a frame by the program's title")
        << u"form"_s << int(QAccessible::Window) << u"Kelvo 1.0"_s;
    QTest::newRow("nominal: about box") << u"about"_s << int(QAccessible::Dialog) << u"Авторство"_s;
    QTest::newRow("nominal: about box, lab work's picture")
        << u"Image1"_s << int(QAccessible::Graphic) << u"Эмблема лабораторной работы"_s;
    QTest::newRow("nominal: about box, title") << u"Label1"_s << int(QAccessible::StaticText) << u"Закон Ома"_s;
    QTest::newRow("nominal: about box, author")
        << u"Label2"_s << int(QAccessible::StaticText) << u"Авторство: И. Иванов"_s;
    QTest::newRow("nominal: about box, description")
        << u"Memo1"_s << int(QAccessible::EditableText) << u"Описание лабораторной работы"_s;
    QTest::newRow("nominal: about box, program's picture") << u"Image2"_s << int(QAccessible::Graphic) << u"Kelvo"_s;
    QTest::newRow("nominal: about box, licence note")
        << u"mLicenseNote"_s << int(QAccessible::EditableText) << u"О лицензии"_s;
    QTest::newRow("nominal: about box, licence button")
        << u"Button1"_s << int(QAccessible::Button) << u"Текст лицензии (LICENSE.TXT)"_s;
    QTest::newRow("nominal: about box, OK") << u"BitBtn1"_s << int(QAccessible::Button) << u"OK"_s;
    QTest::newRow("nominal: menu, the lab work's title")
        << u"panTitle"_s << int(QAccessible::StaticText) << u"Закон Ома"_s;
    QTest::newRow("nominal: menu, exit") << u"exit"_s << int(QAccessible::Button) << u"Выход из программы"_s;
    QTest::newRow("nominal: page bar, the chapter's title")
        << u"lbInfoTitle"_s << int(QAccessible::StaticText) << u"Введение"_s;
    QTest::newRow("nominal: page bar, back to the document")
        << u"btDocument"_s << int(QAccessible::Button) << u"Назад к документу"_s;
    QTest::newRow("nominal: page bar, menu") << u"btMenu"_s << int(QAccessible::Button) << u"Меню"_s;
    QTest::newRow("nominal: the page's hint strip, one text")
        << u"panHint"_s << int(QAccessible::StaticText) << Texts::HtmlPageHint;
}

void TestMainForm::aboutBoxAndPageBarTellScreenReaders()
{
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);

    const auto form = openDescriptor("[Header]\nTitle=Закон Ома\nAuthor=И. Иванов\nDescription=Описание.\n"
                                     "[a]\nType=Information\nTitle=Введение\nDocument=doc.htm\n");
    TAboutDlg about(form.get());
    // The about box is filled by hand from the loaded lab work, the same values the form passes
    // when it opens the box itself.
    about.Fill(form->LabWork()->Title, form->LabWork()->Author, form->LabWork()->Description);
    htmlPageOf(*form)->setTitle(form->LabWork()->Chapters().Items(0)->Title);
    const QHash<QString, QWidget *> controls { { u"form"_s, form.get() }, { u"about"_s, &about },
        { u"Image1"_s, about.Image1 }, { u"Label1"_s, about.Label1 }, { u"Label2"_s, about.Label2 },
        { u"Memo1"_s, about.Memo1 }, { u"Image2"_s, about.Image2 }, { u"mLicenseNote"_s, about.mLicenseNote },
        { u"Button1"_s, about.Button1 }, { u"BitBtn1"_s, about.BitBtn1 }, { u"panTitle"_s, menuTitleOf(*form) },
        { u"exit"_s, menuButtonsOf(*form).back() }, { u"lbInfoTitle"_s, htmlPageOf(*form)->lbInfoTitle },
        { u"btDocument"_s, htmlPageOf(*form)->btDocument }, { u"btMenu"_s, htmlPageOf(*form)->btMenu },
        { u"panHint"_s, htmlPageOf(*form)->panHint } };
    QWidget *widget = controls.value(control);
    QVERIFY(widget);
    form->show();
    // Every control listed is expected to give no accessible description, only a role and a name.
    QCOMPARE(toldOf(widget), (Told { role, name, QString() }));
    // A strip of text is one text: its label is not told apart.
    if (control == u"panHint")
        QCOMPARE(QAccessible::queryAccessibleInterface(widget)->childCount(), 0);
}

// The package messages come from reading the archive. A descriptor name in upper case gets the
// same damaged-file message as a file that is not an archive, while a missing descriptor gets a
// message of its own.
void TestMainForm::startupMessages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // "-": no file; "/": a folder
    QTest::addColumn<QString>("message"); // %1: the path

    const QString damaged
        = QStringLiteral("Ошибка загрузки: поврежден файл данных \"%1\".\nЗавершение работы программы.");
    const QString cannotOpen = QStringLiteral("Cannot open file %1");
    QTest::newRow("missing package") << "absent.lwz" << QByteArray("-") << cannotOpen;
    QTest::newRow("folder for a package") << "folder.lwz" << QByteArray("/") << cannotOpen;
    QTest::newRow("no ZIP archive") << "text.lwz" << QByteArray("not an archive") << damaged;
    QTest::newRow("upper-case descriptor extension") << "LABWORK.LBW" << QByteArray("[Header]\n") << damaged;
    QTest::newRow("missing descriptor")
        << "absent.lbw" << QByteArray("-")
        << QStringLiteral("Ошибка чтения файла данных.\nФайл: \"%1\".\nЗавершение работы программы.");
}

void TestMainForm::startupMessages()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    // placeStartPath creates a file, a folder or nothing at the path according to the content
    // marker, and returns the path to start with.
    const QString path = placeStartPath(QDir(m_dir.path()), name, content);
    const auto seen = answerNextMessageBox();
    TMainForm form({ path });
    QVERIFY(form.StartupFailed());
    // The constructor shows its error box synchronously, so seen is already set when it returns
    // and needs no waiting.
    QVERIFY(seen->seen);
    QCOMPARE(seen->caption, QStringLiteral("Ошибка"));
    QCOMPARE(seen->icon, QMessageBox::Critical);
    QCOMPARE(seen->text, message.arg(path));
}

void TestMainForm::packageIsUnpackedAndCleanedUp()
{
    const QString temp = m_dir.filePath(QStringLiteral("temp"));
    QDir().mkpath(temp);
    // On Unix QDir::tempPath follows TMPDIR, which steers the extraction folder into the test's
    // own directory, where it can be checked for leftovers.
    qputenv("TMPDIR", QFile::encodeName(temp));
    // A session without a runtime folder: the package goes into the temporary folder.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    const auto restoreRuntime = qScopeGuard([&] {
        // isNull tells a variable that was unset apart from one set to an empty value, so only an
        // existing value is put back.
        if (!runtime.isNull())
            qputenv("XDG_RUNTIME_DIR", runtime);
    });

    // A package made on Windows: the descriptor in other letter case, files in sub-folders.
    const QString package = m_dir.filePath(QStringLiteral("lab.lwz"));
    // Three entries, one with a backslash separator, become three files all directly in one
    // extraction folder: the sub-folders are flattened, as the absolutePath check below shows.
    writeZip(
        package, { { "LabWork.LBW", chapters(2) }, { "docs/doc.htm", "<p>x</p>" }, { "pics\\fig.gif", "GIF89a" } });
    QStringList extracted;
    {
        TMainForm form({ package });
        QVERIFY(!form.StartupFailed());
        // Two chapters plus the exit make three buttons, which shows that the descriptor was found
        // despite its different letter case.
        QCOMPARE(menuButtonsOf(form).size(), size_t(3));
        QVERIFY(form.ExtractedFiles());
        extracted = *form.ExtractedFiles();
        QCOMPARE(extracted.size(), 3);
        const QString folder = form.LabWork()->Folder().root();
        // The folder may be reported either through the canonical temp path or the raw one when
        // the temp directory is reached through a symbolic link.
        QVERIFY(folder.startsWith(QDir(temp).canonicalPath()) || folder.startsWith(temp));
        QVERIFY(QFileInfo(folder).fileName().startsWith(QLatin1String("vemratmp-")));
        for (const QString &file : std::as_const(extracted)) {
            QVERIFY2(QFileInfo::exists(file), qPrintable(file));
            QCOMPARE(QFileInfo(file).absolutePath(), folder);
        }
    }
    // The form has been destroyed at the end of the block above, and its extracted files must be
    // gone with it.
    for (const QString &file : std::as_const(extracted))
        QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
    QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

    // Without a descriptor: the descriptor message names the run's folder, and the files go.
    writeZip(package, { { "doc.htm", "<p>x</p>" } });
    const auto seen = answerNextMessageBox();
    {
        TMainForm form({ package });
        QVERIFY(form.StartupFailed());
        QVERIFY(seen->text.contains(QLatin1String("/labwork.lbw\".")));
        // The message's path lies inside the extraction folder, identified by its fixed prefix,
        // which shows that the folder existed even though loading failed.
        QVERIFY(seen->text.contains(QLatin1String("vemratmp-")));
    }
    // A failed start still removes its extraction folder, so the temp directory ends up empty here
    // as well.
    QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    qunsetenv("TMPDIR");
}

// The bench's instructions button asks to open the linked chapter 3, whose document is missing:
// the error is reported, but ReturnIndex keeps the value set for coming back to the bench. Going
// to the menu must reset it, or a later completed document would lead back to the bench.
void TestMainForm::goingToTheMenuForgetsTheReturn()
{
    // The experiment's instructions name a chapter whose document is missing.
    const QDir lab(m_dir.filePath(QStringLiteral("return")));
    writeFile(lab, QStringLiteral("doc.htm"), "<p>x</p>");
    writeFile(lab, QStringLiteral("bench.ini"), "[SchemaHeader]\nImageFile=bench.png\nTitle=Bench\n");
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QVERIFY(picture.save(lab.filePath(QStringLiteral("bench.png"))));
    const auto form = openDescriptor("[Header]\nTitle=Lab\n"
                                     "[doc]\nType=Information\nTitle=Doc\nIdentifier=1\nDocument=doc.htm\n"
                                     "[bench]\nType=Experiment\nTitle=Bench\nIdentifier=2\nSchemaFile=bench.ini\n"
                                     "LinkedChapter=3\n"
                                     "[guide]\nType=Information\nTitle=Guide\nIdentifier=3\nDocument=missing.htm\n",
        QStringLiteral("return"));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // The bench is built when the first experiment opens, not with the menu.
    QVERIFY(form->findChildren<TLabPage *>().isEmpty());
    form->LabWork()->SelectChapter(1);
    form->OpenCurrentChapter();
    QCOMPARE(pagesOf(*form)->currentWidget(), labViewOf(*form));
    QCOMPARE(form->findChildren<TLabPage *>(), QList<TLabPage *> { form->labPage() });
    QVERIFY(form->labPage()->isVisible());
    QCOMPARE(labTitleOf(*form->labPage())->text(), QStringLiteral("Bench"));

    const auto report = answerNextMessageBox();
    QTest::mouseClick(infoButtonOf(*form->labPage()), Qt::LeftButton);
    QTRY_VERIFY(report->seen);
    QVERIFY(report->text.contains(QLatin1String("missing.htm")));
    // ReturnIndex 1 is the bench's menu index, recorded before the linked chapter failed to open.
    QCOMPARE(form->LabWork()->ReturnIndex, 1); // set for the way back, which never came

    QTest::mouseClick(menuButtonOf(*form->labPage()), Qt::LeftButton);
    QCOMPARE(pagesOf(*form)->currentWidget(), menuPageOf(*form));
    QCOMPARE(form->LabWork()->ReturnIndex, -1);

    // Completing another document from the menu leads back to the menu, not to the experiment.
    form->LabWork()->SelectChapter(0);
    // The "?system" submission is what finishing a document sends; with ReturnIndex at -1 it leads
    // to the menu.
    form->ViewFormSubmit({ QStringLiteral("?system"), QStringList() });
    QCOMPARE(pagesOf(*form)->currentWidget(), menuPageOf(*form));
    QCOMPARE(form->LabWork()->CurrentIndex, 0);
}

// A StartFrom naming a section that does not exist raises the model's activation error while the
// form loads; the form shows it in a plain box with the program's title and an OK button, and
// loading carries on.
void TestMainForm::activationErrorIsShown()
{
    // The schema's start variant does not exist.
    writeFile(QDir(m_dir.filePath(QStringLiteral("activation"))), QStringLiteral("bench.ini"),
        "[SchemaHeader]\nImageFile=bench.png\nTitle=Bench\nStartFrom=__missing\n[__other]\nTitle=Other\n");
    const auto seen = answerNextMessageBox();
    const auto form = openDescriptor("[Header]\nTitle=Lab\n"
                                     "[bench]\nType=Experiment\nTitle=Bench\nIdentifier=1\nSchemaFile=bench.ini\n",
        QStringLiteral("activation"));
    QVERIFY(!form->StartupFailed());
    QVERIFY(seen->seen);
    QCOMPARE(seen->text, QStringLiteral("Activation error!"));
    QCOMPARE(seen->caption, QStringLiteral("Kelvo 1.0"));
    QCOMPARE(seen->icon, QMessageBox::NoIcon);
    QCOMPARE(seen->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The bench chapter plus the exit make two buttons, so the error did not stop the menu from
    // being built.
    QCOMPARE(menuButtonsOf(*form).size(), size_t(2)); // loading went on
    // Only loading shows it: afterwards the model's default (standard error) is back.
    QVERIFY(!kelvo::setActivationErrorHandler({}));
}

// A 171-character title set on both the document page and the bench page must not raise the
// window's minimum width above 793 pixels, nor push its frame past the screen.
void TestMainForm::longTitlesNeverWidenTheWindow()
{
    const auto form = openDescriptor(chapters(1));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const QRect screen = form->screen()->availableGeometry();
    const QString title = QStringLiteral("Исследование зависимости силы тока от напряжения. ").repeated(4).left(171);

    htmlPageOf(*form)->setTitle(title);
    pagesOf(*form)->setCurrentWidget(htmlPageOf(*form));
    form->labPage()->showChapterTitle(title);
    // The short wait lets queued layout requests run before the sizes are read.
    QTest::qWait(50);
    QVERIFY2(form->minimumSizeHint().width() <= 793, qPrintable(QString::number(form->minimumSizeHint().width())));
    QVERIFY2(form->frameGeometry().width() <= screen.width(), qPrintable(QString::number(form->width())));
    // The title shows from its start and is cut at the panel's edge.
    QLabel *label = htmlPageOf(*form)->lbInfoTitle;
    QCOMPARE(label->x(), 8);
    QVERIFY(label->geometry().right() < htmlPageOf(*form)->panInfoTop->width());
    // It takes the bar's width but for the bar's own buttons.
    QVERIFY(label->geometry().right() < htmlPageOf(*form)->btMenu->x());
    // The label must fill the bar up to within 100 pixels of the menu button, so it is not merely
    // short but cut at the bar's own controls.
    QVERIFY2(label->width() > htmlPageOf(*form)->btMenu->x() - 100, qPrintable(QString::number(label->width())));

    // The menu afterwards keeps the window as it was.
    form->ShowMenu();
    QTest::qWait(50);
    QVERIFY(form->frameGeometry().width() <= screen.width());
}

// The moc output only needs the class declaration, so the test functions defined below it still
// belong to the class.
QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"

void TestMainForm::tabGoesRoundTheMenu()
{
    const auto form = openDescriptor(chapters(3));
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // Focus starts on the first chapter button once the window is active.
    QCOMPARE(QApplication::focusWidget(), menuButtonsOf(*form).at(0));
    // Tab visits the remaining chapters, then the exit, then the bottom panel, and wraps to the
    // first chapter, so focus never leaves the menu's controls.
    const QList<QWidget *> expected { menuButtonsOf(*form).at(1), menuButtonsOf(*form).at(2),
        menuButtonsOf(*form).at(3), copyrightsPanelOf(*form), menuButtonsOf(*form).at(0) };
    QList<QWidget *> reached;
    for (int i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.append(QApplication::focusWidget());
    }
    QCOMPARE(reached, expected);
}

void TestMainForm::keysOnTheMenu_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("effect");

    // Effects: "message" is the locked-chapter box, "about" is the about box, "closed" means the
    // window is hidden, and "nothing" means neither box opens and the window stays on the menu.
    QTest::newRow("nominal: Return on a locked chapter") << u"locked"_s << int(Qt::Key_Return) << u"message"_s;
    QTest::newRow("nominal: Space on a locked chapter") << u"locked"_s << int(Qt::Key_Space) << u"message"_s;
    QTest::newRow("nominal: Return on the bottom panel") << u"panel"_s << int(Qt::Key_Return) << u"about"_s;
    QTest::newRow("nominal: Space on the bottom panel") << u"panel"_s << int(Qt::Key_Space) << u"about"_s;
    QTest::newRow("nominal: F1 on a chapter") << u"locked"_s << int(Qt::Key_F1) << u"about"_s;
    QTest::newRow("nominal: Return on the exit") << u"exit"_s << int(Qt::Key_Return) << u"closed"_s;
    QTest::newRow("robustness: a letter on the bottom panel") << u"panel"_s << int(Qt::Key_A) << u"nothing"_s;
}

void TestMainForm::keysOnTheMenu()
{
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(QString, effect);

    // Chapter b requires a, which is unpassed, so button 1 is locked.
    const auto form = openDescriptor("[Header]\nTitle=Lab\n[a]\nType=Information\nIdentifier=1\n"
                                     "[b]\nType=Information\nIdentifier=2\nRequiredChapters=1\n");
    TAboutDlg about(form.get());
    form->setAboutDialog(&about);
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // Maps the row's target to a widget: "locked" is button 1, "panel" is the bottom panel, and
    // anything else is the last button, the exit.
    QWidget *widget = target == u"locked" ? static_cast<QWidget *>(menuButtonsOf(*form).at(1))
        : target == u"panel"              ? static_cast<QWidget *>(copyrightsPanelOf(*form))
                                          : static_cast<QWidget *>(menuButtonsOf(*form).back());
    widget->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(widget->hasFocus());

    const auto message = answerNextMessageBox();
    bool aboutShown = false;
    // Parented to the about box so it is deleted with it; it presses Escape once the box is the
    // active modal, and stops so it acts only once.
    auto *watch = new QTimer(&about);
    connect(watch, &QTimer::timeout, &about, [&] {
        if (QApplication::activeModalWidget() != &about)
            return;
        watch->stop();
        aboutShown = true;
        QTest::keyClick(&about, Qt::Key_Escape);
    });
    watch->start(10);
    QTest::keyClick(widget, Qt::Key(key));
    // The 100 ms wait gives both polling timers several ticks to catch a box opened after keyClick
    // has returned.
    QTest::qWait(100);
    watch->stop();

    QCOMPARE(message->seen, effect == u"message");
    QCOMPARE(aboutShown, effect == u"about");
    QVERIFY(!about.isVisible());
    // Return on the exit closes the form, so isVisible is false only for that row.
    QCOMPARE(form->isVisible(), effect != u"closed");
    if (effect != u"closed")
        QCOMPARE(pagesOf(*form)->currentWidget(), menuPageOf(*form));
}

void TestMainForm::homeAndEndReachTheFirstAndLastChapter_data()
{
    // Indices 0 to 2 are the three chapters of chapters(3), and 3 is the exit button.
    QTest::addColumn<int>("from"); // the button that has the focus: a chapter, or the exit
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");

    QTest::newRow("Home from the last chapter") << 2 << int(Qt::Key_Home) << 0;
    QTest::newRow("End from the first chapter") << 0 << int(Qt::Key_End) << 2;
    QTest::newRow("Home from the exit") << 3 << int(Qt::Key_Home) << 0;
    // End stops at the last chapter, so the exit is left out of the Home and End jumps.
    QTest::newRow("End from the exit: the last chapter, not the exit") << 3 << int(Qt::Key_End) << 2;
}

void TestMainForm::homeAndEndReachTheFirstAndLastChapter()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);

    const auto form = openDescriptor(chapters(3));
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    const std::vector<TMyBitBtn *> buttons = menuButtonsOf(*form);
    QCOMPARE(buttons.size(), size_t(4));
    buttons[size_t(from)]->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(buttons[size_t(from)]->hasFocus());
    QTest::keyClick(buttons[size_t(from)], Qt::Key(key));
    QTRY_VERIFY(buttons[size_t(to)]->hasFocus());
}

// The menu page's actions (the report's save and print) open with Shift+F10 as a context menu,
// as with the Menu key, which the platform turns into a context menu event.
void TestMainForm::shiftF10OpensTheMenuPagesContextMenu()
{
    // addMenuPageActions attaches actions that the menu page offers as a context menu.
    const auto form = openDescriptor(chapters(2));
    auto *action = new QAction(u"Сохранить отчёт"_s);
    form->addMenuPageActions({ action });
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    TMyBitBtn *chapter = menuButtonsOf(*form).at(1);
    chapter->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(chapter->hasFocus());

    // The menu runs its own loop while it is open: it is read and closed from there.
    std::optional<QList<QAction *>> shown;
    auto *watch = new QTimer(form.get());
    // QMenu runs its own loop while open, so the actions are read and the menu is closed from this
    // timer, not after keyClick.
    connect(watch, &QTimer::timeout, form.get(), [&shown] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            shown = menu->actions();
            menu->close();
        }
    });
    watch->start(10);
    // The key goes to the window handle, so it enters through the window's normal key delivery
    // rather than straight to a widget.
    QTest::keyClick(form->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(shown.has_value());
    // Exactly the one added action is offered, with nothing else in the menu.
    QCOMPARE(*shown, QList<QAction *> { action });
}

void TestMainForm::keysLeaveADocumentUnread_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("leaves");

    // "leaves" tells whether the key returns to the menu; every row that leaves does so without
    // marking the document passed.
    QTest::newRow("nominal: Escape in the document") << u"viewer"_s << int(Qt::Key_Escape) << true;
    QTest::newRow("nominal: Escape on \"Меню\"") << u"menu"_s << int(Qt::Key_Escape) << true;
    QTest::newRow("nominal: Return on \"Меню\"") << u"menu"_s << int(Qt::Key_Return) << true;
    QTest::newRow("nominal: Space on \"Меню\"") << u"menu"_s << int(Qt::Key_Space) << true;
    QTest::newRow("robustness: Return in the document") << u"viewer"_s << int(Qt::Key_Return) << false;
}

void TestMainForm::keysLeaveADocumentUnread()
{
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(bool, leaves);

    const auto form = openDescriptor(chapters(1));
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // The page as a chapter shows it, without starting the engine: the keys that the document
    // leaves alone reach the viewer's frame.
    form->LabWork()->SelectChapter(0);
    pagesOf(*form)->setCurrentWidget(htmlPageOf(*form));
    QWidget *widget = target == u"viewer" ? static_cast<QWidget *>(viewerOf(*form)) : htmlPageOf(*form)->btMenu;
    // Each target must accept Tab focus, or setFocus with TabFocusReason would not make the focus
    // state the test relies on.
    QVERIFY(widget->focusPolicy() & Qt::TabFocus);
    widget->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(widget->hasFocus());

    QTest::keyClick(widget, Qt::Key(key));
    // Return in the viewer is left to the document and must not leave the page.
    QCOMPARE(pagesOf(*form)->currentWidget(), leaves ? menuPageOf(*form) : static_cast<QWidget *>(htmlPageOf(*form)));
    QVERIFY2(!form->LabWork()->Chapters().Items(0)->Passed, "only the read button completes a document");
}
