// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/compare/comparison.h"

#include "core/calc/figure_format.h"
#include "core/calc/figure_table.h"
#include "core/calc/penny_figures.h"
#include "core/calc/price_answers.h"
#include "core/calc/trade_csv.h"
#include "core/files/file_error.h"
#include "core/line_break.h"
#include "core/settings/schedule_check.h"

#include <QFileInfo>

#include <algorithm>

namespace tarnwick {

ScheduleSource readSchedule(const QString &path)
{
    ScheduleSource source;
    source.path = path;
    const CheckedSchedule checked = readScheduleFile(path);
    // A read failure takes precedence over a check problem; only a file that reads and checks as a
    // schedule yields a FeeSchedule.
    if (checked.error.failed())
        source.problem = fileErrorLine(path, checked.error);
    else if (!checked.fees)
        source.problem = checked.problem;
    else
        source.schedule = readFeeSchedule(*checked.fees);
    return source;
}

QString ScheduleColumn::header() const
{
    // compareSchedules never sets both flags on one column, because a column in another currency
    // is excluded from cheapest.
    if (cheapest)
        return name + QStringLiteral(" (cheapest)");
    if (otherCurrency)
        return name + QStringLiteral(" (other currency, not ranked)");
    return name;
}

QStringList comparisonRows()
{
    QStringList rows;
    // The labels come from the same comparisonFigures() list that columnFor walks, so each label
    // and its figure share an index.
    for (const FigureRow *figure : comparisonFigures())
        rows.append(QString::fromLatin1(figure->comparisonLabel));
    return rows;
}

namespace {

QString currentName()
{
    return QStringLiteral("Current");
}

ScheduleColumn columnFor(const ScheduleSource &source, const TradeTexts &trade)
{
    ScheduleColumn column;
    column.path = source.path;
    // A file column shows only the file name, while the full path stays in column.path for the CSV
    // row.
    column.name = source.path.isEmpty() ? currentName() : QFileInfo(source.path).fileName();
    if (!source.schedule) {
        column.problems = QStringList { source.problem };
        return column;
    }
    const FeeSchedule &schedule = *source.schedule;
    column.currency = schedule.currency;
    RequestResult result;
    runRequest(tradeInputs(schedule.inputs, trade), result);
    // A request that does not calculate leaves figures empty, and compareSchedules treats a column
    // with empty figures as unranked.
    if (result.outcome != RequestOutcome::Calculated) {
        column.problems = errorMessages(result.errors);
        return column;
    }
    // The request checks the schedule's own rules too: a trade it has
    // calculated has a schedule for single deals.
    const auto *deal = std::get_if<DealFeeSchedule>(&schedule.deal);
    // Penny figures are tried only when schedule.deal holds a DealFeeSchedule; otherwise it holds
    // a message, and that message becomes the problem. A deal whose penny figures come back empty
    // gets tooLargeMessage().
    const auto pennies = deal ? pennyFigures(*deal, trade) : std::nullopt;
    if (!pennies) {
        column.problems
            = QStringList { deal ? tooLargeMessage() : std::get<QString>(schedule.deal) };
        return column;
    }
    const CalcResults &r = result.results;
    // The exact break-even is solved apart from the request, with a default PriceTarget; when the
    // solver gives no price, that row shows noAnswerText() and an empty plain figure.
    const auto exact
        = answerPrice(answerRequest(schedule.inputs, trade.units, trade.initial), PriceTarget {});
    // Each row takes its value from whole pennies, else from the engine's results, else from the
    // solved break-even. Every branch appends to both lists, so figures and plainFigures each keep
    // one entry per row.
    for (const FigureRow *figure : comparisonFigures()) {
        if (figure->pennies) {
            const auto whole = figure->pennies(*pennies);
            column.figures.append(
                whole ? formatWhole(*whole, figure->kind, schedule.currency) : QStringLiteral("-"));
            column.plainFigures.append(
                whole ? plainWhole(*whole, figure->kind) : QStringLiteral("-"));
        } else if (figure->value) {
            const double value = figure->value(r);
            column.figures.append(formatFigure(value, figure->kind, schedule.currency));
            column.plainFigures.append(plainFigure(value, figure->kind));
        } else if (exact) { // the exact break-even
            column.figures.append(formatFigure(priceOf(*exact), figure->kind, schedule.currency));
            column.plainFigures.append(plainFigure(priceOf(*exact), figure->kind));
        } else {
            column.figures.append(noAnswerText());
            column.plainFigures.append(QString());
        }
    }
    // The ranking uses the penny net profit, the same amount the net profit row shows.
    column.netProfit = pennies->netProfit();
    return column;
}

} // namespace

std::vector<ScheduleColumn> compareSchedules(
    const std::vector<ScheduleSource> &schedules, const TradeTexts &trade)
{
    std::vector<ScheduleColumn> columns;
    for (const ScheduleSource &source : schedules)
        columns.push_back(columnFor(source, trade));

    // The ranking currency is that of "Current" when it has a schedule; otherwise the first column
    // with figures sets it. When no column has figures, nothing is ranked or marked.
    std::optional<Currency> ranked;
    for (const ScheduleSource &source : schedules) {
        if (source.path.isEmpty() && source.schedule) {
            ranked = source.schedule->currency;
            break;
        }
    }
    for (const ScheduleColumn &column : columns) {
        if (!ranked && !column.figures.isEmpty())
            ranked = column.currency;
    }
    // The net profit compared is the one shown.
    std::optional<std::int64_t> best;
    for (ScheduleColumn &column : columns) {
        if (column.figures.isEmpty())
            continue;
        // A column in a currency other than the ranking one is flagged and left out of best. For
        // example, with "Current" in one currency, a file in another currency is shown but not
        // ranked.
        column.otherCurrency = column.currency != ranked;
        if (!column.otherCurrency)
            best = best ? std::max(*best, column.netProfit) : column.netProfit;
    }
    for (ScheduleColumn &column : columns)
        column.cheapest
            = !column.figures.isEmpty() && !column.otherCurrency && column.netProfit == best;
    return columns;
}

QByteArray comparisonCsv(const std::vector<ScheduleColumn> &columns, const TradeTexts &trade)
{
    // The fixed header fields follow the order each row writes: path, currency, the three trade
    // texts, one field per figure row, then cheapest and errors.
    std::string csv = "schedule,currency,units,purchase,selling";
    for (const FigureRow *figure : comparisonFigures())
        (csv += ',') += figure->column;
    csv += ",cheapest,errors";
    // crlf is converted once, so the header and every row end with the same CR LF.
    const std::string lineEnd(crlf.data(), static_cast<std::size_t>(crlf.size()));
    csv += lineEnd;
    const auto figureCount = qsizetype(comparisonFigures().size());
    for (const ScheduleColumn &column : columns) {
        // field appends the value through appendCsvField and then a comma; the errors field at the
        // end of the row is appended without this helper, so no comma follows it.
        const auto field = [&csv](const QString &text) {
            appendCsvField(csv, text.toStdString());
            csv.push_back(',');
        };
        field(column.path.isEmpty() ? currentName() : column.path);
        field(currencySymbol(column.currency));
        appendTradeFields(csv, trade);
        // appendTradeFields is followed by its separating comma here, before the figure fields.
        csv.push_back(',');
        for (qsizetype i = 0; i < figureCount; ++i)
            field(column.plainFigures.isEmpty() ? QString() : column.plainFigures[i]);
        field(column.cheapest ? QStringLiteral("yes") : QString());
        appendCsvField(csv, column.problems.join(QStringLiteral("; ")).toStdString());
        csv += lineEnd;
    }
    return QByteArray::fromStdString(csv);
}

} // namespace tarnwick
