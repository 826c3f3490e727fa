// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/tax_tables.h"

#include <array>

namespace tarnwick {

namespace {

constexpr Pennies pounds(std::int64_t whole)
{
    return whole * 100;
}

// Sources:
// - annual exempt amount (individuals) and the rates on gains other than
//   residential property and carried interest: HMRC, "Capital Gains Tax:
//   rates and allowances" (gov.uk), and the Capital Gains Tax (Annual
//   Exempt Amount) Orders for the years before it lists; 18 % flat from
//   6 April 2008 to 22 June 2010, 18 / 28 % from 23 June 2010 (Finance
//   (No. 2) Act 2010), 10 / 20 % from 6 April 2016 (Finance Act 2016);
// - 18 / 24 % for disposals on or after 30 October 2024: the Autumn Budget
//   of 30 October 2024 (Finance Act 2025, section 7), and HMRC's "Work out
//   your Capital Gains Tax adjustment for the 2024 to 2025 tax year", the
//   adjustment the return asks for because its own calculation charges
//   10 / 20 % for the whole year;
// - basic rate band: the basic rate limit of income tax for the UK outside
//   Scotland, HMRC, "Rates and allowances: Income Tax" (gov.uk), as set by
//   each year's Finance Act;
// - reporting limit: HMRC's notes on the Capital gains summary (SA108):
//   proceeds above four times the annual exempt amount to 2022-23, above
//   50,000 from 2023-24.
// 2025-26 and 2026-27 keep the figures of 2024-25 (the exempt amount and the
// band are frozen).
// clang-format off
constexpr std::array<TaxYearTable, 19> table { {
    // year, annual exempt amount, basic rate band, reporting limit, rates
    // (basic, higher), the day they change, the rates from it, whether the
    // return asks for an adjustment
    { 2008, pounds(9600), pounds(34800), pounds(38400), { 18, 18 }, {}, {}, false },
    { 2009, pounds(10100), pounds(37400), pounds(40400), { 18, 18 }, {}, {}, false },
    { 2010, pounds(10100), pounds(37400), pounds(40400), { 18, 18 },
      { 2010, 6, 23 }, { 18, 28 }, false },
    { 2011, pounds(10600), pounds(35000), pounds(42400), { 18, 28 }, {}, {}, false },
    { 2012, pounds(10600), pounds(34370), pounds(42400), { 18, 28 }, {}, {}, false },
    { 2013, pounds(10900), pounds(32010), pounds(43600), { 18, 28 }, {}, {}, false },
    { 2014, pounds(11000), pounds(31865), pounds(44000), { 18, 28 }, {}, {}, false },
    { 2015, pounds(11100), pounds(31785), pounds(44400), { 18, 28 }, {}, {}, false },
    { 2016, pounds(11100), pounds(32000), pounds(44400), { 10, 20 }, {}, {}, false },
    { 2017, pounds(11300), pounds(33500), pounds(45200), { 10, 20 }, {}, {}, false },
    { 2018, pounds(11700), pounds(34500), pounds(46800), { 10, 20 }, {}, {}, false },
    { 2019, pounds(12000), pounds(37500), pounds(48000), { 10, 20 }, {}, {}, false },
    { 2020, pounds(12300), pounds(37500), pounds(49200), { 10, 20 }, {}, {}, false },
    { 2021, pounds(12300), pounds(37700), pounds(49200), { 10, 20 }, {}, {}, false },
    { 2022, pounds(12300), pounds(37700), pounds(49200), { 10, 20 }, {}, {}, false },
    { 2023, pounds(6000), pounds(37700), pounds(50000), { 10, 20 }, {}, {}, false },
    { 2024, pounds(3000), pounds(37700), pounds(50000), { 10, 20 },
      { 2024, 10, 30 }, { 18, 24 }, true },
    { 2025, pounds(3000), pounds(37700), pounds(50000), { 18, 24 }, {}, {}, false },
    { 2026, pounds(3000), pounds(37700), pounds(50000), { 18, 24 }, {}, {}, false },
} };
// clang-format on

// taxTableFor finds a year by its place.
constexpr bool oneRowAYear()
{
    for (std::size_t i = 1; i < table.size(); ++i) {
        if (table[i].year != table[i - 1].year + 1)
            return false;
    }
    return true;
}
static_assert(oneRowAYear());

} // namespace

std::span<const TaxYearTable> taxTables()
{
    return table;
}

const TaxYearTable *taxTableFor(int year)
{
    if (year < table.front().year)
        return nullptr;
    if (year > table.back().year)
        return &table.back();
    return &table[std::size_t(year - table.front().year)];
}

} // namespace tarnwick
