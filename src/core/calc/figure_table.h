// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/figure_format.h"
#include "core/calc/penny_figures.h"
#include "core/calc/report.h"
#include "core/calc/types.h"

#include <cstdint>
#include <optional>
#include <span>

namespace tarnwick {

// Every figure of a calculated trade, in the one table that the report's two
// forms, the batch CSV, the comparison (window, Copy, CSV, --compare) and
// the sell-price chart's readout read. Adding a figure is adding a row.
enum class FigureKey {
    AmountRisked,
    Breakeven,
    ExactBreakeven,
    Repurchase,
    Fees,
    Levy,
    Commission,
    CommissionPurchase,
    CommissionSale,
    StampDuty,
    Recovered,
    Margin,
    NetProfit,
};

// How the saved report marks a figure that the report prints by its
// magnitude (the display form always puts " " or "-" before it).
enum class FileMarker {
    None, // no marker at all
    SpaceOrMinus, // the display's marker, a space included
    MinusOnly, // "-" before a negative figure, nothing before another
};

struct FigureRow
{
    FigureKey key;
    FigureKind kind; // how it is shown to the penny where figures are compared
    // Its value among the engine's results; nullptr for the exact
    // break-even, which the price solver gives.
    double (*value)(const CalcResults &);

    // The report (nullptr members: not in the report, nor in the batch CSV,
    // whose figures are the report's, in the report's order).
    QString ReportFigures::*reportText;
    bool wholeInReport; // rounded to a whole number; else as numtext writes it
    // Printed by its magnitude after this sign; nullptr: by its own sign.
    bool ReportFigures::*negative;
    const char *displayLabel; // with the spaces that align the column
    const char *fileLabel; // with the TABs (or spaces) before the figure
    FileMarker fileMarker;

    // The CSV column, in the batch CSV and in the comparison's CSV.
    const char *column;

    // The comparison's row name (nullptr: not compared) and its place among
    // the compared rows, top to bottom; the readout at the chart's cursor
    // uses the same name, at its own place (-1: not in the readout).
    const char *comparisonLabel;
    int comparisonPlace;
    int readoutPlace;
    // The comparison's figure from the trade's figures to the penny, whole
    // in the kind's smallest unit (none: it cannot be shown); nullptr for
    // the prices, which the comparison takes from the engine or the solver.
    std::optional<std::int64_t> (*pennies)(const PennyFigures &);
};

// The rows in the report's order.
std::span<const FigureRow> figureTable();

// The rows of the comparison, top to bottom; of the chart's readout, in
// order.
std::span<const FigureRow *const> comparisonFigures();
std::span<const FigureRow *const> readoutFigures();

// The row's figure as the report prints it, without symbol or marker.
inline const QString &reportText(const ReportFigures &f, const FigureRow &row)
{
    return f.*row.reportText;
}

inline bool printedNegative(const ReportFigures &f, const FigureRow &row)
{
    return row.negative && f.*row.negative;
}

} // namespace tarnwick
