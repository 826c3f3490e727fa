// SPDX-License-Identifier: GPL-3.0-or-later
// The holdings window without its widgets: the ledger chosen and kept for
// the next run, deals added, edited, deleted, undone and redone one
// transaction each, the holdings and gains worked out once for each change
// (in a thread of their own for a large ledger), the exports' bytes, and a
// ledger that cannot be opened or changed named in a message box.
#include "calc_fixtures.h"
#include "core/holdings/holdings_model.h"
#include "core/ledger/ledger_csv.h"
#include "fake_platform.h"
#include "test_files.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace tarnwick;

namespace {

Deal deal(const char *date, DealAction action, const char *units, const char *price, DealFees fees,
    const char *security = "Lobster plc")
{
    QString reason;
    return Deal { *readDealDate(QString::fromLatin1(date), reason), QString::fromUtf8(security),
        action, *readUnits(QString::fromLatin1(units), reason),
        *readPrice(QString::fromLatin1(price), reason), fees };
}

// HS284 example 3 as four deals, with the costs typed.
const std::vector<Deal> example3 {
    deal("2015-05-01", DealAction::Buy, "1000", "4.00", { 15000, 0, 0 }),
    deal("2016-06-01", DealAction::Buy, "500", "4.10", { 8000, 0, 0 }),
    deal("2023-05-15", DealAction::Sell, "700", "4.80", { 10000, 0, 0 }),
    deal("2024-06-20", DealAction::Sell, "400", "5.20", { 10500, 0, 0 }),
};

// A holdings window's model in a settings folder of its own.
struct Window
{
    explicit Window(const QString &folder)
        : root(folder + QLatin1Char('/'))
        , model(root, platform)
    {
        model.follow(readFeeSchedule(test::defaultSchedule()), test::trade("1", "2", "3"));
    }

    QStringList row(QAbstractItemModel &table, int r)
    {
        QStringList cells;
        for (int c = 0; c < table.columnCount(); ++c)
            cells.append(table.data(table.index(r, c)).toString());
        return cells;
    }

    void addAll(const std::vector<Deal> &deals)
    {
        for (const Deal &d : deals)
            QVERIFY(model.addDeal(d));
    }

    // The id of the deal a row of the Deals tab shows, as the window takes
    // it; the row the last change left its deal on (-1: none shown).
    std::int64_t idAt(int row) { return model.deals().dealAt(row)->id; }
    int changedRow()
    {
        const auto &id = model.changedDeal();
        return id ? model.deals().rowOf(*id) : -1;
    }

    QString root;
    test::FakePlatform fake;
    Platform platform = fake.platform();
    HoldingsModel model;
};

} // namespace

class TestHoldingsModel : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const char *name) const { return m_dir->filePath(QString::fromLatin1(name)); }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    // The first opening makes the program's own ledger in the settings
    // folder; HS284 example 3 entered deal by deal gives its gains, its
    // pool and its workings.
    void example3DealByDeal()
    {
        Window w(m_dir->path());
        w.model.openRemembered();
        QVERIFY(w.model.ledger().isOpen() && w.model.ledger().canChange());
        QCOMPARE(w.model.ledger().path(), path("twLedger.sqlite"));
        QCOMPARE(w.model.ledger().note(), path("twLedger.sqlite"));
        QVERIFY(!QFile::exists(path("twLedger.txt")));
        w.addAll(example3);
        QVERIFY(w.fake.boxes.isEmpty());

        // Newest first.
        QCOMPARE(w.model.deals().rowCount(), 4);
        QCOMPARE(w.row(w.model.deals(), 0),
            (QStringList { u"2024-06-20"_qs, u"Lobster plc"_qs, u"Sell"_qs, u"400"_qs, u"£5.20"_qs,
                u"£105.00"_qs, u"£0.00"_qs, u"£0.00"_qs, u"£1,975.00"_qs }));
        QCOMPARE(w.row(w.model.deals(), 3).last(), u"£4,150.00"_qs);

        QCOMPARE(w.model.holdings().rowCount(), 1);
        QCOMPARE(w.row(w.model.holdings(), 0),
            (QStringList { u"Lobster plc"_qs, u"400"_qs, u"£1,674.66"_qs, u"£4.18665"_qs,
                u"£4.229"_qs, QString(), QString(), QString(), QString() }));

        QCOMPARE(w.model.taxYears().rowCount(), 2);
        QCOMPARE(w.row(w.model.taxYears(), 0),
            (QStringList { u"2024-25"_qs, u"1"_qs, u"£2,080.00"_qs, u"£1,779.67"_qs, u"£300.33"_qs,
                u"£0.00"_qs, u"£300.33"_qs, u"£3,000.00"_qs, u"£0.00"_qs, QString() }));
        // The year chosen when the first sale came stays chosen.
        QCOMPARE(w.model.chosenYear(), 2023);
        w.model.chooseYear(0);
        QCOMPARE(w.model.chosenYear(), 2024);
        QCOMPARE(w.row(w.model.disposals(), 0),
            (QStringList { u"2024-06-20"_qs, u"Lobster plc"_qs, u"400"_qs, u"£2,080.00"_qs,
                u"£1,779.67"_qs, u"£300.33"_qs, u"pool 400"_qs, QString() }));
        w.model.chooseYear(1);
        QCOMPARE(w.model.chosenYear(), 2023);
        QCOMPARE(w.model.disposals().rowCount(), 1);
        QCOMPARE(w.model.disposals().data(w.model.disposals().index(0, DisposalsTable::Gain)),
            QVariant(u"£329.33"_qs));
        QCOMPARE(w.model.working().last(),
            u"Proceeds £3,360.00 less costs of the sale £100.00 less allowable costs £2,930.67: "
            "gain £329.33."_qs);

        // Copy and Save as CSV: tarnwick-calc's bytes.
        QCOMPARE(w.model.summaryCsv(),
            QByteArray("tax_year,disposals,proceeds,costs,gains,losses,net_gain\n"
                       "2023-24,1,3360.00,3030.67,329.33,0.00,329.33\n"
                       "2024-25,1,2080.00,1779.67,300.33,0.00,300.33\n"));
        QCOMPARE(w.model.gainsCsv(),
            QByteArray("tax_year,date,security,units,proceeds,costs,gain,same_day_units,"
                       "thirty_day_units,pool_units,pool_units_after,pool_cost_after,errors\n"
                       "2023-24,2023-05-15,Lobster plc,700,3360.00,3030.67,329.33,0,0,700,800,"
                       "3349.33,\n"));
        w.fake.fileAnswers = { path("gains.csv") };
        w.model.saveGainsCsv();
        QCOMPARE(test::readFile(path("gains.csv")), w.model.gainsCsv());
        QCOMPARE(w.model.status(), u"Saved the gains of 2023-24 to %1"_qs.arg(path("gains.csv")));
        QCOMPARE(w.fake.fileQuestions.last().filters,
            (QStringList { u"CSV files (*.csv)"_qs, u"All files (*)"_qs }));
    }

    // Each change is one transaction with its inverse: undone and redone
    // in turn, the ledger goes back and forth, the figures with it; a
    // deletion asks first, and No keeps the deal.
    void changesUndoneAndRedone()
    {
        Window w(m_dir->path());
        w.model.openRemembered();
        w.addAll({ example3[0], example3[1] });
        const auto sold = w.model.addDeal(example3[2]);
        QVERIFY(sold);
        QCOMPARE(sold->kind, LedgerChange::Kind::Add);
        QCOMPARE(sold->text(), u"add deal 2023-05-15 Lobster plc"_qs);
        QCOMPARE(w.changedRow(), 0);
        QCOMPARE(w.model.holdings().text(0, HoldingsTable::Units), u"800"_qs);

        // Edit: 600 sold, not 700.
        Deal fewer = example3[2];
        fewer.units = 600 * millionthsPerUnit;
        const auto edited = w.model.editDeal(w.idAt(0), fewer);
        QVERIFY(edited);
        QCOMPARE(edited->deals.front().before, example3[2]);
        QCOMPARE(w.model.holdings().text(0, HoldingsTable::Units), u"900"_qs);
        QVERIFY(w.model.undo());
        QCOMPARE(w.model.holdings().text(0, HoldingsTable::Units), u"800"_qs);
        QVERIFY(w.model.redo());
        QCOMPARE(w.model.holdings().text(0, HoldingsTable::Units), u"900"_qs);

        // Delete, after asking; No first.
        w.fake.answers = { Answer::No, Answer::Yes };
        QVERIFY(!w.model.deleteDeal(w.idAt(0)));
        QCOMPARE(w.model.deals().rowCount(), 3);
        QCOMPARE(w.fake.boxes.last().text,
            u"Delete the deal of 2023-05-15, sell 600 Lobster plc at £4.80?"_qs);
        QCOMPARE(w.fake.boxes.last().buttons, BoxButtons::YesNo);
        const auto deleted = w.model.deleteDeal(w.idAt(0));
        QVERIFY(deleted);
        QCOMPARE(w.model.deals().rowCount(), 2);
        QCOMPARE(w.model.holdings().text(0, HoldingsTable::Units), u"1,500"_qs);
        QCOMPARE(w.model.taxYears().rowCount(), 0);

        // Undone back to the start, then redone to the end.
        QVERIFY(w.model.undo());
        QCOMPARE(w.changedRow(), 0);
        QVERIFY(w.model.undo());
        QVERIFY(w.model.undo());
        QCOMPARE(w.model.deals().rowCount(), 2);
        QCOMPARE(w.model.holdings().text(0, HoldingsTable::Units), u"1,500"_qs);
        QVERIFY(w.model.redo());
        QVERIFY(w.model.redo());
        QVERIFY(w.model.redo());
        QCOMPARE(w.model.deals().rowCount(), 2);
        QCOMPARE(w.fake.boxes.size(), 2);

        // A change the ledger refuses (the deal has gone: another program
        // deleted it) changes nothing and says so; Redo stays where it was.
        QVERIFY(w.model.undo());
        {
            auto other = LedgerStore::open(path("twLedger.sqlite"), LedgerStore::Access::Write);
            Deal removed;
            QVERIFY(!std::get<std::unique_ptr<LedgerStore>>(other)
                         ->remove(deleted->deals.front().id, removed)
                         .failed());
        }
        QVERIFY(!w.model.redo());
        QCOMPARE(w.model.history().redoText(), u"delete deal 2023-05-15 Lobster plc"_qs);
        QCOMPARE(w.fake.boxes.size(), 3);
        QCOMPARE(w.fake.boxes.last().title, u"Error!"_qs);
        QVERIFY(w.fake.boxes.last().text.startsWith(path("twLedger.sqlite")));
    }

    // "Use in calculator": the units and the average cost, the selling
    // price as it was; a price now gives the value after the sale's fees
    // and the gain if sold today, and a plan of the sale.
    void aHoldingAtWork()
    {
        Window w(m_dir->path());
        w.model.openRemembered();
        w.addAll({ example3[0], example3[1] });
        QSignalSpy asked(&w.model, &HoldingsModel::tradeRequested);
        w.model.useInCalculator(w.model.holdings().securityAt(0));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0][0].value<TradeTexts>(), test::trade("1500", "4.186667", "3"));

        // 1500 at 5: 7500.00 less 39.99 commission (the maximum).
        QVERIFY(w.model.holdings().setData(
            w.model.holdings().index(0, HoldingsTable::PriceNow), u"5"_qs));
        QCOMPARE(w.model.holdings().text(0, HoldingsTable::ValueNow), u"£7,460.01"_qs);
        QCOMPARE(w.model.holdings().text(0, HoldingsTable::GainNow), u"Gain: £1,180.01"_qs);
        // The price stays with its security across a change.
        w.addAll({ deal("2024-01-01", DealAction::Buy, "1", "1", {}, "Aardvark") });
        QCOMPARE(w.model.holdings().text(1, HoldingsTable::PriceNow), u"5"_qs);
        const auto plan = w.model.planSale(w.model.holdings().securityAt(1));
        QVERIFY(plan && plan->valid());
        QCOMPARE(plan->date(), QDate(2026, 12, 13));
        QCOMPARE(plan->units(), u"1500"_qs);
        QCOMPARE(plan->figures()->gain, Pennies(118001));

        QVERIFY(w.model.holdings().setPriceNow(1, u"5,1"_qs));
        QCOMPARE(w.model.holdings().text(1, HoldingsTable::PriceNow), u"5,1"_qs);
        QCOMPARE(w.model.holdings().text(1, HoldingsTable::ValueNow),
            u"Price must be a number above 0 (digits with an optional point and at most 6 "
            "decimals), not \"5,1\""_qs);
        QCOMPARE(w.model.holdings().text(1, HoldingsTable::GainNow), QString());
    }

    // The ledger chosen is kept for the next run; a new ledger never
    // replaces a file; a ledger remembered that has gone is not made again.
    void theLedgerChosenIsKept()
    {
        {
            Window w(m_dir->path());
            w.model.openRemembered();
            w.fake.fileAnswers = { path("mine.sqlite") };
            QSignalSpy replaced(&w.model, &HoldingsModel::ledgerReplaced);
            w.model.newLedger();
            QCOMPARE(replaced.size(), 1);
            QCOMPARE(w.fake.fileQuestions[0].title, u"New ledger"_qs);
            QCOMPARE(w.fake.fileQuestions[0].filters,
                (QStringList { u"Ledgers (*.sqlite)"_qs, u"All files (*)"_qs }));
            QCOMPARE(w.model.ledger().path(), path("mine.sqlite"));
            w.addAll({ example3[0] });
            QCOMPARE(test::readFile(path("twLedger.txt")), path("mine.sqlite").toUtf8() + '\n');

            // The program's own ledger exists: New refuses it.
            w.fake.fileAnswers = { path("twLedger.sqlite") };
            w.model.newLedger();
            QCOMPARE(w.fake.boxes.size(), 1);
            QVERIFY(w.fake.boxes[0].text.startsWith(
                path("twLedger.sqlite") + u" exists already and was not replaced"_qs));
            QCOMPARE(w.model.ledger().path(), path("mine.sqlite"));
        }
        {
            Window again(m_dir->path());
            again.model.openRemembered();
            QCOMPARE(again.model.ledger().path(), path("mine.sqlite"));
            QCOMPARE(again.model.deals().rowCount(), 1);
            QVERIFY(again.fake.boxes.isEmpty());
        }
        QVERIFY(QFile::rename(path("mine.sqlite"), path("moved.sqlite")));
        Window gone(m_dir->path());
        gone.model.openRemembered();
        QVERIFY(!gone.model.ledger().isOpen());
        QVERIFY(!QFile::exists(path("mine.sqlite")));
        QCOMPARE(gone.fake.boxes.size(), 1);
        QVERIFY(gone.fake.boxes[0].text.startsWith(path("mine.sqlite") + u": no such file"_qs));
        QCOMPARE(gone.model.ledger().note(), gone.fake.boxes[0].text);
        QCOMPARE(gone.model.deals().rowCount(), 0);
        QCOMPARE(gone.model.holdings().rowCount(), 0);

        // Opened where it is now, and kept.
        gone.fake.fileAnswers = { path("moved.sqlite") };
        gone.model.openLedger();
        QCOMPARE(gone.fake.fileQuestions[0].title, u"Open a ledger"_qs);
        QCOMPARE(gone.model.deals().rowCount(), 1);
        QCOMPARE(test::readFile(path("twLedger.txt")), path("moved.sqlite").toUtf8() + '\n');
    }

    // A file that is not a ledger, or a damaged one, is named in a box and
    // left as it was; the window shows the ledger it showed, or nothing.
    void aLedgerThatCannotBeOpened()
    {
        const QByteArray text = "date,security,action,units,price,commission,stamp_duty,levy\n";
        QVERIFY(test::writeFile(path("deals.csv"), text));
        QByteArray damaged(4096, '\x5a');
        damaged.replace(0, 16, QByteArray("SQLite format 3\0", 16));
        QVERIFY(test::writeFile(path("damaged.sqlite"), damaged));
        QVERIFY(test::writeFile(path("twLedger.txt"), path("damaged.sqlite").toUtf8() + '\n'));

        Window w(m_dir->path());
        w.model.openRemembered();
        QVERIFY(!w.model.ledger().isOpen());
        QCOMPARE(w.fake.boxes.size(), 1);
        QCOMPARE(w.fake.boxes[0].title, u"Error!"_qs);
        QCOMPARE(w.fake.boxes[0].text,
            path("damaged.sqlite")
                + u" is not a Tarnwick ledger: it is a database of another "
                  "program"_qs);
        QCOMPARE(w.model.ledger().note(), w.fake.boxes[0].text);
        QCOMPARE(test::readFile(path("damaged.sqlite")), damaged);

        w.fake.fileAnswers = { path("mine.sqlite") };
        w.model.newLedger();
        w.addAll({ example3[0] });
        w.fake.fileAnswers = { path("deals.csv") };
        w.model.openLedger();
        QCOMPARE(w.fake.boxes.size(), 2);
        QCOMPARE(w.fake.boxes[1].text,
            path("deals.csv") + u" is not a Tarnwick ledger: it is not an SQLite database"_qs);
        QCOMPARE(test::readFile(path("deals.csv")), text);
        QCOMPARE(w.model.ledger().path(), path("mine.sqlite"));
        QCOMPARE(w.model.deals().rowCount(), 1);
        QCOMPARE(test::readFile(path("twLedger.txt")), path("mine.sqlite").toUtf8() + '\n');
    }

    // A ledger that may only be read is shown, and says so; nothing in it
    // can be changed.
    void aReadOnlyLedger()
    {
        {
            Window w(m_dir->path());
            w.model.openRemembered();
            w.addAll(example3);
        }
        const QString file = path("twLedger.sqlite");
        ::chmod(test::native(file).constData(), 0444);
        ::chmod(test::native(m_dir->path()).constData(), 0555);
        std::unique_ptr<test::ImmutableGuard> guard;
        if (::geteuid() == 0)
            guard = std::make_unique<test::ImmutableGuard>(file);
        if (guard && !guard->ok()) {
            ::chmod(test::native(m_dir->path()).constData(), 0755);
            QSKIP(guard->why().constData());
        }
        Window w(m_dir->path());
        w.model.openRemembered();
        ::chmod(test::native(m_dir->path()).constData(), 0755);
        QVERIFY(w.model.ledger().isOpen());
        QVERIFY(!w.model.ledger().canChange());
        QCOMPARE(w.model.ledger().note(), file + u" is read-only: it can be read, not changed"_qs);
        QCOMPARE(w.fake.boxes.size(), 1);
        QCOMPARE(w.model.deals().rowCount(), 4);
        QCOMPARE(w.model.taxYears().rowCount(), 2);
        QVERIFY(!w.model.addDeal(example3[0]));
        QCOMPARE(w.fake.boxes.size(), 2);
        QCOMPARE(w.fake.boxes[1].text, file + u" is read-only: nothing was changed"_qs);
        guard.reset();
        ::chmod(test::native(file).constData(), 0644);
    }

    // A large ledger's figures are worked out in a thread of their own,
    // once for each change: the same figures, and only the last change's.
    void figuresInTheirOwnThread()
    {
        Window w(m_dir->path());
        w.model.setBackgroundFrom(0);
        w.model.openRemembered();
        w.addAll(example3);
        QVERIFY(w.model.figuresPending());
        QCOMPARE(w.model.figuresNote(), u"Working out the holdings and gains of 4 deals..."_qs);
        QTRY_VERIFY(!w.model.figuresPending());
        QCOMPARE(w.model.figuresNote(), QString());
        QCOMPARE(w.model.taxYears().rowCount(), 2);
        QCOMPARE(w.model.holdings().text(0, HoldingsTable::PoolCost), u"£1,674.66"_qs);
        QCOMPARE(w.model.summaryCsv(),
            QByteArray("tax_year,disposals,proceeds,costs,gains,losses,net_gain\n"
                       "2023-24,1,3360.00,3030.67,329.33,0.00,329.33\n"
                       "2024-25,1,2080.00,1779.67,300.33,0.00,300.33\n"));
    }

    // Another ledger opened while the figures of one are worked out in a
    // thread of their own: the tabs show nothing of any ledger until the
    // figures of the one in use come, and those of a ledger left meanwhile
    // never show, under its name or another's.
    void figuresOfTheLedgerInUseAlone()
    {
        Window w(m_dir->path());
        w.model.openRemembered();
        w.addAll(example3);
        w.fake.fileAnswers = { path("other.sqlite") };
        w.model.newLedger();
        w.addAll({ deal("2024-01-01", DealAction::Buy, "10", "2", {}, "Aardvark") });
        QCOMPARE(w.model.holdings().securityAt(0), u"Aardvark"_qs);

        w.model.setBackgroundFrom(0);
        w.fake.fileAnswers = { path("twLedger.sqlite"), path("other.sqlite") };
        w.model.openLedger();
        QVERIFY(w.model.figuresPending());
        QVERIFY(!w.model.figures());
        QCOMPARE(w.model.holdings().rowCount(), 0);
        QCOMPARE(w.model.taxYears().rowCount(), 0);
        QCOMPARE(w.model.disposals().rowCount(), 0);
        QCOMPARE(w.model.working(), QStringList());
        QCOMPARE(w.model.summaryCsv(), QByteArray(gainsSummaryCsvHeader()));
        QCOMPARE(w.model.figuresNote(), u"Working out the holdings and gains of 4 deals..."_qs);
        QCOMPARE(w.model.statusLine(), w.model.figuresNote());
        QCOMPARE(w.model.gainsPage().copySummary,
            ActionState::refused(u"the holdings and gains are being worked out"_qs));
        QCOMPARE(w.model.deals().rowCount(), 4);

        // Back to the other before they come: only its own figures show.
        w.model.openLedger();
        QCOMPARE(w.model.holdings().rowCount(), 0);
        QTRY_VERIFY(!w.model.figuresPending());
        QCOMPARE(w.model.figures()->of.ledger, w.model.ledger().serial());
        QCOMPARE(w.model.holdings().rowCount(), 1);
        QCOMPARE(w.model.holdings().securityAt(0), u"Aardvark"_qs);
        QCOMPARE(w.model.taxYears().rowCount(), 0);
        QTest::qWait(100);
        QCOMPARE(w.model.holdings().securityAt(0), u"Aardvark"_qs);
        QCOMPARE(w.model.statusLine(), QString());
        QVERIFY(w.fake.boxes.isEmpty());
    }

    // The same ledger worked out again after a change: its last figures
    // stay whole until the new ones come, and a new schedule meanwhile
    // waits for the change too.
    void theSameLedgerWorkedOutAgain()
    {
        Window w(m_dir->path());
        w.model.setBackgroundFrom(0);
        w.model.openRemembered();
        w.addAll({ example3[0], example3[1] });
        QTRY_VERIFY(!w.model.figuresPending());
        QCOMPARE(w.model.holdings().text(0, HoldingsTable::BreakEven), u"£4.214"_qs);

        w.addAll({ example3[2] });
        QVERIFY(w.model.figuresPending());
        QCOMPARE(w.model.holdings().text(0, HoldingsTable::Units), u"1,500"_qs);
        QCOMPARE(w.model.taxYears().rowCount(), 0);
        // A flat fee of 12 for the sale of every unit held.
        w.model.follow(readFeeSchedule(test::flatSchedule()), test::trade("1", "2", "3"));
        QCOMPARE(w.model.holdings().text(0, HoldingsTable::BreakEven), u"£4.214"_qs);
        QTRY_VERIFY(!w.model.figuresPending());
        QCOMPARE(w.model.holdings().text(0, HoldingsTable::Units), u"800"_qs);
        QCOMPARE(w.model.taxYears().rowCount(), 1);
        QCOMPARE(w.model.holdings().text(0, HoldingsTable::BreakEven), u"£4.202"_qs);
        QCOMPARE(w.model.figures()->schedule, readFeeSchedule(test::flatSchedule()));

        // The schedule alone: the ledger as read, the break-even anew.
        const auto matched = w.model.figures()->matched;
        w.model.follow(readFeeSchedule(test::defaultSchedule()), test::trade("1", "2", "3"));
        QVERIFY(w.model.figuresPending());
        QTRY_VERIFY(!w.model.figuresPending());
        QCOMPARE(w.model.figures()->matched, matched);
        QCOMPARE(w.model.holdings().text(0, HoldingsTable::BreakEven), u"£4.229"_qs);
    }

    // Import adds a CSV whole, its empty fees worked out, or nothing at
    // all; export writes every deal back as that CSV.
    void importAndExport()
    {
        Window w(m_dir->path());
        w.model.openRemembered();
        QByteArray csv = ledgerCsvHeader();
        for (int i = 0; i < 600; ++i)
            csv += QStringLiteral("2020-01-%1,S%2,buy,10,1.5,,,\n")
                       .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                       .arg(i % 7)
                       .toLatin1();
        QVERIFY(test::writeFile(path("in.csv"), csv));
        QVERIFY(test::writeFile(path("bad.csv"), csv + "2020-02-30,S1,buy,1,1,,,\n"));

        w.fake.fileAnswers = { path("bad.csv") };
        w.model.importCsv();
        QCOMPARE(w.fake.boxes.size(), 1);
        QCOMPARE(w.fake.boxes[0].text,
            path("bad.csv")
                + u", line 602: date must be a real date written YYYY-MM-DD, not \"2020-02-30\"; "
                  "nothing was imported"_qs);
        QCOMPARE(w.model.deals().total(), std::int64_t(0));

        w.fake.fileAnswers = { path("in.csv") };
        w.model.importCsv();
        QCOMPARE(w.model.status(), u"600 deals imported from %1"_qs.arg(path("in.csv")));
        QCOMPARE(w.model.deals().total(), std::int64_t(600));
        // A page at a time, as the view asks.
        QCOMPARE(w.model.deals().rowCount(), 256);
        QVERIFY(w.model.deals().canFetchMore({}));
        w.model.deals().fetchMore({});
        w.model.deals().fetchMore({});
        QCOMPARE(w.model.deals().rowCount(), 600);
        QVERIFY(!w.model.deals().canFetchMore({}));
        // The minimum commission of 11.99 on each 15.00, no stamp duty to
        // the penny below 0.075.
        QCOMPARE(w.model.deals().text(*w.model.deals().dealAt(0), int(DealColumn::Commission)),
            u"£11.99"_qs);
        QCOMPARE(w.model.securities(),
            (QStringList { u"S0"_qs, u"S1"_qs, u"S2"_qs, u"S3"_qs, u"S4"_qs, u"S5"_qs, u"S6"_qs }));

        // One security's deals, by units.
        w.model.showSecurity(u"S3"_qs);
        QCOMPARE(w.model.deals().total(), std::int64_t(86));
        w.model.deals().sort(int(DealColumn::Units), Qt::AscendingOrder);
        QCOMPARE(w.model.deals().rowCount(), 86);

        w.fake.fileAnswers = { path("out.csv") };
        w.model.exportCsv();
        QCOMPARE(w.model.status(), u"600 deals exported to %1"_qs.arg(path("out.csv")));
        const QByteArray out = test::readFile(path("out.csv"));
        QVERIFY(out.startsWith(ledgerCsvHeader()));
        QCOMPARE(out.count('\n'), 601);
        QVERIFY(out.contains("2020-01-28,S6,buy,10,1.5,11.99,0.08,0.00\n"));
    }
};

QTEST_GUILESS_MAIN(TestHoldingsModel)
#include "test_holdings_model.moc"
