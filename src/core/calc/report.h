// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/types.h"

#include <QString>

#include <optional>

namespace tarnwick {

// Every figure exactly as the report prints it, without currency symbol or
// sign marker. The four values printed by magnitude carry their sign in the
// flags; margin is the whole percentage after the margin's sign step.
struct ReportFigures
{
    QString amountrisked;
    QString breakeven;
    QString repurchase; // magnitude
    QString feestotal;
    QString levytotal;
    QString commission; // total: on purchase and on sale
    QString buycomm;
    QString salecomm;
    QString stampduty;
    QString recovered; // magnitude
    QString margin; // whole percent, magnitude when a loss
    QString netprofit; // magnitude
    bool repurchaseNegative = false;
    bool recoveredNegative = false;
    bool loss = false; // netprofit < 0: marks both netprofit and margin
};

// nullopt when a whole number cannot be represented (2147483647.5 or more).
std::optional<ReportFigures> reportFigures(const CalcResults &r);

// The same figures written over f, reusing the storage of its texts, so
// that a run of many trades does not allocate for every one. false when a
// whole number cannot be represented; f then holds nothing of use.
bool reportFigures(const CalcResults &r, ReportFigures &f);

// The text of the results box: columns of spaces, no line end after the
// last line.
QString displayForm(const ReportFigures &f, const QString &currency);

// The text that is saved: a date-and-time line, TAB columns, CR LF after
// every line.
QString fileForm(const ReportFigures &f, const QString &currency, const QString &dateTime);

} // namespace tarnwick
