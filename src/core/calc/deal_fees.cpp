// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calc/deal_fees.h"

#include "core/calc/request.h"

#include <limits>

namespace tarnwick {

namespace {

ExactDecimal exactOf(bool on, const QString &text, std::int64_t otherwise = 0)
{
    return on ? ExactDecimal::of(valnumDigits(text)) : ExactDecimal(otherwise);
}

// The least value v (in pennies) for which reached(v) holds, reached being
// false up to some value and true from there on; the largest 64-bit value
// when it never holds.
template <typename Reached> std::int64_t firstReached(Reached reached)
{
    std::int64_t lo = 0;
    std::int64_t hi = std::numeric_limits<std::int64_t>::max();
    if (!reached(hi))
        return hi;
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (reached(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

std::optional<std::int64_t> asFee(std::optional<std::int64_t> pennies)
{
    if (!pennies || *pennies > largestFee)
        return std::nullopt;
    return *pennies < 0 ? 0 : *pennies;
}

// percent of value pennies, in pennies.
std::optional<std::int64_t> percentOf(const ExactDecimal &percent, std::int64_t value)
{
    return asFee(percent.times(value).shifted(-2).rounded());
}

constexpr std::int64_t levyThreshold = 1000000; // 10000.00: a deal of more pays the levy

} // namespace

ScheduleReading DealFeeSchedule::read(const FeeSettings &fees)
{
    // The panel's own rules, as a request checks them; the trade's three
    // numbers are any that pass theirs.
    const std::vector<ValidationError> errors = validate(findvals(fees, 1, 1, 1));
    if (!errors.empty())
        return errorMessages(errors).join(QStringLiteral("; "));

    // findvals' choices, on the exact numbers: the flat fee wins over the
    // minimum; a maximum switched off is 99999999999; a rate switched on is
    // not 0, or the rules above would have failed.
    DealFeeSchedule s;
    s.m_rate = fees.chkCommission;
    s.m_commission = exactOf(fees.chkCommission, fees.txtCommission);
    const ExactDecimal minimum
        = fees.chkFlat ? exactOf(true, fees.txtFlat) : exactOf(fees.chkMin, fees.txtMin);
    const ExactDecimal maximum = exactOf(fees.chkMax, fees.txtMax, 99999999999);
    s.m_stamp = exactOf(fees.chkStamp, fees.txtStamp);
    const ExactDecimal ptm = exactOf(fees.chkPTM, fees.txtPTM);

    if (s.m_rate) {
        // The engine's bands are (minimum / rate) × 100 and (maximum / rate)
        // × 100; a value v in pennies lies below one when v × rate is below
        // 10000 × the fee.
        const auto from = [&](const ExactDecimal &fee) {
            const ExactDecimal bound = fee.times(10000);
            return firstReached(
                [&](std::int64_t v) { return compare(s.m_commission.times(v), bound) >= 0; });
        };
        s.m_rateFrom = from(minimum);
        s.m_maximumFrom = from(maximum);
    } else {
        const ExactDecimal bound = maximum.times(100);
        s.m_rateFrom = s.m_maximumFrom
            = firstReached([&](std::int64_t v) { return compare(ExactDecimal(v), bound) >= 0; });
    }
    s.m_minimumFee = asFee(minimum.times(100).rounded());
    s.m_maximumFee = asFee(maximum.times(100).rounded());
    // The levy is typed in pence (cents): a whole number of pennies after
    // rounding.
    s.m_levy = asFee(ptm.rounded());
    return s;
}

std::optional<std::int64_t> DealFeeSchedule::commission(std::int64_t value) const
{
    if (value < m_rateFrom)
        return m_minimumFee;
    if (value < m_maximumFrom)
        return percentOf(m_commission, value);
    return m_maximumFee;
}

std::optional<DealFees> DealFeeSchedule::fees(
    DealAction action, std::int64_t value, QString *tooLarge) const
{
    const auto failed = [&](const char *name) {
        if (tooLarge)
            *tooLarge = QString::fromLatin1(name);
        return std::nullopt;
    };
    DealFees f;
    const auto commission = this->commission(value);
    if (!commission)
        return failed("commission");
    f.commission = *commission;
    if (action == DealAction::Buy) {
        const auto stamp = percentOf(m_stamp, value);
        if (!stamp)
            return failed("stamp_duty");
        f.stampDuty = *stamp;
    }
    if (value > levyThreshold) {
        if (!m_levy)
            return failed("levy");
        f.levy = *m_levy;
    }
    return f;
}

} // namespace tarnwick
