// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_fixtures.h"
#include "install_support.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/inotify.h>
#include <unistd.h>

using namespace tarnwick;

namespace {

// Tells whether a file has been read: inotify reports each read of it and
// each close of it after reading. A look at the file's name or size alone
// reports nothing.
class ReadWatch
{
public:
    // The inotify descriptor is non-blocking, so readAndClosed returns at once when no event is
    // queued. If either inotify_init1 or inotify_add_watch fails, ok() reports false and the test
    // stops before relying on the watch.
    explicit ReadWatch(const QString &path)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            m_wd = inotify_add_watch(
                m_fd, test::native(path).constData(), IN_ACCESS | IN_CLOSE_NOWRITE);
    }
    ~ReadWatch()
    {
        // Closing the inotify descriptor also drops its watch, so m_wd needs no separate removal.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Copying is deleted so that only one object ever closes the descriptor.
    ReadWatch(const ReadWatch &) = delete;
    ReadWatch &operator=(const ReadWatch &) = delete;

    bool ok() const { return m_fd >= 0 && m_wd >= 0; }

    // True once the file has been read and then closed.
    bool readAndClosed()
    {
        // The buffer is aligned for inotify_event so that the cast below reads the event fields
        // from a properly aligned address.
        alignas(inotify_event) char buffer[4096];
        ssize_t n;
        // Drains every queued event. On the non-blocking descriptor, read returns -1 once the
        // queue is empty, which ends the loop. m_read and m_closed persist across calls, so a read
        // seen in one poll and the close seen in a later poll still count together.
        while ((n = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->mask & IN_ACCESS)
                    m_read = true;
                // A close only counts after a read. An open-and-close that never reads, such as a
                // check that the file exists, leaves m_closed false.
                if ((event->mask & IN_CLOSE_NOWRITE) && m_read)
                    m_closed = true;
                // Each record is the fixed header followed by len bytes of name. For a watch on a
                // single file len is 0, so the next record starts sizeof(inotify_event) bytes on.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return m_closed;
    }

private:
    int m_fd = -1;
    int m_wd = -1;
    bool m_read = false;
    bool m_closed = false;
};

// A user's world for one run: an empty home, a working folder, and the
// cache and runtime folders outside the home, so that anything that
// appears in the home was written by the program.
class Scratch
{
public:
    // Each step is joined with &&, so after the first failed mkdir m_ok stays false and the
    // remaining folders are not attempted.
    Scratch()
    {
        for (const char *name : { "home", "work", "cache", "runtime" })
            m_ok = m_ok && QDir(m_dir.path()).mkdir(QLatin1String(name));
        // The runtime folder is made owner-only (0700). Qt warns on standard error about a runtime
        // folder with other permissions, and that warning would break the tests that require empty
        // error output.
        m_ok = m_ok
            && QFile::setPermissions(at(QStringLiteral("runtime")),
                QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Both conditions are needed: the folders were made, and the temporary folder itself exists.
    bool ok() const { return m_ok && m_dir.isValid(); }
    QString at(const QString &path) const { return m_dir.filePath(path); }
    QString home() const { return at(QStringLiteral("home")); }
    QString work() const { return at(QStringLiteral("work")); }

    // The environment of a user whose home is the scratch home: no
    // XDG_CONFIG_HOME unless given (relative to the scratch folder), and no
    // display.
    QProcessEnvironment environment(const QString &xdgConfig = QString()) const
    {
        // Starts from the test's own environment so that PATH and the library settings still reach
        // the program.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home());
        // Without XDG_CONFIG_HOME the program has to derive its configuration folder from HOME,
        // which is the case the installed rows test.
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        if (!xdgConfig.isEmpty())
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), at(xdgConfig));
        // Cache and runtime point outside the home so that anything Qt writes there cannot appear
        // in the home snapshots.
        env.insert(QStringLiteral("XDG_CACHE_HOME"), at(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), at(QStringLiteral("runtime")));
        // The offscreen platform lets the windowed program start without any display. DISPLAY and
        // WAYLAND_DISPLAY are removed so that no real screen is reached.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return env;
    }

private:
    QTemporaryDir m_dir;
    bool m_ok = true;
};

// Asks the process to end, waits up to 10 s, and only then kills it. The second wait uses
// QProcess's default timeout, so the QProcess is not destroyed while its child is still running.
void stop(QProcess &process)
{
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
}

// Reads the 8-byte PNG signature and the IHDR chunk that follows it: width at bytes 16..19 and
// height at 20..23, both big-endian. For example, bytes 00 00 01 00 at offset 16 give a width of
// 256. A short file or a non-PNG gives an empty list, which never equals an expected size.
QList<int> pngSize(const QString &path)
{
    const QByteArray head = test::readFile(path).left(24);
    if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n"))
        return {};
    const auto word = [&head](int at) {
        // The uchar casts keep bytes of 0x80 and above from sign-extending before they are
        // shifted.
        return (uchar(head[at]) << 24) | (uchar(head[at + 1]) << 16) | (uchar(head[at + 2]) << 8)
            | uchar(head[at + 3]);
    };
    return { word(16), word(20) };
}

} // namespace

// initTestCase installs the build once into m_stage. Every test then reads from that tree, and the
// tests that run programs check that the tree is left as it was.
class TestInstall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void installedFiles();
    void versionWithoutDisplay_data();
    void versionWithoutDisplay();
    void calcSettingsFolder_data();
    void calcSettingsFolder();
    void desktopFirstStartAndRestart_data();
    void desktopFirstStartAndRestart();

private:
    // Maps a path such as "usr/bin/tarnwick" into the staged install.
    QString installed(const QString &path) const { return m_stage.filePath(path); }
    // The program installed at bin/name, or a copy of it alone in a folder
    // of its own in the scratch folder.
    QString program(const char *name, bool copied, const Scratch &scratch) const;

    QTemporaryDir m_stage;
};

void TestInstall::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    QVERIFY(m_stage.isValid());
    // As a package build does: the prefix is /usr, DESTDIR puts it aside.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With DESTDIR set and the prefix /usr, the files land under m_stage/usr/…, which is why every
    // installed path begins with "usr/".
    env.insert(QStringLiteral("DESTDIR"), m_stage.path());
    const test::Ran ran = test::runProgram(QStringLiteral(TARNWICK_CMAKE),
        { QStringLiteral("--install"), QStringLiteral(TARNWICK_BUILD_DIR),
            QStringLiteral("--prefix"), QStringLiteral("/usr") },
        env);
    // When the install fails, CMake's combined output becomes the failure message.
    QVERIFY2(ran.exitCode == 0, (ran.out + ran.err).constData());
}

QString TestInstall::program(const char *name, bool copied, const Scratch &scratch) const
{
    const QString original = installed(QStringLiteral("usr/bin/") + QLatin1String(name));
    if (!copied)
        return original;
    // The copy sits alone in scratch/portable, with no installed tree around it. On a mkpath or
    // copy failure the method returns an empty string, which callers check.
    const QString copy = scratch.at(QStringLiteral("portable/") + QLatin1String(name));
    if (!QDir().mkpath(scratch.at(QStringLiteral("portable"))) || !QFile::copy(original, copy))
        return QString();
    return copy;
}

void TestInstall::installedFiles()
{
    QStringList files;
    // tree also lists folders. Only regular files are kept, so the expected list names files only,
    // in sorted order.
    for (const QString &entry : test::tree(m_stage.path())) {
        if (QFileInfo(installed(entry)).isFile())
            files.append(entry);
    }
    // No settings file among them: the program writes the default one.
    QCOMPARE(files,
        QStringList({
            QStringLiteral("usr/bin/tarnwick"),
            QStringLiteral("usr/bin/tarnwick-calc"),
            QStringLiteral("usr/share/applications/io.github.tarnwick.Tarnwick.desktop"),
            QStringLiteral("usr/share/doc/tarnwick/changelog.gz"),
            QStringLiteral("usr/share/doc/tarnwick/copyright"),
            QStringLiteral("usr/share/icons/hicolor/256x256/apps/io.github.tarnwick.Tarnwick.png"),
            QStringLiteral("usr/share/icons/hicolor/48x48/apps/io.github.tarnwick.Tarnwick.png"),
            QStringLiteral("usr/share/icons/hicolor/scalable/apps/io.github.tarnwick.Tarnwick.svg"),
            QStringLiteral("usr/share/man/man1/tarnwick-calc.1.gz"),
            QStringLiteral("usr/share/man/man1/tarnwick.1.gz"),
            QStringLiteral("usr/share/metainfo/io.github.tarnwick.Tarnwick.metainfo.xml"),
            QStringLiteral("usr/share/tarnwick/Tarnwick.hlp"),
            QStringLiteral("usr/share/tarnwick/explorer.png"),
            QStringLiteral("usr/share/tarnwick/holdings.png"),
        }));
    // The installed help file and its pictures must be byte-identical to the sources in the
    // resources folder.
    QCOMPARE(test::readFile(installed(QStringLiteral("usr/share/tarnwick/Tarnwick.hlp"))),
        test::readFile(QStringLiteral(TARNWICK_SOURCE_DIR "/resources/Tarnwick.hlp")));
    // The help file's pictures beside it.
    for (const char *picture : { "explorer.png", "holdings.png" })
        QCOMPARE(test::readFile(
                     installed(QStringLiteral("usr/share/tarnwick/") + QLatin1String(picture))),
            test::readFile(
                QStringLiteral(TARNWICK_SOURCE_DIR "/resources/") + QLatin1String(picture)));
    // The two PNG icons must really have the pixel size their folder names claim.
    QCOMPARE(pngSize(installed(QStringLiteral(
                 "usr/share/icons/hicolor/48x48/apps/io.github.tarnwick.Tarnwick.png"))),
        QList<int>({ 48, 48 }));
    QCOMPARE(pngSize(installed(QStringLiteral(
                 "usr/share/icons/hicolor/256x256/apps/io.github.tarnwick.Tarnwick.png"))),
        QList<int>({ 256, 256 }));
}

void TestInstall::versionWithoutDisplay_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("out");
    // Each row expects exactly "<program> <version>" and a newline on standard output.
    QTest::newRow("tarnwick") << QStringLiteral("tarnwick")
                              << QByteArray("tarnwick " TARNWICK_VERSION "\n");
    QTest::newRow("tarnwick-calc")
        << QStringLiteral("tarnwick-calc") << QByteArray("tarnwick-calc " TARNWICK_VERSION "\n");
}

void TestInstall::versionWithoutDisplay()
{
    // With no display and no platform named, a program that opened a window
    // would stop with an error.
    QFETCH(QString, name);
    QFETCH(QByteArray, out);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *variable : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        env.remove(QLatin1String(variable));
    const test::Ran ran = test::runProgram(
        installed(QStringLiteral("usr/bin/") + name), { QStringLiteral("--version") }, env);
    // Anything on standard error, such as a Qt warning, fails the row just as wrong output would.
    QCOMPARE(ran.out, out);
    QCOMPARE(ran.err, QByteArray());
    QCOMPARE(ran.exitCode, 0);
}

void TestInstall::calcSettingsFolder_data()
{
    QTest::addColumn<bool>("copied");
    QTest::addColumn<QString>("xdgConfig"); // XDG_CONFIG_HOME in the scratch folder, or none
    QTest::addColumn<QString>("configFile"); // in the scratch folder, or none
    QTest::addColumn<QByteArray>("configBytes");
    QTest::addColumn<QByteArray>("besideBytes"); // null: no file beside the program
    QTest::addColumn<QByteArray>("out");

    // The path is relative to the scratch folder and lies in the home's default configuration
    // folder.
    const QString homeFile = QStringLiteral("home/.config/tarnwick/twConfig.txt");
    QTest::newRow("installed, no settings file: the default schedule")
        << false << QString() << QString() << QByteArray() << QByteArray() << test::displayA;
    QTest::newRow("installed: the configuration folder's file")
        << false << QString() << homeFile << test::dollarFile << QByteArray()
        << test::displayDollar;
    QTest::newRow("installed: the file under XDG_CONFIG_HOME")
        << false << QStringLiteral("home/xdg") << QStringLiteral("home/xdg/tarnwick/twConfig.txt")
        << test::dollarFile << QByteArray() << test::displayDollar;
    // Here the home holds flatFile and the folder beside the copy holds dollarFile. Output
    // matching displayDollar therefore shows that the beside file won.
    QTest::newRow("copied folder: the file beside the program, not the configuration folder's")
        << true << QString() << homeFile << test::flatFile << test::dollarFile
        << test::displayDollar;
    // With dollarFile only in the home, default output shows that a copied program ignores the
    // home's configuration folder.
    QTest::newRow("copied folder without a file: the default schedule")
        << true << QString() << homeFile << test::dollarFile << QByteArray() << test::displayA;
}

void TestInstall::calcSettingsFolder()
{
    QFETCH(bool, copied);
    QFETCH(QString, xdgConfig);
    QFETCH(QString, configFile);
    QFETCH(QByteArray, configBytes);
    QFETCH(QByteArray, besideBytes);
    QFETCH(QByteArray, out);

    // Each row gets a fresh scratch folder, so no file from an earlier row is ever seen.
    Scratch scratch;
    QVERIFY(scratch.ok());
    const QString calc = program("tarnwick-calc", copied, scratch);
    QVERIFY(!calc.isEmpty());
    if (!configFile.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(scratch.at(configFile)).path()));
        QVERIFY(test::writeFile(scratch.at(configFile), configBytes));
    }
    // Only a null QByteArray means "no file", so an empty but non-null value would still write an
    // empty file.
    if (!besideBytes.isNull())
        QVERIFY(test::writeFile(
            QFileInfo(calc).dir().filePath(QStringLiteral("twConfig.txt")), besideBytes));
    // The snapshots are taken after the test's own setup writes, so any later difference comes
    // from the program run alone.
    const QStringList stageBefore = test::snapshot(m_stage.path());
    const QStringList homeBefore = test::snapshot(scratch.home());

    // Runs one calculation with the arguments 1000, 5 and 6, in the scratch working folder and the
    // scratch user's environment.
    const test::Ran ran = test::runProgram(calc,
        { QStringLiteral("1000"), QStringLiteral("5"), QStringLiteral("6") },
        scratch.environment(xdgConfig), scratch.work());
    QCOMPARE(ran.out, out);
    QCOMPARE(ran.err, QByteArray());
    QCOMPARE(ran.exitCode, 0);
    // It reads and never writes: not under the prefix, not in the home (no
    // configuration folder made either), not in the working folder.
    QCOMPARE(test::snapshot(m_stage.path()), stageBefore);
    QCOMPARE(test::snapshot(scratch.home()), homeBefore);
    // The working folder must stay completely empty: no entry at all, not even a folder.
    QCOMPARE(test::tree(scratch.work()), QStringList());
}

void TestInstall::desktopFirstStartAndRestart_data()
{
    QTest::addColumn<bool>("copied");
    QTest::addColumn<QString>("settingsFile"); // in the scratch folder
    QTest::addColumn<QStringList>("homeAfter");

    // homeAfter is the expected tree of the home after the first start: the installed program
    // creates the whole .config/tarnwick chain, while a copied one leaves the home empty.
    QTest::newRow("installed: the user's configuration folder, made on the first start")
        << false << QStringLiteral("home/.config/tarnwick/twConfig.txt")
        << QStringList({ QStringLiteral(".config"), QStringLiteral(".config/tarnwick"),
               QStringLiteral(".config/tarnwick/twConfig.txt") });
    QTest::newRow("copied folder: beside the program")
        << true << QStringLiteral("portable/twConfig.txt") << QStringList();
}

void TestInstall::desktopFirstStartAndRestart()
{
    QFETCH(bool, copied);
    QFETCH(QString, settingsFile);
    QFETCH(QStringList, homeAfter);

    Scratch scratch;
    QVERIFY(scratch.ok());
    const QString tarnwick = program("tarnwick", copied, scratch);
    QVERIFY(!tarnwick.isEmpty());
    const QString settings = scratch.at(settingsFile);
    const QStringList stageBefore = test::snapshot(m_stage.path());

    // First start: the default file appears, nowhere else is written.
    {
        QProcess first;
        first.setProcessEnvironment(scratch.environment());
        first.setWorkingDirectory(scratch.work());
        // Started with no arguments, so the program opens its window under the offscreen platform.
        first.start(tarnwick, QStringList());
        QVERIFY2(first.waitForStarted(), qPrintable(first.errorString()));
        // Polls the file's contents, not just its existence, so a partly written file is not taken
        // as done. The test waits up to 30 s.
        QTRY_COMPARE_WITH_TIMEOUT(test::readFile(settings), test::defaultFile, 30000);
        // Stopping inside the block ends the program before its QProcess goes out of scope.
        stop(first);
    }
    QCOMPARE(test::tree(scratch.home()), homeAfter);
    QCOMPARE(test::snapshot(m_stage.path()), stageBefore);
    QCOMPARE(test::tree(scratch.work()), QStringList());
    // The portable folder must hold only the program and its new settings file.
    if (copied)
        QCOMPARE(test::tree(scratch.at(QStringLiteral("portable"))),
            QStringList({ QStringLiteral("tarnwick"), QStringLiteral("twConfig.txt") }));

    // Second start: a saved file is read, and left as it is.
    QVERIFY(test::writeFile(settings, test::dollarFile));
    ReadWatch watch(settings);
    QVERIFY(watch.ok());
    {
        QProcess second;
        second.setProcessEnvironment(scratch.environment());
        second.setWorkingDirectory(scratch.work());
        second.start(tarnwick, QStringList());
        QVERIFY2(second.waitForStarted(), qPrintable(second.errorString()));
        // Waits until the program has read the settings file and closed it, which shows it loaded
        // the settings rather than merely noticed the file.
        QTRY_VERIFY_WITH_TIMEOUT(watch.readAndClosed(), 30000);
        stop(second);
    }
    // The settings must be unchanged byte for byte, so the program did not rewrite what it read.
    QCOMPARE(test::readFile(settings), test::dollarFile);
    QCOMPARE(test::tree(scratch.home()), homeAfter);
    QCOMPARE(test::snapshot(m_stage.path()), stageBefore);
}

QTEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"
