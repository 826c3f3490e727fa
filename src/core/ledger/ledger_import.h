// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/deal_fees.h"
#include "core/ledger/ledger_csv.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <variant>

namespace tarnwick {

class DealBook;
class LedgerStore;
struct LedgerError;

// A deal entry's fees: each one typed kept as typed, each one left empty
// worked out from the schedule (which may be null when the entry has all
// three). nullopt, with the reason, when an empty fee cannot be worked out.
std::optional<DealFees> dealFees(
    const DealEntry &entry, const DealFeeSchedule *schedule, QString &reason);

// The deal an entry records: its fees completed as dealFees gives them.
std::optional<Deal> recordedDeal(
    const DealEntry &entry, const DealFeeSchedule *schedule, QString &reason);

// The deals of a ledger CSV one by one, each empty fee worked out with the
// schedule: a LedgerCsvReader that gives recorded deals. The first row that
// is not a deal, or whose fee cannot be worked out ("a fee is empty and the
// fee schedule cannot work it out: Error009: ..."), stops it with its line
// and reason.
class LedgerCsvDeals
{
public:
    // schedule may be null when no row is to need it.
    LedgerCsvDeals(std::FILE *in, const ScheduleReading *schedule);

    bool next(Deal &deal);

    const std::optional<LedgerCsvProblem> &problem() const { return m_problem; }
    bool readFailed() const { return m_reader.readFailed(); }
    int readErrno() const { return m_reader.readErrno(); }

private:
    LedgerCsvReader m_reader;
    const ScheduleReading *m_schedule;
    DealEntry m_entry;
    std::optional<LedgerCsvProblem> m_problem;
};

// Every deal of a ledger CSV into a book; false when a row stopped it or
// the reading failed (see deals).
bool readLedgerCsv(LedgerCsvDeals &deals, DealBook &book);

// What an import did: the deals added, in one transaction, or none.
struct ImportResult
{
    std::int64_t added = 0;
    // The row that stopped it (nothing was added), or a read of the file
    // that failed (its errno; nothing was added).
    std::optional<LedgerCsvProblem> problem;
    int readErrno = 0;
};

// Adds every deal of the CSV to the store in one transaction: all of them,
// or none when a row is not a deal, the file cannot be read or the store
// fails (the error comes back; result.added is 0).
LedgerError importLedgerCsv(LedgerStore &store, LedgerCsvDeals &deals, ImportResult &result);

} // namespace tarnwick
