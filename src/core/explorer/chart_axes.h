// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarnwick {

// The chart's axes: how their figures are written for the width of the
// range they span.

// The net profit axis's labels: as many decimals as the width needs
// ("%.0f" from 1000 on, then one, two and at most three decimals).
QString axisLabelFormat(double width);

// The prices along the bottom at round steps (1, 2 or 5 times a power of
// ten, about five of them), whatever the range, with the decimals the step
// has; never finer than a thousandth.
struct PriceTicks
{
    double step = 0;
    int decimals = 0;
};
PriceTicks priceTicks(double width);

} // namespace tarnwick
