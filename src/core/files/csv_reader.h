// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tarnwick {

// Why a record could not be read as fields.
enum class CsvProblem {
    None,
    StrayQuote, // a quote inside an unquoted field, or text right after a closing quote
    UnclosedQuote, // the input ended inside a quoted field
    TooLong, // more bytes than the reader keeps for one record (64 KiB unless told)
};

// One record of a CSV file. The fields are raw bytes, quotes removed and ""
// turned into "; only the first keptFields of them are stored, but all are
// counted, so that a row with too many fields is still told apart.
struct CsvRecord
{
    std::vector<std::string> fields; // the first min(fieldCount, keptFields)
    int fieldCount = 0;
    std::int64_t line = 0; // the line the record starts on, counting from 1
    // The last line it takes: beyond line for a quoted field over several
    // lines, or one that runs to the end of the input unclosed.
    std::int64_t lastLine = 0;
    CsvProblem problem = CsvProblem::None;
};

// Reads RFC 4180 records from a stream, incrementally, through one fixed
// buffer, so that the memory it needs does not grow with the input.
//
// A UTF-8 byte order mark at the very start is skipped. CR LF, LF and a lone
// CR each end a line; a quoted field may span lines and keeps its line ends
// as they are. A line with nothing on it is no record. After a stray quote
// the rest of that line is skipped, so that reading picks up again at the
// next line; a record longer than maxRecordBytes is read to its end by the
// same rules but its bytes are not kept.
class CsvReader
{
public:
    static constexpr std::size_t defaultBufferSize = 64 * 1024;
    static constexpr std::size_t defaultMaxRecordBytes = 64 * 1024;

    // bufferSize is the size of each read (at least 3, so that the first read
    // holds a whole byte order mark); tests use small ones to put every byte
    // at a buffer's edge.
    explicit CsvReader(std::FILE *in, int keptFields, std::size_t bufferSize = defaultBufferSize,
        std::size_t maxRecordBytes = defaultMaxRecordBytes);

    // Reads the next record into record (reusing its storage); false at the
    // end of the input or when reading failed (see readFailed).
    bool next(CsvRecord &record);

    // The stream reported an error (not merely its end), and its errno.
    bool readFailed() const { return m_failed; }
    int readErrno() const { return m_errno; }

private:
    int get()
    {
        if (m_pos == m_len && !refill())
            return EOF;
        return static_cast<unsigned char>(m_buffer[m_pos++]);
    }
    int peek()
    {
        if (m_pos == m_len && !refill())
            return EOF;
        return static_cast<unsigned char>(m_buffer[m_pos]);
    }
    bool refill();
    void beginField(CsvRecord &record);
    void append(CsvRecord &record, char c)
    {
        if (++m_recordBytes > m_maxRecordBytes)
            problem(record, CsvProblem::TooLong);
        else if (record.fieldCount <= m_keptFields)
            record.fields[static_cast<std::size_t>(record.fieldCount - 1)].push_back(c);
    }
    void problem(CsvRecord &record, CsvProblem p);
    // Counts the line end c (CR or LF), taking the LF of a CR LF with it;
    // into is where the line end's bytes go (nullptr: nowhere).
    void lineEnd(int c, CsvRecord *into);

    std::FILE *m_in;
    int m_keptFields;
    std::size_t m_maxRecordBytes;
    // Not filled with zeros when made: a reader of a short file touches only
    // the bytes it reads.
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_size;
    std::size_t m_pos = 0;
    std::size_t m_len = 0;
    bool m_started = false;
    bool m_atEnd = false;
    bool m_failed = false;
    int m_errno = 0;
    std::int64_t m_line = 1;
    std::size_t m_recordBytes = 0;
};

// A short English description of a problem, for the message on stderr.
const char *csvProblemText(CsvProblem p);

} // namespace tarnwick
