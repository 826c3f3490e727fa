// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/statements/statement_reader.h"

#include <QString>

#include <array>
#include <cstdint>

namespace tarnwick {

// What a statement's rows are: deals, rows that are not deals by kind, and
// rows that cannot be read.
struct StatementCounts
{
    std::int64_t deals = 0;
    std::array<std::int64_t, rowKindCount> notDeals {};
    std::int64_t problems = 0;

    void add(const StatementRow &row);
    std::int64_t notDealTotal() const;

    friend bool operator==(const StatementCounts &, const StatementCounts &) = default;
};

// The summary line: "14 deals imported; 23 rows are not deals: 12
// dividends, 8 deposits, 3 fees", the kinds in their order, those with none
// left out; "; 2 rows cannot be read" after them where some cannot. Without
// imported the deals are only counted ("14 deals; ..."), as before an import
// or where rows that cannot be read stop it.
QString statementSummary(const StatementCounts &counts, bool imported);

} // namespace tarnwick
