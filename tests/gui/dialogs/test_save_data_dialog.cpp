// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/commands/save_results.h"
#include "core/files/drives.h"
#include "dialog_fixture.h"
#include "fake_platform.h"
#include "gui/dialogs/dialogs.h"
#include "gui/dialogs/save_data_dialog.h"
#include "saved_report.h"
#include "test_files.h"
#include "user_input.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tarnwick;

namespace {

using test::press;
using test::report;
using test::savedCopy;

// Collects each row's text in row order, so a test can compare a whole list at once and check its
// sorting; an empty list gives an empty QStringList.
QStringList listed(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// Where a row of list starts to be drawn: its first column of pixels that
// is not the list's face.
int drawnFrom(QListWidget *list, int row)
{
    // The viewport is rendered into an image and scanned column by column from the row's left
    // edge, top to bottom within each column, so the first column holding any pixel that differs
    // from the Base colour is returned; a row with nothing drawn yields right + 1.
    const QImage shown = list->viewport()->grab().toImage();
    const QRect rect = list->visualItemRect(list->item(row));
    const QRgb face = list->palette().color(QPalette::Base).rgb();
    for (int x = rect.left(); x <= rect.right(); ++x) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            if (shown.pixel(x, y) != face)
                return x;
        }
    }
    return rect.right() + 1;
}

// Titles of the message boxes the fake platform recorded, in the order they were shown, so a test
// can check the whole sequence of boxes.
QStringList titles(const test::FakePlatform &fake)
{
    QStringList result;
    for (const auto &box : fake.boxes)
        result.append(box.title);
    return result;
}

} // namespace

// Each test gets a fresh temporary folder and a fresh fixture from init(), which cleanup()
// destroys again, so no file, dialog or queued answer carries over from one test to the next.
class TestSaveDataDialog : public QObject
{
    Q_OBJECT

private:
    // Every file a test creates goes here, and the fake platform reports it as the current folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::DialogFixture> m_fixture;
    // These pointers are borrowed from the fixture: they are valid only between init() and
    // cleanup(), and must not be used after m_fixture is reset.
    QMainWindow *m_owner = nullptr;
    test::FakePlatform *m_fake = nullptr;
    Dialogs *m_dialogs = nullptr;

    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Writes bytes, empty by default, to name inside the temporary folder; the name may hold a
    // subfolder such as "reports/inside.txt" when that folder already exists.
    void touch(const QString &name, const QByteArray &bytes = QByteArray())
    {
        QVERIFY(test::writeFile(path(name), bytes));
    }

    // Starts a save of text through Dialogs, then fetches the dialog it shows; a dialog hidden
    // with Close is shown again rather than replaced, as
    // closeKeepsStateAndEachOpeningProposesTheName checks.
    SaveDataDialog *open(const QString &text = report)
    {
        m_dialogs->saveResults(text);
        return m_dialogs->saveDataDialog();
    }

    void ownerIsBackInCharge() { OWNER_IS_BACK_IN_CHARGE(*m_fixture); }

private Q_SLOTS:
    // The C locale keeps number and text formatting independent of the machine running the tests.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // The fake's current folder is set to the temporary folder, so every dialog opened in a test
    // starts there.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_fixture = std::make_unique<test::DialogFixture>();
        QVERIFY(m_fixture->active);
        m_owner = m_fixture->owner.get();
        m_fake = &m_fixture->fake;
        m_fake->curFolder = m_dir->path();
        m_dialogs = m_fixture->dialogs.get();
    }

    // The fixture goes first, with its owner window and dialogs, so nothing still shows the folder
    // when the temporary folder is removed.
    void cleanup()
    {
        m_fixture.reset();
        m_dir.reset();
    }

    void opensOverTheOwnerAtTheCurrentFolder()
    {
        touch(QStringLiteral("b.txt"));
        touch(QStringLiteral("A.txt"));
        // The hidden file and the "reports" folder must both stay out of the file list, and the
        // sort ignores case: "A.txt" comes before "b.txt".
        touch(QStringLiteral(".hidden"));
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("reports")));

        SaveDataDialog *dialog = open();
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(!m_owner->isEnabled());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Save Data"));
        QCOMPARE(dialog->size(), QSize(312, 205));
        QCOMPARE(dialog->referrer(), m_owner);
        // The tag is the report text followed by two CRLF pairs.
        QCOMPARE(dialog->tag(), report + QStringLiteral("\r\n\r\n"));
        QCOMPARE(dialog->fileNameBox()->text(), QStringLiteral("Statistics.txt"));
        QCOMPARE(dialog->fileNameBox()->maxLength(), 255);

        QCOMPARE(dialog->folder(), m_dir->path());
        QCOMPARE(dialog->driveList()->currentText(), driveOf(m_dir->path()));
        QCOMPARE(listed(dialog->fileList()),
            (QStringList { QStringLiteral("A.txt"), QStringLiteral("b.txt") }));
        // The folder list: the root, every folder down to this one, then its
        // subfolder, each by its name alone and drawn one step further in.
        const QStringList parts = m_dir->path().split(u'/', Qt::SkipEmptyParts);
        // For a folder such as /tmp/abc, parts is {tmp, abc} and the list reads "/", "tmp", "abc",
        // "reports".
        QCOMPARE(listed(dialog->folderList()),
            QStringList { QStringLiteral("/") } + parts
                + QStringList { QStringLiteral("reports") });
        // Rows 1 to parts.size() + 1 each start further right than the row above; the last of them
        // is the subfolder.
        for (int row = 1; row < parts.size() + 2; ++row)
            QVERIFY2(
                drawnFrom(dialog->folderList(), row) > drawnFrom(dialog->folderList(), row - 1),
                qPrintable(QString::number(row)));
        // The current row is the current folder itself; in the /tmp/abc example that is row 2,
        // "abc".
        QCOMPARE(dialog->folderList()->currentRow(), parts.size());

        // Tab order starts at Save.
        QCOMPARE(dialog->saveButton()->nextInFocusChain(), dialog->closeButton());
        // QTRY_COMPARE waits because focus reaches the Save button only once the event loop has
        // run.
        QTRY_COMPARE(QApplication::focusWidget(), dialog->saveButton());
    }

    void newNameIsSavedAndListed()
    {
        SaveDataDialog *dialog = open();
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QCOMPARE(titles(*m_fake), QStringList { QStringLiteral("Success!") });
        QCOMPARE(m_fake->boxes[0].text, QStringLiteral("File Saved"));
        // A name not yet in the folder is written without a question, and the file holds exactly
        // one copy of the report.
        QCOMPARE(test::readFile(path(QStringLiteral("Statistics.txt"))), savedCopy);
        QCOMPARE(listed(dialog->fileList()), QStringList { QStringLiteral("Statistics.txt") });
        // The dialog stays open for another save.
        QVERIFY(dialog->isVisible());
        QVERIFY(!m_owner->isEnabled());
    }

    // Yes appends a second copy, No overwrites so one copy remains, and Cancel writes nothing;
    // each save after the first adds an "Append?" box before its result box, which is why the
    // results sit at indices 2, 4 and 6.
    void existingFileAsksFirst()
    {
        SaveDataDialog *dialog = open();
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton); // new file
        m_fake->answers = { Answer::Yes };
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QCOMPARE(test::readFile(path(QStringLiteral("Statistics.txt"))), savedCopy + savedCopy);
        m_fake->answers = { Answer::No };
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QCOMPARE(test::readFile(path(QStringLiteral("Statistics.txt"))), savedCopy);
        m_fake->answers = { Answer::Cancel };
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QCOMPARE(test::readFile(path(QStringLiteral("Statistics.txt"))), savedCopy);

        QCOMPARE(titles(*m_fake),
            (QStringList { QStringLiteral("Success!"), QStringLiteral("Append?"),
                QStringLiteral("Success!"), QStringLiteral("Append?"), QStringLiteral("Success!"),
                QStringLiteral("Append?"), QStringLiteral("No Action taken") }));
        QCOMPARE(m_fake->boxes[2].text, QStringLiteral("Data Successfully Added To End Of File"));
        QCOMPARE(m_fake->boxes[4].text, QStringLiteral("File Over-Written And Data Saved"));
        QCOMPARE(m_fake->boxes[6].text, QStringLiteral("No Data Saved"));
    }

    // An empty name shows only an error box, creates no file, and leaves the dialog open.
    void emptyNameIsReportedWithoutSuccess()
    {
        SaveDataDialog *dialog = open();
        dialog->fileNameBox()->clear();
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QCOMPARE(titles(*m_fake), QStringList { QStringLiteral("File Save Error!") });
        QCOMPARE(listed(dialog->fileList()), QStringList());
        QVERIFY(dialog->isVisible());
    }

    // The existing file differs from the proposed name only in case, and it is kept as its own
    // file with its old contents.
    void nameInAnotherCaseIsANewFile()
    {
        touch(QStringLiteral("statistics.txt"), QByteArray("keep\r\n"));
        SaveDataDialog *dialog = open();
        // No answer queued: a question would stop the test.
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        // A single box means no "Append?" question was asked.
        QCOMPARE(m_fake->boxes.size(), 1);
        QCOMPARE(m_fake->boxes[0].text, QStringLiteral("File Saved"));
        QCOMPARE(test::readFile(path(QStringLiteral("statistics.txt"))), QByteArray("keep\r\n"));
        QCOMPARE(test::readFile(path(QStringLiteral("Statistics.txt"))), savedCopy);
        QCOMPARE(listed(dialog->fileList()),
            (QStringList { QStringLiteral("statistics.txt"), QStringLiteral("Statistics.txt") }));
    }

    // Clicking a row copies that row's text into the name box.
    void listedFileGivesItsName()
    {
        touch(QStringLiteral("Old results.txt"));
        SaveDataDialog *dialog = open();
        QListWidget *files = dialog->fileList();
        QTest::mouseClick(
            files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(0)).center());
        QCOMPARE(dialog->fileNameBox()->text(), QStringLiteral("Old results.txt"));
    }

    // The keyboard alone: Tab through the dialog and Enter in each place.
    // Only the name box's Enter saves, and only under the name in the box.
    void tabbingAndEnterWriteNoFileNobodyChose()
    {
        // Accounts.csv keeps known bytes, so any write to it during the keyboard walk would show
        // in the check below.
        touch(QStringLiteral("Accounts.csv"), QByteArray("keep\r\n"));
        touch(QStringLiteral("budget.txt"));
        SaveDataDialog *dialog = open();
        QTRY_COMPARE(QApplication::focusWidget(), dialog->saveButton());

        // Save, Close, the drive list, the folder list, the file list: Enter
        // in the two lists saves nothing.
        for (int i = 0; i < 3; ++i)
            press(Qt::Key_Tab);
        // From Save, three Tabs pass Close and the drive list and land on the folder list.
        QCOMPARE(QApplication::focusWidget(), dialog->folderList());
        press(Qt::Key_Return);
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog->fileList());
        QCOMPARE(dialog->fileNameBox()->text(), QStringLiteral("Statistics.txt"));
        // Down only moves the file list's current row; the name box keeps "Statistics.txt",
        // because only Space or Enter picks a file, as spaceOrEnterPicksAFile shows.
        press(Qt::Key_Down);
        QCOMPARE(dialog->fileNameBox()->text(), QStringLiteral("Statistics.txt"));
        QVERIFY(m_fake->boxes.isEmpty());

        // The name box: Enter saves under the proposed name, and Accounts.csv
        // is never touched.
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog->fileNameBox());
        press(Qt::Key_Return);
        QCOMPARE(titles(*m_fake), QStringList { QStringLiteral("Success!") });
        QCOMPARE(test::readFile(path(QStringLiteral("Statistics.txt"))), savedCopy);
        QCOMPARE(test::readFile(path(QStringLiteral("Accounts.csv"))), QByteArray("keep\r\n"));

        // Enter on a focused button presses that button only.
        dialog->closeButton()->setFocus(Qt::TabFocusReason);
        // Enter on the focused Close button hides the dialog, and the box count stays at 1, so no
        // second save took place.
        press(Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(m_fake->boxes.size(), 1);
    }

    void enterOpensAFolderAndSavesNothing()
    {
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("reports")));
        SaveDataDialog *dialog = open();
        QTRY_COMPARE(QApplication::activeWindow(), dialog);
        QListWidget *folders = dialog->folderList();
        folders->setFocus(Qt::TabFocusReason);
        // End selects the last row, which is the only subfolder, "reports".
        press(Qt::Key_End);
        press(Qt::Key_Return);
        QCOMPARE(dialog->folder(), path(QStringLiteral("reports")));
        QVERIFY(m_fake->boxes.isEmpty());
        // The opened folder stays empty and the parent gains no Statistics.txt, so Enter only
        // changed the folder.
        QVERIFY(QDir(path(QStringLiteral("reports"))).isEmpty());
        QVERIFY(!QFile::exists(path(QStringLiteral("Statistics.txt"))));
    }

    // Both keys run the same test body; each is stored as an int because QFETCH needs a registered
    // type.
    void spaceOrEnterPicksAFile_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }

    void spaceOrEnterPicksAFile()
    {
        QFETCH(int, key);
        touch(QStringLiteral("a.txt"));
        touch(QStringLiteral("b.txt"));
        SaveDataDialog *dialog = open();
        QTRY_COMPARE(QApplication::activeWindow(), dialog);
        dialog->fileList()->setFocus(Qt::TabFocusReason);
        // End moves to "b.txt" without changing the name; only the key pressed next copies the row
        // into the box.
        press(Qt::Key_End);
        QCOMPARE(dialog->fileNameBox()->text(), QStringLiteral("Statistics.txt"));
        press(Qt::Key(key));
        QCOMPARE(dialog->fileNameBox()->text(), QStringLiteral("b.txt"));
        QVERIFY(m_fake->boxes.isEmpty());
        QVERIFY(dialog->isVisible());
    }

    void nameBoxSelectsAllOnFocus()
    {
        SaveDataDialog *dialog = open();
        QTRY_COMPARE(QApplication::activeWindow(), dialog);
        QLineEdit *name = dialog->fileNameBox();

        // A click into the box selects the whole name, although the click
        // itself places the cursor.
        QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(4, name->height() / 2));
        QVERIFY(name->hasFocus());
        QCOMPARE(name->selectedText(), QStringLiteral("Statistics.txt"));
        QTest::keyClicks(name, QStringLiteral("new.txt"));
        QCOMPARE(name->text(), QStringLiteral("new.txt"));

        // A later click inside the focused box just places the cursor.
        QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(4, name->height() / 2));
        QCOMPARE(name->selectedText(), QString());

        // Coming back by keyboard selects it again.
        dialog->saveButton()->setFocus(Qt::TabFocusReason);
        // Focus arriving by Backtab selects the whole text again, the text now being the name
        // typed before.
        name->setFocus(Qt::BacktabFocusReason);
        QCOMPARE(name->selectedText(), QStringLiteral("new.txt"));
    }

    void openingAFolderListsItAndSavesThere()
    {
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("reports/2026")));
        touch(QStringLiteral("reports/inside.txt"));
        SaveDataDialog *dialog = open();
        QListWidget *folders = dialog->folderList();
        // The last row is the current folder's only subfolder, "reports".
        QListWidgetItem *reports = folders->item(folders->count() - 1);
        // A double click: the first click, then the second as the toolkit
        // reports it.
        const QPoint where = folders->visualItemRect(reports).center();
        // A single click only selects the row; the folder stays the same.
        QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, where);
        QCOMPARE(dialog->folder(), m_dir->path());
        // mouseDClick delivers the double-click event, and that opens the folder.
        QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, where);
        QCOMPARE(dialog->folder(), path(QStringLiteral("reports")));
        QCOMPARE(listed(dialog->fileList()), QStringList { QStringLiteral("inside.txt") });
        // The text is compared trimmed, so any surrounding whitespace in the row's text does not
        // count.
        QCOMPARE(folders->item(folders->count() - 1)->text().trimmed(), QStringLiteral("2026"));

        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QCOMPARE(test::readFile(path(QStringLiteral("reports/Statistics.txt"))), savedCopy);

        // Back up through an ancestor row.
        const int parentRow = folders->currentRow() - 1;
        folders->setCurrentRow(parentRow);
        QTest::keyClick(folders, Qt::Key_Return);
        QCOMPARE(dialog->folder(), m_dir->path());
    }

    void driveThatCannotBeOpenedKeepsTheFolder()
    {
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("reports")));
        touch(QStringLiteral("reports/inside.txt"));
        SaveDataDialog *dialog = open();
        dialog->setFolder(path(QStringLiteral("reports")));
        const QStringList filesBefore = listed(dialog->fileList());
        const QStringList foldersBefore = listed(dialog->folderList());

        QComboBox *drives = dialog->driveList();
        const QString home = drives->currentText();
        // The path added does not exist, and selecting it makes the dialog try to open that drive.
        drives->addItem(QStringLiteral("/no/such/drive"));
        drives->setCurrentIndex(drives->count() - 1);

        QCOMPARE(m_fake->boxes.size(), 1);
        QCOMPARE(m_fake->boxes[0].title, QStringLiteral("No Access!"));
        // The message shows the drive in upper case, followed by CRLF.
        QCOMPARE(
            m_fake->boxes[0].text, QStringLiteral("Error, /NO/SUCH/DRIVE\r\n disk not accessable"));
        // The combo box keeps showing the failed drive, while the folder and both lists stay as
        // they were.
        QCOMPARE(drives->currentText(), QStringLiteral("/no/such/drive"));
        QCOMPARE(dialog->folder(), path(QStringLiteral("reports")));
        QCOMPARE(listed(dialog->fileList()), filesBefore);
        QCOMPARE(listed(dialog->folderList()), foldersBefore);

        // Back on the drive of the current folder, the lists show the
        // current folder again.
        drives->setCurrentIndex(drives->findText(home));
        QCOMPARE(m_fake->boxes.size(), 1);
        QCOMPARE(dialog->folder(), m_dir->path());
    }

    void closeKeepsStateAndEachOpeningProposesTheName()
    {
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("reports")));
        SaveDataDialog *dialog = open();
        dialog->setFolder(path(QStringLiteral("reports")));
        dialog->fileNameBox()->setText(QStringLiteral("mine.txt"));
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        ownerIsBackInCharge();

        const QString second = QStringLiteral("Data saved:\t\tlater\r\n");
        // The same pointer comes back: the folder is kept, while the name and the tag are set
        // afresh from the new text.
        QCOMPARE(open(second), dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(!m_owner->isEnabled());
        QCOMPARE(dialog->folder(), path(QStringLiteral("reports")));
        QCOMPARE(dialog->fileNameBox()->text(), QStringLiteral("Statistics.txt"));
        QCOMPARE(dialog->tag(), second + QStringLiteral("\r\n\r\n"));

        // Escape hides the dialog just as Close does, and the owner becomes usable again.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        ownerIsBackInCharge();
    }

    void frameCloseDiscardsTheDialog()
    {
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("reports")));
        // The QPointer becomes null once the dialog is deleted, so the test can watch the deletion
        // happen.
        QPointer<SaveDataDialog> dialog = open();
        dialog->setFolder(path(QStringLiteral("reports")));
        // A close from the window frame makes Dialogs forget the dialog at once, while deleteLater
        // runs only when DeferredDelete events are sent.
        QVERIFY(dialog->close());
        ownerIsBackInCharge();
        QVERIFY(!m_dialogs->saveDataDialog());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog);

        // The new dialog opens at the fake's current folder again, so the "reports" folder chosen
        // before is gone with the old dialog.
        SaveDataDialog *fresh = open();
        QVERIFY(fresh && fresh->isVisible());
        QCOMPARE(fresh->folder(), m_dir->path());
        QCOMPARE(fresh->fileNameBox()->text(), QStringLiteral("Statistics.txt"));
    }
};

// QTEST_MAIN creates the application and runs each private slot in turn, calling init() before
// each test and cleanup() after it.
QTEST_MAIN(TestSaveDataDialog)
#include "test_save_data_dialog.moc"
