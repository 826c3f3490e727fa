// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Inside the ledger store: the database's statements and how its errors
// read. Included by ledger_store*.cpp alone.

#include "core/ledger/ledger_store.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdint>
#include <functional>

namespace tarnwick::ledgersql {

// The tables of the current version, and the steps from version 1.
extern const char *const schema[4];
extern const char *const fromVersion1[7];
// The version whose step keeps what the tax depends on beside the deals
// (the taxable incomes by year and the losses brought forward), and its
// tables, made in a new file too.
inline constexpr int taxInputsVersion = 3;
extern const char *const taxInputsSchema[2];
// "CREATE TABLE schema_history ...": each version's step, when it was made.
extern const char *const historyTable;

// Every deal, by date and then in the order entered (columns id, date,
// security, action, units, price, commission, stamp_duty, levy), for a
// file of the version given: the security is its name in version 1, the id
// of its row in securities from version 2 on. where adds a WHERE clause
// before the order.
QString selectDeals(int version, const char *where = nullptr);

LedgerError failure(LedgerFailure kind, QString message);

// A row of selectDeals' columns as a deal, checked as a typed one is: a row
// that does not hold a deal means the file was changed by something else.
// names gives the securities of version 2 by id, each checked once; without
// it the third column is the security's name, checked in each row.
bool dealOf(const QSqlQuery &q, const QHash<qint64, QString> *names, StoredDeal &out);
// The error of a row that dealOf refuses.
LedgerError notADeal(const QString &path, std::int64_t id);

// The error of a failed database operation, in words that name the file;
// changing adds that nothing was changed.
LedgerError errorOf(const QSqlError &e, const QString &path, bool changing);
// Whether the database refused for a reason of the moment (busy, full,
// read-only) rather than for what the file holds.
bool isTransient(const QSqlError &e);

// A statement run for its effect.
bool run(QSqlQuery &q, const char *sql);
// A single integer a statement gives.
LedgerError integerOf(QSqlDatabase &db, const char *sql, const QString &path, std::int64_t &value);
// Statements run one after another.
LedgerError runAll(QSqlQuery &q, const QString &path, const char *const *sql, std::size_t count);
// work in one transaction, the write lock taken first; rolled back when
// work or the commit fails.
LedgerError inTransaction(
    QSqlDatabase &db, const QString &path, const std::function<LedgerError(QSqlQuery &)> &work);
// Records version as the file's: in schema_history and user_version.
LedgerError recordVersion(QSqlQuery &q, const QString &path, int version);

} // namespace tarnwick::ledgersql
