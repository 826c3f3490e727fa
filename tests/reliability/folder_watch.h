// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace tarnwick::test {

// Watches a folder through inotify for the events a kill test paces its
// kills by: a writer's temporary file created, renamed into place, a file
// written.
class FolderWatch
{
public:
    // Watches for the events of kinds (a file written, IN_MODIFY, comes many
    // times a write: watched only when asked for).
    explicit FolderWatch(const QString &folder, std::uint32_t kinds = IN_CREATE | IN_MOVED_TO)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), kinds);
    }
    ~FolderWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderWatch(const FolderWatch &) = delete;
    FolderWatch &operator=(const FolderWatch &) = delete;
    bool ok() const { return m_fd >= 0; }

    // Forgets every event so far.
    void drain()
    {
        m_pending.clear();
        char buf[4096];
        while (::read(m_fd, buf, sizeof buf) > 0) { }
    }
    // Waits for the next event of kind mask (on the file named, when a name
    // is given), passing over others; false after waitMs without one.
    bool next(std::uint32_t mask, const char *name = nullptr)
    {
        for (;;) {
            while (!m_pending.isEmpty()) {
                inotify_event e;
                std::memcpy(&e, m_pending.constData(), sizeof e);
                const QByteArray file = m_pending.mid(qsizetype(sizeof e), qsizetype(e.len));
                m_pending.remove(0, qsizetype(sizeof e + e.len));
                if ((e.mask & mask) && (!name || std::strcmp(file.constData(), name) == 0))
                    return true;
            }
            char buf[4096];
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n > 0) {
                m_pending.append(buf, n);
                continue;
            }
            if (n < 0 && errno != EAGAIN)
                return false;
            pollfd p { m_fd, POLLIN, 0 };
            if (::poll(&p, 1, waitMs) != 1)
                return false;
        }
    }

private:
    static constexpr int waitMs = 20000; // for a writer on a very busy machine

    int m_fd;
    QByteArray m_pending; // events read but not yet looked at
};

} // namespace tarnwick::test
