/*
 * Shows a quiz's results in a small fixed dialog. resultFigures turns the right and total counts
 * into texts and a colour for the percent. FillResults puts these into four captioned rows and
 * names each row for a screen reader. ShowResults fills the dialog, centres it and runs it
 * modally. Both Esc and the Close button end it as accepted.
 */
#include "ui/ResultsDlg.h"
#include "labwork/QuizScore.h"

#include "platform/NumberFormats.h"
#include "platform/TextFormat.h"
#include "text/Localization.h"
#include "ui/BitButton.h"
#include "ui/WidgetLook.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace kelvo {

namespace {

// Fixed client size; every geometry below is placed within it.
constexpr QSize ClientSize(346, 308);

// Sunken box drawn behind a row; the row's caption and value are its siblings, not its children.
QFrame *framedBevel(QWidget *parent, const QRect &geometry)
{
    auto *bevel = new QFrame(parent);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setLineWidth(1);
    bevel->setGeometry(geometry);
    return bevel;
}

// The font is set before adjustSize, so the label is sized for the text in that font.
QLabel *rowCaption(QWidget *parent, const QString &text, QPoint at)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(pixelFont(QStringLiteral("Tahoma"), 13));
    label->move(at);
    label->adjustSize();
    return label;
}

// Right-aligned in a fixed rectangle, so values of any length end at the same right edge.
QLabel *valueLabel(QWidget *parent, const QRect &geometry, const QFont &font, const QColor &color)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setGeometry(geometry);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// Used again after creation, when the percent's colour depends on the score.
void setTextColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QString decimal(qint64 value)
{
    // Every count goes through the same ResultsNumber format.
    return kelvo::format(Texts::ResultsNumber, { value });
}

} // namespace

ResultFigures resultFigures(int Right, int Total)
{
    // QuizScore derives the wrong count, the percent and the percent text from the two counts.
    const QuizScore score { Right, Total };
    // The product stays far inside 64 bits for any two 32-bit counts.
    const qint64 green = qint64(kelvo::roundHalfEven(score.percent() / 100.0 * 128.0));
    ResultFigures figures;
    figures.total = decimal(Total);
    figures.right = decimal(Right);
    figures.wrong = decimal(score.wrong());
    figures.percent = score.percentText();
    // Red falls as green rises, and the two always sum to 128. For example, 75 % gives green 96
    // and red 32, and 50 % gives 64 each. The mask keeps each channel within a byte.
    figures.percentColor = QColor(int((128 - green) & 0xFF), int(green & 0xFF), 0);
    return figures;
}

TResultsDlg::TResultsDlg(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(Texts::ApplicationTitle);
    setModal(true);
    setFixedSize(ClientSize);
    setFont(pixelFont(QStringLiteral("Tahoma"), 12));
    // The face colour of buttons as the background.
    QPalette facePalette = palette();
    facePalette.setColor(QPalette::Window, facePalette.color(QPalette::Button));
    setPalette(facePalette);

    Panel1 = new QLabel(Texts::ResultsCaption, this);
    Panel1->setTextFormat(Qt::PlainText);
    Panel1->setGeometry(0, 0, ClientSize.width(), 25);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel1->setLineWidth(1);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFont(pixelFont(QStringLiteral("Arial"), 15, true, true));
    // The caption is filled with its own Window colour, which is set to the title bar's colour
    // below.
    Panel1->setBackgroundRole(QPalette::Window);
    Panel1->setAutoFillBackground(true);
    QPalette panelPalette = Panel1->palette();
    panelPalette.setColor(QPalette::Window, colour(Colour::TitleBar));
    panelPalette.setColor(QPalette::WindowText, colour(Colour::TitleText));
    Panel1->setPalette(panelPalette);

    const QFont countFont = pixelFont(QStringLiteral("Arial"), 27, true);
    // Rows are 49 high and 56 apart (at 32, 88, 144 and 200); each value sits 8 below its bevel's
    // top and ends at x 337.
    Bevel1 = framedBevel(this, QRect(0, 32, 345, 49));
    Label1 = rowCaption(this, Texts::ResultsTotal, QPoint(8, 34));
    // The total uses the dialog's text colour; right and wrong counts take their own colours.
    lbTotal = valueLabel(this, QRect(168, 40, 169, 33), countFont, palette().color(QPalette::WindowText));

    Bevel2 = framedBevel(this, QRect(0, 88, 345, 49));
    Label2 = rowCaption(this, Texts::ResultsRight, QPoint(8, 90));
    lbRight = valueLabel(this, QRect(168, 96, 169, 33), countFont, colour(Colour::RightCount));

    Bevel3 = framedBevel(this, QRect(0, 144, 345, 49));
    Label3 = rowCaption(this, Texts::ResultsWrong, QPoint(8, 146));
    lbWrong = valueLabel(this, QRect(168, 152, 169, 33), countFont, colour(Colour::WrongCount));

    Bevel4 = framedBevel(this, QRect(1, 200, 345, 49));
    Label4 = rowCaption(this, Texts::ResultsPercentLabel, QPoint(8, 202));
    // This label starts 8 further left than the others but ends at the same x 337, leaving room
    // for a longer percent text in the larger font.
    lbProcent = valueLabel(this, QRect(160, 208, 177, 33), pixelFont(QStringLiteral("Verdana"), 32),
        palette().color(QPalette::WindowText));

    bbClose = new TBitButton(Texts::CloseButton, TBitButton::Layout::GlyphLeft, this);
    bbClose->setGlyph(QStringLiteral("CLOSE"));
    bbClose->setSpacing(10);
    // Horizontally centred: (346 − 153) / 2 is 96.5, taken as 96.
    bbClose->setGeometry(96, 256, 153, 49);
    // Enter presses Close from anywhere in the dialog.
    bbClose->setDefault(true);
    bbClose->setAutoDefault(true);
    connect(bbClose, &QPushButton::clicked, this, &QDialog::accept);

    const std::pair<QWidget *, QString> names[]
        = { { Panel1, QStringLiteral("Panel1") }, { Bevel1, QStringLiteral("Bevel1") },
              { Label1, QStringLiteral("Label1") }, { lbTotal, QStringLiteral("lbTotal") },
              { Bevel2, QStringLiteral("Bevel2") }, { Label2, QStringLiteral("Label2") },
              { lbRight, QStringLiteral("lbRight") }, { Bevel3, QStringLiteral("Bevel3") },
              { Label3, QStringLiteral("Label3") }, { lbWrong, QStringLiteral("lbWrong") },
              { Bevel4, QStringLiteral("Bevel4") }, { Label4, QStringLiteral("Label4") },
              { lbProcent, QStringLiteral("lbProcent") }, { bbClose, QStringLiteral("bbClose") } };
    // Object names are set after all the widgets exist, from one table.
    for (const auto &[widget, name] : names)
        widget->setObjectName(name);
    // The rows' value labels are drawn above their bevels.
    for (QWidget *bevel : { static_cast<QWidget *>(Bevel1), static_cast<QWidget *>(Bevel2),
             static_cast<QWidget *>(Bevel3), static_cast<QWidget *>(Bevel4) })
        bevel->lower();
}

void TResultsDlg::FillResults(int Right, int Total)
{
    const ResultFigures figures = resultFigures(Right, Total);
    lbTotal->setText(figures.total);
    lbRight->setText(figures.right);
    lbWrong->setText(figures.wrong);
    lbProcent->setText(figures.percent);
    // In high contrast the hue stays and the shade darkens until the figure reads on the face.
    setTextColor(lbProcent, kelvo::readableText(figures.percentColor, palette().color(QPalette::Window)));
    // Runs after the texts are set, because the accessible names include the value texts.
    nameRows();
}

void TResultsDlg::NameAfter(const QString &testTitle)
{
    // ShowResults does not call this, so the caller names the dialog separately.
    setAccessibleName(kelvo::format(Texts::ResultsAccessibleName, { testTitle }));
}

void TResultsDlg::nameRows()
{
    // Each number is tied to its caption, by relation and in its name, as it is read on its own.
    const std::pair<QLabel *, QLabel *> rows[]
        = { { Label1, lbTotal }, { Label2, lbRight }, { Label3, lbWrong }, { Label4, lbProcent } };
    for (const auto &[caption, value] : rows) {
        // The caption becomes the value's buddy, which ties the two together.
        caption->setBuddy(value);
        // The name is built from the current texts, so it must be rebuilt whenever they change, as
        // FillResults does.
        value->setAccessibleName(kelvo::format(Texts::ResultsRowAccessibleName, { caption->text(), value->text() }));
    }
}

void TResultsDlg::ShowResults(int Right, int Total)
{
    FillResults(Right, Total);
    // Centred before exec shows the dialog.
    centreOnScreen();
    // The focus starts on Close, so Enter, Space or Esc ends the dialog at once.
    bbClose->setFocus(Qt::OtherFocusReason);
    exec();
}

void TResultsDlg::reject()
{
    // Esc and any other rejection end the dialog as accepted.
    accept();
}

void TResultsDlg::centreOnScreen()
{
    // Uses the parent's screen, or the primary screen when there is no parent; with no screen at
    // all the position is left as it is.
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame geometry is centred, so the whole window is centred rather than only its client
    // area.
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

} // namespace kelvo
