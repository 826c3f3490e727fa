/*
 * Checks helpcommand and helpfilepath against a FakePlatform whose current and application folders
 * point at temporary directories. Each data row sets what stands under the help file's name in the
 * current folder, and whether the file exists in the application folder. The test then runs
 * helpcommand and reads back from the fake which help paths it opened and which message boxes it
 * showed. The viewer opens only when a plain file with exactly that letter case is in the current
 * folder, and it is then handed the application folder's path. Otherwise there is one Ok box with
 * a fixed text, and no help path is recorded.
 */
#include "fake_platform.h"
#include "test_files.h"
#include "util/help_command.h"
#include "util/platform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tarnwick;

class TestHelpCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void helpFileIsLookedForInTheCurrentFolder_data()
    {
        // "file" writes an empty Tarnwick.hlp, "folder" makes a directory of that name,
        // "lowercase" writes tarnwick.hlp, "loop" points the current folder at a link to itself,
        // and an empty string leaves the folder empty.
        QTest::addColumn<QString>("inCurrent"); // what stands in the current folder
        QTest::addColumn<bool>("inApplication");
        QTest::addColumn<bool>("viewerOpens");

        QTest::newRow("in both folders") << QStringLiteral("file") << true << true;
        QTest::newRow("in the current folder only") << QStringLiteral("file") << false << true;
        QTest::newRow("in the application folder only") << QString() << true << false;
        QTest::newRow("in neither") << QString() << false << false;
        QTest::newRow("a folder of that name") << QStringLiteral("folder") << true << false;
        QTest::newRow("another letter case") << QStringLiteral("lowercase") << true << false;
        // A current folder that cannot be searched counts as one without
        // the help file.
        QTest::newRow("current folder cannot be searched")
            << QStringLiteral("loop") << true << false;
    }

    void helpFileIsLookedForInTheCurrentFolder()
    {
        QFETCH(QString, inCurrent);
        QFETCH(bool, inApplication);
        QFETCH(bool, viewerOpens);

        QTemporaryDir current;
        QTemporaryDir application;
        QVERIFY(current.isValid() && application.isValid());
        test::FakePlatform fake;
        fake.curFolder = current.path();
        fake.appFolder = application.path();
        if (inCurrent == QStringLiteral("file"))
            QVERIFY(
                test::writeFile(current.filePath(QStringLiteral("Tarnwick.hlp")), QByteArray()));
        else if (inCurrent == QStringLiteral("folder"))
            QVERIFY(QDir(current.path()).mkdir(QStringLiteral("Tarnwick.hlp")));
        else if (inCurrent == QStringLiteral("lowercase"))
            QVERIFY(
                test::writeFile(current.filePath(QStringLiteral("tarnwick.hlp")), QByteArray()));
        else if (inCurrent == QStringLiteral("loop")) {
            // The current folder becomes a path named loop that is made a symbolic link to itself,
            // so any lookup through it fails instead of finding a folder.
            fake.curFolder = current.filePath(QStringLiteral("loop"));
            QVERIFY(QFile::link(fake.curFolder, fake.curFolder));
        }
        if (inApplication)
            QVERIFY(test::writeFile(
                application.filePath(QStringLiteral("Tarnwick.hlp")), QByteArray()));

        Platform platform = fake.platform();
        helpcommand(platform);

        // When the viewer opens, the current folder only decides whether help is shown; the path
        // handed over never comes from it.
        if (viewerOpens) {
            // Always the configured path in the application folder.
            QCOMPARE(fake.helpPaths,
                QStringList { application.path() + QStringLiteral("/Tarnwick.hlp") });
            QVERIFY(fake.boxes.isEmpty());
        } else {
            QVERIFY(fake.helpPaths.isEmpty());
            QCOMPARE(fake.boxes.size(), 1);
            QCOMPARE(fake.boxes[0].title, QStringLiteral("Cannot Find File!"));
            QCOMPARE(fake.boxes[0].text,
                QStringLiteral("Cannot find helpfile: Tarnwick.hlp, \r\n"
                               " this will not effect the\r\n"
                               "running of this program but\r\n"
                               "no help will be available.\r\n"
                               "For online help, goto\r\n"
                               "help/about and click on the\r\n"
                               "online support link."));
            QCOMPARE(fake.boxes[0].buttons, BoxButtons::Ok);
        }
    }

    // helpfilepath joins the application folder and the file name with a single slash, so "/"
    // gives "/Tarnwick.hlp" and not "//Tarnwick.hlp".
    void configuredPathIsTheApplicationFolders()
    {
        test::FakePlatform fake;
        fake.appFolder = QStringLiteral("/opt/tarnwick");
        QCOMPARE(helpfilepath(fake), QStringLiteral("/opt/tarnwick/Tarnwick.hlp"));
        fake.appFolder = QStringLiteral("/");
        QCOMPARE(helpfilepath(fake), QStringLiteral("/Tarnwick.hlp"));
    }
};

QTEST_GUILESS_MAIN(TestHelpCommand)
#include "test_help_command.moc"
