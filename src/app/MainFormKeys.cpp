// The main window from the keyboard alone.
#include "app/MainForm.h"

#include "app/MyBitBtn.h"
#include "labwork/LabWork.h"
#include "ui/ClickLabel.h"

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
