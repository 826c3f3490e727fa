// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the writers and the line reader share below Qt; not for use outside
// core/files.

#include <QChar>
#include <QString>

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace tarnwick::detail {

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
    // Hands the descriptor to an owner that closes it.
    int release() { return std::exchange(m_fd, -1); }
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

// A path no system call can take: error 52.
inline bool badName(const QString &path)
{
    return path.isEmpty() || path.contains(QChar(u'\0'));
}

} // namespace tarnwick::detail
