// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/explorer/chart_axes.h"

#include <algorithm>
#include <cmath>

namespace tarnwick {

QString axisLabelFormat(double width)
{
    if (width >= 1000)
        return QStringLiteral("%.0f");
    if (width >= 10)
        return QStringLiteral("%.1f");
    if (width >= 0.1)
        return QStringLiteral("%.2f");
    return QStringLiteral("%.3f");
}

PriceTicks priceTicks(double width)
{
    const double raw = std::max(width / 5, 0.001);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double m = raw / power;
    // The step is rounded to 1, 2, 5 or 10 times a power of ten. For example, width 0.3 gives raw
    // 0.06, power 0.01 and m 6, so the step is 0.05 with 2 decimals.
    const double step = (m < 1.5 ? 1 : m < 3.5 ? 2 : m < 7.5 ? 5 : 10) * power;
    // The 1e-9 keeps a step such as 0.1, whose log10 may land just under -1, from gaining an extra
    // decimal.
    const int decimals = std::clamp(int(-std::floor(std::log10(step) + 1e-9)), 0, 3);
    return { step, decimals };
}

} // namespace tarnwick
