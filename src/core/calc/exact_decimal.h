// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/numbers.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tarnwick {

// A number of the fee schedule exactly as typed: a whole number of any
// length times a power of ten. The fees of a deal are worked out on these,
// so that 1 % of 1234.50 is 12.345 and rounds to 12.35, where doubles give
// 12.344999... and 12.34.
class ExactDecimal
{
public:
    ExactDecimal() = default;
    // digits (0-9, any length) times 10^exponent, with the sign.
    ExactDecimal(bool negative, std::string digits, std::int64_t exponent);
    explicit ExactDecimal(std::int64_t whole);

    // The number valnum reads from a text, exactly. An "&H" or "&O" number
    // of more than 64 digits (beyond 10^57) is taken as 10^100000: every
    // such number is beyond any fee, band or levy a deal can meet, and
    // converting millions of digits exactly would only cost time.
    static ExactDecimal of(const ValnumDigits &number);

    bool isZero() const { return m_digits.empty(); }
    bool isNegative() const { return m_negative; }

    // This times factor, exactly.
    ExactDecimal times(std::int64_t factor) const;
    ExactDecimal times(const ExactDecimal &factor) const;
    // This times 10^power.
    ExactDecimal shifted(std::int64_t power) const;
    // Rounded half away from zero to a whole number; nullopt when that does
    // not fit 64 bits.
    std::optional<std::int64_t> rounded() const;

    // -1, 0 or 1 as a is below, equal to or above b.
    friend int compare(const ExactDecimal &a, const ExactDecimal &b);
    // Equal values: the digits are kept without leading or trailing zeros.
    friend bool operator==(const ExactDecimal &, const ExactDecimal &) = default;

    // "-125e-4": for messages and tests.
    std::string text() const;

private:
    void normalise();

    bool m_negative = false;
    std::string m_digits; // no leading or trailing zeros; empty for zero
    std::int64_t m_exponent = 0;
};

} // namespace tarnwick
