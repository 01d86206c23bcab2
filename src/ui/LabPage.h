#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QFrame;
class QLabel;

namespace kelvo {

class ActionsPanel;
class InstructionsPanel;
class SchemaView;
class TDevShape;
class TDeviceDlg;
class TExperimentChapter;
class TLabWork;
class TVariantButton;

// The laboratory page of the main window: the experiment's title over the schema view (the
// picture of the current experiment chapter with its device controls, variant buttons and
// description strip), the instructions panel and the actions panel.
//
// The main window makes the page visible and then calls tsLabShow(); errors raised there (a
// picture that cannot be loaded) propagate to the caller. Errors raised in the page's own event
// handlers are caught and reported through errorRaised().
class TLabPage final : public QWidget
{
    Q_OBJECT

public:
    explicit TLabPage(QWidget *parent = nullptr);
    ~TLabPage() override;
    Q_DISABLE_COPY_MOVE(TLabPage)

    // The lab work whose current chapter the page shows; not owned. Clears the last build.
    void setLabWork(TLabWork *labWork);
    // The value dialog to use; none means one of the page's own, made when first needed.
    void setDeviceDialog(TDeviceDlg *dialog);

    // The experiment's title in the bar at the top, sized to its text.
    void showChapterTitle(const QString &title);
    // The page has become the visible page: builds it for the current chapter and shows the values.
    void tsLabShow();
    void BuildLabPage();
    void UpdateDeviceTexts();
    void VariantClick(TVariantButton *Sender);
    void btInfoClick();
    // The student comes back from the instructions: the keyboard goes on from "Указания...".
    void focusInfoButton();
    void btStopClick();
    // The main window's size changed (also run when the page itself is resized): the background
    // follows the page's size.
    void FormResize();

    // The area whose hint the strip shows or showed last (its outline may be hidden since).
    TDevShape *currentShape() const;

Q_SIGNALS:
    // "Меню" was pressed: the main window shows the menu page.
    void menuRequested();
    // "Указания..." selected the linked chapter and set ReturnIndex: the main window opens the
    // current chapter.
    void openCurrentChapterRequested();
    // A runtime error in one of the page's handlers, for the main window's error report.
    void errorRaised(const QString &message);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void createControls();
    TExperimentChapter *currentExperiment() const;
    // The Tab key goes through the schema, then the action buttons.
    void orderTabStops();
    void guarded(const std::function<void()> &handler);

    // Each widget carries its name of the layout as its object name ("lbLabTitle").
    QFrame *m_titleBar = nullptr;
    QLabel *m_titleLabel = nullptr;
    QFrame *m_background = nullptr;
    SchemaView *m_schema = nullptr;
    InstructionsPanel *m_instructions = nullptr;
    ActionsPanel *m_actions = nullptr;

    TLabWork *m_labWork = nullptr;
};

} // namespace kelvo
