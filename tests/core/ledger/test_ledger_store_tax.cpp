// SPDX-License-Identifier: GPL-3.0-or-later
// What the tax depends on beside the deals, kept in the ledger file: the
// taxable incomes by year and the losses brought forward, kept, read back
// and forgotten; a file of the version before them brought up to date with
// its deals as they were; amounts the file cannot hold refused.
#include "core/ledger/ledger_store.h"
#include "core/ledger/tax_year.h"
#include "raw_connection.h"
#include "test_files.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tarnwick;
using tarnwick::test::RawConnection;

namespace {

// Opens the ledger at path with the given access. On a LedgerError it logs the message and returns
// null, so the caller's QVERIFY(store) fails with the reason already shown.
std::unique_ptr<LedgerStore> opened(const QString &path, LedgerStore::Access access)
{
    auto result = LedgerStore::open(path, access);
    if (const auto *e = std::get_if<LedgerError>(&result)) {
        qWarning("%s", qPrintable(e->message));
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<LedgerStore>>(result));
}

TaxInputs readInputs(LedgerStore &store)
{
    TaxInputs inputs;
    // Set to -1 before the read, so a read that never fills the field shows -1 rather than passing
    // the tests' comparisons with Pennies(0).
    inputs.lossesBroughtForward = -1;
    if (const LedgerError e = store.taxInputs(inputs); e.failed())
        qWarning("%s", qPrintable(e.message));
    return inputs;
}

// A ledger of version 2, as that version made it: securities and deals,
// and nothing of the tax.
bool writeVersion2(const QString &path)
{
    // Writes the file straight through SQLite, not through LedgerStore. It carries the store's
    // application id and user_version 2, a schema_history row for version 2, one security and two
    // deals.
    RawConnection db(path);
    return db.exec(QStringLiteral("PRAGMA application_id = %1").arg(LedgerStore::applicationId))
        && db.exec(QStringLiteral("CREATE TABLE schema_history (version INTEGER PRIMARY KEY,"
                                  " applied TEXT NOT NULL) STRICT"))
        && db.exec(QStringLiteral(
            "CREATE TABLE securities (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE"
            " CHECK (length(name) BETWEEN 1 AND 100)) STRICT"))
        && db.exec(QStringLiteral(
            "CREATE TABLE deals (id INTEGER PRIMARY KEY, date TEXT NOT NULL CHECK (date GLOB"
            " '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]'), security INTEGER NOT NULL"
            " REFERENCES securities (id), action TEXT NOT NULL CHECK (action IN ('buy',"
            " 'sell')), units INTEGER NOT NULL CHECK (units > 0), price INTEGER NOT NULL"
            " CHECK (price > 0), commission INTEGER NOT NULL CHECK (commission >= 0),"
            " stamp_duty INTEGER NOT NULL CHECK (stamp_duty >= 0), levy INTEGER NOT NULL"
            " CHECK (levy >= 0)) STRICT"))
        && db.exec(QStringLiteral("CREATE INDEX deals_by_date ON deals (date, id)"))
        && db.exec(QStringLiteral("CREATE INDEX deals_by_security ON deals (security)"))
        && db.exec(QStringLiteral("INSERT INTO securities VALUES (1, 'Lobster plc')"))
        && db.exec(QStringLiteral(
            "INSERT INTO deals VALUES (1, '2024-05-31', 1, 'buy', 1000000000, 4000000, 1500,"
            " 2000, 0), (2, '2024-11-01', 1, 'sell', 1000000000, 5000000, 1000, 0, 0)"))
        && db.exec(QStringLiteral("INSERT INTO schema_history VALUES (2, '2025-06-01T10:00:00Z')"))
        && db.exec(QStringLiteral("PRAGMA user_version = 2"));
}

} // namespace

class TestLedgerStoreTax : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // init runs before each test function, so each test gets a new directory with no ledger
        // file in it. The previous QTemporaryDir is destroyed on reassignment and removes its
        // directory.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // Kept whole, each change one transaction, read back as kept by
    // another opening; an income forgotten, no losses kept as none.
    void keptAndForgotten()
    {
        {
            // Inner block, so this store is destroyed before the second opening below reads back
            // what it kept.
            auto store = opened(path(), LedgerStore::Access::Write);
            QVERIFY(store);
            // A new ledger reads as no incomes and losses of 0.
            TaxInputs none = readInputs(*store);
            QVERIFY(none.incomes.empty());
            QCOMPARE(none.lossesBroughtForward, Pennies(0));
            QVERIFY(!store->setTaxableIncome(2023, 3000000).failed());
            QVERIFY(!store->setTaxableIncome(2024, 0).failed());
            QVERIFY(!store->setTaxableIncome(2024, 5012345).failed());
            QVERIFY(!store->setLossesBroughtForward(123456).failed());
        }
        auto store = opened(path(), LedgerStore::Access::Write);
        QVERIFY(store);
        TaxInputs kept = readInputs(*store);
        QVERIFY((kept.incomes == std::map<int, Pennies> { { 2023, 3000000 }, { 2024, 5012345 } }));
        QCOMPARE(kept.lossesBroughtForward, Pennies(123456));

        // std::nullopt forgets the year's income; forgetting a year with none kept still succeeds.
        QVERIFY(!store->setTaxableIncome(2023, std::nullopt).failed());
        QVERIFY(!store->setTaxableIncome(2019, std::nullopt).failed()); // none to forget
        QVERIFY(!store->setLossesBroughtForward(0).failed());
        kept = readInputs(*store);
        QVERIFY((kept.incomes == std::map<int, Pennies> { { 2024, 5012345 } }));
        QCOMPARE(kept.lossesBroughtForward, Pennies(0));

        RawConnection raw(path());
        // Checks that the one remaining income is stored as an SQLite integer.
        QCOMPARE(raw.single(QStringLiteral("SELECT group_concat(year || '=' || income || ':' ||"
                                           " typeof(income)) FROM taxable_incomes")),
            QStringLiteral("2024=5012345:integer"));
        QCOMPARE(raw.single(QStringLiteral("SELECT count(*) FROM losses_brought_forward")),
            QStringLiteral("0"));
    }

    // A file of version 2 read as it stands, with none kept and nothing
    // written; opened for writing, it gains the tables in one step and
    // keeps its deals.
    void versionTwoBroughtUpToDate()
    {
        QVERIFY(writeVersion2(path()));
        // Byte snapshot of the file, to show that a read-only opening writes nothing.
        const QByteArray before = test::readFile(path());
        {
            auto store = opened(path(), LedgerStore::Access::Read);
            QVERIFY(store);
            // Opened for reading, the file stays at version 2 and is not upgraded, yet its tax
            // inputs read as empty.
            QCOMPARE(store->version(), 2);
            QVERIFY(readInputs(*store).incomes.empty());
            QCOMPARE(readInputs(*store).lossesBroughtForward, Pennies(0));
            // Writing through a read-only store is refused as ReadOnly rather than Failed.
            QCOMPARE(store->setTaxableIncome(2024, 100).failure, LedgerFailure::ReadOnly);
        }
        QCOMPARE(test::readFile(path()), before);

        {
            auto store = opened(path(), LedgerStore::Access::Write);
            QVERIFY(store);
            QCOMPARE(store->version(), LedgerStore::schemaVersion);
            std::int64_t deals = 0;
            QVERIFY(!store->count(deals).failed());
            // Both deals written at version 2 survive the upgrade.
            QCOMPARE(deals, std::int64_t(2));
            QVERIFY(!store->setTaxableIncome(2024, 3000000).failed());
            QVERIFY(!store->setLossesBroughtForward(50).failed());
        }
        RawConnection raw(path());
        QCOMPARE(raw.single(QStringLiteral("SELECT group_concat(version) FROM schema_history")),
            QStringLiteral("2,3"));
        QCOMPARE(raw.single(QStringLiteral("SELECT group_concat(id || ' ' || units) FROM deals")),
            QStringLiteral("1 1000000000,2 1000000000"));
        QCOMPARE(raw.single(QStringLiteral("SELECT amount FROM losses_brought_forward")),
            QStringLiteral("50"));
    }

    // What the file cannot hold is refused, and nothing changes.
    void refused_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<qint64>("amount");
        // Rows cover a negative income, one past largestAmount, and the years 0 and 10000 just
        // outside the four-digit range.
        QTest::newRow("a negative income") << 2024 << qint64(-1);
        QTest::newRow("an income beyond the largest amount") << 2024 << qint64(largestAmount + 1);
        QTest::newRow("year 0") << 0 << qint64(100);
        QTest::newRow("year 10000") << 10000 << qint64(100);
    }
    void refused()
    {
        QFETCH(int, year);
        QFETCH(qint64, amount);
        auto store = opened(path(), LedgerStore::Access::Write);
        QVERIFY(store);
        QVERIFY(!store->setTaxableIncome(2024, 7).failed());
        const LedgerError e = store->setTaxableIncome(year, amount);
        QCOMPARE(e.failure, LedgerFailure::Failed);
        // The message starts with the file's path and says nothing was changed.
        QCOMPARE(e.message,
            path() + QStringLiteral(": not an amount the ledger can hold; nothing was changed"));
        // A negative loss brought forward is refused in the same way, and losses stay at 0.
        QCOMPARE(store->setLossesBroughtForward(-5).failure, LedgerFailure::Failed);
        QVERIFY((readInputs(*store).incomes == std::map<int, Pennies> { { 2024, 7 } }));
        QCOMPARE(readInputs(*store).lossesBroughtForward, Pennies(0));
    }

private:
    // Same name on each call, so the openings within one test share one file.
    QString path() const { return m_dir->filePath(QStringLiteral("twLedger.sqlite")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TestLedgerStoreTax)
#include "test_ledger_store_tax.moc"
