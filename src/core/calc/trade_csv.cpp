// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calc/trade_csv.h"

#include "core/calc/figure_table.h"
#include "core/calc/numbers.h"
#include "core/calc/solver.h"

namespace tarnwick {

namespace {

// Appends one figure field: its leading comma, a '-' when negative is set, then the figure's
// characters, so each call opens a new column after whatever the row already holds.
void appendFigure(std::string &row, const QString &figure, bool negative = false)
{
    // The figures are digits, "-", "." and an exponent: a few ASCII
    // characters, gathered on the stack and appended in one step.
    char buffer[64];
    char *to = buffer;
    *to++ = ',';
    if (negative)
        *to++ = '-';
    // The buffer holds the comma, the sign and at most 62 characters (64 - 2); a longer figure is
    // appended through toStdString after the comma and sign already gathered.
    if (figure.size() > static_cast<qsizetype>(sizeof buffer) - 2) {
        row.append(buffer, static_cast<std::size_t>(to - buffer));
        row += figure.toStdString();
        return;
    }
    for (const QChar c : figure)
        *to++ = c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?';
    row.append(buffer, static_cast<std::size_t>(to - buffer));
}

// Counts the figure columns: the rows of figureTable with a reportText. The header and
// appendTradeResult use the same test, so every row has as many fields as the header.
std::size_t reportFigureCount()
{
    std::size_t count = 0;
    for (const FigureRow &figure : figureTable())
        count += figure.reportText ? 1 : 0;
    return count;
}

} // namespace

const char *tradeCsvHeader()
{
    // Built on the first call only; the returned pointer stays valid for the rest of the program.
    static const std::string header = [] {
        std::string h = "units,purchase,selling";
        for (const FigureRow &figure : figureTable()) {
            if (figure.reportText)
                (h += ',') += figure.column;
        }
        return h + ",errors\n";
    }();
    return header.c_str();
}

// A field with none of the four characters, the empty one included, is appended unchanged;
// otherwise a"b,c becomes "a""b,c".
void appendCsvField(std::string &out, std::string_view field)
{
    bool plain = true;
    for (const char c : field) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n') {
            plain = false;
            break;
        }
    }
    if (plain) {
        out.append(field);
        return;
    }
    out.push_back('"');
    for (const char c : field) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

void appendTradeFields(std::string &row, const TradeTexts &texts)
{
    int i = 0;
    for (const QString *text : { &texts.units, &texts.initial, &texts.selling }) {
        if (i++ > 0)
            row.push_back(',');
        appendCsvField(row, text->toStdString());
    }
}

// Both branches put figureCount + 1 commas after the trade fields. With three figures, a failed
// trade adds ,,,, then Error001;Error003, and a calculated one adds its three comma-led figures
// then an empty errors field.
bool appendTradeResult(std::string &row, const RequestResult &result)
{
    if (result.outcome == RequestOutcome::Calculated) {
        const ReportFigures &f = result.figures;
        for (const FigureRow &figure : figureTable()) {
            if (figure.reportText)
                appendFigure(row, reportText(f, figure), printedNegative(f, figure));
        }
        row += ",\n";
        return true;
    }
    // Counted on the first row without figures and reused for every later one.
    static const std::size_t figureCount = reportFigureCount();
    row.append(figureCount, ',');
    row.push_back(',');
    for (std::size_t i = 0; i < result.errors.size(); ++i) {
        if (i > 0)
            row.push_back(';');
        row += result.errors[i].name().toStdString();
    }
    row.push_back('\n');
    return false;
}

void appendRefusedTrade(std::string &row, std::string_view why)
{
    static const std::size_t figureCount = reportFigureCount();
    row.append(figureCount + 1, ',');
    appendCsvField(row, why);
    row.push_back('\n');
}

bool sweepRows(const CalcInputs &schedule, const QString &units, const QString &purchase,
    std::int32_t kFrom, std::int32_t kTo, std::int32_t kStep,
    const std::function<bool(const std::string &row)> &emit)
{
    // texts, result and row are reused across the steps; only the selling text changes from one
    // price to the next.
    TradeTexts texts { units, purchase, QString() };
    RequestResult result;
    std::string row;
    bool allCalculated = true;
    // In 64 bits: the last step may pass the largest price.
    for (std::int64_t k = kFrom; k <= kTo; k += kStep) {
        numtext(priceOf(static_cast<std::int32_t>(k)), texts.selling);
        row.clear();
        appendTradeFields(row, texts);
        runRequest(tradeInputs(schedule, texts), result);
        // A row without figures clears allCalculated, but the sweep goes on. When emit stops it
        // early, the result covers only the rows emitted. With kFrom 1, kTo 10 and kStep 4, the
        // prices are at k = 1, 5 and 9.
        if (!appendTradeResult(row, result))
            allCalculated = false;
        if (!emit(row))
            break;
    }
    return allCalculated;
}

} // namespace tarnwick
