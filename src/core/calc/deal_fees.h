// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/exact_decimal.h"
#include "core/calc/types.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

namespace tarnwick {

enum class DealAction { Buy, Sell };

// The three fees of a deal, in pennies (cents).
struct DealFees
{
    std::int64_t commission = 0;
    std::int64_t stampDuty = 0;
    std::int64_t levy = 0;

    friend bool operator==(const DealFees &, const DealFees &) = default;
};

// The largest fee the schedule gives a deal, in pennies: ten million
// million, the largest amount a ledger holds.
inline constexpr std::int64_t largestFee = 1000000000000000;

class DealFeeSchedule;
// A schedule read for the fees of single deals: the schedule, or the
// messages of the rules it breaks.
using ScheduleReading = std::variant<DealFeeSchedule, QString>;

// A fee schedule read for the fees of single deals: the engine's own lines
// for a trade of 1 unit bought and sold at the deal's value, worked out
// exactly on the schedule's typed numbers and each rounded half away from
// zero to the penny. The engine's quirks come along: without a rate a deal
// below the maximum pays the minimum (the flat fee, or the minimum when only
// that is switched on), and from the maximum on the maximum.
class DealFeeSchedule
{
public:
    // The schedule, or the messages of the rules it breaks (the fee panel's
    // own, "Error009: ..."), joined by "; ".
    static ScheduleReading read(const FeeSettings &fees);

    // The fees the schedule charges a deal of this value (in pennies): a
    // buy pays the commission, the stamp duty and the levy when its value is
    // over 10000; a sell the commission and the levy. nullopt with the fee's
    // name in tooLarge when one is more than largestFee (a minimum of 1e300).
    std::optional<DealFees> fees(
        DealAction action, std::int64_t value, QString *tooLarge = nullptr) const;

    // The commission alone.
    std::optional<std::int64_t> commission(std::int64_t value) const;

    friend bool operator==(const DealFeeSchedule &, const DealFeeSchedule &) = default;

private:
    DealFeeSchedule() = default;

    bool m_rate = false;
    ExactDecimal m_commission; // percent
    ExactDecimal m_stamp; // percent
    // The deal values (in pennies) from which on the rate, and then the
    // maximum, is charged: with a rate where it gives the minimum and the
    // maximum, without one both at the maximum.
    std::int64_t m_rateFrom = 0;
    std::int64_t m_maximumFrom = 0;
    std::optional<std::int64_t> m_minimumFee;
    std::optional<std::int64_t> m_maximumFee;
    std::optional<std::int64_t> m_levy;
};

} // namespace tarnwick
