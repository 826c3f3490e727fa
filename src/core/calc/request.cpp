// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calc/request.h"

#include "core/calc/engine.h"
#include "core/calc/numbers.h"
#include "core/line_break.h"

namespace tarnwick {

// Fields whose box is off and that no branch below sets (commission, and minimum when neither flat
// fee nor minimum is on) keep the values CalcInputs starts with.
CalcInputs findvals(const FeeSettings &fees, double numunits, double startprice, double endprice)
{
    CalcInputs in;
    in.numunits = numunits;
    in.startprice = startprice;
    in.endprice = endprice;
    if (fees.chkCommission) {
        in.commission = valnum(fees.txtCommission);
        // A rate of 0 would read as "no rate" and charge nothing; -1 makes
        // it fail the commission rule.
        if (in.commission == 0)
            in.commission = -1;
    }
    // The flat fee is checked first, so with both boxes on the minimum text is never read.
    if (fees.chkFlat)
        in.minimum = valnum(fees.txtFlat);
    else if (fees.chkMin)
        in.minimum = valnum(fees.txtMin);
    // With the maximum off, the large constant stands in, so rule 6 (maximum < minimum) passes for
    // any minimum below it.
    in.maximum = fees.chkMax ? valnum(fees.txtMax) : maximumSwitchedOff;
    // Stamp duty and PTM switched off read as 0, which passes rules 7 and 8.
    in.stamp = fees.chkStamp ? valnum(fees.txtStamp) : 0;
    in.ptm = fees.chkPTM ? valnum(fees.txtPTM) : 0;
    return in;
}

TradeNumbers readTrade(const TradeTexts &texts)
{
    // Only the empty text stands for a missing price; blanks read as 0.
    const auto price = [](const QString &text) { return text.isEmpty() ? -3.0 : valnum(text); };
    // A missing price read as -3 then breaks rule 2 (startprice <= 0) or rule 3 (endprice < 0).
    return TradeNumbers { valnum(texts.units), price(texts.initial), price(texts.selling) };
}

CalcInputs tradeInputs(const CalcInputs &schedule, const TradeTexts &texts)
{
    const TradeNumbers trade = readTrade(texts);
    // Only the three trade fields are overwritten, so one schedule can be copied into every trade
    // of a batch.
    CalcInputs in = schedule;
    in.numunits = trade.numunits;
    in.startprice = trade.startprice;
    in.endprice = trade.endprice;
    return in;
}

CalcInputs scheduleInputs(const FeeSettings &fees)
{
    // These zeros are replaced by tradeInputs; validating this result as it stands would break
    // rules 1 and 2.
    return findvals(fees, 0, 0, 0);
}

CalcInputs tradeInputs(const FeeSettings &fees, const TradeTexts &texts)
{
    return tradeInputs(scheduleInputs(fees), texts);
}

QString ValidationError::name() const
{
    // The number is padded to three base-10 digits with zeros: 7 gives "Error007", 10 gives
    // "Error010".
    return QStringLiteral("Error%1").arg(number, 3, 10, QLatin1Char('0'));
}

void runRequest(const CalcInputs &in, RequestResult &result)
{
    // Assigning replaces any errors left in the reused result. On Invalid or TooLarge, results and
    // figures keep what the reused result held before, so only outcome says whether they belong to
    // this request.
    result.errors = validate(in);
    if (!result.errors.empty()) {
        result.outcome = RequestOutcome::Invalid;
        return;
    }
    const auto results = calcvals(in);
    // calcvals may give no results, and reportFigures may fail to fill the figures; either way the
    // request ends as too large.
    if (results && reportFigures(*results, result.figures)) {
        result.results = *results;
        result.outcome = RequestOutcome::Calculated;
        return;
    }
    // Figures beyond what can be calculated or printed end the request like
    // a broken rule: a message in place of the report, nothing to save.
    result.errors.push_back(ValidationError { 10, tooLargeMessage() });
    result.outcome = RequestOutcome::TooLarge;
}

// Two CR LF pairs go before each message: two errors give CR LF CR LF msg1 CR LF CR LF msg2. No
// errors give an empty string.
QString errorLines(const std::vector<ValidationError> &errors)
{
    QString lines;
    for (const ValidationError &e : errors) {
        lines += crlf;
        lines += crlf;
        lines += e.message;
    }
    return lines;
}

QStringList errorMessages(const std::vector<ValidationError> &errors)
{
    QStringList messages;
    for (const ValidationError &e : errors)
        messages.append(e.message);
    return messages;
}

bool readAsWritten(const QString &text)
{
    return text.isEmpty() || isWholeNumber(text);
}

std::optional<QString> readAsNote(const QString &text)
{
    if (readAsWritten(text))
        return std::nullopt;
    return QStringLiteral("read as %1").arg(numtext(valnum(text)));
}

std::vector<ValidationError> validate(const CalcInputs &in)
{
    std::vector<ValidationError> errors;
    const auto broken = [&errors](int number, QString message) {
        errors.push_back(ValidationError { number, std::move(message) });
    };
    if (in.numunits <= 0)
        broken(1, QStringLiteral("Error001: Must enter a positive number of units"));
    if (in.startprice <= 0)
        broken(2, QStringLiteral("Error002: Must enter a positive starting unit price"));
    if (in.endprice < 0)
        broken(3, QStringLiteral("Error003: End unit price cannot be less than zero"));
    // Without a rate the minimum is the flat fee; which message fits is
    // decided by the rate alone.
    if (in.minimum < 0) {
        // findvals turns a switched-on rate of 0 into -1, so a commission of 0 here never comes
        // from a switched-on rate.
        if (in.commission == 0)
            broken(4, QStringLiteral("Error004: Flat Rate commission must be greater than 0"));
        else
            broken(5, QStringLiteral("Error005: Minimum commission cannot be negative"));
    }
    // An equal maximum and minimum pass.
    if (in.maximum < in.minimum)
        broken(6, QStringLiteral("Error006: Maximum must be greater than minimum"));
    // Exactly 0 and exactly 100 pass.
    if (in.stamp < 0 || in.stamp > 100)
        broken(7, QStringLiteral("Error007: Stamp duty must lie between 0% and 100%"));
    if (in.ptm < 0)
        broken(8, QStringLiteral("Error008: PTM cannot be negative"));
    // A switched-on rate of 0, read as -1, breaks this rule. Exactly 0 and exactly 100 pass.
    if (in.commission < 0 || in.commission > 100)
        broken(
            9, QStringLiteral("Error009: Commission must be greater than 0% and less then 100%"));
    return errors;
}

} // namespace tarnwick
