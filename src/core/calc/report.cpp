// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calc/report.h"

#include "core/calc/figure_table.h"
#include "core/calc/numbers.h"
#include "core/line_break.h"

#include <array>
#include <charconv>

namespace tarnwick {

namespace {

// The decimal text of a whole number, written over to: digits, and "-" only
// when negative. Assigning Latin-1 text keeps to's storage when it is large
// enough.
bool putWhole(QString &to, double value)
{
    const auto r = roundval(value);
    if (!r)
        return false;
    std::array<char, 12> buf;
    const auto end = std::to_chars(buf.data(), buf.data() + buf.size(), *r).ptr;
    to = QLatin1String(buf.data(), end - buf.data());
    return true;
}

// Appends the pieces one by one, into the room reserved up front.
template <typename... Pieces> void put(QString &t, const Pieces &...pieces)
{
    ((t += pieces), ...);
}

// A figure after its label and marker: the currency symbol before an
// amount or a price, "%" after a percentage.
void putFigure(QString &t, const FigureRow &row, const QString &text, const QString &currency)
{
    if (row.kind == FigureKind::Percentage)
        put(t, text, QLatin1Char('%'));
    else
        put(t, currency, text);
}

} // namespace

bool reportFigures(const CalcResults &r, ReportFigures &f)
{
    f.repurchaseNegative = r.repurchase < 0;
    f.recoveredNegative = r.recovered < 0;
    // A loss prints the margin by its magnitude too, after the same marker
    // as the net profit.
    f.loss = r.netprofit < 0;

    for (const FigureRow &row : figureTable()) {
        if (!row.reportText)
            continue;
        double value = row.value(r);
        if (printedNegative(f, row))
            value = -value;
        QString &text = f.*row.reportText;
        if (!row.wholeInReport)
            numtext(value, text);
        else if (!putWhole(text, row.kind == FigureKind::Percentage ? 100 * value : value))
            return false;
    }
    return true;
}

std::optional<ReportFigures> reportFigures(const CalcResults &r)
{
    ReportFigures f;
    if (!reportFigures(r, f))
        return std::nullopt;
    return f;
}

QString displayForm(const ReportFigures &f, const QString &currency)
{
    QString t;
    t.reserve(640);
    for (const FigureRow &row : figureTable()) {
        if (!row.reportText)
            continue;
        if (!t.isEmpty())
            t += crlf; // the box's text ends with the last digit
        t += QLatin1String(row.displayLabel);
        if (row.negative)
            t += printedNegative(f, row) ? u'-' : u' ';
        putFigure(t, row, reportText(f, row), currency);
    }
    return t;
}

QString fileForm(const ReportFigures &f, const QString &currency, const QString &dateTime)
{
    QString t;
    t.reserve(400 + dateTime.size());
    put(t, QLatin1String("Data saved:\t\t"), dateTime, crlf);
    for (const FigureRow &row : figureTable()) {
        if (!row.reportText)
            continue;
        t += QLatin1String(row.fileLabel);
        const bool negative = printedNegative(f, row);
        switch (row.fileMarker) {
        case FileMarker::None:
            break;
        case FileMarker::SpaceOrMinus:
            t += negative ? u'-' : u' ';
            break;
        case FileMarker::MinusOnly:
            if (negative)
                t += u'-';
            break;
        }
        putFigure(t, row, reportText(f, row), currency);
        t += crlf;
    }
    return t;
}

} // namespace tarnwick
