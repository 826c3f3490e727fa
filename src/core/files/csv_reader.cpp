// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/csv_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tarnwick {

CsvReader::CsvReader(
    std::FILE *in, int keptFields, std::size_t bufferSize, std::size_t maxRecordBytes)
    : m_in(in)
    , m_keptFields(keptFields)
    , m_maxRecordBytes(maxRecordBytes)
    , m_buffer(new char[std::max<std::size_t>(bufferSize, 3)])
    , m_size(std::max<std::size_t>(bufferSize, 3))
{ }

bool CsvReader::refill()
{
    if (m_atEnd)
        return false;
    m_pos = 0;
    m_len = std::fread(m_buffer.get(), 1, m_size, m_in);
    // fread gives a short count only at the end or on an error; asking again
    // would make a terminal wait for a second end of input.
    if (m_len < m_size) {
        m_atEnd = true;
        if (std::ferror(m_in)) {
            m_failed = true;
            m_errno = errno;
        }
    }
    if (!m_started) {
        // The first fill holds at least three bytes unless the input is
        // shorter, so a byte order mark is seen whole here.
        m_started = true;
        if (m_len >= 3 && std::memcmp(m_buffer.get(), "\xEF\xBB\xBF", 3) == 0)
            m_pos = 3;
    }
    return m_pos < m_len || refill();
}

void CsvReader::beginField(CsvRecord &record)
{
    if (record.fieldCount < m_keptFields) {
        if (static_cast<int>(record.fields.size()) <= record.fieldCount)
            record.fields.emplace_back();
        record.fields[static_cast<std::size_t>(record.fieldCount)].clear();
    }
    ++record.fieldCount;
}

void CsvReader::problem(CsvRecord &record, CsvProblem p)
{
    if (record.problem == CsvProblem::None)
        record.problem = p;
}

void CsvReader::lineEnd(int c, CsvRecord *into)
{
    ++m_line;
    if (into)
        append(*into, static_cast<char>(c));
    if (c == '\r' && peek() == '\n') {
        ++m_pos;
        if (into)
            append(*into, '\n');
    }
}

bool CsvReader::next(CsvRecord &record)
{
    enum class State { FieldStart, Plain, Quoted, AfterQuote, Skip };

    for (;;) {
        record.fieldCount = 0;
        record.problem = CsvProblem::None;
        record.line = m_line;
        m_recordBytes = 0;

        int c = get();
        if (c == EOF)
            return false;
        if (c == '\r' || c == '\n') {
            lineEnd(c, nullptr); // an empty line holds no record
            continue;
        }

        beginField(record);
        State state = State::FieldStart;
        // A line end just taken inside quotes: the input may end after it,
        // and the line it opened is then no line of the input.
        bool afterLineEnd = false;
        for (;; c = get()) {
            switch (state) {
            case State::FieldStart:
                if (c == '"') {
                    state = State::Quoted;
                    continue;
                }
                state = State::Plain;
                [[fallthrough]];
            case State::Plain:
                if (c == ',') {
                    beginField(record);
                    state = State::FieldStart;
                } else if (c == '"') {
                    problem(record, CsvProblem::StrayQuote);
                    state = State::Skip;
                } else if (c != '\r' && c != '\n' && c != EOF) {
                    append(record, static_cast<char>(c));
                } else {
                    break;
                }
                continue;
            case State::Quoted:
                if (c == '"') {
                    state = State::AfterQuote;
                } else if (c == '\r' || c == '\n') {
                    lineEnd(c, &record);
                    afterLineEnd = true;
                    continue;
                } else if (c == EOF) {
                    // The cause, even when the field had grown too long
                    // before the input ran out.
                    record.problem = CsvProblem::UnclosedQuote;
                    if (afterLineEnd)
                        --m_line;
                    break;
                } else {
                    append(record, static_cast<char>(c));
                }
                afterLineEnd = false;
                continue;
            case State::AfterQuote:
                if (c == '"') {
                    append(record, '"');
                    state = State::Quoted;
                } else if (c == ',') {
                    beginField(record);
                    state = State::FieldStart;
                } else if (c != '\r' && c != '\n' && c != EOF) {
                    problem(record, CsvProblem::StrayQuote);
                    state = State::Skip;
                } else {
                    break;
                }
                continue;
            case State::Skip:
                if (c != '\r' && c != '\n' && c != EOF)
                    continue;
                break;
            }
            break; // c ends the record: a line end or the end of the input
        }
        record.lastLine = m_line;
        if (c == '\r' || c == '\n')
            lineEnd(c, nullptr);
        return true;
    }
}

const char *csvProblemText(CsvProblem p)
{
    switch (p) {
    case CsvProblem::None:
        break;
    case CsvProblem::StrayQuote:
        return "stray quote";
    case CsvProblem::UnclosedQuote:
        return "quoted field not closed before the end of the input";
    case CsvProblem::TooLong:
        return "row longer than 65536 bytes";
    }
    return "";
}

} // namespace tarnwick
