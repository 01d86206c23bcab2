/*
 * Keeps the program's two colour tables, normal and high contrast, and picks between them with one
 * global flag; the toolkit palette and readable text colours also follow that flag. Both tables
 * are built at compile time from a sentinel, and a static assertion stops the build if either
 * leaves a key without a value. readableText darkens a colour in steps until its luminance ratio
 * to the background reaches 4.5.
 */
#include "ui/WidgetLook.h"

#include "pictures/FontFamily.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPalette>

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvo {

namespace {

// The table size follows the last enumerator, WrongCount, so a new colour declared after it would
// fall outside the tables; the thirteen keys shown give 13 slots.
constexpr std::size_t ColourCount = std::size_t(Colour::WrongCount) + 1;
using ColourTable = std::array<QRgb, ColourCount>;
// No colour of either table; a key that a table leaves out keeps it and fails the build.
constexpr QRgb Unset = 0x01000000;

// Indexes by the enumerator's underlying number, and is constexpr so the tables below are built
// during compilation.
constexpr void put(ColourTable &table, Colour key, QRgb value)
{
    table[std::size_t(key)] = value;
}

// True only when no slot still holds the sentinel, that is, when every key was put.
constexpr bool complete(const ColourTable &table)
{
    for (const QRgb value : table) {
        if (value == Unset)
            return false;
    }
    return true;
}

constexpr ColourTable emptyTable()
{
    ColourTable table {};
    for (QRgb &value : table)
        value = Unset;
    return table;
}

// The layouts' own colours.
constexpr ColourTable NormalColours = [] {
    // Starts from all sentinels, so a forgotten put is caught by the static assertion below.
    ColourTable table = emptyTable();
    put(table, Colour::PageBackground, qRgb(0, 0, 128));
    put(table, Colour::MenuLogo, qRgb(128, 0, 255));
    put(table, Colour::TitleBar, qRgb(0, 128, 192));
    put(table, Colour::TitleText, qRgb(255, 255, 255));
    put(table, Colour::HintBar, qRgb(128, 128, 128));
    put(table, Colour::HintText, qRgb(255, 255, 255));
    put(table, Colour::WorkField, qRgb(255, 255, 255));
    put(table, Colour::DescriptionStrip, qRgb(236, 249, 255));
    put(table, Colour::DescriptionText, qRgb(0, 0, 0));
    put(table, Colour::DeviceText, qRgb(0, 0, 0));
    put(table, Colour::DevicePointedText, qRgb(255, 0, 0));
    put(table, Colour::RightCount, qRgb(0, 128, 0));
    put(table, Colour::WrongCount, qRgb(128, 0, 0));
    return table;
}();

// The same hues, darker or lighter until every text has 4.5:1 against its background.
constexpr ColourTable HighContrastColours = [] {
    ColourTable table = emptyTable();
    put(table, Colour::PageBackground, qRgb(0, 0, 128));
    put(table, Colour::MenuLogo, qRgb(208, 176, 255));
    put(table, Colour::TitleBar, qRgb(0, 90, 140));
    put(table, Colour::TitleText, qRgb(255, 255, 255));
    put(table, Colour::HintBar, qRgb(80, 80, 80));
    put(table, Colour::HintText, qRgb(255, 255, 255));
    put(table, Colour::WorkField, qRgb(255, 255, 255));
    put(table, Colour::DescriptionStrip, qRgb(236, 249, 255));
    put(table, Colour::DescriptionText, qRgb(0, 0, 0));
    put(table, Colour::DeviceText, qRgb(0, 0, 0));
    put(table, Colour::DevicePointedText, qRgb(192, 0, 0));
    put(table, Colour::RightCount, qRgb(0, 100, 0));
    put(table, Colour::WrongCount, qRgb(128, 0, 0));
    return table;
}();

static_assert(complete(NormalColours) && complete(HighContrastColours), "every colour has both values");

// Selected text (white) and disabled text on the toolkit's faces, in high contrast.
const QColor HighContrastSelection(0, 70, 140);
const QColor HighContrastDisabledText(89, 89, 89);
constexpr double ReadableText = 4.5;

// Read on each call, so a value handed out earlier keeps the setting of that moment.
bool g_highContrast = false;

// Relative luminance: each 0..1 channel is linearised from its sRGB encoding and the three are
// weighted, green most; black gives 0 and white gives 1.
double luminance(const QColor &colour)
{
    const auto channel
        = [](double value) { return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

} // namespace

void setHighContrast(bool on)
{
    g_highContrast = on;
}

bool highContrast()
{
    return g_highContrast;
}

QColor colour(Colour key)
{
    return QColor((g_highContrast ? HighContrastColours : NormalColours)[std::size_t(key)]);
}

QPalette toolkitPalette(const QPalette &base)
{
    if (!g_highContrast)
        return base;
    QPalette palette = base;
    // Only the active and inactive groups get the darker selection with white text; the disabled
    // group keeps its own.
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
        palette.setColor(group, QPalette::Highlight, HighContrastSelection);
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    // Disabled text of every kind, placeholder included, takes the dark grey.
    for (const QPalette::ColorRole role :
        { QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText })
        palette.setColor(QPalette::Disabled, role, HighContrastDisabledText);
    palette.setColor(QPalette::PlaceholderText, HighContrastDisabledText);
    return palette;
}

QColor readableText(const QColor &text, const QColor &background)
{
    if (!g_highContrast)
        return text;
    QColor darker = text;
    // Each pass scales all three channels to nine tenths, rounding down, so red 255 becomes 229,
    // then 206. The loop stops at the first shade that reaches 4.5:1, or at black, which it always
    // reaches in the end.
    while (contrastRatio(darker, background) < ReadableText && darker != Qt::black)
        darker = QColor(darker.red() * 9 / 10, darker.green() * 9 / 10, darker.blue() * 9 / 10);
    return darker;
}

double contrastRatio(const QColor &first, const QColor &second)
{
    const double a = luminance(first);
    const double b = luminance(second);
    // Adding 0.05 to both luminances keeps the ratio finite for black: white against black gives
    // 1.05 / 0.05 = 21, and any colour against itself gives 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QFont pixelFont(const QString &family, int pixelSize, bool bold, bool italic, bool underline)
{
    QFont font(pictures::fontFamilyFor(family));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

QFont pointFont(const QString &family, int pointSize)
{
    return QFont(pictures::fontFamilyFor(family), pointSize);
}

QFont fittingFont(QFont font, const QString &text, int width)
{
    constexpr qreal Smallest = 6;
    for (;;) {
        if (QFontMetrics(font).horizontalAdvance(text) <= width)
            return font;
        // A font sized in pixels loses one pixel per pass. A font sized in points reports a pixel
        // size of -1 and loses half a point per pass instead. When neither may shrink any further,
        // the font is returned even if the text is still too wide.
        if (font.pixelSize() > Smallest)
            font.setPixelSize(font.pixelSize() - 1);
        else if (font.pixelSize() <= 0 && font.pointSizeF() - 0.5 >= Smallest)
            font.setPointSizeF(font.pointSizeF() - 0.5);
        else
            return font;
    }
}

void setColours(QWidget *widget, const QColor &background, const QColor &text)
{
    QPalette palette = widget->palette();
    // An invalid colour leaves its roles as they were; only a given background turns on background
    // filling, without which the Window colour would not be painted.
    if (background.isValid()) {
        palette.setColor(QPalette::Window, background);
        palette.setColor(QPalette::Base, background);
        widget->setAutoFillBackground(true);
    }
    if (text.isValid()) {
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::Text, text);
    }
    widget->setPalette(palette);
}

QFrame *makePanel(QWidget *parent, const QRect &geometry, Bevel bevel, const QColor &background)
{
    auto *panel = new QFrame(parent);
    panel->setGeometry(geometry);
    stylePanel(panel, bevel, background);
    return panel;
}

void stylePanel(QFrame *panel, Bevel bevel, const QColor &background)
{
    switch (bevel) {
    case Bevel::None:
        panel->setFrameStyle(QFrame::NoFrame);
        break;
    case Bevel::Raised:
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        break;
    case Bevel::Lowered:
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    }
    panel->setLineWidth(1);
    // A panel paints its own face, the button face unless it has a colour of its own.
    setColours(panel, background.isValid() ? background : QApplication::palette().color(QPalette::Button));
}

} // namespace kelvo
