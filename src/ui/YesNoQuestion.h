#pragma once

#include <QString>

class QWidget;

namespace kelvo {

// Asks the student a question with "Да" and "Нет", modally over `parent`. "Нет" is the default
// and what Esc and the close box answer: only a deliberate "Да" says yes.
bool askYesNo(QWidget *parent, const QString &caption, const QString &question);

} // namespace kelvo
