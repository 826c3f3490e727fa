// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/request.h"
#include "core/calc/solver.h"
#include "core/calc/types.h"

#include <QString>

#include <optional>

namespace tarnwick {

// The trade the selling-price answers are asked of: the schedule's inputs
// (scheduleInputs) and the units and purchase texts, read as "&Calculate
// Statistics" reads them, with
// the selling text aside. It is checked as a request with the selling text
// "0", through the one request path; the solver may run only when that
// request calculates.
struct AnswerRequest
{
    RequestResult check; // the request with the selling text "0"
    CalcInputs inputs; // its inputs, for the solver, the runs and the sweep

    bool valid() const { return check.outcome == RequestOutcome::Calculated; }
};
AnswerRequest answerRequest(
    const CalcInputs &schedule, const QString &units, const QString &purchase);

// The highest price the answers look at: the top price, or, when the
// schedule's maximum is switched off, the last price whose sale is worth
// less than the engine's stand-in for it.
std::int32_t answerLimit(const CalcInputs &in);

// The answer to a target for a valid request: the lowest price k (in
// thousandths) from which on, up to answerLimit, the sale always reaches it,
// or none.
std::optional<std::int32_t> answerPrice(const AnswerRequest &request, const PriceTarget &target);

// "Error011: No selling price up to 2147483.647 reaches the target", for the
// command line; "none up to 2147483.647" where a window shows an answer.
QString noAnswerMessage();
QString noAnswerText();

} // namespace tarnwick
