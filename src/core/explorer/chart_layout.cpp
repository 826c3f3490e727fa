// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/explorer/chart_layout.h"

#include <algorithm>
#include <cstddef>
#include <tuple>

namespace tarnwick {

namespace {

struct Box
{
    double left;
    double right;

    // Whether a line at x runs through the box or its margin.
    bool crosses(double x) const { return x > left - labelGap / 2 && x < right + labelGap / 2; }
    bool overlaps(const Box &other) const
    {
        return left < other.right + labelGap && other.left < right + labelGap;
    }
};

// The rows of labels on the sides given, or none where two labels each lie
// across the other's line. Labels are taken from the top down: a label goes
// once every label across its line has its row, in the first row below
// theirs where it overlaps no other.
std::optional<std::vector<int>> rowsFor(
    const std::vector<MarkerLabel> &markers, const std::vector<Box> &boxes)
{
    const std::size_t n = markers.size();
    const auto across
        = [&](std::size_t k, std::size_t i) { return k != i && boxes[k].crosses(markers[i].x); };
    std::vector<int> rows(n, -1);
    for (std::size_t placed = 0; placed < n; ++placed) {
        std::optional<std::size_t> next;
        for (std::size_t i = 0; i < n; ++i) {
            if (rows[i] >= 0)
                continue;
            bool free = true;
            for (std::size_t k = 0; k < n && free; ++k)
                free = !(rows[k] < 0 && across(k, i));
            if (free && (!next || markers[i].x < markers[*next].x))
                next = i;
        }
        if (!next)
            return std::nullopt; // each waits for another
        const std::size_t i = *next;
        int row = 0;
        for (std::size_t k = 0; k < n; ++k) {
            if (across(k, i))
                row = std::max(row, rows[k] + 1);
        }
        const auto taken = [&](int r) {
            for (std::size_t k = 0; k < n; ++k) {
                if (rows[k] == r && boxes[k].overlaps(boxes[i]))
                    return true;
            }
            return false;
        };
        while (taken(row))
            ++row;
        rows[i] = row;
    }
    return rows;
}

} // namespace

LabelLayout placeMarkerLabels(const std::vector<MarkerLabel> &markers, std::optional<double> levyX,
    double plotLeft, double plotRight)
{
    const std::size_t n = markers.size();
    const auto rightOf = [&](std::size_t i) {
        return Box { markers[i].x + labelGap, markers[i].x + labelGap + markers[i].width };
    };
    const auto leftOf = [&](std::size_t i) {
        return Box { markers[i].x - labelGap - markers[i].width, markers[i].x - labelGap };
    };
    const auto fits
        = [&](const Box &box) { return box.left >= plotLeft && box.right <= plotRight; };
    // A box moved along into the plot, its left edge kept in sight when it
    // is wider than the plot.
    const auto intoPlot = [&](const Box &box) {
        const double width = box.right - box.left;
        const double left = std::max(plotLeft, std::min(box.left, plotRight - width));
        return Box { left, left + width };
    };

    // Where each label may go: right of its line, left of it, and, where
    // neither side has room, either of those moved into the plot.
    struct Choice
    {
        Box box;
        bool left;
        bool moved;
    };
    std::vector<std::vector<Choice>> choices(n);
    for (std::size_t i = 0; i < n; ++i) {
        choices[i] = { { rightOf(i), false, false }, { leftOf(i), true, false } };
        if (!fits(rightOf(i)) && !fits(leftOf(i))) {
            choices[i].push_back({ intoPlot(rightOf(i)), false, true });
            choices[i].push_back({ intoPlot(leftOf(i)), true, true });
        }
    }

    LabelLayout best;
    std::optional<std::tuple<int, int, int, int, int>> bestCost;
    // Every way of choosing among those: a few markers at most. With every
    // label right of its line none lies across the line of a label before
    // it, so that one way always works.
    std::vector<std::size_t> pick(n, 0);
    for (;;) {
        std::vector<Box> boxes;
        int outside = 0;
        int moved = 0;
        int lefts = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const Choice &choice = choices[i][pick[i]];
            boxes.push_back(choice.box);
            lefts += choice.left ? 1 : 0;
            moved += choice.moved ? 1 : 0;
            outside += fits(choice.box) ? 0 : 1;
        }
        if (const auto rows = rowsFor(markers, boxes)) {
            LabelLayout layout;
            int levyCrossings = 0;
            for (std::size_t i = 0; i < n; ++i) {
                layout.labels.push_back(
                    { boxes[i].left, (*rows)[i], boxes[i].crosses(markers[i].x) });
                layout.rows = std::max(layout.rows, (*rows)[i] + 1);
                if (levyX && boxes[i].crosses(*levyX)) {
                    ++levyCrossings;
                    layout.levyRow = std::max(layout.levyRow, (*rows)[i] + 1);
                }
            }
            const auto cost = std::make_tuple(outside, moved, layout.rows, levyCrossings, lefts);
            if (!bestCost || cost < *bestCost) {
                bestCost = cost;
                best = layout;
            }
        }
        std::size_t i = 0;
        while (i < n && ++pick[i] == choices[i].size())
            pick[i++] = 0;
        if (i == n)
            break;
    }
    return best;
}

std::vector<int> legendRows(const std::vector<double> &widths, double gap, double width)
{
    std::vector<int> rows;
    int row = 0;
    double used = 0;
    for (const double w : widths) {
        if (!rows.empty() && used + gap + w > width) {
            ++row;
            used = 0;
        }
        used += (used > 0 ? gap : 0) + w;
        rows.push_back(row);
    }
    return rows;
}

} // namespace tarnwick
