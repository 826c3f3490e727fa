// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/compare/comparison.h"

#include "core/calc/figure_format.h"
#include "core/calc/price_answers.h"
#include "core/calc/trade_csv.h"
#include "core/line_break.h"
#include "core/settings/fee_panel_model.h"
#include "core/settings/settings_file.h"

#include <QFileInfo>

#include <algorithm>

namespace tarnwick {

ScheduleSource readSchedule(const QString &path)
{
    ScheduleSource source;
    source.path = path;
    FeePanelModel panel;
    const LoadResult loaded = loadfile(path, panel);
    if (loaded.error.failed()) {
        // The message the reporter gives a file named on a command line:
        // the path stands in every text, so that the reason names it.
        source.fileError = errorBoxFor(loaded.error, path, QString(), path, path).text;
        return source;
    }
    source.fees = panel.feeSettings();
    return source;
}

QString ScheduleColumn::header() const
{
    return cheapest ? name + QStringLiteral(" (cheapest)") : name;
}

QStringList comparisonRows()
{
    return { QStringLiteral("Amount risked"), QStringLiteral("Break-even (report)"),
        QStringLiteral("Exact break-even"), QStringLiteral("Fees"),
        QStringLiteral("Commission on purchase"), QStringLiteral("Commission on sale"),
        QStringLiteral("Stamp duty"), QStringLiteral("Levy"), QStringLiteral("Amount recovered"),
        QStringLiteral("Margin"), QStringLiteral("Net profit") };
}

namespace {

ScheduleColumn columnFor(const ScheduleSource &source, const TradeTexts &trade)
{
    ScheduleColumn column;
    column.path = source.path;
    column.name
        = source.path.isEmpty() ? QStringLiteral("Current") : QFileInfo(source.path).fileName();
    if (!source.fees) {
        // One problem a line; the reporter's second line begins with a blank.
        for (const QString &line : source.fileError.split(crlf))
            column.problems.append(line.trimmed());
        return column;
    }
    const FeeSettings &fees = *source.fees;
    RequestResult result;
    runRequest(tradeInputs(fees, trade), result);
    if (result.outcome != RequestOutcome::Calculated) {
        column.problems = errorMessages(result.errors);
        return column;
    }
    const CalcResults &r = result.results;
    const Currency c = fees.pubcurrency;
    const auto amount = [c](double v) { return formatFigure(v, FigureKind::Amount, c); };
    const auto price = [c](double v) { return formatFigure(v, FigureKind::Price, c); };
    const auto exact = answerPrice(answerRequest(fees, trade.units, trade.initial), PriceTarget {});
    column.figures = { amount(r.amountrisked), price(r.breakeven),
        exact ? price(priceOf(*exact)) : noAnswerText(), amount(r.feestotal), amount(r.buycomm),
        amount(saleCommission(r)), amount(r.stampduty), amount(r.levytotal), amount(r.recovered),
        formatFigure(r.margin, FigureKind::Percentage, c), amount(r.netprofit) };
    column.netprofit = r.netprofit;
    return column;
}

// Each cell of the table, row by row, the header row first.
std::vector<QStringList> cells(const std::vector<ScheduleColumn> &columns)
{
    const QStringList rows = comparisonRows();
    std::vector<QStringList> table(static_cast<std::size_t>(rows.size()) + 1);
    table[0].append(QString());
    for (qsizetype i = 0; i < rows.size(); ++i)
        table[static_cast<std::size_t>(i) + 1].append(rows[i]);
    for (const ScheduleColumn &column : columns) {
        table[0].append(column.header());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QString cell;
            if (!column.figures.isEmpty())
                cell = column.figures[i];
            else if (i == 0)
                cell = column.problems.join(QStringLiteral("; "));
            table[static_cast<std::size_t>(i) + 1].append(cell);
        }
    }
    return table;
}

} // namespace

std::vector<ScheduleColumn> compareSchedules(
    const std::vector<ScheduleSource> &schedules, const TradeTexts &trade)
{
    std::vector<ScheduleColumn> columns;
    for (const ScheduleSource &source : schedules)
        columns.push_back(columnFor(source, trade));
    // The figures compared are the engine's own, not the rounded texts.
    bool any = false;
    double best = 0;
    for (const ScheduleColumn &column : columns) {
        if (column.figures.isEmpty())
            continue;
        best = any ? std::max(best, column.netprofit) : column.netprofit;
        any = true;
    }
    for (ScheduleColumn &column : columns)
        column.cheapest = !column.figures.isEmpty() && column.netprofit == best;
    return columns;
}

QString comparisonTabText(const std::vector<ScheduleColumn> &columns)
{
    QString text;
    for (const QStringList &line : cells(columns))
        text += line.join(QLatin1Char('\t')) + QLatin1Char('\n');
    return text;
}

QByteArray comparisonCsv(const std::vector<ScheduleColumn> &columns)
{
    std::string csv;
    for (const QStringList &line : cells(columns)) {
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (i > 0)
                csv.push_back(',');
            appendCsvField(csv, line[i].toStdString());
        }
        csv.push_back('\n');
    }
    return QByteArray::fromStdString(csv);
}

} // namespace tarnwick
