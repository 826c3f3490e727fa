// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/deal_fees.h"
#include "core/calc/types.h"

#include <cstdint>
#include <optional>

namespace tarnwick {

// A trade's figures to the penny by the ledger's rule for one deal: the
// purchase and the sale each a deal whose value is units times price
// rounded to the penny and whose fees are the schedule's for that value
// (DealFeeSchedule), each exact and rounded half away from zero. Every sum
// is of those pennies, so that the figures shown add up and the purchase
// costs what the ledger records for it. Amounts are in pennies.
struct PennyFigures
{
    std::int64_t purchaseValue = 0;
    DealFees purchaseFees;
    std::int64_t saleValue = 0;
    DealFees saleFees;

    std::int64_t amountRisked() const
    {
        return purchaseValue + purchaseFees.commission + purchaseFees.stampDuty + purchaseFees.levy;
    }
    std::int64_t recovered() const
    {
        return saleValue - saleFees.commission - saleFees.stampDuty - saleFees.levy;
    }
    std::int64_t fees() const
    {
        return purchaseFees.commission + purchaseFees.stampDuty + purchaseFees.levy
            + saleFees.commission + saleFees.stampDuty + saleFees.levy;
    }
    std::int64_t levy() const { return purchaseFees.levy + saleFees.levy; }
    std::int64_t netProfit() const { return recovered() - amountRisked(); }
    // Net profit as a share of the amount risked, in hundredths of a
    // percent rounded half away from zero; none when nothing was risked.
    std::optional<std::int64_t> margin() const;
};

// The figures of the trade's three texts (read as valnum reads them,
// exactly) under the schedule; none when a value or a fee is beyond what a
// deal can hold. For a trade the request has calculated.
std::optional<PennyFigures> pennyFigures(const DealFeeSchedule &schedule, const TradeTexts &trade);

} // namespace tarnwick
