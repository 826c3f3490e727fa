#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes ROWS varied trades as CSV (CR LF) to standard output, the same on
# every run (fixed seed): about 80 % valid trades across the commission
# bands, with and without the levy, and the rest spread over the texts that
# fail or read oddly: blanks and "1,500" in the units, missing, zero and
# negative prices, letters, "&H" numbers, exponents, values too large to
# calculate, and a few malformed rows (a stray quote).
#
# Usage: benchmarks/make_trades.sh ROWS > trades.csv
set -euo pipefail
rows=${1:?usage: make_trades.sh ROWS}
awk -v rows="$rows" 'BEGIN {
    srand(20261213)
    printf "units,purchase,selling\r\n"
    for (i = 0; i < rows; i++) {
        units = int(1 + rand() ^ 3 * 50000)
        d = 2 + int(rand() * 3)
        p = 0.01 + rand() * 50
        buy = sprintf("%.*f", d, p)
        sell = sprintf("%.*f", d, p * (0.7 + rand() * 0.6))
        r = rand()
        if (r < 0.80)      row = units "," buy "," sell
        else if (r < 0.83) row = "\" " units " \"," buy "," sell
        else if (r < 0.85) row = "\"1,500\"," buy "," sell
        else if (r < 0.87) row = units ",," sell
        else if (r < 0.88) row = units "," buy ","
        else if (r < 0.90) row = "-" units "," buy "," sell
        else if (r < 0.91) row = units ",0," sell
        else if (r < 0.92) row = units "," buy ",-" sell
        else if (r < 0.94) row = "abc," buy ",12abc"
        else if (r < 0.95) row = "&H1F4," buy "," sell
        else if (r < 0.97) row = units ",1e300," sell
        else if (r < 0.999) row = units "," sprintf("%.2fE1", p / 10) "," sell
        else               row = units ",\"" buy "\"x," sell
        printf "%s\r\n", row
    }
}'
