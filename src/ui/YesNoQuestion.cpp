/*
 * Shows a question box with localised yes and no labels, and returns true only when the yes button
 * closed it.
 */
#include "ui/YesNoQuestion.h"

#include "text/Localization.h"

#include <QMessageBox>
#include <QPushButton>

namespace kelvo {

bool askYesNo(QWidget *parent, const QString &caption, const QString &question)
{
    QMessageBox box(QMessageBox::Question, caption, question, QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(Texts::YesButton);
    box.button(QMessageBox::No)->setText(Texts::NoButton);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace kelvo
