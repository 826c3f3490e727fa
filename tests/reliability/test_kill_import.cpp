// SPDX-License-Identifier: GPL-3.0-or-later
// tarnwick-calc importing a large CSV into a ledger is killed with SIGKILL
// at random moments, again and again: after every kill the ledger opens
// whole and holds either every deal it held before or those and every deal
// of the file, never part of them. A kill while the ledger is first made
// leaves no ledger or a whole empty one.
#include "core/ledger/ledger_store.h"
#include "folder_watch.h"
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
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace tarnwick;

namespace {

int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// tarnwick-calc --ledger LEDGER --import CSV, its output thrown away.
pid_t startImport(const QString &ledger, const QString &csv)
{
    const QByteArray program(TARNWICK_CALC_PATH);
    const QByteArray l = QFile::encodeName(ledger);
    const QByteArray c = QFile::encodeName(csv);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execl(program.constData(), program.constData(), "--ledger", l.constData(), "--import",
            c.constData(), nullptr);
        ::_exit(127);
    }
    return pid;
}

int waitFor(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    return status;
}

// The deals of the ledger, after the open that rolls back a killed change;
// -1 when it does not open.
std::int64_t dealsIn(const QString &path, QString &why)
{
    auto opened = LedgerStore::open(path, LedgerStore::Access::Write);
    if (const auto *e = std::get_if<LedgerError>(&opened)) {
        why = e->message;
        return -1;
    }
    std::int64_t count = -1;
    const LedgerError e = std::get<std::unique_ptr<LedgerStore>>(opened)->count(count);
    if (e.failed())
        why = e.message;
    return count;
}

// The CSV to import: rows deals of a few securities.
QByteArray deals(int rows)
{
    QByteArray csv = "date,security,action,units,price,commission,stamp_duty,levy\n";
    for (int i = 0; i < rows; ++i) {
        csv += QStringLiteral("20%1-%2-%3,Security %4,%5,%6,%7.25,,,\n")
                   .arg(10 + i % 15)
                   .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                   .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                   .arg(i % 40)
                   .arg(i % 3 ? QStringLiteral("buy") : QStringLiteral("sell"))
                   .arg(1 + i % 997)
                   .arg(1 + i % 50)
                   .toLatin1();
    }
    return csv;
}

} // namespace

class TestKillImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void importSurvivesSigkill();
    void creationSurvivesSigkill();

private:
    QString base() const
    {
        return qEnvironmentVariable("TW_KILL_DIR",
            QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                      : QDir::tempPath());
    }
};

void TestKillImport::importSurvivesSigkill()
{
    const int kills = envInt("TW_KILLS", 40);
    const int rows = envInt("TW_KILL_ROWS", 20000);
    const quint32 seed
        = quint32(envInt("TW_KILL_SEED", int(QRandomGenerator::global()->generate() & 0x7fffffff)));
    QRandomGenerator random(seed);
    QTemporaryDir dir(base() + QStringLiteral("/tw-kill-import-XXXXXX"));
    QVERIFY(dir.isValid());
    const QString ledger = dir.filePath(QStringLiteral("twLedger.sqlite"));
    const QString csv = dir.filePath(QStringLiteral("deals.csv"));
    QVERIFY(test::writeFile(csv, deals(rows)));

    // How long a whole import takes here and now: the middle of three.
    std::vector<qint64> lives;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer lived;
        lived.start();
        const int status = waitFor(startImport(ledger, csv));
        lives.push_back(lived.nsecsElapsed());
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "an import failed");
    }
    std::sort(lives.begin(), lives.end());
    const qint64 importNs = lives[1];
    QString why;
    std::int64_t held = dealsIn(ledger, why);
    QCOMPARE(held, std::int64_t(3) * rows);
    qInfo("%d kills on %s, %d rows, an import takes about %lld ms, seed %u (TW_KILL_SEED)", kills,
        qPrintable(base()), rows, importNs / 1000000, seed);

    int whole = 0;
    int none = 0;
    int midWrite = 0;
    int hot = 0;
    test::FolderWatch watch(dir.path(), IN_MODIFY);
    QVERIFY2(watch.ok(), "inotify is not available");
    for (int k = 1; k <= kills; ++k) {
        // One round in three just as the commit starts writing the ledger
        // itself, up to a millisecond later: the pages go out in a burst.
        // One towards its end; one at any moment of the import or after it
        // (the ledger grows, and the machine's speed varies), so that some
        // imports end whole.
        const int kind = k % 3;
        const qint64 from = kind == 1 ? importNs * 6 / 10 : 0;
        const qint64 to = kind == 1 ? importNs * 12 / 10 : importNs * 3;
        const auto delay = from + qint64(random.bounded(quint64(to - from)));
        watch.drain();
        const pid_t pid = startImport(ledger, csv);
        if (kind == 0) {
            if (watch.next(IN_MODIFY, "twLedger.sqlite"))
                ::usleep(useconds_t(random.bounded(1000)));
        } else {
            ::usleep(useconds_t(delay / 1000));
        }
        ::kill(pid, SIGKILL);
        const int status = waitFor(pid);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        QVERIFY2(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0),
            qPrintable(
                QStringLiteral("kill %1: the import ended with status %2").arg(k).arg(status)));
        // A journal whose first byte is not 0 is hot: the kill fell while
        // the ledger itself was being written, and the next open plays the
        // journal back.
        const QByteArray journal = test::readFile(ledger + QStringLiteral("-journal"));
        if (journal != "<unreadable>" && !journal.isEmpty()) {
            ++midWrite;
            hot += journal.at(0) != 0;
        }

        const std::int64_t now = dealsIn(ledger, why);
        QVERIFY2(now == held || now == held + rows,
            qPrintable(QStringLiteral("kill %1 (seed %2): the ledger holds %3 deals, not %4 or %5 "
                                      "%6")
                           .arg(k)
                           .arg(seed)
                           .arg(now)
                           .arg(held)
                           .arg(held + rows)
                           .arg(why)));
        ++(now == held ? none : whole);
        held = now;
        // Nothing is left beside it but, at most, the journal of a change
        // that never reached the file: its first bytes say it is not to be
        // played back, and the next change writes over it.
        QStringList left = test::entries(dir.path());
        left.removeOne(QStringLiteral("twLedger.sqlite-journal"));
        QCOMPARE(
            left, QStringList({ QStringLiteral("deals.csv"), QStringLiteral("twLedger.sqlite") }));
    }
    qInfo("%d kills: the import was in the ledger whole %d times and not at all %d times; %d "
          "kills fell inside the transaction, %d of them while the ledger was being written "
          "(a journal that the next open played back)",
        kills, whole, none, midWrite, hot);
    // The moments must reach both outcomes and the writing of the ledger
    // itself, or the test would prove little.
    if (kills >= 20) {
        QVERIFY(whole > 0 && none > 0);
        QVERIFY(midWrite > 0 && hot > 0);
    }
}

void TestKillImport::creationSurvivesSigkill()
{
    const int kills = envInt("TW_KILLS", 40) / 2;
    QRandomGenerator random(quint32(envInt("TW_KILL_SEED", 7)));
    QTemporaryDir dir(base() + QStringLiteral("/tw-kill-create-XXXXXX"));
    QVERIFY(dir.isValid());
    const QString ledger = dir.filePath(QStringLiteral("twLedger.sqlite"));
    const QString csv = dir.filePath(QStringLiteral("deals.csv"));
    QVERIFY(test::writeFile(csv, deals(50)));
    QElapsedTimer lived;
    lived.start();
    QCOMPARE(waitFor(startImport(ledger, csv)), 0);
    const qint64 importNs = lived.nsecsElapsed();
    const QRegularExpression temporary(
        QStringLiteral("^twLedger\\.sqlite(\\.tw-[A-Za-z0-9]{6})?(-journal)?$"));

    int made = 0;
    for (int k = 1; k <= kills; ++k) {
        QVERIFY(!QFile::exists(ledger) || QFile::remove(ledger));
        const pid_t pid = startImport(ledger, csv);
        ::usleep(useconds_t(random.bounded(quint64(importNs * 12 / 10)) / 1000));
        ::kill(pid, SIGKILL);
        waitFor(pid);
        if (!QFile::exists(ledger))
            continue;
        ++made;
        QString why;
        const std::int64_t now = dealsIn(ledger, why);
        QVERIFY2(now == 0 || now == 50, qPrintable(why));
        // A killed creation may leave its own temporary file and journals:
        // never the ledger; removed here so that each round stands alone.
        for (const QString &name : test::entries(dir.path())) {
            if (name != QLatin1String("deals.csv") && name != QLatin1String("twLedger.sqlite")) {
                QVERIFY2(temporary.match(name).hasMatch(), qPrintable(name));
                QVERIFY(QFile::remove(dir.filePath(name)));
            }
        }
    }
    qInfo("%d kills while the ledger was made: %d left it made and whole", kills, made);
}

QTEST_GUILESS_MAIN(TestKillImport)
#include "test_kill_import.moc"
