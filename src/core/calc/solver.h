// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/engine_steps.h"
#include "core/calc/types.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tarnwick {

// Selling prices are whole numbers of thousandths, k, from 0 up to
// largestThousandths: 2147483.647, the largest price roundval holds at three
// decimals.
inline constexpr std::int32_t largestThousandths = 2147483647;

// The price of k thousandths. Divided: 0.001 * k is not always the same
// double.
inline double priceOf(std::int32_t k)
{
    return k / 1000.0;
}

// What a selling price is asked to reach.
enum class TargetKind {
    BreakEven, // net profit >= 0
    Profit, // net profit >= amount
    Margin, // netprofit / amountrisked >= amount / 100
    Recovered, // recovered >= amount: the sale gets back a cost paid elsewhere
};

struct PriceTarget
{
    TargetKind kind = TargetKind::BreakEven;
    // Profit: the net profit; Margin: a percentage; Recovered: the amount the
    // sale must bring after its fees; BreakEven: not read
    double amount = 0;
};

// Whether the figures reach the target, judged on r.netprofit and
// r.amountrisked (r.recovered for Recovered), each comparison made in
// doubles as written above. NaN reaches nothing. Within a run of prices each
// of these never decreases as the price rises, which the search relies on.
bool meetsTarget(const CalcResults &r, const PriceTarget &target);

// The lowest k such that the trade sold at priceOf(k), and at every higher
// price up to priceOf(kLast), reaches the target; nullopt when none does
// (that is, when priceOf(kLast) does not). Each price is judged on calcvals
// itself with endprice = priceOf(k); a price at which calcvals gives no
// figures (nullopt: a figure out of range) reaches no target. Net profit is
// not monotone in the price (the sale levy, and a flat fee with a maximum,
// make it drop), so a price just below such a drop that breaks even is not
// the answer when the prices above it lose.
//
// in must pass validate with endprice 0 (the caller checks it, as a request
// with the selling text "0"); in.endprice is not read. 0 <= kLast.
std::optional<std::int32_t> solveSellingPrice(
    const CalcInputs &in, const PriceTarget &target, std::int32_t kLast = largestThousandths);

// A run of prices on which the sale pays the same commission and the levy
// or not. Within a run net profit never decreases as the price rises.
struct PriceRun
{
    std::int32_t kFirst = 0;
    std::int32_t kLast = 0;
    CommissionBand commission = CommissionBand::Minimum;
    bool levy = false; // the sale is worth more than 10000

    friend bool operator==(const PriceRun &, const PriceRun &) = default;
};

// The runs that cover k = 0 .. kLast, lowest first, each as long as it can
// be: the commission of a sale rises from band to band and the levy, once
// charged, stays. Same preconditions as solveSellingPrice.
std::vector<PriceRun> priceRuns(const CalcInputs &in, std::int32_t kLast = largestThousandths);

// One price of a sweep and calcvals at it (nullopt: no figures).
struct SweepPoint
{
    std::int32_t k = 0;
    std::optional<CalcResults> results;
};

// How many prices kFrom, kFrom + kStep, ... up to kTo there are; 0 when
// kTo < kFrom or kStep <= 0.
std::int64_t sweepLength(std::int32_t kFrom, std::int32_t kTo, std::int32_t kStep);

// calcvals at k = kFrom, kFrom + kStep, ... up to kTo, with endprice =
// priceOf(k): points is cleared and filled, keeping its storage, so that a
// view redrawing its curve allocates nothing. in.endprice is not read; its
// other inputs are taken as they are (validate them first). 0 <= kFrom.
// A point takes 128 bytes: to keep memory flat over a long sweep, call it
// for one stretch of prices after another.
void sweepPrices(const CalcInputs &in, std::int32_t kFrom, std::int32_t kTo, std::int32_t kStep,
    std::vector<SweepPoint> &points);

} // namespace tarnwick
