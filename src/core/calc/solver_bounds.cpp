// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calc/solver_bounds.h"

#include "core/calc/engine.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>

namespace tarnwick::detail {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

double below(double x)
{
    return std::nextafter(x, -infinity);
}
double above(double x)
{
    return std::nextafter(x, infinity);
}

bool isFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}
bool isNumber(std::initializer_list<double> values)
{
    return std::none_of(values.begin(), values.end(), [](double v) { return std::isnan(v); });
}

// The smallest span holding every value included.
struct Span
{
    double lo = infinity;
    double hi = -infinity;

    // Not a number makes the span not a number for good.
    void include(double from, double to)
    {
        if (std::isnan(from) || std::isnan(to)) {
            lo = hi = std::numeric_limits<double>::quiet_NaN();
            return;
        }
        lo = std::min(lo, from);
        hi = std::max(hi, to);
    }
};

// Where a condition holds on a span of values, when it holds on one side of
// a threshold only: at both ends, at neither, or at one.
enum class Holds { Everywhere, Nowhere, Somewhere };

Holds whereHolds(bool atLow, bool atHigh)
{
    if (atLow != atHigh)
        return Holds::Somewhere;
    return atLow ? Holds::Everywhere : Holds::Nowhere;
}

Holds bothHold(Holds a, Holds b)
{
    if (a == Holds::Nowhere || b == Holds::Nowhere)
        return Holds::Nowhere;
    if (a == Holds::Everywhere && b == Holds::Everywhere)
        return Holds::Everywhere;
    return Holds::Somewhere;
}

// The most a rounding to nearest moves a result no larger than m (m >= 0):
// half the gap between doubles there, or near zero half the smallest gap.
double halfGap(double m)
{
    return (above(m) - m) / 2 + std::numeric_limits<double>::denorm_min();
}

// The most the roundings of a figure worked out as (c + x) - proceeds(x)
// can move it from its exact value, where |c + x|, |x after the commission|
// and |proceeds(x)| are at most sum, afterCommission and proceeds: one
// rounding for c + x, one for the commission, one for the levy when it is
// charged, and one for the difference, which is at most sum + proceeds.
// The last factor covers the rounding of this sum.
double roundingRoom(double sum, double afterCommission, double proceeds, bool levied)
{
    const double room = halfGap(sum) + halfGap(afterCommission) + (levied ? halfGap(proceeds) : 0)
        + halfGap(sum + proceeds);
    return room * (1 + 1e-9);
}

// Doubles in order as whole numbers in order: the bits, with the negative
// ones turned around.
std::int64_t ordered(double x)
{
    const auto bits = std::bit_cast<std::int64_t>(x);
    return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
}
double fromOrdered(std::int64_t i)
{
    return std::bit_cast<double>(i < 0 ? std::numeric_limits<std::int64_t>::min() - i : i);
}

// How many doubles lie from lo to hi (finite); 0 when hi < lo. Counted
// without a sign: from the most negative to the most positive double is
// more than a signed count holds.
std::uint64_t doublesBetween(double lo, double hi)
{
    if (hi < lo)
        return 0;
    return static_cast<std::uint64_t>(ordered(hi)) - static_cast<std::uint64_t>(ordered(lo)) + 1;
}

// So few that each is worked out.
constexpr std::uint64_t fewDoubles = 32;

// Whether check holds for every double from lo to hi, when they are few
// enough to try each; nothing when they are not.
template <class Check> std::optional<bool> everyOfFewDoubles(double lo, double hi, Check check)
{
    if (doublesBetween(lo, hi) > fewDoubles)
        return std::nullopt;
    for (double v = lo; v <= hi; v = above(v)) {
        if (!check(v))
            return false;
    }
    return true;
}

// The double half way along the doubles from lo to hi (lo <= hi).
double middleDouble(double lo, double hi)
{
    const std::int64_t a = ordered(lo);
    return fromOrdered(a + static_cast<std::int64_t>((doublesBetween(lo, hi) - 1) / 2));
}

// What is known of a figure worked out as (c + x) - ((x - fee) - levy) over
// a stretch of x, c, fee and levy 0 or more (the levy taken only when
// charged): every value it takes was checked and passed, or one failed, or
// the stretch crosses a binade of a part, or it takes too many values.
enum class Roundings { Pass, Fail, Crossing, TooMany };

// Where x, c + x, x - fee and what is left after the levy each keep one sign
// and one binade, each rounding depends on x only through its last bits: x
// is a multiple of its binade's gap g, and a rounding to a coarser gap G,
// ties to even included, sees x modulo 2G. So the doubles x0, x0 + g, ...
// (2G / g of them, G the coarsest) give every value the figure takes on the
// stretch, whichever of them the prices reach. check(x) judges one.
template <typename Check>
Roundings everyRounding(
    double x0, double x1, double c, double fee, double levy, bool charged, Check check)
{
    double coarsest = 0;
    double gapOfX = 0;
    for (int part = 0; part < 4; ++part) {
        const auto value = [&](double x) {
            switch (part) {
            case 0:
                return x;
            case 1:
                return c + x;
            case 2:
                return x - fee;
            }
            return charged ? (x - fee) - levy : x - fee;
        };
        const double a = value(x0);
        const double b = value(x1);
        int exponentA = 0;
        int exponentB = 0;
        std::frexp(a, &exponentA);
        std::frexp(b, &exponentB);
        if (!isFinite({ a, b }))
            return Roundings::TooMany;
        if (!(std::fabs(a) >= std::numeric_limits<double>::min()
                && std::fabs(b) >= std::numeric_limits<double>::min())
            || (a < 0) != (b < 0) || exponentA != exponentB)
            return Roundings::Crossing;
        const double gap = std::ldexp(1.0, exponentA - 53);
        coarsest = std::max(coarsest, gap);
        if (part == 0)
            gapOfX = gap;
    }
    if (2 * coarsest / gapOfX > fewDoubles)
        return Roundings::TooMany;
    double x = x0;
    for (int i = 0; i < 2 * coarsest / gapOfX && x <= x1; ++i, x = above(x)) {
        if (!check(x))
            return Roundings::Fail;
    }
    return Roundings::Pass;
}

} // namespace

// Whether calcvals gives figures at every k in [a, b], within the run:
// true only when that is certain. It bounds every figure that can leave
// its range over the span, using that each operation of the engine,
// rounded to nearest, never reverses the order of the values of an
// operand (on numbers, not NaN).
bool FigureBounds::figuresThroughout(
    const PriceRun &run, const CalcResults &low, const CalcResults &high) const
{
    // The purchase's figures and the levies are the same at every k of
    // the run; the sale value, recovered, net profit and margin (on an
    // amount risked above 0) move one way only.
    if (!isFinite({ m_bought.buyvalue, m_bought.stampduty, m_bought.buycomm, m_bought.amountrisked,
            high.levytotal, low.sellvalue, high.sellvalue, low.recovered, high.recovered,
            low.netprofit, high.netprofit, engine::marginOf(low.netprofit, low.amountrisked),
            engine::marginOf(high.netprofit, high.amountrisked) }))
        return false;
    return breakevenThroughout(run, low, high)
        && repurchaseThroughout(low.recovered, high.recovered);
}

// Whether the break-even estimate rounds to three decimals at every k of
// the run from the sale low to the sale high. It depends on the price
// through feestotal alone.
bool FigureBounds::breakevenThroughout(
    const PriceRun &run, const CalcResults &low, const CalcResults &high) const
{
    // With the minimum or the maximum, within one binade of each part,
    // feestotal takes a few values, and each is tried.
    if (run.commission != CommissionBand::Rate) {
        const double fee = feeOf(run.commission);
        const Roundings r = everyRounding(low.sellvalue, high.sellvalue, m_bought.feestotal, fee,
            m_levy, run.levy, [&](double v) {
                const double recovered
                    = engine::saleProceeds(v, m_in, m_bought.lowband, m_bought.highband, m_levy);
                return estimateRounds((m_bought.feestotal + v) - recovered);
            });
        if (r == Roundings::Pass)
            return true;
    }

    // feestotal = (the purchase's fees + sale value) - recovered. In
    // exact arithmetic it never decreases within a run: the purchase's
    // fees, the levy or not, and the minimum, the maximum or the rest of
    // the value after the rate (a factor of at most 1). Each k's value is
    // within room of that exact one, so of the two ends' values.
    const auto sum
        = [this](const CalcResults &s) { return std::fabs(m_bought.feestotal + s.sellvalue); };
    const auto afterCommission = [&](const CalcResults &s) {
        return std::fabs(engine::afterSaleCommission(s.sellvalue, m_in, run.commission));
    };
    const double room = roundingRoom(std::max(sum(low), sum(high)),
        std::max(afterCommission(low), afterCommission(high)),
        std::max(std::fabs(low.recovered), std::fabs(high.recovered)), run.levy);
    const double feesLow = below(low.feestotal - 2 * room);
    const double feesHigh = above(high.feestotal + 2 * room);
    if (!isFinite({ room, feesLow, feesHigh }))
        return false;
    if (const auto every = everyOfFewDoubles(
            feesLow, feesHigh, [this](double fees) { return estimateRounds(fees); }))
        return *every;
    // The estimated sale value rises with feestotal.
    const double valueLow = engine::estimatedSaleValue(m_in, m_bought.buyvalue, feesLow);
    const double valueHigh = engine::estimatedSaleValue(m_in, m_bought.buyvalue, feesHigh);
    if (!isFinite({ valueLow, valueHigh }))
        return false;
    return estimatesRoundForValues(valueLow, valueHigh);
}

// The break-even estimate from a feestotal, and from an estimated sale
// value: the engine's own steps.
bool FigureBounds::estimateRounds(double feestotal) const
{
    return estimateRoundsAtValue(engine::estimatedSaleValue(m_in, m_bought.buyvalue, feestotal));
}
bool FigureBounds::estimateRoundsAtValue(double estvalue) const
{
    const double estfees = engine::estimatedFees(m_in, m_bought, m_levy, estvalue);
    return engine::toThreeDecimals(engine::breakevenFromFees(m_in, m_bought.buyvalue, estfees))
        .has_value();
}

// Whether the estimate rounds for every estimated sale value from v0 to
// v1: piece by piece, where each piece pays one commission and the levy
// or not.
bool FigureBounds::estimatesRoundForValues(double v0, double v1) const
{
    if (const auto every
        = everyOfFewDoubles(v0, v1, [this](double v) { return estimateRoundsAtValue(v); }))
        return *every;
    const double lowband = m_bought.lowband;
    const double highband = m_bought.highband;
    if (!isNumber({ lowband, highband }))
        return false;
    struct Band
    {
        CommissionBand band;
        double from;
        double to;
    };
    const std::array<Band, 3> bands { {
        { CommissionBand::Minimum, -infinity, below(lowband) },
        { CommissionBand::Rate, lowband, below(highband) },
        { CommissionBand::Maximum, highband, infinity },
    } };
    struct Levy
    {
        bool charged;
        double from;
        double to;
    };
    const std::array<Levy, 2> levies { {
        { false, -infinity, 10000 },
        { true, above(10000), infinity },
    } };
    for (const Band &band : bands) {
        for (const Levy &levy : levies) {
            const double x = std::max({ v0, band.from, levy.from });
            const double y = std::min({ v1, band.to, levy.to });
            if (x <= y && !estimatesRoundOnPiece(band.band, levy.charged, x, y, 0))
                return false;
        }
    }
    return true;
}

// The same on one piece, values x to y.
bool FigureBounds::estimatesRoundOnPiece(
    CommissionBand band, bool charged, double x, double y, int depth) const
{
    // The estimated fees, exactly, are the purchase's fees, the levy or
    // not, and the minimum, the maximum or a share of the value that
    // grows with it: within room of what the two ends give.
    const double purchaseFees = m_bought.amountrisked - m_bought.buyvalue;
    const auto largest
        = [&](auto part) { return std::max(std::fabs(part(x)), std::fabs(part(y))); };
    const double room = roundingRoom(largest([&](double v) { return purchaseFees + v; }),
        largest([&](double v) { return engine::afterSaleCommission(v, m_in, band); }),
        largest([&](double v) {
            return engine::saleProceeds(v, m_in, m_bought.lowband, m_bought.highband, m_levy);
        }),
        charged);
    const double feesLow = below(engine::estimatedFees(m_in, m_bought, m_levy, x) - 2 * room);
    const double feesHigh = above(engine::estimatedFees(m_in, m_bought, m_levy, y) + 2 * room);
    // A price rounds to three decimals on one stretch of values, so both
    // ends rounding means every value between does.
    if (isFinite({ room, feesLow, feesHigh })
        && engine::toThreeDecimals(engine::breakevenFromFees(m_in, m_bought.buyvalue, feesLow))
        && engine::toThreeDecimals(engine::breakevenFromFees(m_in, m_bought.buyvalue, feesHigh)))
        return true;

    // Near the largest price that is not enough. With the rate the
    // estimate rises with the value: halving the prices will find where.
    // With the minimum or the maximum it stays, but for its roundings,
    // which within one binade of each part take a few values.
    if (band == CommissionBand::Rate)
        return false;
    const Roundings r = everyRounding(x, y, purchaseFees, feeOf(band), m_levy, charged,
        [this](double v) { return estimateRoundsAtValue(v); });
    if (r != Roundings::Crossing)
        return r == Roundings::Pass;
    // A binade of a part begins inside: the two sides apart.
    if (const auto every
        = everyOfFewDoubles(x, y, [this](double v) { return estimateRoundsAtValue(v); }))
        return *every;
    if (depth >= 64)
        return false;
    const double mid = middleDouble(x, y);
    return estimatesRoundOnPiece(band, charged, x, mid, depth + 1)
        && estimatesRoundOnPiece(band, charged, above(mid), y, depth + 1);
}

double FigureBounds::feeOf(CommissionBand band) const
{
    return band == CommissionBand::Maximum ? m_in.maximum : m_in.minimum;
}

// The lower re-purchase price over a run where recovered goes from r0 to
// r1: the candidates the engine may take, each rising with recovered.
bool FigureBounds::repurchaseThroughout(double r0, double r1) const
{
    const double n = m_in.numunits;
    const double lowband = m_bought.lowband;
    const double highband = m_bought.highband;
    Span values;

    const double rate0 = engine::repurchaseAtRate(m_in, r0);
    const double rate1 = engine::repurchaseAtRate(m_in, r1);
    if (!isNumber({ n * rate0, n * rate1 }))
        return false;
    const Holds atRate = bothHold(whereHolds(n * rate0 < highband, n * rate1 < highband),
        whereHolds(n * rate0 >= lowband, n * rate1 >= lowband));
    if (atRate != Holds::Nowhere)
        values.include(rate0, rate1);
    if (atRate != Holds::Everywhere) {
        const double withStamp = engine::unitsWithStamp(m_in);
        const double minimum0 = engine::repurchaseAfterFee(r0, m_in.minimum, withStamp);
        const double minimum1 = engine::repurchaseAfterFee(r1, m_in.minimum, withStamp);
        if (!isNumber({ n * minimum0, n * minimum1 }))
            return false;
        const Holds atMinimum = whereHolds(n * minimum0 < lowband, n * minimum1 < lowband);
        if (atMinimum != Holds::Nowhere)
            values.include(minimum0, minimum1);
        if (atMinimum != Holds::Everywhere) {
            const double maximum0 = engine::repurchaseAfterFee(r0, m_in.maximum, withStamp);
            const double maximum1 = engine::repurchaseAfterFee(r1, m_in.maximum, withStamp);
            if (!isNumber({ n * maximum0, n * maximum1 }))
                return false;
            const Holds atMaximum = whereHolds(n * maximum0 >= highband, n * maximum1 >= highband);
            if (atMaximum != Holds::Nowhere)
                values.include(maximum0, maximum1);
            if (atMaximum != Holds::Everywhere)
                values.include(0, 0);
        }
    }

    const Holds levied
        = whereHolds(engine::paysLevy(n * values.lo), engine::paysLevy(n * values.hi));
    const double correction = engine::repurchaseLevyCorrection(m_in, m_levy);
    Span corrected;
    if (levied != Holds::Everywhere)
        corrected.include(values.lo, values.hi);
    if (levied != Holds::Nowhere)
        corrected.include(values.lo - correction, values.hi - correction);
    if (!isNumber({ values.lo, values.hi, corrected.lo, corrected.hi }))
        return false;
    return engine::toThreeDecimals(corrected.lo) && engine::toThreeDecimals(corrected.hi);
}

} // namespace tarnwick::detail
