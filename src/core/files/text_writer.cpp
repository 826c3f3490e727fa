// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/text_writer.h"

#include "core/files/code_page.h"
#include "core/files/posix_file.h"
#include "core/files/write_fault.h"
#include "core/platform.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick {

namespace testing {
namespace {
std::optional<WriteFault> injectedFault;
}
void injectWriteFault(std::optional<WriteFault> fault)
{
    injectedFault = fault;
}
} // namespace testing

namespace {

using detail::badName;
using detail::Fd;

// Writes all of data at offset (or at the end for an append file) and
// gives 0 or the errno of the failing write.
int writeAll(int fd, QByteArrayView data, off_t offset, bool positional)
{
    qsizetype done = 0;
    while (done < data.size()) {
        qsizetype chunk = data.size() - done;
        if (testing::injectedFault) {
            const qint64 allowed = testing::injectedFault->afterBytes - done;
            if (allowed <= 0)
                return testing::injectedFault->error;
            chunk = std::min<qsizetype>(chunk, allowed);
        }
        const ssize_t n = positional ? ::pwrite(fd, data.data() + done, chunk, offset + done)
                                     : ::write(fd, data.data() + done, chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        done += n;
    }
    return 0;
}

int syncFile(int fd)
{
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        return errno; // EINVAL/EROFS: a device or pipe that cannot be synced
    return 0;
}

QByteArray folderOf(const QByteArray &native)
{
    const qsizetype slash = native.lastIndexOf('/');
    if (slash < 0)
        return QByteArray(".");
    if (slash == 0)
        return QByteArray("/");
    return native.left(slash);
}

// The file a path names once every symbolic link in its last component is
// followed; a link to a missing file names that missing file.
int resolveLinks(QByteArray &native)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(native.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return 0;
        QByteArray target(st.st_size > 0 ? st.st_size + 1 : PATH_MAX, '\0');
        const ssize_t n = ::readlink(native.constData(), target.data(), target.size());
        if (n < 0)
            return errno;
        target.truncate(n);
        if (!target.startsWith('/'))
            target = folderOf(native) + '/' + target;
        native = target;
    }
    return ELOOP;
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Replaces the file in place, for a folder that takes no new file. The
// earlier content is kept in memory and written back if the new one cannot
// be written whole.
int writeInPlace(const QByteArray &native, const QByteArray &data)
{
    bool created = false;
    Fd fd(::open(native.constData(), O_RDWR | O_CLOEXEC));
    if (!fd.valid() && errno == ENOENT) {
        fd = Fd(::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        created = true;
    } else if (!fd.valid() && errno == EACCES) {
        fd = Fd(::open(native.constData(), O_WRONLY | O_CLOEXEC));
    }
    if (!fd.valid())
        return errno;

    QByteArray earlier;
    struct stat st = {};
    if (!created && ::fstat(fd.get(), &st) != 0)
        return errno;
    if (!created && S_ISREG(st.st_mode)) {
        earlier.resize(st.st_size);
        qsizetype got = 0;
        while (got < earlier.size()) {
            const ssize_t n = ::pread(fd.get(), earlier.data() + got, earlier.size() - got, got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += n;
        }
        earlier.truncate(got);
    }
    const bool regular = created || S_ISREG(st.st_mode);

    // The new text goes over the old without cutting it first, so the blocks
    // of the earlier content stay allocated for putting it back.
    int err = writeAll(fd.get(), data, 0, regular);
    if (!err && regular && ::ftruncate(fd.get(), data.size()) != 0)
        err = errno;
    if (!err)
        err = syncFile(fd.get());
    if (!err)
        err = fd.close();
    if (!err)
        return 0;

    if (created) {
        fd.reset();
        ::unlink(native.constData());
    } else if (regular) {
        if (!fd.valid()) // the close failed: open again to put the text back
            fd = Fd(::open(native.constData(), O_WRONLY | O_CLOEXEC));
        if (fd.valid()) {
            const std::optional<testing::WriteFault> fault = testing::injectedFault;
            testing::injectedFault.reset();
            (void)writeAll(fd.get(), earlier, 0, true);
            testing::injectedFault = fault;
            if (::ftruncate(fd.get(), earlier.size()) == 0)
                (void)::fsync(fd.get());
        }
    }
    return err;
}

// Writes data to a new hidden file beside the target, then renames it over
// the target: the target holds either its earlier or its new content,
// never a part of either.
int writeReplace(const QByteArray &native, const QByteArray &data, bool &noTemporary)
{
    noTemporary = false;
    struct stat target;
    const bool exists = ::stat(native.constData(), &target) == 0;
    if (exists) {
        // A file the system will not let us write (read-only, immutable, a
        // folder) is refused, although the rename alone would get past it.
        Fd probe(::open(native.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        if (!probe.valid())
            return errno;
        if (!S_ISREG(target.st_mode)) {
            noTemporary = true; // a device or pipe is written as it is
            return 0;
        }
    } else if (errno != ENOENT) {
        return errno;
    }

    const QByteArray folder = folderOf(native);
    const qsizetype slash = native.lastIndexOf('/');
    QByteArray base = slash < 0 ? native : native.mid(slash + 1);
    base.truncate(200); // room for the marks within the longest name
    QByteArray temp = folder + "/." + base + ".tw-XXXXXX";
    Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd.valid()) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR)
            return err; // the folder is missing
        noTemporary = true;
        return 0;
    }

    const mode_t mode = exists ? (target.st_mode & 07777) : (0666 & ~currentUmask());
    // Mode and owner are kept where the file system allows; one without
    // them (a FAT stick) still takes the text, so neither failure counts.
    // The owner first: changing it clears the set-id bits.
    [[maybe_unused]] const int ownerKept
        = exists ? ::fchown(fd.get(), target.st_uid, target.st_gid) : 0;
    (void)::fchmod(fd.get(), mode);
    int err = writeAll(fd.get(), data, 0, false);
    if (!err)
        err = syncFile(fd.get());
    if (!err)
        err = fd.close();
    if (!err && ::rename(temp.constData(), native.constData()) != 0) {
        err = errno;
        // The folder refuses the swap (a sticky folder, a target that is a
        // mount point) although the file itself is writable.
        noTemporary = err == EACCES || err == EPERM || err == EBUSY;
    }
    if (err) {
        fd.reset();
        ::unlink(temp.constData());
        return noTemporary ? 0 : err;
    }
    Fd dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
    return 0;
}

// Replaces the file's content with the bytes, atomically.
FileError writeFileBytes(const QString &path, const QByteArray &data)
{
    if (badName(path))
        return fileErrorOf(errnum::badFileName);
    QByteArray native = QFile::encodeName(path);
    if (native.endsWith('/'))
        return errnoFileError(EISDIR, path);
    if (const int err = resolveLinks(native))
        return errnoFileError(err, path);
    bool noTemporary = false;
    int err = writeReplace(native, data, noTemporary);
    if (!err && noTemporary)
        err = writeInPlace(native, data);
    return errnoFileError(err, QFile::decodeName(native));
}

} // namespace

QByteArray textBytes(const QString &text)
{
    return toCp1252(text) + "\r\n";
}

FileError writeTextFile(const QString &path, const QString &text)
{
    return writeFileBytes(path, textBytes(text));
}

FileError appendTextFile(const QString &path, const QString &text)
{
    if (badName(path))
        return fileErrorOf(errnum::badFileName);
    QByteArray native = QFile::encodeName(path);
    const QByteArray data = textBytes(text);
    // A link to a missing file creates that file, as a plain open would.
    if (const int err = resolveLinks(native))
        return errnoFileError(err, path);

    bool created = false;
    Fd fd(::open(native.constData(), O_WRONLY | O_APPEND | O_CLOEXEC));
    if (!fd.valid() && errno == ENOENT) {
        fd = Fd(
            ::open(native.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        created = fd.valid();
    }
    if (!fd.valid())
        return errnoFileError(errno, QFile::decodeName(native));

    struct stat st;
    if (::fstat(fd.get(), &st) != 0)
        return errnoFileError(errno, path);
    const bool regular = S_ISREG(st.st_mode);

    int err = writeAll(fd.get(), data, 0, false);
    if (!err)
        err = syncFile(fd.get());
    if (!err)
        err = fd.close();
    if (!err)
        return {};

    // Leave the file as it was: cut back to its earlier length, or gone if
    // this call created it.
    if (created) {
        fd.reset();
        ::unlink(native.constData());
    } else if (fd.valid() && regular) {
        if (::ftruncate(fd.get(), st.st_size) == 0)
            ::fsync(fd.get());
    } else if (regular) {
        // As far as it goes: the write's own error is the one reported.
        [[maybe_unused]] const int cutBack = ::truncate(native.constData(), st.st_size);
    }
    return errnoFileError(err, path);
}

bool outputfile(const QString &path, const QString &text, MessageBoxes &boxes)
{
    return outputBytes(path, textBytes(text), boxes);
}

bool outputBytes(const QString &path, const QByteArray &bytes, MessageBoxes &boxes)
{
    const FileError error = writeFileBytes(path, bytes);
    if (!error.failed())
        return true;
    showerror(boxes, error, path, QString(), path, QString());
    return false;
}

bool appendfile(const QString &path, const QString &text, MessageBoxes &boxes)
{
    const FileError error = appendTextFile(path, text);
    if (!error.failed())
        return true;
    showerror(boxes, error, path, path, path, path);
    return false;
}

} // namespace tarnwick
