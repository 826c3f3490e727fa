// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The benchmarks' ledger: the deals make_ledger.sh writes, made by the same
// rule in memory (a fixed seed, so the same on every run).
#include "core/ledger/ledger_csv.h"

#include <QDate>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace tarnwick {

// Deals over 15 years, two buys for each sell, a third with typed fees.
inline std::string ledgerCsv(int rows, int securities)
{
    std::mt19937 random(20261213);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<double> price(static_cast<std::size_t>(securities));
    for (double &p : price)
        p = 0.5 + unit(random) * 40;
    std::string csv = ledgerCsvHeader();
    QDate day(2010, 1, 1);
    double days = 0;
    char line[160];
    for (int i = 0; i < rows; ++i) {
        days += unit(random) * 2 * 5475 / rows;
        const std::size_t s = std::size_t(unit(random) * securities);
        price[s] *= 0.97 + unit(random) * 0.06;
        const bool buy = unit(random) < 0.65;
        const double u = unit(random);
        const long units = buy ? long(50 + u * u * 5000) : long(10 + u * u * u * 2000);
        std::string fees = ",,";
        if (unit(random) < 0.33) {
            std::snprintf(
                line, sizeof line, "%.2f,%s,0.00", 5 + unit(random) * 10, buy ? "0.50" : "0.00");
            fees = line;
        }
        std::string date;
        appendDealDate(date, day.addDays(qint64(days)));
        std::snprintf(line, sizeof line, "%s,Security %03zu,%s,%ld,%.4f,%s\n", date.c_str(), s,
            buy ? "buy" : "sell", units, price[s], fees.c_str());
        csv += line;
    }
    return csv;
}

} // namespace tarnwick
