// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calc/price_answers.h"

namespace tarnwick {

AnswerRequest answerRequest(
    const CalcInputs &schedule, const QString &units, const QString &purchase)
{
    AnswerRequest request;
    request.inputs = tradeInputs(schedule, TradeTexts { units, purchase, QStringLiteral("0") });
    runRequest(request.inputs, request.check);
    return request;
}

std::optional<std::int32_t> answerPrice(const AnswerRequest &request, const PriceTarget &target)
{
    if (!request.valid())
        return std::nullopt;
    return solveSellingPrice(request.inputs, target);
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
