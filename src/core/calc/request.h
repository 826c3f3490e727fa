// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/report.h"
#include "core/calc/types.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tarnwick {

// The fee schedule and the three trade numbers as the eight calculation
// inputs. A rate switched on with the value 0 becomes -1, so that it fails
// the commission rule in place of passing as "no rate"; the flat fee wins
// over the minimum; a maximum switched off is 99999999999.
CalcInputs findvals(const FeeSettings &fees, double numunits, double startprice, double endprice);

// The maximum of a schedule whose maximum is switched off: no broker's, but
// the engine charges it on a deal worth that much or more.
inline constexpr double maximumSwitchedOff = 99999999999.0;

// The schedule's five inputs alone, with no trade (the trade's three 0):
// read once for many trades, whose numbers tradeInputs puts in.
CalcInputs scheduleInputs(const FeeSettings &fees);

struct TradeNumbers
{
    double numunits = 0;
    double startprice = 0;
    double endprice = 0;
};

// The three trade texts as numbers. An empty purchase or selling text reads
// as -3, so that it fails its rule; a text of blanks is not empty and reads
// as 0. The units text is read as it stands.
TradeNumbers readTrade(const TradeTexts &texts);

// The inputs of a request: the schedule's five (scheduleInputs, read once
// for a whole batch) with the trade's three, read from its texts.
CalcInputs tradeInputs(const CalcInputs &schedule, const TradeTexts &texts);
// The same for one trade under a schedule of fee settings.
CalcInputs tradeInputs(const FeeSettings &fees, const TradeTexts &texts);

struct ValidationError
{
    int number = 0; // 1..9 for "Error001".."Error009"; 10 for Error010
    QString message;

    // "Error001": the name that begins the message.
    QString name() const;

    friend bool operator==(const ValidationError &, const ValidationError &) = default;
};

// Every broken rule, in the order the rules are checked; empty when the
// inputs may be calculated. A broken rule never hides the ones after it.
std::vector<ValidationError> validate(const CalcInputs &in);

// Whether a trade box's text is read as it stands: it is wholly a number,
// or it is empty, which counts as missing and has its own message.
bool readAsWritten(const QString &text);
// How a trade box's text was read, when it is not (readAsWritten): "read as
// 1" for "1,000", "read as 0" for "six" or a blank; nullopt otherwise.
std::optional<QString> readAsNote(const QString &text);

// The message that ends a request whose figures lie beyond what can be
// calculated or printed.
inline QString tooLargeMessage()
{
    return QStringLiteral("Error010: Values too large to calculate");
}

enum class RequestOutcome {
    Calculated,
    Invalid, // broken rules
    TooLarge, // figures beyond what can be calculated or printed: Error010
};

// What one request gives: the broken rules in order (Error010 alone when
// the figures are too large), or the engine's results and the report's
// figures, each printed as the report prints it.
struct RequestResult
{
    RequestOutcome outcome = RequestOutcome::Invalid;
    std::vector<ValidationError> errors;
    CalcResults results; // when calculated
    ReportFigures figures; // when calculated
};

// The one path every request takes, for the results panel, a batch and the
// selling-price answers alike: the rules, then the engine, then the
// report's figures, then the too-large rule. Writes over result, reusing
// its storage, so that a batch of many trades does not allocate for each.
void runRequest(const CalcInputs &in, RequestResult &result);

// The broken rules as the results box lists them: each message after its own
// CR LF CR LF, in order, with no line end after the last.
QString errorLines(const std::vector<ValidationError> &errors);
// The broken rules' messages, one an entry, for views that lay them out.
QStringList errorMessages(const std::vector<ValidationError> &errors);

// The bottom status line after a request.
inline QString statusCalculated()
{
    return QStringLiteral("Last Action: Statistics calculated");
}
inline QString statusNotCalculated()
{
    return QStringLiteral("Statistics could not be calculated");
}

} // namespace tarnwick
