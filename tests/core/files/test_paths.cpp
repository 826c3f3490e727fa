// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/file_error.h"
#include "core/files/paths.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace tarnwick;

namespace {

// Backslash passed explicitly as the separator, so these rows run alike on any host.
const QString bs = QStringLiteral("\\");

// Restores the process's current folder however the test ends.
class CurrentFolderGuard
{
public:
    // Saves the current folder; the destructor puts it back, so a test stopped early by a failed
    // check still leaves later tests resolving relative names from where they started.
    CurrentFolderGuard()
        : m_saved(QDir::currentPath())
    { }
    ~CurrentFolderGuard() { QDir::setCurrent(m_saved); }

private:
    QString m_saved;
};

} // namespace

// The temporary folder lives as long as the test object, so the entries made once in initTestCase
// are shared by every slot and deleted with the object.
class TestPaths : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString at(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // file.txt, a hidden file, a folder, links to a file, a folder and
        // nothing, and a pipe.
        QVERIFY(test::writeFile(at(QStringLiteral("file.txt")), QByteArray()));
        QVERIFY(test::writeFile(at(QStringLiteral(".hidden")), QByteArray()));
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
        QVERIFY(test::writeFile(at(QStringLiteral("folder/inner.txt")), QByteArray()));
        QVERIFY(QFile::link(at(QStringLiteral("file.txt")), at(QStringLiteral("link-to-file"))));
        QVERIFY(QFile::link(at(QStringLiteral("folder")), at(QStringLiteral("link-to-folder"))));
        // "gone" is never created, so this link points at nothing.
        QVERIFY(QFile::link(at(QStringLiteral("gone")), at(QStringLiteral("dangling"))));
        // A named pipe: it exists but is neither a regular file nor a folder; mkfifo returns 0 on
        // success.
        QCOMPARE(::mkfifo(QFile::encodeName(at(QStringLiteral("pipe"))).constData(), 0600), 0);
        // A link to itself, so resolving it fails with too many levels of symbolic links rather
        // than reporting absence; the loop row in failingLookupThrowsItsNumber relies on this.
        QVERIFY(QFile::link(at(QStringLiteral("loop")), at(QStringLiteral("loop"))));
    }

    // Expected: the empty path becomes the separator alone, a path already ending in it is
    // unchanged, and otherwise exactly one is added, as "/opt/tarnwick" gives "/opt/tarnwick/".
    void evalpathEndsInOneSeparator_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty gives the separator") << bs << QString() << bs;
        QTest::newRow("drive root unchanged")
            << bs << QStringLiteral("C:\\") << QStringLiteral("C:\\");
        QTest::newRow("one backslash added")
            << bs << QStringLiteral("C:\\Apps\\Tool") << QStringLiteral("C:\\Apps\\Tool\\");
        QTest::newRow("native folder") << QStringLiteral("/") << QStringLiteral("/opt/tarnwick")
                                       << QStringLiteral("/opt/tarnwick/");
        QTest::newRow("native root unchanged")
            << QStringLiteral("/") << QStringLiteral("/") << QStringLiteral("/");
    }

    void evalpathEndsInOneSeparator()
    {
        QFETCH(QString, separator);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(evalpath(path, separator), expected);
    }

    void evalpathUsesThePlatformSeparator()
    {
        QCOMPARE(evalpath(QStringLiteral("dir")), QStringLiteral("dir") + nativeSeparator());
    }

    // Expected: the text after the last separator found, or empty when none is found or nothing
    // follows it. Traced: "ab" in "xxabyyabzz" matches at 2 and at 6, leaving "zz"; "aa" in "aaax"
    // matches at 0 but not again at 1, leaving "ax". Matching is case-sensitive.
    void retaftlastForwardScan_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("file after the last folder")
            << bs << QStringLiteral("C:\\dir\\file.txt") << QStringLiteral("file.txt");
        QTest::newRow("no separator") << bs << QStringLiteral("file.txt") << QString();
        QTest::newRow("separator at the end") << bs << QStringLiteral("C:\\dir\\") << QString();
        QTest::newRow("single backslash") << bs << bs << QString();
        QTest::newRow("empty text") << bs << QString() << QString();
        QTest::newRow("two at the end: the second is never searched")
            << bs << QStringLiteral("C:\\dir\\\\") << bs;
        QTest::newRow("one character after the separator")
            << bs << QStringLiteral("a\\b") << QStringLiteral("b");
        QTest::newRow("two-character separator resumes after each")
            << QStringLiteral("ab") << QStringLiteral("xxabyyabzz") << QStringLiteral("zz");
        QTest::newRow("occurrences do not overlap")
            << QStringLiteral("aa") << QStringLiteral("aaax") << QStringLiteral("ax");
        QTest::newRow("letter case differs")
            << QStringLiteral("AB") << QStringLiteral("xxabyy") << QString();
        QTest::newRow("empty separator gives the empty text")
            << QString() << QStringLiteral("abc") << QString();
        // The text is 40005 characters with the separator at index 40000, so scan positions must
        // go past 32767.
        QTest::newRow("longer than 32767 characters")
            << bs << QString(40000, QLatin1Char('a')) + QStringLiteral("\\tail")
            << QStringLiteral("tail");
    }

    void retaftlastForwardScan()
    {
        QFETCH(QString, separator);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Separator first, text second, the reverse of evalpath's argument order.
        QCOMPARE(retaftlast(separator, text), expected);
    }

    // Only a visible regular file, reached directly or through a link, expects 1; every other kind
    // of entry, a trailing separator or a name differing only in letter case expects 0.
    void fileexistMatchesOrdinaryVisibleFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("expected");
        QTest::newRow("existing file") << QStringLiteral("file.txt") << 1;
        QTest::newRow("file in a folder") << QStringLiteral("folder/inner.txt") << 1;
        QTest::newRow("link to a file counts as the file") << QStringLiteral("link-to-file") << 1;
        QTest::newRow("missing file") << QStringLiteral("missing.txt") << 0;
        QTest::newRow("missing folder") << QStringLiteral("nofolder/file.txt") << 0;
        QTest::newRow("hidden file") << QStringLiteral(".hidden") << 0;
        QTest::newRow("folder") << QStringLiteral("folder") << 0;
        QTest::newRow("trailing separator") << QStringLiteral("folder/") << 0;
        QTest::newRow("file with a trailing separator") << QStringLiteral("file.txt/") << 0;
        QTest::newRow("link to a folder") << QStringLiteral("link-to-folder") << 0;
        QTest::newRow("link to nothing") << QStringLiteral("dangling") << 0;
        QTest::newRow("pipe") << QStringLiteral("pipe") << 0;
        QTest::newRow("file used as a folder") << QStringLiteral("file.txt/x") << 0;
        QTest::newRow("another letter case on a case-sensitive file system")
            << QStringLiteral("FILE.TXT") << 0;
    }

    void fileexistMatchesOrdinaryVisibleFiles()
    {
        QFETCH(QString, name);
        QFETCH(int, expected);
        QCOMPARE(int(fileexist(at(name))), expected);
    }

    void fileexistLooksBareNamesUpInTheCurrentFolder()
    {
        CurrentFolderGuard guard;
        // Bare names resolve against the process's current folder, which the guard restores
        // afterwards.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QCOMPARE(int(fileexist(QStringLiteral("file.txt"))), 1);
        QCOMPARE(int(fileexist(QStringLiteral("folder"))), 0);
        QCOMPARE(int(fileexist(QStringLiteral(".hidden"))), 0);
        QVERIFY(QDir::setCurrent(at(QStringLiteral("folder"))));
        // Inside "folder" the same bare name is no longer found, so the lookup follows the current
        // folder on each call.
        QCOMPARE(int(fileexist(QStringLiteral("file.txt"))), 0);
        QCOMPARE(int(fileexist(QStringLiteral("inner.txt"))), 1);
    }

    void fileexistOfTheEmptyPathIsNo() { QCOMPARE(int(fileexist(QString())), 0); }

    // A lookup that fails (not one that finds nothing) reaches the caller.
    void failingLookupThrowsItsNumber_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("number");
        QTest::newRow("folder is a link loop") << QStringLiteral("loop/file.txt") << 75;
        QTest::newRow("folder name too long")
            << QString(300, QLatin1Char('d')) + QStringLiteral("/file.txt") << 52;
        QTest::newRow("NUL in the name") << QStringLiteral("file.txt") + QChar(u'\0') << 52;
    }

    void failingLookupThrowsItsNumber()
    {
        QFETCH(QString, path);
        QFETCH(int, number);
        try {
            fileexist(at(path));
            // Reached only if fileexist returns normally; an exception of another type escapes the
            // catch and fails the test anyway.
            QFAIL("no exception");
        } catch (const FileException &e) {
            QCOMPARE(e.error().number, number);
            QCOMPARE(e.error().description, errorDescription(number));
        }
    }

    // A folder with no permission bits cannot be searched, so looking up a file inside it fails
    // instead of answering no.
    void unreadableFolderThrows()
    {
        // The superuser bypasses permission checks, so the lookup would succeed and nothing would
        // be thrown.
        if (::geteuid() == 0)
            QSKIP("root reads every folder whatever its permission bits");
        const QString folder = at(QStringLiteral("locked"));
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(test::writeFile(folder + QStringLiteral("/f.txt"), QByteArray()));
        QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions()));
        int number = 0;
        try {
            fileexist(folder + QStringLiteral("/f.txt"));
        } catch (const FileException &e) {
            number = e.error().number;
        }
        // Restored before the comparison so the temporary folder can still delete this folder when
        // the QCOMPARE fails and returns early.
        QFile::setPermissions(
            folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(number, 75);
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestPaths)
#include "test_paths.moc"
