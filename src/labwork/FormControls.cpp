/*
 * Decides which tags of a scanned page are form controls, what kind each submits as, and which
 * values it offers. formControls walks the tokens once, in order. It tracks the selection list
 * being read and a stack of open field sets, so options attach to their list and a disabled field
 * set silences everything inside it. controlKind, fixedValue and the option helpers give each
 * control its kind and its values.
 */
#include "labwork/FormControls.h"

namespace kelvo {

namespace {

QString attributeValue(const HtmlToken &tag, QStringView name)
{
    // Names are compared exactly; the scanner has already lowered tag and attribute names. A
    // missing attribute reads the same as an empty one.
    const HtmlAttribute *attribute = tag.attribute(name);
    return attribute ? attribute->value : QString();
}

// The type of a control as the engine reads it: letter case aside, blanks and all.
QString typeOf(const HtmlToken &tag)
{
    return attributeValue(tag, u"type").toLower();
}

std::optional<ControlKind> inputKind(const HtmlToken &input)
{
    const QString type = typeOf(input);
    if (type == u"radio")
        return ControlKind::Radio;
    if (type == u"checkbox")
        return ControlKind::CheckBox;
    if (type == u"hidden")
        return ControlKind::Hidden;
    // An image input submits as a button does.
    if (type == u"submit" || type == u"image")
        return ControlKind::Button;
    if (type == u"button" || type == u"reset" || type == u"file")
        return std::nullopt;
    // Any other type, a missing one or an unknown one such as "date" included, is a typed text
    // field.
    return ControlKind::Typed;
}

// A button submits the form unless it is a plain or reset button.
std::optional<ControlKind> buttonKind(const HtmlToken &button)
{
    const QString type = typeOf(button);
    if (type == u"button" || type == u"reset")
        return std::nullopt;
    return ControlKind::Button;
}

} // namespace

std::optional<ControlKind> controlKind(const HtmlToken &tag)
{
    // End tags, text and comments are never controls.
    if (tag.kind != HtmlToken::Kind::StartTag)
        return std::nullopt;
    if (tag.name == u"input")
        return inputKind(tag);
    if (tag.name == u"textarea")
        return ControlKind::Typed;
    if (tag.name == u"select")
        return ControlKind::Select;
    if (tag.name == u"button")
        return buttonKind(tag);
    return std::nullopt;
}

QString fixedValue(const HtmlToken &tag, ControlKind kind)
{
    // A present value attribute wins even when empty: value="" submits an empty string, not "on".
    if (const HtmlAttribute *value = tag.attribute(u"value"))
        return value->value;
    const bool box = kind == ControlKind::CheckBox || kind == ControlKind::Radio;
    // A hidden field or button without a value attribute submits an empty string.
    return box ? QStringLiteral("on") : QString();
}

QString optionText(const QList<HtmlToken> &tokens, qsizetype option)
{
    const qsizetype next = option + 1;
    // Only the token right after the option tag counts, and only plain text (a raw-text body
    // carries its element's name), so "<option><b>A</b>" has an empty text.
    if (next < tokens.size() && tokens[next].kind == HtmlToken::Kind::Text && tokens[next].name.isEmpty())
        return decodeCharacterReferences(tokens[next].text).simplified();
    return {};
}

QString optionValue(const QList<HtmlToken> &tokens, qsizetype option)
{
    // A present value attribute wins even when empty; only its absence falls back to the text.
    if (const HtmlAttribute *attribute = tokens[option].attribute(u"value"))
        return attribute->value;
    return optionText(tokens, option);
}

QList<FormControl> formControls(const QList<HtmlToken> &tokens)
{
    QList<FormControl> controls;
    qsizetype openSelect = -1; // index in `controls` of the selection list being read
    QList<bool> fieldSets; // the field sets open, innermost last: whether each is disabled
    qsizetype disabledFieldSets = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const HtmlToken &token = tokens[i];
        // End tags are handled before the start-tag filter; "</select>" closes the list even when
        // the list opened none.
        if (token.kind == HtmlToken::Kind::EndTag && token.name == u"select")
            openSelect = -1;
        // A "</fieldset>" with no set open is ignored; otherwise the innermost set is popped, and
        // the count drops if that set was disabled.
        if (token.kind == HtmlToken::Kind::EndTag && token.name == u"fieldset" && !fieldSets.isEmpty())
            disabledFieldSets -= fieldSets.takeLast() ? 1 : 0;
        if (token.kind != HtmlToken::Kind::StartTag)
            continue;
        // A disabled control or option, or one in a disabled field set, is never submitted.
        const bool disabled = token.attribute(u"disabled") != nullptr || disabledFieldSets > 0;
        if (token.name == u"fieldset") {
            // The stack holds each set's own attribute; nesting is carried by the count, so
            // closing an enabled set inside a disabled one leaves the outer set still counted.
            fieldSets.append(token.attribute(u"disabled") != nullptr);
            disabledFieldSets += fieldSets.constLast() ? 1 : 0;
            continue;
        }
        if (token.name == u"option") {
            // Options outside a named, enabled list are dropped, and a disabled option offers no
            // value.
            if (openSelect >= 0 && !disabled) {
                controls[openSelect].values.append(optionValue(tokens, i));
                controls[openSelect].texts.append(optionText(tokens, i));
            }
            continue;
        }
        // A disabled control's name is blanked, so the control is skipped below and a disabled
        // select opens no list.
        const QString name = disabled ? QString() : attributeValue(token, u"name");
        if (token.name == u"select")
            openSelect = name.isEmpty() ? -1 : controls.size();
        const std::optional<ControlKind> kind = controlKind(token);
        if (name.isEmpty() || !kind)
            continue;
        FormControl control { name, *kind, {}, {}, token.line };
        // Typed controls and selects start with no values; a select gains them from its options,
        // and the other kinds get their one fixed value.
        if (*kind != ControlKind::Typed && *kind != ControlKind::Select)
            control.values.append(fixedValue(token, *kind));
        controls.append(std::move(control));
    }
    return controls;
}

} // namespace kelvo
