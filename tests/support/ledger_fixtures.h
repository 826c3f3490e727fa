// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/deal_fees.h"
#include "core/calc/types.h"
#include "core/ledger/gains_report.h"
#include "core/ledger/ledger_csv.h"
#include "core/ledger/ledger_import.h"
#include "core/ledger/matching.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

// Ledgers for the tests, written as their CSV rows.
namespace tarnwick::test {

struct StreamCloser
{
    void operator()(std::FILE *f) const { std::fclose(f); }
};
using Stream = std::unique_ptr<std::FILE, StreamCloser>;

// A stream reading the bytes from memory.
inline Stream memoryStream(const QByteArray &bytes)
{
    static char nothing = 0;
    if (bytes.isEmpty())
        return Stream(fmemopen(&nothing, 0, "rb"));
    return Stream(fmemopen(const_cast<char *>(bytes.constData()), std::size_t(bytes.size()), "rb"));
}

// The deals of CSV rows (the header is added), fees worked out with the
// schedule where empty; or "line N: reason".
struct ReadLedger
{
    std::vector<Deal> deals;
    QString problem;
};
inline ReadLedger readLedgerRows(const QByteArray &rows, const FeeSettings &fees)
{
    const QByteArray csv = QByteArray(ledgerCsvHeader()) + rows;
    const Stream in = memoryStream(csv);
    const ScheduleReading schedule = DealFeeSchedule::read(fees);
    LedgerCsvDeals reader(in.get(), &schedule);
    ReadLedger read;
    Deal deal;
    while (reader.next(deal))
        read.deals.push_back(deal);
    if (reader.problem())
        read.problem = QStringLiteral("line %1: %2")
                           .arg(reader.problem()->line)
                           .arg(reader.problem()->reason);
    return read;
}

inline Matching matched(const std::vector<Deal> &deals)
{
    DealBook book;
    for (const Deal &d : deals)
        book.add(d);
    return matchDeals(book);
}

// The gains rows (without the header) of the matched deals.
inline QByteArray gainsRows(const Matching &matching)
{
    std::string out;
    for (const Disposal &d : matching.disposals)
        appendGainsRow(out, matching, d);
    return QByteArray::fromStdString(out);
}

} // namespace tarnwick::test
