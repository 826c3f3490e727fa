#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes a ledger CSV of ROWS deals over SECURITIES securities to standard
# output, the same on every run (fixed seed): from 2010 on, about two buys
# for each sell, so that every security is held and sold across the years,
# with same-day and 30-day matches along the way; a third of the rows have
# their fees typed, the rest leave them to the schedule.
#
# Usage: benchmarks/make_ledger.sh ROWS [SECURITIES] > ledger.csv
set -euo pipefail
rows=${1:?usage: make_ledger.sh ROWS [SECURITIES]}
securities=${2:-200}
awk -v rows="$rows" -v securities="$securities" 'BEGIN {
    srand(20261213)
    printf "date,security,action,units,price,commission,stamp_duty,levy\r\n"
    # Each security has its own price, which wanders.
    for (s = 0; s < securities; s++) price[s] = 0.5 + rand() * 40
    # The deals spread over 15 years, in date order.
    day = 0
    for (i = 0; i < rows; i++) {
        day += rand() * 2 * 5475 / rows
        t = 1262304000 + int(day) * 86400   # 2010-01-01
        date = strftime("%Y-%m-%d", t, 1)
        s = int(rand() * securities)
        price[s] *= 0.97 + rand() * 0.06
        action = rand() < 0.65 ? "buy" : "sell"
        units = action == "buy" ? int(50 + rand() ^ 2 * 5000) : int(10 + rand() ^ 3 * 2000)
        if (rand() < 0.05) units += sprintf("%.2f", rand())
        fees = ",,"
        if (rand() < 0.33) fees = sprintf("%.2f,%s,0.00", 5 + rand() * 10, action == "buy" ? "0.50" : "0.00")
        printf "%s,Security %03d,%s,%s,%.4f,%s\r\n", date, s, action, units, price[s], fees
    }
}'
