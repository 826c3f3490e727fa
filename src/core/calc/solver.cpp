// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calc/solver.h"

#include "core/calc/engine.h"
#include "core/calc/solver_bounds.h"
#include "core/calc/solver_detail.h"

#include <QtGlobal>

#include <algorithm>
#include <array>

namespace tarnwick {

namespace {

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
class PricedTrade
{
public:
    explicit PricedTrade(const CalcInputs &in)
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
    // true only when that is certain (see FigureBounds).
    bool figuresThroughout(const PriceRun &run, std::int64_t a, std::int64_t b) const
    {
        return detail::FigureBounds(m_in, m_levy, m_bought)
            .figuresThroughout(
                run, sale(static_cast<std::int32_t>(a)), sale(static_cast<std::int32_t>(b)));
    }

private:
    CalcInputs m_in;
    double m_levy;
    CalcResults m_bought;
};

} // namespace

namespace detail {

bool figuresThroughout(
    const CalcInputs &in, const PriceRun &run, std::int32_t kFrom, std::int32_t kTo)
{
    return PricedTrade(in).figuresThroughout(run, kFrom, kTo);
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
    const PricedTrade trade(in);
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
    return PricedTrade(in).runs(kLast);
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
