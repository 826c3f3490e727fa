// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ledger/gains_report.h"
#include "core/ledger/ledger_store.h"
#include "core/ledger/matching.h"

#include <QString>

#include <vector>

namespace tarnwick {

// Every deal of a ledger as the matching takes them, matched, with the tax
// years' sums: what the Holdings and Gains tabs show, worked out once for
// each change of the ledger.
struct LedgerFigures
{
    DealBook book;
    Matching matching;
    std::vector<TaxYearTotals> years;
    // Why the ledger could not be read whole; nothing above is shown then.
    LedgerError error;
};

// The deals of one security of a book, as a book of their own (for a plan
// of a sale, which is matched with them alone).
DealBook dealsOf(const DealBook &book, const QString &security);

// The figures of the ledger the store holds.
LedgerFigures figuresOf(LedgerStore &store);
// The same through a connection of its own to the file, for a thread other
// than the one the window's store belongs to.
LedgerFigures figuresOf(const QString &path);

} // namespace tarnwick
