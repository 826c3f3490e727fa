// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/file_error.h"
#include "core/files/line_reader.h"
#include "test_files.h"

#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;

class TestLineReader : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Builds a path inside the temporary folder that init makes fresh for each test function.
    QString at(const QString &name) const { return m_dir->filePath(name); }

private Q_SLOTS:
    // Runs before each test function, and cleanup after it deletes the folder, so no file from one
    // test is seen by another.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
    void cleanup() { m_dir.reset(); }

    void readtextlinesSplitsAtEveryLineEnd_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("error");

        const QString a = QStringLiteral("a");
        const QString b = QStringLiteral("b");
        const QString c = QStringLiteral("c");
        const QString e;
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\nc\r\n") << 3 << QStringList { a, b, c }
                               << 0;
        QTest::newRow("lone LF") << QByteArray("a\nb\nc\n") << 3 << QStringList { a, b, c } << 0;
        QTest::newRow("lone CR") << QByteArray("a\rb\rc\r") << 3 << QStringList { a, b, c } << 0;
        // CR LF is one line end, while a lone LF or lone CR each end a line, so "a\r\n\n\r\rb"
        // gives a, three empty lines and b.
        QTest::newRow("mixed, and empty lines")
            << QByteArray("a\r\n\n\r\rb") << 5 << QStringList { a, e, e, e, b } << 0;
        QTest::newRow("last line without line end")
            << QByteArray("a\r\nb") << 2 << QStringList { a, b } << 0;
        QTest::newRow("stops after maxLines")
            << QByteArray("a\r\nb\r\nc\r\n") << 2 << QStringList { a, b } << 0;
        // Asking for more lines than the file has returns the lines it has together with error 62;
        // an empty file gives 62 too, but asking for none gives no error.
        QTest::newRow("fewer lines: input past end")
            << QByteArray("a\r\nb\r\n") << 3 << QStringList { a, b } << 62;
        QTest::newRow("empty file: input past end") << QByteArray("") << 1 << QStringList {} << 62;
        QTest::newRow("no lines asked") << QByteArray("a\r\n") << 0 << QStringList {} << 0;
        // Bytes are decoded as Windows-1252: 0xA3 becomes the pound sign and 0x80 the euro sign.
        QTest::newRow("Windows-1252 text")
            << QByteArray("\xa3\r\n\x80 5\r\n") << 2
            << QStringList { QStringLiteral("\u00a3"), QStringLiteral("\u20ac 5") } << 0;
        // Per the row names, 16383 bytes put the CR at the last byte of a read, so the LF comes in
        // the next read and must still join it into one line end.
        QTest::newRow("CR LF split across reads")
            << QByteArray(16383, 'a') + "\r\nb\r\n"
            << 3 << QStringList { QString(16383, QLatin1Char('a')), b } << 62;
        QTest::newRow("lone CR at the end of a read")
            << QByteArray(16383, 'a') + "\rb" << 2
            << QStringList { QString(16383, QLatin1Char('a')), b } << 0;
        // The second CR LF ends an empty line, so only two lines exist and the third one asked for
        // gives 62.
        QTest::newRow("CR LF at the end of a read")
            << QByteArray(16382, 'a') + "\r\n\r\n"
            << 3 << QStringList { QString(16382, QLatin1Char('a')), e } << 62;
    }

    void readtextlinesSplitsAtEveryLineEnd()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, maxLines);
        QFETCH(QStringList, lines);
        QFETCH(int, error);
        const QString path = at(QStringLiteral("twConfig.txt"));
        QVERIFY(writeFile(path, content));
        // The count of open descriptors must be the same after the read, so the reader closes the
        // file.
        const int fds = openFdCount();
        const TextLines read = readTextLines(path, maxLines);
        QCOMPARE(read.lines, lines);
        QCOMPARE(read.error.number, error);
        if (error)
            QCOMPARE(read.error.description, errorDescription(error));
        // Without a byte limit, cut stays false.
        QVERIFY(!read.cut);
        QCOMPARE(openFdCount(), fds);
        // The same bytes in memory read the same.
        const TextLines inMemory = textLinesOf(content, maxLines);
        QCOMPARE(inMemory.lines, lines);
        QCOMPARE(inMemory.error.number, error);
        QVERIFY(!inMemory.cut);
    }

    // A byte limit: the lines that end within it, and cut when more of the
    // file follows it, from a file and from memory alike.
    void readtextlinesStopsAtItsByteLimit_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<int>("error");

        const QString a = QStringLiteral("a");
        const QString b = QStringLiteral("b");
        // Exactly 6 bytes fit, so nothing is cut, yet the third line asked for is missing and
        // gives 62.
        QTest::newRow("the whole file within the limit")
            << QByteArray("a\r\nb\r\n") << 3 << 6 << QStringList { a, b } << false << 62;
        // With a limit of 5, "bbbb" does not end within it, so only "a" is returned and cut is
        // set.
        QTest::newRow("the limit falls inside a line: it is left out")
            << QByteArray("a\r\nbbbb\r\n") << 3 << 5 << QStringList { a } << true << 0;
        QTest::newRow("the limit falls just after a line end")
            << QByteArray("a\r\nb\r\nc") << 3 << 6 << QStringList { a, b } << true << 0;
        // A line longer than the limit gives no lines at all, with cut set and no error.
        QTest::newRow("one line longer than the limit")
            << QByteArray(40000, 'x') << 3 << 20000 << QStringList {} << true << 0;
        // The two lines asked for end before the byte limit is reached, so reading stops there and
        // cut is false.
        QTest::newRow("enough lines before the limit: not cut")
            << QByteArray("a\r\nb\r\nc\r\nd\r\n") << 2 << 8 << QStringList { a, b } << false << 0;
    }

    void readtextlinesStopsAtItsByteLimit()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, maxLines);
        QFETCH(int, maxBytes);
        QFETCH(QStringList, lines);
        QFETCH(bool, cut);
        QFETCH(int, error);
        const QString path = at(QStringLiteral("lines.txt"));
        QVERIFY(writeFile(path, content));
        // The file and the in-memory bytes must give the same lines, cut flag and error.
        for (const TextLines &read :
            { readTextLines(path, maxLines, maxBytes), textLinesOf(content, maxLines, maxBytes) }) {
            QCOMPARE(read.lines, lines);
            QCOMPARE(read.cut, cut);
            QCOMPARE(read.error.number, error);
        }
    }

    void readtextlinesFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("error");
        QTest::newRow("missing file: 53") << QStringLiteral("missing.txt") << 53;
        QTest::newRow("missing folder: 76") << QStringLiteral("no/twConfig.txt") << 76;
        QTest::newRow("a folder: 75") << QStringLiteral("folder") << 75;
        QTest::newRow("empty path: 52") << QString() << 52;
    }

    void readtextlinesFailures()
    {
        QFETCH(QString, name);
        QFETCH(int, error);
        // The folder is made for every row, so the "folder" row finds a directory where it expects
        // a file, giving 75.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
        const int fds = openFdCount();
        // An empty name is passed as an empty path rather than the temporary folder's own path,
        // giving 52.
        const TextLines read = readTextLines(name.isEmpty() ? QString() : at(name), 16);
        QVERIFY(read.lines.isEmpty());
        QCOMPARE(read.error.number, error);
        QCOMPARE(openFdCount(), fds);
    }

    // A pipe whose writer holds it open after three lines: reading two must
    // not wait for more.
    void readtextlinesReadsNoMoreThanItNeeds()
    {
        const QString path = at(QStringLiteral("pipe"));
        // The writer's open blocks until the reader opens the pipe; it then writes three lines,
        // the last without a line end, and holds the pipe open for up to 30 seconds, so reaching
        // the end of the pipe would mean waiting.
        QCOMPARE(::mkfifo(native(path).constData(), 0600), 0);
        std::promise<void> release;
        std::thread writer([&path, done = release.get_future()]() mutable {
            const int fd = ::open(native(path).constData(), O_WRONLY | O_CLOEXEC);
            const QByteArray lines("one\r\ntwo\r\nthree");
            if (fd >= 0 && ::write(fd, lines.constData(), lines.size()) == lines.size())
                done.wait_for(std::chrono::seconds(30));
            if (fd >= 0)
                ::close(fd);
        });
        auto reading = std::async(std::launch::async, [&path] { return readTextLines(path, 2); });
        const bool finished
            = reading.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        // The writer is released and joined before QVERIFY2 can return, so a failed wait does not
        // leave the thread running.
        release.set_value();
        writer.join();
        QVERIFY2(finished, "readTextLines waited for more of the file than it needs");
        const TextLines read = reading.get();
        QCOMPARE(read.lines, (QStringList { QStringLiteral("one"), QStringLiteral("two") }));
        QVERIFY(!read.error.failed());
    }

    // A 10 MiB line is returned whole; only one line is asked for, so "second" is not returned.
    void readtextlinesTakesAHugeLine()
    {
        const QString path = at(QStringLiteral("huge.txt"));
        QVERIFY(writeFile(path, QByteArray(10 * 1024 * 1024, 'x') + "\r\nsecond\r\n"));
        const TextLines read = readTextLines(path, 1);
        QCOMPARE(read.lines.size(), 1);
        QCOMPARE(read.lines[0].size(), 10 * 1024 * 1024);
        QVERIFY(!read.error.failed());
    }
};

QTEST_GUILESS_MAIN(TestLineReader)
#include "test_line_reader.moc"
