// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/money.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace tarnwick {

namespace {

// A signed 128-bit integer holds the product of any two 64-bit values, and the unsigned one holds
// their magnitudes; __extension__ keeps the GNU type from drawing a pedantic warning.
__extension__ using Wide = __int128;
__extension__ using UWide = unsigned __int128;

// Every part of the ledger's arithmetic goes through these two: a product
// of two 64-bit numbers always fits 128 bits.
std::optional<std::int64_t> narrowed(Wide v)
{
    if (v > INT64_MAX || v < INT64_MIN)
        return std::nullopt;
    return static_cast<std::int64_t>(v);
}

UWide magnitude(std::int64_t v)
{
    // The negation is done in 128 bits, so INT64_MIN gives 2^63 rather than overflowing.
    return v < 0 ? UWide(-(Wide(v))) : UWide(v);
}

void appendDigits(std::string &out, std::uint64_t v)
{
    // 24 chars hold the 20 digits of the largest 64-bit value.
    std::array<char, 24> buf;
    const auto end = std::to_chars(buf.data(), buf.data() + buf.size(), v).ptr;
    out.append(buf.data(), end);
}

} // namespace

std::optional<std::int64_t> mulDivRounded(std::int64_t a, std::int64_t b, std::int64_t c)
{
    if (c <= 0)
        return std::nullopt;
    // The sign is worked out apart from the magnitudes, so rounding acts on the magnitude and is
    // the same both ways: -3 × 1 / 2 gives magnitude 1 with remainder 1, rounded up to 2, then -2.
    const bool negative = (a < 0) != (b < 0) && a != 0 && b != 0;
    const UWide product = magnitude(a) * magnitude(b);
    const UWide divisor = UWide(c);
    UWide quotient = product / divisor;
    // Half away from zero: a remainder of half the divisor or more rounds
    // the magnitude up.
    if ((product % divisor) * 2 >= divisor)
        ++quotient;
    return narrowed(negative ? -Wide(quotient) : Wide(quotient));
}

std::optional<Pennies> dealValue(Millionths units, Millionths price)
{
    // Millionths times millionths are 10^-12; pennies are 10^-2.
    const auto value = mulDivRounded(units, price, 10000000000);
    // Negative units or prices give a negative value, refused here like a too-large one.
    if (!value || *value > largestAmount || *value < 0)
        return std::nullopt;
    return value;
}

FixedReading readFixed(QStringView text, int decimals, std::int64_t largest)
{
    // The reading starts as NotANumber, so every early return without a value reports that
    // problem.
    FixedReading reading;
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto isDigit = [&](qsizetype at) { return text[at] >= u'0' && text[at] <= u'9'; };
    // The whole part stops growing once it is too large, so that any number
    // of digits is read without overflow.
    const UWide tooLarge = UWide(largest) + 1;
    UWide whole = 0;
    const qsizetype firstDigit = i;
    for (; i < n && isDigit(i); ++i)
        whole = std::min(whole * 10 + UWide(text[i].unicode() - u'0'), tooLarge);
    // No digit before any point: "-1", ".5" and "" are not numbers.
    if (i == firstDigit)
        return reading;
    UWide fraction = 0;
    int fractionDigits = 0;
    bool extra = false;
    if (i < n && text[i] == u'.') {
        ++i;
        const qsizetype firstDecimal = i;
        // First finds the last non-zero decimal, so that the trailing zeros after it are skipped
        // and not counted against decimals.
        qsizetype lastNonZero = -1;
        for (qsizetype j = i; j < n && isDigit(j); ++j) {
            if (text[j] != u'0')
                lastNonZero = j;
        }
        for (; i < n && isDigit(i); ++i) {
            // Only digits up to the last non-zero one are kept; past decimals of them, the text is
            // marked as having too many. With two decimals, "007.250" keeps 25, but "1.234" is too
            // precise.
            if (lastNonZero >= 0 && i <= lastNonZero) {
                if (fractionDigits == decimals) {
                    extra = true;
                    continue;
                }
                fraction = fraction * 10 + UWide(text[i].unicode() - u'0');
                ++fractionDigits;
            }
        }
        // A point with no digits after it, as in "5.", is not a number.
        if (i == firstDecimal)
            return reading;
    }
    if (i != n)
        return reading;
    if (extra) {
        reading.problem = NumberProblem::TooManyDecimals;
        return reading;
    }
    // Pads the fraction to the full count: "0.5" with six decimals gives 5, then 500000.
    for (int d = fractionDigits; d < decimals; ++d)
        fraction *= 10;
    UWide scale = 1;
    for (int d = 0; d < decimals; ++d)
        scale *= 10;
    // A saturated whole part skips the multiplication, so it cannot overflow.
    const UWide value = whole >= tooLarge ? tooLarge : whole * scale + fraction;
    if (value >= tooLarge) {
        reading.problem = NumberProblem::TooLarge;
        return reading;
    }
    // A zero value is still returned, with Zero as its problem, so a caller that allows zero can
    // take it.
    if (value == 0)
        reading.problem = NumberProblem::Zero;
    reading.value = static_cast<std::int64_t>(value);
    return reading;
}

void appendAmount(std::string &out, PenniesSum amount)
{
    if (amount < 0)
        out.push_back('-');
    // Negating in unsigned 128 bits also covers the most negative sum.
    UWide m = amount < 0 ? -UWide(amount) : UWide(amount);
    // The digits from the last: at least three, for "0.05".
    std::array<char, 48> buf;
    std::size_t at = buf.size();
    int written = 0;
    do {
        // The point goes in after two digits, and the loop writes at least three, so 5 gives
        // "0.05" and 0 gives "0.00" without a sign.
        if (written == 2)
            buf[--at] = '.';
        buf[--at] = static_cast<char>('0' + static_cast<int>(m % 10));
        m /= 10;
        ++written;
    } while (m > 0 || written < 3);
    out.append(buf.data() + at, buf.size() - at);
}

void appendAmount(std::string &out, Pennies amount)
{
    // The same digits as the sum's, without 128-bit divisions: a gains row
    // writes four amounts.
    if (amount < 0)
        out.push_back('-');
    // The magnitude of any 64-bit value fits 64 unsigned bits; 5 writes "0", ".", "0", "5".
    const auto m = static_cast<std::uint64_t>(magnitude(amount));
    appendDigits(out, m / 100);
    out.push_back('.');
    out.push_back(static_cast<char>('0' + m / 10 % 10));
    out.push_back(static_cast<char>('0' + m % 10));
}

QString amountText(Pennies amount)
{
    std::string text;
    appendAmount(text, amount);
    // The text is only digits, "-" and ".", so Latin-1 is exact.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

void appendUnits(std::string &out, Millionths units)
{
    if (units < 0)
        out.push_back('-');
    const auto m = static_cast<std::uint64_t>(magnitude(units));
    appendDigits(out, m / millionthsPerUnit);
    std::uint64_t fraction = m % millionthsPerUnit;
    if (fraction == 0)
        return;
    // Trailing zeros of the fraction are dropped and the rest written with its leading zeros:
    // 500000 gives ".5", 1 gives ".000001".
    int digits = 6;
    while (fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    out.push_back('.');
    std::array<char, 8> buf;
    for (int d = digits - 1; d >= 0; --d) {
        buf[static_cast<std::size_t>(d)] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    out.append(buf.data(), static_cast<std::size_t>(digits));
}

QString unitsText(Millionths units)
{
    std::string text;
    appendUnits(text, units);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

void appendSixDecimals(std::string &out, Millionths value)
{
    if (value < 0)
        out.push_back('-');
    const auto m = static_cast<std::uint64_t>(magnitude(value));
    appendDigits(out, m / millionthsPerUnit);
    out.push_back('.');
    std::uint64_t fraction = m % millionthsPerUnit;
    std::array<char, 6> buf;
    // All six decimals are filled from the right, keeping leading zeros: 500000 gives "0.500000".
    for (int d = 5; d >= 0; --d) {
        buf[static_cast<std::size_t>(d)] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    out.append(buf.data(), buf.size());
}

} // namespace tarnwick
