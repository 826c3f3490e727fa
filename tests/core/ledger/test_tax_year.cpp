// SPDX-License-Identifier: GPL-3.0-or-later
// The tax of each tax year to the penny: the published cases (HMRC's rates
// pages, the 2024-25 adjustment, the losses rule of HS227), a table of the
// cases at each edge, and the split of a year at a change of rates checked
// against every way of dividing its deductions and band.
#include "core/ledger/tax_year.h"

#include <QTest>

#include <algorithm>
#include <random>

using namespace tarnwick;

namespace {

// Sales as the matching would give them, one a line: "DATE GAIN" or "DATE
// GAIN PROCEEDS" (pounds, a loss negative; the proceeds are the gain, or
// nothing for a loss, unless given), or "DATE failed" for a sale of more
// than is held. In date order.
Matching sales(const QByteArray &lines)
{
    const auto pennies = [](const QByteArray &text) {
        const bool negative = text.startsWith('-');
        const FixedReading r
            = readFixed(QString::fromLatin1(text.mid(negative ? 1 : 0)), 2, largestAmount);
        if (!r.value)
            qFatal("not an amount: %s", text.constData());
        return negative ? -*r.value : *r.value;
    };
    Matching m;
    m.securities = QStringList { QStringLiteral("A") };
    for (const QByteArray &line : lines.split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> f = line.split(' ');
        Disposal d;
        d.day = QDate::fromString(QString::fromLatin1(f[0]), Qt::ISODate).toJulianDay();
        d.units = millionthsPerUnit;
        if (f[1] == "failed") {
            d.outcome = DisposalOutcome::NotHeld;
            m.anyFailed = true;
        } else {
            d.gain = pennies(f[1]);
            d.proceeds = f.size() > 2 ? pennies(f[2]) : std::max<Pennies>(d.gain, 0);
            d.costs = d.proceeds - d.gain;
        }
        m.disposals.push_back(d);
    }
    return m;
}

// "2024-25=30000" each.
TaxInputs inputs(const QStringList &incomes, Pennies broughtForward)
{
    TaxInputs in;
    for (const QString &income : incomes) {
        const std::optional<int> year = readTaxYear(income.section(u'=', 0, 0));
        const FixedReading amount = readFixed(income.section(u'=', 1), 2, largestAmount);
        if (!year || !amount.value)
            qFatal("not an income: %s", qPrintable(income));
        in.incomes[*year] = *amount.value;
    }
    in.lossesBroughtForward = broughtForward;
    return in;
}

QByteArray summaryRows(const Matching &m, const TaxInputs &in)
{
    std::string out;
    for (const TaxYearSummary &s : taxSummary(taxYearGains(m), in))
        appendTaxSummaryRow(out, s);
    return QByteArray::fromStdString(out);
}

} // namespace

class TestTaxYear : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void years_data();
    void years();
    void theMostBeneficialSplit_data();
    void theMostBeneficialSplit();
    void givenInputsOverrideKeptOnes();
    void reportingLimits();
};

void TestTaxYear::years_data()
{
    QTest::addColumn<QByteArray>("sales");
    QTest::addColumn<QStringList>("incomes");
    QTest::addColumn<Pennies>("broughtForward");
    QTest::addColumn<QByteArray>("rows");
    const char incomeNote[] = "income not given: the higher rate assumed";

    // --- the published cases -------------------------------------------
    // A higher-rate taxpayer: the exempt amount against the gain at 24 %,
    // 15,000 x 20 % + 12,000 x 24 % = 5,880; at 20 % throughout, 5,400.
    QTest::newRow("published: gains either side of 30 October 2024, higher rate")
        << QByteArray("2024-05-31 15000\n2024-11-01 15000\n") << QStringList() << Pennies(0)
        << QByteArray("2024-25,2,30000.00,0.00,30000.00,0.00,30000.00,15000.00,0.00,3000.00,"
                      "0.00,0.00,0.00,27000.00,,5880.00,480.00,yes,")
            + incomeNote + '\n';
    // 7,700 of band left: 7,700 x 18 % + 7,300 x 24 %.
    QTest::newRow("published: taxable income 30,000, 15,000 taxable at 18 / 24")
        << QByteArray("2025-06-02 18000\n") << QStringList { QStringLiteral("2025-26=30000") }
        << Pennies(0)
        << QByteArray("2025-26,1,18000.00,0.00,18000.00,0.00,18000.00,,,3000.00,0.00,0.00,0.00,"
                      "15000.00,30000.00,3138.00,,yes,\n");
    // 5,000 x 10 % + (10,000 - 3,000) x 18 %; the return's 12,000 x 10 %.
    QTest::newRow("published: 5,000 in September and 10,000 in November 2024, band to spare")
        << QByteArray("2024-09-16 5000\n2024-11-15 10000\n")
        << QStringList { QStringLiteral("2024-25=20000") } << Pennies(0)
        << QByteArray("2024-25,2,15000.00,0.00,15000.00,0.00,15000.00,10000.00,0.00,3000.00,"
                      "0.00,0.00,0.00,12000.00,20000.00,1760.00,560.00,yes,\n");
    QTest::newRow("published: losses of 10,000 brought into a net gain of 8,000 in 2023-24")
        << QByteArray("2023-07-03 8000\n") << QStringList() << Pennies(1000000)
        << QByteArray("2023-24,1,8000.00,0.00,8000.00,0.00,8000.00,,,6000.00,10000.00,2000.00,"
                      "8000.00,0.00,,0.00,,yes,")
            + incomeNote + '\n';

    // --- losses ------------------------------------------------------------
    // A net loss is claimed and carried across a year without disposals,
    // then used down to the exempt amount: 20,000 - 5,000 - 12,300.
    QTest::newRow("a year of losses only, carried to a later gain")
        << QByteArray("2019-09-02 -5000\n2021-08-02 20000\n")
        << QStringList { QStringLiteral("2021-22=40000") } << Pennies(0)
        << QByteArray("2019-20,1,0.00,5000.00,0.00,5000.00,-5000.00,,,12000.00,0.00,0.00,"
                      "5000.00,0.00,,0.00,,claim,")
            + incomeNote
            + "\n2021-22,1,20000.00,0.00,20000.00,0.00,20000.00,,,12300.00,5000.00,5000.00,"
              "0.00,2700.00,40000.00,540.00,,yes,\n";
    // In-year losses count in full; of the 6,000 brought in, 4,700 bring the
    // net gain down to the exempt amount. The next year's net gain is below
    // it already: nothing is used, the 1,300 go on.
    QTest::newRow("losses brought forward partly used, in-year losses in full")
        << QByteArray("2022-05-03 20000\n2022-06-01 -3000\n2023-05-02 7000\n2023-05-03 -2000\n")
        << QStringList { QStringLiteral("2022-23=10000"), QStringLiteral("2023-24=10000") }
        << Pennies(600000)
        << QByteArray("2022-23,2,20000.00,3000.00,20000.00,3000.00,17000.00,,,12300.00,6000.00,"
                      "4700.00,1300.00,0.00,10000.00,0.00,,yes,\n"
                      "2023-24,2,7000.00,2000.00,7000.00,2000.00,5000.00,,,6000.00,1300.00,0.00,"
                      "1300.00,0.00,10000.00,0.00,,yes,\n");
    QTest::newRow("gains and losses that cancel: nothing to report")
        << QByteArray("2019-05-01 1000\n2019-05-02 -1000\n") << QStringList() << Pennies(50000)
        << QByteArray("2019-20,2,1000.00,1000.00,1000.00,1000.00,0.00,,,12000.00,500.00,0.00,"
                      "500.00,0.00,,0.00,,no,")
            + incomeNote + '\n';

    // --- the days the rates change -----------------------------------------
    // 29 October is in the earlier period, 30 October (the loss too) in the
    // later one; the deductions of 3,500 go against the later gains first:
    // 10,000 x 20 % + 500 x 24 %.
    QTest::newRow("29 and 30 October 2024")
        << QByteArray("2024-10-29 10000\n2024-10-30 4000\n2024-10-30 -500\n") << QStringList()
        << Pennies(0)
        << QByteArray("2024-25,3,14000.00,500.00,14000.00,500.00,13500.00,4000.00,500.00,"
                      "3000.00,0.00,0.00,0.00,10500.00,,2120.00,20.00,yes,")
            + incomeNote + '\n';
    // 7,400 of band, against the later period first (it saves 10 %): 7,400
    // x 18 % + 2,500 x 28 % + 5,000 x 18 %.
    QTest::newRow("22 and 23 June 2010")
        << QByteArray("2010-06-22 5000\n2010-06-23 20000\n")
        << QStringList { QStringLiteral("2010-11=30000") } << Pennies(0)
        << QByteArray("2010-11,2,25000.00,0.00,25000.00,0.00,25000.00,20000.00,0.00,10100.00,"
                      "0.00,0.00,0.00,14900.00,30000.00,2932.00,,yes,\n");
    // 4,000 of band, against the earlier period first (it saves 10 %, the
    // later 6 %): 4,000 x 10 % + 1,000 x 20 % + 7,000 x 24 %.
    QTest::newRow("2024-25, the band against the gains before 30 October first")
        << QByteArray("2024-07-01 5000\n2024-12-02 10000\n")
        << QStringList { QStringLiteral("2024-25=33700") } << Pennies(0)
        << QByteArray("2024-25,2,15000.00,0.00,15000.00,0.00,15000.00,10000.00,0.00,3000.00,"
                      "0.00,0.00,0.00,12000.00,33700.00,2280.00,280.00,yes,\n");
    QTest::newRow("2024-25, deductions beyond the later gains go against the earlier")
        << QByteArray("2024-05-01 10000\n2024-11-01 1000\n") << QStringList() << Pennies(0)
        << QByteArray("2024-25,2,11000.00,0.00,11000.00,0.00,11000.00,1000.00,0.00,3000.00,"
                      "0.00,0.00,0.00,8000.00,,1600.00,0.00,yes,")
            + incomeNote + '\n';
    QTest::newRow("2024-25 within the exempt amount: an adjustment of nothing")
        << QByteArray("2024-11-01 2000\n") << QStringList { QStringLiteral("2024-25=0") }
        << Pennies(0)
        << QByteArray("2024-25,1,2000.00,0.00,2000.00,0.00,2000.00,2000.00,0.00,3000.00,0.00,"
                      "0.00,0.00,0.00,0.00,0.00,0.00,no,\n");

    // --- the band and the penny ----------------------------------------------
    QTest::newRow("the band exactly used")
        << QByteArray("2019-06-03 19500\n") << QStringList { QStringLiteral("2019-20=30000") }
        << Pennies(0)
        << QByteArray("2019-20,1,19500.00,0.00,19500.00,0.00,19500.00,,,12000.00,0.00,0.00,0.00,"
                      "7500.00,30000.00,750.00,,yes,\n");
    QTest::newRow("a pound beyond the band")
        << QByteArray("2019-06-03 19501\n") << QStringList { QStringLiteral("2019-20=30000") }
        << Pennies(0)
        << QByteArray("2019-20,1,19501.00,0.00,19501.00,0.00,19501.00,,,12000.00,0.00,0.00,0.00,"
                      "7501.00,30000.00,750.20,,yes,\n");
    QTest::newRow("income above the band")
        << QByteArray("2019-06-03 19500\n") << QStringList { QStringLiteral("2019-20=60000") }
        << Pennies(0)
        << QByteArray("2019-20,1,19500.00,0.00,19500.00,0.00,19500.00,,,12000.00,0.00,0.00,0.00,"
                      "7500.00,60000.00,1500.00,,yes,\n");
    // 0.03 x 24 % + 0.03 x 20 % = 1.32 pence, one penny; rounded in each
    // period it would be nothing.
    QTest::newRow("the tax rounded down once")
        << QByteArray("2024-05-01 0.03\n2024-11-01 3000.03\n") << QStringList() << Pennies(0)
        << QByteArray("2024-25,2,3000.06,0.00,3000.06,0.00,3000.06,3000.03,0.00,3000.00,0.00,"
                      "0.00,0.00,0.06,,0.01,0.00,yes,")
            + incomeNote + '\n';

    // --- years outside the tables and sales left out ---------------------
    // Before 2008-09 nothing is worked out and the net loss is not carried:
    // the 1,000 given go to 2008-09.
    QTest::newRow("a year before 2008-09")
        << QByteArray("2007-11-01 -4000\n2008-01-02 failed\n2008-05-01 10600\n")
        << QStringList { QStringLiteral("2007-08=0") } << Pennies(100000)
        << QByteArray("2007-08,1,0.00,4000.00,0.00,4000.00,-4000.00,,,,,,,,,,,,1 sale left out: "
                      "see --gains; no rates held before 2008-09\n"
                      "2008-09,1,10600.00,0.00,10600.00,0.00,10600.00,,,9600.00,1000.00,1000.00,"
                      "0.00,0.00,,0.00,,yes,")
            + incomeNote + '\n';
    QTest::newRow("a year after the tables")
        << QByteArray("2027-06-01 5000\n2028-06-01 5000\n")
        << QStringList { QStringLiteral("2027-28=0") } << Pennies(0)
        << QByteArray("2027-28,1,5000.00,0.00,5000.00,0.00,5000.00,,,3000.00,0.00,0.00,0.00,"
                      "2000.00,0.00,360.00,,yes,the figures of 2026-27 assumed\n"
                      "2028-29,1,5000.00,0.00,5000.00,0.00,5000.00,,,3000.00,0.00,0.00,0.00,"
                      "2000.00,,480.00,,yes,the figures of 2026-27 assumed; ")
            + incomeNote + '\n';
    QTest::newRow("a year whose only sales are left out")
        << QByteArray("2020-06-01 failed\n2020-07-01 failed\n2021-06-01 failed\n2021-06-02 100\n")
        << QStringList() << Pennies(0)
        << QByteArray("2020-21,0,0.00,0.00,0.00,0.00,0.00,,,12300.00,0.00,0.00,0.00,0.00,,0.00,,"
                      "no,2 sales left out: see --gains; ")
            + incomeNote
            + "\n2021-22,1,100.00,0.00,100.00,0.00,100.00,,,12300.00,0.00,0.00,0.00,0.00,,0.00,,"
              "no,1 sale left out: see --gains; "
            + incomeNote + '\n';
}

void TestTaxYear::years()
{
    QFETCH(QByteArray, sales);
    QFETCH(QStringList, incomes);
    QFETCH(Pennies, broughtForward);
    QFETCH(QByteArray, rows);
    QCOMPARE(summaryRows(::sales(sales), inputs(incomes, broughtForward)), rows);
}

// In a year whose rates change, what lies between the gains and the taxable
// gain and the unused band may be divided between the two periods in any
// way; the rule's division must cost no more than the cheapest. The figures
// are whole hundreds of pounds, so that the cheapest division lies on a
// grid of hundreds, where it is searched for.
void TestTaxYear::theMostBeneficialSplit_data()
{
    QTest::addColumn<int>("year");
    QTest::newRow("2010-11") << 2010;
    QTest::newRow("2024-25") << 2024;
}

void TestTaxYear::theMostBeneficialSplit()
{
    QFETCH(int, year);
    const TaxYearTable &table = *taxTableFor(year);
    const QDate before = table.changeDate().addDays(-1);
    const QDate from = table.changeDate();
    std::mt19937 random(year);
    const auto hundreds = [&](int most) {
        return Pennies(std::uniform_int_distribution<int>(0, most)(random)) * 10000;
    };
    for (int i = 0; i < 150; ++i) {
        const Pennies early = hundreds(250);
        const Pennies late = hundreds(250);
        const Pennies loss = hundreds(60);
        QByteArray lines;
        lines += before.toString(Qt::ISODate).toLatin1() + ' ' + QByteArray::number(early / 100)
            + '\n';
        lines
            += from.toString(Qt::ISODate).toLatin1() + ' ' + QByteArray::number(late / 100) + '\n';
        lines
            += from.toString(Qt::ISODate).toLatin1() + " -" + QByteArray::number(loss / 100) + '\n';
        TaxInputs in;
        in.lossesBroughtForward = hundreds(100);
        if (i % 4 != 0)
            in.incomes[year] = hundreds(450);
        const std::vector<TaxYearSummary> s = taxSummary(taxYearGains(sales(lines)), in);
        QCOMPARE(s.size(), std::size_t(1));
        const PenniesSum taxable = s[0].taxableGain;
        const PenniesSum deductions = early + late - taxable;
        const PenniesSum band = in.incomes.count(year)
            ? std::max<PenniesSum>(0, table.basicRateBand - in.incomes[year])
            : 0;

        PenniesSum cheapest = -1;
        for (PenniesSum dEarly = std::max<PenniesSum>(0, deductions - late);
             dEarly <= std::min<PenniesSum>(deductions, early); dEarly += 10000) {
            const PenniesSum tEarly = early - dEarly;
            const PenniesSum tLate = late - (deductions - dEarly);
            for (PenniesSum bEarly = 0; bEarly <= std::min(band, tEarly); bEarly += 10000) {
                // Band left unused never saves tax: the rest goes to the later.
                const PenniesSum bLate = std::min(band - bEarly, tLate);
                const PenniesSum sum = bEarly * table.rates.basic
                    + (tEarly - bEarly) * table.rates.higher + bLate * table.ratesFrom.basic
                    + (tLate - bLate) * table.ratesFrom.higher;
                if (cheapest < 0 || sum / 100 < cheapest)
                    cheapest = sum / 100;
            }
        }
        const QByteArray what = lines + " band " + QByteArray::number(qint64(band));
        QVERIFY2(s[0].taxDue == cheapest, what.constData());
    }
}

// The incomes and losses kept with a ledger give way to those given for
// one working, year by year; a loss of 0 given is given.
void TestTaxYear::givenInputsOverrideKeptOnes()
{
    TaxInputs kept;
    kept.incomes = { { 2022, 100 }, { 2023, 200 } };
    kept.lossesBroughtForward = 500;
    GivenTaxInputs given;
    given.incomes = { { 2023, 300 }, { 2024, 0 } };
    TaxInputs in = overriddenBy(kept, given);
    QCOMPARE(in.incomes, (std::map<int, Pennies> { { 2022, 100 }, { 2023, 300 }, { 2024, 0 } }));
    QCOMPARE(in.lossesBroughtForward, Pennies(500));
    given.lossesBroughtForward = 0;
    QCOMPARE(overriddenBy(kept, given).lossesBroughtForward, Pennies(0));
}

// A year's proceeds above its limit must be reported, whatever the gains;
// gains exactly at the exempt amount need not be.
void TestTaxYear::reportingLimits()
{
    for (const TaxYearTable &t : taxTables()) {
        const Pennies limit = t.year < 2023 ? 4 * t.annualExemptAmount : Pennies(5000000);
        QCOMPARE(t.reportingLimit, limit);
    }
    const QByteArray rows = summaryRows(
        sales("2020-06-01 12300\n2021-06-01 100 49200\n2022-06-01 100 49200.01\n"), TaxInputs {});
    const QList<QByteArray> lines = rows.split('\n');
    QVERIFY(lines[0].contains(",no,"));
    QVERIFY(lines[1].contains(",no,"));
    QVERIFY(lines[2].contains(",yes,"));
}

QTEST_GUILESS_MAIN(TestTaxYear)
#include "test_tax_year.moc"
