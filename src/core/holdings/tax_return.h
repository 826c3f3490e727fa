// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ledger/tax_year.h"

#include <QString>

#include <span>

namespace tarnwick {

// "Copy for the tax return": a year's figures under the labels of that
// year's capital gains summary pages (SA108) for listed shares and
// securities, in the order the form asks for them.

// A figure of the year that the form asks for.
enum class ReturnFigure {
    Disposals,
    Proceeds,
    Costs,
    Gains,
    Losses,
    GainsFromChange, // the gains on or after the day the rates changed
    LossesFromChange,
    LossesUsed,
    LossesCarried,
    Adjustment,
};

// A figure under the form's box number (empty where the box number is not
// held) and its words.
struct ReturnLabel
{
    ReturnFigure figure;
    const char *box;
    const char *words;
};

// The labels of the forms of a period of tax years (2016 for 2016-17), the
// first year to the last; the last period goes on after its last year.
struct ReturnForm
{
    int firstYear;
    int lastYear;
    std::span<const ReturnLabel> labels;
};
std::span<const ReturnForm> returnForms();
// The form of a year; nullptr before the first period.
const ReturnForm *returnFormFor(int year);

// The text copied for a year: a heading, a line a figure ("Box 24,
// Disposal proceeds: 30000.00", amounts in pounds with two decimals, ready
// to type), and a line on what the figures do not cover; LF line ends.
// Empty for a year without a form.
QString taxReturnText(const TaxYearSummary &summary);

} // namespace tarnwick
