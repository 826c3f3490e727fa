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
// happens in the printing; empty when the figure cannot be shown.
struct FigureDigits
{
    bool negative = false;
    QString digits;
};

std::optional<FigureDigits> figureDigits(double value, FigureKind kind)
{
    const int decimals = kind == FigureKind::Price ? 3 : 2;
    const double scale = kind == FigureKind::Price ? 1000 : 100;
    // A percentage is the fraction times 100, to two decimals: the fraction
    // scaled by 10000.
    const auto units = rounded(value * scale * (kind == FigureKind::Percentage ? 100 : 1));
    if (!units)
        return std::nullopt;
    QString digits = QString::number(std::fabs(*units), 'f', 0);
    if (digits.size() <= decimals)
        digits = QString(decimals + 1 - digits.size(), QLatin1Char('0')) + digits;
    digits.insert(digits.size() - decimals, QLatin1Char('.'));
    return FigureDigits { *units < 0, digits };
}

} // namespace

QString formatFigure(double value, FigureKind kind, Currency currency)
{
    const auto figure = figureDigits(value, kind);
    if (!figure)
        return QStringLiteral("-");
    const QString sign = figure->negative ? QStringLiteral("-") : QString();
    if (kind == FigureKind::Percentage)
        return sign + figure->digits + QLatin1Char('%');
    return sign + currencySymbol(currency) + figure->digits;
}

QString plainFigure(double value, FigureKind kind)
{
    const auto figure = figureDigits(value, kind);
    if (!figure)
        return QStringLiteral("-");
    return figure->negative ? QLatin1Char('-') + figure->digits : figure->digits;
}

} // namespace tarnwick
