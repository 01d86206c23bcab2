/*
 * Builds the laboratory page's instructions panel at fixed design coordinates inside its parent: a
 * caption bar, a sunken bevel and a read-only plain text edit laid over that bevel. Anchors let
 * the pieces follow the parent's resizes, and showText replaces the whole text at once.
 */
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
    // Left, right and bottom only: the panel follows the parent's width and bottom edge but keeps
    // its designed height.
    anchor(this, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);
    m_captionLabel
        = makeCaptionBar(this, QRect(7, 8, 509, 20), Texts::InstructionCaption, QStringLiteral("lbInstrCaption"));

    m_textBevel = new QFrame(this);
    m_textBevel->setObjectName(QStringLiteral("bvInstr"));
    m_textBevel->setGeometry(7, 32, 508, 89);
    m_textBevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_textBevel->setLineWidth(1);
    // All four edges, so the bevel and the text over it grow with the panel.
    anchor(m_textBevel, AllEdges);

    m_textEdit = new QPlainTextEdit(this);
    m_textEdit->setObjectName(QStringLiteral("mHint"));
    m_textEdit->setGeometry(16, 40, 491, 80);
    m_textEdit->setReadOnly(true);
    m_textEdit->setFrameStyle(QFrame::NoFrame);
    // Click focus only: the Tab key passes over the read-only text.
    m_textEdit->setFocusPolicy(Qt::ClickFocus);
    m_textEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both bars off, text longer than the box has no scroll bar.
    m_textEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textEdit->setFont(pixelFont(QStringLiteral("Tahoma"), 11));
    m_textEdit->document()->setDocumentMargin(1);
    kelvo::setColours(m_textEdit, QApplication::palette().color(QPalette::Button));
    anchor(m_textEdit, AllEdges);
}

void InstructionsPanel::showText(const QString &text)
{
    // Replaces all earlier text; an empty string leaves the box blank.
    m_textEdit->setPlainText(text);
}

} // namespace kelvo
