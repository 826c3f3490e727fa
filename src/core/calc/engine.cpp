// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calc/engine.h"

#include "core/calc/engine_steps.h"

#include <cmath>

namespace tarnwick {

namespace engine {

namespace {

// The steps' code, which calcvals has inlined: as calls they cost it a
// tenth more instructions.
[[gnu::always_inline]] inline void buy(const CalcInputs &in, double levy, CalcResults &r)
{
    if (in.commission == 0) {
        r.lowband = in.maximum;
        r.highband = in.maximum;
    } else {
        r.lowband = (in.minimum / in.commission) * 100;
        r.highband = (in.maximum / in.commission) * 100;
    }

    r.buyvalue = in.numunits * in.startprice;
    r.stampduty = (in.stamp / 100) * r.buyvalue;
    switch (commissionBand(r.buyvalue, r.lowband, r.highband)) {
    case CommissionBand::Minimum:
        r.buycomm = in.minimum;
        r.amountrisked = (r.buyvalue + in.minimum) + r.stampduty;
        break;
    case CommissionBand::Rate:
        r.buycomm = (in.commission / 100) * r.buyvalue;
        r.amountrisked = (r.buycomm + r.buyvalue) + r.stampduty;
        break;
    case CommissionBand::Maximum:
        r.buycomm = in.maximum;
        r.amountrisked = (r.buyvalue + in.maximum) + r.stampduty;
        break;
    }

    r.levytotal = 0;
    if (paysLevy(r.buyvalue)) {
        r.levytotal = r.levytotal + levy;
        r.amountrisked = r.amountrisked + levy;
    }
    r.feestotal = r.amountrisked - r.buyvalue;
}

[[gnu::always_inline]] inline void sell(
    const CalcInputs &in, double endprice, double levy, CalcResults &r)
{
    r.sellvalue = saleValue(in, endprice);
    r.recovered = saleProceeds(r.sellvalue, in, r.lowband, r.highband, levy);
    if (paysLevy(r.sellvalue))
        r.levytotal = r.levytotal + levy;
    r.feestotal = (r.feestotal + r.sellvalue) - r.recovered;
    r.netprofit = r.recovered - r.amountrisked;
}

[[gnu::always_inline]] inline bool finish(const CalcInputs &in, double levy, CalcResults &r)
{
    // Lower re-purchase price: one candidate for each commission band of the
    // buy-back, tried in the order at the maximum, at the minimum, at the
    // rate; a later one that fits its band wins over an earlier one. Each is
    // worked out on its own, so they are looked at from the last, and the
    // first that fits is the one taken.
    double repurchase = 0;
    const double atRate = repurchaseAtRate(in, r.recovered);
    if (in.numunits * atRate < r.highband && in.numunits * atRate >= r.lowband) {
        repurchase = atRate;
    } else {
        const double withStamp = unitsWithStamp(in);
        const double atMinimum = repurchaseAfterFee(r.recovered, in.minimum, withStamp);
        if (in.numunits * atMinimum < r.lowband) {
            repurchase = atMinimum;
        } else {
            const double atMaximum = repurchaseAfterFee(r.recovered, in.maximum, withStamp);
            if (in.numunits * atMaximum >= r.highband)
                repurchase = atMaximum;
        }
    }
    if (paysLevy(in.numunits * repurchase))
        repurchase = repurchase - repurchaseLevyCorrection(in, levy);
    const auto repurchaseRounded = toThreeDecimals(repurchase);
    if (!repurchaseRounded)
        return false;
    r.repurchase = *repurchaseRounded;

    // Break-even price: a first estimate from the fees of this trade, then a
    // second from the fees a sale at that price would pay. The sale levy is
    // inside those fees (through the estimated proceeds); it is charged once,
    // so nothing more is added for it here.
    const double estvalue = estimatedSaleValue(in, r.buyvalue, r.feestotal);
    const double estfees = estimatedFees(in, r, levy, estvalue);
    const auto breakevenRounded = toThreeDecimals(breakevenFromFees(in, r.buyvalue, estfees));
    if (!breakevenRounded)
        return false;
    r.breakeven = *breakevenRounded;

    r.margin = marginOf(r.netprofit, r.amountrisked);

    // The bands are thresholds only: an infinite band (a tiny rate) just
    // means no deal reaches it. Every other figure must be a number.
    for (const double v : { r.buyvalue, r.stampduty, r.buycomm, r.amountrisked, r.levytotal,
             r.sellvalue, r.recovered, r.feestotal, r.netprofit, r.margin }) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

} // namespace

void buyFigures(const CalcInputs &in, double levy, CalcResults &r)
{
    buy(in, levy, r);
}

void sellFigures(const CalcInputs &in, double endprice, double levy, CalcResults &r)
{
    sell(in, endprice, levy, r);
}

bool finishFigures(const CalcInputs &in, double levy, CalcResults &r)
{
    return finish(in, levy, r);
}

} // namespace engine

std::optional<CalcResults> calcvals(const CalcInputs &in)
{
    CalcResults r;
    const double levy = engine::levyOf(in);
    engine::buy(in, levy, r);
    engine::sell(in, in.endprice, levy, r);
    if (!engine::finish(in, levy, r))
        return std::nullopt;
    return r;
}

} // namespace tarnwick
