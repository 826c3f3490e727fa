#pragma once

#include "core/files/file_error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace tarnwick {

class MessageBoxes;

// Text files are single-byte Windows-1252: "£" is 0xA3, a character the
// code page cannot hold becomes "?".
QByteArray toCp1252(QStringView text);
QString fromCp1252(QByteArrayView bytes);

// Replaces the file's content with text and CR LF, atomically: on failure
// the earlier content stays whole. Reports nothing.
FileError writeTextFile(const QString &path, const QString &text);

// Appends text and CR LF; on failure the file is cut back to its earlier
// length. Reports nothing.
FileError appendTextFile(const QString &path, const QString &text);

// The two writers of the program: on failure they report through showerror
// (outputfile with file = path, drive "", path = path, alt ""; appendfile
// with path in all four) and give false; true on success.
bool outputfile(const QString &path, const QString &text, MessageBoxes &boxes);
bool appendfile(const QString &path, const QString &text, MessageBoxes &boxes);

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

namespace testing {
// Makes every write of the two writers fail with error (an errno value)
// once afterBytes bytes of it have gone out, as a device that fills up or
// breaks would; std::nullopt ends it. For tests only.
struct WriteFault
{
    qint64 afterBytes = 0;
    int error = 0;
};
void injectWriteFault(std::optional<WriteFault> fault);
} // namespace testing

} // namespace tarnwick
