// SPDX-License-Identifier: GPL-3.0-or-later
// The history of the ledger's changes: each change with its inverse, made
// through one function; undo and redo walk the history, and a step the
// ledger refuses leaves it where it was and says why. On a ledger file, a
// deal added, undone and redone keeps its id.
#include "core/holdings/ledger_history.h"
#include "core/ledger/ledger_csv.h"
#include "test_files.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tarnwick;

Q_DECLARE_METATYPE(LedgerChange)

namespace {

Deal deal(const char *date, DealAction action, const char *units, const char *security)
{
    QString reason;
    return Deal { *readDealDate(QString::fromLatin1(date), reason), QString::fromUtf8(security),
        action, *readUnits(QString::fromLatin1(units), reason),
        *readPrice(QStringLiteral("4.00"), reason), DealFees {} };
}

const Deal bought = deal("2024-04-06", DealAction::Buy, "1000", "Lobster plc");
const Deal sold = deal("2024-05-01", DealAction::Sell, "400", "Lobster plc");
const Deal soldFewer = deal("2024-05-01", DealAction::Sell, "300", "Lobster plc");

// A ledger that records what it is asked to make, gives each added deal
// the next id, and refuses while told to.
struct Ledger
{
    LedgerError apply(LedgerChange &change)
    {
        if (refuse.failed())
            return refuse;
        for (LedgerChange::DealChange &d : change.deals) {
            if (change.kind == LedgerChange::Kind::Add && d.id == 0)
                d.id = ++lastId;
        }
        made.append(change.text() + QLatin1Char(' ') + QString::number(change.deals[0].id));
        return {};
    }

    std::int64_t lastId = 0;
    QStringList made;
    LedgerError refuse;
};

LedgerError busy()
{
    return { LedgerFailure::Busy, QStringLiteral("deals.sqlite: the ledger is busy") };
}

} // namespace

class TestLedgerHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Undoing a change is making its inverse: an added deal deleted, a
    // deleted one added back under its id, an edit the other way round; a
    // change of several deals undone from its last deal back.
    void inverses_data()
    {
        QTest::addColumn<LedgerChange>("change");
        QTest::addColumn<LedgerChange>("inverse");
        QTest::addColumn<QString>("text");
        using K = LedgerChange::Kind;
        QTest::newRow("add") << LedgerChange { K::Add, { { 7, Deal {}, bought } } }
                             << LedgerChange { K::Delete, { { 7, bought, Deal {} } } }
                             << u"add deal 2024-04-06 Lobster plc"_qs;
        QTest::newRow("edit") << LedgerChange::edit(7, sold, soldFewer)
                              << LedgerChange::edit(7, soldFewer, sold)
                              << u"edit deal 2024-05-01 Lobster plc"_qs;
        QTest::newRow("delete") << LedgerChange::remove(7, sold)
                                << LedgerChange { K::Add, { { 7, Deal {}, sold } } }
                                << u"delete deal 2024-05-01 Lobster plc"_qs;
        QTest::newRow("several deals")
            << LedgerChange { K::Add, { { 7, Deal {}, bought }, { 8, Deal {}, sold } } }
            << LedgerChange { K::Delete, { { 8, sold, Deal {} }, { 7, bought, Deal {} } } }
            << u"add 2 deals"_qs;
    }
    void inverses()
    {
        QFETCH(LedgerChange, change);
        QFETCH(LedgerChange, inverse);
        QFETCH(QString, text);
        const LedgerChange back = change.inverse();
        QCOMPARE(int(back.kind), int(inverse.kind));
        QCOMPARE(back.deals.size(), inverse.deals.size());
        for (std::size_t i = 0; i < back.deals.size(); ++i) {
            QCOMPARE(back.deals[i].id, inverse.deals[i].id);
            QCOMPARE(back.deals[i].before, inverse.deals[i].before);
            QCOMPARE(back.deals[i].after, inverse.deals[i].after);
        }
        QCOMPARE(change.text(), text);
        QCOMPARE(back.inverse().deals.front().after, change.deals.front().after);
    }

    // Undo and redo walk the history; a new change after an undo drops what
    // could have been redone.
    void walkingTheHistory()
    {
        Ledger ledger;
        LedgerHistory history([&](LedgerChange &c) { return ledger.apply(c); });
        QVERIFY(!history.canUndo() && !history.canRedo());
        QVERIFY(!history.apply(LedgerChange::add(bought)).failed());
        QCOMPARE(history.lastMade()->dealToShow(), std::optional<std::int64_t>(1));
        QVERIFY(!history.apply(LedgerChange::add(sold)).failed());
        QVERIFY(!history.apply(LedgerChange::edit(2, sold, soldFewer)).failed());
        QCOMPARE(history.undoText(), u"edit deal 2024-05-01 Lobster plc"_qs);
        QCOMPARE(history.redoText(), QString());

        QVERIFY(!history.undo().failed());
        QVERIFY(!history.undo().failed());
        QCOMPARE(history.lastMade()->dealToShow(), std::nullopt);
        QCOMPARE(history.undoText(), u"add deal 2024-04-06 Lobster plc"_qs);
        QCOMPARE(history.redoText(), u"add deal 2024-05-01 Lobster plc"_qs);
        QVERIFY(!history.redo().failed());
        // Added again under the id it had.
        QCOMPARE(history.lastMade()->dealToShow(), std::optional<std::int64_t>(2));
        QCOMPARE(ledger.made,
            (QStringList { u"add deal 2024-04-06 Lobster plc 1"_qs,
                u"add deal 2024-05-01 Lobster plc 2"_qs, u"edit deal 2024-05-01 Lobster plc 2"_qs,
                u"edit deal 2024-05-01 Lobster plc 2"_qs,
                u"delete deal 2024-05-01 Lobster plc 2"_qs,
                u"add deal 2024-05-01 Lobster plc 2"_qs }));
        QCOMPARE(ledger.lastId, std::int64_t(2));

        // The edit could be redone; a deletion made now drops it.
        QVERIFY(history.canRedo());
        QVERIFY(!history.apply(LedgerChange::remove(1, bought)).failed());
        QVERIFY(!history.canRedo());
        QCOMPARE(history.undoText(), u"delete deal 2024-04-06 Lobster plc"_qs);
        QVERIFY(!history.undo().failed());
        QVERIFY(!history.undo().failed());
        QVERIFY(!history.undo().failed());
        QVERIFY(!history.canUndo());
        QCOMPARE(history.redoText(), u"add deal 2024-04-06 Lobster plc"_qs);
        // Nothing left to undo: nothing asked of the ledger.
        const qsizetype asked = ledger.made.size();
        QVERIFY(!history.undo().failed());
        QCOMPARE(ledger.made.size(), asked);
    }

    // A step the ledger refuses leaves the history where it was, with the
    // ledger's reason; the same step works once the ledger takes it.
    void aRefusedStepStaysWhereItWas()
    {
        Ledger ledger;
        LedgerHistory history([&](LedgerChange &c) { return ledger.apply(c); });
        QVERIFY(!history.apply(LedgerChange::add(bought)).failed());
        QVERIFY(!history.apply(LedgerChange::add(sold)).failed());
        QVERIFY(!history.undo().failed());

        ledger.refuse = busy();
        for (const auto &step : { &LedgerHistory::undo, &LedgerHistory::redo }) {
            const LedgerError e = (history.*step)();
            QCOMPARE(e.failure, LedgerFailure::Busy);
            QCOMPARE(e.message, busy().message);
            QCOMPARE(history.undoText(), u"add deal 2024-04-06 Lobster plc"_qs);
            QCOMPARE(history.redoText(), u"add deal 2024-05-01 Lobster plc"_qs);
        }
        // A new change refused is not recorded, and the redo stays.
        QCOMPARE(history.apply(LedgerChange::add(soldFewer)).failure, LedgerFailure::Busy);
        QCOMPARE(history.redoText(), u"add deal 2024-05-01 Lobster plc"_qs);
        QCOMPARE(history.lastMade()->text(), u"delete deal 2024-05-01 Lobster plc"_qs);

        ledger.refuse = {};
        QVERIFY(!history.redo().failed());
        QCOMPARE(history.undoText(), u"add deal 2024-05-01 Lobster plc"_qs);
        history.clear();
        QVERIFY(!history.canUndo() && !history.canRedo() && !history.lastMade());
    }

    // On a ledger file: an added deal gets its id, a deletion the deal as
    // the file held it, an undone addition comes back under its id; a deal
    // gone, or several deals in one change, are refused with nothing
    // changed.
    void onALedgerFile()
    {
        QTemporaryDir dir;
        auto opened = LedgerStore::open(
            dir.filePath(QStringLiteral("l.sqlite")), LedgerStore::Access::Write);
        QVERIFY(std::holds_alternative<std::unique_ptr<LedgerStore>>(opened));
        LedgerStore &store = *std::get<std::unique_ptr<LedgerStore>>(opened);
        LedgerHistory history([&](LedgerChange &c) { return applyChange(store, c); });
        QVERIFY(!history.apply(LedgerChange::add(bought)).failed());
        QVERIFY(!history.apply(LedgerChange::add(sold)).failed());
        const std::int64_t id = *history.lastMade()->dealToShow();
        QVERIFY(!history.undo().failed());
        QVERIFY(!history.redo().failed());
        std::vector<StoredDeal> deals;
        QVERIFY(!store.deals(0, 10, deals).failed());
        QCOMPARE(deals.size(), std::size_t(2));
        QCOMPARE(deals[1].id, id);
        QCOMPARE(deals[1].deal, sold);

        // Deleted by its id alone: the change holds the deal the file had.
        LedgerChange removal = LedgerChange::remove(id, Deal {});
        QVERIFY(!applyChange(store, removal).failed());
        QCOMPARE(removal.deals[0].before, sold);
        // Gone behind the history's back: undoing its addition is refused.
        QCOMPARE(history.undo().failure, LedgerFailure::Failed);
        QCOMPARE(history.undoText(), u"add deal 2024-05-01 Lobster plc"_qs);

        LedgerChange both { LedgerChange::Kind::Add,
            { { 0, Deal {}, bought }, { 0, Deal {}, soldFewer } } };
        const LedgerError e = applyChange(store, both);
        QCOMPARE(e.failure, LedgerFailure::Failed);
        QVERIFY(e.message.endsWith(u"nothing was changed"_qs));
        QVERIFY(!store.deals(0, 10, deals).failed());
        QCOMPARE(deals.size(), std::size_t(1));
    }
};

QTEST_GUILESS_MAIN(TestLedgerHistory)
#include "test_ledger_history.moc"
