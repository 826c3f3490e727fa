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

QString formatFigure(double value, FigureKind kind, Currency currency)
{
    const int decimals = kind == FigureKind::Price ? 3 : 2;
    const double scale = kind == FigureKind::Price ? 1000 : 100;
    // A percentage is the fraction times 100, to two decimals: the fraction
    // scaled by 10000.
    const auto units = rounded(value * scale * (kind == FigureKind::Percentage ? 100 : 1));
    if (!units)
        return QStringLiteral("-");
    const bool negative = *units < 0;
    // The digits of the magnitude with the point put in, so that no second
    // rounding happens in the printing.
    QString digits = QString::number(std::fabs(*units), 'f', 0);
    if (digits.size() <= decimals)
        digits = QString(decimals + 1 - digits.size(), QLatin1Char('0')) + digits;
    digits.insert(digits.size() - decimals, QLatin1Char('.'));
    const QString sign = negative ? QStringLiteral("-") : QString();
    if (kind == FigureKind::Percentage)
        return sign + digits + QLatin1Char('%');
    return sign + currencySymbol(currency) + digits;
}

} // namespace tarnwick
