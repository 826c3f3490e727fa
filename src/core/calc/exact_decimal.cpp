// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calc/exact_decimal.h"

#include <algorithm>
#include <vector>

namespace tarnwick {

namespace {

// A 128-bit unsigned type, so that a digit times a 64-bit factor plus its carry, and a 19-digit
// whole number scaled by ten, stay exact.
__extension__ using UWide = unsigned __int128;

// Letters of either case count from 10, so 'b' and 'B' both give 11.
int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

// The decimal digits of a whole number given in base radix: base 10^9 limbs,
// multiplied up digit by digit.
std::string decimalDigits(const std::string &digits, int radix)
{
    // Starting from a single zero limb means digits that are all zeros still come out as "0".
    std::vector<std::uint32_t> limbs { 0 }; // least significant first
    for (const char c : digits) {
        // The new digit enters as the carry into the lowest limb, so each pass works out limbs ×
        // radix + digit; for "1F" in base 16 that gives 1, then 1 × 16 + 15 = 31.
        std::uint64_t carry = static_cast<std::uint64_t>(digitValue(c));
        for (std::uint32_t &limb : limbs) {
            const std::uint64_t v
                = std::uint64_t { limb } * static_cast<std::uint64_t>(radix) + carry;
            limb = static_cast<std::uint32_t>(v % 1000000000);
            carry = v / 1000000000;
        }
        // A carry left over after the top limb becomes a new, more significant limb.
        if (carry > 0)
            limbs.push_back(static_cast<std::uint32_t>(carry));
    }
    std::string text;
    // The most significant limb is written first and bare, and every later limb is padded to nine
    // digits, so limbs 1 and 5 give "1000000005", not "15".
    for (auto limb = limbs.rbegin(); limb != limbs.rend(); ++limb) {
        std::string part = std::to_string(*limb);
        if (!text.empty())
            text.append(9 - part.size(), '0');
        text += part;
    }
    return text;
}

// Decimal digits as limbs of nine, the least significant first.
std::vector<std::uint64_t> limbsOf(const std::string &digits)
{
    std::vector<std::uint64_t> limbs;
    // Nine digits are cut from the right end on each pass, so only the most significant limb can
    // be shorter: "1234567890123" gives 567890123, then 1234.
    for (std::size_t end = digits.size(); end > 0;) {
        const std::size_t begin = end > 9 ? end - 9 : 0;
        std::uint64_t limb = 0;
        for (std::size_t i = begin; i < end; ++i)
            limb = limb * 10 + static_cast<std::uint64_t>(digits[i] - '0');
        limbs.push_back(limb);
        end = begin;
    }
    return limbs;
}

} // namespace

ExactDecimal::ExactDecimal(bool negative, std::string digits, std::int64_t exponent)
    : m_negative(negative)
    , m_digits(std::move(digits))
    , m_exponent(exponent)
{
    // Normalising on every construction gives equal values the same fields, which the defaulted
    // operator== depends on.
    normalise();
}

// Taking the text after the minus sign avoids negating the value, so INT64_MIN is converted as
// well.
ExactDecimal::ExactDecimal(std::int64_t whole)
    : ExactDecimal(
        whole < 0, whole < 0 ? std::to_string(whole).substr(1) : std::to_string(whole), 0)
{ }

ExactDecimal ExactDecimal::of(const ValnumDigits &number)
{
    if (number.radix == 10)
        return ExactDecimal(number.negative, number.digits, number.exponent);
    // A non-decimal number is taken as a whole, non-negative number: its sign and exponent are not
    // used here.
    const std::size_t first = number.digits.find_first_not_of('0');
    if (first == std::string::npos)
        return ExactDecimal();
    if (number.digits.size() - first > 64)
        return ExactDecimal(false, "1", 100000);
    return ExactDecimal(false, decimalDigits(number.digits.substr(first), number.radix), 0);
}

// Trailing zeros move into the exponent ("12300" e0 becomes "123" e2), and zero is stored as empty
// digits, positive, with exponent 0.
void ExactDecimal::normalise()
{
    const std::size_t first = m_digits.find_first_not_of('0');
    if (first == std::string::npos) {
        m_digits.clear();
        m_negative = false;
        m_exponent = 0;
        return;
    }
    const std::size_t last = m_digits.find_last_not_of('0');
    // size - 1 - last is the number of trailing zeros.
    m_exponent += static_cast<std::int64_t>(m_digits.size() - 1 - last);
    m_digits = m_digits.substr(first, last - first + 1);
}

ExactDecimal ExactDecimal::times(std::int64_t factor) const
{
    if (isZero() || factor == 0)
        return ExactDecimal();
    const bool negative = m_negative != (factor < 0);
    // Negating in 128 bits gives the magnitude of any negative factor, INT64_MIN included.
    const UWide f = factor < 0 ? -UWide(factor) : UWide(factor);
    // The final carry is always below the factor and so has at most 19 digits, which the 40 spare
    // places hold.
    std::string product(m_digits.size() + 40, '0');
    UWide carry = 0;
    std::size_t at = product.size();
    for (auto d = m_digits.rbegin(); d != m_digits.rend(); ++d) {
        const UWide v = UWide(*d - '0') * f + carry;
        product[--at] = static_cast<char>('0' + static_cast<int>(v % 10));
        carry = v / 10;
    }
    while (carry > 0) {
        product[--at] = static_cast<char>('0' + static_cast<int>(carry % 10));
        carry /= 10;
    }
    return ExactDecimal(negative, product.substr(at), m_exponent);
}

ExactDecimal ExactDecimal::times(const ExactDecimal &factor) const
{
    if (isZero() || factor.isZero())
        return ExactDecimal();
    // Schoolbook multiplication in limbs of nine digits: a product of two
    // limbs and the carries stay below 2^64.
    const std::vector<std::uint64_t> a = limbsOf(m_digits);
    const std::vector<std::uint64_t> b = limbsOf(factor.m_digits);
    std::vector<std::uint64_t> product(a.size() + b.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.size(); ++j) {
            const std::uint64_t v = product[i + j] + a[i] * b[j] + carry;
            product[i + j] = v % 1000000000;
            carry = v / 1000000000;
        }
        // Earlier rows have not yet written this place, and the carry is below 10^9, so the result
        // is a valid limb.
        product[i + b.size()] += carry;
    }
    std::string digits;
    for (auto limb = product.rbegin(); limb != product.rend(); ++limb) {
        const std::string part = std::to_string(*limb);
        // Every limb is padded to nine digits, the top one included; the constructor then strips
        // the leading zeros.
        digits.append(9 - part.size(), '0');
        digits += part;
    }
    return ExactDecimal(m_negative != factor.m_negative, digits, m_exponent + factor.m_exponent);
}

ExactDecimal ExactDecimal::shifted(std::int64_t power) const
{
    ExactDecimal r = *this;
    // Zero keeps exponent 0 so that it stays equal to ExactDecimal().
    if (!r.isZero())
        r.m_exponent += power;
    return r;
}

std::optional<std::int64_t> ExactDecimal::rounded() const
{
    if (isZero())
        return 0;
    const auto length = static_cast<std::int64_t>(m_digits.size());
    // The number of digits before the point.
    const std::int64_t wholeDigits = length + m_exponent;
    // An int64 has at most 19 digits; a 19-digit value that is still too large is caught after
    // rounding.
    if (wholeDigits > 19)
        return std::nullopt;
    UWide whole = 0;
    for (std::int64_t i = 0; i < wholeDigits; ++i)
        whole = whole * 10 + UWide(i < length ? m_digits[static_cast<std::size_t>(i)] - '0' : 0);
    // The first digit after the point decides: 5 or more is half or more.
    if (wholeDigits >= 0 && wholeDigits < length
        && m_digits[static_cast<std::size_t>(wholeDigits)] >= '5')
        ++whole;
    // This also catches 9223372036854775807.5, which rounds one past INT64_MAX.
    if (whole > UWide(INT64_MAX))
        return std::nullopt;
    const auto magnitude = static_cast<std::int64_t>(whole);
    return m_negative ? -magnitude : magnitude;
}

int compare(const ExactDecimal &a, const ExactDecimal &b)
{
    const int signA = a.isZero() ? 0 : (a.m_negative ? -1 : 1);
    const int signB = b.isZero() ? 0 : (b.m_negative ? -1 : 1);
    if (signA != signB)
        return signA < signB ? -1 : 1;
    if (signA == 0)
        return 0;
    // Magnitudes: the place of the first digit, then the digits.
    int magnitude = 0;
    // Because the digits have no leading zeros, a higher place for the first digit means a larger
    // magnitude: 5e2 (place 3) is above 99e0 (place 2).
    const auto placeA = static_cast<std::int64_t>(a.m_digits.size()) + a.m_exponent;
    const auto placeB = static_cast<std::int64_t>(b.m_digits.size()) + b.m_exponent;
    if (placeA != placeB) {
        magnitude = placeA < placeB ? -1 : 1;
    } else {
        // At the same place the shared prefix decides; if that ties, the longer one has further
        // non-zero digits and is larger, as 1.25 is above 1.2.
        const int c = a.m_digits.compare(0, std::min(a.m_digits.size(), b.m_digits.size()),
            b.m_digits, 0, std::min(a.m_digits.size(), b.m_digits.size()));
        if (c != 0)
            magnitude = c < 0 ? -1 : 1;
        else if (a.m_digits.size() != b.m_digits.size())
            magnitude = a.m_digits.size() < b.m_digits.size() ? -1 : 1;
    }
    // Among negatives, the larger magnitude is the smaller value.
    return signA < 0 ? -magnitude : magnitude;
}

std::string ExactDecimal::text() const
{
    if (isZero())
        return "0";
    return (m_negative ? "-" : "") + m_digits + "e" + std::to_string(m_exponent);
}

} // namespace tarnwick
