// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ledger/money.h"
#include "core/statements/statement_mapping.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace tarnwick {

// Units and prices of a statement: whole 10^-10 of a unit or of a pound,
// exact, since brokers write fractional shares with up to 10 decimals.
using TenBillionths = std::int64_t;
inline constexpr TenBillionths tenBillionthsPerUnit = 10000000000;

// The most units, and the highest price in pounds, a statement row may
// have: 900 million, so that 64 bits hold them, and units times price
// (10^-20 of a pound) stays exact in 128.
inline constexpr std::int64_t largestStatementWhole = 900000000;
inline constexpr TenBillionths largestStatementUnits = largestStatementWhole * tenBillionthsPerUnit;

// Units or a price as a plain decimal: no trailing zeros, no trailing
// point ("0.0000000001", "12.705", "4563").
QString tenBillionthsText(TenBillionths value);

// A statement's date, in the mapping's order, day and month with two
// digits; with a time after it (a space or "T", hh:mm, optional seconds and
// their fraction, and an optional zone "Z" or "+01:00") where the mapping
// says so. A time with a zone is a moment, and the date is the one in the
// UK at that moment; a time without one leaves the date as written.
// nullopt and the reason ("31/02/2024 is not a date") when it is not one.
std::optional<QDate> readStatementDate(
    QStringView text, DateOrder order, bool withTime, QString &reason);

// The date in the UK at a moment given in UTC: an hour later in British
// Summer Time, from 01:00 UTC on the last Sunday of March to 01:00 UTC on
// the last Sunday of October.
QDate ukDate(const QDate &utcDate, int utcMinuteOfDay);

// A number as statements write it: an optional sign, digits (in groups of
// three between commas where separators are allowed: "4,563"), an optional
// point with decimals. The reading is of the magnitude (readFixed's units
// and problems); negative tells the sign.
struct StatementNumber
{
    FixedReading reading;
    bool negative = false;
};
StatementNumber readStatementNumber(
    QStringView text, int decimals, std::int64_t largest, bool separators);

// An ISIN: two letters, nine letters or digits, and a check digit that
// agrees with them.
bool isIsin(QStringView text);

// The security's name in a description "<name> <quantity> @ <price>": the
// text before the quantity; the whole text when it is not of that form.
QStringView nameBeforeQuantity(QStringView description);

} // namespace tarnwick
