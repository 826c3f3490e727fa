// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calc/fee_schedule.h"

#include "core/calc/request.h"

namespace tarnwick {

FeeSchedule readFeeSchedule(const FeeSettings &fees)
{
    // The deal fees may instead hold the schedule's rule messages; the other fields are filled
    // either way.
    return FeeSchedule { fees.pubcurrency, scheduleInputs(fees), fees.chkFlat,
        DealFeeSchedule::read(fees) };
}

} // namespace tarnwick
