// SPDX-License-Identifier: GPL-3.0-or-later
// The fees of one deal from a schedule: the engine's own lines, worked out
// exactly on the typed numbers and rounded half away from zero to the penny.
#include "calc_fixtures.h"
#include "core/calc/deal_fees.h"
#include "core/calc/engine.h"
#include "core/calc/request.h"

#include <QTest>

#include <cmath>
#include <random>

using namespace tarnwick;

namespace {

// Unwraps what DealFeeSchedule::read returned. If the variant holds a message, the test run stops
// at once through qFatal. The reference points into the caller's variant, so that variant must
// outlive every use of the schedule, as `read` does in fees() and in the engine loop.
const DealFeeSchedule &scheduleOf(const std::variant<DealFeeSchedule, QString> &read)
{
    if (const auto *message = std::get_if<QString>(&read))
        qFatal("the schedule does not read: %s", qPrintable(*message));
    return std::get<DealFeeSchedule>(read);
}

// Pennies as an amount to the penny: "12.35".
QString amountText(qint64 pennies)
{
    // Splits the pennies into whole pounds and a remainder padded to two digits, so 1235 gives
    // "12.35" and 5 gives "0.05". Callers here pass only values of zero or more.
    return QStringLiteral("%1.%2").arg(pennies / 100).arg(pennies % 100, 2, 10, QLatin1Char('0'));
}

// Writes commission, stamp duty and levy in that order, so one string comparison checks all three.
// An empty result, such as a fee too large to hold, prints as "none".
QString feesText(const std::optional<DealFees> &fees)
{
    if (!fees)
        return QStringLiteral("none");
    return amountText(fees->commission) + QLatin1Char(' ') + amountText(fees->stampDuty)
        + QLatin1Char(' ') + amountText(fees->levy);
}

// A short name for the fixture call that takes the default schedule and applies one lambda's
// changes to it, so that a row can alter just the fields it tests.
FeeSettings with(void (*change)(FeeSettings &))
{
    return test::defaultScheduleWith(change);
}

} // namespace

// Qt Test runs each private slot as a test. Each *_data slot builds a table whose rows feed the
// slot of the same name through QFETCH, one run per row.
class TestDealFees : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exactDecimal_data();
    void exactDecimal();
    void exactProducts_data();
    void exactProducts();
    void fees_data();
    void fees();
    void scheduleThatFailsItsRules();
    void theEngineWhereItsDoublesAreClear();
};

// `factor` multiplies the read number and `shift` is added to its power of ten. In the first row,
// 1.00 × 123450 is 123450.00; shifted by -2 it becomes 1234.5, which rounds half away from zero to
// 1235.
void TestDealFees::exactDecimal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("factor");
    QTest::addColumn<qint64>("shift");
    QTest::addColumn<QString>("rounded"); // "none" when it does not fit

    QTest::newRow("1 % of 1234.50 in pennies: 12.345 rounds up")
        << QStringLiteral("1.00") << qint64(123450) << qint64(-2) << QStringLiteral("1235");
    QTest::newRow("half away from zero below zero")
        << QStringLiteral("-12.345") << qint64(100) << qint64(0) << QStringLiteral("-1235");
    QTest::newRow("just below a half") << QStringLiteral("0.4999999999999999999999") << qint64(1)
                                       << qint64(0) << QStringLiteral("0");
    // 0.5e1 reads as 5. Multiplied by 1000 it is 5000, and shifted by -2 it gives exactly 50.
    QTest::newRow("an exponent") << QStringLiteral("0.5e1") << qint64(1000) << qint64(-2)
                                 << QStringLiteral("50");
    QTest::newRow("hexadecimal") << QStringLiteral("&HFF") << qint64(1) << qint64(0)
                                 << QStringLiteral("255");
    QTest::newRow("more digits than a double") << QStringLiteral("9.9999999999999999999")
                                               << qint64(1) << qint64(0) << QStringLiteral("10");
    // rounded() returns an empty optional when the whole number will not fit in a qint64. The row
    // "one beyond it" reaches this because its half rounds away, past the largest value, to one
    // more.
    QTest::newRow("beyond 64 bits")
        << QStringLiteral("1e300") << qint64(1) << qint64(0) << QStringLiteral("none");
    // 1e-400 lies below the smallest double, yet it stays an exact, nonzero value. Times 1e9 it is
    // still far under a half, so it rounds to 0.
    QTest::newRow("far below a penny")
        << QStringLiteral("1e-400") << qint64(1000000000) << qint64(0) << QStringLiteral("0");
    QTest::newRow("the largest whole number") << QStringLiteral("9223372036854775807") << qint64(1)
                                              << qint64(0) << QStringLiteral("9223372036854775807");
    QTest::newRow("one beyond it") << QStringLiteral("9223372036854775807.5") << qint64(1)
                                   << qint64(0) << QStringLiteral("none");
}

void TestDealFees::exactDecimal()
{
    QFETCH(QString, text);
    QFETCH(qint64, factor);
    QFETCH(qint64, shift);
    QFETCH(QString, rounded);
    // The row's steps run in order: read the digits, multiply, move the exponent, round. Only the
    // last step can fail.
    const auto r = ExactDecimal::of(valnumDigits(text)).times(factor).shifted(shift).rounded();
    QCOMPARE(r ? QString::number(*r) : QStringLiteral("none"), rounded);

    // Order agrees with the value's.
    const ExactDecimal a = ExactDecimal::of(valnumDigits(u"1e-400"));
    // A value too small for a double must still compare with the right sign against the default
    // ExactDecimal, which these checks treat as zero.
    const ExactDecimal b = ExactDecimal::of(valnumDigits(u"-1e-400"));
    QCOMPARE(compare(a, ExactDecimal()), 1);
    QCOMPARE(compare(b, ExactDecimal()), -1);
    // As the cases use it, the three-argument constructor takes a negative flag, a digit string
    // and a power of ten. So "1199", -2 is 11.99, and the trailing zero of 11.990 changes nothing
    // in the comparison.
    QCOMPARE(
        compare(ExactDecimal::of(valnumDigits(u"11.990")), ExactDecimal(false, "1199", -2)), 0);
    QCOMPARE(
        compare(ExactDecimal::of(valnumDigits(u"11.99")), ExactDecimal(false, "11991", -3)), -1);
    QCOMPARE(compare(ExactDecimal(12), ExactDecimal(false, "119999", -4)), 1);
}

void TestDealFees::exactProducts_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("product"); // as text() writes it

    // text() writes the digits with trailing zeros moved into the exponent. 1000 × 4.015 is
    // 4015e0, -2.5 × 4 = -10 is -1e1, and 255 × 1.5 = 382.5 is 3825e-1. Zero is written "0", with
    // no exponent.
    QTest::newRow("units times a price") << u"1000"_qs << u"4.015"_qs << u"4015e0"_qs;
    QTest::newRow("a tenth times a tenth") << u"0.1"_qs << u"0.1"_qs << u"1e-2"_qs;
    QTest::newRow("signs") << u"-2.5"_qs << u"4"_qs << u"-1e1"_qs;
    QTest::newRow("hexadecimal") << u"&HFF"_qs << u"1.5"_qs << u"3825e-1"_qs;
    QTest::newRow("nothing") << u"0"_qs << u"12.5"_qs << u"0"_qs;
    // Limbs of nine digits carried across: 999999999999999999 squared.
    QTest::newRow("carries across the limbs")
        << u"999999999999999999"_qs << u"999999999999999999"_qs
        << u"999999999999999998000000000000000001e0"_qs;
    QTest::newRow("more digits than 64 bits")
        << u"123456789012345678901234567890"_qs << u"0.000000000000000000001"_qs
        << u"12345678901234567890123456789e-20"_qs;
}

void TestDealFees::exactProducts()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, product);
    const ExactDecimal x = ExactDecimal::of(valnumDigits(a));
    const ExactDecimal y = ExactDecimal::of(valnumDigits(b));
    // Both orders are checked, so the multiplication must give the same text either way round.
    QCOMPARE(QString::fromStdString(x.times(y).text()), product);
    QCOMPARE(QString::fromStdString(y.times(x).text()), product);
}

void TestDealFees::fees_data()
{
    QTest::addColumn<FeeSettings>("schedule");
    QTest::addColumn<bool>("buy");
    QTest::addColumn<qint64>("value"); // pennies
    QTest::addColumn<QString>("fees"); // commission, stamp duty, levy

    // The default schedule's rows fit a 1% rate held between 11.99 and 39.99, with 0.5% stamp duty
    // on buys only. For 500.00 the rate gives 5.00, so the minimum 11.99 applies, and stamp duty
    // is 2.50.
    const FeeSettings normal = test::defaultSchedule();
    QTest::newRow("the minimum") << normal << true << qint64(50000)
                                 << QStringLiteral("11.99 2.50 0.00");
    QTest::newRow("the rate, 12.345 rounded up, not down as doubles do")
        << normal << true << qint64(123450) << QStringLiteral("12.35 6.17 0.00");
    QTest::newRow("the rate on a sale: no stamp duty")
        << normal << false << qint64(123450) << QStringLiteral("12.35 0.00 0.00");
    QTest::newRow("the maximum") << normal << true << qint64(500000)
                                 << QStringLiteral("39.99 25.00 0.00");
    // The levy of 0.25 starts only above 10000.00. 1000000 pennies is exactly 10000.00, so it has
    // none, while 1000001 pennies is charged.
    QTest::newRow("exactly 10000: no levy")
        << normal << false << qint64(1000000) << QStringLiteral("39.99 0.00 0.00");
    QTest::newRow("10000.01: the levy")
        << normal << false << qint64(1000001) << QStringLiteral("39.99 0.00 0.25");
    // 0.5% of 10000.01 is 50.00005, and its 0.005 pennies round down to 50.00.
    QTest::newRow("a buy of 10000.01: stamp duty 50.00005")
        << normal << true << qint64(1000001) << QStringLiteral("39.99 50.00 0.25");
    // 0.5% of 1.01 is 0.00505, or 0.505 pennies, which rounds to one penny.
    QTest::newRow("stamp duty of half a penny rounds up")
        << normal << true << qint64(101) << QStringLiteral("11.99 0.01 0.00");

    const FeeSettings flat = test::flatSchedule();
    QTest::newRow("flat fee") << flat << true << qint64(500000)
                              << QStringLiteral("12.00 25.00 0.00");
    const FeeSettings flatMax = test::flatWithMaximum();
    // Below the maximum the flat 12.00 is charged. From 30.00 on, the maximum of 30.00 replaces
    // it.
    QTest::newRow("flat fee below the maximum")
        << flatMax << false << qint64(2999) << QStringLiteral("12.00 0.00 0.00");
    QTest::newRow("flat fee: the maximum from the maximum on")
        << flatMax << false << qint64(3000) << QStringLiteral("30.00 0.00 0.00");
    // With the rate and the flat fee off and the minimum on, the minimum is
    // charged below the maximum, as the engine does.
    const FeeSettings minimumOnly = with([](FeeSettings &f) {
        f.chkCommission = false;
        f.txtMax = QStringLiteral("30");
    });
    // Stamp duty on 29.99 is 0.14995, which rounds to 0.15.
    QTest::newRow("no rate: the minimum below the maximum")
        << minimumOnly << true << qint64(2999) << QStringLiteral("11.99 0.15 0.00");
    QTest::newRow("no rate: the maximum from it on")
        << minimumOnly << true << qint64(3000) << QStringLiteral("30.00 0.15 0.00");
    QTest::newRow("a levy of half a penny rounds up")
        << with([](FeeSettings &f) { f.txtPTM = QStringLiteral("0.5"); }) << false
        << qint64(2000000) << QStringLiteral("39.99 0.00 0.01");
    // Typed values may carry exponents: 0.2e1 is a 2% rate and 1E3 a maximum of 1000. So 2% of
    // 1234.50, that is 24.69, is charged uncapped.
    QTest::newRow("the typed numbers' exponents") << with([](FeeSettings &f) {
        f.txtCommission = QStringLiteral("0.2e1");
        f.txtMax = QStringLiteral("1E3");
    }) << true << qint64(123450) << QStringLiteral("24.69 6.17 0.00");
    // On 1e14 pennies, a rate of 1e-9% gives exactly 1000 pennies, so the rate keeps its precision
    // at this size. Stamp duty is 5000000000.00.
    QTest::newRow("a rate of 1e-9 %") << with([](FeeSettings &f) {
        f.txtCommission = QStringLiteral("1e-9");
        f.chkMin = false;
        f.chkMax = false;
    }) << true << qint64(100000000000000)
                                      << QStringLiteral("10.00 5000000000.00 0.25");
    // A minimum of 1e300 makes the commission too large for a qint64. fees() then returns nothing
    // rather than a wrapped figure.
    QTest::newRow("a minimum no fee can hold") << with([](FeeSettings &f) {
        f.txtMin = QStringLiteral("1e300");
        f.txtMax = QStringLiteral("1e301");
    }) << true << qint64(100) << QStringLiteral("none");
}

void TestDealFees::fees()
{
    QFETCH(FeeSettings, schedule);
    QFETCH(bool, buy);
    QFETCH(qint64, value);
    QFETCH(QString, fees);
    // The read result is kept in a named local so the reference from scheduleOf stays valid
    // through the call.
    const auto read = DealFeeSchedule::read(schedule);
    QCOMPARE(
        feesText(scheduleOf(read).fees(buy ? DealAction::Buy : DealAction::Sell, value)), fees);
}

void TestDealFees::scheduleThatFailsItsRules()
{
    // A commission of 0 and a stamp duty of 101 break two rules at once. The expected text shows
    // that read reports both, joined by "; ", not just the first it meets.
    const auto read = DealFeeSchedule::read(test::defaultScheduleWith([](FeeSettings &f) {
        f.txtCommission = QStringLiteral("0");
        f.txtStamp = QStringLiteral("101");
    }));
    QCOMPARE(std::get<QString>(read),
        QStringLiteral("Error007: Stamp duty must lie between 0% and 100%; "
                       "Error009: Commission must be greater than 0% and less then 100%"));
}

// Where the engine's doubles lie far from a half penny, its figures rounded
// to the penny are the exact fees: the same lines, read the same way.
void TestDealFees::theEngineWhereItsDoublesAreClear()
{
    // The fixed seed makes each run draw the same values, so a failure can be repeated.
    std::mt19937 random(31);
    const FeeSettings schedules[] = { test::defaultSchedule(), test::flatSchedule(),
        test::flatWithMaximum(), test::rateWithoutMaximum(), with([](FeeSettings &f) {
            f.txtCommission = QStringLiteral("0.35");
            f.txtMin = QStringLiteral("2.5");
            f.txtMax = QStringLiteral("95");
            f.txtStamp = QStringLiteral("1.5");
            f.txtPTM = QStringLiteral("100");
        }) };
    int compared = 0;
    for (const FeeSettings &fees : schedules) {
        const auto read = DealFeeSchedule::read(fees);
        const DealFeeSchedule &schedule = scheduleOf(read);
        for (int i = 0; i < 20000; ++i) {
            // Values run from one penny to 100000.00 and are given to the engine in pounds, as
            // doubles.
            const auto value = std::uniform_int_distribution<qint64>(1, 10000000)(random);
            CalcInputs in = findvals(fees, 1, double(value) / 100, double(value) / 100);
            const auto r = calcvals(in);
            QVERIFY(r);
            // The engine's levytotal is halved above 10000.00 and divided by 1 otherwise, and each
            // result is set against the levy of a single deal. The later check also requires buy
            // and sell to carry the same levy.
            const double engine[] = { r->buycomm, r->stampduty, saleCommission(*r),
                r->levytotal / (value > 1000000 ? 2 : 1) };
            bool clear = true;
            for (const double v : engine) {
                const double pennies = v * 100;
                // The cut-off is distance from a half penny. 617.25 pennies is 0.25 from the half
                // and is kept, while 1234.5 pennies is 0 from it and skipped, because a double's
                // error there could round either way.
                clear = clear && std::fabs(pennies - std::floor(pennies) - 0.5) > 1e-6;
            }
            if (!clear)
                continue;
            ++compared;
            const auto buy = schedule.fees(DealAction::Buy, value);
            const auto sell = schedule.fees(DealAction::Sell, value);
            // Each engine figure is rounded half away from zero to the penny, the same rule the
            // exact side uses.
            const auto penny = [](double v) { return qint64(roundHalfAway(v * 100)); };
            const QString at = QStringLiteral("value %1").arg(amountText(value));
            QVERIFY2(buy->commission == penny(engine[0]), qPrintable(at));
            QVERIFY2(buy->stampDuty == penny(engine[1]), qPrintable(at));
            QVERIFY2(sell->commission == penny(engine[2]), qPrintable(at));
            QVERIFY2(buy->levy == penny(engine[3]) && sell->levy == buy->levy, qPrintable(at));
        }
    }
    // Five schedules of 20000 draws make 100000 tries. At most a tenth may be skipped as too near
    // a half, so most of the ground is compared.
    QVERIFY(compared > 90000);
}

// Supplies main() with a non-GUI application object, so the tests run without a display.
QTEST_GUILESS_MAIN(TestDealFees)
#include "test_deal_fees.moc"
