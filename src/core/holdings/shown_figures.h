// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/types.h"
#include "core/ledger/money.h"

#include <QDate>
#include <QString>

#include <cstdint>

namespace tarnwick {

// The ledger's figures as the holdings window shows them, in one form
// throughout: thousands set apart by commas, the schedule's currency symbol
// after any minus sign. They are the exact figures, never rounded again.

// "£1,234.56", "-£100.00", "£0.05".
QString shownAmount(PenniesSum amount, Currency currency);
inline QString shownAmount(Pennies amount, Currency currency)
{
    return shownAmount(PenniesSum(amount), currency);
}
// "1,500", "0.5", "12,345.000001".
QString shownUnits(Millionths units);
// A price per unit, with two decimals at least and six at most: "£4.10",
// "£0.123456", "£1,000.00".
QString shownPrice(Millionths price, Currency currency);
// A price in whole thousandths, as the solver gives it: "£4.229".
QString shownThousandths(std::int32_t k, Currency currency);
// "2024-04-06".
QString shownDate(const QDate &date);

} // namespace tarnwick
