/*
 * Builds the laboratory page's action panel: a caption bar and two buttons with the glyph above
 * the caption, at fixed coordinates in the parent. The panel is anchored to the parent's
 * bottom-right corner, so it keeps its distance from those edges when the parent resizes. Button
 * clicks leave the panel as its own infoClicked and menuClicked signals. The focus helpers and
 * tabStops let the page place keyboard focus on the buttons.
 */
#include "ui/ActionsPanel.h"

#include "text/Localization.h"
#include "ui/Anchors.h"
#include "ui/BitButton.h"
#include "ui/CaptionBar.h"
#include "ui/WidgetLook.h"

#include <QLabel>

namespace kelvo {

namespace {

// Gives both buttons the same bold 11-pixel Tahoma caption and a named glyph.
TBitButton *makeActionButton(
    QWidget *parent, const QRect &geometry, const QString &caption, const QString &glyph, const QString &name)
{
    auto *button = new TBitButton(caption, TBitButton::Layout::GlyphTop, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setFont(pixelFont(QStringLiteral("Tahoma"), 11, true));
    button->setGlyph(glyph);
    return button;
}

} // namespace

ActionsPanel::ActionsPanel(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("panLaunchpad"));
    // The geometry must be set before anchoring, since anchor() measures the distance to the
    // parent's edges at that moment.
    setGeometry(536, 409, 230, 129);
    stylePanel(this, Bevel::Raised);
    anchor(this, Qt::RightEdge | Qt::BottomEdge);
    m_captionLabel = makeCaptionBar(this, QRect(8, 8, 214, 20), Texts::ActionsCaption, QStringLiteral("lbLabCaption"));
    m_infoButton = makeActionButton(
        this, QRect(16, 32, 97, 89), Texts::InfoButton, QStringLiteral("LIFEBUOY"), QStringLiteral("btInfo"));
    m_menuButton = makeActionButton(
        this, QRect(120, 32, 97, 89), Texts::MenuButton, QStringLiteral("STOP"), QStringLiteral("btStop"));
    // Forwarded signal-to-signal, so the page never touches the buttons directly.
    connect(m_infoButton, &QPushButton::clicked, this, &ActionsPanel::infoClicked);
    connect(m_menuButton, &QPushButton::clicked, this, &ActionsPanel::menuClicked);
}

void ActionsPanel::setInfoEnabled(bool enabled)
{
    m_infoButton->setEnabled(enabled);
}

void ActionsPanel::focusMenuButton()
{
    m_menuButton->setFocus(Qt::OtherFocusReason);
}

void ActionsPanel::focusInfoButton()
{
    m_infoButton->setFocus(Qt::OtherFocusReason);
}

std::vector<QWidget *> ActionsPanel::tabStops() const
{
    // Info comes before menu in the Tab order.
    return { m_infoButton, m_menuButton };
}

} // namespace kelvo
