// The laboratory page's fixed controls, laid out for the main window's client area of 793 × 601.
#include "ui/LabPage.h"

#include "ui/ActionsPanel.h"
#include "ui/Anchors.h"
#include "ui/CaptionBar.h"
#include "ui/InstructionsPanel.h"
#include "ui/SchemaView.h"
#include "ui/WidgetLook.h"

#include <QLabel>
#include <QShortcut>

namespace kelvo {

namespace {

// The client area that every fixed coordinate on this page assumes.
constexpr QSize DesignClient(793, 601);

} // namespace

void TLabPage::createControls()
{
    setObjectName(QStringLiteral("tsLab"));
    // The anchors take their distances from the designed sizes.
    resize(DesignClient);

    // 49 high across the designed width; its anchors stretch it with the page's width only.
    m_titleBar = makePanel(this, QRect(0, 0, DesignClient.width(), 49), Bevel::Lowered, captionColour());
    m_titleBar->setObjectName(QStringLiteral("panLabTop"));
    anchor(m_titleBar, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);

    m_titleLabel = new QLabel(m_titleBar);
    m_titleLabel->setObjectName(QStringLiteral("lbLabTitle"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(pixelFont(QStringLiteral("Arial"), 27, true, true));
    kelvo::setColours(m_titleLabel, QColor(), colour(Colour::TitleText));
    // Not in a layout: showChapterTitle sizes it with adjustSize after each new text.
    m_titleLabel->move(8, 8);

    // Starts at 46, over the title bar's lowest 3 pixels; FormResize later sets its height to the
    // page's height minus 50.
    m_background = makePanel(this, QRect(0, 46, DesignClient.width(), DesignClient.height() - 50), Bevel::None,
        colour(Colour::PageBackground));
    m_background->setObjectName(QStringLiteral("panLabBackground"));

    // Schema, instructions and actions are children of the background and are placed in its
    // coordinates.
    m_schema = new SchemaView(m_background);
    m_instructions = new InstructionsPanel(m_background);
    m_actions = new ActionsPanel(m_background);
    connect(m_schema, &SchemaView::errorRaised, this, &TLabPage::errorRaised);
    // Both clicks run through guarded, so an error becomes errorRaised instead of escaping the
    // slot.
    connect(m_actions, &ActionsPanel::infoClicked, this, [this] { guarded([this] { btInfoClick(); }); });
    connect(m_actions, &ActionsPanel::menuClicked, this, [this] { guarded([this] { btStopClick(); }); });
    // Esc leads to the menu, as it does from a document.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Active while the focus is anywhere in the page, including the schema's controls.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { guarded([this] { btStopClick(); }); });
}

} // namespace kelvo
