// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/explorer/explorer_model.h"

#include "core/calc/figure_format.h"
#include "core/calc/figure_table.h"
#include "core/calc/numbers.h"
#include "core/calc/price_answers.h"
#include "core/calc/request.h"
#include "core/calc/trade_csv.h"
#include "core/explorer/explorer_prices.h"
#include "core/files/text_writer.h"
#include "core/platform.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarnwick {

// The cursor the keyboard and the pointer move over the sweep, and the
// figures read at it.

namespace {

// What readoutText gives while no cursor stands on the chart, so that a screen reader is told how
// to place one.
QString hint()
{
    return QStringLiteral("Point at the chart, or press an arrow key there, to read the figures "
                          "at a price.");
}

} // namespace

using detail::nearestThousandths;

// A sweep from k to k at step 1 works out the figures at that one price, through the same
// sweepPrices the chart's points come from.
void ExplorerModel::placeCursor(std::int32_t k)
{
    m_cursor = k;
    std::vector<SweepPoint> at;
    sweepPrices(m_inputs, k, k, 1, at);
    m_cursorPoint = at.front();
}

void ExplorerModel::moveCursor(CursorMove move)
{
    if (m_points.empty())
        return;
    const std::int64_t last = static_cast<std::int64_t>(m_points.size()) - 1;
    // A page is a tenth of the sweep's prices, at least one: 2001 points give 200, and 5 points
    // give 1.
    const std::int64_t page = std::max<std::int64_t>(1, (last + 1) / 10);
    // The price of the sweep index i, or To past its end.
    const auto sweepPrice = [this, last](std::int64_t i) {
        // Indices below 0 give From and indices past the last give To, so Previous, Next and the
        // pages stop at the ends.
        if (i > last)
            return m_range.kTo;
        return static_cast<std::int32_t>(m_range.kFrom + std::max<std::int64_t>(i, 0) * m_step);
    };
    std::int32_t k = m_range.kFrom;
    if (move == CursorMove::Last) {
        k = m_range.kTo;
    } else if (move != CursorMove::First && !m_cursor) {
        const bool sellingShown = m_selling && *m_selling >= priceOf(m_range.kFrom)
            && *m_selling <= priceOf(m_range.kTo);
        if (sellingShown)
            k = std::clamp(nearestThousandths(*m_selling), m_range.kFrom, m_range.kTo);
    } else if (move != CursorMove::First) {
        // The index of the sweep's price at or below the cursor, and
        // whether the cursor stands on it (To, or the selling price, may
        // lie between two).
        const std::int64_t below = (std::int64_t { *m_cursor } - m_range.kFrom) / m_step;
        // From 1000 and step 5 with the cursor at 1012 give below 2 (1010) and onIt false, so
        // Previous goes to 1010 and Next to 1015; from 1010, Previous goes to 1005.
        const bool onIt = (std::int64_t { *m_cursor } - m_range.kFrom) % m_step == 0;
        switch (move) {
        case CursorMove::Previous:
            k = sweepPrice(onIt ? below - 1 : below);
            break;
        case CursorMove::Next:
            k = sweepPrice(below + 1);
            break;
        case CursorMove::PageBack:
            // Off the grid, the sweep's price below the cursor counts as the first step of the
            // page.
            k = sweepPrice(onIt ? below - page : below - page + 1);
            break;
        case CursorMove::PageOn:
            k = sweepPrice(below + page);
            break;
        case CursorMove::First:
        case CursorMove::Last:
            break;
        }
    }
    // Kept so that update can put the cursor back at this price, clamped into the range, after the
    // chart changes.
    m_cursorK = k;
    placeCursor(k);
}

void ExplorerModel::pointAt(double price)
{
    if (m_points.empty() || !std::isfinite(price))
        return;
    const double k = price * 1000;
    // The nearest sweep index, clamped into the points; To is compared apart because it need not
    // lie on the step's grid.
    const double index = std::round((k - m_range.kFrom) / m_step);
    const auto nearest
        = m_points[static_cast<std::size_t>(std::clamp(index, 0.0, double(m_points.size() - 1)))].k;
    const std::int32_t at
        = std::abs(k - m_range.kTo) < std::abs(k - nearest) ? m_range.kTo : nearest;
    m_cursorK = at;
    placeCursor(at);
}

std::vector<ReadoutItem> ExplorerModel::readout() const
{
    if (!m_cursorPoint)
        return {};
    const SweepPoint &point = *m_cursorPoint;
    const Currency c = m_schedule.currency;
    std::vector<ReadoutItem> items { { QStringLiteral("Selling price"),
        formatFigure(priceOf(point.k), FigureKind::Price, c) } };
    // A point without results gets one line after the selling price, with the message of
    // tooLargeMessage standing in for every figure.
    if (!point.results) {
        items.push_back({ QStringLiteral("Figures"), tooLargeMessage() });
        return items;
    }
    for (const FigureRow *figure : readoutFigures()) {
        items.push_back({ QString::fromLatin1(figure->comparisonLabel),
            formatFigure(figure->value(*point.results), figure->kind, c) });
    }
    return items;
}

QString ExplorerModel::readoutText() const
{
    const std::vector<ReadoutItem> items = readout();
    if (items.empty())
        return hint();
    QStringList parts;
    for (const ReadoutItem &item : items)
        parts.append(item.name + QLatin1Char(' ') + item.value);
    return parts.join(QStringLiteral(", "));
}

} // namespace tarnwick
