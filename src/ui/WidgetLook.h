#pragma once

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QPalette>
#include <QString>

// How the program's windows are drawn: fonts by name and character height in pixels or size in
// points, the program's own colours, coloured panels with raised or lowered bevels.
namespace kelvo {

// The colours the program gives its windows, by what they colour. Each has a normal value (the
// layouts' own) and a high-contrast one, in which every text stands out from its background by
// 4.5:1 at least.
enum class Colour {
    PageBackground, // the navy behind the menu and the laboratory page
    MenuLogo, // the program's name on the menu's background
    TitleBar, // the blue title and caption bars
    TitleText,
    HintBar, // the grey strip under a document
    HintText,
    WorkField, // behind the schema picture
    DescriptionStrip,
    DescriptionText,
    DeviceText, // a settable device's value on the schema
    DevicePointedText, // the same under the pointer or with the keyboard
    RightCount, // the results dialog's count of right answers
    WrongCount,
};

// Whether the high-contrast colours are used; chosen once, before the first window is made.
void setHighContrast(bool on);
bool highContrast();

QColor colour(Colour key);

// The toolkit's palette for the program's windows: `base` itself, or in high contrast with
// selected and disabled texts made as readable as the rest.
QPalette toolkitPalette(const QPalette &base);

// A text colour computed from data (the results' percentage) darkened, in high contrast, until
// it stands out from `background` by 4.5:1; as it is otherwise.
QColor readableText(const QColor &text, const QColor &background);

// The contrast ratio of two colours by their relative luminance, from 1 to 21.
double contrastRatio(const QColor &first, const QColor &second);

// A font named by the Windows family a layout was drawn for is made with the installed family that
// draws it (pictures::fontFamilyFor).
QFont pixelFont(const QString &family, int pixelSize, bool bold = false, bool italic = false, bool underline = false);
QFont pointFont(const QString &family, int pointSize);

// The font made smaller, in steps, until `text` is at most `width` pixels wide in it: the fonts
// that stand in for the layouts' Windows fonts are often wider. Never below 6 pixels (or points).
QFont fittingFont(QFont font, const QString &text, int width);

// Gives a widget its own background and text colour.
void setColours(QWidget *widget, const QColor &background, const QColor &text = QColor());

enum class Bevel { None, Raised, Lowered };

// A panel at a place and size of its parent, with a bevel and a background colour (an invalid
// colour keeps the parent's).
QFrame *makePanel(QWidget *parent, const QRect &geometry, Bevel bevel, const QColor &background = QColor());
// Gives a frame the look of such a panel.
void stylePanel(QFrame *panel, Bevel bevel, const QColor &background = QColor());

} // namespace kelvo
