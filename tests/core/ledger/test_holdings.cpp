// SPDX-License-Identifier: GPL-3.0-or-later
// What is still held, with its exact break-even price, and the gains of
// each tax year summed.
#include "calc_fixtures.h"
#include "core/ledger/holdings.h"
#include "ledger_fixtures.h"

#include <QTest>

using namespace tarnwick;

namespace {

// Reads CSV rows without a header, using the default fee schedule, and matches the deals that were
// read; a ledger that does not read stops the whole run through qFatal rather than failing just
// one row.
Matching matchedRows(const QByteArray &rows)
{
    // readLedgerRows takes the rows without the header line.
    const test::ReadLedger read = test::readLedgerRows(rows, test::defaultSchedule());
    if (!read.problem.isEmpty())
        qFatal("a test ledger does not read: %s", qPrintable(read.problem));
    return test::matched(read.deals);
}

// Builds the holdings CSV text: the header, then one row for each HoldingFigures that
// holdingFigures gives for the matching and the fee schedule read from the settings.
QByteArray holdingsCsv(const Matching &m, const FeeSettings &fees)
{
    std::string out = holdingsCsvHeader();
    // Reading the fee settings can itself fail; the row "a schedule that fails its rules" shows
    // that failure coming out as an error column rather than as a missing row.
    for (const HoldingFigures &f : holdingFigures(m, readFeeSchedule(fees)))
        appendHoldingRow(out, m, f);
    return QByteArray::fromStdString(out);
}

// Builds the gains summary text: the header, then one row for each tax year that totalsByTaxYear
// gives.
QByteArray summaryCsv(const Matching &m)
{
    std::string out = gainsSummaryCsvHeader();
    for (const TaxYearTotals &t : totalsByTaxYear(m))
        appendGainsSummaryRow(out, t);
    return QByteArray::fromStdString(out);
}

} // namespace

class TestHoldings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void holdings_data();
    void holdings();
    void summary();
};

void TestHoldings::holdings_data()
{
    // Each row gives a ledger, the fee settings to work the break-even price with and the full CSV
    // expected, header included.
    QTest::addColumn<QByteArray>("ledger");
    QTest::addColumn<FeeSettings>("fees");
    QTest::addColumn<QByteArray>("csv");

    const FeeSettings normal = test::defaultSchedule();
    // 400 units costing 1674.66 (HMRC's example 3): a sale at the rate
    // keeps 99 %; 400 x 4.229 = 1691.60 brings 1674.684, 4.228 only 1674.288.
    QTest::newRow("the pool after two sales")
        << QByteArray("2015-05-01,Lobster plc,buy,1000,4.00,150.00,0,0\n"
                      "2016-06-01,Lobster plc,buy,500,4.10,80.00,0,0\n"
                      "2023-05-15,Lobster plc,sell,700,4.80,100.00,0,0\n"
                      "2024-06-20,Lobster plc,sell,400,5.20,105.00,0,0\n")
        << normal
        << QByteArray("security,units,pool_cost,average_cost,exact_breakeven,errors\n"
                      "Lobster plc,400,1674.66,4.186650,4.229,\n");
    // 100 units costing 9959.94: a sale of 10000 brings 9960.01, one of
    // 10000.10 only 9959.86 after the levy; from 100.002 on every sale does.
    QTest::newRow("the levy makes the proceeds drop")
        << QByteArray("2024-01-02,Drop,buy,100,99.5994,0,0,0\n") << normal
        << QByteArray("security,units,pool_cost,average_cost,exact_breakeven,errors\n"
                      "Drop,100,9959.94,99.599400,100.002,\n");
    // 10 units costing 10.00: a sale of 21.99 brings 21.99 - 11.99, which
    // the engine's doubles make 9.999999999999998: short by a hair, as a
    // break-even answer judges it.
    QTest::newRow("sold out, and a sale of more than was held")
        << QByteArray("2024-01-02,Gone,buy,10,1,0,0,0\n"
                      "2024-02-02,Gone,sell,10,2,0,0,0\n"
                      "2024-01-02,Kept,buy,10,1,0,0,0\n"
                      "2024-03-02,Kept,sell,11,2,0,0,0\n")
        << normal
        << QByteArray("security,units,pool_cost,average_cost,exact_breakeven,errors\n"
                      "Kept,10,10.00,1.000000,2.2,sells 11 units of Kept on 2024-03-02 but "
                      "holds only 10\n");
    // A commission of "0" breaks the schedule's rules, so exact_breakeven is left empty and the
    // schedule's own error text goes in errors; a security whose name holds a comma comes back
    // quoted.
    QTest::newRow("a schedule that fails its rules gives no break-even")
        << QByteArray("2024-01-02,\"A, B\",buy,10,1,0,0,0\n")
        << test::defaultScheduleWith([](FeeSettings &f) { f.txtCommission = QStringLiteral("0"); })
        << QByteArray("security,units,pool_cost,average_cost,exact_breakeven,errors\n"
                      "\"A, B\",10,10.00,1.000000,,Error009: Commission must be greater than 0% "
                      "and less then 100%\n");
    // With nothing left of any sale, the search for a break-even price runs to the highest price
    // it tries and reports that no price up to it recovers the pool cost.
    QTest::newRow("a commission of 100 % without a maximum takes every sale")
        << QByteArray("2024-01-02,All,buy,10,1,0,0,0\n")
        << test::defaultScheduleWith([](FeeSettings &f) {
               f.txtCommission = QStringLiteral("100");
               // Turning off the maximum lets the 100 % commission apply uncapped to every sale.
               f.chkMax = false;
           })
        << QByteArray("security,units,pool_cost,average_cost,exact_breakeven,errors\n"
                      "All,10,10.00,1.000000,,no selling price up to 2147483.647 gets back the "
                      "pool cost\n");
}

void TestHoldings::holdings()
{
    QFETCH(QByteArray, ledger);
    QFETCH(FeeSettings, fees);
    QFETCH(QByteArray, csv);
    // The whole text is compared, so the number of decimals in each column is checked as well as
    // its value.
    QCOMPARE(holdingsCsv(matchedRows(ledger), fees), csv);
}

// Gains and losses apart, a failed disposal counted out of the sums.
void TestHoldings::summary()
{
    // Here M sells 1 unit while holding none, so that disposal fails; it is left out of the first
    // year's row, which shows 2 disposals, not 3. Proceeds are 700 x 4.80 + 100 x 3.00 = 3360 +
    // 300 = 3660. Costs are 2930.67 + 100 fees for the first sale plus 418.67 for the second,
    // which comes to 3449.34.
    const Matching m = matchedRows("2015-05-01,L,buy,1000,4.00,150.00,0,0\n"
                                   "2016-06-01,L,buy,500,4.10,80.00,0,0\n"
                                   "2023-05-15,L,sell,700,4.80,100.00,0,0\n"
                                   "2023-06-15,L,sell,100,3.00,0,0,0\n"
                                   "2024-01-15,M,sell,1,1,0,0,0\n"
                                   "2024-06-20,L,sell,400,5.20,105.00,0,0\n");
    // 2023-24: 329.33, and 300 - 418.67 = -118.67 (3349.33 x 100 / 800 =
    // 418.666); 2024-25: 2080 - 105 - 1674.66 (2930.66 x 400 / 700).
    QCOMPARE(summaryCsv(m),
        QByteArray("tax_year,disposals,proceeds,costs,gains,losses,net_gain\n"
                   "2023-24,2,3660.00,3449.34,329.33,118.67,210.66\n"
                   "2024-25,1,2080.00,1779.66,300.34,0.00,300.34\n"));
    // An empty matching gives the header alone, with no year rows.
    QCOMPARE(summaryCsv(test::matched({})),
        QByteArray("tax_year,disposals,proceeds,costs,gains,losses,net_gain\n"));
}

// Runs the slots under a QCoreApplication, without any GUI.
QTEST_GUILESS_MAIN(TestHoldings)
#include "test_holdings.moc"
