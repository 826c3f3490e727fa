// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/ledger_import.h"

#include "core/ledger/ledger_store.h"
#include "core/ledger/matching.h"

namespace tarnwick {

LedgerCsvDeals::LedgerCsvDeals(std::FILE *in, const ScheduleReading *schedule)
    : m_reader(in)
    , m_schedule(schedule)
{ }

bool LedgerCsvDeals::next(Deal &deal)
{
    if (m_problem)
        return false;
    if (!m_reader.next(m_entry)) {
        m_problem = m_reader.problem();
        return false;
    }
    QString reason;
    const DealFeeSchedule *schedule
        = m_schedule ? std::get_if<DealFeeSchedule>(m_schedule) : nullptr;
    if (m_entry.needsSchedule() && m_schedule && !schedule) {
        reason = QStringLiteral("a fee is empty and the fee schedule cannot work it out: %1")
                     .arg(std::get<QString>(*m_schedule));
    } else if (const auto recorded = recordedDeal(m_entry, schedule, reason)) {
        deal = *recorded;
        return true;
    }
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
            return deals.problem() || deals.readFailed() ? LedgerStore::Next::Stop
                                                         : LedgerStore::Next::End;
        },
        result.added, stopped);
    if (stopped) {
        result.problem = deals.problem();
        result.readErrno = deals.readFailed() ? deals.readErrno() : 0;
    }
    return e;
}

} // namespace tarnwick
