// SPDX-License-Identifier: GPL-3.0-or-later
// The UK share matching to the penny: HMRC's worked examples, a table of
// the cases that decide a rule, and random ledgers matched against the
// rules as written, done the slow way.
#include "calc_fixtures.h"
#include "ledger_fixtures.h"

#include <QTest>

#include <algorithm>
#include <map>
#include <random>

using namespace tarnwick;
using test::gainsRows;
using test::matched;
using test::readLedgerRows;

namespace {

// Reads the CSV rows with the default fee schedule. Any problem reported by the reader ends the
// whole test run through qFatal, so a mistyped fixture stops the run instead of matching an empty
// or partial list of deals.
std::vector<Deal> deals(const QByteArray &rows)
{
    const test::ReadLedger read = readLedgerRows(rows, test::defaultSchedule());
    if (!read.problem.isEmpty())
        qFatal("a test ledger does not read: %s", qPrintable(read.problem));
    return read.deals;
}

// Renders the parts of disposal d, which sit in m.parts from firstPart for partCount entries, one
// line each: "rule date units: proceeds - disposal costs - allowable cost". Any rule other than
// SameDay or ThirtyDays prints as "pool".
QByteArray partsText(const Matching &m, const Disposal &d)
{
    QByteArray text;
    for (std::size_t p = d.firstPart; p < d.firstPart + d.partCount; ++p) {
        const MatchPart &part = m.parts[p];
        std::string line;
        line += part.rule == MatchRule::SameDay  ? "same day"
            : part.rule == MatchRule::ThirtyDays ? "30 days"
                                                 : "pool";
        line += ' ';
        // acquisitionDay is a Julian day number. In the expected texts below, a pool part carries
        // the disposal's own day, for example 2023-05-15.
        line += QDate::fromJulianDay(part.acquisitionDay).toString(Qt::ISODate).toStdString();
        line += ' ';
        appendUnits(line, part.units);
        line += ": ";
        appendAmount(line, part.proceeds);
        line += " - ";
        appendAmount(line, part.disposalCosts);
        line += " - ";
        appendAmount(line, part.allowableCost);
        line += '\n';
        text += QByteArray::fromStdString(line);
    }
    return text;
}

// --- the rules as written, the slow way ----------------------------------

struct SlowDisposal
{
    std::int64_t day = 0;
    Millionths units = 0;
    Pennies value = 0;
    Pennies fees = 0;
    // Set to false once this disposal is taken out as failing. It stays false on every later pass,
    // so its rows are skipped from then on.
    bool present = true;
    // The units it could reach on the pass that took it out: same day, plus 30 days, plus the
    // whole pool at its day.
    Millionths held = 0; // when taken out
    // The three rule amounts and the allowable cost are reset at the start of every pass of
    // slowMatch.
    Millionths same = 0;
    Millionths thirty = 0;
    Millionths pool = 0;
    Pennies allowable = 0;
    // The pool just after this disposal's pool match. It is written only when the disposal is
    // matched.
    Millionths poolUnitsAfter = 0;
    Pennies poolCostAfter = 0;
};

// All purchases of one security on one day, combined into a single lot by the caller.
struct SlowLot
{
    std::int64_t day = 0;
    Millionths units = 0;
    Pennies cost = 0;
};

// Splits a cost in proportion to units, using mulDivRounded's rounding (3349.33 x 400 / 800 =
// 1674.665 becomes 1674.67 in the test below). When u is the whole total, the whole amount is
// returned, so the last piece takes every remaining penny.
Pennies shareOf(Pennies amount, Millionths u, Millionths total)
{
    return u == total ? amount : *mulDivRounded(amount, u, total);
}

// Matches one security again and again: every day's rule 1, then every
// disposal's rule 2, then the pool; the earliest disposal that fails is
// taken out, until none does.
void slowMatch(std::vector<SlowLot> acq, std::vector<SlowDisposal> &disp, Millionths &poolUnits,
    Pennies &poolCost)
{
    // Each pass starts again from the untouched purchases, so every claim made by a disposal taken
    // out on the last pass is released to the others.
    for (;;) {
        std::vector<SlowLot> left = acq;
        for (SlowDisposal &d : disp) {
            d.same = d.thirty = d.pool = 0;
            d.allowable = 0;
        }
        // Rule 1: each present disposal takes from the lot of its own day, up to the smaller of
        // the two. Lots are one per day, so at most one lot matches.
        for (SlowDisposal &d : disp) {
            if (!d.present)
                continue;
            for (SlowLot &a : left) {
                if (a.day == d.day) {
                    d.same = std::min(d.units, a.units);
                    const Pennies cost = shareOf(a.cost, d.same, a.units);
                    d.allowable += cost;
                    a.units -= d.same;
                    a.cost -= cost;
                }
            }
        }
        // Rule 2: disposals are visited in day order, because the caller builds disp from a map
        // keyed by day. Each one takes from lots dated 1 to 30 days after it, earliest lot first,
        // so an earlier disposal claims before a later one. Day 31 is excluded by the a.day >
        // d.day + 30 test.
        for (SlowDisposal &d : disp) {
            if (!d.present)
                continue;
            Millionths need = d.units - d.same;
            for (SlowLot &a : left) {
                if (a.day <= d.day || a.day > d.day + 30 || need == 0)
                    continue;
                const Millionths take = std::min(need, a.units);
                // A lot already used up by rule 1 or by an earlier disposal has no units left, and
                // it is skipped without dividing its cost by zero.
                if (take == 0)
                    continue;
                const Pennies cost = shareOf(a.cost, take, a.units);
                d.thirty += take;
                d.allowable += cost;
                a.units -= take;
                a.cost -= cost;
                need -= take;
            }
        }
        // Rule 3: the pool is rebuilt each pass from whatever is left after rules 1 and 2, adding
        // lots in day order as the walk reaches their day.
        poolUnits = 0;
        poolCost = 0;
        SlowDisposal *failing = nullptr;
        Millionths failingHeld = 0;
        std::size_t a = 0;
        for (SlowDisposal &d : disp) {
            // The index a is kept across disposals, so each lot enters the pool once. A lot dated
            // on the disposal's own day joins before that disposal takes from the pool.
            for (; a < left.size() && left[a].day <= d.day; ++a) {
                poolUnits += left[a].units;
                poolCost += left[a].cost;
            }
            if (!d.present)
                continue;
            const Millionths need = d.units - d.same - d.thirty;
            // The pool is short. Only the first such disposal is recorded, and the later ones
            // still take from the pool. Their figures are thrown away when the loop starts again.
            if (need > poolUnits) {
                if (!failing) {
                    failing = &d;
                    // Example from the "claims are released" case: on the first pass the 20
                    // January sale has 30 same day and 0 thirty days, and 80 is left in the pool
                    // after the 10 January sale took 120 of 200. That gives 110, which is the
                    // "holds only 110" in its row.
                    failingHeld = d.same + d.thirty + poolUnits;
                }
                continue;
            }
            const Pennies cost = shareOf(poolCost, need, poolUnits);
            d.pool = need;
            d.allowable += cost;
            poolUnits -= need;
            poolCost -= cost;
            // Recorded only for a matched disposal, after its pool share has been taken out.
            d.poolUnitsAfter = poolUnits;
            d.poolCostAfter = poolCost;
        }
        // Lots after the last disposal join the pool too, so on return poolUnits and poolCost are
        // what is held at the end.
        for (; a < left.size(); ++a) {
            poolUnits += left[a].units;
            poolCost += left[a].cost;
        }
        if (!failing)
            return;
        // Only the earliest failing disposal is taken out on each pass. Releasing its claims can
        // let a later one succeed: in the case above, the 10 January sale then gets the 30 units
        // for its 30 days and 90 from the pool.
        failing->present = false;
        failing->held = failingHeld;
    }
}

// Ledgers dense in the days that decide: a few securities, deals within a
// few months, sells about as many as buys, so that same-day and 30-day
// matches, claims released and disposals that fail all come up.
class RandomLedgers
{
public:
    // A fixed seed makes every run produce the same ledgers, so a failure can be repeated.
    explicit RandomLedgers(unsigned seed)
        : m_random(seed)
    { }

    // Makes 1 to 30 deals over a span of 5 to 150 days from 2023-01-01. About a quarter are in B,
    // half are buys, and a fifth have fractional units (under ten whole units in millionths); the
    // rest are 1 to 60 whole units. Stamp duty is charged only on buys, and the levy of 25 comes
    // on about one deal in ten.
    std::vector<Deal> next()
    {
        std::vector<Deal> out;
        const int count = between(1, 30);
        const int span = between(5, 150);
        const QDate start(2023, 1, 1);
        for (int i = 0; i < count; ++i) {
            Deal d;
            d.date = start.addDays(between(0, span));
            d.security = between(0, 3) == 0 ? QStringLiteral("B") : QStringLiteral("A");
            d.action = between(0, 9) < 5 ? DealAction::Buy : DealAction::Sell;
            d.units = between(0, 4) == 0 ? between(1, 9999999) : between(1, 60) * millionthsPerUnit;
            d.price = between(1, 5000000);
            d.fees.commission = between(0, 3) == 0 ? 0 : between(0, 2000);
            d.fees.stampDuty = d.action == DealAction::Buy ? between(0, 300) : 0;
            d.fees.levy = between(0, 9) == 0 ? 25 : 0;
            out.push_back(d);
        }
        return out;
    }

private:
    // Both ends are inclusive. The distribution is made afresh on every call, and all state lives
    // in m_random.
    int between(int a, int b) { return std::uniform_int_distribution<int>(a, b)(m_random); }
    std::mt19937 m_random;
};

// The ledger as CSV text, attached to each failed check so the failing case can be read back.
QString describe(const std::vector<Deal> &ds)
{
    std::string csv;
    for (const Deal &d : ds)
        appendLedgerCsvRow(csv, d);
    return QString::fromStdString(csv);
}

} // namespace

class TestMatching : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hs284Example3();
    void hs284Example2();
    void cases_data();
    void cases();
    void partsAddUp();
    void matchesTheRulesAsWritten();
    void taxYears_data();
    void taxYears();
};

// Two purchases into the pool, two disposals from it: HMRC works in whole
// pounds (2931 and 329; 1675 and 300), the ledger to the penny.
void TestMatching::hs284Example3()
{
    const Matching m = matched(deals("2015-05-01,Lobster plc,buy,1000,4.00,150.00,0,0\n"
                                     "2016-06-01,Lobster plc,buy,500,4.10,80.00,0,0\n"
                                     "2023-05-15,Lobster plc,sell,700,4.80,100.00,0,0\n"
                                     "2024-06-20,Lobster plc,sell,400,5.20,105.00,0,0\n"));
    // Each gains row reads: tax year, date, security, units, proceeds, costs, gain, same-day
    // units, 30-day units, pool units, pool units after, pool cost after, note. The costs include
    // the sale's fees, for example 2930.67 + 100.00 = 3030.67.
    QCOMPARE(gainsRows(m),
        QByteArray("2023-24,2023-05-15,Lobster plc,700,3360.00,3030.67,329.33,0,0,700,800,"
                   "3349.33,\n"
                   "2024-25,2024-06-20,Lobster plc,400,2080.00,1779.67,300.33,0,0,400,400,"
                   "1674.66,\n"));
    // 6280 x 700 / 1500 = 2930.67; 3349.33 x 400 / 800 = 1674.665, half up.
    QCOMPARE(partsText(m, m.disposals[0]),
        QByteArray("pool 2023-05-15 700: 3360.00 - 100.00 - 2930.67\n"));
    // 3349.33 - 1674.67 leaves 1674.66. The row's pool cost after and the holding below show this,
    // while the allowable cost is the rounded-up 1674.67.
    QCOMPARE(partsText(m, m.disposals[1]),
        QByteArray("pool 2024-06-20 400: 2080.00 - 105.00 - 1674.67\n"));
    QCOMPARE(m.holdings.size(), std::size_t(1));
    QCOMPARE(m.holdings[0].units, 400 * millionthsPerUnit);
    QCOMPARE(m.holdings[0].cost, Pennies(167466));
}

// A pool of 9500 costing 14250; 4000 sold for 6000; 500 bought for 850 twelve
// days later: 500 of the disposal are matched with that purchase (750 - 850,
// a loss of 100) and 3500 come from the pool (5250 - 5250).
void TestMatching::hs284Example2()
{
    // The second purchase falls 12 days after the sale, within 30 days, so rule 2 takes it ahead
    // of the pool.
    const Matching m = matched(deals("2018-03-01,Mesopotamia plc,buy,9500,1.50,0,0,0\n"
                                     "2020-08-30,Mesopotamia plc,sell,4000,1.50,0,0,0\n"
                                     "2020-09-11,Mesopotamia plc,buy,500,1.70,0,0,0\n"));
    QCOMPARE(gainsRows(m),
        QByteArray("2020-21,2020-08-30,Mesopotamia plc,4000,6000.00,6100.00,-100.00,0,500,3500,"
                   "6000,9000.00,\n"));
    // The 30-day part comes before the pool part, and it carries the purchase's date.
    QCOMPARE(partsText(m, m.disposals[0]),
        QByteArray("30 days 2020-09-11 500: 750.00 - 0.00 - 850.00\n"
                   "pool 2020-08-30 3500: 5250.00 - 0.00 - 5250.00\n"));
    // 9500 - 3500 = 6000 units, and 14250.00 - 5250.00 = 9000.00, in pennies.
    QCOMPARE(m.holdings[0].units, 6000 * millionthsPerUnit);
    QCOMPARE(m.holdings[0].cost, Pennies(900000));
}

void TestMatching::cases_data()
{
    QTest::addColumn<QByteArray>("ledger");
    QTest::addColumn<QByteArray>("gains");

    // 80 bought and 100 sold on one day, each in two deals: 80 same day
    // (cost 980), 20 from the pool (1005 x 20 / 100 = 201).
    QTest::newRow("same-day buys and sells combined")
        << QByteArray("2024-01-10,ACME,buy,100,10,5.00,0,0\n"
                      "2024-03-01,ACME,buy,50,12,3.00,0,0\n"
                      "2024-03-01,ACME,sell,40,13,4.00,0,0\n"
                      "2024-03-01,ACME,buy,30,12.5,2.00,0,0\n"
                      "2024-03-01,ACME,sell,60,13.5,6.00,0,0\n")
        << QByteArray("2023-24,2024-03-01,ACME,100,1330.00,1191.00,139.00,80,0,20,80,804.00,\n");
    // 100 same day (305), 150 bought 19 days later (486), 150 from the pool
    // (2020 x 150 / 1000 = 303).
    QTest::newRow("one disposal under all three rules")
        << QByteArray("2023-01-05,ACME,buy,1000,2,20.00,0,0\n"
                      "2023-06-01,ACME,buy,100,3,5.00,0,0\n"
                      "2023-06-01,ACME,sell,400,3.5,10.00,0,0\n"
                      "2023-06-20,ACME,buy,150,3.2,6.00,0,0\n")
        << QByteArray(
               "2023-24,2023-06-01,ACME,400,1400.00,1104.00,296.00,100,150,150,850,1717.00,\n");
    // 1 March plus 30 days is 31 March, so that purchase of 100 (costing 110) is matched and the 1
    // April one is not. The other 100 come from the pool at 1 each, giving costs of 210. The pool
    // after is 400, counted before the 1 April purchase joins.
    QTest::newRow("day 30 is matched, day 31 is not")
        << QByteArray("2022-01-03,ACME,buy,500,1,0,0,0\n"
                      "2022-03-01,ACME,sell,200,1.2,0,0,0\n"
                      "2022-03-31,ACME,buy,100,1.1,0,0,0\n"
                      "2022-04-01,ACME,buy,100,1.15,0,0,0\n")
        << QByteArray("2021-22,2022-03-01,ACME,200,240.00,210.00,30.00,0,100,100,400,400.00,\n");
    // The sale of 10 February takes that day's purchase before the sale of
    // 1 February can claim it for its 30 days: that one comes from the pool.
    QTest::newRow("the same day before an earlier disposal's 30 days")
        << QByteArray("2021-01-04,ACME,buy,300,1,0,0,0\n"
                      "2021-02-01,ACME,sell,100,2,0,0,0\n"
                      "2021-02-10,ACME,buy,100,1.5,0,0,0\n"
                      "2021-02-10,ACME,sell,100,2.5,0,0,0\n")
        << QByteArray("2020-21,2021-02-01,ACME,100,200.00,100.00,100.00,0,0,100,200,200.00,\n"
                      "2020-21,2021-02-10,ACME,100,250.00,150.00,100.00,100,0,0,200,200.00,\n");
    // The failing row keeps only its units and the note. The next sale uses the whole unclaimed
    // pool of 100, leaving 40.
    QTest::newRow("selling more than held: the row says so, the rest goes on")
        << QByteArray("2020-05-01,ACME,buy,100,1,0,0,0\n"
                      "2020-06-01,ACME,sell,150,2,0,0,0\n"
                      "2020-07-01,ACME,sell,60,2,0,0,0\n")
        << QByteArray("2020-21,2020-06-01,ACME,150,,,,,,,,,sells 150 units of ACME on 2020-06-01 "
                      "but holds only 100\n"
                      "2020-21,2020-07-01,ACME,60,120.00,60.00,60.00,0,0,60,40,40.00,\n");
    // The sale of 20 January fails (30 same day and 80 in the pool for 500)
    // and is taken out: its same-day units go back to their purchase, which
    // the sale of 10 January then matches for its 30 days.
    QTest::newRow("a failed disposal's claims are released")
        << QByteArray("2020-01-01,ACME,buy,200,1,0,0,0\n"
                      "2020-01-10,ACME,sell,120,2,0,0,0\n"
                      "2020-01-20,ACME,buy,30,1.5,0,0,0\n"
                      "2020-01-20,ACME,sell,500,2,0,0,0\n")
        << QByteArray("2019-20,2020-01-10,ACME,120,240.00,135.00,105.00,0,30,90,110,110.00,\n"
                      "2019-20,2020-01-20,ACME,500,,,,,,,,,sells 500 units of ACME on 2020-01-20 "
                      "but holds only 110\n");
    // 10.5 x 3.333333 = 34.9999965, 35.00; 36 x 3.25 / 10.5 = 11.142857.
    QTest::newRow("fractional units")
        << QByteArray("2023-07-03,ACME,buy,10.5,3.333333,1.00,0,0\n"
                      "2023-08-15,ACME,sell,3.25,4,0.50,0,0\n")
        << QByteArray("2023-24,2023-08-15,ACME,3.25,13.00,11.64,1.36,0,0,3.25,7.25,24.86,\n");
    // 5 April closes one tax year and 6 April opens the next.
    QTest::newRow("5 April against 6 April")
        << QByteArray("2023-01-02,ACME,buy,100,1,0,0,0\n"
                      "2024-04-05,ACME,sell,10,2,0,0,0\n"
                      "2024-04-06,ACME,sell,10,2,0,0,0\n")
        << QByteArray("2023-24,2024-04-05,ACME,10,20.00,10.00,10.00,0,0,10,90,90.00,\n"
                      "2024-25,2024-04-06,ACME,10,20.00,10.00,10.00,0,0,10,80,80.00,\n");
    // Rows by date, then by the name's UTF-8 bytes: "A" < "S" < "b" < "Ä".
    QTest::newRow("several securities interleaved")
        << QByteArray("2022-05-03,beta,buy,10,1,0,0,0\n"
                      "2022-05-03,Alpha,buy,10,2,0,0,0\n"
                      "2022-05-03,\xC3\x84-Corp,buy,10,3,0,0,0\n"
                      "2022-05-20,beta,sell,2,1.5,0,0,0\n"
                      "2022-05-03,\"Smith, Jones\",buy,10,4,0,0,0\n"
                      "2022-06-01,\xC3\x84-Corp,sell,5,6,0,0,0\n"
                      "2022-06-01,beta,sell,5,2,0,0,0\n"
                      "2022-06-01,\"Smith, Jones\",sell,5,8,0,0,0\n"
                      "2022-06-01,Alpha,sell,5,4,0,0,0\n")
        << QByteArray("2022-23,2022-05-20,beta,2,3.00,2.00,1.00,0,0,2,8,8.00,\n"
                      "2022-23,2022-06-01,Alpha,5,20.00,10.00,10.00,0,0,5,5,10.00,\n"
                      "2022-23,2022-06-01,\"Smith, Jones\",5,40.00,20.00,20.00,0,0,5,5,20.00,\n"
                      "2022-23,2022-06-01,beta,5,10.00,5.00,5.00,0,0,5,3,3.00,\n"
                      "2022-23,2022-06-01,\xC3\x84-Corp,5,30.00,15.00,15.00,0,0,5,5,15.00,\n");
    // The buy's fees from the schedule: 1 % of 1234.50 is 12.345, 12.35
    // (doubles give 12.34); stamp duty 6.1725, 6.17. The sell's commission
    // is typed; its stamp duty and levy are worked out: none.
    QTest::newRow("fees from the schedule and typed fees")
        << QByteArray("2021-06-01,ACME,buy,1000,1.2345,,,\n"
                      "2022-01-04,ACME,sell,1000,1.5,9.99,,\n")
        << QByteArray("2021-22,2022-01-04,ACME,1000,1500.00,1263.01,236.99,0,0,1000,0,0.00,\n");
    // A deal of exactly 10000 pays no levy, one of 10000.01 pays 0.25: the
    // buys cost 10089.99 and 10090.25 (stamp duty 50.00005, 50.00); the
    // sells pay 39.99, and 39.99 + 0.25.
    QTest::newRow("the levy at 10000 and at 10000.01")
        << QByteArray("2024-05-01,LEVY,buy,10000,1,,,\n"
                      "2024-05-02,LEVY,buy,1,10000.01,,,\n"
                      "2024-07-01,LEVY,sell,10000,1,,,\n"
                      "2024-07-02,LEVY,sell,1,10000.01,,,\n")
        << QByteArray(
               "2024-25,2024-07-01,LEVY,10000,10000.00,20218.21,-10218.21,0,0,10000,1,2.02,\n"
               "2024-25,2024-07-02,LEVY,1,10000.01,42.26,9957.75,0,0,1,0,0.00,\n");
}

// Runs every row of cases_data: read, match, render the gains rows, and compare the whole text.
void TestMatching::cases()
{
    QFETCH(QByteArray, ledger);
    QFETCH(QByteArray, gains);
    QCOMPARE(gainsRows(matched(deals(ledger))), gains);
}

// Every disposal's parts add up to it exactly: units, proceeds, disposal
// costs, and the allowable costs to its costs less the disposal costs.
void TestMatching::partsAddUp()
{
    // Seed 7 and 2000 ledgers. The check at the end asks for more than 5000 matched disposals, so
    // the sums are tested on many cases.
    RandomLedgers random(7);
    int checked = 0;
    for (int i = 0; i < 2000; ++i) {
        const std::vector<Deal> ds = random.next();
        const Matching m = matched(ds);
        for (const Disposal &d : m.disposals) {
            if (d.outcome != DisposalOutcome::Matched)
                continue;
            ++checked;
            Millionths units = 0;
            Pennies proceeds = 0, disposalCosts = 0, allowable = 0;
            for (std::size_t p = d.firstPart; p < d.firstPart + d.partCount; ++p) {
                units += m.parts[p].units;
                proceeds += m.parts[p].proceeds;
                disposalCosts += m.parts[p].disposalCosts;
                allowable += m.parts[p].allowableCost;
            }
            const QString what = describe(ds);
            QVERIFY2(units == d.units, qPrintable(what));
            QVERIFY2(units == d.sameDayUnits + d.thirtyDayUnits + d.poolUnits, qPrintable(what));
            QVERIFY2(proceeds == d.proceeds, qPrintable(what));
            QVERIFY2(disposalCosts == d.disposalCosts, qPrintable(what));
            // A disposal's costs are its allowable costs plus its own disposal costs.
            QVERIFY2(allowable + d.disposalCosts == d.costs, qPrintable(what));
            QVERIFY2(d.gain == d.proceeds - d.costs, qPrintable(what));
            QVERIFY2(d.poolUnitsAfter >= 0 && d.poolCostAfter >= 0, qPrintable(what));
        }
    }
    QVERIFY(checked > 5000);
}

// The matching takes a failing disposal out and goes back only as far as
// its release can reach; the slow way matches everything again from the
// start each time. They must agree on every figure of every disposal and
// on the pool left.
void TestMatching::matchesTheRulesAsWritten()
{
    // A seed of its own, so this test covers ledgers other than those of partsAddUp.
    RandomLedgers random(2024);
    int failed = 0;
    int released = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::vector<Deal> ds = random.next();
        const Matching m = matched(ds);
        const QString what = describe(ds);

        // RandomLedgers makes only these two securities.
        for (const QString &security : { QStringLiteral("A"), QStringLiteral("B") }) {
            // Keying by Julian day combines every buy and every sell of one day into one lot. The
            // maps also hand slowMatch its lots and disposals in day order.
            std::map<std::int64_t, SlowLot> buys;
            std::map<std::int64_t, SlowDisposal> sells;
            for (const Deal &d : ds) {
                if (d.security != security)
                    continue;
                const std::int64_t day = d.date.toJulianDay();
                // The value of a deal excludes fees. Buys add their fees to the lot's cost, while
                // sells keep theirs apart, since they are not allowable cost.
                const Pennies value = *dealValue(d.units, d.price);
                if (d.action == DealAction::Buy) {
                    SlowLot &lot = buys[day];
                    lot.day = day;
                    lot.units += d.units;
                    lot.cost += value + feeTotal(d.fees);
                } else {
                    SlowDisposal &lot = sells[day];
                    lot.day = day;
                    lot.units += d.units;
                    lot.value += value;
                    lot.fees += feeTotal(d.fees);
                }
            }
            std::vector<SlowLot> acq;
            for (const auto &b : buys)
                acq.push_back(b.second);
            std::vector<SlowDisposal> disp;
            for (const auto &s : sells)
                disp.push_back(s.second);
            Millionths poolUnits = 0;
            Pennies poolCost = 0;
            slowMatch(acq, disp, poolUnits, poolCost);

            // This security's disposals in the order m lists them. They are compared by index with
            // the slow way's day-ordered list, so both must be in day order.
            std::vector<const Disposal *> mine;
            for (const Disposal &d : m.disposals) {
                if (m.securities.at(d.security) == security)
                    mine.push_back(&d);
            }
            QVERIFY2(mine.size() == disp.size(), qPrintable(what));
            for (std::size_t j = 0; j < disp.size(); ++j) {
                const SlowDisposal &s = disp[j];
                const Disposal &d = *mine[j];
                const QString at = what + QStringLiteral(" disposal %1 of %2").arg(j).arg(security);
                QVERIFY2(d.day == s.day && d.units == s.units, qPrintable(at));
                QVERIFY2((d.outcome == DisposalOutcome::Matched) == s.present, qPrintable(at));
                if (!s.present) {
                    ++failed;
                    QVERIFY2(d.heldUnits == s.held, qPrintable(at));
                    continue;
                }
                // Counts matched disposals that took both same-day and 30-day units. The final
                // check needs more than 100 of them.
                released += s.thirty > 0 && s.same > 0;
                QVERIFY2(d.sameDayUnits == s.same && d.thirtyDayUnits == s.thirty
                        && d.poolUnits == s.pool,
                    qPrintable(at));
                // d.costs holds allowable cost plus fees, so the slow way's two figures are added
                // before comparing.
                QVERIFY2(d.costs == s.allowable + s.fees, qPrintable(at));
                QVERIFY2(d.poolUnitsAfter == s.poolUnitsAfter && d.poolCostAfter == s.poolCostAfter,
                    qPrintable(at));
            }
            // When no holding is listed for the security, the slow way must have left an empty
            // pool.
            const auto held = std::find_if(m.holdings.begin(), m.holdings.end(),
                [&](const Holding &h) { return m.securities.at(h.security) == security; });
            QVERIFY2(held == m.holdings.end() ? poolUnits == 0
                                              : held->units == poolUnits && held->cost == poolCost,
                qPrintable(what));
        }
    }
    // The ledgers must reach the failures and the mixed matches, or the
    // comparison would prove little.
    QVERIFY(failed > 1000);
    // Together with the failed count above, this shows the random ledgers reached the cases being
    // compared.
    QVERIFY(released > 100);
}

void TestMatching::taxYears_data()
{
    // Covers both sides of 6 April, a year that runs across new year, the two-digit end wrapping
    // to "00", and a date before 6 April 2008.
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("year");
    QTest::newRow("5 April") << QDate(2024, 4, 5) << QStringLiteral("2023-24");
    QTest::newRow("6 April") << QDate(2024, 4, 6) << QStringLiteral("2024-25");
    QTest::newRow("new year's day") << QDate(2025, 1, 1) << QStringLiteral("2024-25");
    QTest::newRow("the century") << QDate(1999, 12, 31) << QStringLiteral("1999-00");
    QTest::newRow("before 6 April 2008") << QDate(2008, 4, 5) << QStringLiteral("2007-08");
}

void TestMatching::taxYears()
{
    QFETCH(QDate, date);
    QFETCH(QString, year);
    // The round trip from date to year to text and back must give the same year number.
    QCOMPARE(taxYearText(taxYearOf(date)), year);
    QCOMPARE(readTaxYear(year), std::optional<int>(taxYearOf(date)));
    // These are rejected: a span of two years, a four-digit end, a slash, a two-digit start, a
    // non-digit, and a leading space.
    for (const char *wrong : { "2024-26", "2024-2025", "2024/25", "24-25", "202a-25", " 2024-25" })
        QVERIFY2(!readTaxYear(QString::fromLatin1(wrong)), wrong);
}

// Builds main() without a GUI application. The moc include supplies the meta-object code that
// Q_OBJECT needs for the private slots to run as tests.
QTEST_GUILESS_MAIN(TestMatching)
#include "test_matching.moc"
