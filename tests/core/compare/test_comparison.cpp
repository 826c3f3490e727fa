// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc_fixtures.h"
#include "core/compare/compare_model.h"
#include "core/compare/comparison.h"
#include "core/window/main_window_model.h"
#include "core/window/tool_feed.h"
#include "fake_platform.h"
#include "model_fixture.h"
#include "test_files.h"
#include "worked_example.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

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
