// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/ledger_sql.h"

#include <QVariant>

namespace tarnwick::ledgersql {

namespace {

// SQLite's primary result codes that the messages tell apart.
constexpr int busy = 5;
// Busy and locked lead to one message and the same LedgerFailure::Busy in errorOf, and isTransient
// counts both.
constexpr int locked = 6;
constexpr int readOnly = 8;
constexpr int corrupt = 11;
constexpr int full = 13;
constexpr int cantOpen = 14;
constexpr int notADatabase = 26;

// The driver gives SQLite's native code as text. An extended code keeps its primary code in the
// low byte, so masking with 0xff turns 261 (256 + 5) into 5, busy. Text that is not a number gives
// -1, which matches no case below.
int primaryCode(const QSqlError &e)
{
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xff : -1;
}

} // namespace

// Units and prices are millionths, amounts whole pennies; STRICT tables
// hold nothing but integers in them.
const char *const schema[4] = {
    "CREATE TABLE securities ("
    " id INTEGER PRIMARY KEY,"
    " name TEXT NOT NULL UNIQUE CHECK (length(name) BETWEEN 1 AND 100)"
    ") STRICT",
    "CREATE TABLE deals ("
    " id INTEGER PRIMARY KEY,"
    " date TEXT NOT NULL CHECK (date GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]'),"
    " security INTEGER NOT NULL REFERENCES securities (id),"
    " action TEXT NOT NULL CHECK (action IN ('buy', 'sell')),"
    " units INTEGER NOT NULL CHECK (units > 0),"
    " price INTEGER NOT NULL CHECK (price > 0),"
    " commission INTEGER NOT NULL CHECK (commission >= 0),"
    " stamp_duty INTEGER NOT NULL CHECK (stamp_duty >= 0),"
    " levy INTEGER NOT NULL CHECK (levy >= 0)"
    ") STRICT",
    "CREATE INDEX deals_by_date ON deals (date, id)",
    "CREATE INDEX deals_by_security ON deals (security)",
};

// Version 1 kept each deal's security by name in one table, transactions;
// version 2 gives the securities a table of their own, which the deals
// refer to, so that a name is stored once and checked once.
const char *const fromVersion1[7] = {
    schema[0],
    schema[1],
    "INSERT INTO securities (name) SELECT security FROM transactions GROUP BY security"
    " ORDER BY min(id)",
    "INSERT INTO deals (id, date, security, action, units, price, commission, stamp_duty, levy)"
    " SELECT t.id, t.date, s.id, t.action, t.units, t.price, t.commission, t.stamp_duty, t.levy"
    " FROM transactions t JOIN securities s ON s.name = t.security",
    "DROP TABLE transactions",
    schema[2],
    schema[3],
};

// Whole pennies, as the deals' amounts; a year as the tax year's first
// (2024 for 2024-25); the losses brought forward one row at most.
const char *const taxInputsSchema[2] = {
    "CREATE TABLE taxable_incomes ("
    " year INTEGER PRIMARY KEY CHECK (year BETWEEN 1 AND 9999),"
    " income INTEGER NOT NULL CHECK (income BETWEEN 0 AND 1000000000000000)"
    ") STRICT",
    "CREATE TABLE losses_brought_forward ("
    " id INTEGER PRIMARY KEY CHECK (id = 1),"
    " amount INTEGER NOT NULL CHECK (amount BETWEEN 0 AND 1000000000000000)"
    ") STRICT",
};

// The version is the primary key, so recording a version already in the table fails the insert and
// with it the transaction.
const char *const historyTable
    = "CREATE TABLE schema_history (version INTEGER PRIMARY KEY, applied TEXT NOT NULL) STRICT";

// The condition goes between the table and ORDER BY: selectDeals(2, "security = ?") gives "...
// FROM deals WHERE security = ? ORDER BY date, id". Any version other than 1 reads the deals
// table.
QString selectDeals(int version, const char *where)
{
    const QString condition
        = where ? QStringLiteral(" WHERE %1").arg(QLatin1String(where)) : QString();
    if (version == 1)
        return QStringLiteral("SELECT id, date, security, action, units, price, commission,"
                              " stamp_duty, levy FROM transactions%1 ORDER BY date, id")
            .arg(condition);
    return QStringLiteral("SELECT id, date, security, action, units, price, commission,"
                          " stamp_duty, levy FROM deals%1 ORDER BY date, id")
        .arg(condition);
}

LedgerError failure(LedgerFailure kind, QString message)
{
    return LedgerError { kind, std::move(message) };
}

// Corrupt, not a database, cannot open and any unrecognised code count as lasting, not transient.
bool isTransient(const QSqlError &e)
{
    const int code = primaryCode(e);
    return code == busy || code == locked || code == readOnly || code == full;
}

LedgerError errorOf(const QSqlError &e, const QString &path, bool changing)
{
    // The suffix appears only in the busy, read-only, damaged, full and default messages; the
    // not-a-ledger and cannot-open messages leave it out.
    const QString nothing = changing ? QStringLiteral("; nothing was changed") : QString();
    switch (primaryCode(e)) {
    case busy:
    case locked:
        return failure(LedgerFailure::Busy,
            QStringLiteral("%1: the ledger is busy: another program is using it%2; try again")
                .arg(path, nothing));
    case readOnly:
        return failure(LedgerFailure::ReadOnly,
            QStringLiteral("%1 is read-only: it cannot be changed%2").arg(path, nothing));
    case corrupt:
        return failure(LedgerFailure::Damaged,
            QStringLiteral("%1 is a damaged ledger (%2)%3").arg(path, e.databaseText(), nothing));
    case notADatabase:
        return failure(LedgerFailure::NotALedger,
            QStringLiteral("%1 is not a Tarnwick ledger (%2)").arg(path, e.databaseText()));
    case full:
        return failure(
            LedgerFailure::DiskFull, QStringLiteral("%1: the disk is full%2").arg(path, nothing));
    case cantOpen:
        return failure(LedgerFailure::CannotOpen,
            QStringLiteral("cannot open %1: %2").arg(path, e.databaseText()));
    default:
        break;
    }
    // Whatever the code, a failure kind comes back: an invalid error gives primaryCode -1 and
    // lands here as Failed, with the driver's text when the database gave none.
    const QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    return failure(LedgerFailure::Failed, QStringLiteral("%1: %2%3").arg(path, text, nothing));
}

bool run(QSqlQuery &q, const char *sql)
{
    // Every SQL constant in this file is ASCII, so reading it as Latin-1 leaves it unchanged.
    return q.exec(QString::fromLatin1(sql));
}

LedgerError integerOf(QSqlDatabase &db, const char *sql, const QString &path, std::int64_t &value)
{
    QSqlQuery q(db);
    // A failed statement and one that gives no row both go through errorOf with changing false,
    // since a read changes nothing.
    if (!run(q, sql) || !q.next())
        return errorOf(q.lastError(), path, false);
    // A NULL result, such as max(version) over an empty table, reads as 0.
    value = q.value(0).toLongLong();
    return {};
}

LedgerError runAll(QSqlQuery &q, const QString &path, const char *const *sql, std::size_t count)
{
    // Stops at the first statement that fails; the ones before it stay applied until the caller's
    // transaction is rolled back.
    for (std::size_t i = 0; i < count; ++i) {
        if (!run(q, sql[i]))
            return errorOf(q.lastError(), path, true);
    }
    return {};
}

LedgerError inTransaction(
    QSqlDatabase &db, const QString &path, const std::function<LedgerError(QSqlQuery &)> &work)
{
    QSqlQuery q(db);
    // IMMEDIATE takes the write lock at once, so a file held by another program fails here, after
    // the busy wait, before work runs.
    if (!run(q, "BEGIN IMMEDIATE"))
        return errorOf(q.lastError(), path, true);
    LedgerError e = work(q);
    // The commit is tried only when work succeeded; a failed commit replaces e, which then leads
    // to the rollback.
    if (!e.failed() && !run(q, "COMMIT"))
        e = errorOf(q.lastError(), path, true);
    if (e.failed()) {
        // A separate query runs the rollback and its result is ignored: e keeps the error of work
        // or of the commit.
        QSqlQuery rollback(db);
        run(rollback, "ROLLBACK");
    }
    return e;
}

LedgerError recordVersion(QSqlQuery &q, const QString &path, int version)
{
    // The applied time is SQLite's UTC time as ISO 8601 text, ending in Z.
    q.prepare(QStringLiteral("INSERT INTO schema_history (version, applied)"
                             " VALUES (?, strftime('%Y-%m-%dT%H:%M:%SZ'))"));
    q.addBindValue(version);
    if (!q.exec())
        return errorOf(q.lastError(), path, true);
    if (!q.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)))
        return errorOf(q.lastError(), path, true);
    return {};
}

} // namespace tarnwick::ledgersql
