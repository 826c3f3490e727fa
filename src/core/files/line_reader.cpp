// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/line_reader.h"

#include "core/files/code_page.h"
#include "core/files/posix_file.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tarnwick {

namespace {

// Splits bytes, given a piece at a time, into lines: the one set of rules
// for a file and for bytes in memory.
class LineSplitter
{
public:
    LineSplitter(TextLines &result, int maxLines, qsizetype maxBytes)
        : m_result(result)
        , m_maxLines(maxLines)
        , m_bytesLeft(maxBytes)
    { }

    // Takes the next piece; false once no more is wanted (maxLines lines, or
    // the byte limit passed).
    bool take(const char *data, qsizetype size)
    {
        if (size > m_bytesLeft) {
            // More bytes than the limit allows: the lines within it count,
            // the one it falls in does not.
            take(data, m_bytesLeft);
            if (!full()) {
                m_result.cut = true;
                m_line.clear();
                m_inLine = false;
            }
            return false;
        }
        m_bytesLeft -= size;
        qsizetype at = 0;
        while (at < size && !full()) {
            if (m_pendingCr) {
                m_pendingCr = false;
                if (data[at] == '\n') {
                    ++at;
                    continue;
                }
            }
            qsizetype end = at;
            while (end < size && data[end] != '\r' && data[end] != '\n')
                ++end;
            m_line.append(data + at, end - at);
            m_inLine = true;
            at = end;
            if (end == size)
                break;
            m_pendingCr = data[end] == '\r';
            ++at;
            endLine();
        }
        return !full();
    }

    // The end of the input: a last line without its line end still counts.
    void finish()
    {
        if (m_inLine && !full())
            endLine();
        if (!m_result.cut && m_result.lines.size() < m_maxLines)
            m_result.error = fileErrorOf(errnum::pastEnd);
    }

    bool full() const { return m_result.lines.size() >= m_maxLines; }

private:
    void endLine()
    {
        m_result.lines.append(fromCp1252(m_line));
        m_line.clear();
        m_inLine = false;
    }

    TextLines &m_result;
    int m_maxLines;
    qsizetype m_bytesLeft;
    QByteArray m_line;
    bool m_inLine = false;
    bool m_pendingCr = false; // the last line ended in CR: skip an LF after it
};

} // namespace

TextLines readTextLines(const QString &path, int maxLines, qsizetype maxBytes)
{
    TextLines result;
    if (detail::badName(path)) {
        result.error = fileErrorOf(errnum::badFileName);
        return result;
    }
    const QByteArray native = QFile::encodeName(path);
    detail::Fd fd(::open(native.constData(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
        result.error = errnoFileError(errno, path);
        return result;
    }
    if (maxLines <= 0)
        return result;

    LineSplitter lines(result, maxLines, maxBytes);
    char buffer[16384];
    for (;;) {
        ssize_t n;
        do {
            n = ::read(fd.get(), buffer, sizeof buffer);
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            result.error = errnoFileError(errno, path);
            return result;
        }
        if (n == 0) {
            lines.finish();
            return result;
        }
        if (!lines.take(buffer, n))
            return result;
    }
}

TextLines textLinesOf(QByteArrayView bytes, int maxLines, qsizetype maxBytes)
{
    TextLines result;
    if (maxLines <= 0)
        return result;
    LineSplitter lines(result, maxLines, maxBytes);
    if (lines.take(bytes.data(), bytes.size()))
        lines.finish();
    return result;
}

} // namespace tarnwick
