/*
 * Holds the laboratory page's behaviour. It forwards schema work to SchemaView, fills the
 * instructions and actions panels, and turns the action buttons' clicks into signals for the main
 * window. setLabWork must come before tsLabShow, which rebuilds the schema for the current
 * chapter, recalculates it and then refreshes the device texts. Handlers run through guarded()
 * report their runtime errors as errorRaised.
 */
#include "ui/LabPage.h"

#include "labwork/ExperimentChapter.h"
#include "labwork/KindCast.h"
#include "labwork/LabWork.h"
#include "text/Localization.h"
#include "ui/AccessibleControls.h"
#include "ui/ActionsPanel.h"
#include "ui/GuardedCall.h"
#include "ui/InstructionsPanel.h"
#include "ui/SchemaView.h"

#include <QFrame>
#include <QLabel>

namespace kelvo {

TLabPage::TLabPage(QWidget *parent)
    : QWidget(parent)
{
    kelvo::installAccessibleControls();
    createControls();
}

TLabPage::~TLabPage()
{
    // QWidget's destructor deletes the controls after this part of the page is gone; the focus
    // leaving one of them then must not reach the page's handlers.
    const QList<QWidget *> controls = findChildren<QWidget *>();
    for (QWidget *control : controls)
        control->disconnect(this);
}

void TLabPage::setLabWork(TLabWork *labWork)
{
    m_schema->clear();
    m_labWork = labWork;
}

void TLabPage::setDeviceDialog(TDeviceDlg *dialog)
{
    m_schema->setDeviceDialog(dialog);
}

TExperimentChapter *TLabPage::currentExperiment() const
{
    // Null when no lab work is set; otherwise the current chapter as an experiment chapter, if
    // kindCast gives one.
    return m_labWork ? kindCast<TExperimentChapter>(m_labWork->CurrentChapter()) : nullptr;
}

void TLabPage::guarded(const std::function<void()> &handler)
{
    // An error from the handler is emitted as errorRaised instead of leaving the slot.
    callGuarded(handler, [this](const QString &message) { Q_EMIT errorRaised(message); });
}

void TLabPage::showChapterTitle(const QString &title)
{
    m_titleLabel->setText(title);
    m_titleLabel->adjustSize();
}

void TLabPage::tsLabShow()
{
    m_instructions->showText(Texts::LabPageHint);
    FormResize();
    TExperimentChapter *chapter = currentExperiment();
    // "Указания..." is enabled only for an experiment chapter with a nonzero LinkedChapter.
    m_actions->setInfoEnabled(chapter && chapter->LinkedChapter != 0);
    BuildLabPage();
    if (chapter)
        chapter->Recalculate();
    UpdateDeviceTexts();
}

void TLabPage::BuildLabPage()
{
    // When the build reports failure, the tab order and the focus are left as they were.
    if (!m_schema->build(currentExperiment()))
        return;
    orderTabStops();
    m_actions->focusMenuButton();
}

void TLabPage::orderTabStops()
{
    std::vector<QWidget *> order = m_schema->tabStops();
    for (QWidget *button : m_actions->tabStops())
        order.push_back(button);
    // Chains each stop to the next, schema stops first and action buttons after; with fewer than
    // two stops nothing is set.
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void TLabPage::UpdateDeviceTexts()
{
    m_schema->UpdateDeviceTexts();
}

void TLabPage::VariantClick(TVariantButton *Sender)
{
    m_schema->VariantClick(Sender);
}

TDevShape *TLabPage::currentShape() const
{
    return m_schema->currentShape();
}

void TLabPage::btInfoClick()
{
    TExperimentChapter *chapter = currentExperiment();
    if (!chapter || chapter->LinkedChapter == 0)
        return;
    // ReturnIndex remembers the experiment to come back to; it is reset to -1 when the linked
    // chapter cannot be selected, so a failed jump leaves no return pending.
    m_labWork->ReturnIndex = m_labWork->CurrentIndex;
    if (m_labWork->SelectByIdentifier(chapter->LinkedChapter))
        Q_EMIT openCurrentChapterRequested();
    else
        m_labWork->ReturnIndex = -1;
}

void TLabPage::focusInfoButton()
{
    m_actions->focusInfoButton();
}

void TLabPage::btStopClick()
{
    Q_EMIT menuRequested();
}

void TLabPage::FormResize()
{
    // The page's own size: the main window's client area, or more when the window holds the page
    // in a scrolled view.
    const QSize client = size();
    // The height is clamped at zero for a page shorter than 50, the same 50 that createControls
    // takes from the designed height.
    m_background->resize(client.width(), qMax(0, client.height() - 50));
}

void TLabPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Runs after the base handler, so size() already holds the new size.
    FormResize();
}

} // namespace kelvo
