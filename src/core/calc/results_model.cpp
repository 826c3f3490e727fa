// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calc/results_model.h"

#include "core/platform.h"

namespace tarnwick {

ResultsModel::ResultsModel(Clock &clock)
    : m_clock(clock)
{ }

// m_boxText and m_fileText are emptied before the request runs, so a failed request leaves no file
// form to save.
void ResultsModel::calculate(const CalcInputs &in, Currency currency)
{
    // Nothing of an earlier request survives a new one.
    m_fileText.clear();
    m_currency = currency;
    m_boxText.clear();
    // runRequest writes over m_result in place, so errors() and figures() describe this request.
    runRequest(in, m_result);
    m_outcome = m_result.outcome;

    if (m_result.outcome == RequestOutcome::Calculated) {
        // The box and the file form use the same currency symbol; the clock is read only for the
        // file form.
        m_boxText = displayForm(m_result.figures, currencySymbol(m_currency));
        m_fileText = fileForm(m_result.figures, currencySymbol(m_currency), m_clock.now());
        return;
    }
    m_boxText = errorLines(m_result.errors);
}

void ResultsModel::request(const FeeSettings &fees, const TradeTexts &texts)
{
    calculate(tradeInputs(fees, texts), fees.pubcurrency);
}

std::optional<ReportFigures> ResultsModel::figures() const
{
    // After a failure m_result.figures can still hold an earlier request's figures, so outcome
    // decides.
    if (m_outcome != RequestOutcome::Calculated)
        return std::nullopt;
    return m_result.figures;
}

QString ResultsModel::statusText() const
{
    // m_outcome is empty until the first request, so the status is an empty QString.
    if (!m_outcome)
        return QString();
    return *m_outcome == RequestOutcome::Calculated ? statusCalculated() : statusNotCalculated();
}

} // namespace tarnwick
