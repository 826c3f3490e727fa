// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/csv_reader.h"
#include "core/ledger/deal.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace tarnwick {

// The ledger as CSV: "date,security,action,units,price,commission,
// stamp_duty,levy", UTF-8 (an optional byte order mark), CR LF or LF, RFC
// 4180 quoting. Written with "\n" line ends, a field quoted only when it
// holds a comma, a quote, a CR or an LF.

// The header line, with its "\n".
const char *ledgerCsvHeader();

// One deal as a row, with its "\n": the date as YYYY-MM-DD, units and
// price as plain decimals, the fees with two decimals.
void appendLedgerCsvRow(std::string &out, const Deal &deal);

// A date as the ledger writes it: YYYY-MM-DD.
void appendDealDate(std::string &out, const QDate &date);
QString dealDateText(const QDate &date);

// The fields of a deal, each read from its text as the CSV reader and a
// window's box read it: nullopt and the reason when the text is not one.
// The reasons name the field as the header does ("units must be above 0,
// not \"0\"").
std::optional<QDate> readDealDate(QStringView text, QString &reason);
// Trimmed of spaces and tabs; 1 to 100 characters, no control characters.
std::optional<QString> readSecurity(QStringView text, QString &reason);
std::optional<DealAction> readDealAction(QStringView text, QString &reason);
std::optional<Millionths> readUnits(QStringView text, QString &reason);
std::optional<Millionths> readPrice(QStringView text, QString &reason);
// A fee's text, not empty (an empty fee is worked out from the schedule):
// digits with at most two decimals. name is the field's name for the reason.
std::optional<Pennies> readFee(QStringView text, const char *name, QString &reason);

// The text as a message quotes it: in double quotes.
QString quoted(QStringView text);

// A CSV field's text without the spaces and tabs around it.
QStringView trimmed(QStringView text);

// A CSV field's bytes as text; false when they are not UTF-8. An ASCII
// field is widened into text's own storage, which every row then reuses.
bool decodeUtf8(const std::string &bytes, QString &text);

// "buy" or "sell".
const char *actionText(DealAction action);

// Where a ledger CSV cannot be read: its line and the reason.
struct LedgerCsvProblem
{
    std::int64_t line = 0;
    QString reason;
};

// Reads the deals of a ledger CSV one by one, through the fixed buffer of
// a CsvReader: memory does not grow with the file. The first record must
// be the header (each field trimmed); blank lines are skipped; every field
// is trimmed of spaces and tabs. Reading stops at the first row that is
// not a deal: the whole file is then refused (see problem()).
class LedgerCsvReader
{
public:
    explicit LedgerCsvReader(std::FILE *in, std::size_t bufferSize = CsvReader::defaultBufferSize);

    // The next deal into entry; false at the end of the file, at the first
    // problem and when reading failed.
    bool next(DealEntry &entry);

    // The row that stopped the reading, if one did.
    const std::optional<LedgerCsvProblem> &problem() const { return m_problem; }
    bool readFailed() const { return m_csv.readFailed(); }
    int readErrno() const { return m_csv.readErrno(); }
    // The line of the deal last read.
    std::int64_t line() const { return m_record.line; }

private:
    bool fail(std::int64_t line, QString reason);

    CsvReader m_csv;
    CsvRecord m_record;
    bool m_headerSeen = false;
    std::optional<LedgerCsvProblem> m_problem;
    QString m_fields[8];
};

} // namespace tarnwick
