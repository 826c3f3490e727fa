// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/numbers.h"
#include "core/calc/types.h"

#include <optional>

namespace tarnwick {

// The commission a deal pays: below the low band the minimum, from the low
// band up to the high band the rate, from the high band the maximum.
// Without a rate both bands are the maximum, and the "minimum" is the flat
// fee (or nothing).
enum class CommissionBand { Minimum, Rate, Maximum };

// The steps of calcvals. They are shared with the selling-price solver,
// which runs the sale alone at many prices and must judge each on the
// engine's own figures. Every operation is kept in the order and grouping
// written here: a regrouped product can change the last bit and, through
// the rounding to three decimals, a printed price.
namespace engine {

inline double levyOf(const CalcInputs &in)
{
    return in.ptm / 100;
}

inline CommissionBand commissionBand(double value, double lowband, double highband)
{
    if (value < lowband)
        return CommissionBand::Minimum;
    if (value < highband)
        return CommissionBand::Rate;
    return CommissionBand::Maximum;
}

// A deal of exactly 10000 pays no levy.
inline bool paysLevy(double value)
{
    return value > 10000;
}

inline double saleValue(const CalcInputs &in, double endprice)
{
    return endprice * in.numunits;
}

// What a sale of value v brings after the commission of its band.
inline double afterSaleCommission(double v, const CalcInputs &in, CommissionBand band)
{
    switch (band) {
    case CommissionBand::Minimum:
        return v - in.minimum;
    case CommissionBand::Rate:
        return (1 - (in.commission / 100)) * v;
    case CommissionBand::Maximum:
        break;
    }
    return v - in.maximum;
}

// What a sale of value v brings after its commission and the levy.
inline double saleProceeds(
    double v, const CalcInputs &in, double lowband, double highband, double levy)
{
    double proceeds = afterSaleCommission(v, in, commissionBand(v, lowband, highband));
    if (paysLevy(v))
        proceeds = proceeds - levy;
    return proceeds;
}

// The lower re-purchase price's candidates, from what the sale recovered.
inline double repurchaseAtRate(const CalcInputs &in, double recovered)
{
    return (100 * recovered) / (in.numunits * ((100 + in.stamp) + in.commission));
}
inline double unitsWithStamp(const CalcInputs &in)
{
    return in.numunits + ((in.stamp / 100) * in.numunits);
}
inline double repurchaseAfterFee(double recovered, double fee, double withStamp)
{
    return (recovered - fee) / withStamp;
}
// Taken off a re-purchase worth more than 10000, which pays the levy.
inline double repurchaseLevyCorrection(const CalcInputs &in, double levy)
{
    return (100 * levy) / (in.numunits * (100 + in.stamp));
}

// The break-even price's first estimate, as the value of a sale of all the
// units at it: from the fees of the trade itself.
inline double estimatedSaleValue(const CalcInputs &in, double buyvalue, double feestotal)
{
    const double breakeven = (buyvalue + feestotal) / in.numunits;
    return breakeven * in.numunits;
}
// The fees of the trade if the units were sold for estvalue.
inline double estimatedFees(
    const CalcInputs &in, const CalcResults &r, double levy, double estvalue)
{
    const double estproceeds = saleProceeds(estvalue, in, r.lowband, r.highband, levy);
    return ((r.amountrisked - r.buyvalue) + estvalue) - estproceeds;
}
// The second estimate, from those fees.
inline double breakevenFromFees(const CalcInputs &in, double buyvalue, double estfees)
{
    return (buyvalue + estfees) / in.numunits;
}

inline double marginOf(double netprofit, double amountrisked)
{
    return netprofit / amountrisked;
}

// A price rounded to three decimals, half away from zero; nullopt when it
// cannot be held as a 32-bit whole number of thousandths.
inline std::optional<double> toThreeDecimals(double price)
{
    const auto r = roundval(1000 * price);
    if (!r)
        return std::nullopt;
    return *r / 1000.0;
}

// The purchase, the same at every selling price: the bands, the purchase's
// value, stamp duty, commission and levy, the amount risked, and its fees
// so far in feestotal.
void buyFigures(const CalcInputs &in, double levy, CalcResults &r);

// The sale at endprice, on the purchase figures in r (and nothing of an
// earlier sale): sellvalue and recovered, the sale's levy added to
// levytotal, feestotal and netprofit.
void sellFigures(const CalcInputs &in, double endprice, double levy, CalcResults &r);

// The rest, on the sale's figures in r: repurchase, breakeven and margin.
// false when a figure leaves the range of a double or a price cannot be
// rounded to three decimals: calcvals then gives no figures.
bool finishFigures(const CalcInputs &in, double levy, CalcResults &r);

} // namespace engine

} // namespace tarnwick
