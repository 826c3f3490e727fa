// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/file_error.h"

#include <QByteArray>
#include <QString>

namespace tarnwick {

class MessageBoxes;

// Replaces the file's content with text and CR LF, atomically: on failure
// the earlier content stays whole. Reports nothing.
FileError writeTextFile(const QString &path, const QString &text);

// Appends text and CR LF; on failure the file is cut back to its earlier
// length. Reports nothing.
FileError appendTextFile(const QString &path, const QString &text);

// The bytes outputfile writes for text: Windows-1252, with CR LF after it.
QByteArray textBytes(const QString &text);

// The two writers of the program: on failure they report through showerror
// (outputfile with file = path, drive "", path = path, alt ""; appendfile
// with path in all four) and give false; true on success.
bool outputfile(const QString &path, const QString &text, MessageBoxes &boxes);
bool appendfile(const QString &path, const QString &text, MessageBoxes &boxes);
// outputfile for bytes written as they are: for the files that are not the
// program's Windows-1252 text (UTF-8 lists, CSV, pictures).
bool outputBytes(const QString &path, const QByteArray &bytes, MessageBoxes &boxes);

} // namespace tarnwick
