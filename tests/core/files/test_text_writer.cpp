// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/code_page.h"
#include "core/files/file_error.h"
#include "core/files/text_writer.h"
#include "core/files/write_fault.h"
#include "fake_platform.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Gives the permission, set-id and sticky bits, or 0 when stat fails, so a missing file never
// matches an expected mode.
mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::stat(native(path).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(0);
}

// Two hundred CR LF lines, each holding byte 0xA3 and 22 bytes plus the digits of its number: 4400
// + 492 = 4892 bytes in all. The in-place fault rows place their faults against this length.
QByteArray earlierContent()
{
    QByteArray bytes;
    for (int i = 1; i <= 200; ++i)
        bytes += "Earlier line " + QByteArray::number(i) + " \xa3 kept\r\n";
    return bytes;
}

// Repeats a 27-character line and cuts the result to exactly chars characters, possibly mid-line;
// every character is one byte in the single-byte code page the writer uses, so 20000 characters
// become 20002 bytes with the closing CR LF.
QString bigText(int chars)
{
    QString text;
    text.reserve(chars);
    while (text.size() < chars)
        text += QStringLiteral("New result line \u00a3 1234.56\r\n");
    text.truncate(chars);
    return text;
}

} // namespace

// Each test gets a fresh temporary folder in init and loses it in cleanup, so entries() sees only
// what that test made and a test that fails midway leaves nothing for the next.
class TestTextWriter : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString at(const QString &name) const { return m_dir->filePath(name); }

private Q_SLOTS:
    void init()
    {
        // Clears any write fault still set from an earlier test, so only the ScopedWriteFault rows
        // meet one.
        testing::injectWriteFault(std::nullopt);
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
    void cleanup() { m_dir.reset(); }

    void outputfileWritesTextAndCrLf_data()
    {
        QTest::addColumn<QByteArray>("earlier"); // null: no file before
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty text gives CR LF") << QByteArray() << QString() << QByteArray("\r\n");
        QTest::newRow("pound sign gives 0xA3")
            << QByteArray() << QStringLiteral("\u00a3") << QByteArray("\xa3\r\n");
        QTest::newRow("line breaks inside are written as they stand")
            << QByteArray() << QStringLiteral("a\r\nb\nc") << QByteArray("a\r\nb\nc\r\n");
        QTest::newRow("replaces a longer file")
            << earlierContent() << QStringLiteral("short") << QByteArray("short\r\n");
        QTest::newRow("replaces a shorter file")
            << QByteArray("x") << QStringLiteral("longer text") << QByteArray("longer text\r\n");
        // QByteArray("") is empty but not null, so this row starts from an existing empty file
        // while the null rows start with no file at all.
        QTest::newRow("replaces an empty file")
            << QByteArray("") << QStringLiteral("A") << QByteArray("A\r\n");
    }

    void outputfileWritesTextAndCrLf()
    {
        QFETCH(QByteArray, earlier);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        const QString path = at(QStringLiteral("Statistics.txt"));
        if (!earlier.isNull())
            QVERIFY(writeFile(path, earlier));
        test::FakePlatform fake;
        // outputfile gives 1 on success and shows no box; the file then holds the text plus CR LF
        // whatever it held before.
        QCOMPARE(int(outputfile(path, text, fake)), 1);
        QCOMPARE(readFile(path), bytes);
        QVERIFY(fake.boxes.isEmpty());
        // Only the target is listed, so no temporary file from the replacement is left beside it.
        QCOMPARE(entries(m_dir->path()), QStringList { QStringLiteral("Statistics.txt") });
    }

    // Bytes that are not the program's text (a UTF-8 list, a CSV) go out
    // as they are, by the same replacing writer; its failures are reported.
    void outputBytesWritesTheBytes()
    {
        const QString path = at(QStringLiteral("list.txt"));
        QVERIFY(writeFile(path, earlierContent()));
        test::FakePlatform fake;
        // UTF-8 bytes, not the single-byte code page, must come back unchanged and with no CR LF
        // added.
        const QByteArray utf8("/home/jos\xc3\xa9/Broker \xc2\xa3.txt\n");
        QVERIFY(outputBytes(path, utf8, fake));
        QCOMPARE(readFile(path), utf8);
        QVERIFY(fake.boxes.isEmpty());
        QCOMPARE(entries(m_dir->path()), QStringList { QStringLiteral("list.txt") });
        // Folder "none" does not exist, so the write fails, returns false and shows one box with
        // the save-error title.
        QVERIFY(!outputBytes(at(QStringLiteral("none/list.txt")), utf8, fake));
        QCOMPARE(fake.boxes.size(), 1);
        QCOMPARE(fake.boxes[0].title, QStringLiteral("File Save Error!"));
    }

    void appendfileAddsTextAndCrLf_data()
    {
        QTest::addColumn<QByteArray>("earlier"); // null: no file before
        QTest::addColumn<QByteArray>("bytes");
        // Each row appends "A" then "B"; appendfile writes each text followed by CR LF and nothing
        // before it, so a last line without a line end runs on into the first appended text.
        QTest::newRow("missing file is created") << QByteArray() << QByteArray("A\r\nB\r\n");
        QTest::newRow("after the present content")
            << QByteArray("old\r\n") << QByteArray("old\r\nA\r\nB\r\n");
        QTest::newRow("after a last line without line end")
            << QByteArray("old") << QByteArray("oldA\r\nB\r\n");
    }

    void appendfileAddsTextAndCrLf()
    {
        QFETCH(QByteArray, earlier);
        QFETCH(QByteArray, bytes);
        const QString path = at(QStringLiteral("Statistics.txt"));
        if (!earlier.isNull())
            QVERIFY(writeFile(path, earlier));
        test::FakePlatform fake;
        QCOMPARE(int(appendfile(path, QStringLiteral("A"), fake)), 1);
        QCOMPARE(int(appendfile(path, QStringLiteral("B"), fake)), 1);
        QCOMPARE(readFile(path), bytes);
        QVERIFY(fake.boxes.isEmpty());
    }

    void replacingKeepsThePermissionBits()
    {
        const QString path = at(QStringLiteral("twConfig.txt"));
        QVERIFY(writeFile(path, "old\r\n"));
        QCOMPARE(::chmod(native(path).constData(), 0640), 0);
        QVERIFY(!writeTextFile(path, QStringLiteral("new")).failed());
        QCOMPARE(modeOf(path), mode_t(0640));

        // A new file gets the usual bits, less the process's mask.
        const mode_t saved = ::umask(027);
        const FileError error = writeTextFile(at(QStringLiteral("new.txt")), QStringLiteral("x"));
        ::umask(saved);
        QVERIFY(!error.failed());
        QCOMPARE(modeOf(at(QStringLiteral("new.txt"))), mode_t(0640));
    }

    void writersFollowALinkToItsFile()
    {
        const QString target = at(QStringLiteral("real.txt"));
        const QString link = at(QStringLiteral("link.txt"));
        QVERIFY(writeFile(target, "old\r\n"));
        // The link target is resolved against the link's own folder; after each write the link is
        // still a link and the bytes went to real.txt, so the writers replace the target, not the
        // link.
        QVERIFY(QFile::link(QStringLiteral("real.txt"), link)); // relative link
        QVERIFY(!writeTextFile(link, QStringLiteral("new")).failed());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(target), QByteArray("new\r\n"));
        QVERIFY(!appendTextFile(link, QStringLiteral("more")).failed());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(target), QByteArray("new\r\nmore\r\n"));
    }

    void writersCreateTheFileALinkPointsTo_data()
    {
        QTest::addColumn<bool>("append");
        QTest::newRow("replace") << false;
        QTest::newRow("append") << true;
    }

    void writersCreateTheFileALinkPointsTo()
    {
        QFETCH(bool, append);
        const QString link = at(QStringLiteral("link.txt"));
        // made.txt does not exist yet: each mode must create it through the link and leave the
        // link in place.
        QVERIFY(QFile::link(at(QStringLiteral("made.txt")), link));
        const FileError error = append ? appendTextFile(link, QStringLiteral("x"))
                                       : writeTextFile(link, QStringLiteral("x"));
        QVERIFY(!error.failed());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(at(QStringLiteral("made.txt"))), QByteArray("x\r\n"));
    }

    // Failures the file system gives at once: one box with the number's
    // message, 0, nothing left open and nothing left behind.
    void failuresAreReported_data()
    {
        QTest::addColumn<bool>("append");
        QTest::addColumn<QString>("name"); // under the test folder; "" for the empty path
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text"); // %1 is the full path

        const QString save = QStringLiteral("File Save Error!");
        QTest::newRow("replace into a missing folder: 76")
            << false << QStringLiteral("nofolder/out.txt") << save
            << QStringLiteral("Error, %1\r\n path is read-only or not accessable");
        QTest::newRow("append into a missing folder: 76")
            << true << QStringLiteral("nofolder/out.txt") << save
            << QStringLiteral("Error, %1\r\n path is read-only or not accessable");
        QTest::newRow("replace through a file used as a folder: 76")
            << false << QStringLiteral("plain.txt/out.txt") << save
            << QStringLiteral("Error, %1\r\n path is read-only or not accessable");
        QTest::newRow("replace a folder: 75")
            << false << QStringLiteral("folder") << save
            << QStringLiteral("Error, %1\r\n file is read only or not accessable");
        QTest::newRow("append to a folder: 75")
            << true << QStringLiteral("folder") << save
            << QStringLiteral("Error, %1\r\n file is read only or not accessable");
        QTest::newRow("replace a path ending in a separator: 75")
            << false << QStringLiteral("folder/") << save
            << QStringLiteral("Error, %1\r\n file is read only or not accessable");
        // 300 characters exceed the usual 255-byte limit on one name.
        QTest::newRow("replace a name too long: 52 shows the empty alt")
            << false << QString(300, QLatin1Char('n')) << save
            << QStringLiteral("Error, \r\n Bad/invalid file name");
        QTest::newRow("append a name too long: 52 shows the path")
            << true << QString(300, QLatin1Char('n')) << save
            << QStringLiteral("Error, %1\r\n Bad/invalid file name");
        QTest::newRow("replace the empty path: 52")
            << false << QString() << save << QStringLiteral("Error, \r\n Bad/invalid file name");
        QTest::newRow("append to the empty path: 52")
            << true << QString() << save << QStringLiteral("Error, \r\n Bad/invalid file name");
    }

    void failuresAreReported()
    {
        QFETCH(bool, append);
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QString, text);
        // Made again for every row, since init gives each row a new folder.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
        QVERIFY(writeFile(at(QStringLiteral("plain.txt")), "plain\r\n"));
        const QString path = name.isEmpty() ? QString() : at(name);
        const QStringList before = entries(m_dir->path());
        // Open descriptors are counted before the call to show that a failed open leaves none
        // behind.
        const int fds = openFdCount();

        test::FakePlatform fake;
        const int result = append ? appendfile(path, QStringLiteral("text"), fake)
                                  : outputfile(path, QStringLiteral("text"), fake);
        QCOMPARE(result, 0);
        QCOMPARE(fake.boxes.size(), 1);
        QCOMPARE(fake.boxes[0].title, title);
        // Only texts holding %1 get the path put in; the others are compared as they stand.
        QCOMPARE(fake.boxes[0].text, text.contains(QLatin1String("%1")) ? text.arg(path) : text);
        QCOMPARE(fake.boxes[0].buttons, BoxButtons::Ok);
        QCOMPARE(openFdCount(), fds);
        // The unchanged listing, the empty "folder" and plain.txt's bytes show the failure left no
        // partial or temporary file, even for "folder/" and "plain.txt/out.txt".
        QCOMPARE(entries(m_dir->path()), before);
        QVERIFY(entries(at(QStringLiteral("folder"))).isEmpty());
        QCOMPARE(readFile(at(QStringLiteral("plain.txt"))), QByteArray("plain\r\n"));
    }

    void readOnlyFileGives75AndStaysAsItWas_data()
    {
        QTest::addColumn<bool>("append");
        QTest::newRow("replace") << false;
        QTest::newRow("append") << true;
    }

    // Both modes must fail on the guarded file with the 75 text, keep all 4892 earlier bytes, and
    // leave no descriptor or extra file.
    void readOnlyFileGives75AndStaysAsItWas()
    {
        QFETCH(bool, append);
        const QString path = at(QStringLiteral("twConfig.txt"));
        QVERIFY(writeFile(path, earlierContent()));
        ImmutableGuard immutable(path);
        REQUIRE_GUARD(immutable);
        const int fds = openFdCount();

        test::FakePlatform fake;
        const int result = append ? appendfile(path, QStringLiteral("text"), fake)
                                  : outputfile(path, QStringLiteral("text"), fake);
        QCOMPARE(result, 0);
        QCOMPARE(fake.boxes.size(), 1);
        QCOMPARE(fake.boxes[0].title, QStringLiteral("File Save Error!"));
        QCOMPARE(fake.boxes[0].text,
            QStringLiteral("Error, ") + path
                + QStringLiteral("\r\n file is read only or not accessable"));
        QCOMPARE(readFile(path), earlierContent());
        QCOMPARE(openFdCount(), fds);
        QCOMPARE(entries(m_dir->path()), QStringList { QStringLiteral("twConfig.txt") });
    }

    // A file beside the program in a folder that takes no new file: it is
    // written in place.
    void writeProtectedFolderIsWrittenInPlace()
    {
        const QString folder = at(QStringLiteral("program"));
        QVERIFY(QDir().mkdir(folder));
        const QString path = folder + QStringLiteral("/twConfig.txt");
        QVERIFY(writeFile(path, earlierContent()));
        QCOMPARE(::chmod(native(path).constData(), 0604), 0);
        ImmutableGuard immutable(folder);
        REQUIRE_GUARD(immutable);

        QVERIFY(!writeTextFile(path, QStringLiteral("new \u00a3")).failed());
        QCOMPARE(readFile(path), QByteArray("new \xa3\r\n"));
        QCOMPARE(modeOf(path), mode_t(0604));
        // 20000 characters grow the file well past its earlier 4892 bytes, so writing in place
        // must also extend the file; the append then adds "more" after it.
        QVERIFY(!writeTextFile(path, bigText(20000)).failed());
        QCOMPARE(readFile(path), toCp1252(bigText(20000)) + "\r\n");
        QVERIFY(!appendTextFile(path, QStringLiteral("more")).failed());
        QCOMPARE(readFile(path), toCp1252(bigText(20000)) + "\r\nmore\r\n");
        // Still one entry: nothing temporary was made or left behind.
        QCOMPARE(entries(folder), QStringList { QStringLiteral("twConfig.txt") });

        // A new file cannot be made there at all.
        test::FakePlatform fake;
        const QString fresh = folder + QStringLiteral("/new.txt");
        // With no file there to write into, the in-place route is closed, so this fails with the
        // same text as a read-only file.
        QCOMPARE(int(outputfile(fresh, QStringLiteral("x"), fake)), 0);
        QCOMPARE(fake.boxes.size(), 1);
        QCOMPARE(fake.boxes[0].text,
            QStringLiteral("Error, ") + fresh
                + QStringLiteral("\r\n file is read only or not accessable"));
        QCOMPARE(entries(folder), QStringList { QStringLiteral("twConfig.txt") });
    }

    // A target the folder will not let go of (here a file mounted over it):
    // the rename is refused, so the file is written where it stands.
    void refusedSwapIsWrittenInPlace()
    {
        const QString source = at(QStringLiteral("source.txt"));
        const QString path = at(QStringLiteral("mounted.txt"));
        QVERIFY(writeFile(source, "old\r\n"));
        QVERIFY(writeFile(path, ""));
        // With MS_BIND, mounted.txt shows source.txt's file; the call needs mount privileges, so
        // the test is skipped with the system's reason when it fails.
        if (::mount(native(source).constData(), native(path).constData(), nullptr, MS_BIND, nullptr)
            != 0)
            QSKIP((QByteArray("cannot bind-mount a file here: ") + ::strerror(errno)).constData());
        struct Unmount
        {
            QByteArray path;
            // MNT_DETACH lets the unmount go through even while the file is busy; run from the
            // destructor, it also happens when a check fails and returns early.
            ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
        } unmount { native(path) };

        // Writing through the mount point must land in source.txt, and both names remain with
        // nothing else beside them.
        QVERIFY(!writeTextFile(path, QStringLiteral("new")).failed());
        QCOMPARE(readFile(source), QByteArray("new\r\n"));
        QCOMPARE(entries(m_dir->path()),
            (QStringList { QStringLiteral("mounted.txt"), QStringLiteral("source.txt") }));
    }

    // A write that fails midway (a device that breaks or fills up) leaves the
    // earlier file byte for byte as it was, and no temporary file.
    void failedWriteLeavesTheEarlierFile_data()
    {
        QTest::addColumn<bool>("append");
        QTest::addColumn<bool>("inPlace"); // the folder takes no new file
        QTest::addColumn<bool>("existed");
        QTest::addColumn<int>("textChars");
        // afterBytes is where in the written bytes the injected fault strikes (0 at once) and
        // systemError is the errno it fails with. Against the 4892-byte earlier file, the in-place
        // rows strike at 1000, within that length, and at 12000, past it; the shorter-text row
        // fails at 50 of its 102 bytes.
        QTest::addColumn<qint64>("afterBytes");
        QTest::addColumn<int>("systemError");
        QTest::addColumn<QString>("text");

        const QString ioError = QStringLiteral("Error: 57\r\nDevice I/O error");
        const QString diskFull = QStringLiteral("Error: 61\r\nDisk full");
        QTest::newRow("replace, I/O error midway")
            << false << false << true << 20000 << qint64(4096) << EIO << ioError;
        QTest::newRow("replace, disk full at once")
            << false << false << true << 100 << qint64(0) << ENOSPC << diskFull;
        QTest::newRow("replace a new file, disk full midway")
            << false << false << false << 20000 << qint64(4096) << ENOSPC << diskFull;
        QTest::newRow("replace in place, I/O error within the earlier length")
            << false << true << true << 20000 << qint64(1000) << EIO << ioError;
        QTest::newRow("replace in place, disk full past the earlier length")
            << false << true << true << 20000 << qint64(12000) << ENOSPC << diskFull;
        QTest::newRow("replace in place, shorter text, I/O error")
            << false << true << true << 100 << qint64(50) << EIO << ioError;
        QTest::newRow("append, disk full midway")
            << true << false << true << 20000 << qint64(4096) << ENOSPC << diskFull;
        QTest::newRow("append, I/O error at once")
            << true << false << true << 100 << qint64(0) << EIO << ioError;
        QTest::newRow("append to a new file, disk full midway")
            << true << false << false << 20000 << qint64(4096) << ENOSPC << diskFull;
    }

    void failedWriteLeavesTheEarlierFile()
    {
        QFETCH(bool, append);
        QFETCH(bool, inPlace);
        QFETCH(bool, existed);
        QFETCH(int, textChars);
        QFETCH(qint64, afterBytes);
        QFETCH(int, systemError);
        QFETCH(QString, text);

        const QString folder = at(QStringLiteral("results"));
        QVERIFY(QDir().mkdir(folder));
        const QString path = folder + QStringLiteral("/Statistics.txt");
        if (existed)
            QVERIFY(writeFile(path, earlierContent()));
        const QStringList before = entries(folder);
        // The guard is needed only for in-place rows, so it is held in an optional and made only
        // then.
        std::optional<ImmutableGuard> immutable;
        if (inPlace) {
            immutable.emplace(folder);
            REQUIRE_GUARD(*immutable);
        }
        // Counted before the call: the failure must close every descriptor it opened.
        const int fds = openFdCount();

        test::FakePlatform fake;
        int result = 0;
        {
            testing::ScopedWriteFault fault({ afterBytes, systemError });
            result = append ? appendfile(path, bigText(textChars), fake)
                            : outputfile(path, bigText(textChars), fake);
        }
        QCOMPARE(result, 0);
        QCOMPARE(fake.boxes.size(), 1);
        // A failure midway gives the plain "Error!" title and an "Error: N" text, unlike the "File
        // Save Error!" box for a file that cannot be opened.
        QCOMPARE(fake.boxes[0].title, QStringLiteral("Error!"));
        QCOMPARE(fake.boxes[0].text, text);
        QCOMPARE(openFdCount(), fds);
        // The listing matches the one before, so no temporary file remains and, for rows with no
        // earlier file, none was made.
        QCOMPARE(entries(folder), before);
        if (existed)
            QCOMPARE(readFile(path), earlierContent());
    }

    // The same on a device that really fills up: a 64 KiB tmpfs.
    void fullDeviceLeavesTheEarlierFile()
    {
        const QString folder = at(QStringLiteral("stick"));
        TmpfsMount mount(folder, "64k");
        REQUIRE_GUARD(mount);
        const QString path = folder + QStringLiteral("/Statistics.txt");
        const QString fresh = folder + QStringLiteral("/new.txt");
        // The last CR LF is cut because writeTextFile adds one, and fromCp1252 turns the bytes
        // back into text, so the file written equals earlierContent byte for byte.
        QVERIFY(!writeTextFile(path, fromCp1252(earlierContent().chopped(2))).failed());
        QCOMPARE(readFile(path), earlierContent());
        QVERIFY(fillDevice(folder + QStringLiteral("/filler"), 8192));
        const QStringList before = entries(folder);
        // Each of the four calls below with this text is expected to fail with the disk-full text.
        const QString big = bigText(40000);
        const QString diskFull = QStringLiteral("Error: 61\r\nDisk full");
        const int fds = openFdCount();

        test::FakePlatform fake;
        QCOMPARE(int(outputfile(path, big, fake)), 0);
        QCOMPARE(readFile(path), earlierContent());
        QCOMPARE(int(appendfile(path, big, fake)), 0);
        QCOMPARE(readFile(path), earlierContent());
        QCOMPARE(int(appendfile(fresh, big, fake)), 0);
        QCOMPARE(int(outputfile(fresh, big, fake)), 0);
        QCOMPARE(entries(folder), before);
        // One box per failed call: two replacements and two appends.
        QCOMPARE(fake.boxes.size(), 4);
        for (const test::FakePlatform::Box &box : std::as_const(fake.boxes)) {
            QCOMPARE(box.title, QStringLiteral("Error!"));
            QCOMPARE(box.text, diskFull);
        }
        QCOMPARE(openFdCount(), fds);

        // In place (the folder takes no new file): the earlier blocks are
        // written back.
        ImmutableGuard immutable(folder);
        REQUIRE_GUARD(immutable);
        // Under the guard the writer must go in place; writeTextFile returns the error itself,
        // number 61, and the file still reads as the 4892 earlier bytes.
        QCOMPARE(writeTextFile(path, big).number, 61);
        QCOMPARE(readFile(path), earlierContent());
        QCOMPARE(entries(folder), before);
        QCOMPARE(openFdCount(), fds);
        // A text that fits in the space there is still goes in.
        QVERIFY(!writeTextFile(path, QStringLiteral("fits")).failed());
        QCOMPARE(readFile(path), QByteArray("fits\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestTextWriter)
#include "test_text_writer.moc"
