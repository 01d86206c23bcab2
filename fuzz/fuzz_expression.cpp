// The value expression evaluator on arbitrary text, as a measurement device's value text with the
// bench's passive devices as variables. The first byte chooses the settings whose decimal
// separator applies (0 Russian, 1 English, 2 German, 3 none: its value modulo 4), the rest is the
// text in UTF-8. An error is a fine answer; a value that is not finite without an error, a crash, a
// hang or a sanitizer report is not.

#include "labwork/ValueExpression.h"

#include <QCoreApplication>
#include <QLocale>
#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace kelvo;

namespace {

const QLocale &settings(uint8_t selector)
{
    static const QLocale locales[] = {
        QLocale(QLocale::Russian, QLocale::Russia),
        QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::German, QLocale::Germany), // "." groups digits, "," separates decimals
        QLocale::c(),
    };
    return locales[selector % 4];
}

const ExpressionVariables &benchVariables()
{
    static const ExpressionVariables variables = [] {
        ExpressionVariables v;
        v.insert(QStringLiteral("U"), 4);
        v.insert(QStringLiteral("RA"), 1);
        v.insert(QStringLiteral("Iн"), 0.5);
        v.insert(QStringLiteral("R_2"), 1e-300);
        v.insert(QStringLiteral("big"), 1e308);
        return v;
    }();
    return variables;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const ExpressionResult result = evaluateExpression(text, benchVariables(), settings(data[0]));
    // A result without an error is a finite number: the devices show it as it is.
    if (result.ok() && !std::isfinite(result.value))
        std::abort();
    return 0;
}
