// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/types.h"

#include <QString>

#include <cstdint>

namespace tarnwick {

// How a figure is shown where figures are compared (the schedules side by
// side, the sell-price chart's readout): to the penny, unlike the report,
// which rounds commission £39.99 to £40.
enum class FigureKind {
    Amount, // money: 2 decimals and the currency symbol, "-£12.50"
    Price, // money per unit: 3 decimals and the currency symbol, "£5.105"
    Percentage, // a fraction shown as a percentage: 2 decimals and "%", "17.67%"
};

// The figure, rounded half away from zero as roundval rounds (the value
// scaled by 100 or 1000 and rounded to a whole number), with "-" before the
// symbol for a negative one; "-" alone stands for a figure that is not a
// finite number or too large to show.
QString formatFigure(double value, FigureKind kind, Currency currency);

// The same figure without the currency symbol or "%", for a spreadsheet to
// read as a number: "-12.50", "5.105", "17.67".
QString plainFigure(double value, FigureKind kind);

// The two for a figure already whole in its kind's smallest unit: pennies
// (cents), thousandths of a price, hundredths of a percent.
QString formatWhole(std::int64_t whole, FigureKind kind, Currency currency);
QString plainWhole(std::int64_t whole, FigureKind kind);

} // namespace tarnwick
