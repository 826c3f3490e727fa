// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/fee_schedule.h"
#include "core/calc/types.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace tarnwick {

// A schedule to compare: the fee panel as it stands ("Current"), or a
// schedule file.
struct ScheduleSource
{
    QString path; // empty for the fee panel; a file's path as given
    std::optional<FeeSchedule> schedule; // none when the file gave no schedule
    // Why not: "<path>: no such file" for a file that could not be read,
    // "Not a schedule file: <path> (line N: ...)" for one that is no
    // schedule (see schedule_check.h).
    QString problem;
};

// A schedule file, checked as a schedule and read as the fee panel's is.
ScheduleSource readSchedule(const QString &path);

// One column of the comparison.
struct ScheduleColumn
{
    QString name; // "Current", or the file's name
    QString path; // the file's path as given; empty for "Current"
    Currency currency = Currency::None; // its schedule's, when there is one
    // The figures, one for each row of comparisonRows(), to the penny in the
    // schedule's own currency; empty when the schedule gave none. The
    // amounts and the margin are the trade's figures to the penny
    // (penny_figures.h), the prices the engine's and the solver's.
    QStringList figures;
    // The same figures as a spreadsheet reads numbers: no currency symbol,
    // no "%", the exact break-even empty when no price reaches it.
    QStringList plainFigures;
    // Why there are no figures: the file's problem, or the request's
    // validation messages, one an entry.
    QStringList problems;
    // The highest net profit of the columns ranked (ties mark each). Only
    // columns in the ranking's currency are ranked: amounts in pounds and in
    // dollars are not the same money.
    bool cheapest = false;
    bool otherCurrency = false; // figures in another currency: not ranked
    std::int64_t netProfit = 0; // in pennies, as shown

    // The header: the name, with "(cheapest)" or "(other currency, not
    // ranked)" in words.
    QString header() const;
};

// The names of the rows, top to bottom.
QStringList comparisonRows();

// The trade (the trade panel's three texts, read as "&Calculate Statistics"
// reads them) under each schedule: the request through the one request
// path, its amounts to the penny as the ledger records the purchase and
// the sale, the exact break-even through the solver. The columns ranked are
// those in the currency of "Current" when it is among the schedules, else
// in the currency of the first column that has figures.
std::vector<ScheduleColumn> compareSchedules(
    const std::vector<ScheduleSource> &schedules, const TradeTexts &trade);

// The comparison as CSV, the bytes of tarnwick-calc --compare and of the
// compare window's Copy and "Save as CSV...": UTF-8, CR LF, the header
//   schedule,currency,units,purchase,selling,amount_risked,breakeven,
//   exact_breakeven,fees,commission_purchase,commission_sale,stamp_duty,
//   levy,recovered,margin_pct,net_profit,cheapest,errors
// (one line), then a row for each column: its path ("Current" for the fee
// panel), the currency symbol, the trade's three texts, the plain figures
// (empty without figures), "yes" when cheapest, and its problems joined by
// "; ".
QByteArray comparisonCsv(const std::vector<ScheduleColumn> &columns, const TradeTexts &trade);

} // namespace tarnwick
