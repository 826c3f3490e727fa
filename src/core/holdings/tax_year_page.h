// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/types.h"
#include "core/holdings/ledger_figures.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tarnwick {

// The Gains tab's tax of the chosen year, apart from any widget: its
// figures with their names, its notes, and the two boxes the tax depends
// on, with what they hold and why they cannot be read or changed.

// An amount typed in a box of the tax: empty is none; else digits with at
// most two decimals, or why not ("Taxable income must be empty or an
// amount ...").
struct TaxAmountReading
{
    std::optional<Pennies> value;
    QString problem; // empty when the text can be read
};
TaxAmountReading readTaxAmount(const QString &text, const char *name);

// The box's text for an amount kept: "30000.00", empty for none.
QString taxAmountText(std::optional<Pennies> amount);

// A figure of the summary: "Taxable gain", "£12,000.00".
struct TaxFigure
{
    QString name;
    QString value;
    friend bool operator==(const TaxFigure &, const TaxFigure &) = default;
};

// A box of the tax as the page shows it.
struct TaxBox
{
    QString caption; // "Taxable income for 2024-25"
    QString text; // as typed, or the amount kept
    QString problem; // why text cannot be read: shown beside the box
    QString readOnly; // why the box cannot be changed; empty when it can
};

// What the page is worked out from beside the figures.
struct TaxPageFacts
{
    int year = 0; // the year chosen (2024 for 2024-25); 0 for none
    Currency currency = Currency::None;
    QString incomeText; // the income box's text for the year chosen
    QString lossesText; // the losses box's text
    QString unchangeable; // why the ledger cannot be changed; empty when it can
};

struct TaxYearPage
{
    QString title; // "Tax on the gains of 2024-25"; empty with no year
    std::vector<TaxFigure> figures;
    QStringList notes;
    TaxBox income;
    TaxBox losses;
};
TaxYearPage taxYearPageOf(const LedgerFigures *figures, const TaxPageFacts &facts);

// A bar of the chart of the tax years, oldest first: the net gain, the
// part of it that is taxed, and the year's exempt amount (none before the
// years whose rates are held).
struct TaxYearBar
{
    int year = 0;
    PenniesSum netGain = 0;
    PenniesSum taxable = 0;
    std::optional<PenniesSum> exemptAmount;
};
std::vector<TaxYearBar> taxYearBars(const LedgerFigures *figures);

// The first year the losses brought forward go to: the first of the
// figures that has rates; 0 when none has.
int lossesFirstYear(const LedgerFigures *figures);

} // namespace tarnwick
