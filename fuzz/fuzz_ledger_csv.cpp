// SPDX-License-Identifier: GPL-3.0-or-later
// The ledger CSV reader and the matching over any bytes, read from memory:
// never a crash; the same deals or the same refusal whatever the size of
// the reader's buffer; every deal read is one the ledger can hold; the
// deals written back as CSV read back the same; and the matching's figures
// add up: each disposal's parts to its units, proceeds and costs, gains to
// proceeds less costs, pools never below zero, rows in date order, and the
// gains CSV with its thirteen fields on every row.
#include "fuzz_support.h"

#include "core/calc/deal_fees.h"
#include "core/calc/trade_csv.h"
#include "core/files/csv_reader.h"
#include "core/ledger/gains_report.h"
#include "core/ledger/holdings.h"
#include "core/ledger/ledger_import.h"
#include "core/ledger/matching.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace tarnwick;
using tarnwick::fuzz::check;

namespace {

// A buffer that takes the whole input in one read, as the reader's default
// of 64 KiB does for any input a run is given, without allocating 64 KiB
// each time.
std::size_t wholeInput(const std::string &bytes)
{
    return std::max<std::size_t>(3, bytes.size() + 1);
}

struct Read
{
    std::vector<Deal> deals;
    std::int64_t problemLine = 0;
    QString problem;
};

Read readAll(const std::string &bytes, std::size_t buffer, const ScheduleReading &schedule)
{
    fuzz::MemoryInput in(bytes);
    LedgerCsvReader entries(in.file, buffer);
    Read read;
    DealEntry entry;
    while (entries.next(entry)) {
        QString reason;
        const DealFeeSchedule *worked = std::get_if<DealFeeSchedule>(&schedule);
        const auto deal = recordedDeal(entry, worked, reason);
        if (!deal) {
            read.problemLine = entries.line();
            read.problem = reason;
            return read;
        }
        read.deals.push_back(*deal);
    }
    check(!entries.readFailed(), "a memory stream failed to read");
    if (entries.problem()) {
        read.problemLine = entries.problem()->line;
        read.problem = entries.problem()->reason;
    }
    return read;
}

bool holdable(const Deal &d)
{
    QString reason;
    return d.date.isValid() && readSecurity(d.security, reason) == d.security && d.units > 0
        && d.units <= largestUnits && d.price > 0 && d.price <= largestPrice
        && d.fees.commission >= 0 && d.fees.commission <= largestAmount && d.fees.stampDuty >= 0
        && d.fees.stampDuty <= largestAmount && d.fees.levy >= 0 && d.fees.levy <= largestAmount
        && dealValue(d.units, d.price).has_value();
}

QString shown(const std::string &bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// The schedules a ledger's empty fees are worked out with: the usual one,
// a flat fee with a maximum, a tiny rate with huge bands, and one that
// breaks its rules.
FeeSettings scheduleOf(int which)
{
    FeeSettings f;
    f.chkCommission = f.chkMin = f.chkMax = f.chkStamp = f.chkPTM = true;
    f.txtCommission = QStringLiteral("1.00");
    f.txtMin = QStringLiteral("11.99");
    f.txtMax = QStringLiteral("39.99");
    f.txtStamp = QStringLiteral("0.5");
    f.txtPTM = QStringLiteral("25");
    f.txtFlat = QStringLiteral("12");
    f.pubcurrency = Currency::Pound;
    switch (which) {
    case 1:
        f.chkCommission = f.chkMin = false;
        f.chkFlat = true;
        f.txtMax = QStringLiteral("30");
        break;
    case 2:
        f.txtCommission = QStringLiteral("1e-7");
        f.txtMin = QStringLiteral("&HFFFFFFFFFF");
        f.txtMax = QStringLiteral("1e300");
        f.txtPTM = QStringLiteral("0.5");
        break;
    case 3:
        f.txtCommission = QStringLiteral("0");
        break;
    default:
        break;
    }
    return f;
}

void checkMatching(
    const std::vector<Deal> &deals, const FeeSettings &fees, const std::string &bytes)
{
    DealBook book;
    for (const Deal &d : deals)
        check(book.add(d), "a deal the reader took does not fit the book", shown(bytes));
    const Matching m = matchDeals(book);
    std::int64_t lastDay = std::numeric_limits<std::int64_t>::min();
    std::string out = gainsCsvHeader();
    bool anyFailed = false;
    for (const Disposal &d : m.disposals) {
        check(d.day >= lastDay, "disposals out of date order", shown(bytes));
        lastDay = d.day;
        appendGainsRow(out, m, d);
        if (d.outcome != DisposalOutcome::Matched) {
            anyFailed = true;
            check(d.outcome == DisposalOutcome::TooLarge || d.heldUnits < d.units,
                "a disposal failed that could be supplied", shown(bytes));
            continue;
        }
        Millionths units = 0;
        Pennies proceeds = 0, disposalCosts = 0, allowable = 0;
        for (std::size_t p = d.firstPart; p < d.firstPart + d.partCount; ++p) {
            const MatchPart &part = m.parts[p];
            check(part.units > 0 && part.allowableCost >= 0, "an empty or negative part",
                shown(bytes));
            units += part.units;
            proceeds += part.proceeds;
            disposalCosts += part.disposalCosts;
            allowable += part.allowableCost;
        }
        check(units == d.units && units == d.sameDayUnits + d.thirtyDayUnits + d.poolUnits,
            "the parts' units do not add up", shown(bytes));
        check(proceeds == d.proceeds && disposalCosts == d.disposalCosts
                && allowable + d.disposalCosts == d.costs && d.gain == d.proceeds - d.costs,
            "the parts' amounts do not add up", shown(bytes));
        check(d.poolUnitsAfter >= 0 && d.poolCostAfter >= 0
                && (d.poolUnitsAfter > 0 || d.poolCostAfter == 0),
            "a pool below zero, or a cost without units", shown(bytes));
    }
    check(anyFailed == m.anyFailed, "anyFailed does not say so", shown(bytes));
    fuzz::MemoryInput rows(out);
    CsvReader reader(rows.file, 13, wholeInput(out));
    CsvRecord record;
    while (reader.next(record)) {
        check(record.problem == CsvProblem::None && record.fieldCount == 13,
            "a gains row that is not 13 fields", QString::fromStdString(out));
    }
    for (const Holding &h : m.holdings)
        check(h.units > 0 && h.cost >= 0, "a holding without units", shown(bytes));
    // The break-even of each holding, through the solver, for a few.
    if (m.holdings.size() <= 4) {
        for (const HoldingFigures &f : holdingFigures(m, readFeeSchedule(fees))) {
            std::string row;
            appendHoldingRow(row, m, f);
            check(f.breakEven || !f.problems.isEmpty(), "no break-even and no word why",
                QString::fromStdString(row));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t buffer = 3 + data[0] % 13;
    // The four schedules and their readings, worked out once.
    struct Schedule
    {
        FeeSettings fees;
        ScheduleReading reading;
    };
    static const std::vector<Schedule> schedules = [] {
        std::vector<Schedule> all;
        for (int which = 0; which < 4; ++which) {
            const FeeSettings fees = scheduleOf(which);
            all.push_back({ fees, DealFeeSchedule::read(fees) });
        }
        return all;
    }();
    const FeeSettings &fees = schedules[std::size_t((data[0] >> 4) % 4)].fees;
    const ScheduleReading &schedule = schedules[std::size_t((data[0] >> 4) % 4)].reading;
    // Most inputs begin with the header, so that the rows are reached.
    std::string bytes = (data[0] & 0x80) ? std::string() : std::string(ledgerCsvHeader());
    bytes.append(reinterpret_cast<const char *>(data + 1), size - 1);

    const Read large = readAll(bytes, wholeInput(bytes), schedule);
    const Read small = readAll(bytes, buffer, schedule);
    check(small.deals == large.deals && small.problem == large.problem
            && small.problemLine == large.problemLine,
        "the deals depend on the size of the reader's buffer", shown(bytes));
    for (const Deal &d : large.deals)
        check(holdable(d), "a deal the ledger cannot hold", shown(bytes));

    // Written back and read again: the same deals, their fees all typed.
    std::string written = ledgerCsvHeader();
    for (const Deal &d : large.deals)
        appendLedgerCsvRow(written, d);
    const Read again = readAll(written, wholeInput(written), schedule);
    check(again.problem.isEmpty() && again.deals == large.deals,
        "deals written as CSV read back changed", shown(written) + again.problem);

    checkMatching(large.deals, fees, bytes);
    return 0;
}
