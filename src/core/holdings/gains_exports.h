// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/holdings/ledger_figures.h"

#include <QByteArray>
#include <QString>

namespace tarnwick {

// What the Gains tab copies and saves of the figures shown, byte for byte
// what tarnwick-calc writes of the same ledger; with no figures, the header
// alone.

// "Copy summary" and "Save summary as CSV...": --gains-summary.
QByteArray summaryCsv(const LedgerFigures *figures);
// "Copy gains" and "Save gains as CSV...": --gains --tax-year of the year
// (2024 for 2024-25).
QByteArray yearGainsCsv(const LedgerFigures *figures, int year);

// A text for the clipboard, and the status line that says what it is.
struct CopiedText
{
    QString text;
    QString status;
};
CopiedText copiedSummary(const LedgerFigures *figures);
CopiedText copiedGains(const LedgerFigures *figures, int year);

} // namespace tarnwick
