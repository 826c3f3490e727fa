// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/explorer/explorer_model.h"

#include "core/calc/figure_format.h"
#include "core/calc/figure_table.h"
#include "core/calc/numbers.h"
#include "core/calc/price_answers.h"
#include "core/calc/request.h"
#include "core/calc/trade_csv.h"
#include "core/files/text_writer.h"
#include "core/platform.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarnwick {

// The chart's content: the curve, the commission regions and the levy line,
// the markers and their names.

void ExplorerModel::buildCurve(const std::vector<PriceRun> &runs)
{
    // Net profit drops only where a run of one commission and levy ends: at
    // the first price of each run the chart crosses, the figures of that
    // price and the one before join the sweep's, so that a drop shows as a
    // step even where a whole step of the sweep gains more than it loses.
    std::vector<std::int32_t> edges;
    // Only runs starting strictly inside the range are used; a run that starts at kFrom has no
    // charted price before it.
    for (const PriceRun &run : runs) {
        if (run.kFirst > m_range.kFrom && run.kFirst <= m_range.kTo)
            edges.push_back(run.kFirst);
    }
    // This single iterator advances alongside the sweep points, which requires the runs in rising
    // kFirst order.
    auto edge = edges.begin();
    std::vector<SweepPoint> sides;

    // stretch is the m_curve list being extended. A point without results sets it to null, so the
    // next drawable point starts a new list and the curve shows a gap.
    QList<QPointF> *stretch = nullptr;
    double lastProfit = 0;
    std::int32_t lastK = 0;
    const auto add = [&](const SweepPoint &point) {
        if (!point.results) {
            stretch = nullptr;
            return;
        }
        const double x = priceOf(point.k);
        const double profit = point.results->netprofit;
        if (!stretch) {
            stretch = &m_curve.emplace_back();
            stretch->reserve(static_cast<qsizetype>(m_points.size()) + 8);
        } else if (profit < lastProfit) {
            stretch->append(QPointF(x, lastProfit));
        }
        stretch->append(QPointF(x, profit));
        // m_profitSpan widens to take in every profit drawn, starting from the first one.
        m_profitSpan = m_profitSpan ? std::make_pair(std::min(m_profitSpan->first, profit),
                           std::max(m_profitSpan->second, profit))
                                    : std::make_pair(profit, profit);
        lastProfit = profit;
        lastK = point.k;
    };
    for (const SweepPoint &point : m_points) {
        for (; edge != edges.end() && *edge <= point.k; ++edge) {
            // beforeDrawn means the price just before this edge is already the last point of the
            // current stretch.
            const bool beforeDrawn = stretch && lastK == *edge - 1;
            const bool edgeIsPoint = *edge == point.k;
            if (beforeDrawn && edgeIsPoint)
                continue; // both sides are points of the sweep
            sweepPrices(m_inputs, *edge - 1, *edge, 1, sides);
            // The edge is drawn only when both sides calculate and net profit really falls across
            // it; otherwise the sweep points alone stand.
            if (sides.size() != 2 || !sides[0].results || !sides[1].results
                || !(sides[1].results->netprofit < sides[0].results->netprofit))
                continue;
            // Only a side that is not already drawn, or about to be drawn as the sweep point
            // itself, is added, so no price appears twice.
            if (!beforeDrawn)
                add(sides[0]);
            if (!edgeIsPoint)
                add(sides[1]);
        }
        add(point);
    }
}

void ExplorerModel::buildRegions(const std::vector<PriceRun> &runs)
{
    const bool noRate = m_inputs.commission == 0;
    const auto chargeOf = [&](CommissionBand band) {
        switch (band) {
        case CommissionBand::Rate:
            return SaleCharge::Rate;
        case CommissionBand::Maximum:
            return SaleCharge::Maximum;
        case CommissionBand::Minimum:
            break;
        }
        // With no commission rate, a run in the minimum band is shown as the schedule's flat fee
        // when it has one.
        if (noRate && m_schedule.flatFee)
            return SaleCharge::FlatFee;
        // A zero minimum means the band charges nothing; such regions are dropped at the end.
        return m_inputs.minimum == 0 ? SaleCharge::None : SaleCharge::Minimum;
    };
    std::optional<std::int32_t> levyFirst;
    for (const PriceRun &run : runs) {
        // The levy's first price is taken from all runs, even those before the range, so a levy
        // that began earlier gets no line on the chart.
        if (run.levy && !levyFirst)
            levyFirst = run.kFirst;
        if (run.kLast < m_range.kFrom)
            continue;
        // A run that straddles kFrom is clipped to start there; runs that end before it were
        // skipped above.
        const ChargeRegion region { std::max(run.kFirst, m_range.kFrom), run.kLast,
            chargeOf(run.commission) };
        // Runs split by the levy alone are one region of their commission.
        if (!m_regions.empty() && m_regions.back().charge == region.charge)
            m_regions.back().kLast = region.kLast;
        else
            m_regions.push_back(region);
    }
    // The levy lowers net profit only where the schedule charges one.
    if (levyFirst && *levyFirst > m_range.kFrom && m_inputs.ptm > 0)
        m_levyFrom = levyFirst;
    // No-charge regions are removed only after merging, so they still keep the regions on either
    // side of them apart.
    std::erase_if(m_regions, [](const ChargeRegion &r) { return r.charge == SaleCharge::None; });
}

void ExplorerModel::buildMarkers(std::optional<std::int32_t> breakEven,
    std::optional<std::int32_t> profit, std::optional<std::int32_t> margin,
    std::optional<double> estimate, std::optional<double> selling)
{
    const auto add = [this](MarkerKind kind, const QString &name, std::optional<double> price) {
        // A marker whose price lies outside the charted range is left out rather than drawn at an
        // edge.
        if (price && *price >= priceOf(m_range.kFrom) && *price <= priceOf(m_range.kTo))
            m_markers.push_back(
                PriceMarker { kind, *price, name + QLatin1Char(' ') + priceText(*price) });
    };
    const auto at = [](std::optional<std::int32_t> k) {
        return k ? std::optional<double>(priceOf(*k)) : std::nullopt;
    };
    add(MarkerKind::BreakEven, QStringLiteral("Exact break-even"), at(breakEven));
    // The estimate is scaled by 1000 and rounded before it is compared with the break-even's k, so
    // an estimate that lands on the same k is not marked a second time.
    if (estimate && (!breakEven || roundval(*estimate * 1000) != breakEven))
        add(MarkerKind::Estimate, QStringLiteral("Report's estimate"), estimate);
    add(MarkerKind::Selling, QStringLiteral("Selling price"), selling);
    add(MarkerKind::TargetProfit, QStringLiteral("Target profit"), at(profit));
    add(MarkerKind::TargetMargin, QStringLiteral("Target margin"), at(margin));
}

QString ExplorerModel::chargeName(SaleCharge charge) const
{
    const Currency c = m_schedule.currency;
    switch (charge) {
    case SaleCharge::Minimum:
        return QStringLiteral("Minimum commission ")
            + formatFigure(m_inputs.minimum, FigureKind::Amount, c);
    case SaleCharge::Rate:
        return QStringLiteral("Commission at ")
            + formatFigure(m_inputs.commission / 100, FigureKind::Percentage, c);
    case SaleCharge::Maximum:
        return QStringLiteral("Maximum commission ")
            + formatFigure(m_inputs.maximum, FigureKind::Amount, c);
    case SaleCharge::FlatFee:
        // A flat fee is held in the minimum field, and chargeOf chooses FlatFee only when the
        // commission rate is zero.
        return QStringLiteral("Flat fee ") + formatFigure(m_inputs.minimum, FigureKind::Amount, c);
    case SaleCharge::None:
        break;
    }
    // SaleCharge::None breaks out of the switch and ends up here.
    return QStringLiteral("No commission");
}

QString ExplorerModel::levyLineName()
{
    return QStringLiteral("Levy from here: sale worth over 10000");
}

QString ExplorerModel::priceText(double price) const
{
    // Prices are written in the schedule's currency, the form the marker names use.
    return formatFigure(price, FigureKind::Price, m_schedule.currency);
}

} // namespace tarnwick
