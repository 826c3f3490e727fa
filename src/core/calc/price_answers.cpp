// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calc/price_answers.h"

#include <algorithm>

namespace tarnwick {

AnswerRequest answerRequest(
    const CalcInputs &schedule, const QString &units, const QString &purchase)
{
    AnswerRequest request;
    request.inputs = tradeInputs(schedule, TradeTexts { units, purchase, QStringLiteral("0") });
    runRequest(request.inputs, request.check);
    return request;
}

std::int32_t answerLimit(const CalcInputs &in)
{
    if (in.maximum < maximumSwitchedOff)
        return largestThousandths;
    // A maximum switched off stands in the engine as 99999999999: a sale
    // worth that much would pay it, and every price from there on would lose.
    // Judged up to the top price, a trade of more than 46,566 units without a
    // rate would break even only just above that sale (810005.266 for 123456
    // units at 0.0812), whatever it cost. No broker charges it, so the
    // answers are sought among the sales below it.
    for (const PriceRun &run : priceRuns(in)) {
        if (run.commission == CommissionBand::Maximum)
            return std::max(run.kFirst - 1, 0);
    }
    return largestThousandths;
}

std::optional<std::int32_t> answerPrice(const AnswerRequest &request, const PriceTarget &target)
{
    if (!request.valid())
        return std::nullopt;
    return solveSellingPrice(request.inputs, target, answerLimit(request.inputs));
}

QString noAnswerMessage()
{
    return QStringLiteral("Error011: No selling price up to 2147483.647 reaches the target");
}

QString noAnswerText()
{
    return QStringLiteral("none up to 2147483.647");
}

} // namespace tarnwick
