#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every output of tarnwick-calc on the same generated inputs, stored so that
two builds can be compared byte for byte with `diff -r`.

    tests/tools/output_snapshot.py BUILD_DIR OUT_DIR [--ledgers N] [--seed S]
    diff -r OUT_BEFORE OUT_AFTER

Each case stores its standard output, standard error and exit status. The
inputs (random ledgers with typed and empty fees, sales of more than is held,
several schedules, trades at the edges) are made from the seed, so that two
runs with one seed see the same bytes. A ledger database is made by the build
under test (--import), then read back by every ledger command.
"""
import argparse
import os
import random
import re
import shutil
import subprocess
import sys

# Commission %, minimum, maximum, stamp duty %, levy, flat fee; six switches
# (commission, minimum, maximum, stamp duty, levy, flat); the currency.
SCHEDULES = {
    "default": ("1.00", "11.99", "39.99", "0.5", "25", "12", "1", "1", "1", "1", "1", "0", b"\xa3"),
    "flat": ("1.00", "11.99", "39.99", "0.5", "1", "9.95", "0", "0", "0", "1", "1", "1", b"\xa3"),
    "nofees": ("1.00", "11.99", "39.99", "0.5", "25", "12", "0", "0", "0", "0", "0", "0", b"\xa3"),
    "rate": ("0.35", "5", "75.5", "0.5", "1.5", "12", "1", "1", "1", "1", "1", "0", b"$"),
    "odd": ("2.125", "0.01", "1000", "1.25", "0.995", "3.333", "1", "0", "1", "1", "0", "0", b"\xa3"),
}

SECURITIES = ["Lobster plc", "Mesopotamia plc", "Acme, Inc.", 'Quote "Q" Ltd', "Zed", "Ünïcode Co",
              "penny share"]


def schedule_bytes(values):
    lines = [v.encode("ascii") if isinstance(v, str) else v for v in values]
    return b"".join(line + b"\r\n" for line in lines) + b"\r\n" * 8


def csv_field(text):
    if any(c in text for c in ',"\r\n'):
        return '"' + text.replace('"', '""') + '"'
    return text


def random_ledger(rng, deals):
    import datetime
    day0 = 733000  # 2007-11-25
    days = sorted(day0 + rng.randrange(0, 365 * 19) for _ in range(deals))
    held = {}
    rows = []
    for day in days:
        sec = rng.choice(SECURITIES)
        have = held.get(sec, 0)
        # Mostly what is held or less; now and then more, which is an error.
        sell = have > 0 and rng.random() < 0.45
        if sell and rng.random() < 0.95:
            micro = rng.randrange(1, have + 1)
        else:
            whole = rng.choice([1, 10, 100, 250, 1000, 1500, 5000, 12345, 100000])
            frac = rng.choice([0, 0, 0, 500000, 250000, 1, 123456])
            micro = whole * 1000000 + frac
        held[sec] = have - micro if sell else have + micro
        units = f"{micro // 1000000}.{micro % 1000000:06d}".rstrip("0").rstrip(".")
        price = rng.choice(["0.01", "0.5", "1", "1.5", "4.015", "4.10", "5.2", "12.345678",
                            "0.000123", "250", "1000.5"])
        fees = []
        for _f in range(3):
            r = rng.random()
            if r < 0.5:
                fees.append("")
            elif r < 0.7:
                fees.append("0")
            else:
                fees.append(f"{rng.randrange(0, 20000) / 100:.2f}")
        date = datetime.date.fromordinal(day).isoformat()
        rows.append(",".join([date, csv_field(sec), "sell" if sell else "buy", units, price] + fees))
    # The file's order is not the ledger's: some rows shuffled.
    for _ in range(len(rows) // 10):
        i, j = rng.randrange(len(rows)), rng.randrange(len(rows))
        rows[i], rows[j] = rows[j], rows[i]
    return "date,security,action,units,price,commission,stamp_duty,levy\n" + "\n".join(rows) + "\n"


def run(calc, args, cwd, out_dir, name):
    p = subprocess.run([calc] + args, cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True,
                       env=dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", TZ="UTC"))
    # A results file's first line is the time it was made.
    stdout = re.sub(rb"^Data saved:\t\t[^\r\n]*", b"Data saved:\t\t<time>", p.stdout)
    with open(os.path.join(out_dir, name + ".out"), "wb") as f:
        f.write(stdout)
    with open(os.path.join(out_dir, name + ".err"), "wb") as f:
        # Paths of the temporary folder are the same in both runs (cwd is
        # given relative), but stay safe against absolute ones.
        f.write(p.stderr.replace(cwd.encode(), b"<work>"))
    with open(os.path.join(out_dir, name + ".status"), "w") as f:
        f.write(f"{p.returncode}\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("out")
    ap.add_argument("--ledgers", type=int, default=40)
    ap.add_argument("--seed", type=int, default=20261214)
    a = ap.parse_args()
    calc = os.path.abspath(os.path.join(a.build, "bin", "tarnwick-calc"))
    if not os.access(calc, os.X_OK):
        sys.exit(f"{calc}: not built")
    rng = random.Random(a.seed)
    out = os.path.abspath(a.out)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    work = os.path.join(out, "_work")
    os.makedirs(work)
    for name, values in SCHEDULES.items():
        with open(os.path.join(work, name + ".txt"), "wb") as f:
            f.write(schedule_bytes(values))

    # Trades: the report, the file form, the answers and the comparisons.
    trades = [("1000", "5", "6"), ("1000", "4.015", "4.2"), ("10000", "1", "0.9"),
              ("2000", "1.5", "1.8"), ("1", "0.01", "0.02"), ("1,000", "5", "6"),
              ("abc", "5", "6"), ("0.5", "9999", "10001"), ("123456", "0.0812", "0.0913"),
              ("7", "1428.57", "1430")]
    for sched in SCHEDULES:
        s = ["--settings", sched + ".txt"]
        for i, (u, p, sp) in enumerate(trades):
            run(calc, s + [u, p, sp], work, out, f"trade-{sched}-{i}")
            run(calc, s + ["--file-form", u, p, sp], work, out, f"fileform-{sched}-{i}")
            run(calc, s + ["--breakeven", u, p], work, out, f"breakeven-{sched}-{i}")
            run(calc, s + ["--target-profit", "250", u, p], work, out, f"profit-{sched}-{i}")
            run(calc, s + ["--target-margin", "7.5", u, p], work, out, f"margin-{sched}-{i}")
        run(calc, s + ["--sweep", "4", "6", "0.25", "1000", "5"], work, out, f"sweep-{sched}")
    batch = "\n".join(f"{rng.choice(['1', '10', '1000', '2500.5', '99999'])},"
                      f"{rng.choice(['0.01', '1', '4.015', '5', '12.5'])},"
                      f"{rng.choice(['0.02', '1.1', '4.2', '6', '11'])}" for _ in range(400))
    with open(os.path.join(work, "trades.csv"), "w") as f:
        f.write(batch + "\n")
    for sched in SCHEDULES:
        run(calc, ["--settings", sched + ".txt", "--batch", "trades.csv"], work, out,
            f"batch-{sched}")
    compare = []
    for sched in SCHEDULES:
        compare += ["--compare", sched + ".txt"]
    compare += ["--compare", "missing.txt", "--compare", "trades.csv"]
    for i, (u, p, sp) in enumerate(trades):
        # The fee panel's schedule is the default one: --compare takes no --settings.
        run(calc, compare + [u, p, sp], work, out, f"compare-{i}")

    # Ledgers: as CSV, then imported into a database and read back.
    for n in range(a.ledgers):
        deals = rng.choice([0, 1, 3, 10, 40, 150, 600])
        name = f"ledger{n}"
        with open(os.path.join(work, name + ".csv"), "w", encoding="utf-8") as f:
            f.write(random_ledger(rng, deals))
        sched = rng.choice(list(SCHEDULES))
        s = ["--settings", sched + ".txt"]
        csv = name + ".csv"
        db = name + ".sqlite"
        run(calc, s + ["--gains", csv], work, out, f"{name}-gains")
        run(calc, s + ["--gains", csv, "--tax-year", rng.choice(["2015-16", "2020-21", "2024-25"])],
            work, out, f"{name}-gains-year")
        run(calc, s + ["--gains-summary", csv], work, out, f"{name}-summary")
        run(calc, s + ["--holdings", csv], work, out, f"{name}-holdings")
        run(calc, s + ["--ledger", db, "--import", csv], work, out, f"{name}-import")
        run(calc, ["--ledger", db, "--export"], work, out, f"{name}-export")
        run(calc, ["--gains", db], work, out, f"{name}-db-gains")
        run(calc, ["--gains-summary", db], work, out, f"{name}-db-summary")
        run(calc, s + ["--holdings", db], work, out, f"{name}-db-holdings")
    run(calc, ["--help"], work, out, "help")
    shutil.rmtree(work)


if __name__ == "__main__":
    main()
