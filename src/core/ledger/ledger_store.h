// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ledger/deal.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace tarnwick {

class DealBook;
struct TaxInputs;

// The ledger a program keeps by itself: twLedger.sqlite in the settings
// folder (root ends in its separator, as settingsPath's does).
inline QString ledgerPath(const QString &root)
{
    return root + QStringLiteral("twLedger.sqlite");
}

// Why a ledger file could not be opened, read or changed.
enum class LedgerFailure {
    None,
    CannotOpen, // the system refused the file or its folder (missing, no permission)
    NotALedger, // empty, not an SQLite database, or one of another program
    Damaged, // SQLite finds it corrupt, or it does not hold what a ledger holds
    Newer, // written by a later version of the program
    ReadOnly, // a change asked of a ledger that could only be opened for reading
    Busy, // another program kept it beyond the short wait
    DiskFull,
    Failed, // anything else the database reports
};

// A failure and its message, which names the file ("... the ledger is
// busy ..."). Nothing is changed by an operation that fails.
struct LedgerError
{
    LedgerFailure failure = LedgerFailure::None;
    QString message;

    bool failed() const { return failure != LedgerFailure::None; }
};

// A deal as stored: its id stays with it through edits, and a removed deal
// put back by restore gets it again.
struct StoredDeal
{
    std::int64_t id = 0;
    Deal deal;
};

// The columns a view of the deals is ordered by. Amount is what a deal
// costs (a buy: its value and fees) or brings (a sell: its value less its
// fees).
enum class DealColumn { Date, Security, Action, Units, Price, Commission, StampDuty, Levy, Amount };

// Which deals a view shows and in which order: every deal, or one
// security's, by one column and then in the order entered, both the same
// way round. The ledger's own order is by date, oldest first.
struct DealView
{
    DealColumn column = DealColumn::Date;
    bool descending = false;
    std::optional<QString> security;

    friend bool operator==(const DealView &, const DealView &) = default;
};

// Where a page of a view ended: its last deal and that deal's place in the
// order, from which the next page goes on without counting the rows before.
struct ViewMark
{
    std::int64_t id = 0;
    QVariant key;
};

// The ledger file: an SQLite database through Qt SQL, holding every deal
// with its fees in whole pennies and its units and price in millionths.
//
// The file carries the program's application id and its schema version
// (user_version, with each version's step in the schema_history table);
// a file of an earlier version is brought up to date, in one transaction,
// when it is opened for writing. Before use the first bytes, the id, the
// version and SQLite's quick_check are checked: a file that is not a ledger
// or is damaged is refused by name and never written. Foreign keys are on;
// the journal is SQLite's rollback journal with full syncs, so that a kill
// at any moment leaves the last committed state and the file stands alone
// when closed. Another program holding the file is waited for briefly
// (busyWaitMs), then reported as busy.
//
// Every change is one transaction, and each has its inverse (add and
// remove, replace with the old deal, restore), so that an undo stack can
// drive them.
class LedgerStore
{
public:
    enum class Access {
        Read, // reads only, changes fail; an earlier version is read as it stands
        Write, // creates a missing file, brings an earlier version up to date
    };

    // The version this program writes.
    static constexpr int schemaVersion = 3;
    static constexpr int busyWaitMs = 2000;
    // "TWLD": SQLite's application_id of a ledger.
    static constexpr std::int32_t applicationId = 0x54574C44;

    // Opens path. With Access::Write a file that cannot be written (nor the
    // folder that holds its journal) opens read-only: isReadOnly() says so
    // and every change fails with LedgerFailure::ReadOnly.
    static std::variant<std::unique_ptr<LedgerStore>, LedgerError> open(
        const QString &path, Access access);
    ~LedgerStore();
    LedgerStore(const LedgerStore &) = delete;
    LedgerStore &operator=(const LedgerStore &) = delete;

    const QString &path() const { return m_path; }
    bool isReadOnly() const { return m_readOnly; }
    int version() const { return m_version; }
    // "<path> is read-only: it can be read, not changed".
    QString readOnlyMessage() const;

    // --- reading, by date and then in the order entered ---
    LedgerError count(std::int64_t &deals);
    // The deals from the offset-th on, at most limit of them: a view
    // fetches the rows it shows.
    LedgerError deals(std::int64_t offset, std::int64_t limit, std::vector<StoredDeal> &out);
    // Every deal, one after another, without holding them all; visit
    // returns false to stop.
    LedgerError forEachDeal(const std::function<bool(const StoredDeal &)> &visit);
    // Every deal into a book for the matching.
    LedgerError readBook(DealBook &book);

    // --- a view's pages, ordered and narrowed by the database ---
    LedgerError count(const DealView &view, std::int64_t &deals);
    // The deals of the view after the mark (from the first without one), at
    // most limit of them; mark becomes the last of them. The database
    // orders them: a view never holds more than it shows.
    LedgerError page(const DealView &view, std::optional<ViewMark> &mark, std::int64_t limit,
        std::vector<StoredDeal> &out);
    // How many deals of the view come before the deal id; -1 when the view
    // does not show it.
    LedgerError position(const DealView &view, std::int64_t id, std::int64_t &row);
    // The names of the securities the deals name, by their UTF-8 bytes.
    LedgerError securities(QStringList &names);

    // --- changes, each one transaction ---
    LedgerError add(const Deal &deal, std::int64_t &id);
    LedgerError replace(std::int64_t id, const Deal &deal);
    // Removes a deal; the removed deal comes back in removed, for an undo.
    LedgerError remove(std::int64_t id, Deal &removed);
    // Puts a removed deal back under its id.
    LedgerError restore(std::int64_t id, const Deal &deal);

    // What next gives for addAll.
    enum class Next { Deal, End, Stop };
    // Adds every deal next gives, in one transaction: all of them, or none
    // when next stops (Stop, its reason its own) or a write fails. added is
    // how many were added (0 after a Stop or a failure).
    LedgerError addAll(const std::function<Next(Deal &)> &next, std::int64_t &added, bool &stopped);

    // --- what the tax of each year depends on beside the deals
    // (ledger_store_tax.cpp) ---
    // The taxable incomes by year and the losses brought forward kept with
    // the ledger; none from a file of a version that did not keep them.
    LedgerError taxInputs(TaxInputs &inputs);
    // Keeps a year's taxable income (2024 for 2024-25), or forgets it
    // (none: not given). One transaction each.
    LedgerError setTaxableIncome(int year, std::optional<Pennies> income);
    // Keeps the losses brought into the first year that has rates (0:
    // none).
    LedgerError setLossesBroughtForward(Pennies losses);

private:
    LedgerStore(QString path, QString connection);
    // The error of a change asked of a store that cannot make it; none when
    // it can.
    LedgerError refuseChange() const;
    // The names of the securities by the id of their row (none in version
    // 1, whose deals name them), each checked once.
    LedgerError securityNames(QHash<qint64, QString> &names);
    // The deals from offset on, at most limit of them (-1: all).
    LedgerError visitDeals(std::int64_t offset, std::int64_t limit,
        const std::function<bool(const StoredDeal &)> &visit);

    QString m_path;
    QString m_connection;
    QSqlDatabase m_db;
    bool m_readOnly = false; // the file or its folder cannot be written
    bool m_changes = false; // opened for writing, and it can be
    int m_version = schemaVersion;
};

} // namespace tarnwick
