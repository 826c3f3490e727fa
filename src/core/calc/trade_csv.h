// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/request.h"
#include "core/calc/types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tarnwick {

// The CSV of trades that tarnwick-calc's --batch writes, and --sweep,
// --compare and the windows that copy their figures with it: UTF-8, "\n"
// line ends.

// "units,purchase,selling,amount_risked,...,errors" and its line end.
const char *tradeCsvHeader();

// Appends field as one CSV field: in quotes, with each quote doubled, when it
// holds a comma, a quote, a CR or an LF; as it stands otherwise.
void appendCsvField(std::string &out, std::string_view field);

// The three trade texts of a row, as a row begins.
void appendTradeFields(std::string &row, const TradeTexts &texts);

// The part of a row after the trade's three fields, with its line end: the
// figures as the report prints them (no currency symbol, no "%", a plain "-"
// before a negative re-purchase price, amount recovered, margin or net
// profit) and an empty errors field; or no figures and the names of the
// broken rules joined by ";" (Error001;Error003). True when the trade was
// calculated.
bool appendTradeResult(std::string &row, const RequestResult &result);

// The same part of a row for a trade that was not requested: no figures, and
// why in errors.
void appendRefusedTrade(std::string &row, std::string_view why);

// The rows of a sweep: the trade (units and purchase texts) under the
// schedule sold at every price kFrom, kFrom + kStep, ... up to kTo, the price
// written as the report writes a price, each the very row a batch writes
// for those three texts. Each row, with its line end, goes to emit, which
// gives false to stop. True when every row was calculated.
bool sweepRows(const CalcInputs &schedule, const QString &units, const QString &purchase,
    std::int32_t kFrom, std::int32_t kTo, std::int32_t kStep,
    const std::function<bool(const std::string &row)> &emit);

} // namespace tarnwick
