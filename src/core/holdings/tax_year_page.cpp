// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/tax_year_page.h"

#include "core/holdings/shown_figures.h"
#include "core/ledger/ledger_csv.h"

#include <string>

namespace tarnwick {

namespace {

QString reportText(MustReport m)
{
    switch (m) {
    case MustReport::Yes:
        return QStringLiteral("Yes");
    case MustReport::Claim:
        return QStringLiteral("To claim the year's loss");
    case MustReport::No:
        break;
    }
    // MustReport::No leaves the switch and ends here, as does any value outside the enum, so both
    // give "No".
    return QStringLiteral("No");
}

// "30 October 2024": the day the rates change within a year.
QString changeDay(const TaxYearTable &table)
{
    // The month is taken as 1 to 12, and month - 1 indexes this array: day 30, month 10, year 2024
    // gives "30 October 2024".
    static const char *const months[] = { "January", "February", "March", "April", "May", "June",
        "July", "August", "September", "October", "November", "December" };
    return QStringLiteral("%1 %2 %3")
        .arg(table.change.day)
        .arg(QLatin1String(months[table.change.month - 1]))
        .arg(table.change.year);
}

} // namespace

TaxAmountReading readTaxAmount(const QString &text, const char *name)
{
    TaxAmountReading r;
    // Empty text means no amount: value stays empty and problem stays empty, so an empty box is
    // never an error.
    if (text.isEmpty())
        return r;
    // readFee writes any reason the text cannot be read into r.problem. Callers here use that
    // problem, not the value.
    r.value = readFee(text, name, r.problem);
    return r;
}

QString taxAmountText(std::optional<Pennies> amount)
{
    return amount ? amountText(*amount) : QString();
}

int lossesFirstYear(const LedgerFigures *figures)
{
    if (figures) {
        // The summaries are scanned in their stored order, and the year of the first one with a
        // rate table is returned. When figures is null or no summary has a table, the result is 0.
        for (const TaxYearSummary &s : figures->tax) {
            if (s.table)
                return s.gains.totals.year;
        }
    }
    return 0;
}

TaxYearPage taxYearPageOf(const LedgerFigures *figures, const TaxPageFacts &f)
{
    TaxYearPage page;
    const QString year = taxYearText(f.year);
    const int first = lossesFirstYear(figures);
    page.income.caption = QStringLiteral("Taxable income for %1").arg(year);
    // When some year has rates, the caption names that year, for example "Losses brought forward
    // into 2016-17". Otherwise the caption is plain.
    page.losses.caption = first
        ? QStringLiteral("Losses brought forward into %1").arg(taxYearText(first))
        : QStringLiteral("Losses brought forward");
    page.income.text = f.incomeText;
    page.losses.text = f.lossesText;
    page.income.problem = readTaxAmount(f.incomeText, "Taxable income").problem;
    page.losses.problem = readTaxAmount(f.lossesText, "Losses brought forward").problem;
    // Both boxes take the same reason against changes. An empty reason leaves them open.
    page.income.readOnly = f.unchangeable;
    page.losses.readOnly = f.unchangeable;

    const TaxYearSummary *s = taxOfYear(figures, f.year);
    // Without a summary for the year, only the income box gets a reason to be read-only, and only
    // when the ledger did not already give one. The losses box stays as it was set.
    if (!s) {
        if (page.income.readOnly.isEmpty())
            page.income.readOnly = QStringLiteral("no tax year is chosen");
        return page;
    }
    page.title = QStringLiteral("Tax on the gains of %1").arg(year);
    // Notes are added before the rate table check, so a year without rates still shows its notes,
    // but no figures.
    for (const std::string &note : taxSummaryNotes(*s, "see Disposals of the year"))
        page.notes.append(QString::fromStdString(note));
    if (!s->table) {
        if (page.income.readOnly.isEmpty())
            page.income.readOnly = QStringLiteral("no rates are held for %1").arg(year);
        return page;
    }
    const auto amount = [&f](PenniesSum p) { return shownAmount(p, f.currency); };
    const auto add = [&page](QString name, QString value) {
        page.figures.push_back({ std::move(name), std::move(value) });
    };
    // The two "on or after" figures come first, and only in a year whose rates change within it.
    if (s->gains.ratesChange) {
        const QString from = changeDay(*s->table);
        add(QStringLiteral("Gains on or after %1").arg(from), amount(s->gains.gainsFrom));
        add(QStringLiteral("Losses on or after %1").arg(from), amount(s->gains.lossesFrom));
    }
    add(QStringLiteral("Annual exempt amount"), amount(s->table->annualExemptAmount));
    add(QStringLiteral("Losses brought forward"), amount(s->lossesBroughtForward));
    add(QStringLiteral("Losses used"), amount(s->lossesUsed));
    add(QStringLiteral("Losses carried forward"), amount(s->lossesCarriedForward));
    add(QStringLiteral("Taxable gain"), amount(s->taxableGain));
    add(QStringLiteral("Tax due"), amount(s->taxDue));
    // The adjustment line appears only when the summary has one.
    if (s->adjustment)
        add(QStringLiteral("Adjustment for the return"), amount(*s->adjustment));
    add(QStringLiteral("Report on the return"), reportText(s->mustReport));
    return page;
}

std::vector<TaxYearBar> taxYearBars(const LedgerFigures *figures)
{
    std::vector<TaxYearBar> bars;
    if (!figures)
        return bars;
    for (const TaxYearSummary &s : figures->tax) {
        // The exempt amount is left empty for a year without a rate table, so the chart has no
        // exempt mark for that year.
        TaxYearBar bar { s.gains.totals.year, s.gains.totals.netGain(), s.taxableGain, {} };
        if (s.table)
            bar.exemptAmount = s.table->annualExemptAmount;
        bars.push_back(bar);
    }
    return bars;
}

} // namespace tarnwick
