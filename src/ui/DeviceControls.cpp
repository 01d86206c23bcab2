/*
 * Implements the three device controls on the schema picture. TDevLabel recolours its text on
 * hover or focus, and goes back to the plain colour only once both the pointer and the keyboard
 * have left. TDevEdit and TDevShape draw their own frames and report pointer movement and focus
 * changes through signals that carry the control itself, so one handler can serve many controls.
 * ApplyProperties is where each control gets its look and behaviour.
 */
#include "ui/DeviceControls.h"

#include "ui/FocusFrame.h"
#include "ui/WidgetLook.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kelvo {

namespace {

constexpr int OutlineWidth = 3;
// One pixel clear of the 3-pixel outline, so the dotted frame sits inside it.
constexpr int FocusInset = OutlineWidth + 1;

} // namespace

TDevLabel::TDevLabel(QWidget *parent)
    : ClickLabel(parent)
{
}

void TDevLabel::ApplyProperties()
{
    QFont font = kelvo::pointFont(QStringLiteral("Tahoma"), 10);
    font.setBold(true);
    setFont(font);
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
    setCursor(Qt::PointingHandCursor);
    setTextColour(kelvo::colour(Colour::DeviceText));
}

void TDevLabel::setCaption(const QString &caption)
{
    setText(caption);
    // adjustSize resizes the label to the new text's size hint.
    adjustSize();
}

void TDevLabel::setTextColour(const QColor &colour)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, colour);
    setPalette(palette);
}

void TDevLabel::enterEvent(QEnterEvent *event)
{
    ClickLabel::enterEvent(event);
    setTextColour(kelvo::colour(Colour::DevicePointedText));
}

void TDevLabel::leaveEvent(QEvent *event)
{
    ClickLabel::leaveEvent(event);
    // Keeps the pointed colour while the label still has the keyboard; focusOutEvent checks the
    // pointer the same way.
    if (!hasFocus())
        setTextColour(kelvo::colour(Colour::DeviceText));
}

void TDevLabel::focusInEvent(QFocusEvent *event)
{
    ClickLabel::focusInEvent(event);
    setTextColour(kelvo::colour(Colour::DevicePointedText));
}

void TDevLabel::focusOutEvent(QFocusEvent *event)
{
    ClickLabel::focusOutEvent(event);
    if (!underMouse())
        setTextColour(kelvo::colour(Colour::DeviceText));
}

TDevEdit::TDevEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

void TDevEdit::ApplyProperties()
{
    setFont(kelvo::pointFont(QStringLiteral("Fixedsys"), 10));
    QPalette palette = this->palette();
    // The text is drawn in the window text colour rather than the palette's own text colour.
    palette.setColor(QPalette::Text, palette.color(QPalette::WindowText));
    setPalette(palette);
    setReadOnly(true);
    setFocusPolicy(Qt::ClickFocus);
    // Flat: a one-pixel line drawn by paintEvent instead of the style's sunken frame.
    setFrame(false);
    setContentsMargins(1, 1, 1, 1);
    // The height follows the size hint with no frame and the 1-pixel margins; the width stays as
    // placed.
    resize(width(), sizeHint().height());
    setMouseTracking(true);
}

void TDevEdit::mouseMoveEvent(QMouseEvent *event)
{
    QLineEdit::mouseMoveEvent(event);
    Q_EMIT mouseMoved(this);
}

void TDevEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    Q_EMIT focusChanged(this, true);
}

void TDevEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    Q_EMIT focusChanged(this, false);
}

void TDevEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // Inside the line, clear of it.
    if (hasFocus())
        kelvo::drawFocusFrame(painter, rect().adjusted(2, 2, -2, -2), *this);
}

TDevShape::TDevShape(QWidget *parent)
    : QWidget(parent)
{
}

void TDevShape::ApplyProperties()
{
    setAutoFillBackground(false);
    setMouseTracking(true);
    // m_outlineShown starts false, so HideIt returns at once here; it repaints only when the
    // outline was showing.
    HideIt();
    setVisible(true);
}

void TDevShape::HideIt()
{
    // An unchanged state repaints nothing; ShowIt does the same.
    if (!m_outlineShown)
        return;
    m_outlineShown = false;
    update();
}

void TDevShape::ShowIt()
{
    if (m_outlineShown)
        return;
    m_outlineShown = true;
    update();
}

void TDevShape::paintEvent(QPaintEvent *)
{
    if (width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    // Inside the outline, so that the two never hide each other.
    if (hasFocus())
        kelvo::drawFocusFrame(painter, rect().adjusted(FocusInset, FocusInset, -FocusInset, -FocusInset), *this);
    if (!m_outlineShown)
        return;
    const int w = width();
    const int h = height();
    // On a shape thinner than 3 pixels the bands shrink; for example, 10×2 gives side 2, and the
    // top and bottom bands fill it wholly.
    const int side = qMin(OutlineWidth, qMin(w, h));
    painter.fillRect(0, 0, w, side, Qt::black);
    painter.fillRect(0, h - side, w, side, Qt::black);
    painter.fillRect(0, 0, side, h, Qt::black);
    painter.fillRect(w - side, 0, side, h, Qt::black);
}

void TDevShape::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Repaints to add or remove the dotted frame.
    update();
    Q_EMIT focusChanged(this, true);
}

void TDevShape::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
    Q_EMIT focusChanged(this, false);
}

void TDevShape::mouseMoveEvent(QMouseEvent *event)
{
    // Accepted even when empty, so the move never reaches the parent.
    event->accept();
    if (width() <= 0 || height() <= 0)
        return;
    Q_EMIT mouseMoved(this, event->modifiers(), event->position().toPoint());
}

} // namespace kelvo
