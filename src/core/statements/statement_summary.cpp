// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/statements/statement_summary.h"

#include <QStringList>

namespace tarnwick {

// Each row adds to exactly one of the three tallies, chosen by its outcome. A not-deal row is
// counted under its kind, using the kind's enum value as the index, so that value must be below
// rowKindCount.
void StatementCounts::add(const StatementRow &row)
{
    switch (row.outcome) {
    case RowOutcome::Deal:
        ++deals;
        break;
    case RowOutcome::NotDeal:
        ++notDeals[std::size_t(row.kind)];
        break;
    case RowOutcome::Problem:
        ++problems;
        break;
    }
}

std::int64_t StatementCounts::notDealTotal() const
{
    std::int64_t total = 0;
    for (const std::int64_t n : notDeals)
        total += n;
    return total;
}

QString statementSummary(const StatementCounts &counts, bool imported)
{
    // The singular "deal" is used only when deals is exactly 1, so zero reads "0 deals".
    QString text = QStringLiteral("%1 %2")
                       .arg(counts.deals)
                       .arg(counts.deals == 1 ? QStringLiteral("deal") : QStringLiteral("deals"));
    if (imported)
        text += QStringLiteral(" imported");
    // rows is the sum over all kinds. For example, notDeals {2, 0, 1} gives rows 3 and two entries
    // in kinds, since a kind with zero rows is skipped.
    if (const std::int64_t rows = counts.notDealTotal(); rows > 0) {
        QStringList kinds;
        for (int k = 0; k < rowKindCount; ++k) {
            const std::int64_t n = counts.notDeals[std::size_t(k)];
            if (n > 0)
                kinds << QStringLiteral("%1 %2").arg(n).arg(
                    QString::fromLatin1(rowKindWord(RowKind(k), n != 1)));
        }
        // The singular wording is used only when exactly one row is not a deal; the problems count
        // below follows the same rule.
        text += rows == 1 ? QStringLiteral("; 1 row is not a deal: ")
                          : QStringLiteral("; %1 rows are not deals: ").arg(rows);
        text += kinds.join(QStringLiteral(", "));
    }
    if (counts.problems > 0)
        text += counts.problems == 1
            ? QStringLiteral("; 1 row cannot be read")
            : QStringLiteral("; %1 rows cannot be read").arg(counts.problems);
    return text;
}

} // namespace tarnwick
