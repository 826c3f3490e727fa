// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc_fixtures.h"
#include "core/calc/engine.h"
#include "core/calc/fee_schedule.h"
#include "core/calc/price_answers.h"
#include "core/calc/request.h"
#include "core/calc/solver.h"
#include "core/calc/solver_detail.h"

#include <QLocale>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>

using namespace tarnwick;
using tarnwick::test::defaultSchedule;
using tarnwick::test::defaultScheduleWith;
using tarnwick::test::flatSchedule;
using tarnwick::test::flatWithMaximum;
using tarnwick::test::rateWithoutMaximum;

Q_DECLARE_METATYPE(tarnwick::PriceTarget)

// QVERIFY2 with a message made only when the check fails: the property
// tests check millions of prices.
#define VERIFY_OR_SAY(condition, message)                                                          \
    do {                                                                                           \
        if (!(condition))                                                                          \
            QFAIL(qPrintable(message));                                                            \
    } while (false)

class TestSolver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void answers_data();
    void answers();
    void answersOfATrade_data();
    void answersOfATrade();
    void reportEstimateLoses_data();
    void reportEstimateLoses();
    void noFiguresReachNoTarget_data();
    void noFiguresReachNoTarget();
    void lastBitsDecide_data();
    void lastBitsDecide();
    void randomSchedules();
    void figuresThroughoutIsNeverWrong();
    void runs_data();
    void runs();
    void sweep_data();
    void sweep();
    void sweepKeepsItsStorage();
};

namespace {

constexpr std::int32_t kTop = 2147483647;
constexpr double infinity = std::numeric_limits<double>::infinity();

// calcvals at k thousandths: the engine alone.
std::optional<CalcResults> figuresAt(CalcInputs in, std::int32_t k)
{
    in.endprice = k / 1000.0;
    return calcvals(in);
}

// The target as the answers are defined, on the engine's figures.
bool reaches(const CalcInputs &in, std::int32_t k, const PriceTarget &target)
{
    const auto r = figuresAt(in, k);
    if (!r)
        return false;
    switch (target.kind) {
    case TargetKind::BreakEven:
        return r->netprofit >= 0;
    case TargetKind::Profit:
        return r->netprofit >= target.amount;
    case TargetKind::Recovered:
        return r->recovered >= target.amount;
    case TargetKind::Margin:
        break;
    }
    return r->netprofit / r->amountrisked >= target.amount / 100;
}

// The answer found the slow way: down from kLast while every price reaches.
std::optional<std::int32_t> scanned(
    const CalcInputs &in, const PriceTarget &target, std::int32_t kLast)
{
    if (!reaches(in, kLast, target))
        return std::nullopt;
    std::int32_t k = kLast;
    while (k > 0 && reaches(in, k - 1, target))
        --k;
    return k;
}

CalcInputs tradeOf(const FeeSettings &fees, double units, double purchase)
{
    return findvals(fees, units, purchase, 0);
}

PriceTarget breakEven()
{
    return PriceTarget { TargetKind::BreakEven, 0 };
}
PriceTarget profit(double amount)
{
    return PriceTarget { TargetKind::Profit, amount };
}
PriceTarget margin(double percent)
{
    return PriceTarget { TargetKind::Margin, percent };
}
PriceTarget recovered(double amount)
{
    return PriceTarget { TargetKind::Recovered, amount };
}

FeeSettings fullCommission(bool withMaximum)
{
    return defaultScheduleWith([withMaximum](FeeSettings &f) {
        f.txtCommission = QStringLiteral("100");
        f.chkMax = withMaximum;
    });
}
// Nothing charged at all.
FeeSettings noFees()
{
    FeeSettings f;
    f.txtFlat = QStringLiteral("0");
    return f;
}

bool sameFigures(const std::optional<CalcResults> &a, const std::optional<CalcResults> &b)
{
    static_assert(sizeof(CalcResults) == 14 * sizeof(double));
    return a.has_value() == b.has_value()
        && (!a || std::memcmp(&*a, &*b, sizeof(CalcResults)) == 0);
}

QString describe(const CalcInputs &in, const PriceTarget &target)
{
    return QStringLiteral("units %1 purchase %2 commission %3 minimum %4 maximum %5 stamp %6 "
                          "ptm %7 target %8 %9")
        .arg(in.numunits, 0, 'g', 17)
        .arg(in.startprice, 0, 'g', 17)
        .arg(in.commission, 0, 'g', 17)
        .arg(in.minimum, 0, 'g', 17)
        .arg(in.maximum, 0, 'g', 17)
        .arg(in.stamp, 0, 'g', 17)
        .arg(in.ptm, 0, 'g', 17)
        .arg(static_cast<int>(target.kind))
        .arg(target.amount, 0, 'g', 17);
}

// Schedules and trades of every kind, from the everyday to the absurd, read
// as the fee panel's texts are.
class RandomTrades
{
public:
    explicit RandomTrades(std::uint64_t seed)
        : m_random(seed)
    { }

    CalcInputs next()
    {
        for (;;) {
            const bool wild = chance(0.1);
            FeeSettings f;
            f.chkCommission = chance(0.8);
            f.txtCommission = chance(0.1) ? QStringLiteral("100")
                                          : text(wild ? logUniform(-6, 2) : uniform(0.01, 5), 3);
            f.chkMin = chance(0.7);
            f.txtMin = text(wild ? logUniform(-3, 12) : uniform(0, 50), 2);
            f.chkFlat = chance(0.2);
            f.txtFlat = text(wild ? logUniform(-3, 12) : uniform(0, 30), 2);
            f.chkMax = chance(0.7);
            f.txtMax = text(valnum(f.chkFlat ? f.txtFlat : f.txtMin)
                    + (wild ? logUniform(-3, 12) : uniform(0, 100)),
                2);
            f.chkStamp = chance(0.7);
            f.txtStamp = text(uniform(0, chance(0.05) ? 100 : 2), 3);
            f.chkPTM = chance(0.7);
            f.txtPTM = text(wild ? logUniform(-3, 14) : uniform(0, 100), 0);
            const double units = chance(0.6) ? std::floor(logUniform(0, 5))
                                             : logUniform(wild ? -9 : -3, wild ? 12 : 6);
            const double purchase
                = std::round(logUniform(wild ? -9 : -3, wild ? 7 : 4) * 1000) / 1000;
            const CalcInputs in = findvals(f, units, purchase, 0);
            if (validate(in).empty())
                return in;
        }
    }

    PriceTarget target()
    {
        const double pick = uniform(0, 1);
        if (pick < 0.4)
            return breakEven();
        if (pick < 0.6)
            return profit(chance(0.1) ? -logUniform(0, 9) : uniform(-1000, 1000));
        if (pick < 0.8)
            return recovered(chance(0.1) ? logUniform(0, 9) : uniform(-100, 50000));
        return margin(uniform(-110, 110));
    }

    std::int32_t upTo(std::int32_t last) { return between(0, last); }
    std::int32_t between(std::int32_t first, std::int32_t last)
    {
        return std::uniform_int_distribution<std::int32_t>(first, last)(m_random);
    }

private:
    bool chance(double p) { return uniform(0, 1) < p; }
    double uniform(double a, double b)
    {
        return std::uniform_real_distribution<double>(a, b)(m_random);
    }
    double logUniform(double a, double b) { return std::pow(10.0, uniform(a, b)); }
    static QString text(double v, int decimals) { return QString::number(v, 'f', decimals); }

    std::mt19937_64 m_random;
};

} // namespace

void TestSolver::initTestCase()
{
    QLocale::setDefault(QLocale::c());
}

void TestSolver::answers_data()
{
    QTest::addColumn<FeeSettings>("fees");
    QTest::addColumn<double>("units");
    QTest::addColumn<double>("purchase");
    QTest::addColumn<PriceTarget>("target");
    QTest::addColumn<int>("expected"); // k, or -1 for no answer
    // A lower price that reaches the target too, though prices above it do
    // not; -1 when there is none to show.
    QTest::addColumn<int>("trap");

    const FeeSettings schedule = defaultSchedule();
    QTest::newRow("break-even, 20000 at 1")
        << schedule << 20000.0 << 1.0 << breakEven() << 1010 << -1;
    // 1.013 breaks even at a sale of exactly 10000; above it the levy is due.
    QTest::newRow("break-even, 10000 at 1")
        << schedule << 10000.0 << 1.0 << breakEven() << 1014 << -1;
    QTest::newRow("break-even, 1000 at 5")
        << schedule << 1000.0 << 5.0 << breakEven() << 5105 << -1;
    QTest::newRow("break-even, 1 at 12000")
        << schedule << 1.0 << 12000.0 << breakEven() << 12140480 << -1;
    // Risked 9959.943. A sale of 10000 (at 100) brings 9960.01; one of
    // 10000.1 brings 9959.86 after the levy; 10000.2 brings 9959.96.
    QTest::newRow("levy drop: breaks even at a sale of 10000, not just above")
        << schedule << 100.0 << 98.706 << breakEven() << 100002 << 100000;
    // Risked 17.025. Below a sale of 30 the fee is 12, from 30 on it is 30:
    // 29.99 brings 17.99, 30 brings 0; 47.03 brings 17.03.
    QTest::newRow("flat fee with a maximum: the fee jumps at a sale of 30")
        << flatWithMaximum() << 10.0 << 0.5 << breakEven() << 4703 << 2999;
    // Risked (10 + 11.99) + 0.05 = 22.040000000000003 in doubles, so the
    // sale of 62.03, which brings 22.04, still loses a little.
    QTest::newRow("100 % commission: only the maximum's band recovers")
        << fullCommission(true) << 10.0 << 1.0 << breakEven() << 6204 << -1;
    QTest::newRow("100 % commission without a maximum never breaks even")
        << fullCommission(false) << 10.0 << 1.0 << breakEven() << -1 << -1;
    // Risked 5064.99: recovered 5014.99 or more, a sale of 5054.98.
    QTest::newRow("a loss of 50 allowed") << schedule << 1000.0 << 5.0 << profit(-50) << 5055 << -1;
    QTest::newRow("any loss allowed: from 0")
        << schedule << 1000.0 << 5.0 << profit(-1e6) << 0 << -1;
    QTest::newRow("a profit of 500") << schedule << 1000.0 << 5.0 << profit(500) << 5605 << -1;
    QTest::newRow("a profit beyond the largest price")
        << schedule << 10.0 << 1.0 << profit(1e9) << -1 << -1;
    // At a rate this small the estimate's bounds at the lowest prices of
    // the maximum's run reach from a loss to beyond any price.
    const FeeSettings tinyRate = defaultScheduleWith([](FeeSettings &f) {
        f.txtCommission = QStringLiteral("5.4228096787193607e-09");
        f.chkMin = f.chkStamp = false;
        f.txtMax = QStringLiteral("31.950871424187934");
        f.txtPTM = QStringLiteral("0.1360048689547648");
    });
    QTest::newRow("96 billion units at a rate of 0.0000000054 %")
        << tinyRate << 96149133140.596359 << 4.155 << breakEven() << 4156 << -1;
    // 10 % of 5064.99 is 506.499: a sale of 5611.479 or more.
    QTest::newRow("a margin of 10 %") << schedule << 1000.0 << 5.0 << margin(10) << 5612 << -1;
    // Recovered at least nothing: a sale of 11.99 or more.
    QTest::newRow("a margin of -100 %") << schedule << 1000.0 << 5.0 << margin(-100) << 12 << -1;
    // The sale alone must bring a cost paid elsewhere (a holding's pool):
    // the amount risked by 20000 at 1 gives that trade's break-even.
    QTest::newRow("recovered: 20140.24 back from 20000 units")
        << schedule << 20000.0 << 1.0 << recovered(20140.24) << 1010 << -1;
    // 9959.943 back from 100 units: a sale of 10000 brings 9960.01, one of
    // 10000.1 only 9959.86 after the levy.
    QTest::newRow("recovered: the levy drop")
        << schedule << 100.0 << 98.706 << recovered(9959.943) << 100002 << 100000;
    QTest::newRow("recovered: nothing at all, from 11.99")
        << schedule << 1000.0 << 5.0 << recovered(0) << 12 << -1;
}

void TestSolver::answers()
{
    QFETCH(FeeSettings, fees);
    QFETCH(double, units);
    QFETCH(double, purchase);
    QFETCH(PriceTarget, target);
    QFETCH(int, expected);
    QFETCH(int, trap);

    const CalcInputs in = tradeOf(fees, units, purchase);
    QVERIFY(validate(in).empty());
    const auto answer = solveSellingPrice(in, target);
    QCOMPARE(answer.value_or(-1), expected);
    if (answer) {
        QVERIFY(reaches(in, *answer, target));
        QVERIFY(*answer == 0 || !reaches(in, *answer - 1, target));
        const std::int64_t last = std::min<std::int64_t>(std::int64_t { *answer } + 3000, kTop);
        for (std::int64_t k = *answer + 1; k <= last; ++k)
            VERIFY_OR_SAY(reaches(in, static_cast<std::int32_t>(k), target), QString::number(k));
    } else {
        QVERIFY(!reaches(in, kTop, target));
    }
    if (trap >= 0) {
        QVERIFY(trap < expected);
        QVERIFY(reaches(in, trap, target));
    }
}

// The answers as the windows and the command line ask for them, of a trade
// typed under a schedule. A maximum switched off is no maximum: the
// engine's stand-in of 99999999999 would make every sale worth that much
// lose, and a trade of more than 46,566 units without a rate would break
// even only above it (810005.266 for 123456 units at 0.0812).
void TestSolver::answersOfATrade_data()
{
    QTest::addColumn<FeeSettings>("fees");
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("purchase");
    QTest::addColumn<PriceTarget>("target");
    QTest::addColumn<int>("expected"); // k, or -1 for no answer

    // Risked 10024.6272 + 50.123136 + 12 + 0.25; a sale at 0.081 is worth
    // 9999.936, at 0.082 10123.392, less 12 and the levy.
    QTest::newRow("flat fee, 123456 units at 0.0812")
        << flatSchedule() << u"123456"_qs << u"0.0812"_qs << breakEven() << 82;
    QTest::newRow("no fees, 123456 units at 0.0812")
        << noFees() << u"123456"_qs << u"0.0812"_qs << breakEven() << 82;
    QTest::newRow("no fees, a profit of 1000 on 1000000 units at 0.5")
        << noFees() << u"1000000"_qs << u"0.5"_qs << profit(1000) << 501;
    // The answers the top price gave before are kept where a maximum is
    // typed, or the trade is too small to reach the stand-in.
    QTest::newRow("flat fee with a typed maximum: above its drop")
        << flatWithMaximum() << u"10"_qs << u"0.5"_qs << breakEven() << 4703;
    QTest::newRow("flat fee, 1000 units at 5")
        << flatSchedule() << u"1000"_qs << u"5"_qs << breakEven() << 5049;
    QTest::newRow("the rate without a maximum, 123456 units at 0.0812")
        << rateWithoutMaximum() << u"123456"_qs << u"0.0812"_qs << breakEven() << 84;
    QTest::newRow("a profit no sale below the stand-in makes")
        << noFees() << u"1000000"_qs << u"0.5"_qs << profit(1e12) << -1;
}

void TestSolver::answersOfATrade()
{
    QFETCH(FeeSettings, fees);
    QFETCH(QString, units);
    QFETCH(QString, purchase);
    QFETCH(PriceTarget, target);
    QFETCH(int, expected);

    const AnswerRequest request = answerRequest(readFeeSchedule(fees).inputs, units, purchase);
    QVERIFY(request.valid());
    QCOMPARE(answerPrice(request, target).value_or(-1), expected);
}

// The report's break-even is an estimate, and selling at it can lose.
void TestSolver::reportEstimateLoses_data()
{
    QTest::addColumn<double>("units");
    QTest::addColumn<int>("estimate");
    QTest::addColumn<QString>("netprofit"); // at the estimate, to 2 decimals
    QTest::addColumn<int>("exact");

    QTest::newRow("20000 at 1") << 20000.0 << 1009 << QStringLiteral("-0.48") << 1010;
    QTest::newRow("10000 at 1") << 10000.0 << 1013 << QStringLiteral("-0.23") << 1014;
}

void TestSolver::reportEstimateLoses()
{
    QFETCH(double, units);
    QFETCH(int, estimate);
    QFETCH(QString, netprofit);
    QFETCH(int, exact);

    const CalcInputs in = tradeOf(defaultSchedule(), units, 1);
    QVERIFY(figuresAt(in, 0)->breakeven == estimate / 1000.0);
    QCOMPARE(QString::number(figuresAt(in, estimate)->netprofit, 'f', 2), netprofit);
    QCOMPARE(solveSellingPrice(in, breakEven()).value_or(-1), exact);
}

// Where calcvals gives no figures, no target is reached, not even a loss of
// any size; here every price up to lastWithFigures has figures.
void TestSolver::noFiguresReachNoTarget_data()
{
    QTest::addColumn<FeeSettings>("fees");
    QTest::addColumn<double>("units");
    QTest::addColumn<double>("purchase");
    QTest::addColumn<int>("lastWithFigures");

    // Risked 1e-305: the margin of a sale above 1797.693 overflows.
    QTest::newRow("a margin beyond a double") << noFees() << 1.0 << 1e-305 << 1797693;
    // The sale's commission is the whole sale, and the break-even estimate
    // grows with it until it cannot be rounded.
    QTest::newRow("a break-even estimate beyond 2147483.647")
        << fullCommission(false) << 10.0 << 1.0 << 2147479189;
}

void TestSolver::noFiguresReachNoTarget()
{
    QFETCH(FeeSettings, fees);
    QFETCH(double, units);
    QFETCH(double, purchase);
    QFETCH(int, lastWithFigures);

    const CalcInputs in = tradeOf(fees, units, purchase);
    QVERIFY(validate(in).empty());
    QVERIFY(figuresAt(in, lastWithFigures).has_value());
    QVERIFY(!figuresAt(in, lastWithFigures + 1).has_value());

    const PriceTarget anyLoss = profit(-1e15);
    QCOMPARE(solveSellingPrice(in, anyLoss, lastWithFigures).value_or(-1), 0);
    QCOMPARE(solveSellingPrice(in, anyLoss, lastWithFigures + 1).value_or(-1), -1);
    QCOMPARE(solveSellingPrice(in, anyLoss).value_or(-1), -1);
    QCOMPARE(solveSellingPrice(in, margin(-1e9)).value_or(-1), -1);
}

// Trades whose break-even estimate lies within a few billionths of
// 2147483.6475 at every price of a run: whether a price has figures turns
// on the last bits of feestotal or of the estimated sale value, and the
// figures come and go from price to price.
void TestSolver::lastBitsDecide_data()
{
    QTest::addColumn<FeeSettings>("fees");
    QTest::addColumn<double>("units");
    QTest::addColumn<double>("purchase");
    QTest::addColumn<int>("kLast");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("figuresComeAndGo"); // among the 20000 prices up to kLast

    // A rate of 3.825 % without a maximum: the minimum's run ends at a sale
    // of 1297.777, and the purchase's fees (about 78000) move feestotal's
    // last bits.
    const FeeSettings ownRate = defaultScheduleWith([](FeeSettings &f) {
        f.chkMax = false;
        f.txtCommission = QStringLiteral("3.825");
        f.txtMin = QStringLiteral("49.64");
        f.txtStamp = QStringLiteral("0.094");
        f.txtPTM = QStringLiteral("3");
    });
    QTest::newRow("a few units, the minimum's run")
        << ownRate << 1.0 << 1990364.2863879465 << 1297777 << 1297768 << true;
    QTest::newRow("one double lower: figures at every price")
        << ownRate << 1.0 << std::nextafter(1990364.2863879465, 0.0) << 1297777 << 0 << false;
    // 994 units at the maximum: the estimated sale value lies just under
    // 2^31, the purchase's fees and it add up to more, and which of two
    // values the sum rounds to turns on the value's last bit.
    const auto stamp = [](const char *text) {
        return defaultScheduleWith([text](FeeSettings &f) { f.txtStamp = QLatin1String(text); });
    };
    QTest::newRow("994 units at the maximum, stamp duty 0.712 %")
        << stamp("0.712") << 994.0 << 2132301.5792896622 << kTop << kTop << true;
    QTest::newRow("994 units at the maximum, stamp duty 0.977 %")
        << stamp("0.977") << 994.0 << 2126705.6523111253 << kTop << kTop - 2 << true;
}

void TestSolver::lastBitsDecide()
{
    QFETCH(FeeSettings, fees);
    QFETCH(double, units);
    QFETCH(double, purchase);
    QFETCH(int, kLast);
    QFETCH(int, expected);
    QFETCH(bool, figuresComeAndGo);

    const CalcInputs in = tradeOf(fees, units, purchase);
    QVERIFY(validate(in).empty());
    int changes = 0;
    for (std::int32_t k = kLast - 20000; k < kLast; ++k)
        changes += figuresAt(in, k).has_value() != figuresAt(in, k + 1).has_value();
    QCOMPARE(changes > 100, figuresComeAndGo);

    const PriceTarget anyLoss = profit(-1e15);
    QCOMPARE(scanned(in, anyLoss, kLast).value_or(-1), expected);
    QCOMPARE(solveSellingPrice(in, anyLoss, kLast).value_or(-1), expected);
}

// Seeded: the answer reaches the target at k and at higher prices (a
// stretch above it, the runs' ends, random ones, the largest) and fails at
// k - 1; no answer means the largest price fails. Over a small range of
// prices the answer is also found by scanning. The runs cover the prices
// with the engine's own branch at their ends, and net profit does not fall
// within them.
void TestSolver::randomSchedules()
{
    RandomTrades random(19);
    int answered = 0;
    for (int i = 0; i < 3000; ++i) {
        const CalcInputs in = random.next();
        const PriceTarget target = random.target();
        const auto what = [&] { return describe(in, target); };
        const auto at = [&](std::int32_t k) { return what() + QStringLiteral(" at %1").arg(k); };

        const auto answer = solveSellingPrice(in, target);
        const std::vector<PriceRun> runs = priceRuns(in);
        if (answer) {
            ++answered;
            const std::int32_t k = *answer;
            VERIFY_OR_SAY(reaches(in, k, target), what());
            VERIFY_OR_SAY(k == 0 || !reaches(in, k - 1, target), what());
            std::vector<std::int32_t> higher { kTop };
            for (std::int32_t j = 1; j <= 200 && j <= kTop - k; ++j)
                higher.push_back(k + j);
            for (int j = 0; j < 30; ++j)
                higher.push_back(random.between(k, kTop));
            for (const PriceRun &run : runs) {
                for (const std::int32_t end : { run.kFirst, run.kLast })
                    if (end >= k)
                        higher.push_back(end);
            }
            for (const std::int32_t h : higher)
                VERIFY_OR_SAY(reaches(in, h, target), at(h));
        } else {
            VERIFY_OR_SAY(!reaches(in, kTop, target), what());
        }

        const std::int32_t kLast = random.upTo(20000);
        VERIFY_OR_SAY(solveSellingPrice(in, target, kLast) == scanned(in, target, kLast),
            what() + QStringLiteral(" up to %1").arg(kLast));

        VERIFY_OR_SAY(
            !runs.empty() && runs.front().kFirst == 0 && runs.back().kLast == kTop, what());
        for (std::size_t r = 0; r < runs.size(); ++r) {
            const PriceRun &run = runs[r];
            VERIFY_OR_SAY(run.kFirst <= run.kLast, what());
            if (r > 0) {
                VERIFY_OR_SAY(run.kFirst == runs[r - 1].kLast + 1, what());
                VERIFY_OR_SAY(
                    run.commission != runs[r - 1].commission || run.levy != runs[r - 1].levy,
                    what());
            }
            std::vector<std::int32_t> ks { run.kFirst, run.kLast };
            for (int j = 0; j < 4; ++j)
                ks.push_back(random.between(run.kFirst, run.kLast));
            std::sort(ks.begin(), ks.end());
            std::optional<double> previous;
            for (const std::int32_t k : ks) {
                const auto f = figuresAt(in, k);
                if (!f)
                    continue;
                const CommissionBand band = f->sellvalue < f->lowband ? CommissionBand::Minimum
                    : f->sellvalue < f->highband                      ? CommissionBand::Rate
                                                                      : CommissionBand::Maximum;
                VERIFY_OR_SAY(band == run.commission && (f->sellvalue > 10000) == run.levy, at(k));
                VERIFY_OR_SAY(!previous || f->netprofit >= *previous, at(k));
                previous = f->netprofit;
            }
        }
    }
    // Most targets are reachable; a test that never saw an answer would
    // prove little.
    QVERIFY(answered > 2000);
}

// Stretches of prices, many of them where the figures end or come and go,
// each checked price by price wherever it is said to have figures
// throughout: a wrong "throughout" would hide a price without figures.
void TestSolver::figuresThroughoutIsNeverWrong()
{
    RandomTrades random(2024);
    std::mt19937_64 pick(7);
    const auto uniform = [&pick](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(pick);
    };
    // The highest purchase price (less a few doubles) at which the trade
    // still has figures at k: there the break-even estimate lies within a
    // hair of 2147483.6475.
    const auto purchaseAtTheLimit = [&](CalcInputs &in, std::int32_t k) {
        double lo = 0;
        double hi = 3e6;
        for (int step = 0; step < 200; ++step) {
            in.startprice = (lo + hi) / 2;
            (figuresAt(in, k) ? lo : hi) = in.startprice;
        }
        in.startprice = lo;
        for (int down = random.upTo(3); down > 0; --down)
            in.startprice = std::nextafter(in.startprice, 0.0);
    };
    int throughout = 0;
    int withEdge = 0;
    int closeToEdge = 0;
    int mixed = 0;
    for (int i = 0; i < 1200; ++i) {
        CalcInputs in = random.next();
        std::vector<PriceRun> runs = priceRuns(in);
        PriceRun run = runs[random.upTo(static_cast<std::int32_t>(runs.size()) - 1)];
        std::int32_t centre = -1;
        if (i % 3 == 1) {
            // A rate without a maximum: the break-even estimate grows with
            // the sale's commission, and the figures end at a price of the
            // rate's last run.
            in = findvals(defaultScheduleWith([&](FeeSettings &f) {
                f.chkMax = false;
                f.txtCommission = QString::number(uniform(0.1, 5), 'f', 3);
                f.txtMin = QString::number(uniform(0, 20), 'f', 2);
                f.txtStamp = QString::number(uniform(0, 1), 'f', 3);
                f.txtPTM = QString::number(uniform(0, 50), 'f', 0);
            }),
                random.between(1, 1000), 1, 0);
            runs = priceRuns(in);
            run = runs.back();
            purchaseAtTheLimit(in, random.between(run.kFirst, run.kLast));
        } else if (i % 3 == 2) {
            // The minimum or the maximum: the estimate stays the same but
            // for its roundings, so at the limit figures come and go. Half
            // the trades are a few units paying the rate without a maximum
            // (the purchase's large fees move feestotal's last bits), half
            // many units at the maximum. Just under 1000 units the estimated
            // sale value lies just under 2^31 and the purchase's fees put
            // their sum above it: two gaps, and the last bit of the value
            // decides.
            const bool fewUnits = i % 2 == 0;
            const double minimum = uniform(0, 50);
            in = findvals(defaultScheduleWith([&](FeeSettings &f) {
                f.chkMax = !fewUnits;
                f.txtCommission = QString::number(uniform(1, 5), 'f', 3);
                f.txtMin = QString::number(minimum, 'f', 2);
                f.txtMax = QString::number(minimum + uniform(0, 100), 'f', 2);
                f.txtStamp = QString::number(uniform(0, 1), 'f', 3);
                f.txtPTM = QString::number(uniform(0, 50), 'f', 0);
            }),
                fewUnits         ? random.between(1, 3)
                    : i % 4 == 1 ? random.between(990, 1000)
                                 : random.between(10, 100),
                1, 0);
            runs = priceRuns(in);
            std::vector<PriceRun> flat;
            std::copy_if(runs.begin(), runs.end(), std::back_inserter(flat),
                [](const PriceRun &r) { return r.commission != CommissionBand::Rate; });
            run = fewUnits ? flat.front() : flat.back();
            centre = random.between(run.kFirst, run.kLast);
            purchaseAtTheLimit(in, centre);
            // Figures come and go near the centre for some of the doubles
            // around that price (where feestotal's last bits decide the
            // estimate's): take the first such.
            const double limit = in.startprice;
            const std::int32_t from = std::max(run.kFirst, centre - 200);
            const std::int32_t to = std::min(run.kLast, centre + 200);
            for (int step = 0; step < 128; ++step) {
                in.startprice = limit;
                for (int n = 0; n < step / 2; ++n)
                    in.startprice = std::nextafter(in.startprice, step % 2 == 0 ? 0.0 : infinity);
                int withFigures = 0;
                for (std::int32_t k = from; k <= to; ++k)
                    withFigures += figuresAt(in, k).has_value();
                if (withFigures > 0 && withFigures <= to - from)
                    break;
            }
        }
        // Where the figures end in this run, if they do: the highest price
        // with figures below the run's last, found by halving.
        if (figuresAt(in, run.kFirst) && !figuresAt(in, run.kLast)) {
            std::int32_t lo = run.kFirst;
            std::int32_t hi = run.kLast;
            while (hi - lo > 1) {
                const std::int32_t mid = lo + (hi - lo) / 2;
                (figuresAt(in, mid) ? lo : hi) = mid;
            }
            if (centre < 0)
                centre = lo;
            ++withEdge;
        }
        if (centre < 0)
            centre = run.kLast;
        // Stretches that end at the centre or a little below it, and
        // stretches anywhere.
        for (int j = 0; j < 6; ++j) {
            const std::int32_t width = random.upTo(j < 3 ? 400 : 40);
            const std::int64_t end = j % 2 == 0
                ? std::int64_t { centre } - random.upTo(std::array { 0, 20, 2000 }[j / 2])
                : random.between(run.kFirst, run.kLast);
            const auto to
                = static_cast<std::int32_t>(std::clamp<std::int64_t>(end, run.kFirst, run.kLast));
            const auto from = static_cast<std::int32_t>(
                std::clamp<std::int64_t>(std::int64_t { to } - width, run.kFirst, run.kLast));
            int withFigures = 0;
            for (std::int64_t k = from; k <= to; ++k)
                withFigures += figuresAt(in, static_cast<std::int32_t>(k)).has_value();
            if (withFigures > 0 && withFigures <= to - from)
                ++mixed;
            if (!detail::figuresThroughout(in, run, from, to))
                continue;
            ++throughout;
            if (centre - to <= 20)
                ++closeToEdge;
            VERIFY_OR_SAY(withFigures == to - from + 1,
                describe(in, breakEven()) + QStringLiteral(" in %1..%2").arg(from).arg(to));
        }
    }
    // Not a test of nothing: many stretches were judged, many ended within
    // 20 prices of where the figures end, many had prices with and without.
    QVERIFY(throughout > 1000);
    QVERIFY(withEdge > 100);
    QVERIFY(closeToEdge > 100);
    QVERIFY(mixed > 30);
}

void TestSolver::runs_data()
{
    QTest::addColumn<FeeSettings>("fees");
    QTest::addColumn<double>("units");
    QTest::addColumn<int>("kLast");
    QTest::addColumn<QString>("expected");

    // Bands at sales of 1199 and 3999, the levy above 10000.
    QTest::newRow("20000 units, default schedule")
        << defaultSchedule() << 20000.0 << kTop
        << QStringLiteral("0-59 minimum, 60-199 rate, 200-500 maximum, "
                          "501-2147483647 maximum levy");
    QTest::newRow("up to a price inside the rate band")
        << defaultSchedule() << 20000.0 << 150 << QStringLiteral("0-59 minimum, 60-150 rate");
    QTest::newRow("one price") << defaultSchedule() << 20000.0 << 0
                               << QStringLiteral("0-0 minimum");
    // No maximum: the high band lies beyond the largest sale.
    QTest::newRow("the levy inside the rate band")
        << rateWithoutMaximum() << 1.0 << kTop
        << QStringLiteral("0-1198999 minimum, 1199000-10000000 rate, "
                          "10000001-2147483647 rate levy");
    // A low band of 0: a sale of 0 pays the rate already.
    QTest::newRow("no minimum")
        << defaultScheduleWith([](FeeSettings &f) { f.chkMin = false; }) << 1000.0 << kTop
        << QStringLiteral("0-3998 rate, 3999-10000 maximum, 10001-2147483647 maximum levy");
    QTest::newRow("flat fee with a maximum")
        << flatWithMaximum() << 10.0 << kTop
        << QStringLiteral("0-2999 minimum, 3000-1000000 maximum, 1000001-2147483647 maximum levy");
    QTest::newRow("no commission at all")
        << noFees() << 10.0 << kTop
        << QStringLiteral("0-1000000 minimum, 1000001-2147483647 minimum levy");
}

void TestSolver::runs()
{
    QFETCH(FeeSettings, fees);
    QFETCH(double, units);
    QFETCH(int, kLast);
    QFETCH(QString, expected);

    const CalcInputs in = tradeOf(fees, units, 1);
    QVERIFY(validate(in).empty());
    QStringList actual;
    for (const PriceRun &run : priceRuns(in, kLast)) {
        const char *band = run.commission == CommissionBand::Minimum ? "minimum"
            : run.commission == CommissionBand::Rate                 ? "rate"
                                                                     : "maximum";
        actual << QStringLiteral("%1-%2 %3%4")
                      .arg(run.kFirst)
                      .arg(run.kLast)
                      .arg(QLatin1String(band))
                      .arg(run.levy ? QStringLiteral(" levy") : QString());
    }
    QCOMPARE(actual.join(QStringLiteral(", ")), expected);
}

void TestSolver::sweep_data()
{
    QTest::addColumn<FeeSettings>("fees");
    QTest::addColumn<double>("units");
    QTest::addColumn<double>("purchase");
    QTest::addColumn<int>("kFrom");
    QTest::addColumn<int>("kTo");
    QTest::addColumn<int>("kStep");
    QTest::addColumn<QList<int>>("expected");

    const FeeSettings schedule = defaultSchedule();
    QTest::newRow("every price across the levy")
        << schedule << 10000.0 << 1.0 << 999 << 1002 << 1 << QList<int> { 999, 1000, 1001, 1002 };
    QTest::newRow("a step that passes the end")
        << schedule << 1000.0 << 5.0 << 0 << 1000 << 300 << QList<int> { 0, 300, 600, 900 };
    QTest::newRow("one price") << schedule << 1000.0 << 5.0 << 5105 << 5105 << 7
                               << QList<int> { 5105 };
    QTest::newRow("to below from")
        << schedule << 1000.0 << 5.0 << 5105 << 5104 << 1 << QList<int> {};
    QTest::newRow("a step of 0") << schedule << 1000.0 << 5.0 << 0 << 10 << 0 << QList<int> {};
    QTest::newRow("up to the largest price") << schedule << 1.0 << 12000.0 << kTop - 2 << kTop << 1
                                             << QList<int> { kTop - 2, kTop - 1, kTop };
    QTest::newRow("a step beyond the largest price")
        << schedule << 1.0 << 12000.0 << kTop - 5 << kTop << kTop << QList<int> { kTop - 5 };
    QTest::newRow("where the figures end") << noFees() << 1.0 << 1e-305 << 1797692 << 1797695 << 1
                                           << QList<int> { 1797692, 1797693, 1797694, 1797695 };
}

void TestSolver::sweep()
{
    QFETCH(FeeSettings, fees);
    QFETCH(double, units);
    QFETCH(double, purchase);
    QFETCH(int, kFrom);
    QFETCH(int, kTo);
    QFETCH(int, kStep);
    QFETCH(QList<int>, expected);

    const CalcInputs in = tradeOf(fees, units, purchase);
    std::vector<SweepPoint> points;
    sweepPrices(in, kFrom, kTo, kStep, points);
    QList<int> ks;
    for (const SweepPoint &p : points) {
        ks << p.k;
        VERIFY_OR_SAY(sameFigures(p.results, figuresAt(in, p.k)), QString::number(p.k));
    }
    QCOMPARE(ks, expected);
    QCOMPARE(sweepLength(kFrom, kTo, kStep), expected.size());
}

void TestSolver::sweepKeepsItsStorage()
{
    const CalcInputs in = tradeOf(defaultSchedule(), 1000, 5);
    std::vector<SweepPoint> points;
    sweepPrices(in, 0, 9999, 1, points);
    const SweepPoint *storage = points.data();
    sweepPrices(in, 5000, 5999, 1, points);
    QCOMPARE(points.size(), std::size_t { 1000 });
    QVERIFY(points.data() == storage);
    QCOMPARE(points.front().k, 5000);
}

QTEST_GUILESS_MAIN(TestSolver)
#include "test_solver.moc"
