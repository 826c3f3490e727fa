// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/report.h"
#include "core/calc/request.h"
#include "core/calc/types.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarnwick {

class Clock;

// The state of the results panel: the results box text, the file form kept
// for saving, and the outcome of the last request. The panel's widget only
// shows what this holds.
class ResultsModel
{
public:
    explicit ResultsModel(Clock &clock);

    // One request from the eight inputs: empties the box and the file
    // form, takes the currency, runs the request, and on success builds both
    // report forms (the clock is read once, here).
    void calculate(const CalcInputs &in, Currency currency);

    // The whole request from the three trade texts and the fee schedule,
    // with the schedule's currency.
    void request(const FeeSettings &fees, const TradeTexts &texts);

    const QString &boxText() const { return m_boxText; }
    const QString &pubfiletext() const { return m_fileText; }
    Currency pubcurrency() const { return m_currency; }
    // How the last request ended; none before the first.
    std::optional<RequestOutcome> outcome() const { return m_outcome; }
    // The bottom status line after the last request; "" before the first.
    QString statusText() const;
    // The broken rules of the last request, in order; a request that was
    // too large to calculate holds the single Error010 entry.
    const std::vector<ValidationError> &errors() const { return m_result.errors; }
    // The figures of the last successful request.
    std::optional<ReportFigures> figures() const;

private:
    Clock &m_clock;
    QString m_boxText;
    QString m_fileText;
    Currency m_currency = Currency::None;
    std::optional<RequestOutcome> m_outcome;
    RequestResult m_result;
};

} // namespace tarnwick
