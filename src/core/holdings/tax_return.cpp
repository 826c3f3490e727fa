// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/tax_return.h"

#include <array>
#include <string>

namespace tarnwick {

namespace {

// Sources, checked against the forms' own words:
// - 2016-17 on: HMRC's "Capital gains summary" (SA108) for 2016-17, whose
//   "Other property, assets and gains" section ends at box 22 and whose
//   listed shares and securities section begins at box 23; boxes 24 to 26
//   as the 2017-18 form words them, boxes 26 and 27 (gains, losses) as
//   HMRC's forum answers name them for 2021-22, and boxes 45 and 47 as the
//   2023-24 form words them;
// - 2024-25: box 51, "Adjustment to Capital Gains Tax", for the difference
//   the return's own calculation at 10 / 20 % leaves (HMRC's notes on the
//   2024-25 capital gains summary, and "Work out your Capital Gains Tax
//   adjustment for the 2024 to 2025 tax year", which asks for the gains on
//   or after 30 October 2024);
// - 2008-09 to 2015-16: the forms laid the listed shares out under other
//   box numbers, which were not checked: the figures go under the forms'
//   words alone.
constexpr std::array<ReturnLabel, 9> before2016 { {
    { ReturnFigure::Disposals, "", "Listed shares and securities: Number of disposals" },
    { ReturnFigure::Proceeds, "", "Listed shares and securities: Disposal proceeds" },
    { ReturnFigure::Costs, "",
        "Listed shares and securities: Allowable costs (including "
        "purchase price)" },
    { ReturnFigure::Gains, "", "Listed shares and securities: Gains in the year, before losses" },
    { ReturnFigure::GainsFromChange, "", "Of those, gains on or after 23 June 2010" },
    { ReturnFigure::Losses, "", "Losses in the year" },
    { ReturnFigure::LossesFromChange, "", "Of those, losses on or after 23 June 2010" },
    { ReturnFigure::LossesUsed, "", "Losses brought forward and used in-year" },
    { ReturnFigure::LossesCarried, "", "Losses available to be carried forward to later years" },
} };
constexpr std::array<ReturnLabel, 7> from2016 { {
    { ReturnFigure::Disposals, "23", "Number of disposals" },
    { ReturnFigure::Proceeds, "24", "Disposal proceeds" },
    { ReturnFigure::Costs, "25", "Allowable costs (including purchase price)" },
    { ReturnFigure::Gains, "26", "Gains in the year, before losses" },
    { ReturnFigure::Losses, "27", "Losses in the year" },
    { ReturnFigure::LossesUsed, "45", "Losses brought forward and used in-year" },
    { ReturnFigure::LossesCarried, "47", "Losses available to be carried forward to later years" },
} };
constexpr std::array<ReturnLabel, 10> in2024 { {
    { ReturnFigure::Disposals, "23", "Number of disposals" },
    { ReturnFigure::Proceeds, "24", "Disposal proceeds" },
    { ReturnFigure::Costs, "25", "Allowable costs (including purchase price)" },
    { ReturnFigure::Gains, "26", "Gains in the year, before losses" },
    { ReturnFigure::Losses, "27", "Losses in the year" },
    { ReturnFigure::LossesUsed, "45", "Losses brought forward and used in-year" },
    { ReturnFigure::LossesCarried, "47", "Losses available to be carried forward to later years" },
    // No box of the form: HMRC's adjustment calculator asks for them.
    { ReturnFigure::GainsFromChange, "", "For the adjustment: gains on or after 30 October 2024" },
    { ReturnFigure::LossesFromChange, "",
        "For the adjustment: losses on or after 30 October 2024" },
    { ReturnFigure::Adjustment, "51", "Adjustment to Capital Gains Tax" },
} };

constexpr std::array<ReturnForm, 4> forms { {
    { 2008, 2015, before2016 },
    { 2016, 2023, from2016 },
    { 2024, 2024, in2024 },
    { 2025, 2025, from2016 },
} };

QString amount(PenniesSum value)
{
    std::string text;
    appendAmount(text, value);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// The figure's value; empty for one the year does not have.
QString valueOf(const TaxYearSummary &s, ReturnFigure figure)
{
    const TaxYearTotals &t = s.gains.totals;
    switch (figure) {
    case ReturnFigure::Disposals:
        return QString::number(t.disposals);
    case ReturnFigure::Proceeds:
        return amount(t.proceeds);
    case ReturnFigure::Costs:
        return amount(t.costs);
    case ReturnFigure::Gains:
        return amount(t.gains);
    case ReturnFigure::Losses:
        return amount(t.losses);
    case ReturnFigure::GainsFromChange:
        return s.gains.ratesChange ? amount(s.gains.gainsFrom) : QString();
    case ReturnFigure::LossesFromChange:
        return s.gains.ratesChange ? amount(s.gains.lossesFrom) : QString();
    case ReturnFigure::LossesUsed:
        return amount(s.lossesUsed);
    case ReturnFigure::LossesCarried:
        return amount(s.lossesCarriedForward);
    case ReturnFigure::Adjustment:
        return s.adjustment ? amount(*s.adjustment) : QString();
    }
    return QString();
}

} // namespace

std::span<const ReturnForm> returnForms()
{
    return forms;
}

const ReturnForm *returnFormFor(int year)
{
    if (year < forms.front().firstYear)
        return nullptr;
    for (const ReturnForm &form : forms) {
        if (year <= form.lastYear)
            return &form;
    }
    return &forms.back();
}

QString taxReturnText(const TaxYearSummary &s)
{
    const int year = s.gains.totals.year;
    const ReturnForm *form = returnFormFor(year);
    if (!form || !s.table)
        return QString();
    QString text = QStringLiteral("Capital gains summary (SA108), %1: listed shares and "
                                  "securities\n")
                       .arg(taxYearText(year));
    for (const ReturnLabel &label : form->labels) {
        const QString value = valueOf(s, label.figure);
        if (value.isEmpty())
            continue;
        text += *label.box ? QStringLiteral("Box %1, %2: %3\n")
                                 .arg(QLatin1String(label.box), QLatin1String(label.words), value)
                           : QStringLiteral("%1: %2\n").arg(QLatin1String(label.words), value);
    }
    if (form->firstYear < 2016)
        text += QStringLiteral("The box numbers of the %1 form are not given here: find each "
                               "figure by its words.\n")
                    .arg(taxYearText(year));
    for (const std::string &note : taxSummaryNotes(s, "see Disposals of the year"))
        text += QStringLiteral("Note: %1.\n").arg(QString::fromStdString(note));
    text += QStringLiteral("Not covered: other assets (residential property, unlisted shares, "
                           "other property), reliefs (such as Business Asset Disposal Relief), "
                           "claims and elections, and income losses set against gains; add "
                           "them yourself.\n");
    return text;
}

} // namespace tarnwick
