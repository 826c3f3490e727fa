// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/csv_reader.h"
#include "core/ledger/deal.h"
#include "core/statements/statement_fields.h"
#include "core/statements/statement_mapping.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace tarnwick {

// A deal as a statement's row gives it.
struct StatementDeal
{
    QDate date;
    // The security: its ISIN where the statement gives one, shown with its
    // name or ticker; otherwise its name. Empty where not given; never all
    // three.
    QString name;
    QString isin;
    QString ticker;
    DealAction action = DealAction::Buy;
    TenBillionths units = 0; // above 0
    // Per unit in pounds, where the statement gives it in pounds or pence;
    // empty where it gives none or one in another currency.
    std::optional<TenBillionths> price;
    // The consideration in pounds as the statement states it; empty where
    // it states no total and no value (the ledger's own CSV): units times
    // price, worked out as the ledger does.
    std::optional<Pennies> value;
    // By FeeKind. Empty only where the ledger's own CSV leaves a fee to the
    // fee schedule.
    std::array<std::optional<Pennies>, 3> fees;
    QString reference; // the broker's, as written; may be empty

    std::optional<Pennies> fee(FeeKind kind) const { return fees[std::size_t(kind)]; }

    friend bool operator==(const StatementDeal &, const StatementDeal &) = default;
};

enum class RowOutcome { Deal, NotDeal, Problem };

// One row of a statement and what it is.
struct StatementRow
{
    std::int64_t line = 0; // the line the row starts on, counting from 1
    RowOutcome outcome = RowOutcome::Deal;
    StatementDeal deal; // a Deal's
    RowKind kind = RowKind::Other; // a NotDeal's kind
    QString action; // a NotDeal's action as written
    QString reason; // why a Problem cannot be read
    QString note; // what a Deal's reader did that its figures do not show
};

// The outcome as the import shows it beside the row: "deal" (with its note
// after a colon, where it has one), "not a deal (dividend): Dividend
// (Ordinary)", or the reason it cannot be read ("31/02/2024 is not a
// date").
QString outcomeText(const StatementRow &row);
// The same after the line: "line 7: 31/02/2024 is not a date".
QString outcomeLine(const StatementRow &row);

// How many records are searched for the header.
inline constexpr int headerSearchLines = 100;

// Reads a broker's statement row by row, through the fixed buffer of a
// CsvReader: memory does not grow with the file. Every row is given with
// its outcome, the rows that cannot be read too, so that all of them are
// listed; a row of empty fields is no row.
//
// The header is looked for among the first headerSearchLines records, the
// first record that holds every column of a candidate mapping deciding the
// mapping. The file is UTF-8 where the header's bytes are, and Windows-1252
// otherwise (Hargreaves Lansdown's "Value (£)").
class StatementReader
{
public:
    StatementReader(std::FILE *in, std::vector<StatementMapping> candidates,
        std::size_t bufferSize = CsvReader::defaultBufferSize);

    // Looks for the header, once; false when none is found (see
    // headerProblem()) or the reading failed. next() calls it first.
    bool findHeader();
    // The mapping whose header was found; nullptr before, or when none was.
    const StatementMapping *mapping() const;
    std::int64_t headerLine() const { return m_headerLine; }
    // Why no header was found ("the file has no header of hl, trading212,
    // freetrade or ledger in its first 100 lines").
    const QString &headerProblem() const { return m_headerProblem; }

    // The next row into row; false at the end, when there is no header and
    // when the reading failed.
    bool next(StatementRow &row);

    bool readFailed() const { return m_csv.readFailed(); }
    int readErrno() const { return m_csv.readErrno(); }

private:
    struct BoundFee
    {
        int column = -1;
        int currency = -1;
        FeeKind kind = FeeKind::Commission;
        QString name; // the header's text, for messages
    };

    static const QString &notUtf8();
    bool bind(const StatementMapping &mapping, const QStringList &header);
    int index(StatementField field) const { return m_index[std::size_t(field)]; }
    bool text(int column, QStringView &out);
    void readRow(StatementRow &row);
    // In statement_deal.cpp.
    void readDeal(StatementRow &row, DealAction action);

    CsvReader m_csv;
    CsvRecord m_record;
    std::vector<StatementMapping> m_candidates;
    int m_mapping = -1;
    bool m_searched = false;
    bool m_utf8 = true;
    std::int64_t m_headerLine = 0;
    QString m_headerProblem;
    std::array<int, statementFieldCount> m_index {};
    std::vector<BoundFee> m_fees;
    std::vector<QString> m_cells; // the decoded fields of the current record
};

// The first records of a file as text, for a table before any mapping is
// chosen: each record's line and its fields (UTF-8, or Windows-1252 where a
// record's bytes are not UTF-8).
struct PreviewRecord
{
    std::int64_t line = 0;
    QStringList fields;
};
std::vector<PreviewRecord> readStatementPreview(std::FILE *in, int records);

} // namespace tarnwick
