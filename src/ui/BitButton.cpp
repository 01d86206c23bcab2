/*
 * A push button that paints its own glyph and caption over the style's panel, with the glyph
 * either above or to the left of the caption. The style draws only the panel, with text and icon
 * cleared. The button then draws the glyph pixmap, cached per device pixel ratio, and the caption
 * at places computed from the same size arithmetic that glyphRect uses. Pressed or checked buttons
 * shift their contents by the style's offset. Enter clicks the button directly, and palettes are
 * deduplicated so that alike buttons share cached panels.
 */
#include "ui/BitButton.h"

#include "ui/FocusFrame.h"
#include "ui/Glyphs.h"

#include <QKeyEvent>
#include <QList>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace kelvo {

namespace {

// The button's frame, which a glyph beside the caption leaves free.
constexpr int FrameWidth = 2;
// The focus frame stands just inside the button's frame.
constexpr int FocusInset = 3;

// The style keeps the panels it has drawn by size, state and the palette's identity, and every
// button holds a palette of its own, equal or not: equal palettes are given one identity here, so
// that the menu's buttons, alike in size and colours, share one drawn panel. GUI thread only.
QPalette sharedPalette(const QPalette &palette)
{
    // Holds at most 16 palettes; when full, the oldest is dropped before a new one is added.
    static QList<QPalette> known;
    constexpr qsizetype KnownAtMost = 16;
    auto found = std::find(known.cbegin(), known.cend(), palette);
    if (found == known.cend()) {
        if (known.size() == KnownAtMost)
            known.removeFirst();
        known.append(palette);
        found = known.cend() - 1;
    }
    QPalette shared = *found;
    // The stored palette may carry another current colour group, so this button's group is set on
    // the copy.
    shared.setCurrentColorGroup(palette.currentColorGroup());
    return shared;
}

} // namespace

TBitButton::TBitButton(const QString &caption, Layout layout, QWidget *parent)
    : QPushButton(caption, parent)
    , m_layout(layout)
{
    // Never a default button, so it is neither pressed by a dialog's Enter nor drawn as the
    // default.
    setAutoDefault(false);
    setDefault(false);
}

void TBitButton::setGlyph(const QString &name)
{
    // Setting the same name keeps the cached pixmap.
    if (name == m_glyph)
        return;
    m_glyph = name;
    // A zero ratio never matches a real one, so the next paint renders the new glyph.
    m_pixmap = QPixmap();
    m_pixmapRatio = 0;
    update();
}

void TBitButton::setSpacing(int pixels)
{
    m_spacing = pixels;
    update();
}

void TBitButton::setMargin(int pixels)
{
    m_margin = pixels;
    update();
}

const QPixmap &TBitButton::glyphPixmap()
{
    const qreal ratio = devicePixelRatioF();
    // Rendered again when the pixel ratio changes, e.g. when the window moves to a screen at twice
    // the ratio.
    if (!m_glyph.isEmpty() && ratio != m_pixmapRatio) {
        m_pixmap = kelvo::glyphPixmap(m_glyph, ratio);
        m_pixmapRatio = ratio;
    }
    return m_pixmap;
}

QSize TBitButton::sizeHint() const
{
    // Adds 16 pixels across and 12 down; a 32x32 glyph over a 60x14 caption with spacing 4 gives
    // 76x62 in GlyphTop.
    const QSize caption = fontMetrics().size(Qt::TextShowMnemonic, text());
    const QSize glyph = m_glyph.isEmpty() ? QSize() : kelvo::glyphSize(m_glyph);
    if (m_layout == Layout::GlyphTop)
        return QSize(qMax(glyph.width(), caption.width()) + 16, glyph.height() + m_spacing + caption.height() + 12);
    return QSize(glyph.width() + m_spacing + caption.width() + 16, qMax(glyph.height(), caption.height()) + 12);
}

QSize TBitButton::glyphDrawnSize() const
{
    QSize glyph = m_glyph.isEmpty() ? QSize() : kelvo::glyphSize(m_glyph);
    if (glyph.isEmpty())
        return QSize(0, 0);
    // Only a left glyph is shrunk to fit inside the frame with its aspect kept: a height of 20
    // leaves 16, so a 32x32 glyph draws at 16x16.
    const int room = qMax(0, height() - 2 * FrameWidth);
    if (m_layout == Layout::GlyphLeft && glyph.height() > room)
        glyph = glyph.scaled(glyph.width(), room, Qt::KeepAspectRatio);
    return glyph;
}

QRect TBitButton::glyphRect() const
{
    const QSize glyph = glyphDrawnSize();
    // The spacing counts only when there are both a glyph and a caption.
    const int gap = glyph.isEmpty() || text().isEmpty() ? 0 : m_spacing;
    if (m_layout == Layout::GlyphTop) {
        const int top = (height() - (glyph.height() + gap + fontMetrics().height())) / 2;
        return QRect(QPoint((width() - glyph.width()) / 2, top), glyph);
    }
    const int caption = fontMetrics().horizontalAdvance(text());
    // A non-negative margin pins the glyph at that left offset; a negative one centres glyph, gap
    // and caption as one group.
    const int left = m_margin >= 0 ? m_margin : (width() - (glyph.width() + gap + caption)) / 2;
    return QRect(QPoint(left, (height() - glyph.height()) / 2), glyph);
}

void TBitButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Cleared so the style draws the panel alone and the caption is not drawn twice.
    option.text.clear();
    option.icon = QIcon();
    option.palette = sharedPalette(option.palette);
    painter.drawControl(QStyle::CE_PushButton, option);

    const QPixmap &pixmap = glyphPixmap();
    const QSize glyph = pixmap.isNull() ? QSize(0, 0) : glyphDrawnSize();
    const int gap = glyph.isEmpty() || text().isEmpty() ? 0 : m_spacing;
    const QSize caption(fontMetrics().horizontalAdvance(text()), fontMetrics().height());

    QPoint shift;
    // The contents move by the style's pressed offset, as the style's own button labels would.
    if (isDown() || isChecked())
        shift = QPoint(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
            style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));

    const QRect glyphAt = pixmap.isNull() ? QRect() : glyphRect();
    QRect textRect;
    if (m_layout == Layout::GlyphTop) {
        const int top = (height() - (glyph.height() + gap + caption.height())) / 2;
        textRect = QRect(0, top + glyph.height() + gap, width(), caption.height());
    } else {
        const int left = m_margin >= 0 ? m_margin : (width() - (glyph.width() + gap + caption.width())) / 2;
        // With a margin the caption takes the rest of the width; when centred, it takes only its
        // own width.
        textRect = QRect(left + glyph.width() + gap, 0,
            m_margin >= 0 ? width() - left - glyph.width() - gap : caption.width(), height());
    }

    if (!pixmap.isNull()) {
        // A disabled glyph is drawn at 40% opacity, and opacity is reset so the caption and focus
        // frame stay opaque.
        if (!isEnabled())
            painter.setOpacity(0.4);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(glyphAt.translated(shift), pixmap);
        painter.setOpacity(1.0);
    }
    const Qt::Alignment alignment
        = m_layout == Layout::GlyphTop ? (Qt::AlignHCenter | Qt::AlignTop) : (Qt::AlignLeft | Qt::AlignVCenter);
    // Passing isEnabled() makes the caption use the palette's disabled colour when the button is
    // off.
    painter.drawItemText(textRect.translated(shift), alignment | Qt::TextShowMnemonic, palette(), isEnabled(), text(),
        QPalette::ButtonText);
    if (hasFocus())
        kelvo::drawFocusFrame(painter, rect().adjusted(FocusInset, FocusInset, -FocusInset, -FocusInset), *this);
}

void TBitButton::keyPressEvent(QKeyEvent *event)
{
    // The toolkit presses a button with Enter only where it is a dialog's default.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Auto-repeats are ignored, so holding Enter clicks once.
    if (enter && kelvo::isActivationKey(*event) && !event->isAutoRepeat()) {
        click();
        event->accept();
        return;
    }
    // Every other key, Space included, keeps the toolkit's handling.
    QPushButton::keyPressEvent(event);
}

} // namespace kelvo
