// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/tax_year.h"

#include "core/calc/trade_csv.h"

#include <QDate>

#include <algorithm>
#include <array>

namespace tarnwick {

namespace {

// A part of a tax year with one set of rates: the whole year, or the part
// before and the part from a change of rates.
struct Period
{
    // The positive gains of the period, before losses and the exempt amount.
    PenniesSum gains = 0;
    GainsRates rates;
};

struct Periods
{
    std::array<Period, 2> at; // earliest first
    // One or two; with one, at[1] stays zero and is never read.
    std::size_t count = 0;
};

// The tax on the periods' gains less the deductions (losses and the exempt
// amount), with the unused basic rate band, rounded down to the penny.
// Rates are whole per cent, so that the sum in pennies × per cent is exact
// and is divided once.
PenniesSum taxOn(const Periods &periods, PenniesSum deductions, PenniesSum band)
{
    // The periods, the one whose key is greater first; the later on a tie,
    // as that is where a change has raised the rates.
    const auto firstBy = [&periods](auto key) {
        // With one period this yields {0, 0}, of which only the first is read, since the loops run
        // count times; with two, the later one comes first unless the earlier's key is strictly
        // greater.
        if (periods.count == 2 && key(periods.at[0]) > key(periods.at[1]))
            return std::array<std::size_t, 2> { 0, 1 };
        return std::array<std::size_t, 2> { periods.count - 1, 0 };
    };
    std::array<PenniesSum, 2> taxable { periods.at[0].gains, periods.at[1].gains };
    // Deductions go first to the period with the higher top rate, where they save the most. In
    // 2024-25, before the change 20 and after it 24, so the gains from 30 October are reduced
    // first.
    const auto byHigher = firstBy([](const Period &p) { return p.rates.higher; });
    for (std::size_t k = 0; k < periods.count; ++k) {
        PenniesSum &left = taxable[byHigher[k]];
        const PenniesSum taken = std::min(deductions, left);
        left -= taken;
        deductions -= taken;
    }
    PenniesSum sum = 0; // pennies × per cent
    // The unused band goes first where the basic rate saves most against the higher: in 2024-25
    // that is 10 before the change against 6 after it, so the earlier period takes the band first.
    const auto bySaving = firstBy([](const Period &p) { return p.rates.higher - p.rates.basic; });
    for (std::size_t k = 0; k < periods.count; ++k) {
        const std::size_t i = bySaving[k];
        const PenniesSum inBand = std::min(band, taxable[i]);
        band -= inBand;
        const GainsRates r = periods.at[i].rates;
        sum += inBand * r.basic + (taxable[i] - inBand) * r.higher;
    }
    // Pennies × per cent divided once, truncating the non-negative sum: 12347 pennies at 18 % is
    // 222246, giving 2222 pennies.
    return sum / 100;
}

MustReport mustReport(const TaxYearTotals &t, const TaxYearTable &table)
{
    // Reporting is required when gains exceed the exempt amount or proceeds exceed the limit;
    // otherwise Claim only for a net loss.
    if (t.gains > table.annualExemptAmount || t.proceeds > table.reportingLimit)
        return MustReport::Yes;
    return t.netGain() < 0 ? MustReport::Claim : MustReport::No;
}

void appendField(std::string &out, PenniesSum amount)
{
    out.push_back(',');
    appendAmount(out, amount);
}

const char *mustReportText(MustReport m)
{
    switch (m) {
    case MustReport::Yes:
        return "yes";
    case MustReport::Claim:
        return "claim";
    case MustReport::No:
        break;
    }
    // Reached for No and for any value the switch does not name.
    return "no";
}

} // namespace

std::vector<TaxYearGains> taxYearGains(const Matching &matching)
{
    std::vector<TaxYearGains> years;
    for (const TaxYearTotals &t : totalsByTaxYear(matching))
        years.push_back(TaxYearGains { t });
    const std::vector<Disposal> &disposals = matching.disposals;
    for (TaxYearGains &g : years) {
        const int year = g.totals.year;
        const TaxYearTable *table = taxTableFor(year);
        // A year past the last row borrows that row, whose change falls in another year, so it is
        // not split.
        if (!table || table->year != year || !table->changes())
            continue;
        g.ratesChange = true;
        // The disposals come by day: those from the change to the year's end.
        const std::int64_t from = table->changeDate().toJulianDay();
        // The year ends before 6 April of the next, so this bound is exclusive; lower_bound needs
        // the disposals sorted by day.
        const std::int64_t end = QDate(year + 1, 4, 6).toJulianDay();
        auto d = std::lower_bound(disposals.begin(), disposals.end(), from,
            [](const Disposal &x, std::int64_t day) { return x.day < day; });
        for (; d != disposals.end() && d->day < end; ++d) {
            if (d->outcome != DisposalOutcome::Matched)
                continue;
            // lossesFrom holds losses as a positive amount; a zero gain adds nothing to it.
            if (d->gain > 0)
                g.gainsFrom += d->gain;
            else
                g.lossesFrom -= d->gain;
        }
    }
    return years;
}

std::vector<std::string> taxSummaryNotes(const TaxYearSummary &s, std::string_view leftOutSee)
{
    std::vector<std::string> notes;
    const int failed = s.gains.totals.failed;
    if (failed > 0)
        notes.push_back(std::to_string(failed) + (failed == 1 ? " sale" : " sales")
            + " left out: " + std::string(leftOutSee));
    // A year before the first row has no figures, so no other note applies.
    if (!s.table) {
        std::string first;
        appendTaxYear(first, taxTables().front().year);
        notes.push_back("no rates held before " + first);
        return notes;
    }
    if (s.table->year != s.gains.totals.year) {
        std::string last;
        appendTaxYear(last, s.table->year);
        notes.push_back("the figures of " + last + " assumed");
    }
    // Without income the band is taken as used up, so every gain is taxed at the higher rate.
    if (!s.taxableIncome)
        notes.push_back("income not given: the higher rate assumed");
    return notes;
}

TaxInputs overriddenBy(TaxInputs kept, const GivenTaxInputs &given)
{
    // Each given year's income replaces the kept one, while years not given keep theirs.
    for (const auto &[year, income] : given.incomes)
        kept.incomes[year] = income;
    if (given.lossesBroughtForward)
        kept.lossesBroughtForward = *given.lossesBroughtForward;
    return kept;
}

std::vector<TaxYearSummary> taxSummary(
    const std::vector<TaxYearGains> &years, const TaxInputs &inputs)
{
    std::vector<TaxYearSummary> summaries;
    summaries.reserve(years.size());
    // Losses run from year to year in the order the years come; a year without a row leaves them
    // unchanged.
    PenniesSum carried = inputs.lossesBroughtForward;
    for (const TaxYearGains &g : years) {
        TaxYearSummary s;
        s.gains = g;
        s.table = taxTableFor(g.totals.year);
        if (!s.table) {
            summaries.push_back(s);
            continue;
        }
        const TaxYearTable &table = *s.table;
        const TaxYearTotals &t = g.totals;
        if (const auto income = inputs.incomes.find(t.year); income != inputs.incomes.end())
            s.taxableIncome = income->second;

        const PenniesSum aea = table.annualExemptAmount;
        const PenniesSum net = t.netGain();
        s.lossesBroughtForward = carried;
        if (net <= 0) {
            // A net loss adds to the losses carried: 500 carried and a net of -200 carry 700.
            s.lossesCarriedForward = carried - net;
        } else {
            // Brought-forward losses only bring the net down to the exempt amount: net 5000,
            // exempt 3000 and 4000 carried use 2000, tax 0 and carry 2000.
            s.lossesUsed = std::min(carried, std::max(PenniesSum(0), net - aea));
            s.taxableGain = std::max(PenniesSum(0), net - s.lossesUsed - aea);
            s.lossesCarriedForward = carried - s.lossesUsed;
        }
        carried = s.lossesCarriedForward;

        Periods periods;
        if (g.ratesChange) {
            periods.at[0] = { t.gains - g.gainsFrom, table.rates };
            periods.at[1] = { g.gainsFrom, table.ratesFrom };
            periods.count = 2;
        } else {
            periods.at[0] = { t.gains, table.lastRates() };
            periods.count = 1;
        }
        // Whatever of the gains is not taxable, namely this year's losses, the losses used and the
        // exempt amount, is deducted from the periods in taxOn.
        const PenniesSum deductions = t.gains - s.taxableGain;
        // The basic rate band left after the income, never below zero.
        const PenniesSum band = s.taxableIncome
            ? std::max(PenniesSum(0), PenniesSum(table.basicRateBand) - *s.taxableIncome)
            : 0;
        s.taxDue = taxOn(periods, deductions, band);
        // Only the row's own year gets the adjustment: the tax with the change less the tax at the
        // earlier rates for the whole year, the figure the return works out.
        if (table.returnAdjusts && table.year == t.year) {
            const Periods returnsOwn { { Period { t.gains, table.rates } }, 1 };
            s.adjustment = s.taxDue - taxOn(returnsOwn, deductions, band);
        }
        s.mustReport = mustReport(t, table);
        summaries.push_back(s);
    }
    return summaries;
}

const char *taxSummaryCsvHeader()
{
    // Nineteen columns; the row must write its fields in this order.
    return "tax_year,disposals,proceeds,costs,gains,losses,net_gain,gains_from,losses_from,"
           "annual_exempt_amount,losses_brought_forward,losses_used,losses_carried_forward,"
           "taxable_gain,taxable_income,tax_due,adjustment,must_report,notes\n";
}

void appendTaxSummaryRow(std::string &out, const TaxYearSummary &s)
{
    appendGainsSummaryFields(out, s.gains.totals);
    if (s.gains.ratesChange) {
        appendField(out, s.gains.gainsFrom);
        appendField(out, s.gains.lossesFrom);
    } else {
        // gains_from and losses_from stay empty when the rates do not change in the year.
        out += ",,";
    }
    if (s.table) {
        for (const PenniesSum amount : { PenniesSum(s.table->annualExemptAmount),
                 s.lossesBroughtForward, s.lossesUsed, s.lossesCarriedForward, s.taxableGain })
            appendField(out, amount);
        out.push_back(',');
        if (s.taxableIncome)
            appendAmount(out, *s.taxableIncome);
        appendField(out, s.taxDue);
        out.push_back(',');
        if (s.adjustment)
            appendAmount(out, *s.adjustment);
        out.push_back(',');
        out += mustReportText(s.mustReport);
    } else {
        out += ",,,,,,,,,"; // annual_exempt_amount to must_report, empty
    }
    std::string notes;
    // The notes are joined with "; " into the single last field.
    for (const std::string &note : taxSummaryNotes(s, "see --gains")) {
        if (!notes.empty())
            notes += "; ";
        notes += note;
    }
    out.push_back(',');
    appendCsvField(out, notes);
    out.push_back('\n');
}

} // namespace tarnwick
