// SPDX-License-Identifier: GPL-3.0-or-later
// A writer replacing a file is killed with SIGKILL at random moments, again
// and again: after every kill the file holds one of the two contents
// whole, and nothing is left beside it but, at most, the one temporary
// file the killed write was filling.
#include "core/files/code_page.h"
#include "core/files/text_writer.h"
#include "folder_watch.h"
#include "kill_contents.h"
#include "test_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace tarnwick;

namespace {

constexpr int waitMs = 20000; // for a writer on a very busy machine

int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// The writer, started with its standard output on a pipe.
struct Writer
{
    pid_t pid = -1;
    int out = -1;

    bool start(const QString &path, int first)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        const QByteArray program(KILL_WRITER);
        const QByteArray target = QFile::encodeName(path);
        pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            const char *which = first == 1 ? "1" : "0";
            ::execl(program.constData(), program.constData(), target.constData(), which, nullptr);
            ::_exit(127);
        }
        ::close(fds[1]);
        out = fds[0];
        return pid > 0;
    }
    // Waits for n bytes of the writer's output ("ready" is 6, each finished
    // write 1); false when the writer ended or stayed silent.
    bool await(int n)
    {
        while (n > 0) {
            pollfd p { out, POLLIN, 0 };
            if (::poll(&p, 1, waitMs) != 1)
                return false;
            char buf[8];
            const ssize_t got = ::read(out, buf, std::min<std::size_t>(sizeof buf, std::size_t(n)));
            if (got <= 0)
                return false;
            n -= int(got);
        }
        return true;
    }
    // Kills it and gives how it ended.
    int kill()
    {
        ::kill(pid, SIGKILL);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
        ::close(out);
        return status;
    }
};

} // namespace

class TestKill : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replacedFileSurvivesSigkill()
    {
        const int kills = envInt("TW_KILLS", 200);
        const quint32 seed = quint32(
            envInt("TW_KILL_SEED", int(QRandomGenerator::global()->generate() & 0x7fffffff)));
        QRandomGenerator random(seed);
        // In memory by default: a kill ends the process, not the machine, so
        // the page cache survives it and the disk's own speed only stretches
        // the test. TW_KILL_DIR names another folder (a disk, for one).
        const QString base = qEnvironmentVariable("TW_KILL_DIR",
            QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                      : QDir::tempPath());
        QTemporaryDir dir(base + QStringLiteral("/tw-kill-XXXXXX"));
        QVERIFY(dir.isValid());
        const QString name = QStringLiteral("twConfig.txt");
        const QString path = dir.filePath(name);
        const QByteArray small = toCp1252(test::smallContent()) + "\r\n";
        const QByteArray large = toCp1252(test::largeContent()) + "\r\n";
        QVERIFY(!writeTextFile(path, test::smallContent()).failed());
        // What a killed write may leave: its own hidden temporary, named
        // after the file.
        const QRegularExpression temporary(
            QStringLiteral("^\\.twConfig\\.txt\\.tw-[A-Za-z0-9]{6}$"));
        test::FolderWatch watch(dir.path());
        QVERIFY2(watch.ok(), "inotify is not available");

        // How long the large content's temporary file lives, from its
        // creation to the rename, as this writer takes it here and now (the
        // machine may be busy): the middle of three.
        qint64 fileNs = 0;
        {
            Writer writer;
            QVERIFY(writer.start(path, 1));
            QVERIFY(writer.await(6));
            std::vector<qint64> lives;
            for (int i = 0; i < 6; ++i) {
                QElapsedTimer lived;
                QVERIFY(watch.next(IN_CREATE));
                lived.start();
                QVERIFY(watch.next(IN_MOVED_TO));
                if (i % 2 == 0) // the large content; the small one comes between
                    lives.push_back(lived.nsecsElapsed());
            }
            writer.kill();
            std::sort(lives.begin(), lives.end());
            fileNs = lives[1];
            const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
            for (const QString &file : left) {
                if (file != name)
                    QFile::remove(dir.filePath(file));
            }
        }
        qInfo("%d kills on %s, the large temporary file lives about %lld us, seed %u "
              "(TW_KILL_SEED)",
            kills, qPrintable(base), fileNs / 1000, seed);

        int holdsSmall = 0;
        int holdsLarge = 0;
        int midWrite = 0;
        QElapsedTimer timer;
        timer.start();
        qint64 writeNs = 20'000'000; // a first guess at one write, refined as they come
        for (int k = 1; k <= kills; ++k) {
            // Even rounds aim at the life of the large content's temporary
            // file; odd ones at any moment of the writer's loop.
            const bool aimed = k % 2 == 0;
            Writer writer;
            QVERIFY2(
                writer.start(path, aimed ? 1 : int(random.bounded(2))), "cannot start the writer");
            watch.drain();
            bool alive = writer.await(6);
            if (aimed) {
                // A random moment after the first or the second large
                // temporary file is created, up to a little past its usual
                // rename.
                for (int n = random.bounded(2) ? 3 : 1; alive && n > 0; --n)
                    alive = watch.next(IN_CREATE);
                if (alive)
                    ::usleep(useconds_t(random.bounded(quint64(fileNs * 5 / 4000 + 1))));
            } else {
                // Anywhere in the writer's loop: after 0, 1 or 2 finished
                // writes, at a random moment of about two writes' time, or at
                // once (the large content may only just have replaced the
                // file).
                QElapsedTimer since;
                since.start();
                for (int w = int(random.bounded(3)); alive && w > 0; --w) {
                    alive = writer.await(1);
                    writeNs = (writeNs * 3 + since.nsecsElapsed()) / 4;
                    since.start();
                }
                if (alive && random.bounded(4) != 0)
                    ::usleep(useconds_t(random.bounded(quint64(writeNs / 500 + 1))));
            }
            const int status = writer.kill();
            QVERIFY2(alive, "the writer did not start or stopped writing");
            QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL,
                qPrintable(QStringLiteral("kill %1: the writer ended on its own (status %2)")
                               .arg(k)
                               .arg(status)));

            const QByteArray content = test::readFile(path);
            QVERIFY2(content == small || content == large,
                qPrintable(QStringLiteral("kill %1 (seed %2): the file holds %3 bytes, neither "
                                          "content whole")
                               .arg(k)
                               .arg(seed)
                               .arg(content.size())));
            ++(content == small ? holdsSmall : holdsLarge);

            QStringList others = test::entries(dir.path());
            others.removeOne(name);
            QVERIFY2(others.size() <= 1,
                qPrintable(
                    QStringLiteral("kill %1: left behind: %2").arg(k).arg(others.join(u' '))));
            if (!others.isEmpty()) {
                QVERIFY2(temporary.match(others.first()).hasMatch(), qPrintable(others.first()));
                // The killed write's own temporary: gone before the next round,
                // so that every round is checked on its own.
                QVERIFY(QFile::remove(dir.filePath(others.first())));
                ++midWrite;
            }
        }
        qInfo("%d kills survived in %lld ms: the file held the settings-sized content %d times, "
              "the large one %d times; %d kills fell inside a write and left its temporary",
            kills, timer.elapsed(), holdsSmall, holdsLarge, midWrite);
        // The random moments must reach both contents and the life of a
        // temporary file, or the test would prove little.
        if (kills >= 100) {
            QVERIFY(holdsSmall > 0 && holdsLarge > 0);
            QVERIFY(midWrite > 0);
        }
    }
};

QTEST_GUILESS_MAIN(TestKill)
#include "test_kill.moc"
