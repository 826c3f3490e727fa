// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/statements/statement_reader.h"

#include "core/files/code_page.h"
#include "core/ledger/ledger_csv.h"

#include <algorithm>

namespace tarnwick {

namespace {

// More columns than any statement has; a header's columns beyond it are
// not found.
constexpr int keptColumns = 1024;

// A record's fields as text: UTF-8 where every field is, Windows-1252
// otherwise.
QStringList recordText(const CsvRecord &record, bool &utf8)
{
    // Only the first n entries are this record's fields; taking the lesser of the two counts keeps
    // within both.
    const int n = std::min(record.fieldCount, int(record.fields.size()));
    QStringList fields;
    fields.reserve(n);
    // A first pass decides the record's encoding as a whole: one field that is not UTF-8 stops the
    // loop and sends every field through Windows-1252, so a record is never decoded half one way.
    utf8 = true;
    QString text;
    for (int i = 0; i < n && utf8; ++i)
        utf8 = decodeUtf8(record.fields[std::size_t(i)], text);
    for (int i = 0; i < n; ++i) {
        const std::string &bytes = record.fields[std::size_t(i)];
        // Decodes again; the first pass has shown this succeeds.
        if (utf8)
            decodeUtf8(bytes, text);
        else
            text = fromCp1252(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        fields << text;
    }
    return fields;
}

// True when every field holds only spaces and tabs, and for a record with no fields.
bool blankRecord(const CsvRecord &record)
{
    const int n = std::min(record.fieldCount, int(record.fields.size()));
    for (int i = 0; i < n; ++i) {
        for (const char c : record.fields[std::size_t(i)]) {
            if (c != ' ' && c != '\t')
                return false;
        }
    }
    return true;
}

bool matchesAny(QStringView action, const QStringList &words)
{
    return std::any_of(
        words.begin(), words.end(), [&](const QString &w) { return actionMatches(action, w); });
}

} // namespace

// The same text for every cell that fails UTF-8 decoding once the header has fixed the file as
// UTF-8.
const QString &StatementReader::notUtf8()
{
    static const QString reason = QStringLiteral("not UTF-8 text");
    return reason;
}

// Problem leaves the switch and returns the reason, as does a value outside the enum.
QString outcomeText(const StatementRow &row)
{
    switch (row.outcome) {
    case RowOutcome::Deal:
        return row.note.isEmpty() ? QStringLiteral("deal") : QStringLiteral("deal: ") + row.note;
    case RowOutcome::NotDeal:
        return QStringLiteral("not a deal (%1): %2")
            .arg(QString::fromLatin1(rowKindWord(row.kind, false)), row.action);
    case RowOutcome::Problem:
        break;
    }
    return row.reason;
}

QString outcomeLine(const StatementRow &row)
{
    return QStringLiteral("line %1: %2").arg(row.line).arg(outcomeText(row));
}

// Reads nothing yet: the header is searched on the first findHeader or next call. The CSV reader
// keeps at most keptColumns fields of a record.
StatementReader::StatementReader(
    std::FILE *in, std::vector<StatementMapping> candidates, std::size_t bufferSize)
    : m_csv(in, keptColumns, bufferSize)
    , m_candidates(std::move(candidates))
{ }

const StatementMapping *StatementReader::mapping() const
{
    return m_mapping < 0 ? nullptr : &m_candidates[std::size_t(m_mapping)];
}

// find tries the column's names in order and, for each, the header left to right, comparing
// trimmed text in any case. Indexes and fees are built locally and stored only once every required
// column is found, so a candidate that fails leaves the reader's state untouched.
bool StatementReader::bind(const StatementMapping &mapping, const QStringList &header)
{
    const auto find = [&](const StatementColumn &column) {
        for (const QString &name : column.names) {
            for (int i = 0; i < header.size(); ++i) {
                if (trimmed(header[i]).compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                    return i;
            }
        }
        return -1;
    };
    std::array<int, statementFieldCount> index;
    index.fill(-1);
    for (int f = 0; f < statementFieldCount; ++f) {
        const StatementColumn &column = mapping.columns[std::size_t(f)];
        if (!column.mapped())
            continue;
        index[std::size_t(f)] = find(column);
        if (index[std::size_t(f)] < 0 && !column.mayBeMissing)
            return false;
    }
    std::vector<BoundFee> fees;
    for (const FeeColumn &fee : mapping.fees) {
        const int column = find(fee.column);
        if (column < 0) {
            if (!fee.column.mayBeMissing)
                return false;
            continue;
        }
        // A currency column that may be missing binds as -1 when absent; one that must be there
        // fails the whole mapping.
        const int currency = fee.currency.mapped() ? find(fee.currency) : -1;
        if (currency < 0 && fee.currency.mapped() && !fee.currency.mayBeMissing)
            return false;
        fees.push_back(BoundFee { column, currency, fee.kind, trimmed(header[column]).toString() });
    }
    m_index = index;
    m_fees = std::move(fees);
    // m_cells gets one slot per column up to the rightmost bound one: columns bound at 0, 3 and 7
    // give 8 slots; an unbound -1 adds nothing.
    int widest = 0;
    for (const int i : m_index)
        widest = std::max(widest, i + 1);
    for (const BoundFee &f : m_fees)
        widest = std::max({ widest, f.column + 1, f.currency + 1 });
    m_cells.resize(std::size_t(widest));
    return true;
}

bool StatementReader::findHeader()
{
    // Runs once; later calls only report whether a mapping was found.
    if (m_searched)
        return m_mapping >= 0;
    m_searched = true;
    // Records with a CSV problem are skipped but still count toward the limit, and candidates are
    // tried in their given order for each record, so the earliest record that binds any of them
    // decides. The header's encoding then holds for every later row.
    for (int n = 0; n < headerSearchLines && m_csv.next(m_record); ++n) {
        if (m_record.problem != CsvProblem::None)
            continue;
        bool utf8 = true;
        const QStringList header = recordText(m_record, utf8);
        for (std::size_t c = 0; c < m_candidates.size(); ++c) {
            if (bind(m_candidates[c], header)) {
                m_mapping = int(c);
                m_utf8 = utf8;
                m_headerLine = m_record.line;
                return true;
            }
        }
    }
    // A failed read leaves headerProblem empty; the caller learns of it from readFailed.
    if (m_csv.readFailed())
        return false;
    QStringList names;
    for (const StatementMapping &m : m_candidates)
        names << m.name;
    QString list = names.join(QStringLiteral(", "));
    if (names.size() > 1)
        list = names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ")
            + names.last();
    // With a single candidate, the message lists its required columns by first name instead, a
    // column bound to two fields appearing once.
    if (m_candidates.size() == 1) {
        QStringList columns;
        const StatementMapping &m = m_candidates.front();
        for (const StatementColumn &c : m.columns) {
            if (c.mapped() && !c.mayBeMissing && !columns.contains(c.names.front()))
                columns << c.names.front();
        }
        for (const FeeColumn &f : m.fees) {
            if (!f.column.mayBeMissing)
                columns << f.column.names.front();
        }
        list = QStringLiteral("%1 (%2)").arg(quoted(m.name), columns.join(QStringLiteral(", ")));
    }
    m_headerProblem = QStringLiteral("the file has no header of %1 in its first %2 lines")
                          .arg(list)
                          .arg(headerSearchLines);
    return false;
}

// An unbound column (-1) or a field past the record's end reads as empty and succeeds; only a
// failed UTF-8 decode returns false. The view points into m_cells, so it holds until that column
// is decoded again.
bool StatementReader::text(int column, QStringView &out)
{
    out = {};
    if (column < 0 || column >= m_record.fieldCount || column >= int(m_record.fields.size()))
        return true;
    QString &cell = m_cells[std::size_t(column)];
    const std::string &bytes = m_record.fields[std::size_t(column)];
    if (m_utf8) {
        if (!decodeUtf8(bytes, cell))
            return false;
    } else {
        cell = fromCp1252(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    }
    out = trimmed(cell);
    return true;
}

// A blank record is skipped only when it parsed cleanly; a record with a CSV problem is always
// given, as a Problem row. The text fields are cleared because the same row may be passed again
// for the next record.
bool StatementReader::next(StatementRow &row)
{
    if (!findHeader())
        return false;
    for (;;) {
        if (!m_csv.next(m_record))
            return false;
        if (m_record.problem == CsvProblem::None && blankRecord(m_record))
            continue;
        row.line = m_record.line;
        row.action.clear();
        row.reason.clear();
        row.note.clear();
        if (m_record.problem != CsvProblem::None) {
            row.outcome = RowOutcome::Problem;
            row.reason = QString::fromLatin1(csvProblemText(m_record.problem));
        } else {
            readRow(row);
        }
        return true;
    }
}

void StatementReader::readRow(StatementRow &row)
{
    // mapping() is not null here: next reaches this only after findHeader has bound a mapping.
    const StatementMapping &m = *mapping();
    const auto fail = [&](QString reason) {
        row.outcome = RowOutcome::Problem;
        row.reason = std::move(reason);
    };
    QStringView action;
    if (!text(index(StatementField::Action), action))
        return fail(notUtf8());
    if (action.isEmpty())
        return fail(QStringLiteral("the action is empty"));
    // With a side column, an action among the deal words is decided by the side alone, and any
    // other action goes on to the not-deal words. Without one, buy words are tried before sell
    // words, so a word in both lists makes a buy.
    if (index(StatementField::Side) >= 0) {
        if (matchesAny(action, m.dealWords)) {
            QStringView side;
            if (!text(index(StatementField::Side), side))
                return fail(notUtf8());
            if (matchesAny(side, m.buyWords))
                return readDeal(row, DealAction::Buy);
            if (matchesAny(side, m.sellWords))
                return readDeal(row, DealAction::Sell);
            return fail(QStringLiteral("%1 is neither a buy nor a sell").arg(quoted(side)));
        }
    } else if (matchesAny(action, m.buyWords)) {
        return readDeal(row, DealAction::Buy);
    } else if (matchesAny(action, m.sellWords)) {
        return readDeal(row, DealAction::Sell);
    }
    // The not-deal lists are tried in the mapping's order and the first kind that matches wins; an
    // action matching none is a problem.
    for (const NotDealWords &n : m.notDeals) {
        if (matchesAny(action, n.words)) {
            row.outcome = RowOutcome::NotDeal;
            row.kind = n.kind;
            row.action = action.toString();
            return;
        }
    }
    fail(QStringLiteral("the action %1 is neither a deal nor a row the mapping knows")
             .arg(quoted(action)));
}

std::vector<PreviewRecord> readStatementPreview(std::FILE *in, int records)
{
    // A separate CsvReader with its default buffer; records with a CSV problem are shown too, each
    // decoded on its own, and reading stops at records or the end, so records of 0 or less gives
    // none.
    CsvReader csv(in, keptColumns);
    CsvRecord record;
    std::vector<PreviewRecord> preview;
    while (int(preview.size()) < records && csv.next(record)) {
        bool utf8 = true;
        preview.push_back(PreviewRecord { record.line, recordText(record, utf8) });
    }
    return preview;
}

} // namespace tarnwick
