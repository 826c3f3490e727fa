// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calc/figure_format.h"

#include "core/calc/numbers.h"

#include <cmath>
#include <optional>

namespace tarnwick {

namespace {

// Whole hundredths or thousandths of the value, halves away from zero, as
// roundval rounds, but not limited to 32 bits: below 2^53, where every whole
// number is a double.
std::optional<double> rounded(double scaled)
{
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9007199254740992.0)
        return std::nullopt;
    return roundHalfAway(scaled);
}

} // namespace

namespace {

// The sign and the digits with the point put in, so that no second rounding
// happens in the printing.
struct FigureDigits
{
    bool negative = false;
    QString digits;
};

int decimalsOf(FigureKind kind)
{
    return kind == FigureKind::Price ? 3 : 2;
}

FigureDigits digitsOf(bool negative, QString digits, FigureKind kind)
{
    const int decimals = decimalsOf(kind);
    if (digits.size() <= decimals)
        digits = QString(decimals + 1 - digits.size(), QLatin1Char('0')) + digits;
    digits.insert(digits.size() - decimals, QLatin1Char('.'));
    return FigureDigits { negative, digits };
}

// None when the figure cannot be shown.
std::optional<FigureDigits> figureDigits(double value, FigureKind kind)
{
    const double scale = kind == FigureKind::Price ? 1000 : 100;
    // A percentage is the fraction times 100, to two decimals: the fraction
    // scaled by 10000.
    const auto units = rounded(value * scale * (kind == FigureKind::Percentage ? 100 : 1));
    if (!units)
        return std::nullopt;
    return digitsOf(*units < 0, QString::number(std::fabs(*units), 'f', 0), kind);
}

FigureDigits figureDigits(std::int64_t whole, FigureKind kind)
{
    const std::uint64_t magnitude
        = whole < 0 ? 0 - static_cast<std::uint64_t>(whole) : static_cast<std::uint64_t>(whole);
    return digitsOf(whole < 0, QString::number(magnitude), kind);
}

QString formatted(const std::optional<FigureDigits> &figure, FigureKind kind, Currency currency)
{
    if (!figure)
        return QStringLiteral("-");
    const QString sign = figure->negative ? QStringLiteral("-") : QString();
    if (kind == FigureKind::Percentage)
        return sign + figure->digits + QLatin1Char('%');
    return sign + currencySymbol(currency) + figure->digits;
}

QString plain(const std::optional<FigureDigits> &figure)
{
    if (!figure)
        return QStringLiteral("-");
    return figure->negative ? QLatin1Char('-') + figure->digits : figure->digits;
}

} // namespace

QString formatFigure(double value, FigureKind kind, Currency currency)
{
    return formatted(figureDigits(value, kind), kind, currency);
}

QString plainFigure(double value, FigureKind kind)
{
    return plain(figureDigits(value, kind));
}

QString formatWhole(std::int64_t whole, FigureKind kind, Currency currency)
{
    return formatted(figureDigits(whole, kind), kind, currency);
}

QString plainWhole(std::int64_t whole, FigureKind kind)
{
    return plain(figureDigits(whole, kind));
}

} // namespace tarnwick
