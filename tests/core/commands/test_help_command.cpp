// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/commands/help_command.h"
#include "core/platform.h"
#include "fake_platform.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tarnwick;

// Each case builds a FakePlatform, points its current and program folders at temporary folders,
// runs the code under test, then reads what the fake recorded: the help paths handed to the viewer
// and the message boxes shown.
class TestHelpCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void helpFileIsLookedForInTheProgramsFolder_data()
    {
        // One of "file", "folder", "lowercase", "loop" or empty; the test function turns each into
        // a different entry named like the help file, or into nothing at all.
        QTest::addColumn<QString>("inApplication"); // what stands in the program's folder
        // Whether a Tarnwick.hlp is also written to the current folder; rows that differ only here
        // expect the same outcome, so the program folder alone decides.
        QTest::addColumn<bool>("inCurrent");
        // True expects exactly one help path and no box; false expects no path and exactly one
        // error box.
        QTest::addColumn<bool>("viewerOpens");

        QTest::newRow("in both folders") << QStringLiteral("file") << true << true;
        // Started from another folder, as from a shell anywhere.
        QTest::newRow("in the program's folder only") << QStringLiteral("file") << false << true;
        // A file in the current folder is not the one the viewer would open.
        QTest::newRow("in the current folder only") << QString() << true << false;
        QTest::newRow("in neither") << QString() << false << false;
        // A directory named Tarnwick.hlp is not taken as the help file, even with a real file in
        // the current folder.
        QTest::newRow("a folder of that name") << QStringLiteral("folder") << true << false;
        QTest::newRow("another letter case") << QStringLiteral("lowercase") << true << false;
        // A program folder that cannot be searched counts as one without
        // the help file.
        QTest::newRow("program folder cannot be searched")
            << QStringLiteral("loop") << true << false;
    }

    void helpFileIsLookedForInTheProgramsFolder()
    {
        QFETCH(QString, inApplication);
        QFETCH(bool, inCurrent);
        QFETCH(bool, viewerOpens);

        QTemporaryDir current;
        QTemporaryDir application;
        QVERIFY(current.isValid() && application.isValid());
        test::FakePlatform fake;
        fake.curFolder = current.path();
        fake.appFolder = application.path();
        const QString helpName = QStringLiteral("Tarnwick.hlp");
        if (inApplication == QStringLiteral("file"))
            QVERIFY(test::writeFile(application.filePath(helpName), QByteArray()));
        else if (inApplication == QStringLiteral("folder"))
            QVERIFY(QDir(application.path()).mkdir(helpName));
        else if (inApplication == QStringLiteral("lowercase"))
            QVERIFY(test::writeFile(
                application.filePath(QStringLiteral("tarnwick.hlp")), QByteArray()));
        else if (inApplication == QStringLiteral("loop")) {
            // The program folder becomes a path inside the temporary folder, and that path is then
            // made a symbolic link to itself, so resolving anything under it fails.
            fake.appFolder = application.filePath(QStringLiteral("loop"));
            QVERIFY(QFile::link(fake.appFolder, fake.appFolder));
        }
        if (inCurrent)
            QVERIFY(test::writeFile(current.filePath(helpName), QByteArray()));

        Platform platform = fake.platform();
        helpCommand(platform);

        if (viewerOpens) {
            // The file that was found is the one opened.
            QCOMPARE(fake.helpPaths, QStringList { application.filePath(helpName) });
            QVERIFY(fake.boxes.isEmpty());
        } else {
            QVERIFY(fake.helpPaths.isEmpty());
            QCOMPARE(fake.boxes.size(), 1);
            // Title and text, with their CR LF breaks, must match exactly.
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

    void configuredPathIsTheApplicationFolders()
    {
        test::FakePlatform fake;
        fake.appFolder = QStringLiteral("/opt/tarnwick");
        // The file name is joined to the program folder with one separator: "/opt/tarnwick" gives
        // "/opt/tarnwick/Tarnwick.hlp", and the root "/" gives "/Tarnwick.hlp", with no doubled
        // slash.
        QCOMPARE(helpFilePath(fake), QStringLiteral("/opt/tarnwick/Tarnwick.hlp"));
        fake.appFolder = QStringLiteral("/");
        QCOMPARE(helpFilePath(fake), QStringLiteral("/Tarnwick.hlp"));
    }
};

QTEST_GUILESS_MAIN(TestHelpCommand)
#include "test_help_command.moc"
