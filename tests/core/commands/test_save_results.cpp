// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/commands/save_data_model.h"
#include "core/commands/save_results.h"
#include "core/files/drives.h"
#include "core/platform.h"
#include "fake_platform.h"
#include "saved_report.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tarnwick;

namespace {

using test::report;
using test::savedCopy;

using Box = test::FakePlatform::Box;

} // namespace

// Tests of the save-results command and its dialog model; every call that may show a message gets
// the FakePlatform, and each case then checks the boxes it recorded, in order, with title, text
// and buttons, besides the bytes written to disk.
class TestSaveResults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noResultsGivesMessage()
    {
        test::FakePlatform fake;
        // An empty string counts as having no results: the check returns false and shows one OK
        // box.
        QVERIFY(!checkResults(QString(), fake));
        QCOMPARE(fake.boxes.size(), 1);
        QCOMPARE(fake.boxes[0].title, QStringLiteral("No Results!"));
        QCOMPARE(fake.boxes[0].text,
            QStringLiteral("No Results to save, Press the Calculate Statistics button to generate "
                           "results."));
        QCOMPARE(fake.boxes[0].buttons, BoxButtons::Ok);

        // The same message every time the command is used without results.
        QVERIFY(!checkResults(QString(), fake));
        // A second call adds a second box, so nothing in the check stops the message from
        // repeating.
        QCOMPARE(fake.boxes.size(), 2);
    }

    void resultsPassTheCheckSilently()
    {
        test::FakePlatform fake;
        QVERIFY(checkResults(report, fake));
        QVERIFY(fake.boxes.isEmpty());
    }

    void saveTextEndsInTwoLineBreaks()
    {
        // Two more CR LF pairs follow the text, so "A" plus one CR LF ends with three CR LF pairs;
        // the proposed file name is fixed.
        QCOMPARE(saveText(QStringLiteral("A\r\n")), QStringLiteral("A\r\n\r\n\r\n"));
        QCOMPARE(proposedFileName(), QStringLiteral("Statistics.txt"));
    }

    void newNameIsSaved()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        test::FakePlatform fake;
        // A name not yet in the folder is written, returns Saved and shows one "File Saved" box;
        // the bytes on disk must equal the savedCopy fixture.
        QCOMPARE(saveData(dir.path(), QStringLiteral("Statistics.txt"), saveText(report), fake),
            SaveOutcome::Saved);
        QCOMPARE(test::readFile(dir.filePath(QStringLiteral("Statistics.txt"))), savedCopy);
        QCOMPARE(fake.boxes.size(), 1);
        QCOMPARE(fake.boxes[0].text, QStringLiteral("File Saved"));
        QCOMPARE(fake.boxes[0].title, QStringLiteral("Success!"));
    }

    void folderAtRootGetsNoSecondSeparator()
    {
        // The folder list's path at a root already ends in the separator;
        // a folder given with one at its end is taken as it is.
        QTemporaryDir dir;
        test::FakePlatform fake;
        // The folder ends in "/" here, yet the file lands at the same dir/r.txt a plain folder
        // gives.
        QCOMPARE(saveData(dir.path() + QLatin1Char('/'), QStringLiteral("r.txt"), saveText(report),
                     fake),
            SaveOutcome::Saved);
        QCOMPARE(test::readFile(dir.filePath(QStringLiteral("r.txt"))), savedCopy);
    }

    void existingFile_data()
    {
        QTest::addColumn<Answer>("reply");
        // The outcome is carried as an int, and existingFile casts saveData's result to int before
        // comparing.
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("lastText");
        QTest::addColumn<QString>("lastTitle");

        // The same bytes existingFile writes to the file first; an append expects them followed by
        // a new copy, a replace expects the copy alone.
        const QByteArray old("old report\r\n");
        QTest::newRow("Yes appends") << Answer::Yes << int(SaveOutcome::Appended) << old + savedCopy
                                     << QStringLiteral("Data Successfully Added To End Of File")
                                     << QStringLiteral("Success!");
        QTest::newRow("No replaces")
            << Answer::No << int(SaveOutcome::Overwritten) << savedCopy
            << QStringLiteral("File Over-Written And Data Saved") << QStringLiteral("Success!");
        QTest::newRow("Cancel writes nothing")
            << Answer::Cancel << int(SaveOutcome::NotSaved) << old
            << QStringLiteral("No Data Saved") << QStringLiteral("No Action taken");
        // Only Yes and No are answers; any other code writes nothing.
        QTest::newRow("box closed with OK code")
            << Answer::Ok << int(SaveOutcome::NotSaved) << old << QStringLiteral("No Data Saved")
            << QStringLiteral("No Action taken");
    }

    void existingFile()
    {
        QFETCH(Answer, reply);
        QFETCH(int, outcome);
        QFETCH(QByteArray, content);
        QFETCH(QString, lastText);
        QFETCH(QString, lastTitle);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Statistics.txt"));
        QVERIFY(test::writeFile(path, QByteArray("old report\r\n")));
        test::FakePlatform fake;
        // One queued answer, for the Append? question, which is the first box shown.
        fake.answers = { reply };
        QCOMPARE(
            int(saveData(dir.path(), QStringLiteral("Statistics.txt"), saveText(report), fake)),
            outcome);
        QCOMPARE(test::readFile(path), content);

        // Every row shows two boxes: the question, then an OK box telling the outcome.
        QCOMPARE(fake.boxes.size(), 2);
        QCOMPARE(fake.boxes[0].title, QStringLiteral("Append?"));
        QCOMPARE(fake.boxes[0].text,
            QStringLiteral("The file already exists,\r\nadd data to the end of the file?"));
        QCOMPARE(fake.boxes[0].buttons, BoxButtons::YesNoCancel);
        QCOMPARE(fake.boxes[1].text, lastText);
        QCOMPARE(fake.boxes[1].title, lastTitle);
        QCOMPARE(fake.boxes[1].buttons, BoxButtons::Ok);
    }

    void appendingTwiceGivesTwoEqualCopies()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Statistics.txt"));
        test::FakePlatform fake;
        // The fake takes a queued answer for every box, OK boxes included.
        fake.answers = { Answer::Ok, Answer::Yes, Answer::Ok, Answer::Yes };
        QCOMPARE(saveData(dir.path(), QStringLiteral("Statistics.txt"), saveText(report), fake),
            SaveOutcome::Saved);
        QCOMPARE(saveData(dir.path(), QStringLiteral("Statistics.txt"), saveText(report), fake),
            SaveOutcome::Appended);
        QCOMPARE(saveData(dir.path(), QStringLiteral("Statistics.txt"), saveText(report), fake),
            SaveOutcome::Appended);
        // Each copy carries the date and time of the calculation.
        QCOMPARE(test::readFile(path), savedCopy + savedCopy + savedCopy);
        QCOMPARE(fake.boxes.size(), 5);
    }

    void emptyNameIsReportedAndNotCalledSaved()
    {
        QTemporaryDir dir;
        test::FakePlatform fake;
        // An empty file name is a failure, not a save; the error names the path built from folder
        // and name, here the folder with a trailing "/", and no file appears.
        QCOMPARE(saveData(dir.path(), QString(), saveText(report), fake), SaveOutcome::Failed);
        QCOMPARE(fake.boxes.size(), 1);
        QCOMPARE(fake.boxes[0].title, QStringLiteral("File Save Error!"));
        QCOMPARE(fake.boxes[0].text,
            QStringLiteral("Error, ") + dir.path()
                + QStringLiteral("/\r\n file is read only or "
                                 "not accessable"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    void otherLetterCaseIsAnotherFile()
    {
        // The file system here tells letter cases apart: no question is
        // asked (an unexpected one would stop the test) and a new file is
        // made beside the old one.
        QTemporaryDir dir;
        // A lower-case statistics.txt already exists; it keeps its content while Statistics.txt is
        // made new beside it.
        QVERIFY(test::writeFile(
            dir.filePath(QStringLiteral("statistics.txt")), QByteArray("keep\r\n")));
        test::FakePlatform fake;
        QCOMPARE(saveData(dir.path(), QStringLiteral("Statistics.txt"), saveText(report), fake),
            SaveOutcome::Saved);
        QCOMPARE(
            test::readFile(dir.filePath(QStringLiteral("statistics.txt"))), QByteArray("keep\r\n"));
        QCOMPARE(test::readFile(dir.filePath(QStringLiteral("Statistics.txt"))), savedCopy);
        // Only the "File Saved" box, with no Append? question.
        QCOMPARE(fake.boxes.size(), 1);
        QCOMPARE(fake.boxes[0].text, QStringLiteral("File Saved"));
    }

    void failingLookupIsReportedAndNothingWritten()
    {
        // A folder that is a link to itself cannot be searched: the lookup
        // fails instead of answering, and the save must not go ahead as if
        // the file were absent.
        QTemporaryDir dir;
        const QString loop = dir.filePath(QStringLiteral("loop"));
        // A symbolic link pointing at itself, so the lookup inside it fails instead of finding no
        // file.
        QVERIFY(QFile::link(loop, loop));
        test::FakePlatform fake;
        // The expected error names the full path the file would have had.
        const QString path = loop + QStringLiteral("/Statistics.txt");
        QCOMPARE(saveData(loop, QStringLiteral("Statistics.txt"), saveText(report), fake),
            SaveOutcome::Failed);
        QCOMPARE(fake.boxes.size(), 1);
        QCOMPARE(fake.boxes[0].title, QStringLiteral("File Save Error!"));
        QCOMPARE(fake.boxes[0].text,
            QStringLiteral("Error, ") + path
                + QStringLiteral("\r\n file is read only or not accessable"));
    }

    void driveFolder_data()
    {
        QTest::addColumn<QString>("drive");
        QTest::addColumn<bool>("useCurrent");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("error");

        // A drive that is not there is expected to give error number 68 and no folder.
        QTest::newRow("missing drive is unavailable")
            << QStringLiteral("/no/such/drive") << true << QString() << 68;
        QTest::newRow("drive of the current folder opens it")
            << QString() << true << QStringLiteral("<current>") << 0;
        QTest::newRow("without a current folder the root opens")
            << QString() << false << QStringLiteral("<drive>") << 0;
    }

    void driveFolder()
    {
        QFETCH(QString, drive);
        QFETCH(bool, useCurrent);
        QFETCH(QString, folder);
        QFETCH(int, error);

        QTemporaryDir dir;
        const QString current = QDir::toNativeSeparators(dir.path());
        // An empty drive in the data means the drive holding the temporary folder.
        if (drive.isEmpty())
            drive = driveOf(current);
        // Folder markers from the data rows become the temporary folder or its drive, which exist
        // only once the test runs.
        if (folder == QStringLiteral("<current>"))
            folder = current;
        else if (folder == QStringLiteral("<drive>"))
            folder = drive;

        // Without useCurrent an empty current folder is passed, and the drive's own path is
        // expected back as the folder.
        const DriveFolder opened = openDrive(drive, useCurrent ? current : QString());
        QCOMPARE(opened.error.number, error);
        QCOMPARE(opened.folder, folder);
    }

    void driveListHoldsTheCurrentDrive()
    {
        QTemporaryDir dir;
        const QStringList drives = mountedDrives();
        QVERIFY(!drives.isEmpty());
        // A freshly made temporary folder must be on a listed drive; on failure the message lists
        // every drive found, separated by spaces.
        QVERIFY2(drives.contains(driveOf(dir.path())), qPrintable(drives.join(u' ')));
    }

    // The dialog's model: it starts in the current folder, saves there the
    // text of its last opening, and a drive that cannot be opened is
    // reported while the folder stays where it was.
    void theDialogsModelSavesWhereItShows()
    {
        QTemporaryDir dir;
        test::FakePlatform fake;
        fake.curFolder = QDir::toNativeSeparators(dir.path());
        Platform platform = fake.platform();
        SaveDataModel model(platform);
        // The model starts in the platform's current folder, and its selected drive is one of
        // those it lists.
        QCOMPARE(model.folder(), fake.curFolder);
        QVERIFY(model.drives().contains(model.drive()));

        // The saved file holds the second text followed by three further CR LF pairs.
        model.open(QStringLiteral("first"));
        model.open(QStringLiteral("Data saved:\t\tnow\r\n"));
        QCOMPARE(model.save(QStringLiteral("r.txt")), SaveOutcome::Saved);
        // files() lists the folder's files after the save, here just r.txt.
        QCOMPARE(model.files(), QStringList { QStringLiteral("r.txt") });
        QCOMPARE(test::readFile(dir.filePath(QStringLiteral("r.txt"))),
            QByteArray("Data saved:\t\tnow\r\n\r\n\r\n\r\n"));

        // Boxes from the save are cleared so the count below covers the drive change alone.
        fake.boxes.clear();
        // chooseDrive returns false and shows one box; drive() still reports the requested name.
        QVERIFY(!model.chooseDrive(QStringLiteral("/no/such/drive")));
        QCOMPARE(fake.boxes.size(), 1);
        QCOMPARE(model.drive(), QStringLiteral("/no/such/drive"));
        QCOMPARE(model.folder(), fake.curFolder);
    }
};

QTEST_GUILESS_MAIN(TestSaveResults)
#include "test_save_results.moc"
