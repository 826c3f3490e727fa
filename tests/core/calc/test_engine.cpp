// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc_fixtures.h"
#include "core/calc/engine.h"
#include "core/calc/request.h"

#include <QTest>

#include <limits>

using namespace tarnwick;
using tarnwick::test::defaultSchedule;
using tarnwick::test::flatSchedule;

class TestEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void workedExamples_data();
    void workedExamples();
    void bandsOfTheSchedules();
    void beyondTheLimits_data();
    void beyondTheLimits();
    void infiniteBandsStillCalculate();
};

namespace {

// A figure as the worked examples give it: rounded to 10 significant digits.
QString sig10(double v)
{
    return QString::number(v, 'g', 10);
}

} // namespace

void TestEngine::workedExamples_data()
{
    QTest::addColumn<FeeSettings>("fees");
    QTest::addColumn<double>("numunits");
    QTest::addColumn<double>("startprice");
    QTest::addColumn<double>("endprice");
    // buyvalue, buycomm, stampduty, levytotal, amountrisked, sellvalue,
    // recovered, feestotal, netprofit, margin, to 10 significant digits.
    QTest::addColumn<QStringList>("figures");
    QTest::addColumn<double>("breakeven");
    QTest::addColumn<double>("repurchase");

    const auto row = [](const char *name, const FeeSettings &fees, double units, double start,
                         double end, const char *figures, double breakeven, double repurchase) {
        QTest::newRow(name) << fees << units << start << end
                            << QString::fromLatin1(figures).split(u' ') << breakeven << repurchase;
    };
    // Both deals above the high band pay the maximum; the first candidate
    // (at the maximum) is the re-purchase price.
    row("1000 at 5, sold at 6", defaultSchedule(), 1000, 5, 6,
        "5000 39.99 25 0 5064.99 6000 5960.01 104.98 895.02 0.1767071603", 5.105, 5.891);
    // Both below the low band pay the minimum; 2.2498 rounds up to 2.25.
    row("100 at 2, sold at 1", defaultSchedule(), 100, 2, 1,
        "200 11.99 1 0 212.99 100 88.01 24.98 -124.98 -0.5867881121", 2.25, 0.756);
    // Both deals pay the levy; the re-purchase price takes its correction.
    row("20000 at 1, sold at 1.2", defaultSchedule(), 20000, 1, 1.2,
        "20000 39.99 100 0.5 20140.24 24000 23959.76 180.48 3819.52 0.1896462008", 1.009, 1.19);
    row("flat 12, 1000 at 5, sold at 6", flatSchedule(), 1000, 5, 6,
        "5000 12 25 0 5037 6000 5988 49 951 0.1888028588", 5.049, 5.946);
    // The minimum is charged on a sale at 0: recovered and the re-purchase
    // price go negative.
    row("1000 at 5, sold at 0", defaultSchedule(), 1000, 5, 0,
        "5000 39.99 25 0 5064.99 0 -11.99 76.98 -5076.98 -1.002367231", 5.105, -0.024);
    // Between the bands: the rate, and the third candidate.
    row("500 at 3, sold at 3", defaultSchedule(), 500, 3, 3,
        "1500 15 7.5 0 1522.5 1500 1485 37.5 -37.5 -0.02463054187", 3.076, 2.926);
    // The sale levy is charged once in the break-even price: 12140.48.
    row("1 at 12000, sold at 12000", defaultSchedule(), 1, 12000, 12000,
        "12000 39.99 60 0.5 12100.24 12000 11959.76 140.48 -140.48 -0.01160968708", 12140.48,
        11860.219);
    // A deal of exactly 10000 pays no levy, one of 10001 does.
    row("10000 at 1, sold at 1", defaultSchedule(), 10000, 1, 1,
        "10000 39.99 50 0 10089.99 10000 9960.01 129.98 -129.98 -0.01288207421", 1.013, 0.987);
    row("10001 at 1, sold at 1", defaultSchedule(), 10001, 1, 1,
        "10001 39.99 50.005 0.5 10091.245 10001 9960.76 130.485 -130.485 -0.01293051551", 1.013,
        0.987);
}

void TestEngine::workedExamples()
{
    QFETCH(FeeSettings, fees);
    QFETCH(double, numunits);
    QFETCH(double, startprice);
    QFETCH(double, endprice);
    QFETCH(QStringList, figures);
    QFETCH(double, breakeven);
    QFETCH(double, repurchase);

    const CalcInputs in = findvals(fees, numunits, startprice, endprice);
    QVERIFY(validate(in).empty());
    const auto r = calcvals(in);
    QVERIFY(r.has_value());
    const QStringList actual { sig10(r->buyvalue), sig10(r->buycomm), sig10(r->stampduty),
        sig10(r->levytotal), sig10(r->amountrisked), sig10(r->sellvalue), sig10(r->recovered),
        sig10(r->feestotal), sig10(r->netprofit), sig10(r->margin) };
    QCOMPARE(actual, figures);
    // The two prices are whole thousandths, exactly (QCOMPARE on doubles
    // would allow a fuzz).
    QVERIFY2(r->breakeven == breakeven, qPrintable(QString::number(r->breakeven, 'g', 17)));
    QVERIFY2(r->repurchase == repurchase, qPrintable(QString::number(r->repurchase, 'g', 17)));
}

void TestEngine::bandsOfTheSchedules()
{
    const auto byRate = calcvals(findvals(defaultSchedule(), 1000, 5, 6));
    QVERIFY(byRate.has_value());
    QCOMPARE(byRate->lowband, 1199.0);
    QCOMPARE(byRate->highband, 3999.0);

    const auto flat = calcvals(findvals(flatSchedule(), 1000, 5, 6));
    QVERIFY(flat.has_value());
    QCOMPARE(flat->lowband, 99999999999.0);
    QCOMPARE(flat->highband, 99999999999.0);
}

// Inputs that pass every rule but whose figures leave the range of a double,
// or whose price cannot be rounded to a 32-bit whole number of thousandths.
void TestEngine::beyondTheLimits_data()
{
    QTest::addColumn<double>("numunits");
    QTest::addColumn<double>("startprice");
    QTest::addColumn<double>("endprice");

    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("purchase value overflows") << 1e200 << 1e200 << 1.0;
    QTest::newRow("infinite units") << inf << 1.0 << 1.0;
    QTest::newRow("infinite units sold at 0") << inf << 1.0 << 0.0;
    QTest::newRow("infinite selling price") << 1.0 << 1.0 << inf;
    QTest::newRow("break-even of 3000000") << 1.0 << 3000000.0 << 1.0;
    QTest::newRow("re-purchase of 3000000") << 1.0 << 1.0 << 3000000.0;
}

void TestEngine::beyondTheLimits()
{
    QFETCH(double, numunits);
    QFETCH(double, startprice);
    QFETCH(double, endprice);
    const CalcInputs in = findvals(defaultSchedule(), numunits, startprice, endprice);
    QVERIFY(validate(in).empty());
    QVERIFY(!calcvals(in).has_value());
}

// A tiny rate puts the high band beyond a double and a maximum of 1e999
// reads as infinity; both just mean no deal reaches the maximum.
void TestEngine::infiniteBandsStillCalculate()
{
    FeeSettings fees = defaultSchedule();
    fees.txtCommission = QStringLiteral("1e-310");
    auto r = calcvals(findvals(fees, 1000, 5, 6));
    QVERIFY(r.has_value());
    QCOMPARE(r->highband, std::numeric_limits<double>::infinity());
    QCOMPARE(r->buycomm, 11.99);

    fees = defaultSchedule();
    fees.txtMax = QStringLiteral("1e999");
    r = calcvals(findvals(fees, 1000, 5, 6));
    QVERIFY(r.has_value());
    QCOMPARE(r->buycomm, 50.0);
    // The sale pays the rate too: 5940 recovered, the rate's candidate
    // 594000 / 101500 = 5.852216749.
    QCOMPARE(r->recovered, 5940.0);
    QVERIFY(r->repurchase == 5.852);
}

QTEST_GUILESS_MAIN(TestEngine)
#include "test_engine.moc"
