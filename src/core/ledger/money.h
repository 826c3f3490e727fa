// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <string>

namespace tarnwick {

// Money in the ledger is whole pennies (cents), units and prices whole
// millionths: every sum and split is exact, and nothing is ever a binary
// fraction.
using Pennies = std::int64_t;
using Millionths = std::int64_t;

inline constexpr Millionths millionthsPerUnit = 1000000;

// The largest units and price of one deal (a million million), and the
// largest value and fee (ten million million): far beyond any real deal,
// and small enough that a ledger's sums and splits stay exact in 64 and
// 128 bits.
inline constexpr Millionths largestUnits = 1000000000000 * millionthsPerUnit;
inline constexpr Millionths largestPrice = 1000000000000 * millionthsPerUnit;
inline constexpr Pennies largestAmount = 1000000000000000;

// a × b / c rounded half away from zero, worked out exactly (c > 0);
// nullopt when the result does not fit 64 bits.
std::optional<std::int64_t> mulDivRounded(std::int64_t a, std::int64_t b, std::int64_t c);

// The value of a deal: units × price, rounded half away from zero to the
// penny; nullopt beyond largestAmount.
std::optional<Pennies> dealValue(Millionths units, Millionths price);

// Why a text is not a number of the kind asked for.
enum class NumberProblem {
    NotANumber, // not digits with an optional point and more digits
    TooManyDecimals,
    Zero, // asked to be above 0
    TooLarge,
};

struct FixedReading
{
    std::optional<std::int64_t> value; // in units of 10^-decimals
    NumberProblem problem = NumberProblem::NotANumber; // when there is no value
};

// A text of digits with an optional point and more digits ("12", "0.5",
// "007.250"; not "-1", "+1", ".5", "5.", "1e3" or "1,000") as a whole number
// of 10^-decimals; zeros at the end of the fraction do not count as
// decimals. largest is the largest value allowed, in the same units.
FixedReading readFixed(QStringView text, int decimals, std::int64_t largest);

// An amount to the penny: an optional "-", the whole part, ".", two digits;
// never "-0.00".
QString amountText(Pennies amount);
void appendAmount(std::string &out, Pennies amount);

// Sums of many amounts, as a year's totals: 128 bits, which no ledger can
// fill.
__extension__ using PenniesSum = __int128;
void appendAmount(std::string &out, PenniesSum amount);

// Units (or a price) in millionths as a plain decimal: no trailing zeros, no
// trailing point, no exponent ("0.5", "1000", "0.000001").
QString unitsText(Millionths units);
void appendUnits(std::string &out, Millionths units);

// Millionths written with all six decimals ("4.186667", "5.000000"): an
// average cost, already rounded to them.
void appendSixDecimals(std::string &out, Millionths value);

} // namespace tarnwick
