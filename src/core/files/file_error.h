// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <exception>
#include <utility>

namespace tarnwick {

class MessageBoxes;

// The error numbers the file error reporter tells apart, and the catch-all
// numbers this program's own file operations give.
namespace errnum {
inline constexpr int none = 0;
inline constexpr int badFileName = 52;
inline constexpr int fileNotFound = 53;
inline constexpr int deviceIo = 57;
inline constexpr int fileExists = 58;
inline constexpr int diskFull = 61;
inline constexpr int pastEnd = 62;
inline constexpr int deviceUnavailable = 68;
inline constexpr int permissionDenied = 70;
inline constexpr int diskNotReady = 71;
inline constexpr int accessError = 75;
inline constexpr int pathNotFound = 76;
} // namespace errnum

// The failure of one file operation: its number and the description the
// catch-all message shows. number 0 means no failure.
struct FileError
{
    int number = errnum::none;
    QString description;

    bool failed() const { return number != errnum::none; }
};

// The description of an error number (the text the catch-all row shows).
QString errorDescription(int number);

// A FileError with the description of its number.
FileError fileErrorOf(int number);

// The one table from the system's error codes (errno) to the reporter's
// numbers. A missing entry (ENOENT) is "file not found" when its folder
// exists and "path not found" when it does not.
int errnoNumber(int systemError, bool folderExists);

// The FileError for a failed system call on path (its folder decides
// between 53 and 76).
FileError errnoFileError(int systemError, const QString &path);

// A failure that passes to the caller as the reporter's number, as the
// directory lookup behind fileexist does.
class FileException : public std::exception
{
public:
    explicit FileException(FileError error)
        : m_error(std::move(error))
    { }
    const FileError &error() const { return m_error; }
    const char *what() const noexcept override { return "file operation failed"; }

private:
    FileError m_error;
};

// A file that could not be read, as a message that names it first, as a
// command line's messages do: "<path>: no such file", "<path>: no such folder", "<path>:
// cannot be read (no permission, or not a file)", "<path>: not a usable file
// name", or the path and the description of any other number, in lower case.
QString fileErrorLine(const QString &path, const FileError &error);

// The message box showerror shows for a failure, as plain values.
struct ErrorBox
{
    bool shown = false; // false for number 0: no box at all
    QString title;
    QString text;
    std::int16_t code = 1;
};

// The box for error, given the four texts file, drive, path and alt.
ErrorBox errorBoxFor(const FileError &error, const QString &file, const QString &drive,
    const QString &path, const QString &alt);

// Shows errorBoxFor(...) through boxes (OK only, no icon) and returns its code.
std::int16_t showerror(MessageBoxes &boxes, const FileError &error, const QString &file,
    const QString &drive, const QString &path, const QString &alt);

} // namespace tarnwick
