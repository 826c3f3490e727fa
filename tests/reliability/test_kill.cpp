// A writer replacing a file is killed with SIGKILL at random moments, again
// and again: after every kill the file holds one of the two contents
// whole, and nothing is left beside it but, at most, the one temporary
// file the killed write was filling.
#include "kill_contents.h"
#include "util/text_file.h"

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
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tarnwick;

namespace {

int envint(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

QByteArray readall(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<cannot open>");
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
    // Waits for "ready"; false when the writer ended or said nothing.
    bool ready()
    {
        pollfd p { out, POLLIN, 0 };
        if (::poll(&p, 1, 20000) != 1)
            return false;
        char buf[6];
        return ::read(out, buf, sizeof buf) == 6;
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
        const int kills = envint("TW_KILLS", 200);
        const quint32 seed = quint32(
            envint("TW_KILL_SEED", int(QRandomGenerator::global()->generate() & 0x7fffffff)));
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
        const QByteArray small = tocp1252(test::smallcontent()) + "\r\n";
        const QString largeText = test::largecontent();
        const QByteArray large = tocp1252(largeText) + "\r\n";
        QVERIFY(!writetextfile(path, test::smallcontent()).failed());

        // The kill moments spread over two writes of each content, as long as
        // they take here and now (the machine may be busy).
        QElapsedTimer timer;
        const QString scratch = dir.filePath(QStringLiteral("scratch.txt"));
        qint64 cycleUs = 0;
        for (int i = 0; i < 3; ++i) {
            timer.start();
            QVERIFY(!writetextfile(scratch, largeText).failed());
            QVERIFY(!writetextfile(scratch, test::smallcontent()).failed());
            cycleUs = std::max(cycleUs, timer.nsecsElapsed() / 1000);
        }
        QVERIFY(QFile::remove(scratch));
        const int maxDelayUs
            = std::clamp(envint("TW_KILL_MAX_DELAY_US", int(cycleUs * 2)), 2000, 500000);
        qInfo("%d kills on %s, one write cycle %lld us, kill moments up to %d us after "
              "the writer's start, seed %u (TW_KILL_SEED)",
            kills, qPrintable(base), cycleUs, maxDelayUs, seed);
        // What a killed write may leave: its own hidden temporary, named
        // after the file.
        const QRegularExpression temporary(
            QStringLiteral("^\\.twConfig\\.txt\\.tw-[A-Za-z0-9]{6}$"));

        int holdsSmall = 0;
        int holdsLarge = 0;
        int midWrite = 0;
        timer.start();
        for (int k = 1; k <= kills; ++k) {
            Writer writer;
            QVERIFY2(writer.start(path, int(random.bounded(2))), "cannot start the writer");
            const bool ready = writer.ready();
            if (ready)
                ::usleep(random.bounded(maxDelayUs + 1));
            const int status = writer.kill();
            QVERIFY2(ready, "the writer did not start");
            QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL,
                qPrintable(QStringLiteral("kill %1: the writer ended on its own (status %2)")
                               .arg(k)
                               .arg(status)));

            const QByteArray content = readall(path);
            QVERIFY2(content == small || content == large,
                qPrintable(QStringLiteral("kill %1 (seed %2): the file holds %3 bytes, neither "
                                          "content whole")
                               .arg(k)
                               .arg(seed)
                               .arg(content.size())));
            ++(content == small ? holdsSmall : holdsLarge);

            QStringList others = QDir(dir.path())
                                     .entryList(QDir::Files | QDir::Hidden | QDir::System
                                         | QDir::Dirs | QDir::NoDotAndDotDot);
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
        // The random moments must reach both contents and the middle of a
        // write, or the test would prove little.
        if (kills >= 100) {
            QVERIFY(holdsSmall > 0 && holdsLarge > 0);
            QVERIFY(midWrite > 0);
        }
    }
};

QTEST_GUILESS_MAIN(TestKill)
#include "test_kill.moc"
