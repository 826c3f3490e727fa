// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/ledger_import.h"

#include "core/ledger/ledger_store.h"
#include "core/ledger/matching.h"

namespace tarnwick {

// Typed fees always win: the schedule is asked only when a fee is empty, and then fills just the
// empty ones.
std::optional<DealFees> dealFees(
    const DealEntry &entry, const DealFeeSchedule *schedule, QString &reason)
{
    DealFees typed;
    // With all three typed, neither the value nor a schedule is needed, so a null schedule is
    // accepted.
    if (!entry.needsSchedule()) {
        typed.commission = *entry.commission;
        typed.stampDuty = *entry.stampDuty;
        typed.levy = *entry.levy;
        return typed;
    }
    const auto value = dealValue(entry.units, entry.price);
    if (!value) {
        reason = QStringLiteral("the value (units times price) is more than 10000000000000");
        return std::nullopt;
    }
    if (!schedule) {
        reason = QStringLiteral("a fee is empty and there is no fee schedule to work it out");
        return std::nullopt;
    }
    QString which;
    // which receives the name of the fee that could not be worked out, for the reason below.
    const auto worked = schedule->fees(entry.action, *value, &which);
    if (!worked) {
        reason = QStringLiteral("the %1 the fee schedule gives is more than 10000000000000")
                     .arg(which);
        return std::nullopt;
    }
    // Commission typed as 9.95 with stamp duty and levy empty keeps 9.95 and takes the other two
    // from the schedule.
    typed.commission = entry.commission.value_or(worked->commission);
    typed.stampDuty = entry.stampDuty.value_or(worked->stampDuty);
    typed.levy = entry.levy.value_or(worked->levy);
    return typed;
}

std::optional<Deal> recordedDeal(
    const DealEntry &entry, const DealFeeSchedule *schedule, QString &reason)
{
    const auto fees = dealFees(entry, schedule, reason);
    if (!fees)
        return std::nullopt;
    return Deal { entry.date, entry.security, entry.action, entry.units, entry.price, *fees };
}

LedgerCsvDeals::LedgerCsvDeals(std::FILE *in, const ScheduleReading *schedule)
    : m_reader(in)
    , m_schedule(schedule)
{ }

bool LedgerCsvDeals::next(Deal &deal)
{
    if (m_problem)
        return false;
    if (!m_reader.next(m_entry)) {
        // The reader's problem is copied, and is empty at a plain end of file.
        m_problem = m_reader.problem();
        return false;
    }
    QString reason;
    // m_schedule holds either a schedule or the reason it could not be read; a null pointer means
    // none at all, which dealFees handles.
    const DealFeeSchedule *schedule
        = m_schedule ? std::get_if<DealFeeSchedule>(m_schedule) : nullptr;
    // A schedule that could not be read matters only to an entry with an empty fee; a fully typed
    // entry is recorded anyway.
    if (m_entry.needsSchedule() && m_schedule && !schedule) {
        reason = QStringLiteral("a fee is empty and the fee schedule cannot work it out: %1")
                     .arg(std::get<QString>(*m_schedule));
    } else if (const auto recorded = recordedDeal(m_entry, schedule, reason)) {
        deal = *recorded;
        return true;
    }
    // The problem takes the line of the entry just read.
    m_problem = LedgerCsvProblem { m_reader.line(), reason };
    return false;
}

bool readLedgerCsv(LedgerCsvDeals &deals, DealBook &book)
{
    Deal deal;
    while (deals.next(deal)) {
        // The reader has checked the value already.
        book.add(deal);
    }
    // Deals added before a problem stay in book; the result tells whether the whole file was read.
    return !deals.problem() && !deals.readFailed();
}

LedgerError importLedgerCsv(LedgerStore &store, LedgerCsvDeals &deals, ImportResult &result)
{
    result = ImportResult {};
    bool stopped = false;
    const LedgerError e = store.addAll(
        [&](Deal &deal) {
            if (deals.next(deal))
                return LedgerStore::Next::Deal;
            // Stop means a problem or a failed read, End a clean end of file; which one is then
            // put in result.
            return deals.problem() || deals.readFailed() ? LedgerStore::Next::Stop
                                                         : LedgerStore::Next::End;
        },
        result.added, stopped);
    if (stopped) {
        result.problem = deals.problem();
        // readErrno stays 0 unless the read itself failed.
        result.readErrno = deals.readFailed() ? deals.readErrno() : 0;
    }
    return e;
}

} // namespace tarnwick
