// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calc/numbers.h"

#include <QTest>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

using namespace tarnwick;

// Tests the number helpers. valnum reads the number at the front of a text, skipping spaces, tabs
// and line feeds anywhere. It takes an optional sign, decimals, an exponent, and &H hexadecimal or
// &O octal. isWholeNumber says whether that number is the whole text. valnumDigits gives the exact
// digits and exponent valnum reads. numtext prints a double to 15 significant digits. roundval
// rounds half away from zero into a 32-bit int or refuses. decimalNumber accepts only a plainly
// written decimal. The metatype declaration lets std::optional<double> be a data column.
Q_DECLARE_METATYPE(std::optional<double>)

class TestNumbers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valnumReadsTheLeadingNumber_data();
    void valnumReadsTheLeadingNumber();
    void valnumBeyondTheRangeOfADouble();
    void valnumDigitsAreTheNumberValnumReads_data();
    void valnumDigitsAreTheNumberValnumReads();
    void numtextPrintsUnrounded_data();
    void numtextPrintsUnrounded();
    void numtextIsTheFifteenDigitRounding();
    void roundvalHalvesAwayFromZero_data();
    void roundvalHalvesAwayFromZero();
    void roundvalRefusesWhatDoesNotFit_data();
    void roundvalRefusesWhatDoesNotFit();
    void decimalNumberTakesNothingElse_data();
    void decimalNumberTakesNothingElse();
};

void TestNumbers::valnumReadsTheLeadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    // Whether the number is the whole text, blanks aside.
    QTest::addColumn<bool>("whole");

    // Empty text reads as 0 but is not a whole number, so the whole column tells a typed 0 apart
    // from no number at all.
    QTest::newRow("empty") << QString() << 0.0 << false;
    QTest::newRow("letters only") << QStringLiteral("abc") << 0.0 << false;
    QTest::newRow("stops at a letter") << QStringLiteral("12abc") << 12.0 << false;
    QTest::newRow("stops at a comma") << QStringLiteral("1,000") << 1.0 << false;
    // Blanks between digits are skipped, so " 1 2 " reads 12 and still counts as the whole text.
    QTest::newRow("blanks anywhere") << QStringLiteral(" 1 2 ") << 12.0 << true;
    QTest::newRow("tabs and line feeds") << QStringLiteral("\t1\n2.\t5\n") << 12.5 << true;
    // A carriage return is not a skipped blank, so "1\r2" stops after the 1.
    QTest::newRow("carriage return stops") << QStringLiteral("1\r2") << 1.0 << false;
    // Blanks alone are no number, so the text is not whole though every character was skipped.
    QTest::newRow("one blank") << QStringLiteral(" ") << 0.0 << false;
    QTest::newRow("plus sign") << QStringLiteral("+4") << 4.0 << true;
    QTest::newRow("minus point") << QStringLiteral("-.5") << -0.5 << true;
    QTest::newRow("sign after blanks") << QStringLiteral("  - 3") << -3.0 << true;
    QTest::newRow("sign alone") << QStringLiteral("-") << 0.0 << false;
    QTest::newRow("point alone") << QStringLiteral(".") << 0.0 << false;
    QTest::newRow("point first") << QStringLiteral(".5") << 0.5 << true;
    // A second sign ends the reading at once, so "--3" gives 0 rather than 3.
    QTest::newRow("two signs") << QStringLiteral("--3") << 0.0 << false;
    QTest::newRow("trailing point") << QStringLiteral("7.") << 7.0 << true;
    QTest::newRow("second point stops") << QStringLiteral("1.2.3") << 1.2 << false;
    QTest::newRow("decimals") << QStringLiteral("11.99") << 11.99 << true;
    QTest::newRow("exponent") << QStringLiteral("1e3") << 1000.0 << true;
    QTest::newRow("capital exponent") << QStringLiteral("2.5E-2") << 0.025 << true;
    // The exponent takes a plus sign; the x after it makes the text not whole.
    QTest::newRow("exponent with plus") << QStringLiteral("1E+2x") << 100.0 << false;
    QTest::newRow("exponent with blanks") << QStringLiteral("1 e 3") << 1000.0 << true;
    // An E with no digits after it leaves the mantissa alone: "5E" reads 5 but is not whole.
    QTest::newRow("E without digits") << QStringLiteral("5E") << 5.0 << false;
    QTest::newRow("E and sign without digits") << QStringLiteral("5e-x") << 5.0 << false;
    QTest::newRow("minus three") << QStringLiteral("-3") << -3.0 << true;
    // The &H prefix and the digits after it are read in either case.
    QTest::newRow("hexadecimal") << QStringLiteral("&HFF") << 255.0 << true;
    QTest::newRow("hexadecimal lower case") << QStringLiteral("&hff") << 255.0 << true;
    QTest::newRow("hexadecimal stops") << QStringLiteral("&H1G") << 1.0 << false;
    QTest::newRow("octal") << QStringLiteral("&O17") << 15.0 << true;
    // 8 is not an octal digit, so "&O178" reads octal 17, which is 15.
    QTest::newRow("octal stops at 8") << QStringLiteral("&O178") << 15.0 << false;
    QTest::newRow("ampersand alone") << QStringLiteral("&") << 0.0 << false;
    // An ampersand followed by another letter reads nothing at all.
    QTest::newRow("ampersand other") << QStringLiteral("&X1") << 0.0 << false;
    // Only ASCII digits are read; a digit from another script gives 0.
    QTest::newRow("non-ASCII digit") << QStringLiteral("\u0661") << 0.0 << false;
    // Short numbers are read by a quicker path than long ones; both give
    // the nearest double.
    QTest::newRow("15 digits") << QStringLiteral("123456789012.345") << 123456789012.345 << true;
    // 9007199254740993 is 2^53 + 1, exactly halfway between two doubles; rounding to even gives
    // 9007199254740992.
    QTest::newRow("17 digits, halfway")
        << QStringLiteral("9007199254740993") << 9007199254740992.0 << true;
    QTest::newRow("1e22") << QStringLiteral("1e22") << 1e22 << true;
    // 1e22 is exact in a double and 1e23 is not, so 1e23 checks that the long path rounds
    // correctly.
    QTest::newRow("1e23") << QStringLiteral("1e23") << 1e23 << true;
    QTest::newRow("0.1 with 30 zeros")
        << QStringLiteral("0.1000000000000000000000000000000") << 0.1 << true;
    // An exponent far below the range underflows to 0, and the text still counts as whole.
    QTest::newRow("tiny underflows to zero") << QStringLiteral("1e-999") << 0.0 << true;
    // About ninety leading zeros must not use up the digits that are kept.
    QTest::newRow("many digits") << QStringLiteral(
        "000000000000000000000000000000000000000000000000000000000000000000"
        "000000000000000000000000012.5")
                                 << 12.5 << true;
}

void TestNumbers::valnumReadsTheLeadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QFETCH(bool, whole);
    const double actual = valnum(text);
    // Exact equality, with 17 digits printed on failure, because QCOMPARE would let a near miss
    // pass.
    QVERIFY2(actual == expected, qPrintable(QString::number(actual, 'g', 17)));
    QCOMPARE(isWholeNumber(text), whole);
}

// A number beyond the range of a double reads as infinity with its sign;
// the request then ends with Error010 rather than a report.
void TestNumbers::valnumBeyondTheRangeOfADouble()
{
    const double inf = std::numeric_limits<double>::infinity();
    QCOMPARE(valnum(u"1e999"), inf);
    QCOMPARE(valnum(u"-1e999"), -inf);
    // An exponent too large even for a 64-bit integer still gives infinity.
    QCOMPARE(valnum(u"1e99999999999999999999"), inf);
    QCOMPARE(valnum(QString(400, u'9')), inf);
    // A zero mantissa stays 0 under a huge exponent, rather than becoming infinity or NaN.
    QCOMPARE(valnum(u"0e999"), 0.0);
    QCOMPARE(valnum(u"0.000001e-400"), 0.0);
    // 300 hexadecimal digits are 1200 bits, beyond any double, so they too read as infinity.
    QCOMPARE(valnum(QStringLiteral("&H") + QString(300, u'F')), inf);
}

void TestNumbers::valnumDigitsAreTheNumberValnumReads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("negative");
    QTest::addColumn<int>("radix");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<qint64>("exponent");

    const auto row = [](const char *name, const char *text, bool negative, int radix,
                         const char *digits, qint64 exponent) {
        QTest::newRow(name) << QString::fromUtf8(text) << negative << radix
                            << QString::fromLatin1(digits) << exponent;
    };
    // The digits are kept as typed, trailing zeros included: "1.00" gives "100" with exponent -2,
    // not "1".
    row("a rate as typed", "1.00", false, 10, "100", -2);
    row("a half of the last digit kept", "1234.5", false, 10, "12345", -1);
    row("blanks, tabs and line feeds anywhere", " 1 2\t.\n5 ", false, 10, "125", -1);
    row("sign and exponent", "-12.5e-3", true, 10, "125", -4);
    row("exponent with a plus", "7E+2", false, 10, "7", 2);
    row("an E without digits ends the number", "7e", false, 10, "7", 0);
    row("stops at the first character that does not fit", "1,000", false, 10, "1", 0);
    row("a point first", ".5", false, 10, "5", -1);
    // Leading zeros are kept too, so the digit string is never normalised.
    row("leading zeros are kept", "007.50", false, 10, "00750", -2);
    // All 35 digits are kept, though a double holds about 17; the exponent -34 puts the point back
    // after the first zero.
    row("more digits than a double holds", "0.1000000000000000055511151231257827", false, 10,
        "01000000000000000055511151231257827", -34);
    // With no number, the digits are empty, the exponent is 0 and the radix is 10; a lone "-" is
    // not even negative.
    row("no number", "abc", false, 10, "", 0);
    row("empty", "", false, 10, "", 0);
    row("a sign alone", "-", false, 10, "", 0);
    // Hexadecimal digits keep their case and take no exponent.
    row("hexadecimal", "&HfF", false, 16, "fF", 0);
    row("octal stops at 8", "&O178", false, 8, "17", 0);
    row("an ampersand alone", "&X1", false, 10, "", 0);
}

// The digits give the number valnum reads, exactly: the same digits and
// exponent read by valnum give the same double.
void TestNumbers::valnumDigitsAreTheNumberValnumReads()
{
    QFETCH(QString, text);
    QFETCH(bool, negative);
    QFETCH(int, radix);
    QFETCH(QString, digits);
    QFETCH(qint64, exponent);
    const ValnumDigits exact = valnumDigits(text);
    QCOMPARE(exact.negative, negative);
    QCOMPARE(exact.radix, radix);
    QCOMPARE(QString::fromStdString(exact.digits), digits);
    QCOMPARE(qint64(exact.exponent), exponent);
    // The digits and exponent are written back in valnum's own syntax and read again. "-12.5e-3"
    // becomes "-125e-4", and both read -0.0125. Rows with no digits are skipped, since an empty
    // rebuild has nothing to compare.
    if (!digits.isEmpty()) {
        const QString again = radix == 16 ? QStringLiteral("&H") + digits
            : radix == 8                  ? QStringLiteral("&O") + digits
                                          : (negative ? QStringLiteral("-") : QString()) + digits
                + QStringLiteral("e%1").arg(exponent);
        QCOMPARE(valnum(again), valnum(text));
    }
}

void TestNumbers::numtextPrintsUnrounded_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << 0.0 << QStringLiteral("0");
    // Negative zero prints as "0" without a sign.
    QTest::newRow("negative zero") << -0.0 << QStringLiteral("0");
    QTest::newRow("whole") << 5.0 << QStringLiteral("5");
    QTest::newRow("three decimals") << 5105 / 1000.0 << QStringLiteral("5.105");
    QTest::newRow("trailing zeros dropped") << 1190 / 1000.0 << QStringLiteral("1.19");
    QTest::newRow("half") << 0.5 << QStringLiteral("0.5");
    QTest::newRow("negative") << -24 / 1000.0 << QStringLiteral("-0.024");
    QTest::newRow("no separators") << 11860219 / 1000.0 << QStringLiteral("11860.219");
    // 0.1 + 0.2 is 0.30000000000000004 as a double; at 15 digits it prints 0.3.
    QTest::newRow("15 significant digits") << 0.1 + 0.2 << QStringLiteral("0.3");
    QTest::newRow("third") << 1.0 / 3 << QStringLiteral("0.333333333333333");
    QTest::newRow("large whole") << 99999999999.0 << QStringLiteral("99999999999");
    // Large values switch to the exponent form used by %g: "1e+20".
    QTest::newRow("exponent form") << 1e20 << QStringLiteral("1e+20");
}

void TestNumbers::numtextPrintsUnrounded()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(numtext(value), expected);
}

// numtext prints exactly what a conversion to 15 significant digits
// ("%.15g") prints, whichever way it gets there: whole numbers of
// thousandths as the engine rounds prices (including those near the 15
// digit limit), decimals of every length up to 17 digits on both sides of
// the switch to the exponent form, powers of ten and their neighbours, and
// arbitrary doubles.
void TestNumbers::numtextIsTheFifteenDigitRounding()
{
    const auto reference = [](double v) {
        // Both zeros go through this branch, since -0.0 == 0, so the reference prints "0" for
        // negative zero as numtext does.
        if (v == 0)
            return QStringLiteral("0");
        std::array<char, 32> buf;
        const auto end
            = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::general, 15)
                  .ptr;
        return QString::fromLatin1(buf.data(), end - buf.data());
    };
    // Every failure is counted but only the first ten are logged, so a broken numtext cannot flood
    // the output; the final compare fails on any.
    int failures = 0;
    const auto check = [&](double v) {
        // The overload that writes into a string starts from a longer text, so the check also
        // shows the result replaces what the string held.
        QString kept = QStringLiteral("a longer text written before");
        numtext(v, kept);
        const QString want = reference(v);
        if ((numtext(v) != want || kept != want) && ++failures <= 10)
            qWarning("%.17g: numtext gives %s, expected %s", v, qPrintable(numtext(v)),
                qPrintable(want));
    };

    // A fixed seed gives the same sequence on every run, so a failing value can be reproduced.
    std::mt19937_64 random(20261213);
    // Each range is a count of thousandths centred on zero. 2000 gives prices from -1 to 0.999.
    // 2000000000000000 reaches 999999999999.999, at the 15-digit limit.
    for (const std::uint64_t range : { 2000ULL, 200000000ULL, 2000000000000000ULL }) {
        for (int i = 0; i < 100000; ++i) {
            const auto k = static_cast<std::int64_t>(random() % range)
                - static_cast<std::int64_t>(range / 2);
            check(static_cast<double>(k) / 1000.0);
        }
    }
    std::array<char, 48> text;
    for (int digits = 1; digits <= 17; ++digits) {
        for (int exponent = -9; exponent <= 18; ++exponent) {
            for (int i = 0; i < 200; ++i) {
                // Builds a mantissa of exactly `digits` digits with a nonzero first digit. It is
                // scaled so its value lies between 10^exponent and 10^(exponent+1): with 3 digits,
                // exponent 2 and mantissa 457, the text is "457e0". Odd rows are negative.
                std::uint64_t mantissa = 1 + random() % 9;
                for (int d = 1; d < digits; ++d)
                    mantissa = mantissa * 10 + random() % 10;
                std::snprintf(text.data(), text.size(), "%s%llue%d", (i % 2) ? "-" : "",
                    static_cast<unsigned long long>(mantissa), exponent - digits + 1);
                check(std::strtod(text.data(), nullptr));
            }
        }
    }
    // Each power of ten from the subnormal range to the top of the doubles, with the doubles on
    // either side of it, where rounding at 15 digits is most likely to go wrong.
    for (int exponent = -320; exponent <= 308; ++exponent) {
        const double p = std::pow(10.0, exponent);
        for (const double v : { p, std::nextafter(p, 0.0),
                 std::nextafter(p, std::numeric_limits<double>::infinity()), -p })
            check(v);
    }
    for (int i = 0; i < 100000; ++i) {
        // Random bits reinterpreted as a double cover every exponent; NaN and infinity are
        // skipped, since only finite values are compared.
        const std::uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v))
            check(v);
    }
    // The extremes of the double range, the largest price below 10^12 and values near the switch
    // to the exponent form.
    for (const double v :
        { std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
            std::numeric_limits<double>::min(), 999999999999.999, 1e12, 0.001, 0.0005, 0.1 + 0.2 })
        check(v);
    QCOMPARE(failures, 0);
}

void TestNumbers::roundvalHalvesAwayFromZero_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");

    // A half rounds away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
    QTest::newRow("2.5") << 2.5 << 3;
    QTest::newRow("-2.5") << -2.5 << -3;
    QTest::newRow("2.4999999") << 2.4999999 << 2;
    // -0.4 must give 0, the plain int, with no sign of any kind.
    QTest::newRow("-0.4 is a plain zero") << -0.4 << 0;
    // Adding 0.5 to this value and taking the floor would give 1, because the sum rounds to 1.0 as
    // a double; roundval must give 0.
    QTest::newRow("largest double below a half") << 0.49999999999999994 << 0;
    QTest::newRow("1016.5") << 1016.5 << 1017;
    QTest::newRow("1016.49") << 1016.49 << 1016;
    // The largest value that still rounds into an int.
    QTest::newRow("2147483647.4") << 2147483647.4 << 2147483647;
    QTest::newRow("-2147483647.4") << -2147483647.4 << -2147483647;
    QTest::newRow("zero") << 0.0 << 0;
}

void TestNumbers::roundvalHalvesAwayFromZero()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    const auto r = roundval(value);
    QVERIFY(r.has_value());
    QCOMPARE(*r, expected);
}

void TestNumbers::roundvalRefusesWhatDoesNotFit_data()
{
    QTest::addColumn<double>("value");

    // 2147483647.5 would round to 2^31, one past the largest int.
    QTest::newRow("2147483647.5") << 2147483647.5;
    QTest::newRow("-2147483647.5") << -2147483647.5;
    // The accepted range is symmetric: -2147483648 is refused, though an int can hold it.
    QTest::newRow("-2147483648") << -2147483648.0;
    // 1e300 and both infinities are far outside the range.
    QTest::newRow("1e300") << 1e300;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity();
    // NaN is refused rather than turned into a number.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
}

void TestNumbers::roundvalRefusesWhatDoesNotFit()
{
    QFETCH(double, value);
    QVERIFY(!roundval(value).has_value());
}

// The amounts of the selling-price questions: a number as written, or
// nothing, never a different number read from the front of the text.
void TestNumbers::decimalNumberTakesNothingElse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("number");
    const std::optional<double> none;

    // decimalNumber takes only optional sign and digits, with digits on both sides of any point.
    // Anything else gives nothing, unlike valnum, which reads what it can.
    QTest::newRow("whole") << QStringLiteral("500") << std::optional<double>(500);
    QTest::newRow("fraction") << QStringLiteral("12.25") << std::optional<double>(12.25);
    QTest::newRow("minus") << QStringLiteral("-50") << std::optional<double>(-50);
    QTest::newRow("plus") << QStringLiteral("+7.5") << std::optional<double>(7.5);
    QTest::newRow("empty") << QString() << none;
    QTest::newRow("a sign alone") << QStringLiteral("-") << none;
    QTest::newRow("point without digits after it") << QStringLiteral("5.") << none;
    QTest::newRow("point without digits before it") << QStringLiteral(".5") << none;
    QTest::newRow("thousands separator") << QStringLiteral("1,000") << none;
    QTest::newRow("exponent") << QStringLiteral("1e3") << none;
    // Even a leading blank is refused, though valnum skips blanks.
    QTest::newRow("blank around it") << QStringLiteral(" 5") << none;
    QTest::newRow("hexadecimal") << QStringLiteral("&H10") << none;
    // 400 nines overflow a double and give nothing, where valnum would give infinity.
    QTest::newRow("too large for a double") << QStringLiteral("9").repeated(400) << none;
}

void TestNumbers::decimalNumberTakesNothingElse()
{
    QFETCH(QString, text);
    QFETCH(std::optional<double>, number);
    // Comparing the optionals checks both whether a number came back and, if so, its exact value.
    QCOMPARE(decimalNumber(text), number);
}

QTEST_GUILESS_MAIN(TestNumbers)
#include "test_numbers.moc"
