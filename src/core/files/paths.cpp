// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/paths.h"

#include "core/files/file_error.h"
#include "core/files/posix_file.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick {

QString nativeSeparator()
{
    return QString(QDir::separator());
}

QString evalpath(const QString &path, const QString &separator)
{
    if (path.endsWith(separator))
        return path;
    return path + separator;
}

QString retaftlast(const QString &separator, const QString &text)
{
    // An empty separator would match everywhere without moving the scan on.
    if (separator.isEmpty())
        return {};
    const qsizetype n = text.size();
    const qsizetype s = separator.size();
    QString result;
    qsizetype scan = 1; // 1-based, as the scan is described
    while (scan < n) {
        const qsizetype p = text.indexOf(separator, scan - 1, Qt::CaseSensitive) + 1;
        if (p > 0) {
            result = text.right(n - p - s + 1);
            scan = p + s;
        } else {
            scan = n + 1;
        }
    }
    return result;
}

namespace {

// The file system's own rule for names: exact on Linux and other POSIX
// systems, regardless of letter case on macOS (its default volumes).
bool sameName(const QByteArray &a, const QByteArray &b)
{
#ifdef __APPLE__
    return QString::fromUtf8(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
#else
    return a == b;
#endif
}

bool hidden(const char *name)
{
    return name[0] == '.';
}

// The directory lookup: the bare stored name of the first ordinary,
// visible file in the path's folder that matches its last component, or
// the empty text. A missing folder is "nothing found"; any other failure
// throws.
QByteArray lookupFirst(const QString &path)
{
    if (detail::badName(path))
        throw FileException(fileErrorOf(errnum::badFileName));
    const QByteArray native = QFile::encodeName(path);
    const qsizetype slash = native.lastIndexOf('/');
    const QByteArray name = slash < 0 ? native : native.mid(slash + 1);
    QByteArray folder = slash < 0 ? QByteArray(".") : native.left(slash);
    if (slash == 0)
        folder = QByteArray("/");
    if (name.isEmpty() || hidden(name.constData()))
        return {};

    detail::Fd fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        throw FileException(errnoFileError(errno, path));
    }
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::fdopendir(fd.get()), ::closedir);
    if (!dir)
        throw FileException(errnoFileError(errno, path));
    fd.release(); // the folder's stream closes it
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(dir.get());
        if (!entry) {
            if (errno != 0)
                throw FileException(errnoFileError(errno, path));
            return {};
        }
        if (hidden(entry->d_name) || !sameName(name, QByteArray(entry->d_name)))
            continue;
        // A link to an ordinary file counts as that file; folders, devices
        // and pipes never match.
        struct stat st;
        if (::fstatat(::dirfd(dir.get()), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode))
            return QByteArray(entry->d_name);
    }
}

} // namespace

bool fileexist(const QString &path, const QString &separator)
{
    QString part = retaftlast(separator, path);
    if (part.isEmpty())
        part = path;
    if (path.isEmpty())
        return false;
    const QByteArray found = lookupFirst(path);
    if (found.isEmpty())
        return false;
    return sameName(QFile::encodeName(part), found);
}

} // namespace tarnwick
