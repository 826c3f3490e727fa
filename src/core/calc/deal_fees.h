// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/exact_decimal.h"
#include "core/calc/types.h"
#include "core/ledger/deal.h"

#include <QString>

#include <optional>
#include <variant>

namespace tarnwick {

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
    static std::variant<DealFeeSchedule, QString> read(const FeeSettings &fees);

    // The fees the schedule charges a deal of this value: a buy pays the
    // commission, the stamp duty and the levy when its value is over 10000;
    // a sell the commission and the levy. nullopt with the fee's name in
    // tooLarge when one does not fit a fee (a minimum of 1e300).
    std::optional<DealFees> fees(
        DealAction action, Pennies value, QString *tooLarge = nullptr) const;

    // The commission alone.
    std::optional<Pennies> commission(Pennies value) const;

private:
    DealFeeSchedule() = default;

    bool m_rate = false;
    ExactDecimal m_commission; // percent
    ExactDecimal m_stamp; // percent
    // The deal values (in pennies) from which on the rate, and then the
    // maximum, is charged: with a rate where it gives the minimum and the
    // maximum, without one both at the maximum.
    Pennies m_rateFrom = 0;
    Pennies m_maximumFrom = 0;
    std::optional<Pennies> m_minimumFee;
    std::optional<Pennies> m_maximumFee;
    std::optional<Pennies> m_levy;
};

// A deal entry's fees: each one typed kept as typed, each one left empty
// worked out from the schedule (which may be null when the entry has all
// three). nullopt, with the reason, when an empty fee cannot be worked out.
std::optional<DealFees> dealFees(
    const DealEntry &entry, const DealFeeSchedule *schedule, QString &reason);

// The deal an entry records: its fees completed as dealFees gives them.
std::optional<Deal> recordedDeal(
    const DealEntry &entry, const DealFeeSchedule *schedule, QString &reason);

} // namespace tarnwick
