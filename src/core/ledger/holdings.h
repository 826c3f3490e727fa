// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/fee_schedule.h"
#include "core/ledger/matching.h"

#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

// What a security still held is worth knowing: its pool after the last
// deal, the average cost per unit, and the exact break-even price of
// selling every unit.
struct HoldingFigures
{
    Holding holding;
    std::optional<Millionths> averageCost; // pool cost / units, to 6 decimals
    // The lowest price, in whole thousandths, from which on a sale of every
    // unit, with the sale's fees from the schedule, gets back at least the
    // pool cost: the selling-price solver's answer, judged on the engine's
    // own sale step, so that a price just below a drop in proceeds (the
    // levy, a flat fee's maximum) is not taken.
    std::optional<std::int32_t> breakEven;
    // Why there is no break-even, and each disposal of the security that
    // could not be matched.
    QStringList problems;
};

// The figures of every holding of the matching, in its order, under the
// schedule of fees.
std::vector<HoldingFigures> holdingFigures(const Matching &matching, const FeeSchedule &schedule);

// "security,units,pool_cost,average_cost,exact_breakeven,errors" and its
// line end; a holding's row (problems joined by "; ").
const char *holdingsCsvHeader();
void appendHoldingRow(std::string &out, const Matching &matching, const HoldingFigures &figures);

} // namespace tarnwick
