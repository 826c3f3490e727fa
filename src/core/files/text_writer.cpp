#include "core/files/text_file.h"

#include "core/platform.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tarnwick {

namespace {

// The bytes 0x80 to 0x9F of Windows-1252; the rest of the code page is
// Latin-1. The five unassigned bytes stand for the control characters of
// the same value, so that any byte reads back and writes out unchanged.
constexpr std::array<char16_t, 32> cp1252High = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

char toByte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < cp1252High.size(); ++i) {
        if (cp1252High[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

QByteArray toCp1252(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // One character outside the basic plane: one "?".
            ++i;
            out.append('?');
        } else if (c.isSurrogate()) {
            out.append('?');
        } else {
            out.append(toByte(c.unicode()));
        }
    }
    return out;
}

QString fromCp1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        dst[i] = (b >= 0x80 && b < 0xA0) ? QChar(cp1252High[b - 0x80]) : QChar(char16_t(b));
    }
    return out;
}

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

// An open file descriptor that is closed however its scope is left.
class Fd
{
public:
    Fd() = default;
    explicit Fd(int fd)
        : m_fd(fd)
    { }
    ~Fd() { reset(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    Fd &operator=(Fd &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    // Closes and tells whether the close reported a failure (a write the
    // system had deferred, on some file systems).
    int close()
    {
        int err = 0;
        if (m_fd >= 0 && ::close(m_fd) != 0)
            err = errno;
        m_fd = -1;
        return err;
    }

private:
    int m_fd = -1;
};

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

bool badName(const QString &path)
{
    return path.isEmpty() || path.contains(QChar(u'\0'));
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
    // them (a FAT stick) still takes the text.
    // The owner first: changing it clears the set-id bits.
    if (exists)
        (void)::fchown(fd.get(), target.st_uid, target.st_gid);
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

} // namespace

FileError writeTextFile(const QString &path, const QString &text)
{
    if (badName(path))
        return fileErrorOf(errnum::badFileName);
    QByteArray native = QFile::encodeName(path);
    if (native.endsWith('/'))
        return errnoFileError(EISDIR, path);
    const QByteArray data = toCp1252(text) + "\r\n";
    if (const int err = resolveLinks(native))
        return errnoFileError(err, path);
    bool noTemporary = false;
    int err = writeReplace(native, data, noTemporary);
    if (!err && noTemporary)
        err = writeInPlace(native, data);
    return errnoFileError(err, QFile::decodeName(native));
}

FileError appendTextFile(const QString &path, const QString &text)
{
    if (badName(path))
        return fileErrorOf(errnum::badFileName);
    QByteArray native = QFile::encodeName(path);
    const QByteArray data = toCp1252(text) + "\r\n";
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
        (void)::truncate(native.constData(), st.st_size);
    }
    return errnoFileError(err, path);
}

bool outputfile(const QString &path, const QString &text, MessageBoxes &boxes)
{
    const FileError error = writeTextFile(path, text);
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

TextLines readTextLines(const QString &path, int maxLines)
{
    TextLines result;
    if (badName(path)) {
        result.error = fileErrorOf(errnum::badFileName);
        return result;
    }
    const QByteArray native = QFile::encodeName(path);
    Fd fd(::open(native.constData(), O_RDONLY | O_CLOEXEC));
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
