// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/shown_figures.h"

#include "core/ledger/ledger_csv.h"

#include <string>

namespace tarnwick {

namespace {

// A plain decimal ("-1234.5") with its whole part grouped in threes and
// the symbol after the sign.
QString grouped(const std::string &plain, Currency currency)
{
    // An empty string, or one without a leading '-', is taken as not negative, and the digits are
    // then read from the first character.
    const bool negative = !plain.empty() && plain.front() == '-';
    const std::size_t from = negative ? 1 : 0;
    std::size_t point = plain.find('.');
    if (point == std::string::npos)
        point = plain.size();
    QString text;
    if (negative)
        text += QLatin1Char('-');
    text += currencySymbol(currency);
    // A comma goes before each digit that has a multiple of three digits still to come before the
    // point, but never before the first digit: "1234567.5" has its point at 7, so commas go before
    // index 1 and index 4, giving "1,234,567.5".
    for (std::size_t i = from; i < point; ++i) {
        if (i > from && (point - i) % 3 == 0)
            text += QLatin1Char(',');
        text += QLatin1Char(plain[i]);
    }
    // This appends everything from the point on, the point included, or nothing when the text has
    // no point.
    text += QLatin1String(plain.data() + point, qsizetype(plain.size() - point));
    return text;
}

} // namespace

QString shownAmount(PenniesSum amount, Currency currency)
{
    std::string plain;
    appendAmount(plain, amount);
    return grouped(plain, currency);
}

QString shownUnits(Millionths units)
{
    std::string plain;
    appendUnits(plain, units);
    return grouped(plain, Currency::None);
}

QString shownPrice(Millionths price, Currency currency)
{
    std::string plain;
    appendUnits(plain, price);
    // The text is padded to at least two decimals: "4" becomes "4.00" and "4.1" becomes "4.10".
    // Longer decimals are left as appendUnits wrote them.
    const std::size_t point = plain.find('.');
    if (point == std::string::npos)
        plain += ".00";
    else if (plain.size() - point == 2)
        plain += '0';
    return grouped(plain, currency);
}

QString shownThousandths(std::int32_t k, Currency currency)
{
    std::string plain;
    // Thousandths become millionths: 4229 becomes 4229000. Cutting the last three characters off
    // the six-decimal text leaves "4.229".
    appendSixDecimals(plain, Millionths(k) * 1000);
    plain.resize(plain.size() - 3);
    return grouped(plain, currency);
}

QString shownDate(const QDate &date)
{
    return dealDateText(date);
}

} // namespace tarnwick
