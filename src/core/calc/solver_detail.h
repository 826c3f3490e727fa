// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/solver.h"

#include <cstdint>

// Inside the selling-price solver, open to its tests.
namespace tarnwick::detail {

// Whether calcvals certainly gives figures at every k from kFrom to kTo,
// which lie within run (one of priceRuns(in)); false when that is not
// certain. The solver passes over such stretches whole and halves the
// others, so a true here that is wrong would hide a price without figures.
bool figuresThroughout(
    const CalcInputs &in, const PriceRun &run, std::int32_t kFrom, std::int32_t kTo);

} // namespace tarnwick::detail
