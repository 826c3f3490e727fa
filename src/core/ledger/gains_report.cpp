// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/gains_report.h"

#include "core/calc/trade_csv.h"
#include "core/ledger/ledger_csv.h"

#include <string_view>

namespace tarnwick {

namespace {

// Converts the text to UTF-8 and writes it as one CSV field, so a security name or problem holding
// a comma or a quote stays one field.
void appendText(std::string &out, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    appendCsvField(out, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

} // namespace

const char *gainsCsvHeader()
{
    return "tax_year,date,security,units,proceeds,costs,gain,same_day_units,thirty_day_units,"
           "pool_units,pool_units_after,pool_cost_after,errors\n";
}

void appendGainsRow(std::string &out, const Matching &matching, const Disposal &d)
{
    // The disposal's day is a Julian day number; the one date gives both the tax year and the date
    // column.
    const QDate date = QDate::fromJulianDay(d.day);
    appendTaxYear(out, taxYearOf(date));
    out.push_back(',');
    appendDealDate(out, date);
    out.push_back(',');
    appendText(out, matching.securities.at(d.security));
    out.push_back(',');
    appendUnits(out, d.units);
    out.push_back(',');
    // An unmatched disposal has no figures: after units come eight empty fields, proceeds to
    // pool_cost_after, then its problem as errors.
    if (d.outcome != DisposalOutcome::Matched) {
        out += ",,,,,,,,"; // the eight figures, empty
        appendText(out, disposalProblem(matching, d));
        out.push_back('\n');
        return;
    }
    appendAmount(out, d.proceeds);
    out.push_back(',');
    appendAmount(out, d.costs);
    out.push_back(',');
    appendAmount(out, d.gain);
    for (const Millionths units :
        { d.sameDayUnits, d.thirtyDayUnits, d.poolUnits, d.poolUnitsAfter }) {
        out.push_back(',');
        appendUnits(out, units);
    }
    out.push_back(',');
    appendAmount(out, d.poolCostAfter);
    // An empty errors field ends a matched row, so both kinds of row have thirteen fields.
    out += ",\n";
}

std::vector<TaxYearTotals> totalsByTaxYear(const Matching &matching)
{
    std::vector<TaxYearTotals> years;
    // The disposals come by day, so the years do too.
    for (const Disposal &d : matching.disposals) {
        const int year = taxYearOf(QDate::fromJulianDay(d.day));
        // A new entry starts only when the year changes; since disposals come in day order, a year
        // never recurs after another.
        if (years.empty() || years.back().year != year)
            years.push_back(TaxYearTotals { year });
        TaxYearTotals &t = years.back();
        // A failed disposal is counted in its year but adds nothing to the sums, so a year of
        // failures alone still gets an entry with zero sums.
        if (d.outcome != DisposalOutcome::Matched) {
            ++t.failed;
            continue;
        }
        ++t.disposals;
        t.proceeds += d.proceeds;
        t.costs += d.costs;
        // A gain of exactly 0 takes the else branch and leaves losses as they were; a gain of -150
        // pennies adds 150 to losses.
        if (d.gain > 0)
            t.gains += d.gain;
        else
            t.losses -= d.gain;
    }
    return years;
}

const char *gainsSummaryCsvHeader()
{
    return "tax_year,disposals,proceeds,costs,gains,losses,net_gain\n";
}

void appendGainsSummaryRow(std::string &out, const TaxYearTotals &totals)
{
    appendGainsSummaryFields(out, totals);
    out.push_back('\n');
}

void appendGainsSummaryFields(std::string &out, const TaxYearTotals &t)
{
    appendTaxYear(out, t.year);
    out.push_back(',');
    out += std::to_string(t.disposals);
    // net_gain is worked out from gains and losses, not stored.
    for (const PenniesSum amount : { t.proceeds, t.costs, t.gains, t.losses, t.netGain() }) {
        out.push_back(',');
        appendAmount(out, amount);
    }
}

} // namespace tarnwick
