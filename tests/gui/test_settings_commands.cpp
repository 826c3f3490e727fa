// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"
#include "gui/panels/ctl_calc.h"
#include "gui/panels/ctl_var.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>

using namespace tarnwick;
using tarnwick::test::AppFixture;
using tarnwick::test::press;
using tarnwick::test::type;

namespace {

const QString ready = QStringLiteral("Tarnwick Is Ready To Roll");

} // namespace

class TestSettingsCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Saving from the menu reports on both status lines and shows one box, then writes the whole
    // schedule as CRLF-ended lines.
    void menuSaveWritesBothLines()
    {
        AppFixture app;
        app.start();
        app.window->model().initcalc(
            QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("0.5"));
        // This edit is checked in the file below: the 9.5 typed here for FeeRow::Min becomes the
        // second line of the saved bytes.
        app.window->variables()->model().setText(FeeRow::Min, QStringLiteral("9.5"));
        QString bottomAtBox;
        // The hook reads the bottom status line at the moment the box appears, so bottomAtBox
        // proves the message was already on the status bar before the box, not set afterwards.
        app.fake.onShow = [&](const auto &) { bottomAtBox = app.statusBot(); };
        app.find<QAction>("SaveVariables")->trigger();

        QCOMPARE(
            app.statusTop(), QStringLiteral("Last Action: Variables saved to the config file"));
        QCOMPARE(app.statusBot(), QStringLiteral("Variables saved to the config file"));
        QCOMPARE(bottomAtBox, QStringLiteral("Variables saved to the config file"));
        QCOMPARE(app.fake.boxes.size(), 1);
        QCOMPARE(app.fake.boxes[0].text, QStringLiteral("Settings Saved"));
        QCOMPARE(app.fake.boxes[0].title, QStringLiteral("Success"));
        // The file's raw bytes are compared, so each line must end in CR LF; the three initcalc
        // values 10, 1 and 0.5 come after the fee lines and are followed by empty lines.
        QCOMPARE(app.settingsBytes(),
            QByteArrayLiteral("1.00\r\n9.5\r\n39.99\r\n0.5\r\n25\r\n12\r\n1\r\n1\r\n1\r\n1\r\n"
                              "1\r\n0\r\n\xA3\r\n10\r\n1\r\n0.5\r\n\r\n\r\n\r\n\r\n\r\n"));
    }

    // Saving from the button writes only the bottom line; the top line keeps the ready text that
    // start() leaves there.
    void buttonSaveWritesTheBottomLineOnly()
    {
        AppFixture app;
        app.start();
        app.window->model().focus2();
        QTest::mouseClick(app.find("butSave"), Qt::LeftButton);
        QCOMPARE(app.statusTop(), ready);
        QCOMPARE(app.statusBot(), QStringLiteral("Variables saved to the config file"));
        QCOMPARE(app.fake.boxes.size(), 1);
        QCOMPARE(app.fake.boxes[0].text, QStringLiteral("Settings Saved"));
    }

    // The two routes differ only in the top line they leave: the menu writes its Last Action text
    // even when the save fails, while the button leaves the top line ready.
    void failedSaves_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("top");
        QTest::newRow("menu") << "SaveVariables"
                              << "Last Action: Variables saved to the config file";
        QTest::newRow("button") << "butSave"
                                << "Tarnwick Is Ready To Roll";
    }

    // When the write fails there are two boxes and the second is the error; the bottom line then
    // goes back to the ready text, not the saved message.
    void failedSaves()
    {
        QFETCH(QString, command);
        QFETCH(QString, top);
        AppFixture app;
        app.start();
        // A folder in the file's place: the settings file cannot be written.
        QVERIFY(QFile::remove(app.settingsPath()));
        // The folder takes the name of the settings file just removed, so the path exists but
        // cannot be opened as a file.
        QVERIFY(QDir(app.dir.path()).mkdir(QStringLiteral("twConfig.txt")));
        app.window->model().focus2();
        // The command column picks the route: a click on butSave, or otherwise the SaveVariables
        // action.
        if (command == QLatin1String("butSave"))
            QTest::mouseClick(app.find("butSave"), Qt::LeftButton);
        else
            app.find<QAction>("SaveVariables")->trigger();

        QCOMPARE(app.statusTop(), top);
        QCOMPARE(app.statusBot(), ready);
        QCOMPARE(app.fake.boxes.size(), 2);
        QCOMPARE(app.fake.boxes[1].text, QStringLiteral("Error Saving Config File"));
        QCOMPARE(app.fake.boxes[1].title, QStringLiteral("Error!"));
    }

    // After a confirmed reset, values changed since the save are dropped. The maximum goes back to
    // 39.99, the trade boxes are emptied, and the captions return to pounds even though dollars
    // were chosen. The file is rewritten at 72 bytes, the same length that restore writes when it
    // finds no file.
    void resetBringsBackTheDefaults()
    {
        AppFixture app;
        app.start();
        app.window->model().initcalc(
            QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("0.5"));
        app.find<QAction>("SaveVariables")->trigger();
        app.window->model().changeCurrency(Currency::Dollar);
        app.window->variables()->model().setText(FeeRow::Max, QStringLiteral("50"));

        // Answers are queued for the fake dialogs; this Yes is taken by the reset confirmation.
        app.fake.answers = { Answer::Yes };
        app.find<QAction>("ResetVariables")->trigger();
        // The confirmation is the last box shown, after the one from the earlier save.
        QCOMPARE(app.fake.boxes.last().title, QStringLiteral("Reset Settings?"));
        QCOMPARE(app.statusBot(), QStringLiteral("Last Action: Config file reset"));
        QCOMPARE(app.visiblePanels(), QStringList { QStringLiteral("CtlCalc1") });
        QCOMPARE(app.find<QLineEdit>("txtMax")->text(), QStringLiteral("39.99"));
        QCOMPARE(app.find<QLineEdit>("txtunits")->text(), QString());
        QCOMPARE(app.find<QLineEdit>("txtSelling")->text(), QString());
        QCOMPARE(app.find<QCheckBox>("ChkMax")->text(), QStringLiteral("Maximum Commission (£)"));
        QCOMPARE(
            app.find<QLabel>("lblSelling")->text(), QStringLiteral("Selling price per unit (£)"));
        QCOMPARE(app.settingsBytes().size(), 72);
    }

    // Reset shares its access key with Save; a slip of the finger must not
    // replace the saved schedule. No, the default answer, changes nothing.
    void resetAnsweredNoKeepsEverything()
    {
        AppFixture app;
        app.start();
        app.window->model().initcalc(
            QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("0.5"));
        app.find<QAction>("SaveVariables")->trigger();
        const QByteArray saved = app.settingsBytes();
        app.window->variables()->model().setText(FeeRow::Max, QStringLiteral("50"));
        app.window->model().focus2();
        // The box from the save is cleared, so the count below sees only the reset confirmation.
        app.fake.boxes.clear();

        app.fake.answers = { Answer::No };
        app.find<QAction>("ResetVariables")->trigger();
        QCOMPARE(app.fake.boxes.size(), 1);
        QCOMPARE(app.fake.boxes[0].text,
            QStringLiteral("Replace the saved settings with the default schedule?"));
        QCOMPARE(app.fake.boxes[0].buttons, BoxButtons::YesNo);
        // The snapshot was taken after the save and before the maximum was edited, so equal bytes
        // mean the No answer wrote nothing.
        QCOMPARE(app.settingsBytes(), saved);
        QCOMPARE(app.find<QLineEdit>("txtMax")->text(), QStringLiteral("50"));
        QCOMPARE(app.find<QLineEdit>("txtunits")->text(), QStringLiteral("10"));
        QCOMPARE(app.visiblePanels(), QStringList { QStringLiteral("CtlCalc1") });
        QCOMPARE(app.statusBot(), QStringLiteral("No settings changed"));
    }

    // Closing a dialog gives the keyboard back to the control that had it,
    // so that what the user types next lands where they can see it.
    void focusComesBackAfterADialog_data()
    {
        // One row for each action that opens a modal dialog from the main window.
        QTest::addColumn<QString>("command");
        QTest::newRow("currency") << "Currency";
        QTest::newRow("about") << "About";
    }

    void focusComesBackAfterADialog()
    {
        QFETCH(QString, command);
        AppFixture app;
        app.start();
        // The window must be truly active for the key presses below to reach it.
        QVERIFY(app.activate());
        app.window->model().focus2();
        // From the state focus2 sets up, a single Tab puts the keyboard on txtInitial; the check
        // pins this starting point.
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), app.find("txtInitial"));
        // find takes the object name as a C string, so the column's QString is converted first.
        app.find<QAction>(command.toLatin1().constData())->trigger();
        // The main window is disabled while the dialog is open, so keys cannot reach it until the
        // dialog closes.
        QVERIFY(!app.window->isEnabled());
        // Activation arrives through the event loop, so QTRY_VERIFY keeps processing events until
        // the dialog window takes over.
        QTRY_VERIFY(QApplication::activeWindow() != app.window.get());
        press(Qt::Key_Escape);
        QTRY_COMPARE(QApplication::activeWindow(), app.window.get());
        QCOMPARE(QApplication::focusWidget(), app.find("txtInitial"));
        type(QStringLiteral("7"));
        // The typed 7 reaching the model shows that focus came back to the box itself, not just to
        // the window.
        QCOMPARE(app.window->model().getinitial(), QStringLiteral("7"));
    }

    // Restore reloads what the save wrote: the trade values 10, 1 and 0.5 come back over 20 and
    // the emptied boxes. The click on Flat is undone, with Commission checked again, and the
    // CtlCalc1 panel is shown even though focus3 was the last panel chosen.
    void restoreBringsBackTheFile()
    {
        AppFixture app;
        app.start();
        app.window->model().initcalc(
            QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("0.5"));
        app.find<QAction>("SaveVariables")->trigger();
        app.window->model().initcalc(QStringLiteral("20"), QString(), QString());
        app.window->variables()->model().click(FeeRow::Flat);
        app.window->model().focus3();

        app.find<QAction>("RestoreVariables")->trigger();
        QCOMPARE(app.statusBot(), QStringLiteral("Variables restored from config file"));
        QCOMPARE(app.visiblePanels(), QStringList { QStringLiteral("CtlCalc1") });
        QCOMPARE(app.window->model().trade().units, QStringLiteral("10"));
        QCOMPARE(app.window->model().getinitial(), QStringLiteral("1"));
        QCOMPARE(app.window->model().getselling(), QStringLiteral("0.5"));
        QVERIFY(!app.find<QCheckBox>("ChkFlat")->isChecked());
        QVERIFY(app.find<QCheckBox>("ChkCommission")->isChecked());
    }

    // With no file, restore writes the 72-byte default file and still reports success. The visible
    // panel stays CtlVar1, unlike a restore from an existing file.
    void restoreWithTheFileGoneWritesTheDefaults()
    {
        AppFixture app;
        app.start();
        app.window->model().focus3();
        QVERIFY(QFile::remove(app.settingsPath()));
        app.find<QAction>("RestoreVariables")->trigger();
        QCOMPARE(app.visiblePanels(), QStringList { QStringLiteral("CtlVar1") });
        QCOMPARE(app.statusBot(), QStringLiteral("Variables restored from config file"));
        QCOMPARE(app.settingsBytes().size(), 72);
    }

    // Save schedule as... from the keyboard with boxes that do not hold a
    // number: each is noted beside it and named in the message, and no file
    // is asked for; typed again, the note goes, and the schedule saved
    // opens again.
    void saveScheduleAsNamesTheBoxesItCannotRead()
    {
        AppFixture app;
        app.start();
        QVERIFY(app.activate());
        app.window->model().focus1();
        app.retype("txtCommission", QStringLiteral("2%"));
        app.retype("txtStamp", QStringLiteral("0,5"));
        const QString path = app.dir.filePath(QStringLiteral("typed.txt"));
        // The first attempt asks for no file, so these two answers serve the later save and the
        // open.
        app.fake.fileAnswers = { path, path };
        const auto saveScheduleAs = [] {
            press(Qt::Key_F, Qt::AltModifier);
            // The File menu popup must be open before H is pressed; otherwise the key would go to
            // the focused text box.
            QTRY_VERIFY(QApplication::activePopupWidget());
            press(Qt::Key_H);
        };
        saveScheduleAs();

        QCOMPARE(app.fake.boxes.size(), 1);
        QCOMPARE(app.fake.boxes[0].text,
            QStringLiteral("The schedule was not saved: a schedule holds numbers, and these "
                           "boxes do not: Commission Rate (%), Stamp Duty (%)"));
        QVERIFY(app.fake.fileQuestions.isEmpty());
        QVERIFY(!QFile::exists(path));
        QCOMPARE(app.statusBot(), QStringLiteral("Schedule not saved"));
        // A hidden label counts as no note, even if it still holds old text.
        const auto note = [&app](const char *name) {
            QLabel *label = app.find<QLabel>(name);
            return label->isVisible() ? label->text() : QString();
        };
        QCOMPARE(note("lblNoteCommission"), QStringLiteral("not a number"));
        QCOMPARE(note("lblNoteStamp"), QStringLiteral("not a number"));
        QCOMPARE(note("lblNoteMin"), QString());
        // The same note reaches tooltip and screen-reader users through the box's tooltip and its
        // accessible description.
        QCOMPARE(app.find("txtStamp")->toolTip(), QStringLiteral("not a number"));
        QCOMPARE(app.find("txtStamp")->accessibleDescription(),
            QStringLiteral("Set stamp duty as a percentage (not a number)"));

        // Retyping one box clears only that box's note; the stamp note stays until its own box is
        // retyped.
        app.retype("txtCommission", QStringLiteral("2"));
        QCOMPARE(note("lblNoteCommission"), QString());
        QCOMPARE(note("lblNoteStamp"), QStringLiteral("not a number"));
        app.retype("txtStamp", QStringLiteral("0.5"));
        saveScheduleAs();
        QCOMPARE(app.statusBot(), QStringLiteral("Schedule saved: typed.txt"));
        // The second line keeps the default 11.99 in the slot where the first test's 9.5 went, and
        // the commission typed as 2 leads the file.
        QCOMPARE(test::readFile(path),
            QByteArrayLiteral("2\r\n11.99\r\n39.99\r\n0.5\r\n25\r\n12\r\n1\r\n1\r\n1\r\n1\r\n"
                              "1\r\n0\r\n\xA3\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"));

        press(Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        press(Qt::Key_O);
        // Still one box: neither the successful save nor the open showed one.
        QCOMPARE(app.fake.boxes.size(), 1);
        QCOMPARE(app.statusBot(), QStringLiteral("Schedule opened: typed.txt"));
    }

    // One call to changeCurrency reaches the variables panel's model and updates the captions of
    // both panels. The ChkMin tooltip names both currencies and is checked to stay the same.
    void currencyChangeRefreshesBothPanels()
    {
        AppFixture app;
        app.start();
        app.window->model().changeCurrency(Currency::Dollar);
        QCOMPARE(app.window->variables()->model().pubcurrency, Currency::Dollar);
        QCOMPARE(app.find<QCheckBox>("ChkFlat")->text(), QStringLiteral("Flat Commission ($)"));
        QCOMPARE(app.find<QCheckBox>("ChkMin")->text(), QStringLiteral("Minimum Commission ($)"));
        QCOMPARE(app.find<QCheckBox>("ChkMax")->text(), QStringLiteral("Maximum Commission ($)"));
        QCOMPARE(app.find<QCheckBox>("ChkPTM")->text(), QStringLiteral("PTM Levy (cents)"));
        QCOMPARE(
            app.find<QLabel>("lblinitial")->text(), QStringLiteral("Initial price per unit ($)"));
        QCOMPARE(
            app.find<QLabel>("lblSelling")->text(), QStringLiteral("Selling price per unit ($)"));
        QCOMPARE(app.find<QCheckBox>("ChkMin")->toolTip(),
            QStringLiteral("Set minimum commission in £pounds or $Dollars"));
    }
};

QTEST_MAIN(TestSettingsCommands)
#include "test_settings_commands.moc"
