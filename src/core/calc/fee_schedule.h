// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/deal_fees.h"
#include "core/calc/types.h"

#include <QString>

namespace tarnwick {

// A fee schedule as every tool takes it: its texts read once, into what the
// calculation, the solver and the fees of single deals work on. The tools
// are given this and never read the texts again.
struct FeeSchedule
{
    Currency currency = Currency::None;
    // The engine's five inputs of the schedule, the trade's three 0
    // (scheduleInputs), for tradeInputs to put a trade in.
    CalcInputs inputs;
    // Without a rate the commission below the maximum is the flat fee, its
    // switch on, rather than the minimum: the two are named apart.
    bool flatFee = false;
    // The fees of single deals, or the messages of the rules the schedule
    // breaks.
    ScheduleReading deal = QString();

    friend bool operator==(const FeeSchedule &, const FeeSchedule &) = default;
};

// The one reading of a schedule's texts: the fee panel's, a schedule file's
// and tarnwick-calc's alike.
FeeSchedule readFeeSchedule(const FeeSettings &fees);

} // namespace tarnwick
