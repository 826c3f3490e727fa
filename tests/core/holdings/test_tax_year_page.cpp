// SPDX-License-Identifier: GPL-3.0-or-later
// The Gains tab's tax of a year without a window: the figures for the tax
// return under each period's SA108 labels, the page's figures and boxes
// (a bad amount named and kept, a ledger that cannot be changed), the
// boxes' amounts kept in the ledger and the tax worked out again, and the
// report's content.
#include "calc_fixtures.h"
#include "core/holdings/holdings_model.h"
#include "core/holdings/tax_report.h"
#include "core/holdings/tax_return.h"
#include "core/holdings/tax_year_page.h"
#include "core/ledger/ledger_csv.h"
#include "fake_platform.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tarnwick;

namespace {

// Builds a deal with no fees, read from text the way the ledger reads it. The security defaults to
// Lobster plc.
Deal deal(const char *date, DealAction action, const char *units, const char *price,
    const char *security = "Lobster plc")
{
    QString reason;
    return Deal { *readDealDate(QString::fromLatin1(date), reason), QString::fromUtf8(security),
        action, *readUnits(QString::fromLatin1(units), reason),
        *readPrice(QString::fromLatin1(price), reason), {} };
}

// A buy of 1000 at 10 and two sales of 500 at 40 without fees: a gain of
// 15,000 on each sale day.
std::vector<Deal> twoGains(const char *buy, const char *first, const char *second)
{
    // The buy costs 10000. Each sale gets 500×40 = 20000 against a cost of 5000, a gain of 15000,
    // and 30000 for the year.
    return { deal(buy, DealAction::Buy, "1000", "10"), deal(first, DealAction::Sell, "500", "40"),
        deal(second, DealAction::Sell, "500", "40") };
}

// Runs the whole chain from the deals: DealBook, matchDeals, taxYearGains, then taxSummary.
// Default inputs give no income, which the texts report as the higher rate assumed.
std::vector<TaxYearSummary> summaries(const std::vector<Deal> &deals, const TaxInputs &inputs = {})
{
    DealBook book;
    for (const Deal &d : deals)
        book.add(d);
    return taxSummary(taxYearGains(matchDeals(book)), inputs);
}

// The closing paragraph that every non-empty return text ends with.
const QString notCovered = QStringLiteral(
    "Not covered: other assets (residential property, unlisted shares, other property), "
    "reliefs (such as Business Asset Disposal Relief), claims and elections, and income "
    "losses set against gains; add them yourself.\n");

// A holdings model over a folder with a fake platform. Members are initialised in declaration
// order, so fake comes before platform and platform before model; reordering them would hand the
// model a platform taken from an unbuilt fake.
struct Window
{
    explicit Window(const QString &folder)
        : root(folder + QLatin1Char('/'))
        , model(root, platform)
    {
        // A second Window on the same folder sees what the first kept, as boxesKeptInTheLedger
        // relies on.
        model.follow(readFeeSchedule(test::defaultSchedule()), test::trade("1", "2", "3"));
        model.openRemembered();
    }
    QString figure(const QString &name) const
    {
        for (const TaxFigure &f : model.taxYearPage().figures) {
            if (f.name == name)
                return f.value;
        }
        return QStringLiteral("<none>");
    }

    QString root;
    test::FakePlatform fake;
    Platform platform = fake.platform();
    HoldingsModel model;
};

} // namespace

class TestTaxYearPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // The text of each period of forms, written out in full: 2024-25 with
    // the gains from 30 October and the adjustment (HMRC's published case:
    // 15,000 x 20 % + 12,000 x 24 % = 5,880, of which 480 the adjustment);
    // the boxes from 2016-17 on; before, the forms' words alone, 2010-11
    // with the gains from 23 June.
    void copiedForTheReturn_data()
    {
        QTest::addColumn<std::vector<Deal>>("deals");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("text");
        // Earlier gains are 15000 at 20% = 3000. The later 15000, less the 3000 exempt, is 12000
        // at 24% = 2880: 5880 in total. The adjustment is 12000×(24−20)% = 480.
        QTest::newRow("2024-25, the adjustment")
            << twoGains("2024-04-10", "2024-05-31", "2024-11-01") << 2024
            << QStringLiteral("Capital gains summary (SA108), 2024-25: listed shares and "
                              "securities\n"
                              "Box 23, Number of disposals: 2\n"
                              "Box 24, Disposal proceeds: 40000.00\n"
                              "Box 25, Allowable costs (including purchase price): 10000.00\n"
                              "Box 26, Gains in the year, before losses: 30000.00\n"
                              "Box 27, Losses in the year: 0.00\n"
                              "Box 45, Losses brought forward and used in-year: 0.00\n"
                              "Box 47, Losses available to be carried forward to later years: "
                              "0.00\n"
                              "For the adjustment: gains on or after 30 October 2024: 15000.00\n"
                              "For the adjustment: losses on or after 30 October 2024: 0.00\n"
                              "Box 51, Adjustment to Capital Gains Tax: 480.00\n"
                              "Note: income not given: the higher rate assumed.\n")
                + notCovered;
        // 7000 in proceeds against a cost of 10000 gives a loss of 3000, all of it carried forward
        // in box 47.
        QTest::newRow("2016-17 on: a loss carried")
            << std::vector<Deal> { deal("2019-04-10", DealAction::Buy, "1000", "10"),
                   deal("2019-05-01", DealAction::Sell, "1000", "7") }
            << 2019
            << QStringLiteral("Capital gains summary (SA108), 2019-20: listed shares and "
                              "securities\n"
                              "Box 23, Number of disposals: 1\n"
                              "Box 24, Disposal proceeds: 7000.00\n"
                              "Box 25, Allowable costs (including purchase price): 10000.00\n"
                              "Box 26, Gains in the year, before losses: 0.00\n"
                              "Box 27, Losses in the year: 3000.00\n"
                              "Box 45, Losses brought forward and used in-year: 0.00\n"
                              "Box 47, Losses available to be carried forward to later years: "
                              "3000.00\n"
                              "Note: income not given: the higher rate assumed.\n")
                + notCovered;
        // The second sale is on 23 June itself, so its 15000 counts as on or after that date.
        QTest::newRow("before 2016-17: 2010-11, the forms' words")
            << twoGains("2010-04-10", "2010-05-31", "2010-06-23") << 2010
            << QStringLiteral("Capital gains summary (SA108), 2010-11: listed shares and "
                              "securities\n"
                              "Listed shares and securities: Number of disposals: 2\n"
                              "Listed shares and securities: Disposal proceeds: 40000.00\n"
                              "Listed shares and securities: Allowable costs (including "
                              "purchase price): 10000.00\n"
                              "Listed shares and securities: Gains in the year, before losses: "
                              "30000.00\n"
                              "Of those, gains on or after 23 June 2010: 15000.00\n"
                              "Losses in the year: 0.00\n"
                              "Of those, losses on or after 23 June 2010: 0.00\n"
                              "Losses brought forward and used in-year: 0.00\n"
                              "Losses available to be carried forward to later years: 0.00\n"
                              "The box numbers of the 2010-11 form are not given here: find "
                              "each figure by its words.\n"
                              "Note: income not given: the higher rate assumed.\n")
                + notCovered;
        // 2005-06 has no form, so the text is empty and no closing paragraph is added.
        QTest::newRow("before the first form: nothing")
            << std::vector<Deal> { deal("2005-04-10", DealAction::Buy, "10", "1"),
                   deal("2005-05-10", DealAction::Sell, "10", "2") }
            << 2005 << QString();
    }
    void copiedForTheReturn()
    {
        QFETCH(std::vector<Deal>, deals);
        QFETCH(int, year);
        QFETCH(QString, text);
        // The deals of each row fall in one tax year, so there is exactly one summary.
        const std::vector<TaxYearSummary> years = summaries(deals);
        QCOMPARE(years.size(), std::size_t(1));
        QCOMPARE(years[0].gains.totals.year, year);
        QCOMPARE(taxReturnText(years[0]), text);
    }

    // Every year has one form; the periods follow one another.
    void formsCoverEveryYear()
    {
        // Each form's first year must be the year after the previous form's last year, with no gap
        // or overlap.
        const auto forms = returnForms();
        for (std::size_t i = 1; i < forms.size(); ++i)
            QCOMPARE(forms[i].firstYear, forms[i - 1].lastYear + 1);
        QVERIFY(!returnFormFor(2007));
        // A year after the last form's range uses the last form. 2007 is before the first form and
        // gets none.
        QCOMPARE(returnFormFor(2030), &forms.back());
    }

    // The page's figures and boxes, worked out from the figures and what
    // the boxes hold.
    void pageOfAYear()
    {
        QTemporaryDir dir;
        Window w(dir.path());
        for (const Deal &d : twoGains("2024-04-10", "2024-05-31", "2024-11-01"))
            QVERIFY(w.model.addDeal(d));
        // The same two gains as the 2024-25 row above. The taxable gain is 30000−3000 = 27000, and
        // the tax matches it at 5880.
        const TaxYearPage page = w.model.taxYearPage();
        QCOMPARE(page.title, u"Tax on the gains of 2024-25"_qs);
        QCOMPARE(page.figures,
            (std::vector<TaxFigure> {
                { u"Gains on or after 30 October 2024"_qs, u"£15,000.00"_qs },
                { u"Losses on or after 30 October 2024"_qs, u"£0.00"_qs },
                { u"Annual exempt amount"_qs, u"£3,000.00"_qs },
                { u"Losses brought forward"_qs, u"£0.00"_qs },
                { u"Losses used"_qs, u"£0.00"_qs },
                { u"Losses carried forward"_qs, u"£0.00"_qs },
                { u"Taxable gain"_qs, u"£27,000.00"_qs },
                { u"Tax due"_qs, u"£5,880.00"_qs },
                { u"Adjustment for the return"_qs, u"£480.00"_qs },
                { u"Report on the return"_qs, u"Yes"_qs },
            }));
        QCOMPARE(page.notes, QStringList { u"income not given: the higher rate assumed"_qs });
        QCOMPARE(page.income.caption, u"Taxable income for 2024-25"_qs);
        QCOMPARE(page.losses.caption, u"Losses brought forward into 2024-25"_qs);
        QVERIFY(page.income.text.isEmpty() && page.income.problem.isEmpty());
        QVERIFY(page.income.readOnly.isEmpty() && page.losses.readOnly.isEmpty());

        // Read-only: the boxes say why; a year before the rates held has
        // no income to give.
        TaxPageFacts facts;
        // The page is built directly from the model's figures with facts set by hand. The
        // read-only reason is copied into both boxes.
        facts.year = 2024;
        facts.unchangeable = QStringLiteral("/x/ledger.sqlite is read-only");
        const TaxYearPage readOnly = taxYearPageOf(w.model.figures().get(), facts);
        QCOMPARE(readOnly.income.readOnly, facts.unchangeable);
        QCOMPARE(readOnly.losses.readOnly, facts.unchangeable);
    }

    // A bad amount is named and kept, and nothing stored; a good one is
    // kept in the ledger when the box is left, and the tax follows.
    void boxesKeptInTheLedger()
    {
        QTemporaryDir dir;
        {
            Window w(dir.path());
            for (const Deal &d : twoGains("2024-04-10", "2024-05-31", "2024-11-01"))
                QVERIFY(w.model.addDeal(d));
            // "30,000" is rejected: the typed text stays in the box with a problem. The tax is
            // still 5880 and the status is empty, so nothing was stored.
            w.model.typeIncome(u"30,000"_qs);
            w.model.keepIncome();
            TaxYearPage page = w.model.taxYearPage();
            QCOMPARE(page.income.text, u"30,000"_qs);
            QCOMPARE(page.income.problem,
                u"Taxable income must be empty or an amount (digits with an optional point and "
                "at most 2 decimals), not \"30,000\""_qs);
            QCOMPARE(w.figure(u"Tax due"_qs), u"£5,880.00"_qs);
            QCOMPARE(w.model.status(), QString());

            w.model.typeIncome(u"30000"_qs);
            w.model.keepIncome();
            QCOMPARE(w.model.taxYearPage().income.problem, QString());
            QCOMPARE(w.model.status(), u"Kept the taxable income for 2024-25 in the ledger"_qs);
            // 15,000 from 30 October less the 3,000: 12,000 at 24 %; the
            // band left, 7,700, over the earlier 15,000 at 10 %, the rest at
            // 20 %: 2,880 + 770 + 1,460.
            QCOMPARE(w.figure(u"Tax due"_qs), u"£5,110.00"_qs);
            // A negative amount of losses is rejected with its own message.
            w.model.typeLosses(u"-5"_qs);
            w.model.keepLosses();
            QCOMPARE(w.model.taxYearPage().losses.problem,
                u"Losses brought forward cannot be negative: \"-5\""_qs);
            // 1000 of losses brought forward is all used, since the year's gains far exceed it.
            w.model.typeLosses(u"1000"_qs);
            w.model.keepLosses();
            QCOMPARE(w.figure(u"Losses used"_qs), u"£1,000.00"_qs);
            // The fake platform's boxes stay empty, and the next Window, with a new fake, still
            // reads the amounts, so they were kept in the ledger file.
            QVERIFY(w.fake.boxes.isEmpty());
        }
        // The next run reads them from the ledger.
        Window again(dir.path());
        const TaxYearPage page = again.model.taxYearPage();
        // Kept amounts come back written with two decimals, not as typed.
        QCOMPARE(page.income.text, u"30000.00"_qs);
        QCOMPARE(page.losses.text, u"1000.00"_qs);
        // 1,000 more set against the later part: 11,000 at 24 %.
        QCOMPARE(again.figure(u"Tax due"_qs), u"£4,870.00"_qs);
        // An empty box forgets the income: the higher rate again.
        again.model.typeIncome(QString());
        // With no income and the 1000 of losses kept: 15000−3000−1000 = 11000 at 24% = 2640, plus
        // 15000 at 20% = 3000, gives 5640.
        again.model.keepIncome();
        QCOMPARE(again.figure(u"Tax due"_qs), u"£5,640.00"_qs);
    }

    // The report holds the summary, every disposal and its working.
    void reportContent()
    {
        QTemporaryDir dir;
        Window w(dir.path());
        for (const Deal &d : twoGains("2024-04-10", "2024-05-31", "2024-11-01"))
            QVERIFY(w.model.addDeal(d));
        // The path and the date text are passed in and appear as given in the source line, so the
        // date is not read or reformatted.
        const TaxReport r = taxYearReport(
            *w.model.figures(), 2024, Currency::Pound, u"/l.sqlite"_qs, u"13/12/2026"_qs);
        QCOMPARE(r.title, u"Capital gains of 2024-25"_qs);
        QCOMPARE(r.source, u"From the ledger /l.sqlite, 13/12/2026"_qs);
        // Totals start with the number of disposals. The sixth is the net gain of 30000, and the
        // last is taxable income, "not given" here since none was set.
        QCOMPARE(r.totals.front(), (TaxFigure { u"Disposals"_qs, u"2"_qs }));
        QCOMPARE(r.totals[5], (TaxFigure { u"Net gain"_qs, u"£30,000.00"_qs }));
        QCOMPARE(r.totals.back(), (TaxFigure { u"Taxable income"_qs, u"not given"_qs }));
        // The report's tax figures are the same list the page shows.
        QCOMPARE(r.tax, w.model.taxYearPage().figures);
        QCOMPARE(r.disposals.size(), std::size_t(2));
        // Each disposal row starts with its date, its security and its units.
        QCOMPARE(r.disposals[1].mid(0, 3),
            (QStringList { u"2024-11-01"_qs, u"Lobster plc"_qs, u"500"_qs }));
        QCOMPARE(r.workings.size(), std::size_t(2));
        QCOMPARE(r.workings[0].heading, u"2024-05-31, Lobster plc"_qs);
        // The first sale's working ends with its result: 20000 proceeds less 5000 cost.
        QCOMPARE(r.workings[0].lines.last(),
            u"Proceeds £20,000.00 less costs of the sale £0.00 less allowable costs £5,000.00: "
            "gain £15,000.00."_qs);
    }
};

QTEST_GUILESS_MAIN(TestTaxYearPage)
#include "test_tax_year_page.moc"
