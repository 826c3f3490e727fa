// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace tarnwick {

// The leading-number parse used for every number a user types or the
// settings file holds. Blanks, tabs and line feeds are ignored anywhere;
// then an optional sign, digits, an optional "." with digits and an
// optional exponent; reading stops at the first character that does not
// fit ("12abc" is 12, "1,000" is 1); no leading number gives 0. "&H" and
// "&O" start a hexadecimal or octal whole number.
double valnum(QStringView text);

// The number valnum reads, exactly as its digits stand, for arithmetic that
// must not round (a fee to the penny). A decimal number (radix 10) is the
// whole number digits times ten to the power exponent ("12.5e-3" is 125 and
// -4); an "&H" or "&O" number is the whole number digits in base 16 or 8
// (exponent 0). digits holds the digits as read, leading zeros included, and
// is empty where valnum gives 0 for want of a number. An exponent that
// reaches 1000000000 stops growing there, as valnum's does: the value is
// beyond any double by then.
struct ValnumDigits
{
    bool negative = false;
    int radix = 10;
    std::string digits;
    std::int64_t exponent = 0;

    friend bool operator==(const ValnumDigits &, const ValnumDigits &) = default;
};
ValnumDigits valnumDigits(QStringView text);

// Whether valnum reads the whole text as its number: there is a number, and
// nothing but blanks, tabs and line feeds stands beside it ("1 000" is, while
// "1,000", "5x", "six", "" and " " are not).
bool isWholeNumber(QStringView text);

// A number printed unrounded: up to 15 significant digits, "." as the
// point, no separators, no trailing zeros or point, "-" for negatives.
QString numtext(double value);
// The same text written over to, keeping to's storage when it is large
// enough: for runs of many figures.
void numtext(double value, QString &to);

// Rounds half away from zero: the floor of the magnitude, plus one from a
// fraction of a half or more, the sign put back. Exact for every finite x.
inline double roundHalfAway(double x)
{
    const double magnitude = std::fabs(x);
    const double whole = std::floor(magnitude);
    const double r = magnitude - whole < 0.5 ? whole : whole + 1;
    return x < 0 ? -r : r;
}

// Rounds half away from zero to a 32-bit signed whole number; nullopt when
// the result does not fit (or x is not finite).
std::optional<std::int32_t> roundval(double x);

// A whole decimal number: an optional sign, digits and an optional
// fraction, nothing else, so that a mistyped amount is never read as a
// different one ("1,000", "1e3", ".5" and "5." are not numbers); nullopt
// also when the value is not finite. For the amounts of the selling-price
// questions, on the command line and in the windows alike.
std::optional<double> decimalNumber(const QString &text);

} // namespace tarnwick
