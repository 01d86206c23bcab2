#include "ui/FocusFrameWidget.h"

#include "ui/FocusFrame.h"

#include <QEvent>
#include <QPainter>

namespace kelvo {

namespace {

// Inside the control's own border, where its face surrounds the frame.
constexpr int Inset = 2;

} // namespace

void FocusFrameWidget::follow(QWidget *control)
{
    new FocusFrameWidget(control);
}

// A child of the control, over its face and its children; placed and shown by the control's
// events rather than the toolkit's frame logic, which stacks a frame under the control where the
// style draws focus itself and masks all but a margin outside it.
FocusFrameWidget::FocusFrameWidget(QWidget *control)
    : QFocusFrame(control)
    , m_control(control)
{
    setObjectName(control->objectName() + QStringLiteral("FocusFrame"));
    setGeometry(control->rect());
    setVisible(control->hasFocus());
    control->installEventFilter(this);
}

bool FocusFrameWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_control.data()) {
        switch (event->type()) {
        case QEvent::FocusIn:
            raise();
            show();
            break;
        case QEvent::FocusOut:
            hide();
            break;
        case QEvent::Resize:
            setGeometry(m_control->rect());
            break;
        default:
            break;
        }
    }
    // Only watched: the control's events go on as before.
    return false;
}

void FocusFrameWidget::paintEvent(QPaintEvent *)
{
    if (!m_control)
        return;
    QPainter painter(this);
    const int inset = qMin(Inset, qMin(width(), height()) / 4);
    drawFocusFrame(painter, rect().adjusted(inset, inset, -inset, -inset), *m_control);
}

} // namespace kelvo
