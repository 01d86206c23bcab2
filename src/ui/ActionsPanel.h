#pragma once

#include <QFrame>

#include <vector>

class QLabel;

namespace kelvo {

class TBitButton;

// The laboratory page's actions: a captioned panel with "Указания..." (the experiment's linked
// instructions) and "Меню".
class ActionsPanel final : public QFrame
{
    Q_OBJECT

public:
    // Laid out in `parent` (the page's background) as the page was designed.
    explicit ActionsPanel(QWidget *parent);
    Q_DISABLE_COPY_MOVE(ActionsPanel)

    // Whether the experiment has instructions to open.
    void setInfoEnabled(bool enabled);
    void focusMenuButton();
    void focusInfoButton();
    // The two buttons in the Tab key's order.
    std::vector<QWidget *> tabStops() const;

Q_SIGNALS:
    void infoClicked();
    void menuClicked();

private:
    // Each widget carries its name of the layout as its object name ("btStop").
    QLabel *m_captionLabel = nullptr;
    TBitButton *m_infoButton = nullptr;
    TBitButton *m_menuButton = nullptr;
};

} // namespace kelvo
