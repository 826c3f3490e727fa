// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/gains_exports.h"

#include <string>

namespace tarnwick {

// The header is always written. A row follows for each tax year of the matched figures, in the
// order they hold them.
QByteArray summaryCsv(const LedgerFigures *figures)
{
    std::string csv = gainsSummaryCsvHeader();
    if (figures && figures->matched) {
        for (const TaxYearTotals &t : figures->matched->years)
            appendGainsSummaryRow(csv, t);
    }
    return QByteArray::fromStdString(csv);
}

// disposalsOfYear gives the indexes, into the matching's disposals, of those made in the year.
QByteArray yearGainsCsv(const LedgerFigures *figures, int year)
{
    std::string csv = gainsCsvHeader();
    if (figures && figures->matched) {
        const Matching &matching = figures->matched->matching;
        for (const std::size_t i : disposalsOfYear(matching, year))
            appendGainsRow(csv, matching, matching.disposals[i]);
    }
    return QByteArray::fromStdString(csv);
}

// The CSV bytes are read back as UTF-8 for the clipboard, and the status line says what was
// copied.
CopiedText copiedSummary(const LedgerFigures *figures)
{
    return { QString::fromUtf8(summaryCsv(figures)),
        QStringLiteral("Copied the summary of the tax years as CSV") };
}

CopiedText copiedGains(const LedgerFigures *figures, int year)
{
    return { QString::fromUtf8(yearGainsCsv(figures, year)),
        QStringLiteral("Copied the gains of %1 as CSV").arg(taxYearText(year)) };
}

} // namespace tarnwick
