#pragma once

#include <QLabel>

namespace kelvo {

// A label that acts as a button: a press and release of the left button over it is a click, and
// Enter or Space while it has the keyboard activates it. A dotted frame inside its border shows
// that it has the keyboard; whether it takes the keyboard at all is its focus policy.
class ClickLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickLabel(QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(ClickLabel)

    // How far inside the label's own border the focus frame is drawn (none by default).
    void setFocusFrameMargin(int margin) { m_focusFrameMargin = margin; }

Q_SIGNALS:
    void clicked();
    // Enter or Space while the label has the keyboard.
    void activated();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_focusFrameMargin = 0;
    bool m_pressed = false;
};

} // namespace kelvo
