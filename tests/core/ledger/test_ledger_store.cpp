// SPDX-License-Identifier: GPL-3.0-or-later
// The ledger file: what goes in comes out, a version-1 file is brought up
// to date, a file that is not a ledger or is damaged is refused and left as
// it was, a read-only file is read and never changed, and a ledger another
// program holds is waited for, then reported busy with nothing lost.
#include "core/ledger/ledger_csv.h"
#include "core/ledger/ledger_store.h"
#include "core/ledger/matching.h"
#include "raw_connection.h"
#include "test_files.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

using namespace tarnwick;
using tarnwick::test::RawConnection;

namespace {

// Opens the ledger; when it is refused, the message goes to the log and a null pointer is
// returned, so the caller's QVERIFY fails with the reason on record.
std::unique_ptr<LedgerStore> opened(const QString &path, LedgerStore::Access access)
{
    auto result = LedgerStore::open(path, access);
    if (const auto *e = std::get_if<LedgerError>(&result)) {
        qWarning("%s", qPrintable(e->message));
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<LedgerStore>>(result));
}

// Returns the error that an open gives; a store that does open is closed again at once, when
// result goes out of scope.
LedgerError refusal(const QString &path, LedgerStore::Access access)
{
    auto result = LedgerStore::open(path, access);
    if (const auto *e = std::get_if<LedgerError>(&result))
        return *e;
    return {};
}

// Dates are written YYYY-MM-DD and names as UTF-8; units and price are in millionths, and fees are
// in pennies.
Deal deal(const char *date, const char *security, DealAction action, Millionths units,
    Millionths price, DealFees fees = {})
{
    return Deal { QDate::fromString(QString::fromLatin1(date), Qt::ISODate),
        QString::fromUtf8(security), action, units, price, fees };
}

// The deals are out of date order, and two deals share a date for the same security. One name
// needs CSV quoting and holds non-ASCII text, and the last deal has the smallest units and price.
// There are four deals over three securities.
const std::vector<Deal> someDeals {
    deal("2024-03-01", "Lobster plc", DealAction::Buy, 1000000000, 4000000, { 15000, 0, 0 }),
    deal("2023-01-02", "\xC3\x84-Corp, \"A\"", DealAction::Buy, 1500000, 1234567, { 1235, 617, 0 }),
    deal("2024-03-01", "Lobster plc", DealAction::Sell, 700000000, 4800000, { 10000, 0, 25 }),
    deal("2024-03-01", "Mesopotamia", DealAction::Buy, 1, 1, {}),
};

// Collects every deal through forEachDeal, returning true each time so the visit goes on, and logs
// any error so the caller's list comparison shows what went wrong.
std::vector<Deal> everyDeal(LedgerStore &store)
{
    std::vector<Deal> out;
    const LedgerError e = store.forEachDeal([&](const StoredDeal &d) {
        out.push_back(d.deal);
        return true;
    });
    if (e.failed())
        qWarning("%s", qPrintable(e.message));
    return out;
}

// The deals as the ledger orders them: by date, then in the order entered.
std::vector<Deal> byDate(std::vector<Deal> deals)
{
    // A stable sort keeps the entry order among deals of the same date, as the ledger does.
    std::stable_sort(
        deals.begin(), deals.end(), [](const Deal &a, const Deal &b) { return a.date < b.date; });
    return deals;
}

// Hands the deals to addAll one per call of the callback, answering End once they have all been
// given. It succeeds only with no error, no stop, and as many deals added as were given.
bool addEvery(LedgerStore &store, const std::vector<Deal> &deals)
{
    std::size_t i = 0;
    std::int64_t added = 0;
    bool stopped = false;
    const LedgerError e = store.addAll(
        [&](Deal &d) {
            if (i == deals.size())
                return LedgerStore::Next::End;
            d = deals[i++];
            return LedgerStore::Next::Deal;
        },
        added, stopped);
    return !e.failed() && !stopped && added == std::int64_t(deals.size());
}

// A file of version 1, as that version wrote it: one table of deals, each
// naming its security.
bool writeVersion1(const QString &path, const QStringList &rows)
{
    // Uses plain SQL, bypassing LedgerStore; the file carries the current application id, so it is
    // taken as a ledger, while user_version and schema_history both say version 1.
    RawConnection db(path);
    bool ok = db.exec(QStringLiteral("PRAGMA application_id = %1").arg(LedgerStore::applicationId))
        && db.exec(QStringLiteral("CREATE TABLE schema_history (version INTEGER PRIMARY KEY,"
                                  " applied TEXT NOT NULL) STRICT"))
        && db.exec(QStringLiteral("CREATE TABLE transactions (id INTEGER PRIMARY KEY,"
                                  " date TEXT NOT NULL, security TEXT NOT NULL,"
                                  " action TEXT NOT NULL, units INTEGER NOT NULL,"
                                  " price INTEGER NOT NULL, commission INTEGER NOT NULL,"
                                  " stamp_duty INTEGER NOT NULL, levy INTEGER NOT NULL) STRICT"))
        && db.exec(QStringLiteral("CREATE INDEX transactions_by_date ON transactions (date, id)"))
        && db.exec(QStringLiteral("INSERT INTO schema_history VALUES (1, '2025-02-01T10:00:00Z')"))
        && db.exec(QStringLiteral("PRAGMA user_version = 1"));
    // Each row is SQL value text pasted into the INSERT; once one statement fails, ok stays false
    // and the later inserts are skipped.
    for (const QString &row : rows)
        ok = ok
            && db.exec(QStringLiteral("INSERT INTO transactions (date, security, action, units,"
                                      " price, commission, stamp_duty, levy) VALUES (%1)")
                           .arg(row));
    return ok;
}

// Makes the file read-only for its scope, even to root (immutable).
class ReadOnlyFile
{
public:
    // Clears every write bit first, since that is enough for an ordinary user.
    explicit ReadOnlyFile(const QString &path)
        : m_path(path)
    {
        ::chmod(test::native(path).constData(), 0444);
        // The root user is not stopped by permission bits, so for root an ImmutableGuard is added
        // as well.
        if (::geteuid() == 0)
            m_guard = std::make_unique<test::ImmutableGuard>(path);
    }
    // Gives the file back mode 0644 when the guard goes out of scope.
    ~ReadOnlyFile() { ::chmod(test::native(m_path).constData(), 0644); }
    // The file is usable when no guard was needed or the guard took effect, and why() gives the
    // guard's reason otherwise.
    bool ok() const { return !m_guard || m_guard->ok(); }
    QByteArray why() const { return m_guard ? m_guard->why() : QByteArray(); }

private:
    QString m_path;
    std::unique_ptr<test::ImmutableGuard> m_guard;
};

} // namespace

class TestLedgerStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void roundTrip();
    void changesAndTheirInverses();
    void stoppedImportAddsNothing();
    void migrationFromVersion1();
    void version1ThatVersion2CannotTake();
    void notALedger_data();
    void notALedger();
    void damagedFile();
    void laterVersion();
    void editedByAnotherProgram();
    void readOnlyFile();
    void busyLedger();
    void viewPages_data();
    void viewPages();

private:
    // Every file lives in this test's own temporary folder, and the ledger's default name is used
    // unless another is given.
    QString path(const char *name = "twLedger.sqlite") const
    {
        return m_dir->filePath(QString::fromLatin1(name));
    }
    // Replaced before each test by init, so files never carry over between tests.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls init before every test function, so each one starts with an empty folder.
void TestLedgerStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestLedgerStore::roundTrip()
{
    {
        // Opening a missing file for writing creates a new ledger at the current schema version.
        auto store = opened(path(), LedgerStore::Access::Write);
        QVERIFY(store);
        QVERIFY(!store->isReadOnly());
        QCOMPARE(store->version(), LedgerStore::schemaVersion);
        QVERIFY(addEvery(*store, someDeals));
    }
    // Only the ledger is left in the folder: no journal, no temporary.
    QCOMPARE(test::entries(m_dir->path()), QStringList { QStringLiteral("twLedger.sqlite") });

    auto store = opened(path(), LedgerStore::Access::Read);
    QVERIFY(store);
    // Deals come back in date order, ties kept in the order they were added, so "2023-01-02" comes
    // first.
    QVERIFY(everyDeal(*store) == byDate(someDeals));
    std::int64_t count = 0;
    QVERIFY(!store->count(count).failed());
    QCOMPARE(count, std::int64_t(4));
    // A view fetches the rows it shows.
    std::vector<StoredDeal> page;
    // The arguments are a start of 1 and a count of 2, which give the second and third deals in
    // date order.
    QVERIFY(!store->deals(1, 2, page).failed());
    QCOMPARE(page.size(), std::size_t(2));
    QVERIFY(page[0].deal == byDate(someDeals)[1] && page[1].deal == byDate(someDeals)[2]);

    DealBook book;
    QVERIFY(!store->readBook(book).failed());
    QCOMPARE(book.entries().size(), std::size_t(4));
    // There are four entries, but only three securities, since Lobster plc has two deals.
    QCOMPARE(book.securities().size(), 3);

    RawConnection raw(path());
    QCOMPARE(raw.single(QStringLiteral("PRAGMA application_id")),
        QString::number(LedgerStore::applicationId));
    QCOMPARE(raw.single(QStringLiteral("PRAGMA user_version")),
        QString::number(LedgerStore::schemaVersion));
    // In delete mode the journal file is removed after each transaction, which is why the folder
    // held only the ledger.
    QCOMPARE(raw.single(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("delete"));
    // Amounts are whole numbers in the file, never floating point.
    QCOMPARE(raw.single(QStringLiteral("SELECT group_concat(DISTINCT typeof(units) || typeof(price)"
                                       " || typeof(commission) || typeof(levy)) FROM deals")),
        QStringLiteral("integerintegerintegerinteger"));
}

// Each change is its own transaction and has its inverse: an undo stack's
// commands, done and undone, leave the ledger as it was, ids and all.
void TestLedgerStore::changesAndTheirInverses()
{
    auto store = opened(path(), LedgerStore::Access::Write);
    QVERIFY(store);
    QVERIFY(addEvery(*store, someDeals));
    const std::vector<Deal> before = everyDeal(*store);

    std::int64_t id = 0;
    const Deal extra = deal("2022-12-31", "New", DealAction::Buy, 5000000, 2000000, { 999, 50, 0 });
    // add gives the new deal's id; ids 1 to 4 already belong to someDeals.
    QVERIFY(!store->add(extra, id).failed());
    QVERIFY(id > 4);
    // Its date is earlier than every other deal's, so it comes first.
    QCOMPARE(everyDeal(*store).front(), extra);

    Deal removed;
    // remove hands back the deal it took out, which is all that restore needs to undo it.
    QVERIFY(!store->remove(id, removed).failed());
    QCOMPARE(removed, extra);
    QVERIFY(everyDeal(*store) == before);
    // restore puts the deal back under its old id, not a new one.
    QVERIFY(!store->restore(id, removed).failed());
    std::vector<StoredDeal> first;
    QVERIFY(!store->deals(0, 1, first).failed());
    QCOMPARE(first.front().id, id);

    Deal edited = extra;
    edited.security = QStringLiteral("Renamed");
    edited.fees.levy = 25;
    // replace keeps the id and changes the name and the levy; a second replace with the original
    // undoes it.
    QVERIFY(!store->replace(id, edited).failed());
    QCOMPARE(everyDeal(*store).front(), edited);
    QVERIFY(!store->replace(id, extra).failed());
    QVERIFY(!store->remove(id, removed).failed());
    QVERIFY(everyDeal(*store) == before);

    // A security's row goes with its last deal; an unknown id changes
    // nothing; a deal the ledger cannot hold is not written.
    RawConnection raw(path());
    // The security "New" went with its last deal, so three securities remain.
    QCOMPARE(raw.single(QStringLiteral("SELECT count(*) FROM securities")), QStringLiteral("3"));
    // Removing an id that does not exist fails and changes nothing.
    QCOMPARE(store->remove(999, removed).failure, LedgerFailure::Failed);
    Deal bad = extra;
    bad.units = 0;
    // Units of 0 are refused by the store itself, not only by the CSV reader.
    QCOMPARE(store->add(bad, id).failure, LedgerFailure::Failed);
    QVERIFY(everyDeal(*store) == before);
}

void TestLedgerStore::stoppedImportAddsNothing()
{
    auto store = opened(path(), LedgerStore::Access::Write);
    QVERIFY(store);
    QVERIFY(addEvery(*store, someDeals));
    const QByteArray bytes = test::readFile(path());
    int given = 0;
    std::int64_t added = -1;
    bool stopped = false;
    // Every deal given before the stop is dropped: added stays 0, and the file is unchanged byte
    // for byte.
    const LedgerError e = store->addAll(
        [&](Deal &d) {
            // A thousand deals are given, then the 1001st call asks to stop.
            if (++given > 1000)
                return LedgerStore::Next::Stop;
            // The units are the call's count in millionths, so each deal differs from the last.
            d = deal("2025-01-01", "Stopped", DealAction::Buy, given, 1);
            return LedgerStore::Next::Deal;
        },
        added, stopped);
    QVERIFY(!e.failed());
    QVERIFY(stopped);
    QCOMPARE(added, std::int64_t(0));
    QVERIFY(everyDeal(*store) == byDate(someDeals));
    QCOMPARE(test::readFile(path()), bytes);
}

void TestLedgerStore::migrationFromVersion1()
{
    // The rows are out of date order; the expected list below has them sorted by date, entry order
    // kept for the tie.
    QVERIFY(writeVersion1(path(),
        { QStringLiteral("'2024-03-01', 'Lobster plc', 'buy', 1000000000, 4000000, 15000, 0, 0"),
            QStringLiteral("'2023-01-02', 'Old', 'buy', 1500000, 1234567, 1235, 617, 0"),
            QStringLiteral("'2024-03-01', 'Lobster plc', 'sell', 700000000, 4800000, 10000, 0, "
                           "25") }));
    // The file's bytes are kept, to prove that reading it writes nothing.
    const QByteArray version1 = test::readFile(path());
    const std::vector<Deal> expected {
        deal("2023-01-02", "Old", DealAction::Buy, 1500000, 1234567, { 1235, 617, 0 }),
        deal("2024-03-01", "Lobster plc", DealAction::Buy, 1000000000, 4000000, { 15000, 0, 0 }),
        deal("2024-03-01", "Lobster plc", DealAction::Sell, 700000000, 4800000, { 10000, 0, 25 }),
    };

    // Read as it stands, and left as it was.
    {
        auto store = opened(path(), LedgerStore::Access::Read);
        QVERIFY(store);
        // Read access reads the old schema as it stands, without bringing it up to date.
        QCOMPARE(store->version(), 1);
        QVERIFY(everyDeal(*store) == expected);
        std::int64_t id = 0;
        // A version-1 file opened for reading refuses changes as read-only.
        QCOMPARE(store->add(expected[0], id).failure, LedgerFailure::ReadOnly);
    }
    QCOMPARE(test::readFile(path()), version1);

    // Opened for writing, brought up to date in one step.
    {
        auto store = opened(path(), LedgerStore::Access::Write);
        QVERIFY(store);
        // Write access brings the file up to the current schema version before it is used.
        QCOMPARE(store->version(), LedgerStore::schemaVersion);
        QVERIFY(everyDeal(*store) == expected);
        std::int64_t id = 0;
        QVERIFY(!store->add(deal("2025-01-01", "Old", DealAction::Sell, 1, 1), id).failed());
    }
    RawConnection raw(path());
    QCOMPARE(raw.single(QStringLiteral("PRAGMA user_version")),
        QString::number(LedgerStore::schemaVersion));
    // schema_history keeps version 1's row and gains a row for each version since.
    QCOMPARE(raw.single(QStringLiteral("SELECT group_concat(version) FROM schema_history")),
        QStringLiteral("1,2,3"));
    // The version-1 table is gone, and each security's name is held once in the securities table.
    QCOMPARE(raw.single(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name ="
                                       " 'transactions'")),
        QStringLiteral("0"));
    QCOMPARE(raw.single(QStringLiteral("SELECT group_concat(name) FROM securities")),
        QStringLiteral("Lobster plc,Old"));
}

// A version-1 file holding what version 2 refuses (a price of 0) cannot be
// brought up to date: it says so, and the file is left byte for byte.
void TestLedgerStore::version1ThatVersion2CannotTake()
{
    QVERIFY(writeVersion1(
        path(), { QStringLiteral("'2024-03-01', 'Zero', 'buy', 1000000, 0, 0, 0, 0") }));
    const QByteArray before = test::readFile(path());
    // The step that brings the file up to date trips the CHECK on price; the refusal is Damaged
    // and quotes SQLite's reason.
    const LedgerError e = refusal(path(), LedgerStore::Access::Write);
    QCOMPARE(e.failure, LedgerFailure::Damaged);
    QCOMPARE(e.message,
        path()
            + QStringLiteral(" cannot be brought up to date (CHECK constraint failed: "
                             "price > 0); it was not changed"));
    QCOMPARE(test::readFile(path()), before);
    // Not even a journal is left behind after the refusal.
    QCOMPARE(test::entries(m_dir->path()), QStringList { QStringLiteral("twLedger.sqlite") });
}

void TestLedgerStore::notALedger_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    // The three cases are an empty file, a text file, and only the 16-byte header that every
    // SQLite file starts with.
    QTest::newRow("empty") << QByteArray() << QStringLiteral("the file is empty");
    QTest::newRow("a CSV file") << QByteArray("date,security,action,units,price,commission,"
                                              "stamp_duty,levy\n")
                                << QStringLiteral("it is not an SQLite database");
    QTest::newRow("the first bytes of SQLite alone")
        << QByteArray("SQLite format 3\0", 16) << QStringLiteral("it is not an SQLite database");
}

void TestLedgerStore::notALedger()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    QVERIFY(test::writeFile(path(), bytes));
    // The file is refused under both kinds of access, and neither changes it.
    for (const auto access : { LedgerStore::Access::Read, LedgerStore::Access::Write }) {
        const LedgerError e = refusal(path(), access);
        QCOMPARE(e.failure, LedgerFailure::NotALedger);
        QCOMPARE(e.message, path() + QStringLiteral(" is not a Tarnwick ledger: ") + why);
        QCOMPARE(test::readFile(path()), bytes);
    }

    // Another program's database, even with a journal that SQLite would
    // roll back, is never opened.
    const QString other = path("other.sqlite");
    {
        RawConnection raw(other);
        QVERIFY(raw.exec(QStringLiteral("CREATE TABLE t (x)")));
    }
    // The journal sits beside a database of another program; opening must not touch it, so both
    // the file and the journal stay as they were.
    QVERIFY(test::writeFile(other + QStringLiteral("-journal"), QByteArray(512, 'j')));
    const QByteArray otherBytes = test::readFile(other);
    const LedgerError e = refusal(other, LedgerStore::Access::Write);
    QCOMPARE(e.message,
        other + QStringLiteral(" is not a Tarnwick ledger: it is a database of another program"));
    QCOMPARE(test::readFile(other), otherBytes);
    QVERIFY(QFile::exists(other + QStringLiteral("-journal")));
}

// Bytes overwritten inside the file: SQLite's check finds it, the file is
// refused by name and left exactly as it was.
void TestLedgerStore::damagedFile()
{
    {
        auto store = opened(path(), LedgerStore::Access::Write);
        QVERIFY(store);
        std::vector<Deal> many;
        // 3000 deals make the file larger than 40000 bytes, so the two overwrites below fall in
        // pages that are apart from each other.
        for (int i = 0; i < 3000; ++i)
            many.push_back(deal("2024-01-02", i % 2 ? "Odd" : "Even", DealAction::Buy,
                (i + 1) * millionthsPerUnit, 1000000 + i, { i, 0, 0 }));
        QVERIFY(addEvery(*store, many));
    }
    QByteArray bytes = test::readFile(path());
    QVERIFY(bytes.size() > 40000);
    // Garbage over the middle of the second page and of a page of deals.
    for (const qsizetype at : { qsizetype(4096 + 2000), bytes.size() / 2 })
        bytes.replace(at, 600, QByteArray(600, '\x5a'));
    QVERIFY(test::writeFile(path(), bytes));

    // Read access refuses the damaged file as firmly as write access does.
    for (const auto access : { LedgerStore::Access::Read, LedgerStore::Access::Write }) {
        const LedgerError e = refusal(path(), access);
        QCOMPARE(e.failure, LedgerFailure::Damaged);
        QVERIFY2(e.message.startsWith(path() + QStringLiteral(" is a damaged ledger (")),
            qPrintable(e.message));
        QCOMPARE(test::readFile(path()), bytes);
    }

    // Cut short: the same.
    QVERIFY(test::writeFile(path(), bytes.left(bytes.size() - 8192)));
    const LedgerError e = refusal(path(), LedgerStore::Access::Write);
    QCOMPARE(e.failure, LedgerFailure::Damaged);
    QCOMPARE(test::readFile(path()), bytes.left(bytes.size() - 8192));
}

void TestLedgerStore::laterVersion()
{
    {
        auto store = opened(path(), LedgerStore::Access::Write);
        QVERIFY(store);
    }
    {
        RawConnection raw(path());
        // A user_version one above the newest known is refused as Newer, and the message gives the
        // range this build reads.
        QVERIFY(raw.exec(
            QStringLiteral("PRAGMA user_version = %1").arg(LedgerStore::schemaVersion + 1)));
    }
    const QByteArray bytes = test::readFile(path());
    const LedgerError e = refusal(path(), LedgerStore::Access::Write);
    QCOMPARE(e.failure, LedgerFailure::Newer);
    QCOMPARE(e.message,
        path()
            + QStringLiteral(" was written by a later version of Tarnwick (ledger version %1); "
                             "this one reads versions 1 to %2")
                  .arg(LedgerStore::schemaVersion + 1)
                  .arg(LedgerStore::schemaVersion));
    QCOMPARE(test::readFile(path()), bytes);
}

// A file changed by another program into what the ledger cannot hold (a
// name with blanks at its ends, a price too large for its value) is read
// as damaged, never as other deals.
void TestLedgerStore::editedByAnotherProgram()
{
    {
        auto store = opened(path(), LedgerStore::Access::Write);
        QVERIFY(store);
        QVERIFY(addEvery(*store, someDeals));
    }
    // Each edit is made on a fresh ledger; the file still opens, and the damage is found only when
    // the deals are read.
    for (const char *edit :
        { "UPDATE securities SET name = ' Lobster plc' WHERE name = 'Lobster plc'",
            "UPDATE deals SET price = 9223372036854775807 WHERE id = 4" }) {
        {
            RawConnection raw(path());
            QVERIFY(raw.exec(QString::fromLatin1(edit)));
        }
        auto store = opened(path(), LedgerStore::Access::Read);
        QVERIFY(store);
        DealBook book;
        const LedgerError e = store->readBook(book);
        QCOMPARE(e.failure, LedgerFailure::Damaged);
        QVERIFY2(e.message.startsWith(path() + QStringLiteral(" is a damaged ledger: ")),
            qPrintable(e.message));
        // The store is closed and the file deleted, and a clean ledger is written for the next
        // edit.
        store.reset();
        QFile::remove(path());
        store = opened(path(), LedgerStore::Access::Write);
        QVERIFY(store && addEvery(*store, someDeals));
    }
}

void TestLedgerStore::readOnlyFile()
{
    {
        auto store = opened(path(), LedgerStore::Access::Write);
        QVERIFY(store);
        QVERIFY(addEvery(*store, someDeals));
    }
    const QByteArray bytes = test::readFile(path());
    ReadOnlyFile readOnly(path());
    REQUIRE_GUARD(readOnly);

    // A write-protected file opened for writing still opens, but read-only, with a message that
    // says so.
    auto store = opened(path(), LedgerStore::Access::Write);
    QVERIFY(store);
    QVERIFY(store->isReadOnly());
    QCOMPARE(store->readOnlyMessage(),
        path() + QStringLiteral(" is read-only: it can be read, not changed"));
    QVERIFY(everyDeal(*store) == byDate(someDeals));
    std::int64_t id = 0;
    const LedgerError e = store->add(someDeals[0], id);
    QCOMPARE(e.failure, LedgerFailure::ReadOnly);
    QCOMPARE(e.message, path() + QStringLiteral(" is read-only: nothing was changed"));
    // The store is closed before the bytes are compared, so nothing is still pending.
    store.reset();
    QCOMPARE(test::readFile(path()), bytes);
}

// Another program in the middle of a change: the ledger waits for it
// about two seconds, then says it is busy; nothing is lost, and once the
// other has finished the change goes through.
void TestLedgerStore::busyLedger()
{
    auto store = opened(path(), LedgerStore::Access::Write);
    QVERIFY(store);
    QVERIFY(addEvery(*store, someDeals));

    RawConnection other(path());
    // BEGIN EXCLUSIVE holds the lock until the ROLLBACK below, so every access from the store
    // meets a busy file.
    QVERIFY(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    QElapsedTimer waited;
    waited.start();
    std::int64_t id = 0;
    const LedgerError e = store->add(someDeals[0], id);
    const qint64 ms = waited.elapsed();
    QCOMPARE(e.failure, LedgerFailure::Busy);
    QCOMPARE(e.message,
        path()
            + QStringLiteral(": the ledger is busy: another program is using it; nothing was "
                             "changed; try again"));
    // There is 100 ms of slack below busyWaitMs for timer granularity.
    QVERIFY2(ms >= LedgerStore::busyWaitMs - 100, qPrintable(QString::number(ms)));
    // Reading waits too, and is told the same.
    std::int64_t count = 0;
    QCOMPARE(store->count(count).failure, LedgerFailure::Busy);
    // Even opening the file waits and is then refused as busy.
    const LedgerError opening = refusal(path(), LedgerStore::Access::Read);
    QCOMPARE(opening.failure, LedgerFailure::Busy);

    // Once the lock is released, the same deals are there, and the retried add goes through: 4 + 1
    // = 5 deals.
    QVERIFY(other.exec(QStringLiteral("ROLLBACK")));
    QVERIFY(everyDeal(*store) == byDate(someDeals));
    QVERIFY(!store->add(someDeals[0], id).failed());
    QVERIFY(!store->count(count).failed());
    QCOMPARE(count, std::int64_t(5));
}

// Deals for a view's order: ties in every column (the order entered
// decides them), a name whose UTF-8 bytes sort after ASCII, amounts of a
// buy and a sell that only the fees tell apart.
const std::vector<Deal> viewDeals {
    deal("2024-03-01", "Lobster plc", DealAction::Buy, 1000000000, 4000000, { 15000, 0, 0 }),
    deal("2023-01-02", "\xC3\x84-Corp", DealAction::Buy, 1500000, 1234567, { 1235, 617, 0 }),
    deal("2024-03-01", "Lobster plc", DealAction::Sell, 700000000, 4800000, { 10000, 0, 25 }),
    deal("2024-03-01", "Mesopotamia", DealAction::Buy, 1000000, 1000000, {}),
    deal("2022-05-05", "Lobster plc", DealAction::Sell, 1000000, 1000000, { 0, 0, 0 }),
    deal("2025-01-09", "Mesopotamia", DealAction::Sell, 2000000, 3000000, { 100, 0, 0 }),
    deal("2025-01-09", "Zed", DealAction::Buy, 3000000, 2000000, { 100, 0, 0 }),
    deal("2023-01-02", "Zed", DealAction::Buy, 1000000, 1000000, { 0, 0, 0 }),
};

void TestLedgerStore::viewPages_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QString>("security");
    // Every column a view can sort by, each with a name for the row label.
    const std::pair<const char *, DealColumn> columns[] = { { "date", DealColumn::Date },
        { "security", DealColumn::Security }, { "action", DealColumn::Action },
        { "units", DealColumn::Units }, { "price", DealColumn::Price },
        { "commission", DealColumn::Commission }, { "stamp duty", DealColumn::StampDuty },
        { "levy", DealColumn::Levy }, { "amount", DealColumn::Amount } };
    // Every case is run against both a current file and a version-1 file.
    for (const int version : { LedgerStore::schemaVersion, 1 }) {
        for (const auto &[name, column] : columns) {
            for (const bool descending : { false, true }) {
                QTest::addRow(
                    "version %d, %s, %s", version, name, descending ? "descending" : "ascending")
                    << version << int(column) << descending << QString();
            }
        }
        // The rows that filter by security: one named security in date order, newest first, one
        // ordered by amount, and a name with no deals at all.
        QTest::addRow("version %d, Lobster plc, newest first", version)
            << version << int(DealColumn::Date) << true << QStringLiteral("Lobster plc");
        QTest::addRow("version %d, \xC3\x84-Corp by amount", version)
            << version << int(DealColumn::Amount) << false << QStringLiteral("\u00C4-Corp");
        QTest::addRow("version %d, a security with no deals", version)
            << version << int(DealColumn::Units) << true << QStringLiteral("Nobody");
    }
}

// A view's pages, each going on from the last one's mark, give the deals
// in the order the view asks (then in the order entered, the same way
// round), and a deal's position is its place in it; in a file of either
// version.
void TestLedgerStore::viewPages()
{
    QFETCH(int, version);
    QFETCH(int, column);
    QFETCH(bool, descending);
    QFETCH(QString, security);
    // A version-1 file gets the same deals through raw SQL rows; a current one gets them through
    // addEvery, so the ids are 1 to 8 in viewDeals order either way.
    if (version == 1) {
        QStringList rows;
        for (const Deal &d : viewDeals)
            rows.append(
                QStringLiteral("'%1', '%2', '%3', %4, %5, %6, %7, %8")
                    .arg(dealDateText(d.date), d.security, QLatin1String(actionText(d.action)))
                    .arg(d.units)
                    .arg(d.price)
                    .arg(d.fees.commission)
                    .arg(d.fees.stampDuty)
                    .arg(d.fees.levy));
        QVERIFY(writeVersion1(path(), rows));
    } else {
        auto store = opened(path(), LedgerStore::Access::Write);
        QVERIFY(store);
        QVERIFY(addEvery(*store, viewDeals));
    }
    auto store = opened(path(), LedgerStore::Access::Read);
    QVERIFY(store);
    QCOMPARE(store->version(), version);

    // An empty security means no filter, so every deal is in the view.
    const DealView view { DealColumn(column), descending,
        security.isEmpty() ? std::nullopt : std::optional<QString>(security) };
    std::vector<StoredDeal> expected;
    // The id is the deal's place in viewDeals plus one, as both ways of writing the file give.
    for (std::size_t i = 0; i < viewDeals.size(); ++i) {
        if (!view.security || viewDeals[i].security == *view.security)
            expected.push_back(StoredDeal { std::int64_t(i + 1), viewDeals[i] });
    }
    // The sort key is the view's column, the way the ledger compares it: the security by UTF-8
    // bytes, so a name starting with a non-ASCII letter sorts after all ASCII names.
    const auto key = [&](const Deal &d) -> QVariant {
        switch (view.column) {
        case DealColumn::Date:
            return d.date;
        case DealColumn::Security:
            return d.security.toUtf8();
        case DealColumn::Action:
            return int(d.action);
        case DealColumn::Units:
            return qint64(d.units);
        case DealColumn::Price:
            return qint64(d.price);
        case DealColumn::Commission:
            return qint64(d.fees.commission);
        case DealColumn::StampDuty:
            return qint64(d.fees.stampDuty);
        case DealColumn::Levy:
            return qint64(d.fees.levy);
        case DealColumn::Amount:
            break;
        }
        // The amount is the value plus the fees for a buy, minus them for a sell. Zed's buy of 3
        // at 2 and Mesopotamia's sell of 2 at 3 both have a value of 6, and the 100 pennies of
        // fees put the buy above the sell.
        const Pennies fees = feeTotal(d.fees);
        return qint64(*dealValue(d.units, d.price) + (d.action == DealAction::Buy ? fees : -fees));
    };
    std::stable_sort(
        expected.begin(), expected.end(), [&](const StoredDeal &a, const StoredDeal &b) {
            const QVariant ka = key(a.deal);
            const QVariant kb = key(b.deal);
            const auto order = QVariant::compare(ka, kb);
            if (order != QPartialOrdering::Equivalent)
                return descending ? order == QPartialOrdering::Greater
                                  : order == QPartialOrdering::Less;
            // Ties go by id, in the same direction as the column.
            return descending ? a.id > b.id : a.id < b.id;
        });

    std::int64_t count = -1;
    // The view's count must match the filtered list, including 0 for a security with no deals.
    QVERIFY(!store->count(view, count).failed());
    QCOMPARE(count, std::int64_t(expected.size()));
    std::vector<StoredDeal> shown;
    // With no mark, page starts at the first deal of the view; an empty page ends the loop.
    std::optional<ViewMark> mark;
    for (;;) {
        std::vector<StoredDeal> page;
        // With pages of 3, the 8 deals take three pages, and a fourth, empty page ends the loop.
        QVERIFY(!store->page(view, mark, 3, page).failed());
        if (page.empty())
            break;
        QVERIFY(page.size() <= 3);
        shown.insert(shown.end(), page.begin(), page.end());
    }
    QCOMPARE(shown.size(), expected.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        QCOMPARE(shown[i].id, expected[i].id);
        QCOMPARE(shown[i].deal, expected[i].deal);
        std::int64_t row = -2;
        // position gives the deal's 0-based row in the view, the same as its index in the pages
        // joined together.
        QVERIFY(!store->position(view, shown[i].id, row).failed());
        QCOMPARE(row, std::int64_t(i));
    }
    // A deal the view does not show has no place in it.
    std::int64_t row = -2;
    // An id that no deal has gets the row -1 and no error.
    QVERIFY(!store->position(view, 999, row).failed());
    QCOMPARE(row, std::int64_t(-1));

    QStringList names;
    QVERIFY(!store->securities(names).failed());
    // The securities come back sorted by their UTF-8 bytes, so the non-ASCII name comes last; the
    // list is the same whatever view the case used.
    QCOMPARE(names,
        (QStringList { u"Lobster plc"_qs, u"Mesopotamia"_qs, u"Zed"_qs, u"\u00C4-Corp"_qs }));
}

QTEST_GUILESS_MAIN(TestLedgerStore)
#include "test_ledger_store.moc"
