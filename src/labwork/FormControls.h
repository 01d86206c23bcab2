#pragma once

#include "labwork/HtmlScan.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kelvo {

// How a control of a form submits: the one rule that the checker and the quiz review read, and
// that the viewer's form bridge follows (a table test holds the bridge to it).
enum class ControlKind {
    Typed, // a text field of any typed type, or a text area: what the student typed, always
    CheckBox, // its value ("on" without a value attribute) when checked
    Radio, // the same, for the checked one of the buttons of its name
    Select, // the value of each chosen option, an option without a value attribute its text
    Hidden, // its value, always
    Button, // its value, when it is the button pressed: submit and image inputs, submit buttons
};

// The kind of a control's start tag, by its tag name and type (letter case aside; a type with
// blanks around it is none the engine knows, a text field for an input); none for a tag that
// submits nothing (plain, reset and file inputs, plain and reset buttons, a tag that is no
// control). Neither its name nor a disabled attribute is looked at.
std::optional<ControlKind> controlKind(const HtmlToken &tag);

// The value that a check box, radio button, hidden field or button submits.
QString fixedValue(const HtmlToken &tag, ControlKind kind);

// The text that the option at `option` of a selection list shows: the text after its tag, its
// character references decoded and its blanks simplified.
QString optionText(const QList<HtmlToken> &tokens, qsizetype option);

// The value that the option at `option` of a selection list submits: its value, else its text.
QString optionValue(const QList<HtmlToken> &tokens, qsizetype option);

// A control of a question's form: what the viewer submits for it as name=value.
struct FormControl
{
    QString name;
    ControlKind kind = ControlKind::Typed;
    QStringList values; // the values it can submit, when the student does not type them
    QStringList texts; // of a selection list: what the student reads for each of its values
    int line = 0;

    // The student types the value.
    bool typed() const { return kind == ControlKind::Typed; }
};

// The controls that submit something, in document order: those that controlKind() names, each
// with a name and not disabled, nor in a disabled field set (disabled options offer no value).
QList<FormControl> formControls(const QList<HtmlToken> &tokens);

} // namespace kelvo
