// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ledger/gains_report.h"
#include "core/ledger/matching.h"
#include "core/ledger/tax_tables.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

// The Capital Gains Tax of each tax year of a ledger, for an individual
// resident in the UK with shares and securities only (no reliefs, no other
// assets), in whole pennies.

// The gains of a tax year that its tax is worked out from: the sums of
// --gains-summary and, in a year whose rates change within it, the gains
// and losses of the disposals on or after the change.
struct TaxYearGains
{
    TaxYearTotals totals;
    bool ratesChange = false;
    PenniesSum gainsFrom = 0; // the positive gains on or after the change
    PenniesSum lossesFrom = 0; // the losses on or after it, as a positive amount
};

// One entry a tax year that has a disposal, earliest first.
std::vector<TaxYearGains> taxYearGains(const Matching &matching);

// What the tax depends on beside the gains.
struct TaxInputs
{
    // Taxable income by tax year (after the personal allowance and reliefs);
    // a year without one has no basic rate band left.
    std::map<int, Pennies> incomes;
    // Losses of earlier years, brought into the first year from 2008-09.
    Pennies lossesBroughtForward = 0;
};

// Inputs given for one working, over those kept with the ledger: an
// income given for a year replaces the kept one, the others stay.
struct GivenTaxInputs
{
    std::map<int, Pennies> incomes;
    std::optional<Pennies> lossesBroughtForward;
};
TaxInputs overriddenBy(TaxInputs kept, const GivenTaxInputs &given);

// Whether the year goes on the return: its gains or proceeds are above the
// limits; or it has a net loss, which is carried forward only once claimed
// on the return; or neither.
enum class MustReport { Yes, Claim, No };

struct TaxYearSummary
{
    TaxYearGains gains;
    // The figures the year is worked out with: its own, or the last year's
    // for a year after the tables; nullptr before the first year held, when
    // nothing below is worked out and its losses are not carried.
    const TaxYearTable *table = nullptr;
    PenniesSum lossesBroughtForward = 0;
    PenniesSum lossesUsed = 0;
    PenniesSum lossesCarriedForward = 0;
    PenniesSum taxableGain = 0;
    std::optional<Pennies> taxableIncome;
    PenniesSum taxDue = 0;
    // The tax due less the tax the return itself works out, in a year whose
    // return asks for that adjustment.
    std::optional<PenniesSum> adjustment;
    MustReport mustReport = MustReport::No;
};

// Each year's tax, the losses carried from year to year (across years
// without a disposal too). In-year losses are set against the year's gains
// in full; losses brought forward only down to the annual exempt amount.
// Everything between the gains and the taxable gain is set against the
// part of the year whose higher rate is greater first, and the unused basic
// rate band against the part whose basic rate saves most; the tax is the
// exact sum rounded down to the penny once.
std::vector<TaxYearSummary> taxSummary(
    const std::vector<TaxYearGains> &years, const TaxInputs &inputs);

// What a year's figures rest on, in this order: sales left out ("1 sale
// left out: " and leftOutSee, which says where they are named), no rates
// held for the year or another year's assumed, no income given.
std::vector<std::string> taxSummaryNotes(const TaxYearSummary &s, std::string_view leftOutSee);

// "tax_year,disposals,proceeds,costs,gains,losses,net_gain,gains_from,
// losses_from,annual_exempt_amount,losses_brought_forward,losses_used,
// losses_carried_forward,taxable_gain,taxable_income,tax_due,adjustment,
// must_report,notes" and its line end; a year's row, quoted and written as
// the gains CSV's.
const char *taxSummaryCsvHeader();
void appendTaxSummaryRow(std::string &out, const TaxYearSummary &summary);

} // namespace tarnwick
