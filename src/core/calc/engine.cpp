#include "core/calc/engine.h"

#include "core/calc/numbers.h"

#include <cmath>

namespace tarnwick {

namespace {

// Every operation is kept in the order and grouping written here: a
// regrouped product can change the last bit and, through the rounding to
// three decimals, a printed price.

// What a sale of value v brings after its commission (the levy apart).
double afterSaleCommission(double v, const CalcInputs &in, double lowband, double highband)
{
    if (v < lowband)
        return v - in.minimum;
    if (v < highband)
        return (1 - (in.commission / 100)) * v;
    return v - in.maximum;
}

// A price rounded to three decimals, half away from zero.
std::optional<double> toThreeDecimals(double price)
{
    const auto r = roundval(1000 * price);
    if (!r)
        return std::nullopt;
    return *r / 1000.0;
}

} // namespace

std::optional<CalcResults> calcvals(const CalcInputs &in)
{
    CalcResults r;
    const double levy = in.ptm / 100;

    if (in.commission == 0) {
        r.lowband = in.maximum;
        r.highband = in.maximum;
    } else {
        r.lowband = (in.minimum / in.commission) * 100;
        r.highband = (in.maximum / in.commission) * 100;
    }

    r.buyvalue = in.numunits * in.startprice;
    r.stampduty = (in.stamp / 100) * r.buyvalue;
    if (r.buyvalue < r.lowband) {
        r.buycomm = in.minimum;
        r.amountrisked = (r.buyvalue + in.minimum) + r.stampduty;
    } else if (r.buyvalue < r.highband) {
        r.buycomm = (in.commission / 100) * r.buyvalue;
        r.amountrisked = (r.buycomm + r.buyvalue) + r.stampduty;
    } else {
        r.buycomm = in.maximum;
        r.amountrisked = (r.buyvalue + in.maximum) + r.stampduty;
    }

    // A deal of exactly 10000 pays no levy.
    r.levytotal = 0;
    if (r.buyvalue > 10000) {
        r.levytotal = r.levytotal + levy;
        r.amountrisked = r.amountrisked + levy;
    }
    r.feestotal = r.amountrisked - r.buyvalue;

    r.sellvalue = in.endprice * in.numunits;
    r.recovered = afterSaleCommission(r.sellvalue, in, r.lowband, r.highband);
    if (r.sellvalue > 10000) {
        r.levytotal = r.levytotal + levy;
        r.recovered = r.recovered - levy;
    }
    r.feestotal = (r.feestotal + r.sellvalue) - r.recovered;
    r.netprofit = r.recovered - r.amountrisked;

    // Lower re-purchase price: one candidate for each commission band of the
    // buy-back, tried in the order at the maximum, at the minimum, at the
    // rate; a later one that fits its band wins over an earlier one. Each is
    // worked out on its own, so they are looked at from the last, and the
    // first that fits is the one taken.
    double repurchase = 0;
    const double atRate = (100 * r.recovered) / (in.numunits * ((100 + in.stamp) + in.commission));
    if (in.numunits * atRate < r.highband && in.numunits * atRate >= r.lowband) {
        repurchase = atRate;
    } else {
        const double withStamp = in.numunits + ((in.stamp / 100) * in.numunits);
        const double atMinimum = (r.recovered - in.minimum) / withStamp;
        if (in.numunits * atMinimum < r.lowband) {
            repurchase = atMinimum;
        } else {
            const double atMaximum = (r.recovered - in.maximum) / withStamp;
            if (in.numunits * atMaximum >= r.highband)
                repurchase = atMaximum;
        }
    }
    if (in.numunits * repurchase > 10000)
        repurchase = repurchase - ((100 * levy) / (in.numunits * (100 + in.stamp)));
    const auto repurchaseRounded = toThreeDecimals(repurchase);
    if (!repurchaseRounded)
        return std::nullopt;
    r.repurchase = *repurchaseRounded;

    // Break-even price: a first estimate from the fees of this trade, then a
    // second from the fees a sale at that price would pay.
    double breakeven = (r.buyvalue + r.feestotal) / in.numunits;
    const double estvalue = breakeven * in.numunits;
    double estproceeds = afterSaleCommission(estvalue, in, r.lowband, r.highband);
    if (estvalue > 10000)
        estproceeds = estproceeds - levy;
    const double estfees = ((r.amountrisked - r.buyvalue) + estvalue) - estproceeds;
    // The sale levy is already inside estfees (through estproceeds); it is
    // charged once, so nothing more is added for it here.
    breakeven = (r.buyvalue + estfees) / in.numunits;
    const auto breakevenRounded = toThreeDecimals(breakeven);
    if (!breakevenRounded)
        return std::nullopt;
    r.breakeven = *breakevenRounded;

    r.margin = r.netprofit / r.amountrisked;

    // The bands are thresholds only: an infinite band (a tiny rate) just
    // means no deal reaches it. Every other figure must be a number.
    for (const double v : { r.buyvalue, r.stampduty, r.buycomm, r.amountrisked, r.levytotal,
             r.sellvalue, r.recovered, r.feestotal, r.netprofit, r.margin }) {
        if (!std::isfinite(v))
            return std::nullopt;
    }
    return r;
}

} // namespace tarnwick
