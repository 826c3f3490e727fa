// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc_fixtures.h"
#include "core/calc/request.h"

#include <QTest>

using namespace tarnwick;
using tarnwick::test::defaultSchedule;
using tarnwick::test::defaultScheduleWith;
using tarnwick::test::trade;

// Qt Test data-driven cases for the calculator's input handling. Each test slot has a matching
// _data slot that fills a table of rows, and QFETCH reads the columns back by name and type, so
// these must match the addColumn calls exactly.
class TestValidation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readtradeReplacesOnlyEmptyPrices_data();
    void readtradeReplacesOnlyEmptyPrices();
    void findvalsMapsTheSchedule_data();
    void findvalsMapsTheSchedule();
    void brokenRulesInOrder_data();
    void brokenRulesInOrder();
};

void TestValidation::readtradeReplacesOnlyEmptyPrices_data()
{
    QTest::addColumn<TradeTexts>("texts");
    QTest::addColumn<double>("numunits");
    QTest::addColumn<double>("startprice");
    QTest::addColumn<double>("endprice");

    // Empty texts read as 0 units but as -3 for both prices, while a single blank reads as 0
    // everywhere. The -3 is what later makes an empty selling box fail rule 3 while a blank one
    // passes.
    QTest::newRow("all empty") << TradeTexts {} << 0.0 << -3.0 << -3.0;
    QTest::newRow("one blank each")
        << TradeTexts { QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ") } << 0.0
        << 0.0 << 0.0;
    // Reading keeps only the leading number, so "12abc" gives 12 and "1,5" gives 1, since a comma
    // is not taken as a decimal point.
    QTest::newRow("numbers") << TradeTexts { QStringLiteral("12abc"), QStringLiteral("1,5"),
        QStringLiteral("6.25") }
                             << 12.0 << 1.0 << 6.25;
}

void TestValidation::readtradeReplacesOnlyEmptyPrices()
{
    QFETCH(TradeTexts, texts);
    QFETCH(double, numunits);
    QFETCH(double, startprice);
    QFETCH(double, endprice);
    const TradeNumbers n = readTrade(texts);
    QCOMPARE(n.numunits, numunits);
    QCOMPARE(n.startprice, startprice);
    QCOMPARE(n.endprice, endprice);
}

void TestValidation::findvalsMapsTheSchedule_data()
{
    QTest::addColumn<FeeSettings>("fees");
    // commission, minimum, maximum, stamp, ptm
    QTest::addColumn<QList<double>>("expected");

    // The expected list follows the order commission, minimum, maximum, stamp, ptm named above the
    // column, and is compared as one list below.
    QTest::newRow("default schedule")
        << defaultSchedule() << QList<double> { 1, 11.99, 39.99, 0.5, 25 };
    // A rate that reads as 0, or holds no number at all, becomes -1, so validation later rejects
    // it with Error009 instead of treating it as no commission.
    QTest::newRow("rate of 0 becomes -1")
        << defaultScheduleWith([](FeeSettings &f) { f.txtCommission = QStringLiteral("0"); })
        << QList<double> { -1, 11.99, 39.99, 0.5, 25 };
    QTest::newRow("rate without a number becomes -1")
        << defaultScheduleWith([](FeeSettings &f) { f.txtCommission = QStringLiteral("abc"); })
        << QList<double> { -1, 11.99, 39.99, 0.5, 25 };
    // With the flat switch on, the flat text takes the minimum's place: 7 replaces 11.99, while
    // the rate stays 1.
    QTest::newRow("flat fee wins over the minimum") << defaultScheduleWith([](FeeSettings &f) {
        f.chkFlat = true;
        f.txtFlat = QStringLiteral("7");
    }) << QList<double> { 1, 7, 39.99, 0.5, 25 };
    // With every switch off, the result holds neutral values whatever the texts say, here -5. All
    // fields are zero except the maximum, which becomes 99999999999, so no trade is capped.
    QTest::newRow("switches off") << defaultScheduleWith([](FeeSettings &f) {
        f.chkCommission = f.chkMin = f.chkMax = f.chkStamp = f.chkPTM = false;
        f.txtCommission = f.txtMin = f.txtMax = f.txtStamp = f.txtPTM = QStringLiteral("-5");
    }) << QList<double> { 0, 0, 99999999999.0, 0, 0 };
}

void TestValidation::findvalsMapsTheSchedule()
{
    QFETCH(FeeSettings, fees);
    QFETCH(QList<double>, expected);
    // The trade numbers pass through unchanged; only the fee fields depend on the row.
    const CalcInputs in = findvals(fees, 1000, 5, 6);
    QCOMPARE(in.numunits, 1000.0);
    QCOMPARE(in.startprice, 5.0);
    QCOMPARE(in.endprice, 6.0);
    QCOMPARE((QList<double> { in.commission, in.minimum, in.maximum, in.stamp, in.ptm }), expected);
}

namespace {

const QString e1 = QStringLiteral("Error001: Must enter a positive number of units");
const QString e2 = QStringLiteral("Error002: Must enter a positive starting unit price");
const QString e3 = QStringLiteral("Error003: End unit price cannot be less than zero");
const QString e4 = QStringLiteral("Error004: Flat Rate commission must be greater than 0");
const QString e5 = QStringLiteral("Error005: Minimum commission cannot be negative");
const QString e6 = QStringLiteral("Error006: Maximum must be greater than minimum");
const QString e7 = QStringLiteral("Error007: Stamp duty must lie between 0% and 100%");
const QString e8 = QStringLiteral("Error008: PTM cannot be negative");
const QString e9
    = QStringLiteral("Error009: Commission must be greater than 0% and less then 100%");

// Adds one row whose values are streamed in the order fees, texts, messages, the same order the
// columns are added in brokenRulesInOrder_data.
template <typename Change>
void row(const char *name, const TradeTexts &texts, Change change, const QStringList &messages)
{
    QTest::newRow(name) << defaultScheduleWith(change) << texts << messages;
}

// Leaves the default schedule as it is, for rows that only vary the trade texts.
const auto unchanged = [](FeeSettings &) {};

} // namespace

// From the texts as typed to the messages listed, in the order the rules
// are checked.
void TestValidation::brokenRulesInOrder_data()
{
    QTest::addColumn<FeeSettings>("fees");
    QTest::addColumn<TradeTexts>("texts");
    QTest::addColumn<QStringList>("messages");

    const TradeTexts good = trade("1000", "5", "6");
    row("valid trade", good, unchanged, {});
    row("all boxes empty", trade("", "", ""), unchanged, { e1, e2, e3 });
    row("units of letters only", trade("abc", "5", "6"), unchanged, { e1 });
    // Passes because reading keeps the leading 12 and drops the rest.
    row("units followed by letters", trade("12 shares", "5", "6"), unchanged, {});
    row("negative units", trade("-1", "5", "6"), unchanged, { e1 });
    row("purchase price 0", trade("1000", "0", "6"), unchanged, { e2 });
    row("purchase box of one blank", trade("1000", " ", "6"), unchanged, { e2 });
    row("empty selling box", trade("1000", "5", ""), unchanged, { e3 });
    // A blank reads as 0, and a selling price of 0 is allowed, unlike the -3 that an empty box
    // gives.
    row("selling box of one blank", trade("1000", "5", " "), unchanged, {});
    row("selling price 0", trade("1000", "5", "0"), unchanged, {});
    row("rate switched on with 0", good,
        [](FeeSettings &f) { f.txtCommission = QStringLiteral("0"); }, { e9 });
    // With the rate off, a negative flat fee breaks the flat-rate rule and gives Error004.
    row("negative flat fee without a rate", good,
        [](FeeSettings &f) {
            f.chkCommission = false;
            f.chkFlat = true;
            f.txtFlat = QStringLiteral("-1");
        },
        { e4 });
    // With the rate on, the flat fee stands in as the minimum, so the same -1 is reported as a
    // negative minimum, Error005, instead.
    row("negative flat fee beside a rate", good,
        [](FeeSettings &f) {
            f.chkFlat = true;
            f.txtFlat = QStringLiteral("-1");
        },
        { e5 });
    row("negative minimum beside a rate", good,
        [](FeeSettings &f) { f.txtMin = QStringLiteral("-5"); }, { e5 });
    row("flat fee of 0", good,
        [](FeeSettings &f) {
            f.chkCommission = f.chkMin = f.chkMax = false;
            f.chkFlat = true;
            f.txtFlat = QStringLiteral("0");
        },
        {});
    // Equality passes; only a maximum strictly below the minimum is reported.
    row("maximum equal to the minimum", good,
        [](FeeSettings &f) { f.txtMax = QStringLiteral("11.99"); }, {});
    row("maximum below the minimum", good,
        [](FeeSettings &f) { f.txtMax = QStringLiteral("11.98"); }, { e6 });
    // A switched-off maximum becomes 99999999999, so a minimum one above it already breaks rule 6,
    // while a minimum equal to it passes in the next row.
    row("maximum off, minimum above 99999999999", good,
        [](FeeSettings &f) {
            f.chkMax = false;
            f.txtMin = QStringLiteral("100000000000");
        },
        { e6 });
    row("maximum off, minimum of 99999999999", good,
        [](FeeSettings &f) {
            f.chkMax = false;
            f.txtMin = QStringLiteral("99999999999");
        },
        {});
    row("stamp duty 0", good, [](FeeSettings &f) { f.txtStamp = QStringLiteral("0"); }, {});
    row("stamp duty 100", good, [](FeeSettings &f) { f.txtStamp = QStringLiteral("100"); }, {});
    // Stamp duty passes from 0 through 100 inclusive; 100.01 and -0.5 fall outside that range.
    row("stamp duty 100.01", good, [](FeeSettings &f) { f.txtStamp = QStringLiteral("100.01"); },
        { e7 });
    row("stamp duty negative", good, [](FeeSettings &f) { f.txtStamp = QStringLiteral("-0.5"); },
        { e7 });
    row("levy 0", good, [](FeeSettings &f) { f.txtPTM = QStringLiteral("0"); }, {});
    row("levy -1", good, [](FeeSettings &f) { f.txtPTM = QStringLiteral("-1"); }, { e8 });
    // A rate of exactly 100 passes; 100.5 and negative rates fail with Error009.
    row("rate 100", good, [](FeeSettings &f) { f.txtCommission = QStringLiteral("100"); }, {});
    row("rate 100.5", good, [](FeeSettings &f) { f.txtCommission = QStringLiteral("100.5"); },
        { e9 });
    row("rate negative", good, [](FeeSettings &f) { f.txtCommission = QStringLiteral("-2"); },
        { e9 });
    // Switched-off stamp and levy become 0 whatever their texts hold, so -1 there raises nothing.
    row("switched-off texts are not checked", good,
        [](FeeSettings &f) {
            f.chkStamp = f.chkPTM = false;
            f.txtStamp = f.txtPTM = QStringLiteral("-1");
        },
        {});
    // Error004 is absent because the rate is on, and Error006 appears because -10 is below -5. The
    // messages come in rule-number order, with the rate's Error009 last.
    row("every rule at once", trade("", "0", "-1"),
        [](FeeSettings &f) {
            f.txtCommission = QStringLiteral("101");
            f.txtMin = QStringLiteral("-5");
            f.txtMax = QStringLiteral("-10");
            f.txtStamp = QStringLiteral("101");
            f.txtPTM = QStringLiteral("-1");
        },
        { e1, e2, e3, e5, e6, e7, e8, e9 });
}

void TestValidation::brokenRulesInOrder()
{
    QFETCH(FeeSettings, fees);
    QFETCH(TradeTexts, texts);
    QFETCH(QStringList, messages);

    // Runs the same path the application takes: texts become numbers, numbers and schedule become
    // inputs, and inputs become errors.
    const TradeNumbers n = readTrade(texts);
    const std::vector<ValidationError> errors
        = validate(findvals(fees, n.numunits, n.startprice, n.endprice));
    QStringList actual;
    for (const ValidationError &e : errors) {
        // The number and the message's own "ErrorNNN" always agree.
        QCOMPARE(e.message.left(8), QStringLiteral("Error%1").arg(e.number, 3, 10, QChar(u'0')));
        actual.append(e.message);
    }
    // Comparing whole lists checks both which rules broke and the order they are reported in.
    QCOMPARE(actual, messages);
}

// Runs the tests without a GUI application object. The moc include below is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestValidation)
#include "test_validation.moc"
