// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/line_reader.h"

#include "core/files/code_page.h"
#include "core/files/posix_file.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tarnwick {

TextLines readTextLines(const QString &path, int maxLines)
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

    char buffer[16384];
    qsizetype have = 0;
    qsizetype at = 0;
    bool eof = false;
    bool pendingCr = false; // the last line ended in CR: skip an LF after it
    QByteArray line;
    bool inLine = false;
    for (;;) {
        if (at == have && !eof) {
            ssize_t n;
            do {
                n = ::read(fd.get(), buffer, sizeof buffer);
            } while (n < 0 && errno == EINTR);
            if (n < 0) {
                result.error = errnoFileError(errno, path);
                return result;
            }
            have = n;
            at = 0;
            eof = n == 0;
        }
        if (eof) {
            if (inLine)
                result.lines.append(fromCp1252(line));
            if (result.lines.size() < maxLines)
                result.error = fileErrorOf(errnum::pastEnd);
            return result;
        }
        if (pendingCr) {
            pendingCr = false;
            if (buffer[at] == '\n') {
                ++at;
                continue;
            }
        }
        qsizetype end = at;
        while (end < have && buffer[end] != '\r' && buffer[end] != '\n')
            ++end;
        line.append(buffer + at, end - at);
        inLine = true;
        at = end;
        if (end == have)
            continue;
        pendingCr = buffer[end] == '\r';
        ++at;
        result.lines.append(fromCp1252(line));
        line.clear();
        inLine = false;
        if (result.lines.size() >= maxLines)
            return result;
    }
}

} // namespace tarnwick
