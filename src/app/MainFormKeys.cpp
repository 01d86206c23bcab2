// The main window from the keyboard alone.
#include "app/MainForm.h"

#include "app/MyBitBtn.h"
#include "labwork/LabWork.h"
#include "ui/ClickLabel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>

namespace kelvo {

void TMainForm::setUpKeyboard()
{
    // The views that only hold a page scroll to the control that takes the focus; as tab stops
    // of their own they would be a step where nothing shows the focus.
    m_labView->setFocusPolicy(Qt::NoFocus);

    auto *about = new QShortcut(QKeySequence(Qt::Key_F1), this);
    about->setContext(Qt::WindowShortcut);
    connect(about, &QShortcut::activated, this, [this] {
        if (LabWork())
            guarded([this] { panCopyrightsClick(); });
    });

    // Home and End on the menu: the first and the last chapter.
    const auto chapterKey = [this](Qt::Key key, bool last) {
        auto *shortcut = new QShortcut(QKeySequence(key), m_menuPage);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, last] {
            const int chapters = LabWork() ? LabWork()->Chapters().Count() : 0;
            if (chapters > 0 && size_t(chapters) <= m_menuButtons.size())
                m_menuButtons[size_t(last ? chapters - 1 : 0)]->setFocus(Qt::TabFocusReason);
        });
    };
    chapterKey(Qt::Key_Home, false);
    chapterKey(Qt::Key_End, true);

    // Shift+F10 opens the menu page's context menu where the focus is, as the Menu key does.
    auto *contextMenu = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), m_menuPage);
    contextMenu->setContext(Qt::WidgetWithChildrenShortcut);
    connect(contextMenu, &QShortcut::activated, this, [this] {
        QWidget *focus = QApplication::focusWidget();
        QWidget *target = focus && m_menuPage->isAncestorOf(focus) ? focus : m_menuPage;
        const QPoint centre = target->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, centre, target->mapToGlobal(centre));
        QApplication::sendEvent(target, &event);
    });
}

void TMainForm::orderMenuTabStops()
{
    if (m_menuScroll)
        m_menuScroll->setFocusPolicy(Qt::NoFocus);
    QWidget *previous = nullptr;
    for (TMyBitBtn *button : m_menuButtons) {
        if (previous)
            QWidget::setTabOrder(previous, button);
        previous = button;
    }
    if (previous)
        QWidget::setTabOrder(previous, m_copyrightsLabel);
    // The student starts on the first chapter (or the exit, when there is none).
    focusChapterButton();
}

void TMainForm::focusChapterButton()
{
    const int index = LabWork() ? LabWork()->CurrentIndex : -1;
    if (index >= 0 && size_t(index) < m_menuButtons.size())
        m_menuButtons[size_t(index)]->setFocus(Qt::OtherFocusReason);
    else if (!m_menuButtons.empty())
        m_menuButtons.front()->setFocus(Qt::OtherFocusReason);
}

} // namespace kelvo
