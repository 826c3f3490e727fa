// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/types.h"
#include "core/holdings/ledger_figures.h"
#include "core/holdings/tax_year_page.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tarnwick {

// What "Save report as PDF..." puts on paper for a tax year, as an
// accountant would want it: the year's totals and tax, its disposals, and
// each disposal's working; the widget layer lays it out on pages.
struct TaxReport
{
    QString title; // "Capital gains of 2024-25"
    QString source; // the ledger's file and the day the report was made
    std::vector<TaxFigure> totals; // disposals, proceeds, costs, gains, losses, net gain
    std::vector<TaxFigure> tax; // the tax summary's figures
    QStringList notes;
    QStringList disposalHeaders;
    std::vector<QStringList> disposals; // as the Disposals of the year table shows them
    struct Working
    {
        QString heading; // "2024-06-20, Lobster plc"
        QStringList lines;
    };
    std::vector<Working> workings;
    QString notCovered;
};

// The report of a year of the figures (2024 for 2024-25); made is the day,
// as the clock gives it.
TaxReport taxYearReport(const LedgerFigures &figures, int year, Currency currency,
    const QString &ledgerPath, const QString &made);

} // namespace tarnwick
