/*
 * Evaluates a text formula to a double with a recursive-descent parser. run calls expression,
 * which descends through term, signedFactor, power and primary, and primary recurses back into
 * expression for parentheses and function arguments. All of these share the cursor m_pos and the
 * first error message. On failure each step returns an empty optional, which its callers pass up
 * without further work. Variables come from a case-folded map in which the first value inserted
 * for a name is kept. Numbers accept the locale's decimal point as well as '.' and ','.
 */
#include "labwork/ValueExpression.h"

#include "platform/NumberFormats.h"
#include "platform/TextFormat.h"
#include "text/Localization.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace kelvo {

// Keys are case-folded, so "Mass" and "MASS" name one variable. A second insert of the same folded
// name is ignored, so the first value stays.
void ExpressionVariables::insert(const QString &name, double value)
{
    const QString key = name.toCaseFolded();
    if (!m_values.contains(key))
        m_values.insert(key, value);
}

std::optional<double> ExpressionVariables::find(QStringView name) const
{
    const auto it = m_values.constFind(name.toString().toCaseFolded());
    if (it == m_values.cend())
        return std::nullopt;
    return *it;
}

namespace {

// Deep enough for any formula a bench needs, shallow enough for the stack of every thread.
constexpr int MaxDepth = 200;

// Only ASCII '0' to '9' count here, unlike QChar::isDigit, which also accepts the digits of other
// scripts.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// One callable function: its name, compared without letter case, the range of argument counts it
// takes, and the code that computes it from arguments already checked against that range.
struct Function
{
    const char16_t *name;
    int minArguments;
    int maxArguments; // -1: any number from minArguments on
    double (*apply)(const std::vector<double> &arguments);
};

// call checks the argument count before apply runs, so each lambda may index a[0] without a size
// check, and min and max always get at least two values.
const Function Functions[] = {
    { u"sqrt", 1, 1, [](const std::vector<double> &a) { return std::sqrt(a[0]); } },
    { u"exp", 1, 1, [](const std::vector<double> &a) { return std::exp(a[0]); } },
    { u"ln", 1, 1, [](const std::vector<double> &a) { return std::log(a[0]); } },
    { u"log10", 1, 1, [](const std::vector<double> &a) { return std::log10(a[0]); } },
    { u"sin", 1, 1, [](const std::vector<double> &a) { return std::sin(a[0]); } },
    { u"cos", 1, 1, [](const std::vector<double> &a) { return std::cos(a[0]); } },
    { u"tan", 1, 1, [](const std::vector<double> &a) { return std::tan(a[0]); } },
    { u"abs", 1, 1, [](const std::vector<double> &a) { return std::fabs(a[0]); } },
    { u"round", 1, 1, [](const std::vector<double> &a) { return roundHalfEven(a[0]); } },
    { u"min", 2, -1,
        [](const std::vector<double> &a) {
            // The fold starts at a[0] and then visits every argument again, a[0] included; min(3;
            // 1; 2) gives 1.
            double result = a[0];
            for (const double v : a)
                result = std::min(result, v);
            return result;
        } },
    { u"max", 2, -1,
        [](const std::vector<double> &a) {
            double result = a[0];
            for (const double v : a)
                result = std::max(result, v);
            return result;
        } },
};

// Linear scan that ignores letter case, so "SQRT" finds sqrt. It returns null for an unknown name
// so that call can report it.
const Function *findFunction(QStringView name)
{
    for (const Function &function : Functions) {
        if (name.compare(QStringView(function.name), Qt::CaseInsensitive) == 0)
            return &function;
    }
    return nullptr;
}

// Single-use parser: m_pos starts at 0 and is never reset, so each evaluation needs a fresh
// instance.
class Parser final
{
public:
    Parser(QStringView text, const ExpressionVariables &variables, const QLocale &locale)
        : m_text(text)
        , m_variables(variables)
        , m_decimalPoint(locale.decimalPoint())
        , m_groupSeparator(locale.groupSeparator())
    {
    }

    // After the one expression, only blanks may remain. "2 3" parses 2 and then reports a syntax
    // error at position 3.
    ExpressionResult run()
    {
        ExpressionResult result;
        const std::optional<double> value = expression(0);
        if (value) {
            skipBlanks();
            if (m_pos < m_text.size())
                syntaxError();
        }
        // A value can exist while m_error is already set, as when trailing text follows it. Either
        // condition therefore makes the result an error.
        if (!m_error.isEmpty() || !value)
            result.error = m_error;
        else
            result.value = *value;
        return result;
    }

private:
    // expression := term { ("+" | "-") term }
    std::optional<double> expression(int depth)
    {
        // Folds left to right: "8 - 3 - 2" is (8 - 3) - 2 = 3. The loop stops at the first
        // character that is neither + nor - and leaves it for the caller. finite turns an overflow
        // to infinity into an error.
        std::optional<double> left = term(depth);
        while (left) {
            skipBlanks();
            // '+' is tried first and '-' only if that fails; plus records which one matched.
            const bool plus = take(u'+');
            if (!plus && !take(u'-'))
                break;
            const std::optional<double> right = term(depth);
            if (!right)
                return std::nullopt;
            left = finite(plus ? *left + *right : *left - *right);
        }
        return left;
    }

    // term := signed { ("*" | "/") signed }
    std::optional<double> term(int depth)
    {
        // Same left fold for * and /: "12 / 3 / 2" is 2.
        std::optional<double> left = signedFactor(depth);
        while (left) {
            skipBlanks();
            const bool times = take(u'*');
            if (!times && !take(u'/'))
                break;
            const std::optional<double> right = signedFactor(depth);
            if (!right)
                return std::nullopt;
            // Division by exactly zero gets its own message, before finite could see the infinity
            // or NaN that the division would produce.
            if (!times && *right == 0)
                return fail(Texts::ExpressionDivisionByZero);
            left = finite(times ? *left * *right : *left / *right);
        }
        return left;
    }

    // signed := ("+" | "-") signed | power
    std::optional<double> signedFactor(int depth)
    {
        // Every recursive path passes through here with a larger depth: signs, exponents,
        // parentheses (expression, term, signedFactor) and function arguments. So 201 nested
        // parentheses fail with ExpressionTooDeep instead of exhausting the stack.
        if (depth > MaxDepth)
            return fail(Texts::ExpressionTooDeep);
        skipBlanks();
        // A sign binds more loosely than ^. "-2^2" is -(2^2) = -4, because the minus recurses into
        // signedFactor, which reaches power.
        if (take(u'-')) {
            const std::optional<double> value = signedFactor(depth + 1);
            return value ? std::optional<double>(-*value) : std::nullopt;
        }
        if (take(u'+'))
            return signedFactor(depth + 1);
        return power(depth);
    }

    // power := primary [ "^" signed ]
    std::optional<double> power(int depth)
    {
        const std::optional<double> base = primary(depth);
        if (!base)
            return std::nullopt;
        skipBlanks();
        if (!take(u'^'))
            return base;
        // The exponent is parsed by signedFactor, so ^ groups to the right and may carry its own
        // sign. For example, 2^3^2 is 2^9 = 512, and 2^-1 is 0.5.
        const std::optional<double> exponent = signedFactor(depth + 1);
        if (!exponent)
            return std::nullopt;
        // Zero raised to a negative power is reported as a division by zero. Other bad powers,
        // such as (-8)^0.5, give NaN, which finite rejects.
        if (*base == 0 && *exponent < 0)
            return fail(Texts::ExpressionDivisionByZero);
        return finite(std::pow(*base, *exponent));
    }

    // primary := number | name | name "(" arguments ")" | "(" expression ")"
    std::optional<double> primary(int depth)
    {
        skipBlanks();
        if (m_pos >= m_text.size())
            return syntaxError();
        const QChar c = m_text[m_pos];
        if (c == u'(') {
            ++m_pos;
            const std::optional<double> value = expression(depth + 1);
            if (!value)
                return std::nullopt;
            skipBlanks();
            // A missing ')' is reported where the closing parenthesis was expected.
            if (!take(u')'))
                return syntaxError();
            return value;
        }
        // A number may begin with its separator, as in ".5", because startsSeparator only accepts
        // a separator that a digit follows.
        if (isAsciiDigit(c) || startsSeparator(m_pos))
            return number();
        if (c.isLetter() || c == u'_')
            return name(depth);
        return syntaxError();
    }

    std::optional<double> name(int depth)
    {
        const qsizetype start = m_pos;
        // The name runs over letters, digits and underscores. If '(' follows after optional
        // blanks, the name is a function call.
        while (m_pos < m_text.size() && (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == u'_'))
            ++m_pos;
        const QStringView word = m_text.mid(start, m_pos - start);
        skipBlanks();
        if (take(u'('))
            return call(word, depth);
        // Variables are looked up before the constant pi, so a variable called pi, in any letter
        // case, hides it.
        if (const std::optional<double> value = m_variables.find(word))
            return value;
        if (word.compare(u"pi", Qt::CaseInsensitive) == 0)
            return std::numbers::pi;
        return fail(format(Texts::ExpressionUnknownName, { word.toString() }));
    }

    std::optional<double> call(QStringView word, int depth)
    {
        const Function *function = findFunction(word);
        if (!function)
            return fail(format(Texts::ExpressionUnknownFunction, { word.toString() }));
        std::vector<double> arguments;
        skipBlanks();
        // Empty parentheses give zero arguments. Otherwise the arguments are full expressions
        // separated by ';', which leaves ',' free as a decimal separator: "max(1,5; 2)" gives 2.
        if (!take(u')')) {
            do {
                const std::optional<double> argument = expression(depth + 1);
                if (!argument)
                    return std::nullopt;
                arguments.push_back(*argument);
                skipBlanks();
            } while (take(u';'));
            if (!take(u')'))
                return syntaxError();
        }
        const auto count = int(arguments.size());
        // The count is checked only after every argument has parsed. So "sqrt(1; 2)" fails with
        // ExpressionArgumentCount naming sqrt, while a syntax error inside an argument is reported
        // first.
        if (count < function->minArguments || (function->maxArguments >= 0 && count > function->maxArguments))
            return fail(format(Texts::ExpressionArgumentCount, { word.toString() }));
        return finite(function->apply(arguments));
    }

    // Digits with one decimal separator and an optional exponent; see the header for which
    // separators count.
    std::optional<double> number()
    {
        const qsizetype start = m_pos;
        QString normal;
        int digits = 0;
        // normal collects the number rewritten with '.' and ASCII digits only, so it can be parsed
        // under the C locale whatever the user's settings.
        auto takeDigits = [&] {
            while (m_pos < m_text.size() && isAsciiDigit(m_text[m_pos])) {
                normal += m_text[m_pos++];
                ++digits;
            }
        };
        takeDigits();
        const int integerDigits = digits;
        // A number with integer digits is rejected when its separator looks like a grouping mark.
        // Under English settings "1,234" fails as ambiguous at position 2, the comma, while "1,23"
        // reads as 1.23 and "1.234" as 1.234.
        if (const qsizetype length = separatorLength(m_pos); length > 0) {
            if (integerDigits > 0 && looksGrouped(m_pos))
                return fail(format(Texts::ExpressionAmbiguousNumber, { qint64(m_pos + 1) }));
            m_pos += length;
            normal += QLatin1Char('.');
            takeDigits();
        }
        // An 'e' or 'E' belongs to the number only when digits follow it, with an optional sign
        // between. Otherwise the cursor stays on the 'e', so "2e" ends in a syntax error at
        // position 2.
        if (m_pos < m_text.size() && (m_text[m_pos] == u'e' || m_text[m_pos] == u'E')) {
            qsizetype at = m_pos + 1;
            if (at < m_text.size() && (m_text[at] == u'+' || m_text[at] == u'-'))
                ++at;
            if (at < m_text.size() && isAsciiDigit(m_text[at])) {
                // Copies the optional sign of the exponent; "1,5E-3" becomes "1.5e-3".
                normal += QLatin1Char('e') + m_text.mid(m_pos + 1, at - m_pos - 1);
                m_pos = at;
                while (m_pos < m_text.size() && isAsciiDigit(m_text[m_pos]))
                    normal += m_text[m_pos++];
            }
        }
        const std::optional<double> value = parseDecimal(normal, QLocale::c());
        if (!value)
            return fail(format(Texts::ExpressionBadNumber, { qint64(start + 1) }));
        return value;
    }

    // The length of a decimal separator at `at` that a digit follows, or 0.
    qsizetype separatorLength(qsizetype at) const
    {
        qsizetype length = 0;
        // The locale's decimal point is tried first because it may be longer than one character.
        // Otherwise '.' or ',' is accepted under any locale.
        if (!m_decimalPoint.isEmpty() && m_text.mid(at).startsWith(m_decimalPoint))
            length = m_decimalPoint.size();
        else if (at < m_text.size() && (m_text[at] == u'.' || m_text[at] == u','))
            length = 1;
        // No digit after the separator means no separator. In "3." the '.' is left unread and
        // becomes a syntax error.
        if (length == 0 || at + length >= m_text.size() || !isAsciiDigit(m_text[at + length]))
            return 0;
        return length;
    }

    bool startsSeparator(qsizetype at) const { return separatorLength(at) > 0; }

    // The locale's grouping mark followed by exactly three digits: "1,234" under English settings.
    bool looksGrouped(qsizetype at) const
    {
        // Text that starts with the locale's decimal point is never taken as a grouping mark, even
        // when it also starts with the group separator.
        if (m_groupSeparator.isEmpty() || m_text.mid(at).startsWith(m_decimalPoint)
            || !m_text.mid(at).startsWith(m_groupSeparator)) {
            return false;
        }
        qsizetype end = at + m_groupSeparator.size();
        qsizetype digits = 0;
        // Every following digit is counted, so "1,2345" has four digits and reads as the decimal
        // 1.2345.
        while (end < m_text.size() && isAsciiDigit(m_text[end])) {
            ++end;
            ++digits;
        }
        return digits == 3;
    }

    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    bool take(char16_t c)
    {
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    std::optional<double> finite(double value)
    {
        if (!std::isfinite(value))
            return fail(Texts::ExpressionNotFinite);
        return value;
    }

    std::optional<double> syntaxError()
    {
        // Positions are 1-based and capped at one past the end, so "2+" reports position 3.
        return fail(format(Texts::ExpressionSyntaxError, { qint64(qMin(m_pos, m_text.size()) + 1) }));
    }

    std::optional<double> fail(const QString &reason)
    {
        // Only the first reason is kept; the empty optional returned here is what every caller
        // passes up.
        if (m_error.isEmpty())
            m_error = reason;
        return std::nullopt;
    }

    // A view into the caller's text, which outlives the parser because evaluateExpression uses the
    // parser only within its own call.
    QStringView m_text;
    const ExpressionVariables &m_variables;
    const QString m_decimalPoint;
    const QString m_groupSeparator;
    // Index of the next unread character; it equals m_text.size() at the end.
    qsizetype m_pos = 0;
    QString m_error;
};

} // namespace

ExpressionResult evaluateExpression(QStringView text, const ExpressionVariables &variables, const QLocale &locale)
{
    return Parser(text, variables, locale).run();
}

} // namespace kelvo
