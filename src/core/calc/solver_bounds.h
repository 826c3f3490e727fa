// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/solver.h"

// Inside the selling-price solver: what the roundings of the engine's
// floating-point steps allow over a stretch of prices.
namespace tarnwick::detail {

// Bounds on the figures of one trade's sales within one run of prices (one
// commission band, the levy charged or not), from the purchase worked out
// once. They use that each operation of the engine, rounded to nearest,
// never reverses the order of the values of an operand (on numbers, not
// NaN), and how far the roundings can move a result.
class FigureBounds
{
public:
    FigureBounds(const CalcInputs &in, double levy, const CalcResults &bought)
        : m_in(in)
        , m_levy(levy)
        , m_bought(bought)
    { }

    // Whether calcvals gives figures at every price of the run from the
    // sale low to the sale high: true only when that is certain.
    bool figuresThroughout(
        const PriceRun &run, const CalcResults &low, const CalcResults &high) const;

private:
    bool breakevenThroughout(
        const PriceRun &run, const CalcResults &low, const CalcResults &high) const;
    bool estimateRounds(double feestotal) const;
    bool estimateRoundsAtValue(double estvalue) const;
    bool estimatesRoundForValues(double v0, double v1) const;
    bool estimatesRoundOnPiece(
        CommissionBand band, bool charged, double x, double y, int depth) const;
    double feeOf(CommissionBand band) const;
    bool repurchaseThroughout(double r0, double r1) const;

    const CalcInputs &m_in;
    double m_levy;
    const CalcResults &m_bought;
};

} // namespace tarnwick::detail
