#pragma once

#include "app/MainForm.h"
#include "app/MyBitBtn.h"
#include "common/TestSupport.h"
#include "ui/ClickLabel.h"
#include "ui/HtmlPage.h"
#include "viewer/HtmlViewer.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStringList>
#include <QTest>

#include <memory>
#include <vector>

namespace kelvo::test {

// The main window's widgets, found by their object names.
inline QStackedWidget *pagesOf(const TMainForm &form)
{
    return widgetNamed<QStackedWidget>(form, QStringLiteral("Pages"));
}

inline QWidget *menuPageOf(const TMainForm &form)
{
    return widgetNamed<QWidget>(form, QStringLiteral("tsMenu"));
}

inline THtmlPage *htmlPageOf(const TMainForm &form)
{
    return widgetNamed<THtmlPage>(form, QStringLiteral("tsHTML"));
}

// The laboratory page's place among the pages: the view that scrolls it.
inline QWidget *labViewOf(const TMainForm &form)
{
    return widgetNamed<QScrollArea>(form, QStringLiteral("tsLabScroll"));
}

inline THtmlViewer *viewerOf(const TMainForm &form)
{
    return widgetNamed<THtmlViewer>(form, QStringLiteral("Viewer"));
}

inline QFrame *menuBoxOf(const TMainForm &form)
{
    return widgetNamed<QFrame>(form, QStringLiteral("panBox"));
}

inline QLabel *menuTitleOf(const TMainForm &form)
{
    return widgetNamed<QLabel>(form, QStringLiteral("panTitle"));
}

inline ClickLabel *copyrightsPanelOf(const TMainForm &form)
{
    return widgetNamed<ClickLabel>(form, QStringLiteral("panCopyrights"));
}

// The view that scrolls the menu's buttons, when they do not fit the box; none otherwise.
inline QScrollArea *menuScrollOf(const TMainForm &form)
{
    return form.findChild<QScrollArea *>(QStringLiteral("MenuScroll"));
}

// The menu's buttons in order: one per chapter, then the exit.
inline std::vector<TMyBitBtn *> menuButtonsOf(const TMainForm &form)
{
    std::vector<TMyBitBtn *> buttons;
    while (auto *button = form.findChild<TMyBitBtn *>(QStringLiteral("MenuButton%1").arg(buttons.size())))
        buttons.push_back(button);
    return buttons;
}

// The main window on a lab work's descriptor, made the program's window and shown: false when the
// lab work did not start or the window never came up.
inline bool showMainForm(std::unique_ptr<TMainForm> &form, const QString &descriptor)
{
    form = std::make_unique<TMainForm>(QStringList { descriptor });
    if (form->StartupFailed())
        return false;
    form->show();
    return QTest::qWaitForWindowExposed(form.get());
}

inline void closeMainForm(std::unique_ptr<TMainForm> &form)
{
    form.reset();
}

// Presses the menu button of a chapter and waits for its document: true when it loaded and the
// HTML page is the one shown.
inline bool openChapterByButton(TMainForm &form, int index)
{
    QSignalSpy finished(viewerOf(form), &THtmlViewer::loadFinished);
    form.ButtonClick(menuButtonsOf(form)[size_t(index)]);
    return finished.wait(20000) && finished.constLast().constFirst().toBool()
        && pagesOf(form)->currentWidget() == htmlPageOf(form);
}

} // namespace kelvo::test
