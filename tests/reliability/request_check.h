// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/engine.h"
#include "core/calc/request.h"
#include "core/calc/results_model.h"

#include <QString>

#include <array>
#include <cmath>

namespace tarnwick::test {

// What is wrong with the outcome of a request that the results model has
// just run for fees and trade; the empty text when nothing is. A request
// ends in a report whose every figure is a finite number and whose texts
// print no "nan" or "inf", or in the error lines of the rules it broke (or
// Error010 alone) with nothing to save. Shared by the bad-input tests and
// the request fuzzer.
inline QString requestProblem(
    const FeeSettings &fees, const TradeTexts &trade, const ResultsModel &model)
{
    const TradeNumbers numbers = readTrade(trade);
    const CalcInputs inputs
        = findvals(fees, numbers.numunits, numbers.startprice, numbers.endprice);
    const std::vector<ValidationError> broken = validate(inputs);
    const auto prints = [](const QString &text) {
        return text.contains(QLatin1String("nan"), Qt::CaseInsensitive)
            || text.contains(QLatin1String("inf"), Qt::CaseInsensitive);
    };

    if (!model.outcome())
        return QStringLiteral("a request with no outcome");
    switch (*model.outcome()) {
    case RequestOutcome::Calculated: {
        if (!broken.empty())
            return QStringLiteral("a report for inputs that break a rule");
        const std::optional<CalcResults> r = calcvals(inputs);
        if (!r)
            return QStringLiteral("a report where the engine gave up");
        // The bands are thresholds: a rate so small that a band leaves the
        // range of a double means no deal reaches it, so a band may be
        // infinite, but never NaN. Every figure of the trade is finite.
        if (std::isnan(r->lowband) || std::isnan(r->highband))
            return QStringLiteral("a band that is NaN");
        const std::array<double, 12> figures { r->buyvalue, r->stampduty, r->buycomm,
            r->amountrisked, r->levytotal, r->sellvalue, r->recovered, r->feestotal, r->netprofit,
            r->repurchase, r->breakeven, r->margin };
        for (const double v : figures) {
            if (!std::isfinite(v))
                return QStringLiteral("a figure that is not finite");
        }
        if (model.boxText().isEmpty() || model.pubfiletext().isEmpty())
            return QStringLiteral("an empty report");
        if (prints(model.boxText()) || prints(model.pubfiletext()))
            return QStringLiteral("a report that prints nan or inf:\n") + model.boxText();
        if (!model.errors().empty() || model.statusText() != statusCalculated())
            return QStringLiteral("errors or the wrong status beside a report");
        return QString();
    }
    case RequestOutcome::Invalid:
    case RequestOutcome::TooLarge: {
        const bool tooLarge = model.outcome() == RequestOutcome::TooLarge;
        if (tooLarge != broken.empty())
            return QStringLiteral("the outcome does not follow the rules");
        if (!model.pubfiletext().isEmpty())
            return QStringLiteral("a text to save after a failed request");
        QString lines;
        for (const ValidationError &e : model.errors())
            lines += QLatin1String("\r\n\r\n") + e.message;
        if (model.errors().empty() || model.boxText() != lines)
            return QStringLiteral("the box does not hold exactly the error lines:\n")
                + model.boxText();
        if (model.statusText() != statusNotCalculated())
            return QStringLiteral("the wrong status after a failed request");
        return QString();
    }
    }
    return QStringLiteral("an outcome this check does not know");
}

} // namespace tarnwick::test
