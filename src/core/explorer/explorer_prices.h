// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/solver.h"

#include <cmath>
#include <cstdint>

// Inside the sell price explorer: prices as its sweeps and boxes count them.
namespace tarnwick::detail {

// Whole thousandths of a price, the nearest; clamped to the prices there are.
inline std::int32_t nearestThousandths(double price)
{
    if (!(price > 0))
        return 0;
    const double k = std::round(price * 1000);
    return k >= largestThousandths ? largestThousandths : static_cast<std::int32_t>(k);
}

} // namespace tarnwick::detail
