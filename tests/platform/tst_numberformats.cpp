/*
 * Checks the number parsing and formatting routines and the error-report text helper against
 * tables of inputs and expected results. Each data-driven check has a _data slot that adds columns
 * and named rows, "nominal" for ordinary input and "robustness" for input that must be refused or
 * handled at an edge. QTest then calls the matching slot once per row, and that slot fetches the
 * row's values and compares. Decimal parsing and formatting run under both the Russian and the
 * English locale from the test support, so the comma and the point each serve as the decimal
 * separator. A refused input is an std::optional with no value.
 */
#include "common/TestSupport.h"
#include "platform/NumberFormats.h"
#include "platform/RuntimeErrors.h"
#include "platform/TextFormat.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace kelvo;
using namespace kelvo::test;

// Registers the optional types with the meta-type system, so that QTest columns can carry them
// from the _data slots to the test slots.
Q_DECLARE_METATYPE(std::optional<qint32>)
Q_DECLARE_METATYPE(std::optional<double>)

class TestNumberFormats final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void integerConversion_data();
    void integerConversion();
    void decimalConversion_data();
    void decimalConversion();
    void typedDecimalConversion_data();
    void typedDecimalConversion();
    void generalFormat_data();
    void generalFormat();
    void fixedFormat_data();
    void fixedFormat();
    void tenthsRoundExactProduct_data();
    void tenthsRoundExactProduct();
    void roundHalfEven();
    void formatPatterns();
    void errorReportAppendsFullStop_data();
    void errorReportAppendsFullStop();
};

void TestNumberFormats::integerConversion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<qint32>>("expected");
    // An empty optional marks a row whose text must be refused.
    const std::optional<qint32> none;

    QTest::newRow("nominal: decimal") << "300" << std::optional<qint32>(300);
    QTest::newRow("nominal: leading blanks and sign") << "  -12" << std::optional<qint32>(-12);
    QTest::newRow("nominal: plus sign") << "+7" << std::optional<qint32>(7);
    QTest::newRow("nominal: hex after $") << "$10" << std::optional<qint32>(16);
    QTest::newRow("nominal: hex after 0x") << "0x10" << std::optional<qint32>(16);
    QTest::newRow("nominal: hex after 0X, lower digits") << "0Xff" << std::optional<qint32>(255);
    QTest::newRow("nominal: negative hex") << "-$10" << std::optional<qint32>(-16);
    // Read as unsigned, 0xFFFFFFFF is 4294967295; the expected -1 shows that a 32-bit hex value is
    // kept bit for bit as a signed qint32, while the 33-bit value at the hex overflow row is
    // refused.
    QTest::newRow("nominal: hex wraps into the signed range") << "$FFFFFFFF" << std::optional<qint32>(-1);
    // The magnitude 2147483648 alone overflows (see the overflow row), yet with a minus sign it is
    // the lowest qint32, so the range check has to take the sign into account.
    QTest::newRow("nominal: extremes") << "-2147483648" << std::optional<qint32>(std::numeric_limits<qint32>::min());
    // Leading blanks are skipped (the second row) but a trailing one is refused.
    QTest::newRow("robustness: trailing blank") << "1 " << none;
    QTest::newRow("robustness: empty") << "" << none;
    QTest::newRow("robustness: sign only") << "-" << none;
    QTest::newRow("robustness: prefix only") << "$" << none;
    QTest::newRow("robustness: letters") << "abc" << none;
    QTest::newRow("robustness: decimal fraction") << "1.5" << none;
    QTest::newRow("robustness: overflow") << "2147483648" << none;
    QTest::newRow("robustness: hex overflow") << "$100000000" << none;
    // Five thousand digits must still be refused as an overflow, without wrapping round to some
    // value.
    QTest::newRow("robustness: many digits") << QString(5000, QLatin1Char('9')) << none;
    // Only ASCII digits count, even though these are decimal digits in Unicode.
    QTest::newRow("robustness: Arabic-Indic digits") << QStringLiteral("١٢") << none;
}

void TestNumberFormats::integerConversion()
{
    QFETCH(QString, text);
    QFETCH(std::optional<qint32>, expected);
    QCOMPARE(parseInteger(text), expected);
}

void TestNumberFormats::decimalConversion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("russian");
    QTest::addColumn<std::optional<double>>("english");
    const std::optional<double> none;
    // Wraps a double in an optional to keep the rows short.
    auto v = [](double d) { return std::optional<double>(d); };

    QTest::newRow("nominal: integer") << "12" << v(12) << v(12);
    // The comma is the Russian decimal separator, so English refuses this text and Russian refuses
    // the point in the next row.
    QTest::newRow("nominal: regional separator only") << "2,53" << v(2.53) << none;
    QTest::newRow("nominal: point") << "2.53" << none << v(2.53);
    // Unlike integer parsing, blanks are allowed after the number as well.
    QTest::newRow("nominal: blanks, sign, exponent") << "  -1,5e-3 " << v(-0.0015) << none;
    QTest::newRow("nominal: separator without leading digit") << ",5" << v(0.5) << none;
    QTest::newRow("nominal: separator without trailing digit") << "5," << v(5) << none;
    QTest::newRow("nominal: capital exponent with sign") << "1E+2" << v(100) << v(100);
    // Underflow quietly yields zero, whereas the overflow row below is refused.
    QTest::newRow("nominal: underflow gives zero") << "1e-400" << v(0) << v(0);
    QTest::newRow("robustness: empty") << "" << none << none;
    QTest::newRow("robustness: lone minus") << "-" << none << none;
    QTest::newRow("robustness: lone separator") << "," << none << none;
    QTest::newRow("robustness: two separators") << "1,2,3" << none << none;
    QTest::newRow("robustness: thousands separator") << "1 000" << none << none;
    QTest::newRow("robustness: exponent without digits") << "1e" << none << none;
    QTest::newRow("robustness: overflow") << "1e400" << none << none;
    QTest::newRow("robustness: infinity word") << "INF" << none << none;
    QTest::newRow("robustness: trailing letter") << "2x" << none << none;
    // Only the space counts as a blank; a tab makes the text invalid.
    QTest::newRow("robustness: tab is no blank") << "\t2" << none << none;
}

void TestNumberFormats::decimalConversion()
{
    QFETCH(QString, text);
    QFETCH(std::optional<double>, russian);
    QFETCH(std::optional<double>, english);
    QCOMPARE(parseDecimal(text, kelvo::test::russian()), russian);
    QCOMPARE(parseDecimal(text, kelvo::test::english()), english);
}

void TestNumberFormats::typedDecimalConversion_data()
{
    QTest::addColumn<QString>("text");
    // The typed variant accepts either the point or the comma whatever the locale, but at most one
    // separator, and no grouping, as the rows below show.
    QTest::addColumn<std::optional<double>>("expected"); // under Russian and English settings alike
    const std::optional<double> none;
    auto v = [](double d) { return std::optional<double>(d); };

    QTest::newRow("nominal: comma") << "2,5" << v(2.5);
    QTest::newRow("nominal: point") << "2.5" << v(2.5);
    QTest::newRow("nominal: point with blanks, sign and exponent") << " -2.5e1 " << v(-25);
    QTest::newRow("nominal: trailing separator") << "12." << v(12);
    QTest::newRow("nominal: integer") << "15" << v(15);
    QTest::newRow("robustness: point and comma") << "1,2.3" << none;
    QTest::newRow("robustness: two points") << "1.2.3" << none;
    QTest::newRow("robustness: two commas") << "1,2,3" << none;
    QTest::newRow("robustness: thousands then decimals") << "1,000.5" << none;
    QTest::newRow("robustness: letters") << "abc" << none;
    QTest::newRow("robustness: lone point") << "." << none;
    QTest::newRow("robustness: empty") << "" << none;
}

void TestNumberFormats::typedDecimalConversion()
{
    QFETCH(QString, text);
    QFETCH(std::optional<double>, expected);
    QCOMPARE(parseTypedDecimal(text, kelvo::test::russian()), expected);
    QCOMPARE(parseTypedDecimal(text, kelvo::test::english()), expected);
}

void TestNumberFormats::generalFormat_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("russian");

    // Negative zero prints as a plain "0", with no minus sign.
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("integer") << 3.0 << "3";
    QTest::newRow("fraction") << 2.5 << "2,5";
    QTest::newRow("0.1 shows short") << 0.1 << "0,1";
    QTest::newRow("negative") << -12.25 << "-12,25";
    QTest::newRow("15 significant digits") << 1.0 / 3 << "0,333333333333333";
    // At 15 significant digits the text is 0.521345678901234 followed by 56, so the last kept
    // digit rounds up from 4 to 5.
    QTest::newRow("last digit rounded half up") << 0.52134567890123456 << "0,521345678901235";
    QTest::newRow("rounding carries") << 0.9999999999999999 << "1";
    QTest::newRow("0.0001 stays positional") << 0.0001 << "0,0001";
    // Positional notation goes down to 1E-4; anything smaller switches to scientific, with no plus
    // sign and no leading zeros in the exponent.
    QTest::newRow("smaller is scientific") << 0.00001 << "1E-5";
    QTest::newRow("scientific with digits") << 0.0000123 << "1,23E-5";
    QTest::newRow("a random real") << 1.0 / 4294967296.0 << "2,3283064365387E-10";
    QTest::newRow("15 integer digits positional") << 999999999999999.0 << "999999999999999";
    // 999999999999999 has 15 digits and stays positional, but 1E15 needs 16 and so becomes
    // scientific.
    QTest::newRow("1E15 is scientific") << 1e15 << "1E15";
    QTest::newRow("huge") << 1.5e300 << "1,5E300";
    QTest::newRow("large power of two") << 1152921504606846976.0 << "1,15292150460685E18";
    QTest::newRow("smallest subnormal") << 4.9406564584124654e-324 << "4,94065645841247E-324";
    // 0.1 + 0.2 is 0.30000000000000004 as a double; rounding to 15 significant digits and dropping
    // trailing zeros leaves "0,3".
    QTest::newRow("long exact expansion") << 0.1 + 0.2 << "0,3";
    QTest::newRow("not a number") << std::nan("") << "NAN";
    QTest::newRow("infinity") << -std::numeric_limits<double>::infinity() << "-INF";
}

void TestNumberFormats::generalFormat()
{
    QFETCH(double, value);
    QFETCH(QString, russian);
    QCOMPARE(formatGeneral(value, kelvo::test::russian()), russian);
    // The English text is made by swapping the comma for a point; this works because general
    // format writes no grouping, so the only comma is the decimal separator.
    QString english = russian;
    english.replace(QLatin1Char(','), QLatin1Char('.'));
    QCOMPARE(formatGeneral(value, kelvo::test::english()), english);
}

void TestNumberFormats::fixedFormat_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("russian");

    QTest::newRow("two decimals") << 2.5 << 2 << "2,50";
    QTest::newRow("zero") << 0.0 << 2 << "0,00";
    QTest::newRow("negative") << -12.0 << 2 << "-12,00";
    // The value rounds to zero at two decimals, and the result carries no sign.
    QTest::newRow("a tiny negative shows no minus") << -0.001 << 2 << "0,00";
    // 0.125 is exact in binary, so this is a true tie, and it rounds away from zero.
    QTest::newRow("exact tie rounds up") << 0.125 << 2 << "0,13";
    QTest::newRow("3.125 tie rounds up") << 3.125 << 2 << "3,13";
    // The double nearest to 2.675 lies slightly below it, so it rounds down to 2,67.
    QTest::newRow("2.675 lies below its tie") << 2.675 << 2 << "2,67";
    QTest::newRow("carry into integer part") << 9.999 << 2 << "10,00";
    QTest::newRow("small fraction") << 0.05 << 2 << "0,05";
    QTest::newRow("below half of the last place") << 0.004 << 2 << "0,00";
    QTest::newRow("no thousands separators") << 1234567.891 << 2 << "1234567,89";
    // 100 / 32 is exactly 3.125, another true tie, so it rounds up to 3,13.
    QTest::newRow("percentage of 1 in 32") << 100.0 / 32 << 2 << "3,13";
    QTest::newRow("percentage of 2 in 3") << 2.0 / 3 * 100 << 2 << "66,67";
    QTest::newRow("no decimals") << 2.5 << 0 << "3";
}

void TestNumberFormats::fixedFormat()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, russian);
    QCOMPARE(formatFixed(value, decimals, kelvo::test::russian()), russian);
}

void TestNumberFormats::tenthsRoundExactProduct_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("expected");

    // tenths rounds ten times the value half to even: 0.25 gives 2.5, which becomes 2, and 0.75
    // gives 7.5, which becomes 8.
    QTest::newRow("0.25 ties to even") << 0.25 << qint64(2);
    QTest::newRow("0.75 ties to even") << 0.75 << qint64(8);
    // The product is taken exactly. 0.35 is stored a little below 0.35, so ten times it is just
    // under 3.5 and gives 3, while the double product 0.35 * 10 rounds to 3.5 and would tie to 4.
    QTest::newRow("0.35 lies below the tie") << 0.35 << qint64(3);
    QTest::newRow("0.45 lies above the tie") << 0.45 << qint64(5);
    QTest::newRow("2.53") << 2.53 << qint64(25);
    QTest::newRow("negative tie") << -0.25 << qint64(-2);
    QTest::newRow("integer") << 15.0 << qint64(150);
    // NaN yields 0.
    QTest::newRow("not a number") << std::nan("") << qint64(0);
    // Ten times these is not a double: the product rounds to a neighbour.
    QTest::newRow("large: product rounds away") << 8000000000000001.0 << qint64(80000000000000010);
    // 1000000000000000.5 is exact (doubles there are 0.125 apart), and ten times it is the whole
    // number 10000000000000005, so nothing needs rounding.
    QTest::newRow("large: half makes an odd product") << 1000000000000000.5 << qint64(10000000000000005);
    QTest::newRow("large: negative") << -1000000000000000.5 << qint64(-10000000000000005);
    // Ten times this is 10000000000000002.5, a tie that goes to the even 2; the next row's 7.5
    // goes to 8.
    QTest::newRow("large: quarter ties to even") << 1000000000000000.25 << qint64(10000000000000002);
    QTest::newRow("large: three quarters ties to even") << 1000000000000000.75 << qint64(10000000000000008);
}

void TestNumberFormats::tenthsRoundExactProduct()
{
    QFETCH(double, value);
    QFETCH(qint64, expected);
    QCOMPARE(tenths(value), expected);
}

void TestNumberFormats::roundHalfEven()
{
    // Ties go to the even neighbour: 84.5 gives 84 but 85.5 gives 86.
    QCOMPARE(kelvo::roundHalfEven(84.5), 84.0);
    QCOMPARE(kelvo::roundHalfEven(85.5), 86.0);
    QCOMPARE(kelvo::roundHalfEven(-2.5), -2.0);
    QCOMPARE(kelvo::roundHalfEven(85.33), 85.0);
}

void TestNumberFormats::formatPatterns()
{
    const QLocale ru = kelvo::test::russian();
    QCOMPARE(kelvo::format(QStringLiteral("Cannot open file %s"), { QStringLiteral("./a.htm") }, ru),
        QStringLiteral("Cannot open file ./a.htm"));
    // %3.3d pads with zeros to three digits, and 1000 keeps all four.
    QCOMPARE(kelvo::format(QStringLiteral("c%3.3d.q%3.3d.v%s.q"), { qint64(3), qint64(1000), QStringLiteral("*") }, ru),
        QStringLiteral("c003.q1000.v*.q"));
    QCOMPARE(kelvo::format(QStringLiteral("%0.2f%%"), { 2.0 / 3 * 100 }, ru), QStringLiteral("66,67%"));
    // A bare %f gives two decimals with the locale's comma, and an empty string fills %s with
    // nothing.
    QCOMPARE(kelvo::format(QStringLiteral("%f %s"), { 2.5, QString() }, ru), QStringLiteral("2,50 "));
    QCOMPARE(kelvo::format(QStringLiteral("%d"), { qint64(-5) }, ru), QStringLiteral("-5"));
    // Text inside an argument is copied as it is and never read as a pattern.
    QCOMPARE(kelvo::format(QStringLiteral("<h1>%s</h1>"), { QStringLiteral("100% %d") }, ru),
        QStringLiteral("<h1>100% %d</h1>"));
    // A specifier with no argument left stays in the output as written.
    QCOMPARE(kelvo::format(QStringLiteral("%s and %s"), { QStringLiteral("x") }, ru), QStringLiteral("x and %s"));
    QCOMPARE(kelvo::format(QStringLiteral("%d of 100%"), { qint64(7) }, ru), QStringLiteral("7 of 100%"));
    // An unknown specifier such as %y is copied and uses no argument, so the 7 goes to %d.
    QCOMPARE(kelvo::format(QStringLiteral("a %y b %d"), { qint64(7) }, ru), QStringLiteral("a %y b 7"));
    // Each %% yields one literal percent sign around the number.
    QCOMPARE(kelvo::format(QStringLiteral("%%%d%%"), { qint64(7) }, ru), QStringLiteral("%7%"));
}

void TestNumberFormats::errorReportAppendsFullStop_data()
{
    // The rows expect a stop after a final Latin or Cyrillic letter, none after ")" or an existing
    // ".", and an empty message to stay empty.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("letter") << "Cannot open file ./a.htm"
                            << "Cannot open file ./a.htm.";
    QTest::newRow("closing bracket sorts before the stop") << "List index out of bounds (0)"
                                                           << "List index out of bounds (0)";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("Cyrillic letter") << QStringLiteral("Ошибка") << QStringLiteral("Ошибка.");
    QTest::newRow("empty") << ""
                           << "";
}

void TestNumberFormats::errorReportAppendsFullStop()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(kelvo::errorReportText(message), shown);
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestNumberFormats)
#include "tst_numberformats.moc"
