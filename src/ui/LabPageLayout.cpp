// The laboratory page's fixed controls, laid out for the main window's client area of 793 × 601.
#include "ui/LabPage.h"

#include "ui/ActionsPanel.h"
#include "ui/Anchors.h"
#include "ui/CaptionBar.h"
#include "ui/InstructionsPanel.h"
#include "ui/SchemaView.h"
#include "ui/WidgetLook.h"

#include <QLabel>

namespace kelvo {

namespace {

constexpr QSize DesignClient(793, 601);
const QColor Navy(0, 0, 128);

} // namespace

void TLabPage::createControls()
{
    setObjectName(QStringLiteral("tsLab"));
    // The anchors take their distances from the designed sizes.
    resize(DesignClient);

    panLabTop = makePanel(this, QRect(0, 0, DesignClient.width(), 49), Bevel::Lowered, captionColour());
    panLabTop->setObjectName(QStringLiteral("panLabTop"));
    anchor(panLabTop, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);

    lbLabTitle = new QLabel(panLabTop);
    lbLabTitle->setObjectName(QStringLiteral("lbLabTitle"));
    lbLabTitle->setTextFormat(Qt::PlainText);
    lbLabTitle->setFont(pixelFont(QStringLiteral("Arial"), 27, true, true));
    kelvo::setColours(lbLabTitle, QColor(), Qt::white);
    lbLabTitle->move(8, 8);

    panLabBackground
        = makePanel(this, QRect(0, 46, DesignClient.width(), DesignClient.height() - 50), Bevel::None, Navy);
    panLabBackground->setObjectName(QStringLiteral("panLabBackground"));

    m_schema = new SchemaView(panLabBackground);
    m_instructions = new InstructionsPanel(panLabBackground);
    m_actions = new ActionsPanel(panLabBackground);
    connect(m_schema, &SchemaView::errorRaised, this, &TLabPage::errorRaised);
    connect(m_actions, &ActionsPanel::infoClicked, this, [this] { guarded([this] { btInfoClick(); }); });
    connect(m_actions, &ActionsPanel::menuClicked, this, [this] { guarded([this] { btStopClick(); }); });
}

} // namespace kelvo
