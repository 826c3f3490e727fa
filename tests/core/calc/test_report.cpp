// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc_fixtures.h"
#include "core/calc/report.h"
#include "core/calc/results_model.h"
#include "fake_platform.h"
#include "worked_example.h"

#include <QTest>

using namespace tarnwick;
using tarnwick::test::defaultSchedule;
using tarnwick::test::FakePlatform;

// Checks the report of a calculation in its two forms: the box text, spaced and indented with no
// final CR LF, and the saved text, tab-separated with a date line and a CR LF after every line. It
// checks them through reportFigures, displayForm and fileForm directly, and through ResultsModel
// driven by a FakePlatform. Each data-driven slot takes its rows from the _data slot of the same
// name, as QtTest pairs them.
class TestReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bothForms_data();
    void bothForms();
    void markersAndRounding_data();
    void markersAndRounding();
    void figuresKeepTheirSigns();
    void figuresWrittenOverEarlierOnes();
    void wholeNumbersBeyondRange_data();
    void wholeNumbersBeyondRange();

    void requestReports_data();
    void requestReports();
    void failedRequestListsTheRules();
    void requestTooLargeToCalculate_data();
    void requestTooLargeToCalculate();
    void nothingSurvivesTheNextRequest();
    void dateIsReadWhenCalculating();
};

namespace {

// 1000 units bought at 5 and sold at 6 under the default schedule.
CalcResults exampleA()
{
    // Traced figures: risked 5000 + 39.99 commission + 25 stamp = 5064.99; recovered 6000 - 39.99
    // = 5960.01; net profit 5960.01 - 5064.99 = 895.02; fees 39.99 * 2 + 25 = 104.98; margin
    // 895.02 / 5064.99 ≈ 0.176707, printed as 18%.
    CalcResults r;
    r.amountrisked = 5064.99;
    r.breakeven = 5.105;
    r.repurchase = 5.891;
    r.feestotal = 104.98;
    r.levytotal = 0;
    r.buycomm = 39.99;
    r.stampduty = 25;
    r.recovered = 5960.01;
    r.netprofit = 895.02;
    r.margin = 0.176707;
    return r;
}

// 10 units bought at 1 and sold at 0.5 under the default schedule.
CalcResults exampleB()
{
    // Traced figures: risked 10 + 11.99 + 0.05 = 22.04; the sale of 5 less 11.99 recovers -6.99;
    // net profit -6.99 - 22.04 = -29.03; fees 11.99 * 2 + 0.05 = 24.03; margin -29.03 / 22.04 ≈
    // -1.317151, printed as -132%.
    CalcResults r;
    r.amountrisked = 22.04;
    r.breakeven = 3.403;
    r.repurchase = -1.889;
    r.feestotal = 24.03;
    r.levytotal = 0;
    r.buycomm = 11.99;
    r.stampduty = 0.05;
    r.recovered = -6.99;
    r.netprofit = -29.03;
    r.margin = -1.317151;
    return r;
}

// Taken from test::workedExampleReport, so this file expects the same box text for example A in
// pounds as that fixture gives.
const QString displayA_gbp = test::workedExampleReport();
// Commission 80 is fees less stamp duty and levy: 104.98 - 25 - 0 = 79.98. On sale is that less
// the purchase's 39.99, also rounded to 40. Money amounts print as whole units, while the two unit
// prices keep three decimals.
const QString fileA_gbp = QStringLiteral("Data saved:\t\t13/12/2026 07:35:12\r\n"
                                         "Amount risked\t\t£5065\r\n"
                                         "Break even unit price\t£5.105\r\n"
                                         "Lower re-purchase\t£5.891\r\n"
                                         "Amount lost to fees\t£105\r\n"
                                         "ptm levy\t\t£0\r\n"
                                         "Commission\t\t£80\r\n"
                                         "On purchase\t\t£40\r\n"
                                         "On sale\t\t\t£40\r\n"
                                         "Stamp duty\t\t£25\r\n"
                                         "Amount recovered        £5960\r\n"
                                         "Profit margin\t\t18%\r\n"
                                         "Net profit on sale\t£895\r\n");
// The padding before each value does not depend on the value's width; B's lines use the same runs
// of spaces as A's. Only the symbol differs from the pound form.
const QString displayA_usd = QStringLiteral("Amount risked                      $5065\r\n"
                                            "Break even unit price          $5.105\r\n"
                                            "Lower re-purchase              $5.891\r\n"
                                            "Amount lost to fees             $105\r\n"
                                            "   ptm levy                            $0\r\n"
                                            "   Commission                     $80\r\n"
                                            "      On purchase                 $40\r\n"
                                            "      On sale                         $40\r\n"
                                            "   Stamp duty                      $25\r\n"
                                            "Amount recovered             $5960\r\n"
                                            "Profit margin                      18%\r\n"
                                            "Net profit on sale              $895");
const QString fileA_usd = QStringLiteral("Data saved:\t\t13/12/2026 07:35:12\r\n"
                                         "Amount risked\t\t$5065\r\n"
                                         "Break even unit price\t$5.105\r\n"
                                         "Lower re-purchase\t$5.891\r\n"
                                         "Amount lost to fees\t$105\r\n"
                                         "ptm levy\t\t$0\r\n"
                                         "Commission\t\t$80\r\n"
                                         "On purchase\t\t$40\r\n"
                                         "On sale\t\t\t$40\r\n"
                                         "Stamp duty\t\t$25\r\n"
                                         "Amount recovered        $5960\r\n"
                                         "Profit margin\t\t18%\r\n"
                                         "Net profit on sale\t$895\r\n");
// A minus goes before the currency symbol and takes the place of one padding space, so the line's
// width stays the same. Compare 13 spaces before -£7 with 14 before £5960 on the recovered line.
// Stamp duty of 0.05 prints as £0.
const QString displayB_gbp = QStringLiteral("Amount risked                      £22\r\n"
                                            "Break even unit price          £3.403\r\n"
                                            "Lower re-purchase             -£1.889\r\n"
                                            "Amount lost to fees             £24\r\n"
                                            "   ptm levy                            £0\r\n"
                                            "   Commission                     £24\r\n"
                                            "      On purchase                 £12\r\n"
                                            "      On sale                         £12\r\n"
                                            "   Stamp duty                      £0\r\n"
                                            "Amount recovered            -£7\r\n"
                                            "Profit margin                     -132%\r\n"
                                            "Net profit on sale             -£29");
// The saved form drops the re-purchase sign (£1.889) but keeps the minus on recovered, margin and
// net profit. As in the box form, a minus takes one padding space on the recovered line.
const QString fileB_gbp = QStringLiteral("Data saved:\t\t13/12/2026 07:35:12\r\n"
                                         "Amount risked\t\t£22\r\n"
                                         "Break even unit price\t£3.403\r\n"
                                         "Lower re-purchase\t£1.889\r\n"
                                         "Amount lost to fees\t£24\r\n"
                                         "ptm levy\t\t£0\r\n"
                                         "Commission\t\t£24\r\n"
                                         "On purchase\t\t£12\r\n"
                                         "On sale\t\t\t£12\r\n"
                                         "Stamp duty\t\t£0\r\n"
                                         "Amount recovered       -£7\r\n"
                                         "Profit margin\t\t-132%\r\n"
                                         "Net profit on sale\t-£29\r\n");
const QString displayB_usd = QStringLiteral("Amount risked                      $22\r\n"
                                            "Break even unit price          $3.403\r\n"
                                            "Lower re-purchase             -$1.889\r\n"
                                            "Amount lost to fees             $24\r\n"
                                            "   ptm levy                            $0\r\n"
                                            "   Commission                     $24\r\n"
                                            "      On purchase                 $12\r\n"
                                            "      On sale                         $12\r\n"
                                            "   Stamp duty                      $0\r\n"
                                            "Amount recovered            -$7\r\n"
                                            "Profit margin                     -132%\r\n"
                                            "Net profit on sale             -$29");
const QString fileB_usd = QStringLiteral("Data saved:\t\t13/12/2026 07:35:12\r\n"
                                         "Amount risked\t\t$22\r\n"
                                         "Break even unit price\t$3.403\r\n"
                                         "Lower re-purchase\t$1.889\r\n"
                                         "Amount lost to fees\t$24\r\n"
                                         "ptm levy\t\t$0\r\n"
                                         "Commission\t\t$24\r\n"
                                         "On purchase\t\t$12\r\n"
                                         "On sale\t\t\t$12\r\n"
                                         "Stamp duty\t\t$0\r\n"
                                         "Amount recovered       -$7\r\n"
                                         "Profit margin\t\t-132%\r\n"
                                         "Net profit on sale\t-$29\r\n");

// Passed straight to fileForm so the date line is fixed. The request tests compare the model's
// saved text, dated by FakePlatform's clock, with the same fixtures.
const QString fixedClock = QStringLiteral("13/12/2026 07:35:12");

// Starts from exampleA and lets a lambda change only the fields a row is about. The other fields
// stay exampleA's even when that leaves them inconsistent with the changed ones.
template <typename Change> CalcResults exampleAWith(Change change)
{
    CalcResults r = exampleA();
    change(r);
    return r;
}

} // namespace

void TestReport::bothForms_data()
{
    QTest::addColumn<CalcResults>("results");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("file");

    // Every example appears in both currencies, so a symbol hard-wired into either form would fail
    // one row of each pair.
    QTest::newRow("A, pounds") << exampleA() << QStringLiteral("£") << displayA_gbp << fileA_gbp;
    QTest::newRow("A, dollars") << exampleA() << QStringLiteral("$") << displayA_usd << fileA_usd;
    QTest::newRow("B, pounds") << exampleB() << QStringLiteral("£") << displayB_gbp << fileB_gbp;
    QTest::newRow("B, dollars") << exampleB() << QStringLiteral("$") << displayB_usd << fileB_usd;
}

void TestReport::bothForms()
{
    QFETCH(CalcResults, results);
    QFETCH(QString, currency);
    QFETCH(QString, display);
    QFETCH(QString, file);

    // The same figures feed both forms; only fileForm takes the date text, which it writes on its
    // first line.
    const auto figures = reportFigures(results);
    QVERIFY(figures.has_value());
    QCOMPARE(displayForm(*figures, currency), display);
    QCOMPARE(fileForm(*figures, currency, fixedClock), file);
}

// One line of each form for a value at a sign or rounding edge; the line
// numbers count from 0 (file line 0 is the date).
void TestReport::markersAndRounding_data()
{
    QTest::addColumn<CalcResults>("results");
    QTest::addColumn<int>("displayLine");
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("fileLine");
    QTest::addColumn<QString>("file");

    // At exactly 0 no minus appears. At -0.024 the box keeps both the sign and the three decimals,
    // while the saved form drops the sign, as it does for re-purchase in example B.
    QTest::newRow("re-purchase exactly 0")
        << exampleAWith([](CalcResults &r) { r.repurchase = 0; }) << 2
        << QStringLiteral("Lower re-purchase              £0") << 3
        << QStringLiteral("Lower re-purchase\t£0");
    QTest::newRow("re-purchase negative")
        << exampleAWith([](CalcResults &r) { r.repurchase = -0.024; }) << 2
        << QStringLiteral("Lower re-purchase             -£0.024") << 3
        << QStringLiteral("Lower re-purchase\t£0.024");

    // Net profit of -0.3 rounds to 0, and the margin -0.3 / 1000.2 ≈ -0.0003 (-0.03%) rounds to
    // 0%. Both still print with a minus, so the sign comes from the value before rounding. The
    // evenTrade rows below show that an exact 0 has none.
    const auto smallLoss = [](CalcResults &r) {
        r.amountrisked = 1000.2;
        r.netprofit = -0.3;
        r.margin = r.netprofit / r.amountrisked;
    };
    QTest::newRow("loss below 0.5: net profit")
        << exampleAWith(smallLoss) << 11 << QStringLiteral("Net profit on sale             -£0")
        << 12 << QStringLiteral("Net profit on sale\t-£0");
    QTest::newRow("loss below 0.5: margin")
        << exampleAWith(smallLoss) << 10 << QStringLiteral("Profit margin                     -0%")
        << 11 << QStringLiteral("Profit margin\t\t-0%");

    const auto evenTrade = [](CalcResults &r) {
        r.netprofit = 0;
        r.margin = 0;
    };
    QTest::newRow("net profit exactly 0: net profit")
        << exampleAWith(evenTrade) << 11 << QStringLiteral("Net profit on sale              £0")
        << 12 << QStringLiteral("Net profit on sale\t£0");
    QTest::newRow("net profit exactly 0: margin")
        << exampleAWith(evenTrade) << 10 << QStringLiteral("Profit margin                      0%")
        << 11 << QStringLiteral("Profit margin\t\t0%");

    // Unlike re-purchase, a negative recovered amount keeps its minus in the saved form too, even
    // when it rounds to 0 (-0.3 prints as -£0).
    QTest::newRow("recovered negative") << exampleAWith([](CalcResults &r) { r.recovered = -6.99; })
                                        << 9 << QStringLiteral("Amount recovered            -£7")
                                        << 10 << QStringLiteral("Amount recovered       -£7");
    QTest::newRow("recovered a little below 0")
        << exampleAWith([](CalcResults &r) { r.recovered = -0.3; }) << 9
        << QStringLiteral("Amount recovered            -£0") << 10
        << QStringLiteral("Amount recovered       -£0");
    // The levy is not rounded to whole units like the other money lines: 0.5 prints as £0.5 in
    // both forms.
    QTest::newRow("levy on both deals, unrounded")
        << exampleAWith([](CalcResults &r) { r.levytotal = 0.5; }) << 4
        << QStringLiteral("   ptm levy                            £0.5") << 5
        << QStringLiteral("ptm levy\t\t£0.5");
    // Halves round up, 1016.5 to 1017, while 1016.49 rounds down to 1016. The displayLine and
    // fileLine columns differ by one because of the saved form's date line.
    QTest::newRow("1016.5 rounds up")
        << exampleAWith([](CalcResults &r) { r.amountrisked = 1016.5; }) << 0
        << QStringLiteral("Amount risked                      £1017") << 1
        << QStringLiteral("Amount risked\t\t£1017");
    QTest::newRow("1016.49 rounds down")
        << exampleAWith([](CalcResults &r) { r.amountrisked = 1016.49; }) << 0
        << QStringLiteral("Amount risked                      £1016") << 1
        << QStringLiteral("Amount risked\t\t£1016");
    // The commissions are what is left of the fees once stamp duty and
    // levy are taken out: (105 - 25) - 0.75 and ((105 - 25) - 40) - 0.75.
    const auto feesWithLevy = [](CalcResults &r) {
        // Stamp duty stays exampleA's 25, so commission is 105 - 25 - 0.75 = 79.25 and prints as
        // £79. On sale is 79.25 - 40 = 39.25, printed as £39.
        r.feestotal = 105;
        r.buycomm = 40;
        r.levytotal = 0.75;
    };
    QTest::newRow("total commission from the fees")
        << exampleAWith(feesWithLevy) << 5
        << QStringLiteral("   Commission                     £79") << 6
        << QStringLiteral("Commission\t\t£79");
    QTest::newRow("commission on sale from the fees")
        << exampleAWith(feesWithLevy) << 7
        << QStringLiteral("      On sale                         £39") << 8
        << QStringLiteral("On sale\t\t\t£39");
}

// The line counts are checked before at(), so a form with missing or extra lines fails here rather
// than comparing the wrong line.
void TestReport::markersAndRounding()
{
    QFETCH(CalcResults, results);
    QFETCH(int, displayLine);
    QFETCH(QString, display);
    QFETCH(int, fileLine);
    QFETCH(QString, file);

    const auto figures = reportFigures(results);
    QVERIFY(figures.has_value());
    const QString displayText = displayForm(*figures, QStringLiteral("£"));
    const QString fileText = fileForm(*figures, QStringLiteral("£"), fixedClock);
    // The box form ends without a line break, which gives 12 pieces when split; the saved form
    // ends with CR LF, which leaves an empty 14th piece.
    QVERIFY(!displayText.endsWith(u'\n'));
    QVERIFY(fileText.endsWith(QStringLiteral("\r\n")));
    const QStringList displayLines = displayText.split(QStringLiteral("\r\n"));
    const QStringList fileLines = fileText.split(QStringLiteral("\r\n"));
    QCOMPARE(displayLines.size(), 12);
    QCOMPARE(fileLines.size(), 14); // 13 lines and the empty text after the last CR LF
    QCOMPARE(displayLines.at(displayLine), display);
    QCOMPARE(fileLines.at(fileLine), file);
}

// The figures alone, as a batch prints them: magnitudes with their signs
// kept apart.
void TestReport::figuresKeepTheirSigns()
{
    // Each text is a magnitude, for example "7" from -6.99 and "132" from -1.317151. The sign is
    // carried by the repurchaseNegative, recoveredNegative and loss flags, which example A shows
    // all false.
    const auto b = reportFigures(exampleB());
    QVERIFY(b.has_value());
    const QStringList texts { b->amountrisked, b->breakeven, b->repurchase, b->feestotal,
        b->levytotal, b->commission, b->buycomm, b->salecomm, b->stampduty, b->recovered, b->margin,
        b->netprofit };
    QCOMPARE(texts,
        (QStringList { u"22"_qs, u"3.403"_qs, u"1.889"_qs, u"24"_qs, u"0"_qs, u"24"_qs, u"12"_qs,
            u"12"_qs, u"0"_qs, u"7"_qs, u"132"_qs, u"29"_qs }));
    QVERIFY(b->repurchaseNegative);
    QVERIFY(b->recoveredNegative);
    QVERIFY(b->loss);

    const auto a = reportFigures(exampleA());
    QVERIFY(a.has_value());
    QVERIFY(!a->repurchaseNegative);
    QVERIFY(!a->recoveredNegative);
    QVERIFY(!a->loss);
}

// A batch keeps one set of figures and writes every trade over the last:
// nothing of an earlier trade (a longer text, a sign, a marker) may show
// through, and a trade too large to print leaves nothing the next one
// depends on.
void TestReport::figuresWrittenOverEarlierOnes()
{
    // The three flags are turned into text too, so a sign or marker left over from an earlier
    // trade shows up as a difference.
    const auto texts = [](const ReportFigures &f) {
        return QStringList { f.amountrisked, f.breakeven, f.repurchase, f.feestotal, f.levytotal,
            f.commission, f.buycomm, f.salecomm, f.stampduty, f.recovered, f.margin, f.netprofit,
            QString::number(f.repurchaseNegative), QString::number(f.recoveredNegative),
            QString::number(f.loss) };
    };
    // large gives longer texts than examples A and B, so any leftover characters would show in the
    // shorter texts written after it. tooLarge puts recovered at -3e9, which the range test below
    // also rejects.
    const CalcResults large = exampleAWith([](CalcResults &r) {
        r.amountrisked = 123456789.4;
        r.breakeven = 98765.4321;
        r.feestotal = 23456789;
    });
    const CalcResults tooLarge = exampleAWith([](CalcResults &r) { r.recovered = -3e9; });

    // kept is the one set of figures reused across the batch. Each call's bool must match whether
    // the fresh single-argument call succeeds. After tooLarge fails, the following exampleB must
    // still match fresh figures exactly.
    ReportFigures kept;
    for (const CalcResults &r :
        { exampleB(), large, exampleA(), tooLarge, exampleB(), exampleA() }) {
        const auto fresh = reportFigures(r);
        QCOMPARE(reportFigures(r, kept), fresh.has_value());
        if (fresh)
            QCOMPARE(texts(kept), texts(*fresh));
    }
}

void TestReport::wholeNumbersBeyondRange_data()
{
    QTest::addColumn<CalcResults>("results");

    // Each row has one field whose whole-number text would pass 2147483647. The rows are
    // 2147483647.5, which rounds to 2147483648; a loss whose magnitude is 2147483648; a margin of
    // 3000000000%; and recovered of 3e9 in magnitude.
    QTest::newRow("amount risked 2147483647.5")
        << exampleAWith([](CalcResults &r) { r.amountrisked = 2147483647.5; });
    QTest::newRow("loss of 2147483648") << exampleAWith([](CalcResults &r) {
        r.netprofit = -2147483648.0;
        r.margin = -0.5;
    });
    QTest::newRow("margin of 30000000 times")
        << exampleAWith([](CalcResults &r) { r.margin = 30000000; });
    QTest::newRow("recovered -3e9") << exampleAWith([](CalcResults &r) { r.recovered = -3e9; });
}

void TestReport::wholeNumbersBeyondRange()
{
    QFETCH(CalcResults, results);
    // One field out of range is enough for reportFigures to return no figures at all.
    QVERIFY(!reportFigures(results).has_value());
}

// The whole request, from the texts as typed to the box, the saved text and
// the status line.
void TestReport::requestReports_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<TradeTexts>("texts");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("file");

    // The texts are units, purchase price and end price, as typed: the same trades as examples A
    // and B, so the model's calculation must reproduce the fixtures exactly.
    QTest::newRow("A, pounds") << QStringLiteral("£") << TradeTexts { u"1000"_qs, u"5"_qs, u"6"_qs }
                               << displayA_gbp << fileA_gbp;
    QTest::newRow("B, dollars") << QStringLiteral("$")
                                << TradeTexts { u"10"_qs, u"1"_qs, u"0.5"_qs } << displayB_usd
                                << fileB_usd;
}

void TestReport::requestReports()
{
    QFETCH(QString, currency);
    QFETCH(TradeTexts, texts);
    QFETCH(QString, display);
    QFETCH(QString, file);

    // Before any request the model has no outcome and an empty saved text.
    FakePlatform platform;
    ResultsModel model(platform);
    QVERIFY(!model.outcome());
    QCOMPARE(model.pubfiletext(), QString());

    FeeSettings fees = defaultSchedule();
    // The currency is set in the fee settings and read back from the model as a symbol, so the
    // symbol must survive currencyOf, the request and currencySymbol.
    fees.pubcurrency = currencyOf(currency);
    model.request(fees, texts);
    QCOMPARE(model.outcome(), std::optional(RequestOutcome::Calculated));
    QCOMPARE(model.boxText(), display);
    QCOMPARE(model.pubfiletext(), file);
    QCOMPARE(currencySymbol(model.pubcurrency()), currency);
    QCOMPARE(model.statusText(), QStringLiteral("Last Action: Statistics calculated"));
    QVERIFY(model.errors().empty());
    QVERIFY(model.figures().has_value());
}

void TestReport::failedRequestListsTheRules()
{
    FakePlatform platform;
    ResultsModel model(platform);
    // Empty texts break three rules at once. The box lists them in order, each after a blank line
    // made of two CR LFs. The saved text stays empty and no figures are kept.
    model.request(defaultSchedule(), TradeTexts {});

    QCOMPARE(model.outcome(), std::optional(RequestOutcome::Invalid));
    QCOMPARE(model.boxText(),
        QStringLiteral("\r\n\r\nError001: Must enter a positive number of units"
                       "\r\n\r\nError002: Must enter a positive starting unit price"
                       "\r\n\r\nError003: End unit price cannot be less than zero"));
    QCOMPARE(model.pubfiletext(), QString());
    QVERIFY(model.pubfiletext().isEmpty());
    QCOMPARE(model.statusText(), QStringLiteral("Statistics could not be calculated"));
    QCOMPARE(model.errors().size(), std::size_t(3));
    QVERIFY(!model.figures().has_value());
    QCOMPARE(model.pubcurrency(), Currency::Pound);
}

// Inputs that pass every rule but whose figures cannot be calculated or
// printed end like a broken rule, with a message of their own.
void TestReport::requestTooLargeToCalculate_data()
{
    QTest::addColumn<TradeTexts>("texts");

    // Every rule passes but the figures cannot be made. 1e999 does not fit a double, and 1e200 *
    // 1e200 overflows one. A break-even near 3000000 per unit exceeds 2147483.647 in thousandths.
    // Risking 1000000 * 3000 = 3e9 cannot print as a whole number.
    QTest::newRow("units beyond a double") << TradeTexts { u"1e999"_qs, u"5"_qs, u"6"_qs };
    QTest::newRow("purchase value beyond a double")
        << TradeTexts { u"1e200"_qs, u"1e200"_qs, u"6"_qs };
    QTest::newRow("break-even price too large to round")
        << TradeTexts { u"1"_qs, u"3000000"_qs, u"6"_qs };
    QTest::newRow("amount risked too large to print")
        << TradeTexts { u"1000000"_qs, u"3000"_qs, u"3000"_qs };
}

void TestReport::requestTooLargeToCalculate()
{
    QFETCH(TradeTexts, texts);

    FakePlatform platform;
    ResultsModel model(platform);
    model.request(defaultSchedule(), texts);
    // All four end the same way: outcome TooLarge, one error numbered 10, an empty saved text and
    // no figures.
    QCOMPARE(model.outcome(), std::optional(RequestOutcome::TooLarge));
    QCOMPARE(model.boxText(), QStringLiteral("\r\n\r\nError010: Values too large to calculate"));
    QCOMPARE(model.pubfiletext(), QString());
    QCOMPARE(model.statusText(), QStringLiteral("Statistics could not be calculated"));
    QCOMPARE(model.errors().size(), std::size_t(1));
    QCOMPARE(model.errors().front().number, 10);
    QVERIFY(!model.figures().has_value());
}

void TestReport::nothingSurvivesTheNextRequest()
{
    // Each failure follows a success, so the test shows whether a failed request clears the
    // earlier report's box text, saved text and figures. An empty end price breaks only the third
    // rule.
    FakePlatform platform;
    ResultsModel model(platform);
    const TradeTexts good { u"1000"_qs, u"5"_qs, u"6"_qs };

    model.request(defaultSchedule(), good);
    QCOMPARE(model.outcome(), std::optional(RequestOutcome::Calculated));
    model.request(defaultSchedule(), TradeTexts { u"1000"_qs, u"5"_qs, u""_qs });
    QCOMPARE(model.boxText(),
        QStringLiteral("\r\n\r\nError003: End unit price cannot be less than zero"));
    QCOMPARE(model.pubfiletext(), QString());
    QVERIFY(!model.figures().has_value());

    model.request(defaultSchedule(), good);
    model.request(defaultSchedule(), TradeTexts { u"1e999"_qs, u"5"_qs, u"6"_qs });
    QCOMPARE(model.pubfiletext(), QString());
    QVERIFY(!model.figures().has_value());

    // A success after failures holds only its own report.
    model.request(defaultSchedule(), good);
    QCOMPARE(model.boxText(), displayA_gbp);
    QVERIFY(model.errors().empty());
}

// The date of the saved text is the moment of calculating, not of saving.
void TestReport::dateIsReadWhenCalculating()
{
    // The clock is changed after the request, yet the saved text keeps the earlier date line. The
    // model must therefore read the clock when it calculates, and the next request picks up the
    // new clock.
    FakePlatform platform;
    ResultsModel model(platform);
    model.request(defaultSchedule(), TradeTexts { u"1000"_qs, u"5"_qs, u"6"_qs });
    platform.clockText = QStringLiteral("14/12/2026 09:00:00");
    QCOMPARE(model.pubfiletext(), fileA_gbp);

    model.request(defaultSchedule(), TradeTexts { u"1000"_qs, u"5"_qs, u"6"_qs });
    QVERIFY(model.pubfiletext().startsWith(
        QStringLiteral("Data saved:\t\t14/12/2026 09:00:00\r\nAmount risked\t\t£5065\r\n")));
}

// Makes main with a QCoreApplication, with no GUI needed, and runs every private slot of
// TestReport.
QTEST_GUILESS_MAIN(TestReport)
#include "test_report.moc"
