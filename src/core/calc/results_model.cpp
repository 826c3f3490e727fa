#include "core/calc/results_model.h"

#include "core/calc/engine.h"
#include "core/line_break.h"
#include "core/platform.h"

namespace tarnwick {

ResultsModel::ResultsModel(Clock &clock)
    : m_clock(clock)
{ }

void ResultsModel::calculate(const CalcInputs &in, Currency currency)
{
    // Nothing of an earlier request survives a new one.
    m_fileText.clear();
    m_currency = currency;
    m_boxText.clear();
    m_figures.reset();
    m_errors = validate(in);
    m_outcome = Outcome::Invalid;

    if (m_errors.empty()) {
        const auto results = calcvals(in);
        auto figures = results ? reportFigures(*results) : std::nullopt;
        if (figures) {
            m_boxText = displayForm(*figures, currencySymbol(m_currency));
            m_fileText = fileForm(*figures, currencySymbol(m_currency), m_clock.now());
            m_figures = std::move(figures);
            m_outcome = Outcome::Calculated;
            return;
        }
        // Figures beyond what can be calculated or printed end the request
        // like a broken rule: a message in place of the report, nothing to
        // save.
        m_errors.push_back(ValidationError { 10, tooLargeMessage() });
        m_outcome = Outcome::TooLarge;
    }

    for (const ValidationError &e : m_errors) {
        m_boxText += crlf;
        m_boxText += crlf;
        m_boxText += e.message;
    }
}

void ResultsModel::request(const FeeSettings &fees, const TradeTexts &texts)
{
    const TradeNumbers trade = readTrade(texts);
    calculate(findvals(fees, trade.numunits, trade.startprice, trade.endprice), fees.pubcurrency);
}

QString ResultsModel::statusText() const
{
    switch (m_outcome) {
    case Outcome::None:
        return QString();
    case Outcome::Calculated:
        return statusCalculated();
    case Outcome::Invalid:
    case Outcome::TooLarge:
        break;
    }
    return statusNotCalculated();
}

} // namespace tarnwick
