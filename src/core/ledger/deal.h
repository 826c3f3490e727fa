// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/deal_fees.h"
#include "core/ledger/money.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarnwick {

static_assert(largestFee == largestAmount);

// The three fees of a deal, in the order the form and the CSV give them.
enum class FeeKind { Commission, StampDuty, Levy };

// One transaction of the ledger, with its fees as recorded: typed from the
// contract note or worked out from the schedule when it was entered, and
// never changed by a later schedule.
struct Deal
{
    QDate date;
    QString security; // trimmed, 1 to 100 characters, compared exactly
    DealAction action = DealAction::Buy;
    Millionths units = 0; // above 0
    Millionths price = 0; // per unit, above 0
    DealFees fees;

    friend bool operator==(const Deal &, const Deal &) = default;
};

// A deal as typed or read from a CSV row: a fee left empty is worked out
// from the schedule (see dealFees in ledger_import.h) before it is recorded.
struct DealEntry
{
    QDate date;
    QString security;
    DealAction action = DealAction::Buy;
    Millionths units = 0;
    Millionths price = 0;
    std::optional<Pennies> commission;
    std::optional<Pennies> stampDuty;
    std::optional<Pennies> levy;

    bool needsSchedule() const { return !commission || !stampDuty || !levy; }

    friend bool operator==(const DealEntry &, const DealEntry &) = default;
};

// The entry of a recorded deal, every fee as recorded.
inline DealEntry entryOf(const Deal &deal)
{
    return DealEntry { deal.date, deal.security, deal.action, deal.units, deal.price,
        deal.fees.commission, deal.fees.stampDuty, deal.fees.levy };
}

// What a deal costs or brings: the value (units × price to the penny) and
// the three fees. Cost of a buy = value + all three fees; the disposal
// costs of a sell = its three fees (a sell pays no stamp duty unless one
// is typed).
inline Pennies feeTotal(const DealFees &fees)
{
    return fees.commission + fees.stampDuty + fees.levy;
}

// The most characters a security's name may have.
inline constexpr int securityLength = 100;

} // namespace tarnwick
