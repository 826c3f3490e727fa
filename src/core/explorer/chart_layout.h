// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <vector>

namespace tarnwick {

// Where the explorer's chart puts its words, worked out from widths in
// pixels; the window only draws what these say.

// A marker's line and its label: where the line stands across the chart and
// how wide the label is.
struct MarkerLabel
{
    double x = 0;
    double width = 0;
};

// Where a label goes: its left edge, and its row, counted down from the top
// of the plot. Its marker's line runs up to the top of that row, beside the
// label, and no higher; a label with room on neither side of its line lies
// over it within the plot, and the line stops below the label's row.
struct LabelPlace
{
    double left = 0;
    int row = 0;
    bool overItsLine = false;

    friend bool operator==(const LabelPlace &, const LabelPlace &) = default;
};

struct LabelLayout
{
    std::vector<LabelPlace> labels; // in the order of the markers given
    int rows = 0;
    // The first row below every label that lies across the levy's line,
    // which runs up to the top of that row; 0 where none does.
    int levyRow = 0;

    friend bool operator==(const LabelLayout &, const LabelLayout &) = default;
};

// The gap between a line and its label, and between two labels side by side.
inline constexpr double labelGap = 4;

// Places the markers' labels at the top of the plot, which runs from
// plotLeft to plotRight: each just right or just left of its line, or, where
// neither side has room, moved along into the plot over its own line. No
// label overlaps another, nor lies across another marker's line: a label
// that spans another line goes in a row above the top of that line. Of the
// ways that do so, the one with the fewest labels outside the plot, then the
// fewest moved off their lines, then the fewest rows, then the fewest labels
// across the levy's line (which then stops below them), then the fewest
// labels left of their lines.
LabelLayout placeMarkerLabels(const std::vector<MarkerLabel> &markers, std::optional<double> levyX,
    double plotLeft, double plotRight);

// The legend's rows: entries of the given widths side by side, gap apart,
// in a width; an entry that would reach past it begins the next row. The
// row of each entry, from 0; an entry wider than the whole width stands in
// a row of its own.
std::vector<int> legendRows(const std::vector<double> &widths, double gap, double width);

} // namespace tarnwick
