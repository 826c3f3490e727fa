// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/file_error.h"

#include "core/line_break.h"
#include "core/platform.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace tarnwick {

namespace {

struct Description
{
    int number;
    const char16_t *text;
};

// The texts the catch-all message shows, one for each number this program
// can give.
constexpr Description descriptions[] = {
    { 5, u"Invalid procedure call or argument" },
    { 7, u"Out of memory" },
    { errnum::badFileName, u"Bad file name or number" },
    { errnum::fileNotFound, u"File not found" },
    { 54, u"Bad file mode" },
    { 55, u"File already open" },
    { errnum::deviceIo, u"Device I/O error" },
    { errnum::fileExists, u"File already exists" },
    { errnum::diskFull, u"Disk full" },
    { errnum::pastEnd, u"Input past end of file" },
    { 67, u"Too many files" },
    { errnum::deviceUnavailable, u"Device unavailable" },
    { errnum::permissionDenied, u"Permission denied" },
    { errnum::diskNotReady, u"Disk not ready" },
    { 74, u"Can't rename with different drive" },
    { errnum::accessError, u"Path/File access error" },
    { errnum::pathNotFound, u"Path not found" },
};

} // namespace

// Scans the table in order and returns the text of the first entry with that number; any number
// not in it, including 0, gives "Unknown error".
QString errorDescription(int number)
{
    for (const Description &d : descriptions) {
        if (d.number == number)
            return QString::fromUtf16(d.text);
    }
    return QStringLiteral("Unknown error");
}

// Number 0 gives a default FileError with an empty description, so failed() is false; any other
// number carries its table text, so 53 gets "File not found".
FileError fileErrorOf(int number)
{
    if (number == errnum::none)
        return {};
    return FileError { number, errorDescription(number) };
}

// folderExists matters only for ENOENT, which gives 53 when the folder is there and 76 when it is
// not. Any code not listed falls to 57, device I/O. The bare 67, 7 and 74 are the table's "Too
// many files", "Out of memory" and "Can't rename with different drive".
int errnoNumber(int systemError, bool folderExists)
{
    switch (systemError) {
    case 0:
        return errnum::none;
    case ENOENT:
        return folderExists ? errnum::fileNotFound : errnum::pathNotFound;
    case ENOTDIR:
        return errnum::pathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY:
    case ELOOP:
        return errnum::accessError;
    case EEXIST:
        return errnum::fileExists;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
    case EBADF:
        return errnum::badFileName;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return errnum::diskFull;
    case EIO:
        return errnum::deviceIo;
    case ENXIO:
    case ENODEV:
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ETIMEDOUT:
        return errnum::deviceUnavailable;
    case ENOMEDIUM:
    case EMEDIUMTYPE:
        return errnum::diskNotReady;
    case EMFILE:
    case ENFILE:
        return 67;
    case ENOMEM:
        return 7;
    case EXDEV:
        return 74;
    default:
        return errnum::deviceIo;
    }
}

FileError errnoFileError(int systemError, const QString &path)
{
    bool folderExists = true;
    // Only ENOENT looks at the folder; for every other code folderExists stays true, and
    // errnoNumber does not read it.
    if (systemError == ENOENT) {
        // The folder part as the system sees it: a bare name lies in the
        // current folder, which exists.
        const QByteArray native = QFile::encodeName(path);
        const qsizetype slash = native.lastIndexOf('/');
        // A name with no slash (index -1) lies in the current folder, and "/x" (index 0) lies in
        // the root, so both keep folderExists true. For "data/a.csv", only "data" is checked.
        if (slash > 0) {
            struct stat st;
            const QByteArray folder = native.left(slash);
            // stat follows links, so a link to a folder counts as a folder. A failed stat, or a
            // path that is an ordinary file, counts as a missing folder and gives 76.
            folderExists = ::stat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode);
        }
    }
    return fileErrorOf(errnoNumber(systemError, folderExists));
}

// Four numbers get wording of their own. Every other number uses the error's stored description,
// or the table's text when that is empty.
QString fileErrorLine(const QString &path, const FileError &error)
{
    QString reason;
    switch (error.number) {
    case errnum::fileNotFound:
        reason = QStringLiteral("no such file");
        break;
    case errnum::pathNotFound:
        reason = QStringLiteral("no such folder");
        break;
    case errnum::accessError:
        reason = QStringLiteral("cannot be read (no permission, or not a file)");
        break;
    case errnum::badFileName:
        reason = QStringLiteral("not a usable file name");
        break;
    default: {
        const QString description
            = error.description.isEmpty() ? errorDescription(error.number) : error.description;
        // Only the first letter is lowered, so 61 gives "<path>: disk full".
        reason = description.left(1).toLower() + description.mid(1);
    }
    }
    return path + QStringLiteral(": ") + reason;
}

// Title and text depend on the number, and each of file, drive, path and alt appears only in the
// cases that name it. Code 2 is returned only for 58; number 0 gives a box that is not shown.
ErrorBox errorBoxFor(const FileError &error, const QString &file, const QString &drive,
    const QString &path, const QString &alt)
{
    const QString saveError = QStringLiteral("File Save Error!");
    const QString noAccess = QStringLiteral("No Access!");
    const QString lead = QStringLiteral("Error, ");
    const auto box = [](QString title, QString text, std::int16_t code = 1) {
        return ErrorBox { true, std::move(title), std::move(text), code };
    };
    switch (error.number) {
    case errnum::none:
        return ErrorBox {};
    case errnum::badFileName:
        return box(saveError, lead + alt + crlf + QStringLiteral(" Bad/invalid file name"));
    case errnum::fileNotFound:
        // 53 names alt, falling back to file when alt is empty.
        return box(saveError,
            lead + (alt.isEmpty() ? file : alt) + crlf + QStringLiteral(" invalid file name"));
    case errnum::fileExists:
        return box(saveError,
            lead + file + crlf + QStringLiteral(" file already exists,") + crlf
                + QStringLiteral(" delete file or chose") + crlf
                + QStringLiteral("a new file name"),
            2);
    // 68 and 71 both name the drive in upper case and differ only in the case of "Disk".
    case errnum::deviceUnavailable:
        return box(
            noAccess, lead + drive.toUpper() + crlf + QStringLiteral(" disk not accessable"));
    case errnum::diskNotReady:
        return box(
            noAccess, lead + drive.toUpper() + crlf + QStringLiteral(" Disk not accessable"));
    case errnum::accessError:
        return box(
            saveError, lead + file + crlf + QStringLiteral(" file is read only or not accessable"));
    case errnum::pathNotFound:
        return box(
            saveError, lead + path + crlf + QStringLiteral(" path is read-only or not accessable"));
    // For numbers without a case of their own, 61 gives the title "Error!" and the text "Error:
    // 61", a line break, then "Disk full".
    default: {
        const QString description
            = error.description.isEmpty() ? errorDescription(error.number) : error.description;
        return box(QStringLiteral("Error!"),
            QStringLiteral("Error: ") + QString::number(error.number) + crlf + description);
    }
    }
}

// Number 0 shows nothing but still returns 1, the default code of ErrorBox.
std::int16_t showerror(MessageBoxes &boxes, const FileError &error, const QString &file,
    const QString &drive, const QString &path, const QString &alt)
{
    // Files are scoped objects, so none is left open by the failure that
    // brought us here.
    const ErrorBox b = errorBoxFor(error, file, drive, path, alt);
    // shown is false only for number 0, so every failure puts up an OK box.
    if (b.shown)
        boxes.show(b.text, b.title, BoxButtons::Ok);
    return b.code;
}

} // namespace tarnwick
