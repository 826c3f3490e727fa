// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"
#include "core/commands/help_command.h"
#include "gui/dialogs/about_dialog.h"
#include "gui/dialogs/currency_dialog.h"
#include "gui/dialogs/dialogs.h"
#include "gui/dialogs/save_data_dialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace tarnwick;
using tarnwick::test::AppFixture;

// The menu entries and buttons that lead to the dialogs and the help command.
class TestMainMenus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void saveWithoutResults_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("button") << "butOutput";
        QTest::newRow("menu entry") << "SaveResults";
    }

    void saveWithoutResults()
    {
        QFETCH(QString, command);
        AppFixture app;
        app.start();
        app.window->model().focus2();
        // A request that fails validation enables both and leaves no results.
        QTest::mouseClick(app.find("cmdCalc"), Qt::LeftButton);
        // The failed calculation leaves the results panel on show; focus2 brings the trade panel
        // back before the chosen route to saving is taken.
        app.window->model().focus2();
        if (command == QLatin1String("butOutput"))
            QTest::mouseClick(app.find("butOutput"), Qt::LeftButton);
        else
            app.find<QAction>("SaveResults")->trigger();

        // The fake records exactly one message box, whichever of the two routes was taken.
        QCOMPARE(app.fake.boxes.size(), 1);
        QCOMPARE(app.fake.boxes[0].title, QStringLiteral("No Results!"));
        QCOMPARE(app.fake.boxes[0].text,
            QStringLiteral("No Results to save, Press the Calculate Statistics button to "
                           "generate results."));
        // After the refusal the two routes differ: the button is disabled while the menu entry
        // stays enabled.
        QVERIFY(!app.find("butOutput")->isEnabled());
        QVERIFY(app.find<QAction>("SaveResults")->isEnabled());
        // No save dialog was created, and the window stays enabled, unlike in
        // saveOpensTheDialogOverTheWindow, where an open dialog disables it.
        QVERIFY(!app.window->dialogs().saveDataDialog());
        QVERIFY(app.window->isEnabled());
    }

    void saveOpensTheDialogOverTheWindow()
    {
        AppFixture app;
        app.start();
        app.window->model().focus2();
        // 1000 units, bought at 5 and sold at 6, pass validation, so there are results to save.
        app.window->model().initcalc(
            QStringLiteral("1000"), QStringLiteral("5"), QStringLiteral("6"));
        QTest::mouseClick(app.find("cmdCalc"), Qt::LeftButton);
        app.find<QAction>("SaveResults")->trigger();

        QWidget *dialog = app.window->dialogs().saveDataDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(!app.window->isEnabled());
        // The file name box already holds Statistics.txt when the dialog opens.
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("txtFileName"))->text(),
            QStringLiteral("Statistics.txt"));
        QVERIFY(app.fake.boxes.isEmpty());
    }

    void currencyEntryChangesTheCaptions()
    {
        AppFixture app;
        app.start();
        app.find<QAction>("Currency")->trigger();
        QWidget *dialog = app.window->dialogs().currencyDialog();
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(!app.window->isEnabled());

        // The dollar choice takes effect only through cmdDone: the window is enabled again, the
        // model holds Currency::Dollar, and each caption that carries the symbol is rewritten,
        // while the PTM caption turns to cents.
        dialog->findChild<QRadioButton *>(QStringLiteral("OptDollars"))->click();
        dialog->findChild<QPushButton *>(QStringLiteral("cmdDone"))->click();
        QVERIFY(app.window->isEnabled());
        QCOMPARE(app.window->variables()->model().pubcurrency, Currency::Dollar);
        QCOMPARE(app.find<QCheckBox>("ChkFlat")->text(), QStringLiteral("Flat Commission ($)"));
        QCOMPARE(app.find<QCheckBox>("ChkPTM")->text(), QStringLiteral("PTM Levy (cents)"));
        QCOMPARE(
            app.find<QLabel>("lblinitial")->text(), QStringLiteral("Initial price per unit ($)"));

        // The next report carries the new symbol.
        app.window->model().focus2();
        // The same 1000/5/6 trade as in the save test, so its report now carries the dollar sign
        // before its final amount.
        app.window->model().initcalc(
            QStringLiteral("1000"), QStringLiteral("5"), QStringLiteral("6"));
        QTest::mouseClick(app.find("cmdCalc"), Qt::LeftButton);
        QVERIFY(app.window->model().results().boxText().endsWith(QStringLiteral(" $895")));
    }

    void aboutEntryOpensItsDialog()
    {
        AppFixture app;
        app.start();
        // The about dialog exists only on demand: there is none before the entry is triggered.
        QVERIFY(!app.window->dialogs().aboutDialog());
        app.find<QAction>("About")->trigger();
        QWidget *dialog = app.window->dialogs().aboutDialog();
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(!app.window->isEnabled());
    }

    void contentsEntry()
    {
        AppFixture app;
        app.start();
        app.find<QAction>("Contents")->trigger();
        // Without the help file the entry shows one box, titled helpMissingTitle(), and opens no
        // help.
        QCOMPARE(app.fake.boxes.size(), 1);
        QCOMPARE(app.fake.boxes[0].title, helpMissingTitle());
        QVERIFY(app.fake.helpPaths.isEmpty());

        // An empty file named helpFileName() in the fixture folder is enough. On the second
        // trigger the box count stays at one and a single help path is recorded.
        QVERIFY(test::writeFile(app.dir.filePath(helpFileName()), QByteArray()));
        app.find<QAction>("Contents")->trigger();
        QCOMPARE(app.fake.boxes.size(), 1);
        QCOMPARE(app.fake.helpPaths.size(), 1);
    }
};

// QTEST_MAIN supplies main() for this class; the .moc include is needed because a Q_OBJECT class
// is declared inside this .cpp file.
QTEST_MAIN(TestMainMenus)
#include "test_main_menus.moc"
