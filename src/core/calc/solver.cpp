// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calc/solver.h"

#include "core/calc/engine.h"
#include "core/calc/solver_detail.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

namespace tarnwick {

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

Holds holds(bool atLow, bool atHigh)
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

// The lowest k in [lo, hi] at which a condition holds that, once it holds,
// holds at every higher k; hi + 1 when it holds at none.
template <typename Condition>
std::int64_t firstWhere(std::int64_t lo, std::int64_t hi, Condition at)
{
    while (lo <= hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (at(static_cast<std::int32_t>(mid)))
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return lo;
}

// One trade, priced at many k: the purchase worked out once, and the sale at
// each price by the engine's own steps.
class Trade
{
public:
    explicit Trade(const CalcInputs &in)
        : m_in(in)
        , m_levy(engine::levyOf(in))
    {
        engine::buyFigures(m_in, m_levy, m_bought);
    }

    // The sale's figures at k, net profit included; the rest not worked out.
    CalcResults sale(std::int32_t k) const
    {
        CalcResults r = m_bought;
        engine::sellFigures(m_in, priceOf(k), m_levy, r);
        return r;
    }

    // Whether calcvals gives figures at k, and whether they reach target.
    bool hasFigures(std::int32_t k) const
    {
        CalcResults r = sale(k);
        return engine::finishFigures(m_in, m_levy, r);
    }
    bool reaches(std::int32_t k, const PriceTarget &target) const
    {
        CalcResults r = sale(k);
        return engine::finishFigures(m_in, m_levy, r) && meetsTarget(r, target);
    }

    std::vector<PriceRun> runs(std::int32_t kLast) const
    {
        const auto bandAt = [this](std::int32_t k) {
            return engine::commissionBand(
                engine::saleValue(m_in, priceOf(k)), m_bought.lowband, m_bought.highband);
        };
        const auto levyAt = [this](std::int32_t k) {
            return engine::paysLevy(engine::saleValue(m_in, priceOf(k)));
        };
        // The sale value never falls as k rises, so each of these, once
        // true, stays true. From k = 1: with infinite units the sale value
        // at 0 is not a number.
        std::array<std::int64_t, 3> starts {
            firstWhere(
                1, kLast, [&](std::int32_t k) { return bandAt(k) != CommissionBand::Minimum; }),
            firstWhere(
                1, kLast, [&](std::int32_t k) { return bandAt(k) == CommissionBand::Maximum; }),
            firstWhere(1, kLast, levyAt),
        };
        std::sort(starts.begin(), starts.end());

        std::vector<PriceRun> runs;
        runs.reserve(starts.size() + 1);
        std::int64_t first = 0;
        const auto close = [&](std::int64_t last) {
            const auto k = static_cast<std::int32_t>(first);
            runs.push_back(PriceRun { k, static_cast<std::int32_t>(last), bandAt(k), levyAt(k) });
            first = last + 1;
        };
        for (const std::int64_t start : starts) {
            if (start <= first || start > kLast)
                continue;
            // A sale of 0 can already be past a band of 0.
            const auto k = static_cast<std::int32_t>(start);
            const auto from = static_cast<std::int32_t>(first);
            if (bandAt(k) != bandAt(from) || levyAt(k) != levyAt(from))
                close(start - 1);
        }
        close(kLast);
        return runs;
    }

    // The highest k in the run at which calcvals gives no figures or they do
    // not reach target; below run.kFirst when there is none.
    std::int64_t highestFailing(const PriceRun &run, const PriceTarget &target) const
    {
        const std::int64_t noFigures = highestWithoutFigures(run, run.kFirst, run.kLast);
        // Above it every price has figures, and within the run net profit
        // (and so the margin, on the same amount risked) never decreases:
        // the target is reached from one price on.
        const std::int64_t from = std::max<std::int64_t>(run.kFirst, noFigures + 1);
        const std::int64_t reachedFrom = firstWhere(
            from, run.kLast, [&](std::int32_t k) { return meetsTarget(sale(k), target); });
        return std::max(noFigures, reachedFrom - 1);
    }

    // The highest k in [a, b], within the run, at which calcvals gives no
    // figures; -1 when it gives them at every k. Spans that provably have
    // figures throughout are passed over whole, so the few places where
    // figures end are found by halving.
    std::int64_t highestWithoutFigures(const PriceRun &run, std::int64_t a, std::int64_t b) const
    {
        if (!hasFigures(static_cast<std::int32_t>(b)))
            return b;
        if (a == b || figuresThroughout(run, a, b))
            return -1;
        // A short stretch is cheaper to look at price by price.
        if (b - a < 64) {
            for (std::int64_t k = b - 1; k >= a; --k) {
                if (!hasFigures(static_cast<std::int32_t>(k)))
                    return k;
            }
            return -1;
        }
        const std::int64_t mid = a + (b - a) / 2;
        const std::int64_t inUpper = highestWithoutFigures(run, mid + 1, b);
        if (inUpper >= 0)
            return inUpper;
        return highestWithoutFigures(run, a, mid);
    }

    // Whether calcvals gives figures at every k in [a, b], within the run:
    // true only when that is certain. It bounds every figure that can leave
    // its range over the span, using that each operation of the engine,
    // rounded to nearest, never reverses the order of the values of an
    // operand (on numbers, not NaN).
    bool figuresThroughout(const PriceRun &run, std::int64_t a, std::int64_t b) const
    {
        const CalcResults low = sale(static_cast<std::int32_t>(a));
        const CalcResults high = sale(static_cast<std::int32_t>(b));
        // The purchase's figures and the levies are the same at every k of
        // the run; the sale value, recovered, net profit and margin (on an
        // amount risked above 0) move one way only.
        if (!isFinite({ m_bought.buyvalue, m_bought.stampduty, m_bought.buycomm,
                m_bought.amountrisked, high.levytotal, low.sellvalue, high.sellvalue, low.recovered,
                high.recovered, low.netprofit, high.netprofit,
                engine::marginOf(low.netprofit, low.amountrisked),
                engine::marginOf(high.netprofit, high.amountrisked) }))
            return false;
        return breakevenThroughout(run, low, high)
            && repurchaseThroughout(low.recovered, high.recovered);
    }

private:
    // Whether the break-even estimate rounds to three decimals at every k of
    // the run from the sale low to the sale high. It depends on the price
    // through feestotal alone.
    bool breakevenThroughout(
        const PriceRun &run, const CalcResults &low, const CalcResults &high) const
    {
        // With the minimum or the maximum, within one binade of each part,
        // feestotal takes a few values, and each is tried.
        if (run.commission != CommissionBand::Rate) {
            const double fee = feeOf(run.commission);
            const Roundings r = everyRounding(low.sellvalue, high.sellvalue, m_bought.feestotal,
                fee, m_levy, run.levy, [&](double v) {
                    const double recovered = engine::saleProceeds(
                        v, m_in, m_bought.lowband, m_bought.highband, m_levy);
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
    bool estimateRounds(double feestotal) const
    {
        return estimateRoundsAtValue(
            engine::estimatedSaleValue(m_in, m_bought.buyvalue, feestotal));
    }
    bool estimateRoundsAtValue(double estvalue) const
    {
        const double estfees = engine::estimatedFees(m_in, m_bought, m_levy, estvalue);
        return engine::toThreeDecimals(engine::breakevenFromFees(m_in, m_bought.buyvalue, estfees))
            .has_value();
    }

    // Whether the estimate rounds for every estimated sale value from v0 to
    // v1: piece by piece, where each piece pays one commission and the levy
    // or not.
    bool estimatesRoundForValues(double v0, double v1) const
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
    bool estimatesRoundOnPiece(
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
            && engine::toThreeDecimals(
                engine::breakevenFromFees(m_in, m_bought.buyvalue, feesHigh)))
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

    double feeOf(CommissionBand band) const
    {
        return band == CommissionBand::Maximum ? m_in.maximum : m_in.minimum;
    }

    // The lower re-purchase price over a run where recovered goes from r0 to
    // r1: the candidates the engine may take, each rising with recovered.
    bool repurchaseThroughout(double r0, double r1) const
    {
        const double n = m_in.numunits;
        const double lowband = m_bought.lowband;
        const double highband = m_bought.highband;
        Span values;

        const double rate0 = engine::repurchaseAtRate(m_in, r0);
        const double rate1 = engine::repurchaseAtRate(m_in, r1);
        if (!isNumber({ n * rate0, n * rate1 }))
            return false;
        const Holds atRate = bothHold(holds(n * rate0 < highband, n * rate1 < highband),
            holds(n * rate0 >= lowband, n * rate1 >= lowband));
        if (atRate != Holds::Nowhere)
            values.include(rate0, rate1);
        if (atRate != Holds::Everywhere) {
            const double withStamp = engine::unitsWithStamp(m_in);
            const double minimum0 = engine::repurchaseAfterFee(r0, m_in.minimum, withStamp);
            const double minimum1 = engine::repurchaseAfterFee(r1, m_in.minimum, withStamp);
            if (!isNumber({ n * minimum0, n * minimum1 }))
                return false;
            const Holds atMinimum = holds(n * minimum0 < lowband, n * minimum1 < lowband);
            if (atMinimum != Holds::Nowhere)
                values.include(minimum0, minimum1);
            if (atMinimum != Holds::Everywhere) {
                const double maximum0 = engine::repurchaseAfterFee(r0, m_in.maximum, withStamp);
                const double maximum1 = engine::repurchaseAfterFee(r1, m_in.maximum, withStamp);
                if (!isNumber({ n * maximum0, n * maximum1 }))
                    return false;
                const Holds atMaximum = holds(n * maximum0 >= highband, n * maximum1 >= highband);
                if (atMaximum != Holds::Nowhere)
                    values.include(maximum0, maximum1);
                if (atMaximum != Holds::Everywhere)
                    values.include(0, 0);
            }
        }

        const Holds levied
            = holds(engine::paysLevy(n * values.lo), engine::paysLevy(n * values.hi));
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

    CalcInputs m_in;
    double m_levy;
    CalcResults m_bought;
};

} // namespace

namespace detail {

bool figuresThroughout(
    const CalcInputs &in, const PriceRun &run, std::int32_t kFrom, std::int32_t kTo)
{
    return Trade(in).figuresThroughout(run, kFrom, kTo);
}

} // namespace detail

bool meetsTarget(const CalcResults &r, const PriceTarget &target)
{
    switch (target.kind) {
    case TargetKind::BreakEven:
        return r.netprofit >= 0;
    case TargetKind::Profit:
        return r.netprofit >= target.amount;
    case TargetKind::Recovered:
        return r.recovered >= target.amount;
    case TargetKind::Margin:
        break;
    }
    return engine::marginOf(r.netprofit, r.amountrisked) >= target.amount / 100;
}

std::optional<std::int32_t> solveSellingPrice(
    const CalcInputs &in, const PriceTarget &target, std::int32_t kLast)
{
    Q_ASSERT(kLast >= 0);
    if (kLast < 0)
        return std::nullopt;
    const Trade trade(in);
    if (!trade.reaches(kLast, target))
        return std::nullopt;

    // From the top down: the answer is one above the highest price that
    // fails, and the first run that holds one holds the highest.
    std::int32_t answer = 0;
    const std::vector<PriceRun> runs = trade.runs(kLast);
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        const std::int64_t failing = trade.highestFailing(*run, target);
        if (failing >= run->kFirst) {
            answer = static_cast<std::int32_t>(failing + 1);
            break;
        }
    }
    Q_ASSERT(trade.reaches(answer, target));
    Q_ASSERT(answer == 0 || !trade.reaches(answer - 1, target));
    return answer;
}

std::vector<PriceRun> priceRuns(const CalcInputs &in, std::int32_t kLast)
{
    Q_ASSERT(kLast >= 0);
    if (kLast < 0)
        return {};
    return Trade(in).runs(kLast);
}

std::int64_t sweepLength(std::int32_t kFrom, std::int32_t kTo, std::int32_t kStep)
{
    if (kStep <= 0 || kTo < kFrom)
        return 0;
    return (std::int64_t { kTo } - kFrom) / kStep + 1;
}

void sweepPrices(const CalcInputs &in, std::int32_t kFrom, std::int32_t kTo, std::int32_t kStep,
    std::vector<SweepPoint> &points)
{
    Q_ASSERT(kFrom >= 0);
    points.clear();
    const std::int64_t count = sweepLength(kFrom, kTo, kStep);
    points.reserve(static_cast<std::size_t>(count));
    CalcInputs at = in;
    for (std::int64_t i = 0; i < count; ++i) {
        const auto k = static_cast<std::int32_t>(kFrom + i * kStep);
        at.endprice = priceOf(k);
        points.push_back(SweepPoint { k, calcvals(at) });
    }
}

} // namespace tarnwick
