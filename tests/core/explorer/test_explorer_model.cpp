// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc_fixtures.h"
#include "core/calc/price_answers.h"
#include "core/calc/request.h"
#include "core/calc/solver.h"
#include "core/explorer/explorer_model.h"
#include "fake_platform.h"
#include "test_files.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace tarnwick;
using tarnwick::test::defaultSchedule;
using tarnwick::test::defaultScheduleWith;
using tarnwick::test::flatSchedule;
using tarnwick::test::flatWithMaximum;
using tarnwick::test::rateWithoutMaximum;
using tarnwick::test::trade;

Q_DECLARE_METATYPE(tarnwick::PriceRange)
Q_DECLARE_METATYPE(std::vector<tarnwick::ChargeRegion>)
Q_DECLARE_METATYPE(std::optional<std::int32_t>)
Q_DECLARE_METATYPE(tarnwick::CursorMove)

namespace {

// The worked example: 1000 units bought at 5 and sold at 6, default schedule.
ExplorerModel workedExample()
{
    ExplorerModel model;
    model.follow(readFeeSchedule(defaultSchedule()), trade("1000", "5", "6"));
    return model;
}

QStringList labelsOf(const std::vector<PriceMarker> &markers)
{
    QStringList labels;
    for (const PriceMarker &m : markers)
        labels.append(m.label);
    return labels;
}

} // namespace

class TestExplorerModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Half to one and a half times the purchase price, widened (and a
    // twentieth beyond) for the exact break-even and the selling price; the
    // step whose count of prices comes nearest 2000.
    void defaultRange_data()
    {
        QTest::addColumn<FeeSettings>("fees");
        QTest::addColumn<TradeTexts>("texts");
        QTest::addColumn<PriceRange>("range");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("count");
        const FeeSettings d = defaultSchedule();
        // 1667 prices at a step of 3 come nearer 2000 than 2501 at 2.
        QTest::newRow("worked example")
            << d << trade("1000", "5", "6") << PriceRange { 2500, 7500 } << 3 << 1667;
        QTest::newRow("a step of 2 gives 2001 prices")
            << d << trade("1000", "4", "5") << PriceRange { 2000, 6000 } << 2 << 2001;
        QTest::newRow("selling price above")
            << d << trade("1000", "5", "9") << PriceRange { 2500, 9325 } << 3 << 2276;
        QTest::newRow("selling price below")
            << d << trade("1000", "5", "1") << PriceRange { 675, 7500 } << 3 << 2276;
        QTest::newRow("selling price between two thousandths")
            << d << trade("1000", "5", "7.5004") << PriceRange { 2500, 7751 } << 3 << 1751;
        // 10 units at 1 break even only from 3.404: the minimum commission
        // of 11.99 is paid twice on a deal of 10.
        QTest::newRow("break-even above")
            << d << trade("10", "1", "1") << PriceRange { 500, 3549 } << 2 << 1525;
        QTest::newRow("a selling text that fails leaves the range alone")
            << d << trade("1000", "5", "") << PriceRange { 2500, 7500 } << 3 << 1667;
        QTest::newRow("one and a half times beyond the largest price")
            << d << trade("1", "2000000", "2000000")
            << PriceRange { 1000000000, largestThousandths } << 574028 << 2000;
        // 0.002 to 0.006 is widened to 0.01 around its middle.
        QTest::newRow("the narrowest range")
            << d << trade("10000000", "0.004", "0.004") << PriceRange { 0, 10 } << 1 << 11;
    }

    void defaultRange()
    {
        QFETCH(FeeSettings, fees);
        QFETCH(TradeTexts, texts);
        QFETCH(PriceRange, range);
        QFETCH(int, step);
        QFETCH(int, count);
        ExplorerModel model;
        model.follow(readFeeSchedule(fees), texts);
        QVERIFY2(model.valid(), qPrintable(model.problem()));
        QCOMPARE(model.range(), range);
        QVERIFY(model.rangeIsDefault());
        QCOMPARE(model.step(), step);
        QCOMPARE(int(model.points().size()), count);
        QCOMPARE(model.points().front().k, range.kFrom);
        QVERIFY(model.points().back().k <= range.kTo);
        QVERIFY(std::int64_t { model.points().back().k } + step > range.kTo);
        QCOMPARE(model.fromText(), numtext(priceOf(range.kFrom)));
        QCOMPARE(model.toText(), numtext(priceOf(range.kTo)));
        // Every marker lies within it.
        for (const PriceMarker &m : model.markers()) {
            QVERIFY2(m.price >= priceOf(range.kFrom) && m.price <= priceOf(range.kTo),
                qPrintable(m.label));
        }
    }

    // The curve is the sweep's figures, point for point, in order, with the
    // figures on both sides of each drop between them; where net profit
    // drops it goes straight down at the later price, and it never slopes
    // down. No line joins prices across those without figures.
    void curveIsTheSweep_data()
    {
        QTest::addColumn<FeeSettings>("fees");
        QTest::addColumn<TradeTexts>("texts");
        QTest::addColumn<QString>("from"); // a typed range, or the default one
        QTest::addColumn<QString>("to");
        QTest::addColumn<QList<double>>("drops"); // the prices of the vertical steps
        QTest::addColumn<int>("stretches");
        const FeeSettings d = defaultSchedule();
        QTest::newRow("worked example")
            << d << trade("1000", "5", "6") << QString() << QString() << QList<double>() << 1;
        // A thousandth more on 100 units brings 0.10, less than the levy of
        // 0.25 that the sale pays once it is worth more than 10000.
        QTest::newRow("levy at a sale over 10000")
            << d << trade("100", "98.706", "100") << u"99.9"_qs << u"100.1"_qs
            << QList<double> { 100.001 } << 1;
        // At the default resolution a step of 49 thousandths brings more than
        // the levy takes: the figures at 100 and 100.001 show the drop.
        QTest::newRow("levy, default range") << d << trade("100", "98.706", "100") << QString()
                                             << QString() << QList<double> { 100.001 } << 1;
        // 1000 units gain 1 a thousandth, more than the levy: no drop.
        QTest::newRow("levy without a drop")
            << d << trade("1000", "10", "10") << u"9.9"_qs << u"10.1"_qs << QList<double>() << 1;
        QTest::newRow("flat fee up to its maximum")
            << flatWithMaximum() << trade("10", "0.5", "1") << QString() << QString()
            << QList<double> { 3.0 } << 1;
        // The report's estimate grows with the sale: bought for 2094650, the
        // trade has figures up to a sale of about 1525800, and none above.
        QTest::newRow("figures end below the largest price")
            << rateWithoutMaximum() << trade("1", "2094650", "1047325") << QString() << QString()
            << QList<double>() << 1;
    }

    void curveIsTheSweep()
    {
        QFETCH(FeeSettings, fees);
        QFETCH(TradeTexts, texts);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QList<double>, drops);
        QFETCH(int, stretches);
        ExplorerModel model;
        model.follow(readFeeSchedule(fees), texts);
        if (!from.isEmpty())
            model.setRangeTexts(from, to);
        QVERIFY2(model.valid(), qPrintable(model.problem()));
        QCOMPARE(model.rangeNote(), QString());

        const AnswerRequest request
            = answerRequest(readFeeSchedule(fees).inputs, texts.units, texts.initial);
        std::vector<SweepPoint> sweep;
        sweepPrices(request.inputs, model.range().kFrom, model.range().kTo, model.step(), sweep);
        QCOMPARE(model.points().size(), sweep.size());

        // The sweep's prices, and both sides of each drop the table names.
        std::vector<std::int32_t> ks;
        for (const SweepPoint &p : sweep)
            ks.push_back(p.k);
        for (const double drop : drops) {
            const auto k = static_cast<std::int32_t>(std::lround(drop * 1000));
            ks.insert(ks.end(), { k - 1, k });
        }
        std::sort(ks.begin(), ks.end());
        ks.erase(std::unique(ks.begin(), ks.end()), ks.end());
        QList<QPointF> expected;
        for (const std::int32_t k : ks) {
            std::vector<SweepPoint> one;
            sweepPrices(request.inputs, k, k, 1, one);
            if (one[0].results)
                expected.append(QPointF(priceOf(k), one[0].results->netprofit));
        }
        QList<QPointF> drawn;
        QList<double> verticals;
        double lowest = 0;
        double highest = 0;
        for (const QList<QPointF> &stretch : model.curve()) {
            for (qsizetype i = 0; i < stretch.size(); ++i) {
                const QPointF &p = stretch[i];
                if (i > 0 && p.x() == stretch[i - 1].x()) {
                    QVERIFY(p.y() < stretch[i - 1].y());
                    verticals.append(p.x());
                    drawn.removeLast(); // the step's top: the earlier profit
                } else if (i > 0) {
                    QVERIFY(p.x() > stretch[i - 1].x());
                    QVERIFY2(p.y() >= stretch[i - 1].y(), qPrintable(QString::number(p.x())));
                }
                lowest = drawn.isEmpty() ? p.y() : std::min(lowest, p.y());
                highest = drawn.isEmpty() ? p.y() : std::max(highest, p.y());
                drawn.append(p);
            }
        }
        QCOMPARE(drawn, expected);
        QCOMPARE(verticals, drops);
        QCOMPARE(int(model.curve().size()), stretches);
        QVERIFY(model.profitSpan());
        QCOMPARE(model.profitSpan()->first, lowest);
        QCOMPARE(model.profitSpan()->second, highest);
    }

    // Where figures end, the prices above have none: the curve ends at the
    // last price that has them, and the readout says why.
    void pricesWithoutFigures()
    {
        // Bought for 2094650, the trade has figures up to a sale of about
        // 1525800, and none above.
        ExplorerModel model;
        model.follow(readFeeSchedule(rateWithoutMaximum()), trade("1", "2094650", "2000000"));
        QVERIFY(model.valid());
        const auto &points = model.points();
        const auto end = std::find_if(
            points.begin(), points.end(), [](const SweepPoint &p) { return !p.results; });
        QVERIFY(end != points.begin() && end != points.end());
        QVERIFY(std::none_of(end, points.end(), [](const SweepPoint &p) { return p.results; }));
        QCOMPARE(model.curve().back().constLast().x(), priceOf(std::prev(end)->k));

        // To, the largest price, just beyond the last of 2000 prices
        // (2147482.646, 550354 thousandths apart from 1047325).
        model.moveCursor(CursorMove::Last);
        QCOMPARE(model.readout(),
            (std::vector<ReadoutItem> { { u"Selling price"_qs, u"£2147483.647"_qs },
                { u"Figures"_qs, u"Error010: Values too large to calculate"_qs } }));
        // Nothing breaks even below the largest price, and the selling
        // price is too large to calculate.
        QCOMPARE(model.breakEvenAnswer(), noAnswerText());
        QCOMPARE(model.sellingAnswer(), u"Error010: Values too large to calculate"_qs);
        QCOMPARE(model.estimateAnswer(), QString());
    }

    // The commission a sale pays over the range, from the solver's price
    // runs; the levy's line where the sale passes 10000.
    void regions_data()
    {
        QTest::addColumn<FeeSettings>("fees");
        QTest::addColumn<TradeTexts>("texts");
        QTest::addColumn<std::vector<ChargeRegion>>("regions");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<std::optional<std::int32_t>>("levyFrom");
        const FeeSettings d = defaultSchedule();
        const auto none = std::optional<std::int32_t>();
        // The rate of 1 % reaches the maximum of 39.99 at a sale of 3999.
        QTest::newRow("worked example")
            << d << trade("1000", "5", "6")
            << std::vector<ChargeRegion> { { 2500, 3998, SaleCharge::Rate },
                   { 3999, 7500, SaleCharge::Maximum } }
            << QStringList { u"Commission at 1.00%"_qs, u"Maximum commission £39.99"_qs } << none;
        // ... and passes the minimum of 11.99 at a sale of 1199.
        QTest::newRow("minimum and rate")
            << d << trade("1000", "1", "1")
            << std::vector<ChargeRegion> { { 500, 1198, SaleCharge::Minimum },
                   { 1199, 1500, SaleCharge::Rate } }
            << QStringList { u"Minimum commission £11.99"_qs, u"Commission at 1.00%"_qs } << none;
        QTest::newRow("levy, in dollars")
            << defaultScheduleWith([](FeeSettings &f) { f.pubcurrency = Currency::Dollar; })
            << trade("1000", "8", "12")
            << std::vector<ChargeRegion> { { 4000, 12000, SaleCharge::Maximum } }
            << QStringList { u"Maximum commission $39.99"_qs }
            << std::optional<std::int32_t>(10001);
        QTest::newRow("levy switched off")
            << defaultScheduleWith([](FeeSettings &f) { f.chkPTM = false; })
            << trade("1000", "8", "12")
            << std::vector<ChargeRegion> { { 4000, 12000, SaleCharge::Maximum } }
            << QStringList { u"Maximum commission £39.99"_qs } << none;
        QTest::newRow("levy below the range")
            << d << trade("1000", "30", "30")
            << std::vector<ChargeRegion> { { 15000, 45000, SaleCharge::Maximum } }
            << QStringList { u"Maximum commission £39.99"_qs } << none;
        QTest::newRow("flat fee") << flatSchedule() << trade("1000", "5", "6")
                                  << std::vector<ChargeRegion> { { 2500, 7500,
                                         SaleCharge::FlatFee } }
                                  << QStringList { u"Flat fee £12.00"_qs } << none;
        QTest::newRow("flat fee up to its maximum")
            << flatWithMaximum() << trade("10", "0.5", "1")
            << std::vector<ChargeRegion> { { 250, 2999, SaleCharge::FlatFee },
                   { 3000, 4925, SaleCharge::Maximum } }
            << QStringList { u"Flat fee £12.00"_qs, u"Maximum commission £30.00"_qs } << none;
        QTest::newRow("no commission") << defaultScheduleWith([](FeeSettings &f) {
            f.chkCommission = f.chkMin = f.chkMax = false;
        }) << trade("1000", "5", "6") << std::vector<ChargeRegion>()
                                       << QStringList() << none;
    }

    void regions()
    {
        QFETCH(FeeSettings, fees);
        QFETCH(TradeTexts, texts);
        QFETCH(std::vector<ChargeRegion>, regions);
        QFETCH(QStringList, names);
        QFETCH(std::optional<std::int32_t>, levyFrom);
        ExplorerModel model;
        model.follow(readFeeSchedule(fees), texts);
        QVERIFY2(model.valid(), qPrintable(model.problem()));
        QCOMPARE(model.regions(), regions);
        QStringList shown;
        for (const ChargeRegion &r : model.regions())
            shown.append(model.chargeName(r.charge));
        QCOMPARE(shown, names);
        QCOMPARE(model.levyFrom(), levyFrom);
    }

    // The markers sit at the solver's prices; the report's estimate only
    // where it differs from the exact break-even; a target's marker only
    // while its price lies within the range. Beside them, the answers.
    void markersAndAnswers_data()
    {
        QTest::addColumn<TradeTexts>("texts");
        QTest::addColumn<QString>("profit");
        QTest::addColumn<QString>("margin");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("answers"); // break-even, profit, margin, estimate, selling
        QTest::newRow("worked example")
            << trade("1000", "5", "6") << QString() << QString()
            << QStringList { u"Exact break-even £5.105"_qs, u"Selling price £6.000"_qs }
            << QStringList { u"£5.105"_qs, QString(), QString(), u"£5.105"_qs, u"£6.000"_qs };
        QTest::newRow("targets") << trade("1000", "5", "6") << u"500"_qs << u"10"_qs
                                 << QStringList { u"Exact break-even £5.105"_qs,
                                        u"Selling price £6.000"_qs, u"Target profit £5.605"_qs,
                                        u"Target margin £5.612"_qs }
                                 << QStringList { u"£5.105"_qs, u"£5.605"_qs, u"£5.612"_qs,
                                        u"£5.105"_qs, u"£6.000"_qs };
        QTest::newRow("a loss as the target, and a target beyond the range")
            << trade("1000", "5", "6") << u"-50"_qs << u"100"_qs
            << QStringList { u"Exact break-even £5.105"_qs, u"Selling price £6.000"_qs,
                   u"Target profit £5.055"_qs }
            << QStringList { u"£5.105"_qs, u"£5.055"_qs, u"£10.171"_qs, u"£5.105"_qs,
                   u"£6.000"_qs };
        QTest::newRow("no price reaches it")
            << trade("1000", "5", "6") << u"99999999999"_qs << u"not yet"_qs
            << QStringList { u"Exact break-even £5.105"_qs, u"Selling price £6.000"_qs }
            << QStringList { u"£5.105"_qs, noAnswerText(), u"Not a number: not yet"_qs,
                   u"£5.105"_qs, u"£6.000"_qs };
        // The box's text is never read as another number: no marker, and the
        // text named as typed.
        QTest::newRow("texts that are no numbers")
            << trade("1000", "5", "6") << u"12,5"_qs << u"abc-1e308nan"_qs
            << QStringList { u"Exact break-even £5.105"_qs, u"Selling price £6.000"_qs }
            << QStringList { u"£5.105"_qs, u"Not a number: 12,5"_qs,
                   u"Not a number: abc-1e308nan"_qs, u"£5.105"_qs, u"£6.000"_qs };
        // The report's two-step estimate lands a thousandth low.
        QTest::newRow("the estimate differs")
            << trade("20000", "1", "1.2") << QString() << QString()
            << QStringList { u"Exact break-even £1.010"_qs, u"Report's estimate £1.009"_qs,
                   u"Selling price £1.200"_qs }
            << QStringList { u"£1.010"_qs, QString(), QString(), u"£1.009"_qs, u"£1.200"_qs };
        QTest::newRow("a selling text that fails")
            << trade("1000", "5", "-1") << QString() << QString()
            << QStringList { u"Exact break-even £5.105"_qs }
            << QStringList { u"£5.105"_qs, QString(), QString(), QString(),
                   u"Error003: End unit price cannot be less than zero"_qs };
    }

    void markersAndAnswers()
    {
        QFETCH(TradeTexts, texts);
        QFETCH(QString, profit);
        QFETCH(QString, margin);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, answers);
        ExplorerModel model;
        model.follow(readFeeSchedule(defaultSchedule()), texts);
        model.setTargetProfitText(profit);
        model.setTargetMarginText(margin);
        QCOMPARE(labelsOf(model.markers()), labels);
        QCOMPARE((QStringList { model.breakEvenAnswer(), model.targetProfitAnswer(),
                     model.targetMarginAnswer(), model.estimateAnswer(), model.sellingAnswer() }),
            answers);

        // Each marker stands at its solver's price exactly.
        const AnswerRequest request
            = answerRequest(readFeeSchedule(defaultSchedule()).inputs, texts.units, texts.initial);
        for (const PriceMarker &m : model.markers()) {
            std::optional<PriceTarget> target;
            if (m.kind == MarkerKind::BreakEven)
                target = PriceTarget { TargetKind::BreakEven, 0 };
            else if (m.kind == MarkerKind::TargetProfit)
                target = PriceTarget { TargetKind::Profit, profit.toDouble() };
            else if (m.kind == MarkerKind::TargetMargin)
                target = PriceTarget { TargetKind::Margin, margin.toDouble() };
            if (target)
                QCOMPARE(m.price, priceOf(*answerPrice(request, *target)));
        }
    }

    // A trade that cannot be calculated shows its messages in words and
    // nothing of the last trade; the next good one brings everything back.
    void invalidTrade_data()
    {
        QTest::addColumn<FeeSettings>("fees");
        QTest::addColumn<TradeTexts>("texts");
        QTest::addColumn<QString>("problem");
        const QString first = u"Nothing to draw until the trade can be calculated (the selling "
                              "price aside):\n"_qs;
        QTest::newRow("no units") << defaultSchedule() << trade("", "5", "6")
                                  << first + u"Error001: Must enter a positive number of units"_qs;
        QTest::newRow("no purchase price, and the schedule fails too")
            << defaultScheduleWith([](FeeSettings &f) { f.txtMin = QStringLiteral("-1"); })
            << trade("1000", "", "6")
            << first
                + u"Error002: Must enter a positive starting unit price\n"
                  "Error005: Minimum commission cannot be negative"_qs;
        QTest::newRow("too large") << defaultSchedule() << trade("1", "1e300", "6")
                                   << first + u"Error010: Values too large to calculate"_qs;
    }

    void invalidTrade()
    {
        QFETCH(FeeSettings, fees);
        QFETCH(TradeTexts, texts);
        QFETCH(QString, problem);
        ExplorerModel model = workedExample();
        model.setTargetProfitText(QStringLiteral("500"));
        model.moveCursor(CursorMove::Next);
        QVERIFY(model.valid());

        model.follow(readFeeSchedule(fees), texts);
        QVERIFY(!model.valid());
        QCOMPARE(model.problem(), problem);
        QVERIFY(model.points().empty());
        QVERIFY(model.curve().empty());
        QVERIFY(model.regions().empty());
        QVERIFY(model.markers().empty());
        QVERIFY(!model.levyFrom());
        QVERIFY(!model.cursor());
        QCOMPARE(model.breakEvenAnswer(), QString());
        QCOMPARE(model.targetProfitAnswer(), QString());
        QCOMPARE(model.copyData(), std::string());

        model.follow(readFeeSchedule(defaultSchedule()), trade("1000", "5", "6"));
        QVERIFY(model.valid());
        QCOMPARE(model.problem(), QString());
        QCOMPARE(model.targetProfitAnswer(), u"£5.605"_qs);
        QCOMPARE(int(model.points().size()), 1667);
    }

    // The From and To boxes: two prices with To above From set the range;
    // anything else leaves it and says why. The boxes keep what was typed.
    void rangeBoxes_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<PriceRange>("range");
        QTest::addColumn<QString>("note");
        const PriceRange unchanged { 2500, 7500 };
        QTest::newRow("two prices")
            << u"2.50"_qs << u"4"_qs << PriceRange { 2500, 4000 } << QString();
        QTest::newRow("a thousandth apart")
            << u"4"_qs << u"4.001"_qs << PriceRange { 4000, 4001 } << QString();
        QTest::newRow("To below From")
            << u"4"_qs << u"2"_qs << unchanged << u"To must be above From"_qs;
        QTest::newRow("the same price")
            << u"4"_qs << u"4.0001"_qs << unchanged << u"To must be above From"_qs;
        QTest::newRow("From empty")
            << QString() << u"4"_qs << unchanged << u"From needs a price, such as 2.5"_qs;
        QTest::newRow("To half typed")
            << u"2"_qs << u"4."_qs << unchanged << u"To is not a number: 4."_qs;
        QTest::newRow("To with an exponent")
            << u"2"_qs << u"1e308"_qs << unchanged << u"To is not a number: 1e308"_qs;
        QTest::newRow("From with a decimal comma")
            << u"12,5"_qs << u"20"_qs << unchanged << u"From is not a number: 12,5"_qs;
        QTest::newRow("From below 0")
            << u"-1"_qs << u"4"_qs << unchanged << u"From cannot be below 0"_qs;
        QTest::newRow("To beyond the largest price")
            << u"1"_qs << u"2147483.648"_qs << unchanged << u"To lies beyond 2147483.647"_qs;
        QTest::newRow("up to the largest price")
            << u"0"_qs << u"2147483.647"_qs << PriceRange { 0, largestThousandths } << QString();
    }

    void rangeBoxes()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(PriceRange, range);
        QFETCH(QString, note);
        ExplorerModel model = workedExample();
        model.setRangeTexts(from, to);
        QCOMPARE(model.range(), range);
        QCOMPARE(model.rangeNote(), note);
        QCOMPARE(model.fromText(), from);
        QCOMPARE(model.toText(), to);
        QCOMPARE(model.points().front().k, range.kFrom);
    }

    // A typed range stays through a new schedule or selling price, and goes
    // with a new trade (units or purchase price), as does a zoom.
    void rangeGoesWithTheTrade()
    {
        ExplorerModel model = workedExample();
        model.setRangeTexts(QStringLiteral("4"), QStringLiteral("4.50"));
        QVERIFY(!model.rangeIsDefault());
        model.follow(readFeeSchedule(flatSchedule()), trade("1000", "5", "9"));
        QCOMPARE(model.range(), (PriceRange { 4000, 4500 }));
        QCOMPARE(model.toText(), u"4.50"_qs);
        model.follow(readFeeSchedule(flatSchedule()), trade("1000", "5.5", "9"));
        QVERIFY(model.rangeIsDefault());
        QCOMPARE(model.range(), model.defaultRange());
        QCOMPARE(model.range(), (PriceRange { 2750, 9312 }));
        QCOMPARE(model.fromText(), u"2.75"_qs);

        QVERIFY(model.zoom(5, 0.5));
        QVERIFY(!model.rangeIsDefault());
        model.follow(readFeeSchedule(flatSchedule()), trade("2000", "5.5", "9"));
        QVERIFY(model.rangeIsDefault());

        model.zoom(5, 0.5);
        model.resetRange();
        QVERIFY(model.rangeIsDefault());
        QCOMPARE(model.range(), model.defaultRange());
    }

    // A zoom keeps the price it is made around at its place, within the
    // prices there are and no narrower than 0.01.
    void zoom_data()
    {
        QTest::addColumn<double>("around");
        QTest::addColumn<double>("factor");
        QTest::addColumn<PriceRange>("range");
        // The worked example's range is 2.5 to 7.5.
        QTest::newRow("in, around the middle") << 5.0 << 0.5 << PriceRange { 3750, 6250 };
        QTest::newRow("in, around a third") << 4.0 << 0.5 << PriceRange { 3250, 5750 };
        QTest::newRow("in, at the edge") << 2.5 << 0.5 << PriceRange { 2500, 5000 };
        QTest::newRow("out, stopped at 0") << 5.0 << 4.0 << PriceRange { 0, 15000 };
        QTest::newRow("a pointer beyond the range counts as its edge")
            << 100.0 << 0.5 << PriceRange { 5000, 7500 };
        QTest::newRow("in, as far as it goes") << 5.0 << 1e-9 << PriceRange { 4995, 5005 };
    }

    void zoom()
    {
        QFETCH(double, around);
        QFETCH(double, factor);
        QFETCH(PriceRange, range);
        ExplorerModel model = workedExample();
        QVERIFY(model.zoom(around, factor));
        QCOMPARE(model.range(), range);
        QCOMPARE(model.fromText(), numtext(priceOf(range.kFrom)));
        QCOMPARE(model.toText(), numtext(priceOf(range.kTo)));
        QCOMPARE(model.points().front().k, range.kFrom);
    }

    void zoomStops()
    {
        ExplorerModel model = workedExample();
        QVERIFY(model.zoom(5, 1e-9));
        QVERIFY(!model.zoom(5, 0.5));
        model.setRangeTexts(QStringLiteral("0"), QStringLiteral("2147483.647"));
        QVERIFY(!model.zoom(5, 2));
        // A typed note goes with a zoom, and the boxes show its range.
        model.setRangeTexts(QStringLiteral("9"), QStringLiteral("2"));
        QCOMPARE(model.rangeNote(), u"To must be above From"_qs);
        QVERIFY(model.zoom(1000000, 0.5));
        QCOMPARE(model.rangeNote(), QString());
        QCOMPARE(model.fromText(), u"500000"_qs);
    }

    // The cursor walks the chart's prices; the readout gives the engine's
    // figures at its price, to the penny.
    void cursorAndReadout()
    {
        ExplorerModel model = workedExample();
        QVERIFY(!model.cursor());
        QCOMPARE(model.readout(), std::vector<ReadoutItem>());
        QCOMPARE(model.readoutText(),
            u"Point at the chart, or press an arrow key there, to read the figures at a price."_qs);

        model.setRangeTexts(QStringLiteral("5"), QStringLiteral("7"));
        QCOMPARE(model.step(), 1);
        // The first key shows the cursor at the selling price.
        model.moveCursor(CursorMove::Previous);
        QCOMPARE(model.cursor(), std::optional<std::int32_t>(6000));
        QCOMPARE(model.readout(),
            (std::vector<ReadoutItem> { { u"Selling price"_qs, u"£6.000"_qs },
                { u"Net profit"_qs, u"£895.02"_qs }, { u"Margin"_qs, u"17.67%"_qs },
                { u"Fees"_qs, u"£104.98"_qs }, { u"Amount recovered"_qs, u"£5960.01"_qs } }));
        QCOMPARE(model.readoutText(),
            u"Selling price £6.000, Net profit £895.02, Margin 17.67%, Fees £104.98, Amount "
            "recovered £5960.01"_qs);

        const auto priceAtCursor = [&model] { return model.readout().at(0).value; };
        model.moveCursor(CursorMove::Next);
        QCOMPARE(priceAtCursor(), u"£6.001"_qs);
        QCOMPARE(model.readout().at(1).value, u"£896.02"_qs);
        model.moveCursor(CursorMove::PageBack);
        QCOMPARE(priceAtCursor(), u"£5.801"_qs);
        model.moveCursor(CursorMove::Last);
        QCOMPARE(priceAtCursor(), u"£7.000"_qs);
        model.moveCursor(CursorMove::Next);
        model.moveCursor(CursorMove::PageOn);
        QCOMPARE(priceAtCursor(), u"£7.000"_qs);
        model.moveCursor(CursorMove::First);
        model.moveCursor(CursorMove::Previous);
        QCOMPARE(priceAtCursor(), u"£5.000"_qs);
        // The point nearest a price, as under the pointer.
        model.pointAt(5.2004);
        QCOMPARE(priceAtCursor(), u"£5.200"_qs);
        model.pointAt(-3);
        QCOMPARE(priceAtCursor(), u"£5.000"_qs);

        // It keeps its price through a change of the chart, on the nearest
        // point; outside the range it goes to the nearest end.
        model.pointAt(5.5);
        model.resetRange();
        QCOMPARE(priceAtCursor(), u"£5.500"_qs);
        QCOMPARE(model.readout().at(1).value, u"£395.02"_qs);
        model.pointAt(6.5);
        QCOMPARE(priceAtCursor(), u"£6.499"_qs);
    }

    // The default range of the worked example runs from 2.5 to 7.5 in steps
    // of 3 thousandths, which pass by 6 and end at 7.498: the cursor still
    // goes to the selling price and to To, and from there to the sweep's
    // prices on either side.
    void cursorBetweenTheSweepsPrices_data()
    {
        QTest::addColumn<QList<CursorMove>>("moves");
        QTest::addColumn<int>("k");
        using M = CursorMove;
        QTest::newRow("first move: the selling price") << QList<M> { M::Next } << 6000;
        QTest::newRow("then on") << QList<M> { M::Next, M::Next } << 6001;
        QTest::newRow("then back") << QList<M> { M::Next, M::Previous } << 5998;
        QTest::newRow("then a page on") << QList<M> { M::Next, M::PageOn } << 6496;
        QTest::newRow("then a page back") << QList<M> { M::Next, M::PageBack } << 5503;
        QTest::newRow("last: To") << QList<M> { M::Last } << 7500;
        QTest::newRow("last, then back") << QList<M> { M::Last, M::Previous } << 7498;
        QTest::newRow("last, then a page back") << QList<M> { M::Last, M::PageBack } << 7003;
        QTest::newRow("back, then on to To")
            << QList<M> { M::Last, M::Previous, M::Next, M::Next } << 7500;
        QTest::newRow("a page on past To") << QList<M> { M::Last, M::Previous, M::PageOn } << 7500;
        QTest::newRow("first: From") << QList<M> { M::Last, M::First } << 2500;
        QTest::newRow("first, then back") << QList<M> { M::First, M::Previous } << 2500;
    }

    void cursorBetweenTheSweepsPrices()
    {
        QFETCH(QList<CursorMove>, moves);
        QFETCH(int, k);
        ExplorerModel model = workedExample();
        QCOMPARE(model.range(), (PriceRange { 2500, 7500 }));
        QCOMPARE(model.step(), 3);
        for (const CursorMove move : moves)
            model.moveCursor(move);
        QCOMPARE(model.cursor(), std::optional<std::int32_t>(k));
        // The figures are the engine's at that price.
        const std::optional<SweepPoint> &point = model.cursorPoint();
        QVERIFY(point && point->results);
        QCOMPARE(point->k, k);
        std::vector<SweepPoint> engine;
        sweepPrices(findvals(defaultSchedule(), 1000, 5, priceOf(k)), k, k, 1, engine);
        QCOMPARE(point->results->netprofit, engine.front().results->netprofit);
        QCOMPARE(model.readout().at(0).value, u"£"_qs + QString::number(k / 1000.0, 'f', 3));
    }

    // A selling price outside the range leaves the first move at From; a
    // selling price between two thousandths at the nearer.
    void cursorWithTheSellingPriceElsewhere_data()
    {
        QTest::addColumn<QString>("selling");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("k");
        QTest::newRow("below the range") << u"6"_qs << u"6.5"_qs << 6500;
        QTest::newRow("between two thousandths") << u"6.0006"_qs << u"5"_qs << 6001;
        QTest::newRow("no selling price") << QString() << u"5"_qs << 5000;
    }

    void cursorWithTheSellingPriceElsewhere()
    {
        QFETCH(QString, selling);
        QFETCH(QString, from);
        QFETCH(int, k);
        ExplorerModel model;
        model.follow(readFeeSchedule(defaultSchedule()), { u"1000"_qs, u"5"_qs, selling });
        model.setRangeTexts(from, u"7"_qs);
        model.moveCursor(CursorMove::Next);
        QCOMPARE(model.cursor(), std::optional<std::int32_t>(k));
    }

    // "Copy data" is what tarnwick-calc --sweep writes for the chart's
    // prices: here 5.104 to 5.106 by 0.001.
    void copyData()
    {
        ExplorerModel model = workedExample();
        model.setRangeTexts(QStringLiteral("5.104"), QStringLiteral("5.106"));
        QCOMPARE(model.copyData(),
            std::string("units,purchase,selling,amount_risked,breakeven,repurchase,fees,levy,"
                        "commission,commission_purchase,commission_sale,stamp_duty,recovered,"
                        "margin_pct,net_profit,errors\n"
                        "1000,5,5.104,5065,5.105,4.999,105,0,80,40,40,25,5064,-0,-1,\n"
                        "1000,5,5.105,5065,5.105,5,105,0,80,40,40,25,5065,0,0,\n"
                        "1000,5,5.106,5065,5.105,5.001,105,0,80,40,40,25,5066,0,1,\n"));
        QCOMPARE(model.status(), u"Copied the figures at 3 prices as CSV"_qs);
        // A new trade keeps it; one that cannot be charted greys the buttons
        // out and takes it away.
        model.follow(readFeeSchedule(defaultSchedule()), trade("1000", "5", "7"));
        QCOMPARE(model.status(), u"Copied the figures at 3 prices as CSV"_qs);
        model.follow(readFeeSchedule(defaultSchedule()), trade("", "5", "7"));
        QVERIFY(!model.valid());
        QCOMPARE(model.status(), QString());
    }

    // "Save image...": the desktop's dialog in the folder last used, and
    // the bytes through the replacing writer, which reports a failure.
    void saveImage()
    {
        QTemporaryDir dir;
        test::FakePlatform fake;
        fake.curFolder = dir.path();
        Platform platform = fake.platform();
        ExplorerModel model = workedExample();
        const QByteArray png("\x89PNG\r\n\x1a\nthe picture");
        int made = 0;
        const auto picture = [&] {
            ++made;
            return png;
        };

        fake.fileAnswers.append(std::nullopt);
        QVERIFY(!model.saveImage(platform, picture));
        QCOMPARE(made, 0);
        QCOMPARE(fake.fileQuestions.at(0).title, u"Save image"_qs);
        QCOMPARE(fake.fileQuestions.at(0).folder, dir.path());
        QCOMPARE(fake.fileQuestions.at(0).filters, QStringList { u"PNG images (*.png)"_qs });

        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("charts")));
        const QString path = dir.filePath(QStringLiteral("charts/profit.png"));
        fake.fileAnswers.append(path);
        QVERIFY(model.saveImage(platform, picture));
        QCOMPARE(test::readFile(path), png);
        QVERIFY(fake.boxes.isEmpty());
        QCOMPARE(model.status(), u"Image saved as "_qs + path);

        // The next question opens where the last file went; a folder that
        // is not there is reported.
        fake.fileAnswers.append(dir.filePath(QStringLiteral("gone/profit.png")));
        QVERIFY(!model.saveImage(platform, picture));
        QCOMPARE(model.status(), QString());
        QCOMPARE(fake.fileQuestions.at(2).folder, dir.filePath(QStringLiteral("charts")));
        QCOMPARE(fake.boxes.size(), 1);
    }

    // The main window reports every hint and status line as a change; the
    // chart is worked out again only when the schedule or a text changed.
    void unchangedTradeIsNotWorkedOutAgain()
    {
        ExplorerModel model = workedExample();
        model.moveCursor(CursorMove::Next);
        QVERIFY(!model.follow(readFeeSchedule(defaultSchedule()), trade("1000", "5", "6")));
        QVERIFY(model.follow(readFeeSchedule(defaultScheduleWith(
                                 [](FeeSettings &f) { f.pubcurrency = Currency::Dollar; })),
            trade("1000", "5", "6")));
        QCOMPARE(model.breakEvenAnswer(), u"$5.105"_qs);
        QCOMPARE(model.readout().at(0).value, u"$6.000"_qs);
    }
};

QTEST_GUILESS_MAIN(TestExplorerModel)
#include "test_explorer_model.moc"
