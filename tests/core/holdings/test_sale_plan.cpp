// SPDX-License-Identifier: GPL-3.0-or-later
// A sale planned before it is recorded, matched as the ledger matches, and
// a disposal's working in words and figures: HMRC's examples to the penny.
#include "calc_fixtures.h"
#include "core/holdings/disposal_working.h"
#include "core/holdings/sale_plan.h"
#include "ledger_fixtures.h"

#include <QTest>

using namespace tarnwick;

namespace {

// HS284 example 3's purchases: a pool of 1500 shares costing 6280.
const QByteArray example3Buys = "2015-05-01,Lobster plc,buy,1000,4.00,150.00,0,0\n"
                                "2016-06-01,Lobster plc,buy,500,4.10,80.00,0,0\n";
// HS284 example 2: 9500 shares costing 14250, and 500 bought for 850 on 11
// September 2020.
const QByteArray example2Deals = "2019-01-01,Lobster plc,buy,9500,1.50,0,0,0\n"
                                 "2020-09-11,Lobster plc,buy,500,1.70,0,0,0\n";

// Reads the CSV rows with the default fee schedule and stops the whole test run on any read
// problem. Otherwise it puts each deal into a fresh DealBook.
DealBook bookOf(const QByteArray &rows)
{
    const test::ReadLedger read = test::readLedgerRows(rows, test::defaultSchedule());
    if (!read.problem.isEmpty())
        qFatal("a test ledger does not read: %s", qPrintable(read.problem));
    DealBook book;
    for (const Deal &d : read.deals)
        book.add(d);
    return book;
}

// A schedule that charges the flat fee alone: the example's costs of a sale.
FeeSettings flatFee(const char *fee)
{
    // Starts from the flat schedule, sets its flat fee to the given text and turns stamp off. A
    // sale's costs are then exactly that fee, e.g. 100.00 for example 3.
    FeeSettings f = test::flatSchedule();
    f.txtFlat = QString::fromLatin1(fee);
    f.chkStamp = false;
    return f;
}

// Builds a plan for Lobster plc on the given day with the given schedule and ledger. Units and
// price are given as the text a user would type, so they go through the same reading and
// validation as the boxes.
SalePlan plan(const QByteArray &ledger, const char *units, const char *price, const QDate &day,
    const FeeSettings &fees)
{
    // The second argument is the units put in the box at the start. setUnits replaces them below.
    SalePlan p(QStringLiteral("Lobster plc"), 0, day);
    p.setSchedule(readFeeSchedule(fees));
    p.setLedger(bookOf(ledger));
    p.setUnits(QString::fromLatin1(units));
    p.setPrice(QString::fromLatin1(price));
    return p;
}

} // namespace

class TestSalePlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // HS284 example 3's first sale, planned: 700 of the pool's 1500 at
    // 4.80 with costs of 100, 2930.67 allowable, a gain of 329.33.
    void example3Planned()
    {
        // The buys' costs sum to 1000×4.00+150 + 500×4.10+80 = 6280. Proceeds are 700×4.80 =
        // 3360.00, allowable cost is 6280×700/1500 = 2930.666… rounded to 2930.67, and the gain is
        // 3360−100−2930.67 = 329.33. The pool keeps 800 units costing 6280−2930.67 = 3349.33.
        const SalePlan p = plan(example3Buys, "700", "4.80", QDate(2023, 5, 15), flatFee("100"));
        QVERIFY(p.valid());
        const SalePlan::Figures &f = *p.figures();
        QCOMPARE(f.proceeds, Pennies(336000));
        QCOMPARE(f.saleFees, Pennies(10000));
        QCOMPARE(f.allowableCost, Pennies(293067));
        QCOMPARE(f.gain, Pennies(32933));
        // 15 May 2023 falls in the tax year starting in 2023, shown below as 2023-24.
        QCOMPARE(f.taxYear, 2023);
        QCOMPARE(f.poolUnitsAfter, 800 * millionthsPerUnit);
        QCOMPARE(f.poolCostAfter, Pennies(334933));
        // The recorded deal holds the price in millionths (4.80 → 4800000) and the flat fee of 100
        // in pennies in the first fee slot.
        QCOMPARE(*p.deal(),
            (Deal { QDate(2023, 5, 15), u"Lobster plc"_qs, DealAction::Sell,
                700 * millionthsPerUnit, 4800000, { 10000, 0, 0 } }));
        // The last line's date is 15 May plus 30 days, 14 June: a purchase up to then would match
        // this sale by the 30-day rule.
        QCOMPARE(p.lines(),
            (QStringList {
                u"Proceeds: £3,360.00, less the sale's fees £100.00: £3,260.00 after fees."_qs,
                u"Allowable cost by the matching rules: £2,930.67 (700 units from the Section 104 "
                "pool)."_qs,
                u"Gain: £329.33."_qs,
                u"Tax year: 2023-24."_qs,
                u"The pool after the sale: 800 units costing £3,349.33."_qs,
                u"Buying Lobster plc again on or before 2023-06-14 would be matched with this sale "
                "instead of the pool"_qs,
            }));
    }

    // HS284 example 2, planned: the purchase 12 days later takes 500 of the
    // 4000 by the 30-day rule (750 - 850, a loss of 100), the pool the rest.
    void example2Planned()
    {
        // Flat fee of zero and both the flat and chkPTM charges off, so the sale has no costs at
        // all.
        FeeSettings none = flatFee("0");
        none.chkFlat = false;
        none.chkPTM = false;
        // The buy of 500 on 11 September is after the sale, so it is not in the pool. The 30-day
        // part gives 500×1.50 = 750 against 850. The pool part gives 3500 of 9500 costing 14250,
        // so 14250×3500/9500 = 5250 against proceeds of 5250. Total allowable is 6100 against
        // 6000: a loss of 100. The pool after is 6000 units costing 9000.
        const SalePlan p = plan(example2Deals, "4000", "1.5", QDate(2020, 8, 30), none);
        QVERIFY2(p.valid(), qPrintable(p.lines().join(u'\n')));
        QCOMPARE(p.figures()->gain, Pennies(-10000));
        QCOMPARE(p.figures()->poolUnitsAfter, 6000 * millionthsPerUnit);
        QCOMPARE(p.figures()->poolCostAfter, Pennies(900000));
        QCOMPARE(p.lines().value(1),
            u"Allowable cost by the matching rules: £6,100.00 (500 units bought on 2020-09-11; "
            "3,500 units from the Section 104 pool)."_qs);
        QCOMPARE(p.lines().value(2), u"Loss: £100.00."_qs);
        // 30 August plus 30 days is 29 September.
        QCOMPARE(p.thirtyDayText(),
            u"Buying Lobster plc again on or before 2020-09-29 would be matched with this sale "
            "instead of the pool"_qs);
    }

    // A plan that sells more than is held, or whose boxes cannot be read,
    // cannot be recorded and says why; one on the day of a recorded sale
    // is that day's disposal.
    void whatCannotBeRecorded()
    {
        const QDate day(2023, 5, 15);
        // 2000 units asked against the 1500 held. The plan gives one line explaining why, and no
        // figures.
        SalePlan tooMany = plan(example3Buys, "2000", "4.80", day, flatFee("100"));
        QVERIFY(!tooMany.valid());
        QCOMPARE(tooMany.lines(),
            QStringList {
                u"Sells 2000 units of Lobster plc on 2023-05-15 but holds only 1500."_qs });

        // A comma decimal does not read as a price. Only the faulty field gets a message, and
        // Units stays empty.
        SalePlan unread = plan(example3Buys, "700", "4,80", day, flatFee("100"));
        QVERIFY(!unread.valid());
        QCOMPARE(unread.message(SalePlan::Field::Price),
            u"Price must be a number above 0 (digits with an optional point and at most 6 "
            "decimals), not \"4,80\""_qs);
        QCOMPARE(unread.message(SalePlan::Field::Units), QString());

        // The units given to the constructor are shown in the units box as "1500". With no price
        // typed yet there is no message, but the plan is not valid.
        SalePlan held(QStringLiteral("Lobster plc"), 1500 * millionthsPerUnit, day);
        QCOMPARE(held.units(), u"1500"_qs);
        QCOMPARE(held.message(SalePlan::Field::Price), QString()); // not typed yet
        QVERIFY(!held.valid());

        // A recorded sale of 100 on the same day plus a planned 600 form one disposal of 700. The
        // proceeds are 700×4.80 = 3360.00, as in the plain example 3.
        const SalePlan shared = plan(example3Buys + "2023-05-15,Lobster plc,sell,100,4.80,0,0,0\n",
            "600", "4.80", day, flatFee("100"));
        QVERIFY(shared.valid());
        QVERIFY(shared.figures()->sameDaySale);
        QCOMPARE(shared.figures()->proceeds, Pennies(336000));
        QCOMPARE(shared.lines().value(0),
            u"The ledger holds a sale of Lobster plc on 2023-05-15 already: the two are one "
            "disposal, and these are its figures."_qs);
    }

    // The working of HS284 example 3's first sale, and of example 2's sale
    // under two rules, as the Gains tab shows it.
    void workings()
    {
        // Both recorded sales are matched together, so the second draws on the pool that the first
        // left behind.
        const Matching three = test::matched(test::readLedgerRows(example3Buys
                + "2023-05-15,Lobster plc,sell,700,4.80,100.00,0,0\n"
                  "2024-06-20,Lobster plc,sell,400,5.20,105.00,0,0\n",
            test::defaultSchedule())
                                                 .deals);
        QCOMPARE(disposalWorking(three, three.disposals[0], Currency::Pound),
            (QStringList {
                u"Lobster plc: 700 units sold on 2023-05-15, tax year 2023-24."_qs,
                u"Disposal proceeds: £3,360.00. Costs of the sale: £100.00."_qs,
                u"Section 104 pool: 700 units, from the pool of 1,500 units costing £6,280.00. "
                "Allowable cost: £6,280.00 × 700 / 1,500 = £2,930.67."_qs,
                u"The pool after the sale: 800 units costing £3,349.33."_qs,
                u"Proceeds £3,360.00 less costs of the sale £100.00 less allowable costs "
                "£2,930.67: gain £329.33."_qs,
            }));
        // The second sale: 3349.33×400/800 = 1674.665, shown as 1674.67.
        QCOMPARE(disposalWorking(three, three.disposals[1], Currency::Pound).value(2),
            u"Section 104 pool: 400 units, from the pool of 800 units costing £3,349.33. "
            "Allowable cost: £3,349.33 × 400 / 800 = £1,674.67."_qs);
        // Proceeds are 400×5.20 = 2080.00, and 2080−105−1674.67 = 300.33.
        QCOMPARE(disposalWorking(three, three.disposals[1], Currency::Pound).value(4),
            u"Proceeds £2,080.00 less costs of the sale £105.00 less allowable costs £1,674.67: "
            "gain £300.33."_qs);

        const Matching two = test::matched(
            test::readLedgerRows(example2Deals + "2020-08-30,Lobster plc,sell,4000,1.50,0,0,0\n",
                test::defaultSchedule())
                .deals);
        // The same matching shown in dollars: a working with two rules gives each part its own
        // result line before the overall one.
        QCOMPARE(disposalWorking(two, two.disposals[0], Currency::Dollar),
            (QStringList {
                u"Lobster plc: 4,000 units sold on 2020-08-30, tax year 2020-21."_qs,
                u"Disposal proceeds: $6,000.00. Costs of the sale: $0.00."_qs,
                u"30-day rule: 500 units, matched with the units bought on 2020-09-11. "
                "Allowable cost: $850.00."_qs,
                u"That part: proceeds $750.00 less costs of the sale $0.00 less allowable cost "
                "$850.00: loss $100.00."_qs,
                u"Section 104 pool: 3,500 units, from the pool of 9,500 units costing "
                "$14,250.00. Allowable cost: $14,250.00 × 3,500 / 9,500 = $5,250.00."_qs,
                u"That part: proceeds $5,250.00 less costs of the sale $0.00 less allowable cost "
                "$5,250.00: gain $0.00."_qs,
                u"The pool after the sale: 6,000 units costing $9,000.00."_qs,
                u"Proceeds $6,000.00 less costs of the sale $0.00 less allowable costs "
                "$6,100.00: loss $100.00."_qs,
            }));

        // A sale with no purchases before it. Its working's second line states the shortfall
        // instead of the figures.
        const Matching failed = test::matched(test::readLedgerRows(
            "2024-06-01,Lobster plc,sell,150,1,0,0,0\n", test::defaultSchedule())
                                                  .deals);
        QCOMPARE(disposalWorking(failed, failed.disposals[0], Currency::Pound).value(1),
            u"Sells 150 units of Lobster plc on 2024-06-01 but holds only 0."_qs);
    }
};

QTEST_GUILESS_MAIN(TestSalePlan)
#include "test_sale_plan.moc"
