#pragma once

#include <QFocusFrame>
#include <QPointer>

namespace kelvo {

// The dotted focus frame (drawFocusFrame) over a standard control whose own look shows no focus
// (a text field, a slider, the up-down's arrows): shown while the control has the keyboard, drawn
// just inside the control's edge, above its children. A focus frame by class, so that a screen
// reader is told nothing of it.
class FocusFrameWidget final : public QFocusFrame
{
public:
    // Made as the control's companion: it lives as long as the control.
    static void follow(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    explicit FocusFrameWidget(QWidget *control);

    QPointer<QWidget> m_control;
};

} // namespace kelvo
