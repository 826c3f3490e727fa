// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc_fixtures.h"
#include "core/compare/compare_model.h"
#include "core/compare/comparison.h"
#include "core/window/main_window_model.h"
#include "core/window/tool_feed.h"
#include "fake_platform.h"
#include "ledger_fixtures.h"
#include "model_fixture.h"
#include "test_files.h"
#include "worked_example.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <random>

using namespace tarnwick;

namespace {

// The compare model as its window makes it: fed by the main window, asking
// for a file through the File menu's schedule dialog.
std::unique_ptr<CompareModel> fedModel(MainWindowModel &main, Platform &platform)
{
    auto model
        = std::make_unique<CompareModel>(main.root(), platform, [&main](const QString &title) {
              return main.askScheduleFile(title, MainWindowModel::ScheduleDialog::Open);
          });
    CompareModel *fed = model.get();
    feedTool(main, fed, [fed](const FeeSchedule &schedule, const TradeTexts &trade) {
        fed->follow(schedule, trade);
    });
    return model;
}

const TradeTexts workedExample { QStringLiteral("1000"), QStringLiteral("5"), QStringLiteral("6") };

// An amount of the comparison's CSV in pennies: "-12.34" is -1234.
qint64 pennies(const QString &plain)
{
    const bool negative = plain.startsWith(u'-');
    const QString digits = QString(plain).remove(u'-').remove(u'.');
    const qint64 magnitude = digits.toLongLong();
    return negative ? -magnitude : magnitude;
}

// A random decimal of millionths from..to, often with three decimals alone
// (a price to the tenth of a penny) and now and then whole.
Millionths randomMillionths(std::mt19937 &random, Millionths from, Millionths to)
{
    Millionths m = std::uniform_int_distribution<Millionths>(from, to)(random);
    const int form = std::uniform_int_distribution<int>(0, 3)(random);
    if (form == 0)
        m -= m % millionthsPerUnit;
    else if (form == 1)
        m -= m % 1000;
    return std::max(m, from);
}

// An amount of pennies as the fee panel takes it: "12.5" for 1250.
QString amountTyped(qint64 pennies)
{
    return unitsText(pennies * 10000);
}

// A schedule with random numbers and switches: a rate between a minimum and
// a maximum, or a flat fee, with or without stamp duty and a levy.
FeeSettings randomSchedule(std::mt19937 &random)
{
    const auto chance = [&random](int percent) {
        return std::uniform_int_distribution<int>(1, 100)(random) <= percent;
    };
    const auto between = [&random](qint64 from, qint64 to) {
        return std::uniform_int_distribution<qint64>(from, to)(random);
    };
    FeeSettings f = test::defaultSchedule();
    f.chkFlat = chance(30);
    f.chkCommission = !f.chkFlat;
    f.chkMin = f.chkCommission && chance(70);
    f.chkMax = chance(60);
    f.chkStamp = chance(80);
    f.chkPTM = chance(70);
    const qint64 minimum = between(0, 2500);
    f.txtCommission = unitsText(between(1, 3000) * 1000); // 0.001 % to 3 %
    f.txtMin = amountTyped(minimum);
    f.txtFlat = amountTyped(between(1, 5000));
    f.txtMax = amountTyped(minimum + 5000 + between(0, 10000));
    f.txtStamp = unitsText(between(0, 8) * 250000); // 0 % to 2 % in quarters
    f.txtPTM = unitsText(between(0, 300) * 500000); // pence, in halves
    return f;
}

const QByteArray defaultFile = "1.00\r\n11.99\r\n39.99\r\n0.5\r\n25\r\n12\r\n"
                               "1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n\xA3\r\n\r\n\r\n\r\n";

} // namespace

class TestComparison : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Three schedules on the worked example, to the penny: the report's £40
    // of commission is £39.99 here, and the cheapest is marked in words.
    void threeSchedulesSideBySide()
    {
        const std::vector<ScheduleSource> sources {
            { QString(), readFeeSchedule(test::defaultSchedule()), QString() },
            { QStringLiteral("/brokers/flat 12.txt"), readFeeSchedule(test::flatSchedule()),
                QString() },
            { QStringLiteral("/brokers/rate.txt"), readFeeSchedule(test::rateWithoutMaximum()),
                QString() },
        };
        const std::vector<ScheduleColumn> columns = compareSchedules(sources, workedExample);
        QCOMPARE(columns.size(), std::size_t(3));
        QCOMPARE(comparisonRows(), test::comparedRows());
        QCOMPARE(columns[0].figures, test::comparedUnderDefault());
        QCOMPARE(columns[1].figures, test::comparedUnderFlat());
        QCOMPARE(columns[2].figures, test::comparedUnderRate());
        QCOMPARE(columns[0].header(), QStringLiteral("Current"));
        QCOMPARE(columns[1].header(), QStringLiteral("flat 12.txt (cheapest)"));
        QCOMPARE(columns[1].path, QStringLiteral("/brokers/flat 12.txt"));
        QCOMPARE(columns[2].header(), QStringLiteral("rate.txt"));

        // The CSV: plain numbers a spreadsheet reads, the trade they are for,
        // CR LF.
        QCOMPARE(comparisonCsv(columns, workedExample),
            QByteArray("schedule,currency,units,purchase,selling,amount_risked,breakeven,"
                       "exact_breakeven,fees,commission_purchase,commission_sale,stamp_duty,levy,"
                       "recovered,margin_pct,net_profit,cheapest,errors\r\n"
                       "Current,\xC2\xA3,1000,5,6,5064.99,5.105,5.105,104.98,39.99,39.99,25.00,"
                       "0.00,5960.01,17.67,895.02,,\r\n"
                       "/brokers/flat 12.txt,\xC2\xA3,1000,5,6,5037.00,5.049,5.049,49.00,12.00,"
                       "12.00,25.00,0.00,5988.00,18.88,951.00,yes,\r\n"
                       "/brokers/rate.txt,\xC2\xA3,1000,5,6,5075.00,5.126,5.127,135.00,50.00,60.00,"
                       "25.00,0.00,5940.00,17.04,865.00,,\r\n"));
    }

    // The amounts follow the ledger's rule for one deal: the value to the
    // penny, each fee worked out exactly and rounded half away from zero,
    // the totals the sums of what is shown. 1000 units at 4.015 pay stamp
    // duty of 20.075, shown as 20.08: the amount risked is 4015.00 + 43.47 +
    // 20.08 = 4078.55, which the holdings window prices the buy at too.
    void theFiguresShownAddUp()
    {
        const FeeSettings flat = test::defaultScheduleWith([](FeeSettings &f) {
            f.chkCommission = f.chkMin = f.chkMax = false;
            f.chkFlat = true;
            f.txtFlat = u"43.47"_qs;
        });
        const TradeTexts trade = test::trade("1000", "4.015", "4.5");
        const std::vector<ScheduleColumn> columns
            = compareSchedules({ { QString(), readFeeSchedule(flat), QString() } }, trade);
        QCOMPARE(columns[0].figures,
            (QStringList { u"£4078.55"_qs, u"£4.122"_qs, u"£4.123"_qs, u"£107.02"_qs, u"£43.47"_qs,
                u"£43.47"_qs, u"£20.08"_qs, u"£0.00"_qs, u"£4456.53"_qs, u"9.27%"_qs,
                u"£377.98"_qs }));
        QCOMPARE(comparisonCsv(columns, trade).split('\n').at(1),
            QByteArray("Current,\xC2\xA3,1000,4.015,4.5,4078.55,4.122,4.123,107.02,43.47,43.47,"
                       "20.08,0.00,4456.53,9.27,377.98,yes,\r"));

        const test::ReadLedger read
            = test::readLedgerRows("2024-01-02,X,buy,1000,4.015,,,\n", flat);
        QCOMPARE(read.problem, QString());
        const Matching matching = test::matched(read.deals);
        QCOMPARE(amountText(matching.holdings.at(0).cost), u"4078.55"_qs);
    }

    // Random trades under random schedules: every column adds up as shown
    // (value and fees make the amount risked, recovered less the amount
    // risked is the net profit, the margin is the one over the other), the
    // amount risked is what the ledger records for the same buy, and the net
    // profit is the ledger's gain on selling every unit at the selling price.
    void everyColumnAddsUp()
    {
        std::mt19937 random(1648);
        const QStringList rows = comparisonRows();
        const auto at = [&rows](const ScheduleColumn &column, const char *row) {
            return pennies(column.plainFigures.at(rows.indexOf(QLatin1String(row))));
        };
        int checked = 0;
        for (int s = 0; s < 80; ++s) {
            const FeeSchedule schedule = readFeeSchedule(randomSchedule(random));
            const auto *deal = std::get_if<DealFeeSchedule>(&schedule.deal);
            if (!deal)
                QFAIL(qPrintable(std::get<QString>(schedule.deal)));
            for (int t = 0; t < 25; ++t) {
                const Millionths units = randomMillionths(random, 1000, 20000 * millionthsPerUnit);
                const Millionths purchase = randomMillionths(random, 1000, 50 * millionthsPerUnit);
                const Millionths selling = randomMillionths(random, 1000, 50 * millionthsPerUnit);
                const TradeTexts trade { unitsText(units), unitsText(purchase),
                    unitsText(selling) };
                const ScheduleColumn column
                    = compareSchedules({ { QString(), schedule, QString() } }, trade).at(0);
                const QString where = QStringLiteral("%1 at %2, sold at %3, schedule %4")
                                          .arg(trade.units, trade.initial, trade.selling)
                                          .arg(s);
                QVERIFY2(!column.plainFigures.isEmpty(), qPrintable(where));

                const qint64 risked = at(column, "Amount risked");
                const qint64 fees = at(column, "Fees");
                const qint64 recovered = at(column, "Amount recovered");
                const qint64 netProfit = at(column, "Net profit");
                const qint64 purchaseValue = *dealValue(units, purchase);
                const qint64 saleValue = *dealValue(units, selling);
                QVERIFY2(fees
                        == at(column, "Commission on purchase") + at(column, "Commission on sale")
                            + at(column, "Stamp duty") + at(column, "Levy"),
                    qPrintable(where));
                QVERIFY2(
                    (risked - purchaseValue) + (saleValue - recovered) == fees, qPrintable(where));
                QVERIFY2(recovered - risked == netProfit, qPrintable(where));
                // The margin: net profit over the amount risked, to a hundredth
                // of a percent, half away from zero.
                const QString margin = column.plainFigures.at(rows.indexOf(u"Margin"_qs));
                if (risked == 0) {
                    QCOMPARE(margin, u"-"_qs);
                } else {
                    __extension__ using Wide = __int128;
                    const Wide scaled = Wide(netProfit) * 10000;
                    const Wide magnitude = scaled < 0 ? -scaled : scaled;
                    const auto hundredths = qint64((magnitude * 2 + risked) / (Wide(risked) * 2));
                    QVERIFY2(pennies(margin) == (scaled < 0 ? -hundredths : hundredths),
                        qPrintable(where));
                }

                // The ledger's own deals: the buy, and a sale of every unit.
                DealBook book;
                QString reason;
                const auto buy = recordedDeal(
                    { QDate(2024, 1, 2), u"X"_qs, DealAction::Buy, units, purchase, {}, {}, {} },
                    deal, reason);
                const auto sale = recordedDeal(
                    { QDate(2024, 6, 3), u"X"_qs, DealAction::Sell, units, selling, {}, {}, {} },
                    deal, reason);
                QVERIFY2(buy && sale, qPrintable(reason));
                QVERIFY2(risked == purchaseValue + feeTotal(buy->fees), qPrintable(where));
                book.add(*buy);
                book.add(*sale);
                const Matching matching = matchDeals(book);
                QVERIFY2(matching.disposals.at(0).gain == netProfit, qPrintable(where));
                ++checked;
            }
        }
        QCOMPARE(checked, 2000);
    }

    // Pounds and dollars are not the same money: only the columns in the
    // currency of "Current" (or, without it, of the first column that has
    // figures) are ranked; ties mark each.
    void rankingInOneCurrency_data()
    {
        QTest::addColumn<bool>("withCurrent"); // the default schedule in pounds first
        QTest::addColumn<QStringList>("headers");

        QTest::newRow("Current in pounds")
            << true
            << QStringList { u"Current"_qs, u"us.txt (other currency, not ranked)"_qs,
                   u"flat.txt (cheapest)"_qs, u"same.txt"_qs, u"gone.txt"_qs };
        QTest::newRow("no Current: the first file's currency")
            << false
            << QStringList { u"us.txt (cheapest)"_qs, u"flat.txt (other currency, not ranked)"_qs,
                   u"same.txt (other currency, not ranked)"_qs, u"gone.txt"_qs };
    }

    void rankingInOneCurrency()
    {
        QFETCH(bool, withCurrent);
        QFETCH(QStringList, headers);
        // Dollars a little cheaper than the flat £12: it would win if a
        // dollar counted as a pound.
        const FeeSettings dollars = test::defaultScheduleWith([](FeeSettings &f) {
            f.pubcurrency = Currency::Dollar;
            f.chkCommission = f.chkMin = f.chkMax = false;
            f.chkFlat = true;
            f.txtFlat = u"1"_qs;
        });
        std::vector<ScheduleSource> sources;
        if (withCurrent)
            sources.push_back({ QString(), readFeeSchedule(test::defaultSchedule()), QString() });
        sources.push_back({ u"us.txt"_qs, readFeeSchedule(dollars), QString() });
        sources.push_back({ u"flat.txt"_qs, readFeeSchedule(test::flatSchedule()), QString() });
        sources.push_back({ u"same.txt"_qs, readFeeSchedule(test::defaultSchedule()), QString() });
        sources.push_back({ u"gone.txt"_qs, std::nullopt, u"gone.txt: no such file"_qs });
        const std::vector<ScheduleColumn> columns = compareSchedules(sources, workedExample);
        QStringList shown;
        for (const ScheduleColumn &c : columns)
            shown.append(c.header());
        QCOMPARE(shown, headers);
        QCOMPARE(columns[withCurrent ? 1 : 0].figures.last(), QStringLiteral("$973.00"));

        // A tie in the ranked currency marks both.
        const std::vector<ScheduleColumn> tie = compareSchedules(
            { { QString(), readFeeSchedule(test::flatSchedule()), QString() },
                { u"flat.txt"_qs, readFeeSchedule(test::flatSchedule()), QString() } },
            workedExample);
        QVERIFY(tie[0].cheapest);
        QVERIFY(tie[1].cheapest);
    }

    // A file that cannot be read, and a schedule whose request fails, keep
    // their columns, which say why; neither is ever the cheapest. The CSV
    // quotes what needs it.
    void columnsWithoutFigures()
    {
        const QString missing = m_dir.filePath(QStringLiteral("gone.txt"));
        const FeeSettings zeroRate
            = test::defaultScheduleWith([](FeeSettings &f) { f.txtCommission = u"0"_qs; });
        const std::vector<ScheduleColumn> columns = compareSchedules(
            { { QString(), readFeeSchedule(test::flatSchedule()), QString() },
                readSchedule(missing),
                { QStringLiteral("zero.txt"), readFeeSchedule(zeroRate), QString() } },
            workedExample);
        QVERIFY(columns[0].cheapest);
        QCOMPARE(columns[1].figures, QStringList());
        QCOMPARE(columns[1].problems, QStringList { missing + u": no such file"_qs });
        QVERIFY(!columns[1].cheapest);
        QCOMPARE(columns[2].problems,
            QStringList { u"Error009: Commission must be greater than 0% and less then 100%"_qs });
        QVERIFY(!columns[2].cheapest);

        QCOMPARE(comparisonCsv(columns, workedExample).split('\n').mid(1),
            (QList<QByteArray> {
                "Current,\xC2\xA3,1000,5,6,5037.00,5.049,5.049,49.00,12.00,12.00,25.00,0.00,"
                "5988.00,18.88,951.00,yes,\r",
                missing.toUtf8() + ",,1000,5,6,,,,,,,,,,,,," + missing.toUtf8()
                    + ": no such file\r",
                "zero.txt,\xC2\xA3,1000,5,6,,,,,,,,,,,,,Error009: Commission must be greater than "
                "0% and less then 100%\r",
                "" }));
    }

    void readingASchedule()
    {
        const QString path = m_dir.filePath(QStringLiteral("default.txt"));
        QVERIFY(test::writeFile(path, defaultFile));
        const ScheduleSource read = readSchedule(path);
        QVERIFY(read.schedule);
        QCOMPARE(*read.schedule, readFeeSchedule(test::defaultScheduleWith([](FeeSettings &f) {
            f.txtFlat = u"12"_qs;
        })));
        const QString cut = m_dir.filePath(QStringLiteral("cut.txt"));
        QVERIFY(test::writeFile(cut, QByteArrayLiteral("1.00\r\n")));
        const ScheduleSource cutShort = readSchedule(cut);
        QVERIFY(!cutShort.schedule);
        QCOMPARE(cutShort.problem,
            QStringLiteral("Not a schedule file: %1 (line 2: missing, the file ends after line 1)")
                .arg(cut));
    }

    // The list of files is kept in twSchedules.txt beside the settings file:
    // one path a line, UTF-8; the next run finds it again.
    void theListIsRemembered()
    {
        QTemporaryDir folder;
        const QString root = folder.path() + QLatin1Char('/');
        QCOMPARE(readScheduleList(root), QStringList());
        test::FakePlatform fake;
        const QStringList paths { u"/home/josé/Broker £.txt"_qs, u"/tmp/b.txt"_qs };
        QVERIFY(writeScheduleList(root, paths, fake));
        QCOMPARE(test::readFile(folder.filePath(QStringLiteral("twSchedules.txt"))),
            QByteArray("/home/jos\xC3\xA9/Broker \xC2\xA3.txt\n/tmp/b.txt\n"));
        QCOMPARE(readScheduleList(root), paths);
        // Written elsewhere with CR LF and an empty line, it reads the same.
        QVERIFY(test::writeFile(folder.filePath(QStringLiteral("twSchedules.txt")),
            QByteArray("/a.txt\r\n\r\n/b.txt")));
        QCOMPARE(readScheduleList(root), (QStringList { u"/a.txt"_qs, u"/b.txt"_qs }));
    }

    // The model: files added through the dialog (once each), removed, kept
    // in the list, and the comparison following the panels.
    void theModelFollowsThePanels()
    {
        QTemporaryDir folder;
        test::Started s(folder.path());
        MainWindowModel &main = *s.model;
        const QString flat = folder.filePath(QStringLiteral("flat.txt"));
        QVERIFY(test::writeFile(flat,
            "1.00\r\n11.99\r\n39.99\r\n0.5\r\n25\r\n12\r\n0\r\n0\r\n0\r\n1\r\n1\r\n1\r\n\xA3\r\n"
            "\r\n\r\n\r\n"));

        auto model = fedModel(main, s.platform);
        QCOMPARE(model->columns().size(), std::size_t(1));
        QCOMPARE(model->columns()[0].problems.first(),
            QStringLiteral("Error001: Must enter a positive number of units"));
        s.fake.fileAnswers = { flat, flat, std::nullopt };
        model->addSchedule();
        model->addSchedule();
        model->addSchedule();
        QCOMPARE(model->schedules(), QStringList { flat });
        QCOMPARE(test::readFile(folder.filePath(QStringLiteral("twSchedules.txt"))),
            flat.toUtf8() + '\n');

        QSignalSpy changed(model.get(), &CompareModel::changed);
        main.initcalc(QStringLiteral("1000"), QStringLiteral("5"), QStringLiteral("6"));
        QVERIFY(changed.size() >= 1);
        QCOMPARE(model->columns()[1].figures.last(), QStringLiteral("£951.00"));
        QVERIFY(model->columns()[1].cheapest);
        // A maximum of £12 makes the fee panel as cheap as the flat £12:
        // a tie marks both.
        main.fees().setText(FeeRow::Max, QStringLiteral("12"));
        QCOMPARE(model->columns()[0].figures.last(), QStringLiteral("£951.00"));
        QVERIFY(model->columns()[0].cheapest);
        QVERIFY(model->columns()[1].cheapest);
        // A pointer hint changes nothing to compare.
        const auto before = changed.size();
        main.showHint(QStringLiteral("View Results"));
        QCOMPARE(changed.size(), before);

        // The next run finds the list.
        model = fedModel(main, s.platform);
        QCOMPARE(model->schedules(), QStringList { flat });
        model->removeSchedule(0); // "Current" stays
        model->removeSchedule(1);
        QCOMPARE(model->schedules(), QStringList());
        QCOMPARE(test::readFile(folder.filePath(QStringLiteral("twSchedules.txt"))), QByteArray());

        s.fake.fileAnswers = { folder.filePath(QStringLiteral("table.csv")) };
        model->saveCsv();
        QCOMPARE(test::readFile(folder.filePath(QStringLiteral("table.csv"))),
            comparisonCsv(model->columns(), main.trade()));
        QVERIFY(s.fake.boxes.isEmpty());
    }

    // Add... opens where the File menu last opened or saved a schedule; the
    // CSV keeps a folder of its own.
    void addOpensWhereTheLastScheduleWas()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("brokers")));
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("tables")));
        test::Started s(folder.path());
        MainWindowModel &main = *s.model;
        const auto fed = fedModel(main, s.platform);
        CompareModel &model = *fed;

        const QString broker = folder.filePath(QStringLiteral("brokers/b.txt"));
        s.fake.fileAnswers
            = { broker, folder.filePath(QStringLiteral("tables/t.csv")), broker, broker };
        main.saveScheduleAs();
        model.saveCsv();
        QCOMPARE(s.fake.fileQuestions.last().folder, folder.path() + QLatin1Char('/'));
        model.addSchedule();
        QCOMPARE(s.fake.fileQuestions.last().title, QStringLiteral("Add a schedule"));
        QCOMPARE(s.fake.fileQuestions.last().folder, folder.filePath(QStringLiteral("brokers")));
        main.openSchedule();
        QCOMPARE(s.fake.fileQuestions.last().folder, folder.filePath(QStringLiteral("brokers")));
        QCOMPARE(model.schedules(), QStringList { broker });
        QVERIFY(s.fake.boxes.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestComparison)
#include "test_comparison.moc"
