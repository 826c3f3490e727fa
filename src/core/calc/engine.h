// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/types.h"

#include <optional>

namespace tarnwick {

// Every fee and result of one trade whose inputs have passed validation.
// nullopt when a figure leaves the range of a double or a price cannot be
// rounded to three decimals; the request then ends with Error010.
std::optional<CalcResults> calcvals(const CalcInputs &in);

} // namespace tarnwick
