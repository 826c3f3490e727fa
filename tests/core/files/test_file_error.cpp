// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/file_error.h"
#include "fake_platform.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace tarnwick;

// Checks the reporter's title, text and code for each number, and the table from system error
// codes to those numbers.
class TestFileError : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The reporter: number and the four texts in, title, text and code out.
    void reporterMessage_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("drive");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("alt");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");

        // The same path serves as file, drive, path or alt depending on the row, so each row shows
        // which of the four its number displays.
        const QString f = QStringLiteral("C:\\Data\\Statistics.txt");
        const QString save = QStringLiteral("File Save Error!");
        const QString noAccess = QStringLiteral("No Access!");
        // Number 0 shows no box, yet the code is still 1.
        QTest::newRow("0: nothing pending, no message")
            << 0 << f << QString() << f << QString() << false << QString() << QString() << 1;
        // Per the row names, 52 shows the alt text, so an empty alt leaves nothing between "Error,
        // " and the line end even though file and path are set.
        QTest::newRow("52 with an empty alt shows nothing after the comma")
            << 52 << f << QString() << f << QString() << true << save
            << QStringLiteral("Error, \r\n Bad/invalid file name") << 1;
        QTest::newRow("52 from an append shows its path")
            << 52 << f << f << f << f << true << save
            << QStringLiteral("Error, C:\\Data\\Statistics.txt\r\n Bad/invalid file name") << 1;
        // 53 shows alt when it is set and falls back to the file otherwise.
        QTest::newRow("53 without alt shows the file")
            << 53 << f << QString() << QString() << QString() << true << save
            << QStringLiteral("Error, C:\\Data\\Statistics.txt\r\n invalid file name") << 1;
        QTest::newRow("53 with alt shows alt")
            << 53 << f << QString() << QString() << QStringLiteral("X") << true << save
            << QStringLiteral("Error, X\r\n invalid file name") << 1;
        // 58 is the only number here with code 2, and its text runs over four lines.
        QTest::newRow("58: four lines and code 2")
            << 58 << f << QString() << QString() << QString() << true << save
            << QStringLiteral("Error, C:\\Data\\Statistics.txt\r\n file already exists,\r\n"
                              " delete file or chose\r\na new file name")
            << 2;
        // 68 shows the drive in capitals; the next row gives file and path but no drive, and the
        // text shows nothing after the comma.
        QTest::newRow("68 upper-cases the drive")
            << 68 << QString() << QStringLiteral("a:") << QStringLiteral("a:\\") << QString()
            << true << noAccess << QStringLiteral("Error, A:\r\n disk not accessable") << 1;
        QTest::newRow("68 from a replacing write shows no drive")
            << 68 << f << QString() << f << QString() << true << noAccess
            << QStringLiteral("Error, \r\n disk not accessable") << 1;
        // 71 upper-cases the whole shown text, including a label such as "[floppy]", and with an
        // append's arguments it capitalises the full path.
        QTest::newRow("71 upper-cases the drive")
            << 71 << QString() << QStringLiteral("a: [floppy]") << QString() << QString() << true
            << noAccess << QStringLiteral("Error, A: [FLOPPY]\r\n Disk not accessable") << 1;
        QTest::newRow("71 from an append shows the whole path in capitals")
            << 71 << f << f << f << f << true << noAccess
            << QStringLiteral("Error, C:\\DATA\\STATISTICS.TXT\r\n Disk not accessable") << 1;
        // 75 shows the file, while 76 shows the path and ignores both file and alt.
        QTest::newRow("75 shows the file") << 75 << QStringLiteral("/opt/tarnwick/twConfig.txt")
                                           << QString() << QString() << QString() << true << save
                                           << QStringLiteral("Error, /opt/tarnwick/twConfig.txt\r\n"
                                                             " file is read only or not accessable")
                                           << 1;
        QTest::newRow("76 shows the path")
            << 76 << QStringLiteral("file") << QString() << QStringLiteral("C:\\No\\a.txt")
            << QStringLiteral("alt") << true << save
            << QStringLiteral("Error, C:\\No\\a.txt\r\n path is read-only or not accessable") << 1;
        // Numbers without their own message fall to the catch-all: title "Error!", then "Error: n"
        // and the description carried by the FileError that fileErrorOf builds.
        QTest::newRow("61: catch-all with its description")
            << 61 << f << QString() << f << QString() << true << QStringLiteral("Error!")
            << QStringLiteral("Error: 61\r\nDisk full") << 1;
        QTest::newRow("57: catch-all with its description")
            << 57 << f << f << f << f << true << QStringLiteral("Error!")
            << QStringLiteral("Error: 57\r\nDevice I/O error") << 1;
        QTest::newRow("62: catch-all with its description")
            << 62 << QString() << QString() << QString() << QString() << true
            << QStringLiteral("Error!") << QStringLiteral("Error: 62\r\nInput past end of file")
            << 1;
        // An unknown number, negative here, keeps its sign and gets the description "Unknown
        // error".
        QTest::newRow("negative number keeps its sign")
            << -3 << QString() << QString() << QString() << QString() << true
            << QStringLiteral("Error!") << QStringLiteral("Error: -3\r\nUnknown error") << 1;
    }

    void reporterMessage()
    {
        QFETCH(int, number);
        QFETCH(QString, file);
        QFETCH(QString, drive);
        QFETCH(QString, path);
        QFETCH(QString, alt);
        QFETCH(bool, shown);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(int, code);

        // errorBoxFor builds the box without showing it; showerror below must show the same box
        // through the platform.
        const ErrorBox box = errorBoxFor(fileErrorOf(number), file, drive, path, alt);
        QCOMPARE(box.shown, shown);
        QCOMPARE(box.title, title);
        QCOMPARE(box.text, text);
        QCOMPARE(int(box.code), code);

        // showerror shows exactly that box, OK only, and gives its code.
        test::FakePlatform fake;
        // showerror returns the box's code even when no box is shown, and the fake records every
        // box it is asked to show.
        QCOMPARE(int(showerror(fake, fileErrorOf(number), file, drive, path, alt)), code);
        QCOMPARE(fake.boxes.size(), shown ? 1 : 0);
        if (shown) {
            QCOMPARE(fake.boxes[0].title, title);
            QCOMPARE(fake.boxes[0].text, text);
            // Every error box offers only the OK button.
            QCOMPARE(fake.boxes[0].buttons, BoxButtons::Ok);
        }
    }

    // The catch-all text uses the description stored in the FileError, not one looked up by its
    // number, so a custom text for 61 appears as given.
    void catchAllShowsTheFailuresOwnDescription()
    {
        const FileError error { 61, QStringLiteral("No space left on the stick") };
        const ErrorBox box = errorBoxFor(error, QString(), QString(), QString(), QString());
        QCOMPARE(box.text, QStringLiteral("Error: 61\r\nNo space left on the stick"));
    }

    // The one table from the system's error codes to the reporter's numbers.
    void systemErrorNumbers_data()
    {
        // errnoNumber takes the system error and whether the folder exists; only ENOENT depends on
        // that flag, giving 53 for a missing file and 76 for a missing folder.
        QTest::addColumn<int>("systemError");
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<int>("number");

        QTest::newRow("no error") << 0 << true << 0;
        QTest::newRow("missing file in an existing folder") << ENOENT << true << 53;
        QTest::newRow("missing folder") << ENOENT << false << 76;
        QTest::newRow("a file where a folder was expected") << ENOTDIR << true << 76;
        QTest::newRow("access denied") << EACCES << true << 75;
        QTest::newRow("not permitted (immutable)") << EPERM << true << 75;
        QTest::newRow("read-only file system") << EROFS << true << 75;
        QTest::newRow("a folder where a file was expected") << EISDIR << true << 75;
        QTest::newRow("name too long") << ENAMETOOLONG << true << 52;
        QTest::newRow("invalid name") << EINVAL << true << 52;
        QTest::newRow("disk full") << ENOSPC << true << 61;
        QTest::newRow("quota exceeded") << EDQUOT << true << 61;
        QTest::newRow("file too large") << EFBIG << true << 61;
        QTest::newRow("I/O error") << EIO << true << 57;
        QTest::newRow("no such device or address") << ENXIO << true << 68;
        QTest::newRow("no such device") << ENODEV << true << 68;
        QTest::newRow("stale network file") << ESTALE << true << 68;
        QTest::newRow("no medium") << ENOMEDIUM << true << 71;
        // Too many open files maps to 67, and any code not in the table, such as EPROTO, falls
        // back to 57.
        QTest::newRow("too many open files") << EMFILE << true << 67;
        QTest::newRow("anything else") << EPROTO << true << 57;
    }

    void systemErrorNumbers()
    {
        QFETCH(int, systemError);
        QFETCH(bool, folderExists);
        QFETCH(int, number);
        QCOMPARE(errnoNumber(systemError, folderExists), number);
    }

    // errnoFileError checks on disk whether the file's folder exists: the temporary folder does,
    // giving 53, and "no/" does not, giving 76.
    void missingEntryTellsFileFromFolder()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QCOMPARE(errnoFileError(ENOENT, dir.filePath(QStringLiteral("gone.txt"))).number, 53);
        QCOMPARE(errnoFileError(ENOENT, dir.filePath(QStringLiteral("no/gone.txt"))).number, 76);
        // A bare name is looked up in the current folder, which exists, so it gives 53.
        QCOMPARE(errnoFileError(ENOENT, QStringLiteral("gone.txt")).number, 53); // current folder
        // The result carries the description as well as the number, e.g. "Disk full" for 61.
        const FileError full = errnoFileError(ENOSPC, dir.path());
        QCOMPARE(full.number, 61);
        QCOMPARE(full.description, QStringLiteral("Disk full"));
    }
};

QTEST_GUILESS_MAIN(TestFileError)
#include "test_file_error.moc"
