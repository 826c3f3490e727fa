// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/fee_schedule.h"
#include "core/calc/types.h"

#include <functional>

class QObject;

namespace tarnwick {

class MainWindowModel;

// What a tool window follows of the main window: the fee panel's schedule,
// read once by the panel, and the trade panel's three texts.
using ToolFollow = std::function<void(const FeeSchedule &schedule, const TradeTexts &trade)>;

// The one connector between the main window and a tool model: follow runs
// at once with the schedule and the trade as they stand, and again after
// every change of the main window or of its fee panel, for as long as
// context lives. The tool model's own follow passes over what leaves the
// two as they were (a pointer hint, a tab).
void feedTool(MainWindowModel &main, QObject *context, ToolFollow follow);

} // namespace tarnwick
