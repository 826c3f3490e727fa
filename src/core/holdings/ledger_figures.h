// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/fee_schedule.h"
#include "core/ledger/gains_report.h"
#include "core/ledger/holdings.h"
#include "core/ledger/ledger_store.h"
#include "core/ledger/matching.h"
#include "core/ledger/tax_year.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tarnwick {

// Every deal of a ledger as the matching takes them, matched, with the tax
// years' sums: the same whatever the fee schedule.
struct MatchedLedger
{
    DealBook book;
    Matching matching;
    std::vector<TaxYearTotals> years;
    // The same years' gains as their tax is worked out from.
    std::vector<TaxYearGains> taxYears;
};

// Which ledger figures are of (the serial of its opening, LedgerInUse) and
// which working out of it (a number that grows with every one asked for).
struct FiguresOf
{
    std::uint64_t ledger = 0;
    std::uint64_t generation = 0;

    friend bool operator==(const FiguresOf &, const FiguresOf &) = default;
};

// What the Holdings and Gains tabs show of a ledger, worked out whole before
// anything shows it and never changed afterwards: each table that shows it
// holds it (SharedFigures) for as long as it does.
struct LedgerFigures
{
    FiguresOf of;
    // The schedule the holdings' break-even was worked out under.
    FeeSchedule schedule;
    // None when the ledger could not be read whole (error says why).
    std::shared_ptr<const MatchedLedger> matched;
    // Each holding of the matching, in its order, with its exact
    // break-even under schedule.
    std::vector<HoldingFigures> holdings;
    // What the tax was worked out with, and each tax year's tax, in the
    // order of matched->taxYears.
    TaxInputs taxInputs;
    std::vector<TaxYearSummary> tax;
    LedgerError error;
};
using SharedFigures = std::shared_ptr<const LedgerFigures>;

// What a working out of the figures is given.
struct FiguresJob
{
    FiguresOf of;
    FeeSchedule schedule;
    // The ledger read and matched already when only the schedule changed;
    // none to read it from the file.
    std::shared_ptr<const MatchedLedger> matched;
    // The file, for a job that reads it through a connection of its own.
    QString path;
    // The incomes and losses brought forward kept with the ledger.
    TaxInputs taxInputs;
};

// The figures of a job: the ledger read through store, or when none through
// a connection of the job's own to the file (for a thread other than the
// one store belongs to), and matched; then the holdings' break-even, the
// selling-price solver's answer for each, and each tax year's tax.
SharedFigures workOutFigures(const FiguresJob &job, LedgerStore *store);

// The deals of one security of a book, as a book of their own (for a plan
// of a sale, which is matched with them alone).
DealBook dealsOf(const DealBook &book, const QString &security);

// The disposals of a tax year (2024 for 2024-25), by their place in the
// matching's disposals, in its order.
std::vector<std::size_t> disposalsOfYear(const Matching &matching, int year);

// The tax of a year of the figures; none when the year has no disposal or
// there are no figures.
const TaxYearSummary *taxOfYear(const LedgerFigures *figures, int year);

} // namespace tarnwick
