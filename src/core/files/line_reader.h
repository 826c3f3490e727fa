// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/file_error.h"

#include <QString>
#include <QStringList>

namespace tarnwick {

// The first maxLines lines of a text file, each without its line end (CR LF,
// a lone CR or a lone LF). A file with fewer lines gives those it has and
// error 62 (input past end of file); one that cannot be opened gives no
// lines and its error number.
struct TextLines
{
    QStringList lines;
    FileError error;
};
TextLines readTextLines(const QString &path, int maxLines);

} // namespace tarnwick
