// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calc/penny_figures.h"

#include "core/calc/exact_decimal.h"
#include "core/calc/numbers.h"

namespace tarnwick {

namespace {

// Units times a price, to the penny: nullopt beyond the largest value of a
// deal.
std::optional<std::int64_t> valueOf(const QString &units, const QString &price)
{
    // Units and price multiply exactly as their digits stand, and shifting two places puts the
    // product in pennies before the one rounding: 3 units at 1.25 give 375.
    const auto value = ExactDecimal::of(valnumDigits(units))
                           .times(ExactDecimal::of(valnumDigits(price)))
                           .shifted(2)
                           .rounded();
    // A product that cannot round, is negative or exceeds largestFee gives none.
    if (!value || *value < 0 || *value > largestFee)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<std::int64_t> PennyFigures::margin() const
{
    const std::int64_t risked = amountRisked();
    // No amount risked gives no margin rather than a division by zero.
    if (risked <= 0)
        return std::nullopt;
    // netProfit / risked × 10000, exactly: both below 2^53, so the product
    // fits 128 bits with room over.
    __extension__ using Wide = __int128;
    const Wide scaled = Wide(netProfit()) * 10000;
    const Wide magnitude = scaled < 0 ? -scaled : scaled;
    Wide whole = magnitude / risked;
    // A remainder of half the divisor or more rounds the magnitude up: 1 penny of profit on 3
    // risked gives 10000 / 3 = 3333 remainder 1, and 2 < 3 keeps 3333 (33.33%).
    if ((magnitude % risked) * 2 >= risked)
        ++whole;
    return static_cast<std::int64_t>(scaled < 0 ? -whole : whole);
}

std::optional<PennyFigures> pennyFigures(const DealFeeSchedule &schedule, const TradeTexts &trade)
{
    const auto purchaseValue = valueOf(trade.units, trade.initial);
    const auto saleValue = valueOf(trade.units, trade.selling);
    if (!purchaseValue || !saleValue)
        return std::nullopt;
    // Each deal's fees come from its rounded penny value.
    const auto purchaseFees = schedule.fees(DealAction::Buy, *purchaseValue);
    const auto saleFees = schedule.fees(DealAction::Sell, *saleValue);
    if (!purchaseFees || !saleFees)
        return std::nullopt;
    return PennyFigures { *purchaseValue, *purchaseFees, *saleValue, *saleFees };
}

} // namespace tarnwick
