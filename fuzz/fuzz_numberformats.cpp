// The number formats on arbitrary text: the integer, decimal and typed-decimal readings of the
// text (UTF-8, after a first byte whose value chooses the settings, even Russian, odd English, and
// half of it modulo 8 the decimals of the fixed format), and every number read formatted and read
// back. An answer is always fine; a crash, a hang, a sanitizer report is not, nor:
// - an integer that does not read back from its decimal text;
// - a decimal that is not finite;
// - a number written in the general or the fixed format that does not read back, or reads back as
//   a number that is written differently (both formats keep at most 15 significant digits, which a
//   double holds: DBL_DIG);
// - tenths that are not the nearest integer to ten times the number, ties to even.

#include "platform/NumberFormats.h"

#include <QCoreApplication>
#include <QLocale>
#include <QString>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

using namespace kelvo;

namespace {

// The largest number whose general format, 15 digits rounded half up, does not exceed DBL_MAX.
constexpr double LargestWritable = 1.79769313486231e308;
// Below this the fixed format cannot carry into 16 integer digits, where it turns to the general.
constexpr double FixedLimit = 1e14;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void checkGeneral(double value, const QLocale &locale)
{
    if (std::fabs(value) > LargestWritable)
        return;
    const QString text = formatGeneral(value, locale);
    const std::optional<double> back = parseDecimal(text, locale);
    require(back.has_value());
    // Written once, the number is one of at most 15 digits, which writing again keeps.
    const QString again = formatGeneral(*back, locale);
    if (std::isnormal(*back) || *back == 0)
        require(again == text);
    require(parseDecimal(again, locale) == back);
}

void checkFixed(double value, int decimals, const QLocale &locale)
{
    if (!(std::fabs(value) < FixedLimit))
        return;
    const QString text = formatFixed(value, decimals, locale);
    const std::optional<double> back = parseDecimal(text, locale);
    require(back.has_value());
    require(formatFixed(*back, decimals, locale) == text);
}

void checkTenths(double value)
{
    if (!(std::fabs(value) <= 9e16))
        return;
    // Ten times a double needs 57 bits: exact in the 64 bits of a long double on x86.
    const long double exact = static_cast<long double>(value) * 10;
    const qint64 rounded = tenths(value);
    const long double distance = std::fabs(exact - static_cast<long double>(rounded));
    require(distance <= 0.5L);
    if (distance == 0.5L)
        require(rounded % 2 == 0);
}

void checkNumber(double value, int decimals, const QLocale &locale)
{
    require(std::isfinite(value));
    checkGeneral(value, locale);
    checkFixed(value, decimals, locale);
    checkTenths(value);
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
    static const QLocale russian(QLocale::Russian, QLocale::Russia);
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale &locale = data[0] % 2 == 0 ? russian : english;
    const int decimals = (data[0] / 2) % 8;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    if (const std::optional<qint32> integer = parseInteger(text))
        require(parseInteger(QString::number(*integer)) == integer);
    const std::optional<double> strict = parseDecimal(text, locale);
    if (strict)
        checkNumber(*strict, decimals, locale);
    if (const std::optional<double> typed = parseTypedDecimal(text, locale)) {
        // The student's reading accepts more, never a different number.
        require(!strict || *typed == *strict);
        checkNumber(*typed, decimals, locale);
    }
    return 0;
}
