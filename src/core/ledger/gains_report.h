// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ledger/matching.h"

#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

// The capital gains of a matched ledger as CSV: UTF-8, "\n" line ends, a
// field quoted only when it holds a comma, a quote, a CR or an LF; amounts
// with two decimals, units as plain decimals.

// "tax_year,date,security,units,proceeds,costs,gain,same_day_units,
// thirty_day_units,pool_units,pool_units_after,pool_cost_after,errors" and
// its line end.
const char *gainsCsvHeader();

// A disposal's row. One that failed keeps its tax year, date, security and
// units, has every figure empty and its problem in errors.
void appendGainsRow(std::string &out, const Matching &matching, const Disposal &disposal);

// A tax year's disposals that were matched, summed.
struct TaxYearTotals
{
    int year = 0;
    int disposals = 0; // matched ones; the sums are theirs
    int failed = 0; // those that were not
    PenniesSum proceeds = 0;
    PenniesSum costs = 0;
    PenniesSum gains = 0; // the positive gains
    PenniesSum losses = 0; // the losses, as a positive amount
    PenniesSum netGain() const { return gains - losses; }
};

// One entry a tax year that has a disposal, earliest first.
std::vector<TaxYearTotals> totalsByTaxYear(const Matching &matching);

// "tax_year,disposals,proceeds,costs,gains,losses,net_gain" and its line
// end; a year's row; the row's fields without the line end, which begin the
// rows of the tax summary.
const char *gainsSummaryCsvHeader();
void appendGainsSummaryRow(std::string &out, const TaxYearTotals &totals);
void appendGainsSummaryFields(std::string &out, const TaxYearTotals &totals);

} // namespace tarnwick
