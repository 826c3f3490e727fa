// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/tax_report.h"

#include "core/holdings/disposal_working.h"
#include "core/holdings/gains_tables.h"
#include "core/holdings/shown_figures.h"

namespace tarnwick {

TaxReport taxYearReport(const LedgerFigures &figures, int year, Currency currency,
    const QString &ledgerPath, const QString &made)
{
    TaxReport report;
    report.title = QStringLiteral("Capital gains of %1").arg(taxYearText(year));
    report.source = QStringLiteral("From the ledger %1, %2").arg(ledgerPath, made);
    const auto amount = [currency](PenniesSum p) { return shownAmount(p, currency); };
    // Totals are filled only when the year has a summary. Without one, totals stays empty, while
    // the tax figures and notes below are still taken from the page.
    if (const TaxYearSummary *s = taxOfYear(&figures, year)) {
        const TaxYearTotals &t = s->gains.totals;
        report.totals = {
            { QStringLiteral("Disposals"), QString::number(t.disposals) },
            { QStringLiteral("Proceeds"), amount(t.proceeds) },
            { QStringLiteral("Allowable costs"), amount(t.costs) },
            { QStringLiteral("Gains"), amount(t.gains) },
            { QStringLiteral("Losses"), amount(t.losses) },
            { QStringLiteral("Net gain"), amount(t.netGain()) },
            { QStringLiteral("Taxable income"),
                s->taxableIncome ? amount(*s->taxableIncome) : QStringLiteral("not given") },
        };
    }
    // The facts carry no box texts and no reason against changes, so only the page's figures and
    // notes are used here.
    TaxPageFacts facts;
    facts.year = year;
    facts.currency = currency;
    const TaxYearPage page = taxYearPageOf(&figures, facts);
    report.tax = page.figures;
    report.notes = page.notes;

    // The table as the window shows it, and each disposal's working.
    DisposalsTable table;
    // The no-op deleter lets the table read the caller's figures without owning or freeing them.
    // The figures outlive the table, which ends with this function.
    table.show(std::shared_ptr<const LedgerFigures>(&figures, [](const LedgerFigures *) {}), year,
        currency);
    for (int c = 0; c < DisposalsTable::Columns; ++c)
        report.disposalHeaders.append(table.headerData(c, Qt::Horizontal).toString());
    // Headers and cells come from the same table model the window uses, so each report row matches
    // the window's row, column for column.
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < DisposalsTable::Columns; ++c)
            row.append(table.text(r, c));
        report.disposals.push_back(row);
        // Each working is built from the disposal at the same row as the table line it follows, so
        // the workings keep the table's order.
        const Disposal *d = table.disposalAt(r);
        report.workings.push_back(
            { QStringLiteral("%1, %2").arg(
                  table.text(r, DisposalsTable::Date), table.text(r, DisposalsTable::Security)),
                disposalWorking(figures.matched->matching, *d, currency) });
    }
    // The same fixed text goes on every report, whether or not the year has a summary.
    report.notCovered = QStringLiteral(
        "Shares and securities only, for an individual resident in the UK: other assets, "
        "reliefs, claims and elections are not covered. The tax is worked out with the "
        "taxable income given for the year (after the personal allowance and reliefs, lowered "
        "by the gross amount of Gift Aid and relief-at-source pension payments).");
    return report;
}

} // namespace tarnwick
