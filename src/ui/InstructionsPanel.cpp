#include "ui/InstructionsPanel.h"

#include "text/Localization.h"
#include "ui/Anchors.h"
#include "ui/CaptionBar.h"
#include "ui/WidgetLook.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>

namespace kelvo {

namespace {

constexpr Qt::Edges AllEdges = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;

} // namespace

InstructionsPanel::InstructionsPanel(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("panInstruction"));
    setGeometry(6, 409, 523, 129);
    stylePanel(this, Bevel::Raised);
    anchor(this, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);
    lbInstrCaption
        = makeCaptionBar(this, QRect(7, 8, 509, 20), Texts::InstructionCaption, QStringLiteral("lbInstrCaption"));

    bvInstr = new QFrame(this);
    bvInstr->setObjectName(QStringLiteral("bvInstr"));
    bvInstr->setGeometry(7, 32, 508, 89);
    bvInstr->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bvInstr->setLineWidth(1);
    anchor(bvInstr, AllEdges);

    mHint = new QPlainTextEdit(this);
    mHint->setObjectName(QStringLiteral("mHint"));
    mHint->setGeometry(16, 40, 491, 80);
    mHint->setReadOnly(true);
    mHint->setFrameStyle(QFrame::NoFrame);
    mHint->setFocusPolicy(Qt::ClickFocus);
    mHint->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mHint->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mHint->setFont(pixelFont(QStringLiteral("Tahoma"), 11));
    mHint->document()->setDocumentMargin(1);
    kelvo::setColours(mHint, QApplication::palette().color(QPalette::Button));
    anchor(mHint, AllEdges);
}

void InstructionsPanel::showText(const QString &text)
{
    mHint->setPlainText(text);
}

} // namespace kelvo
