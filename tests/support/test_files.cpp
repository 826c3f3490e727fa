// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_files.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace tarnwick::test {

namespace {

// Sets or clears the immutable attribute; gives 0 or the errno.
int setImmutable(const QString &path, bool on)
{
    // A read-only descriptor is enough for the attribute ioctls, and a folder opens the same way.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int err = 0;
    int flags = 0;
    // The current flags are read first and only the immutable bit changes, so the other attributes
    // stay as they were.
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        err = errno;
    } else {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)
            err = errno;
    }
    ::close(fd);
    // The first errno met is returned, and the descriptor is closed on every path after a
    // successful open.
    return err;
}

} // namespace

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write or a failed flush also gives false, so true means every byte was handed to the
    // system.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size()
        && f.flush();
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

int openFdCount()
{
    // One entry of /proc/self/fd per open descriptor of this process.
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                   .size());
}

bool fillDevice(const QString &filler, qint64 leave)
{
    const int fd
        = ::open(native(filler).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(65536, 'f');
    qint64 total = 0;
    ssize_t n;
    // 64 KiB blocks until write stops giving bytes; a partial last block still adds what it wrote.
    while ((n = ::write(fd, block.constData(), block.size())) > 0)
        total += n;
    // Only ENOSPC counts as full. Truncating to total minus leave, never below 0, frees about
    // leave bytes: 100000 written with leave 4096 keeps 95904.
    const bool full = n < 0 && errno == ENOSPC;
    const bool cut = ::ftruncate(fd, std::max<qint64>(0, total - leave)) == 0;
    ::close(fd);
    return full && cut;
}

ImmutableGuard::ImmutableGuard(QString path)
    : m_path(std::move(path))
{
    // The stored error decides the destructor: the attribute is cleared only if it was set here.
    m_error = setImmutable(m_path, true);
}

ImmutableGuard::~ImmutableGuard()
{
    if (m_error == 0)
        setImmutable(m_path, false);
}

QByteArray ImmutableGuard::why() const
{
    return QByteArray("cannot set the immutable attribute here (it needs root and a file system "
                      "with the immutable flag): ")
        + QByteArray(::strerror(m_error));
}

TmpfsMount::TmpfsMount(const QString &folder, const char *size)
    : m_folder(folder)
{
    QDir().mkpath(folder);
    const QByteArray options = QByteArray("size=") + size;
    if (::mount("tmpfs", native(folder).constData(), "tmpfs", 0, options.constData()) != 0)
        m_error = errno;
}

TmpfsMount::~TmpfsMount()
{
    // Only a mount that succeeded is undone; MNT_DETACH lets the unmount go through even while
    // something still uses it.
    if (m_error == 0)
        ::umount2(native(m_folder).constData(), MNT_DETACH);
}

QByteArray TmpfsMount::why() const
{
    return QByteArray("cannot mount a tmpfs here: ") + QByteArray(::strerror(m_error));
}

} // namespace tarnwick::test
