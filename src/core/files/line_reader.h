// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/file_error.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <limits>

namespace tarnwick {

// The first maxLines lines of a text file, each without its line end (CR LF,
// a lone CR or a lone LF), read as Windows-1252. A file with fewer lines
// gives those it has and error 62 (input past end of file); one that cannot
// be opened gives no lines and its error number.
//
// With a byte limit, reading stops after maxBytes bytes: when the file holds
// more, cut is set, lines holds the lines that ended within the limit (the
// line the limit fell in is left out) and there is no error 62.
struct TextLines
{
    QStringList lines;
    FileError error;
    bool cut = false;
};
inline constexpr qsizetype noByteLimit = std::numeric_limits<qsizetype>::max();
TextLines readTextLines(const QString &path, int maxLines, qsizetype maxBytes = noByteLimit);

// The same reading of bytes already in memory.
TextLines textLinesOf(QByteArrayView bytes, int maxLines, qsizetype maxBytes = noByteLimit);

} // namespace tarnwick
