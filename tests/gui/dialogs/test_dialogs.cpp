// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/commands/support.h"
#include "dialog_fixture.h"
#include "fake_platform.h"
#include "gui/common/form_load.h"
#include "gui/dialogs/about_dialog.h"
#include "gui/dialogs/currency_dialog.h"
#include "gui/dialogs/dialogs.h"
#include "gui/dialogs/help_window.h"
#include "gui/qt_platform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocumentFragment>

#include <memory>

using namespace tarnwick;

namespace {

// Lets the fixture process pending deletions, so a dialog closed from its frame is actually
// destroyed before a test checks that its QPointer has gone null.
void discardPendingDeletes()
{
    test::DialogFixture::discardPendingDeletes();
}

// The pointer moves onto widget, as the window system reports it to the
// widget's window: it enters the widget and moves over it.
void moveOver(QWidget *widget, QPoint pos = QPoint(2, 4))
{
    // The move goes to the top-level window's handle at window coordinates rather than straight to
    // the widget, so Qt's own enter and leave dispatch picks the child under the pointer, as it
    // would for a real mouse.
    QWidget *window = widget->window();
    QTest::mouseMove(window->windowHandle(), widget->mapTo(window, pos));
}

} // namespace

// Each test function, and each data row, gets a fresh fixture from init and loses it in cleanup,
// so the symbol, the recorded changes and the opened URLs never carry over between tests.
class TestDialogs : public QObject
{
    Q_OBJECT

private:
    // Owns the owner window, the fake platform and the Dialogs object; the three plain pointers
    // below borrow from it and are valid only between init and cleanup.
    std::unique_ptr<test::DialogFixture> m_fixture;
    QMainWindow *m_owner = nullptr;
    test::FakePlatform *m_fake = nullptr;
    Dialogs *m_dialogs = nullptr;

    // Run after every way of closing a dialog, to check through the fixture that the owner window
    // is usable and in charge again.
    void ownerIsBackInCharge() { OWNER_IS_BACK_IN_CHARGE(*m_fixture); }

private Q_SLOTS:
    // Makes every QLocale built with defaults use C conventions, so anything formatted through one
    // comes out the same on any machine the tests run on.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // QVERIFY on active stops this test at once if the fixture could not set itself up, before any
    // borrowed pointer is used.
    void init()
    {
        m_fixture = std::make_unique<test::DialogFixture>();
        QVERIFY(m_fixture->active);
        m_owner = m_fixture->owner.get();
        m_fake = &m_fixture->fake;
        m_dialogs = m_fixture->dialogs.get();
    }

    // Destroys the owner and its dialogs. The borrowed pointers dangle until the next init
    // reassigns them.
    void cleanup() { m_fixture.reset(); }

    // formload must disable the owner yet leave the dialog, a child window of that owner, enabled
    // and active; unloadform must undo both.
    void formloadDisablesOwnerAndUnloadformGivesItBack()
    {
        QDialog dialog(m_owner);
        formload(&dialog, m_owner);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.isEnabled());
        QVERIFY(!m_owner->isEnabled());
        // Polled because activation comes back from the window system asynchronously and may lag
        // behind formload.
        QTRY_COMPARE(QApplication::activeWindow(), &dialog);

        unloadform(&dialog, m_owner);
        QVERIFY(!dialog.isVisible());
        ownerIsBackInCharge();

        // A second opening works the same: the dialog takes input although
        // its owner is disabled again.
        formload(&dialog, m_owner);
        QVERIFY(dialog.isEnabled());
        QVERIFY(!m_owner->isEnabled());
        unloadform(&dialog, m_owner);
        ownerIsBackInCharge();
    }

    // Equal minimum and maximum sizes mean the user cannot resize it; with no minimize or maximize
    // hints, the frame offers only closing.
    void currencyDialogLooksAsDesigned()
    {
        m_fixture->openCurrency();
        CurrencyDialog *dialog = m_dialogs->currencyDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Currency Select"));
        QCOMPARE(dialog->size(), QSize(213, 102));
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        QVERIFY(!(dialog->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(dialog->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(dialog->pounds()->text(), QStringLiteral("Pounds"));
        QCOMPARE(dialog->dollars()->text(), QStringLiteral("Dollars"));
        QCOMPARE(dialog->doneButton()->text(), QStringLiteral("&Done"));
        QCOMPARE(dialog->cancelButton()->text(), QStringLiteral("&Cancel"));
        // Geometries are exact pixel positions, so any layout change to the dialog must update
        // these figures.
        QCOMPARE(dialog->pounds()->geometry(), QRect(24, 48, 113, 17));
        QCOMPARE(dialog->doneButton()->geometry(), QRect(144, 40, 65, 25));
        const QFont font = dialog->pounds()->font();
        QCOMPARE(font.family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(font.pointSizeF(), 9.75);
        QVERIFY(font.bold() && font.italic());
        // The buttons use a smaller size than the bold italic radio captions.
        QCOMPARE(dialog->doneButton()->font().pointSizeF(), 8.25);
        // Centred on its owner.
        QCOMPARE(dialog->frameGeometry().center(), m_owner->frameGeometry().center());
    }

    // Each row sets the symbol in force, clicks at most one radio button, closes the dialog one
    // way, then checks the symbols recorded as changes and what the next opening shows.
    void currencyDialog_data()
    {
        QTest::addColumn<QString>("inForce");
        QTest::addColumn<QString>("click"); // "", "pounds" or "dollars"
        QTest::addColumn<QString>("close"); // "done", "cancel", "escape" or "frame"
        QTest::addColumn<QStringList>("changes");
        // Every opening shows the currency in force, so the next opening
        // shows dollars exactly when dollars are then in force.
        QTest::addColumn<bool>("nextShowsDollars");

        QTest::newRow("pounds in force, Done without a change")
            << QStringLiteral("£") << QString() << QStringLiteral("done") << QStringList() << false;
        QTest::newRow("dollars in force, Done without a change")
            << QStringLiteral("$") << QString() << QStringLiteral("done") << QStringList() << true;
        QTest::newRow("Pounds chosen over dollars, Done switches")
            << QStringLiteral("$") << QStringLiteral("pounds") << QStringLiteral("done")
            << QStringList { QStringLiteral("£") } << false;
        QTest::newRow("Dollars chosen, Done switches")
            << QStringLiteral("£") << QStringLiteral("dollars") << QStringLiteral("done")
            << QStringList { QStringLiteral("$") } << true;
        // With dollars in force, clicking Dollars and then Done records nothing: a symbol is
        // recorded only when it differs from the one in force.
        QTest::newRow("symbol already in use is not set again")
            << QStringLiteral("$") << QStringLiteral("dollars") << QStringLiteral("done")
            << QStringList() << true;
        QTest::newRow("Cancel keeps the currency")
            << QStringLiteral("£") << QStringLiteral("dollars") << QStringLiteral("cancel")
            << QStringList() << false;
        QTest::newRow("Escape is Cancel") << QStringLiteral("£") << QStringLiteral("dollars")
                                          << QStringLiteral("escape") << QStringList() << false;
        // Closing from the frame destroys the dialog, so the next opening builds a new one. That
        // opening still shows pounds, because nothing changed.
        QTest::newRow("frame close keeps the currency and discards the option")
            << QStringLiteral("£") << QStringLiteral("dollars") << QStringLiteral("frame")
            << QStringList() << false;
    }

    void currencyDialog()
    {
        QFETCH(QString, inForce);
        QFETCH(QString, click);
        QFETCH(QString, close);
        QFETCH(QStringList, changes);
        QFETCH(bool, nextShowsDollars);

        // Set before opening, because the dialog checks its radio buttons from the symbol in force
        // when it is shown.
        m_fixture->symbol = inForce;
        m_fixture->openCurrency();
        // Plain pointers where one is tested and then used: each read of a
        // QPointer may give null, which -Wnull-dereference would report.
        CurrencyDialog *const opened = m_dialogs->currencyDialog();
        QVERIFY(opened && opened->isVisible());
        // Tracks the dialog's destruction, which only the frame close causes.
        QPointer<CurrencyDialog> dialog = opened;
        QVERIFY(!m_owner->isEnabled());
        // Exactly one radio button is checked, matching the symbol in force.
        QCOMPARE(dialog->dollars()->isChecked(), inForce == QStringLiteral("$"));
        QCOMPARE(dialog->pounds()->isChecked(), inForce == QStringLiteral("£"));

        if (click == QStringLiteral("dollars"))
            QTest::mouseClick(dialog->dollars(), Qt::LeftButton);
        else if (click == QStringLiteral("pounds"))
            QTest::mouseClick(dialog->pounds(), Qt::LeftButton);

        if (close == QStringLiteral("done"))
            QTest::mouseClick(dialog->doneButton(), Qt::LeftButton);
        else if (close == QStringLiteral("cancel"))
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        else if (close == QStringLiteral("escape"))
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QVERIFY(dialog->close());

        QCOMPARE(m_fixture->changes, changes);
        ownerIsBackInCharge();
        // After a frame close, Dialogs drops its pointer at once, but the object dies only once
        // pending deletes are processed; the QPointer proves both steps.
        if (close == QStringLiteral("frame")) {
            QVERIFY(!m_dialogs->currencyDialog());
            discardPendingDeletes();
            QVERIFY(!dialog);
        } else {
            // The other closes only hide the dialog, and the same object is reused at the next
            // opening.
            const CurrencyDialog *const kept = dialog;
            QVERIFY(kept && !kept->isVisible());
        }

        // Reopens in every case. For example, in the Cancel row: pounds are in force, Dollars is
        // clicked, then Cancel; no change is recorded, and the reopened dialog checks Pounds again
        // (nextShowsDollars is false).
        m_fixture->openCurrency();
        QVERIFY(m_dialogs->currencyDialog()->isVisible());
        QCOMPARE(m_dialogs->currencyDialog()->dollars()->isChecked(), nextShowsDollars);
        QCOMPARE(m_dialogs->currencyDialog()->pounds()->isChecked(), !nextShowsDollars);
    }

    // A choice cancelled earlier, or a currency changed elsewhere since (a
    // settings restore), never switches the currency behind "&Done".
    void doneWithoutAClickKeepsTheCurrencyInForce()
    {
        // The fixture starts with pounds in force, so the cancelled Dollars click must leave the
        // symbol at pounds and must not reappear as the checked choice.
        m_fixture->openCurrency();
        QTest::mouseClick(m_dialogs->currencyDialog()->dollars(), Qt::LeftButton);
        QTest::mouseClick(m_dialogs->currencyDialog()->cancelButton(), Qt::LeftButton);
        QCOMPARE(m_fixture->symbol, QStringLiteral("£"));
        m_fixture->openCurrency();
        // Done on an untouched dialog records no change, because the opening reset the radio
        // buttons to pounds.
        QTest::mouseClick(m_dialogs->currencyDialog()->doneButton(), Qt::LeftButton);
        QCOMPARE(m_fixture->changes, QStringList());

        m_fixture->openCurrency();
        QTest::mouseClick(m_dialogs->currencyDialog()->dollars(), Qt::LeftButton);
        QTest::mouseClick(m_dialogs->currencyDialog()->doneButton(), Qt::LeftButton);
        QCOMPARE(m_fixture->changes, QStringList { QStringLiteral("$") });
        // The symbol changes without the dialog being involved. The next opening checks Pounds
        // from it, so Done records nothing new and the one earlier change stays the only entry.
        m_fixture->symbol = QStringLiteral("£"); // restored from the file meanwhile
        m_fixture->openCurrency();
        QVERIFY(m_dialogs->currencyDialog()->pounds()->isChecked());
        QTest::mouseClick(m_dialogs->currencyDialog()->doneButton(), Qt::LeftButton);
        QCOMPARE(m_fixture->changes, QStringList { QStringLiteral("$") });
        ownerIsBackInCharge();
    }

    // Checks the fixed size, the wrapping title, the link captions and styling, and that the
    // status line and pointer start empty and as an arrow.
    void aboutDialogLooksAsDesigned()
    {
        m_dialogs->about();
        AboutDialog *dialog = m_dialogs->aboutDialog();
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(!m_owner->isEnabled());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("About"));
        QCOMPARE(dialog->size(), QSize(142, 182));
        QCOMPARE(dialog->titleLabel()->text(),
            QStringLiteral("Pellory Systems Presents the Tarnwick Version 1.00"));
        QVERIFY(dialog->titleLabel()->wordWrap());
        // Each link shows its caption as a link.
        const auto shown = [](const QLabel *link) {
            return QTextDocumentFragment::fromHtml(link->text()).toPlainText();
        };
        QCOMPARE(shown(dialog->supportLink()), QStringLiteral("Online Support"));
        QCOMPARE(shown(dialog->emailLink()), QStringLiteral("Email"));
        QCOMPARE(dialog->okButton()->text(), QStringLiteral("&OK"));
        // Both links are styled like web links: underlined, pure blue text, and the same point
        // size.
        for (QLabel *link : { dialog->supportLink(), dialog->emailLink() }) {
            QVERIFY(link->font().underline());
            QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
            QCOMPARE(link->font().pointSizeF(), 9.75);
        }
        QCOMPARE(dialog->statusLine()->text(), QString());
        QCOMPARE(dialog->cursor().shape(), Qt::ArrowCursor);
    }

    // The status line and the dialog-wide pointer shape are driven by which child the pointer
    // enters, and each setting persists until another area changes it.
    void aboutPointerAndStatusFollowThePointer()
    {
        m_dialogs->about();
        AboutDialog *dialog = m_dialogs->aboutDialog();

        moveOver(dialog->supportLink());
        QCOMPARE(dialog->statusLine()->text(), QStringLiteral("Click For support"));
        QCOMPARE(dialog->cursor().shape(), Qt::WhatsThisCursor);

        // Over the button the status changes but the pointer setting stays.
        moveOver(dialog->okButton());
        QCOMPARE(dialog->statusLine()->text(), QStringLiteral("Close this window"));
        QCOMPARE(dialog->cursor().shape(), Qt::WhatsThisCursor);

        // The background brings the arrow back and leaves the status alone.
        moveOver(dialog, QPoint(138, 150));
        QCOMPARE(dialog->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(dialog->statusLine()->text(), QStringLiteral("Close this window"));

        moveOver(dialog->emailLink());
        QCOMPARE(dialog->statusLine()->text(), QStringLiteral("Send email"));
        QCOMPARE(dialog->cursor().shape(), Qt::WhatsThisCursor);

        // The title and the status line are not background: nothing changes.
        moveOver(dialog->titleLabel());
        moveOver(dialog->statusLine());
        QCOMPARE(dialog->statusLine()->text(), QStringLiteral("Send email"));
        QCOMPARE(dialog->cursor().shape(), Qt::WhatsThisCursor);

        // OK keeps the dialog with its status line; the next opening sets
        // the arrow again.
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        ownerIsBackInCharge();
        m_dialogs->about();
        QCOMPARE(m_dialogs->aboutDialog(), dialog);
        QCOMPARE(dialog->statusLine()->text(), QStringLiteral("Send email"));
        QCOMPARE(dialog->cursor().shape(), Qt::ArrowCursor);

        // A frame close discards the status text with the dialog.
        QVERIFY(dialog->close());
        ownerIsBackInCharge();
        discardPendingDeletes();
        m_dialogs->about();
        QVERIFY(m_dialogs->aboutDialog() != nullptr);
        QCOMPARE(m_dialogs->aboutDialog()->statusLine()->text(), QString());
    }

    // Link clicks go through the fake platform, which records each URL in click order; the dialog
    // stays open and the owner stays disabled.
    void linksOpenSupportAndLeaveTheDialogOpen()
    {
        m_dialogs->about();
        AboutDialog *dialog = m_dialogs->aboutDialog();
        QTest::mouseClick(dialog->supportLink(), Qt::LeftButton);
        QTest::mouseClick(dialog->emailLink(), Qt::LeftButton);
        QCOMPARE(m_fake->openedUrls,
            (QStringList { QStringLiteral("https://www.pellory.example/tarnwick/support"),
                QStringLiteral("mailto:support@pellory.example") }));
        QVERIFY(dialog->isVisible());
        QVERIFY(!m_owner->isEnabled());
    }

    // Uses the real desktop with the program's own help viewer. Only the application folder gets
    // the help file; the current folder is a different empty directory, so finding the file proves
    // the path comes from the application folder.
    void helpCommandOpensTheHelpWindowOnTheConfiguredPath()
    {
        // The real chain: the help command, the desktop's help viewer and
        // the program's own help window.
        QTemporaryDir current;
        QTemporaryDir application;
        QVERIFY(QFile::copy(QStringLiteral(TARNWICK_BUILT_HELP_FILE),
            application.filePath(QStringLiteral("Tarnwick.hlp"))));
        m_fake->curFolder = current.path();
        m_fake->appFolder = application.path();
        QtDesktop desktop;
        desktop.setHelpViewer(showHelpWindow);
        // The fake fills every platform slot except the desktop, which is the real one set up
        // above.
        Platform platform { *m_fake, desktop, *m_fake, *m_fake, *m_fake };
        Dialogs dialogs(m_owner, platform);

        dialogs.help();
        HelpWindow *window = currentHelpWindow();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        // Success must show no message box; the fake records any box in boxes.
        QVERIFY(m_fake->boxes.isEmpty());
        QCOMPARE(window->browser()->source(),
            QUrl::fromLocalFile(application.filePath(QStringLiteral("Tarnwick.hlp"))));
        QVERIFY(window->browser()->toPlainText().contains(QStringLiteral("Contents")));
        // The picture of the sell price explorer comes from beside the file.
        QVERIFY(QFile::copy(QFileInfo(QStringLiteral(TARNWICK_BUILT_HELP_FILE))
                                .dir()
                                .filePath(QStringLiteral("explorer.png")),
            application.filePath(QStringLiteral("explorer.png"))));
        QVERIFY(window->browser()->toHtml().contains(QStringLiteral("explorer.png")));
        const QImage picture = QImage::fromData(
            window->browser()
                ->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("explorer.png")))
                .toByteArray());
        QCOMPARE(picture.size(), QSize(1000, 640));
        // And the Holdings and gains window's.
        QVERIFY(QFile::copy(QFileInfo(QStringLiteral(TARNWICK_BUILT_HELP_FILE))
                                .dir()
                                .filePath(QStringLiteral("holdings.png")),
            application.filePath(QStringLiteral("holdings.png"))));
        QVERIFY(window->browser()->toHtml().contains(QStringLiteral("holdings.png")));
        const QImage holdings = QImage::fromData(
            window->browser()
                ->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("holdings.png")))
                .toByteArray());
        QCOMPARE(holdings.size(), QSize(980, 640));
        // Opened at its top, the contents page.
        QCOMPARE(window->browser()->verticalScrollBar()->value(), 0);

        // A file that cannot be read is named in the window, not shown as an
        // empty page.
        const QString missing = application.filePath(QStringLiteral("missing.hlp"));
        // Calling the viewer directly with a missing path reuses the open window and shows the
        // error text in it, again without any box.
        showHelpWindow(missing);
        QCOMPARE(currentHelpWindow(), window);
        QCOMPARE(window->browser()->toPlainText(),
            QStringLiteral("The help file could not be read: ") + missing);
        QVERIFY(m_fake->boxes.isEmpty());

        // Escape closes it, from wherever the focus is in it.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QVERIFY(window->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!window->isVisible());
    }

    // Every user-facing message, file name and contact string must appear in the built help file.
    // Since the match is case-sensitive, "disk" and "Disk" are checked separately.
    void helpFileCoversEveryMessage_data()
    {
        QTest::addColumn<QString>("text");
        const QStringList texts {
            QStringLiteral("Error001: Must enter a positive number of units"),
            QStringLiteral("Error002: Must enter a positive starting unit price"),
            QStringLiteral("Error003: End unit price cannot be less than zero"),
            QStringLiteral("Error004: Flat Rate commission must be greater than 0"),
            QStringLiteral("Error005: Minimum commission cannot be negative"),
            QStringLiteral("Error006: Maximum must be greater than minimum"),
            QStringLiteral("Error007: Stamp duty must lie between 0% and 100%"),
            QStringLiteral("Error008: PTM cannot be negative"),
            QStringLiteral("Error009: Commission must be greater than 0% and less then 100%"),
            QStringLiteral("Error010: Values too large to calculate"),
            QStringLiteral("Bad/invalid file name"),
            QStringLiteral("invalid file name"),
            QStringLiteral("delete file or chose"),
            QStringLiteral("disk not accessable"),
            QStringLiteral("Disk not accessable"),
            QStringLiteral("file is read only or not accessable"),
            QStringLiteral("path is read-only or not accessable"),
            QStringLiteral("No Results to save, Press the Calculate Statistics button to "
                           "generate results."),
            QStringLiteral("Error Saving Config File"),
            QStringLiteral("Unable to save configs"),
            QStringLiteral("Cannot Find File!"),
            QStringLiteral("Replace the saved settings with the default schedule?"),
            QStringLiteral("No settings changed"),
            QStringLiteral("Settings not fully loaded:"),
            QStringLiteral("The help file could not be read"),
            QStringLiteral("read as 1"),
            QStringLiteral("Not a schedule file:"),
            QStringLiteral("Schedule not opened:"),
            QStringLiteral("(other currency, not ranked)"),
            QStringLiteral("Not a number: 12,5"),
            QStringLiteral("To is not a number"),
            QStringLiteral("twConfig.txt"),
            QStringLiteral("Pellory Systems"),
            QStringLiteral("https://www.pellory.example/tarnwick/support"),
            QStringLiteral("support@pellory.example"),
        };
        for (const QString &text : texts)
            QTest::newRow(qPrintable(text.left(40))) << text;
    }

    void helpFileCoversEveryMessage()
    {
        QFETCH(QString, text);
        QTextBrowser browser;
        // Loaded afresh for each row straight from the built help file, with no platform or dialog
        // involved.
        browser.setSource(QUrl::fromLocalFile(QStringLiteral(TARNWICK_BUILT_HELP_FILE)),
            QTextDocument::HtmlResource);
        // Simplifying turns line breaks and runs of spaces from the HTML into single spaces, so a
        // message wrapped in the source still matches.
        const QString plain = browser.toPlainText().simplified();
        QVERIFY2(plain.contains(text), qPrintable(text));
    }

    void supportAddresses()
    {
        // These must agree with the URLs expected when the About links are clicked and with the
        // rows of the help-file test; the mail link is this address with a mailto prefix.
        QCOMPARE(supportAddress(), QStringLiteral("https://www.pellory.example/tarnwick/support"));
        QCOMPARE(supportEmail(), QStringLiteral("support@pellory.example"));
    }
};

// Expands to a main that builds the application object and runs every private slot above as a
// test; the moc include supplies the Q_OBJECT code for a class declared in a source file.
QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
