// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ledger/money.h"

#include <QDate>

#include <cstdint>
#include <span>

namespace tarnwick {

// The rates of Capital Gains Tax on shares for an individual, in whole per
// cent: on the part of the gains within the unused basic rate band, and on
// the rest.
struct GainsRates
{
    int basic = 0;
    int higher = 0;
};

// A day written as its parts, so that the table stays plain data.
struct CalendarDay
{
    int year = 0;
    int month = 0;
    int day = 0;
};

// The figures of one tax year for an individual resident in the UK, on
// shares and securities.
struct TaxYearTable
{
    int year = 0; // 2024 for 2024-25
    Pennies annualExemptAmount = 0;
    Pennies basicRateBand = 0; // the basic rate limit of income tax
    // Proceeds above which the year's disposals must be reported, whatever
    // the gains.
    Pennies reportingLimit = 0;
    GainsRates rates; // from 6 April; for the whole year when they do not change
    CalendarDay change; // year 0: the rates hold for the whole year
    GainsRates ratesFrom; // for disposals on or after change
    // The tax return works out the whole year at the rates before the
    // change, and asks for the difference as an adjustment.
    bool returnAdjusts = false;

    bool changes() const { return change.year != 0; }
    QDate changeDate() const { return QDate(change.year, change.month, change.day); }
    // The rates that hold at the end of the year.
    GainsRates lastRates() const { return changes() ? ratesFrom : rates; }
};

// Every tax year whose figures are held, earliest first, one row a year.
std::span<const TaxYearTable> taxTables();

// The row of a tax year; for a year after the last row, the last row;
// nullptr before the first.
const TaxYearTable *taxTableFor(int year);

} // namespace tarnwick
