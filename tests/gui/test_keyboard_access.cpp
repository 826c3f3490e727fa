// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"
#include "core/commands/help_command.h"
#include "dialog_fixture.h"
#include "gui/common/look.h"
#include "gui/compare/compare_window.h"
#include "gui/dialogs/about_dialog.h"
#include "gui/dialogs/currency_dialog.h"
#include "gui/dialogs/dialogs.h"
#include "gui/dialogs/help_window.h"
#include "gui/dialogs/save_data_dialog.h"
#include "gui/explorer/explorer_window.h"
#include "gui/holdings/deal_dialog.h"
#include "gui/holdings/holdings_window.h"
#include "gui/holdings/sale_plan_dialog.h"
#include "gui/panels/ctl_tabs.h"
#include "user_input.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTextBrowser>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using namespace tarnwick;
using tarnwick::test::AppFixture;
using tarnwick::test::focusName;
using tarnwick::test::keyTarget;
using tarnwick::test::press;
using tarnwick::test::type;

namespace {

// Every accessibility event the program raises while a test looks.
struct AccessibleEvents
{
    AccessibleEvents()
    {
        seen().clear();
        QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
            seen().append({ event->object(), event->type() });
        });
    }
    ~AccessibleEvents() { QAccessible::installUpdateHandler(nullptr); }
    struct Event
    {
        QObject *object;
        QAccessible::Event type;
    };
    static QList<Event> &seen()
    {
        static QList<Event> events;
        return events;
    }
    bool raised(QObject *object, std::initializer_list<QAccessible::Event> types) const
    {
        for (const Event &e : seen()) {
            if (e.object == object && std::find(types.begin(), types.end(), e.type) != types.end())
                return true;
        }
        return false;
    }
};

// The accessible names and roles of every control of window that the Tab
// key can reach; "" where one is missing.
QStringList unnamedControls(QWidget *window)
{
    QStringList missing;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(window))
            continue;
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(w);
        if (!i || i->text(QAccessible::Name).trimmed().isEmpty()
            || i->role() == QAccessible::NoRole)
            missing.append(
                w->objectName() + QLatin1Char('/') + QLatin1String(w->metaObject()->className()));
    }
    return missing;
}

// The access keys of the controls of window, and of its menu bar's titles.
QStringList accessKeys(QWidget *window)
{
    QStringList keys;
    const QRegularExpression mnemonic(QStringLiteral("&([^&])"));
    const auto add = [&](const QString &text) {
        const auto m = mnemonic.match(text);
        if (m.hasMatch())
            keys.append(m.captured(1).toLower());
    };
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (b->window() == window)
            add(b->text());
    }
    for (QLabel *l : window->findChildren<QLabel *>()) {
        if (l->window() == window && l->buddy())
            add(l->text());
    }
    if (auto *main = qobject_cast<QMainWindow *>(window)) {
        for (QAction *menu : main->menuBar()->actions())
            add(menu->text());
    }
    return keys;
}

// Every window but help, open at once and each as its command opens it: the
// main window, the currency dialog, About, the save dialog, the compare
// window and the explorer.
QList<QWidget *> openEveryWindow(MainWindow &main)
{
    QList<QWidget *> windows { &main };
    main.dialogs().currency(Currency::Pound);
    windows.append(main.dialogs().currencyDialog());
    main.dialogs().about();
    windows.append(main.dialogs().aboutDialog());
    main.dialogs().saveResults(QStringLiteral("x"));
    windows.append(main.dialogs().saveDataDialog());
    main.findChild<QAction *>(QStringLiteral("CompareSchedules"))->trigger();
    windows.append(main.compareWindow());
    main.findChild<QAction *>(QStringLiteral("SellPriceExplorer"))->trigger();
    windows.append(main.explorerWindow());
    // The holdings window with a holding, and its two dialogs.
    main.findChild<QAction *>(QStringLiteral("HoldingsAndGains"))->trigger();
    HoldingsWindow *holdings = main.holdingsWindow();
    windows.append(holdings);
    holdings->model().addDeal(Deal {
        QDate(2024, 4, 6), QStringLiteral("Lobster plc"), DealAction::Buy, 1000000, 1000000, {} });
    holdings->findChild<QPushButton *>(QStringLiteral("cmdAddDeal"))->click();
    windows.append(holdings->dealDialog());
    holdings->holdingsView()->setCurrentIndex(holdings->model().holdings().index(0, 0));
    holdings->findChild<QPushButton *>(QStringLiteral("cmdPlanSale"))->click();
    windows.append(holdings->planDialog());
    return windows;
}

} // namespace

class TestKeyboardAccess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        // As a screen reader does on the desktop: the offscreen platform's
        // accessibility then passes the program's events on.
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        QVERIFY(QAccessible::isActive());
    }

    // The whole main flow with the keyboard alone.
    void mainFlowByKeyboard()
    {
        AppFixture app;
        app.start();
        QVERIFY(app.activate());

        // A first start opens on the fee schedule, in the commission box.
        QCOMPARE(focusName(), QStringLiteral("txtCommission"));
        type(QStringLiteral("1.5"));
        press(Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(app.visiblePanels(), QStringList { QStringLiteral("CtlCalc1") });
        QCOMPARE(app.window->model().fees().row(FeeRow::Commission).text, QStringLiteral("1.5"));

        QCOMPARE(focusName(), QStringLiteral("txtunits"));
        type(QStringLiteral("1000"));
        press(Qt::Key_Tab);
        type(QStringLiteral("5"));
        press(Qt::Key_Tab);
        type(QStringLiteral("6"));
        press(Qt::Key_Return);
        QCOMPARE(app.visiblePanels(), QStringList { QStringLiteral("CtlResults1") });
        QCOMPARE(focusName(), QStringLiteral("txtresult"));
        QCOMPARE(app.statusBot(), QStringLiteral("Last Action: Statistics calculated"));
        // The report is read from the focused box.
        QAccessibleTextInterface *box
            = QAccessible::queryAccessibleInterface(QApplication::focusWidget())->textInterface();
        QVERIFY(box);
        const QString read = box->text(0, box->characterCount());
        QVERIFY2(read.contains(QStringLiteral("Amount risked")), qPrintable(read));
        QVERIFY2(read.contains(QStringLiteral("Net profit on sale")), qPrintable(read));

        // The save dialog, from the File menu by its letter alone.
        press(Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        press(Qt::Key_A);
        SaveDataDialog *save = app.window->dialogs().saveDataDialog();
        QVERIFY(save);
        QTRY_COMPARE(QApplication::activeWindow(), save);
        while (QApplication::focusWidget() != save->fileNameBox())
            press(Qt::Key_Tab);
        type(QStringLiteral("mine.txt"));
        press(Qt::Key_Return);
        QCOMPARE(app.fake.boxes.last().text, QStringLiteral("File Saved"));
        QVERIFY(QFile::exists(app.dir.filePath(QStringLiteral("mine.txt"))));
        press(Qt::Key_Escape);
        QTRY_COMPARE(QApplication::activeWindow(), app.window.get());
        QCOMPARE(focusName(), QStringLiteral("txtresult"));

        // About, from the Help menu: Tab reaches the support link, which
        // says what it does on the status line, and Enter opens it.
        press(Qt::Key_H, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        press(Qt::Key_A);
        AboutDialog *about = app.window->dialogs().aboutDialog();
        QVERIFY(about);
        QTRY_COMPARE(QApplication::activeWindow(), about);
        while (QApplication::focusWidget() != about->supportLink())
            press(Qt::Key_Tab);
        QCOMPARE(about->statusLine()->text(), QStringLiteral("Click For support"));
        press(Qt::Key_Return);
        QCOMPARE(app.fake.openedUrls,
            QStringList { QStringLiteral("https://www.pellory.example/tarnwick/support") });
        press(Qt::Key_Tab);
        QCOMPARE(about->statusLine()->text(), QStringLiteral("Send email"));
        press(Qt::Key_Escape);
        QTRY_COMPARE(QApplication::activeWindow(), app.window.get());
    }

    // The tabs take the keyboard: the keys that choose a tab from anywhere,
    // and the arrow keys while a tab has the focus.
    void tabKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("shown");
        const int ctrl = Qt::ControlModifier;
        // Every row starts on the Calculate tab.
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << ctrl << "CtlResults1";
        // X11 sends Shift+Tab as Backtab with Shift held, and its key map
        // offers that to the shortcuts as Tab with Ctrl and Shift; the
        // offscreen desktop offers the key exactly as it was sent.
        QTest::newRow("Ctrl+Shift+Tab: Backtab with Shift, as X11 sends it")
            << int(Qt::Key_Backtab) << int(ctrl | Qt::ShiftModifier) << "CtlVar1";
        QTest::newRow("Ctrl+Shift+Tab: Tab with Shift, as X11's key map offers it")
            << int(Qt::Key_Tab) << int(ctrl | Qt::ShiftModifier) << "CtlVar1";
        QTest::newRow("Ctrl+PgDn") << int(Qt::Key_PageDown) << ctrl << "CtlResults1";
        QTest::newRow("Ctrl+PgUp") << int(Qt::Key_PageUp) << ctrl << "CtlVar1";
        QTest::newRow("Ctrl+1") << int(Qt::Key_1) << ctrl << "CtlVar1";
        QTest::newRow("Ctrl+3") << int(Qt::Key_3) << ctrl << "CtlResults1";
    }

    void tabKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, shown);
        AppFixture app;
        app.start();
        app.window.reset();
        app.start(); // a second start: the Calculate tab
        QVERIFY(app.activate());
        QCOMPARE(app.visiblePanels(), QStringList { QStringLiteral("CtlCalc1") });
        // From a box and from the results box alike.
        press(key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(app.visiblePanels(), QStringList { shown });
        QVERIFY(app.find(shown.toLatin1().constData())->isAncestorOf(QApplication::focusWidget()));
    }

    void arrowsMoveBetweenTabs()
    {
        AppFixture app;
        app.start();
        QVERIFY(app.activate());
        // Shift+Tab from the panel's first box reaches the chosen tab.
        QCOMPARE(focusName(), QStringLiteral("txtCommission"));
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusName(), QStringLiteral("Image1"));
        press(Qt::Key_Right);
        QCOMPARE(app.visiblePanels(), QStringList { QStringLiteral("CtlCalc1") });
        QCOMPARE(focusName(), QStringLiteral("Image2"));
        press(Qt::Key_Right);
        QCOMPARE(app.visiblePanels(), QStringList { QStringLiteral("CtlResults1") });
        press(Qt::Key_Left);
        press(Qt::Key_Left);
        QCOMPARE(app.visiblePanels(), QStringList { QStringLiteral("CtlVar1") });
        QCOMPARE(focusName(), QStringLiteral("Image1"));
        // Only the chosen tab is a stop of the Tab key: Tab goes on into the
        // panel.
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("txtCommission"));
    }

    // Return presses a focused button, as Space does.
    void returnPressesAFocusedButton()
    {
        AppFixture app;
        app.start();
        QVERIFY(app.activate());
        app.window->model().focus2();
        app.find("cmdCalc")->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Return);
        QCOMPARE(app.statusBot(), QStringLiteral("Statistics could not be calculated"));
        app.window->model().focus2();
        app.find("butSave")->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Return);
        QCOMPARE(app.fake.boxes.last().text, QStringLiteral("Settings Saved"));
    }

    // F1 is Help > Contents wherever the keyboard is in the main window.
    void f1OpensTheHelp()
    {
        AppFixture app;
        app.start();
        QVERIFY(test::writeFile(app.dir.filePath(helpFileName()), QByteArray()));
        QVERIFY(app.activate());
        QCOMPARE(focusName(), QStringLiteral("txtCommission"));
        press(Qt::Key_F1);
        QCOMPARE(app.fake.helpPaths.size(), 1);
        press(Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(focusName(), QStringLiteral("txtresult"));
        press(Qt::Key_F1);
        QCOMPARE(app.fake.helpPaths.size(), 2);
        QVERIFY(app.fake.boxes.isEmpty());
    }

    // The menus' keys work from a text box too. X11 desktops bind Ctrl+E in
    // a text box to "end of line", which took Ctrl+E from the explorer there;
    // the offscreen desktop binds it to nothing, so an entry on Ctrl+Z, which
    // every desktop binds to "undo" in a text box, stands in for it.
    void menuKeysReachTheMenuFromATextBox()
    {
        AppFixture app;
        app.start();
        QVERIFY(app.activate());
        press(Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(test::focusName(), QStringLiteral("txtunits"));
        type(QStringLiteral("12"));

        auto *standIn = new QAction(app.window.get());
        standIn->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
        app.window->addAction(standIn);
        int triggered = 0;
        connect(standIn, &QAction::triggered, this, [&triggered] { ++triggered; });
        press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(triggered, 1);
        QCOMPARE(app.find<QLineEdit>("txtunits")->text(), QStringLiteral("12"));
        // A disabled entry leaves the key to the box.
        standIn->setEnabled(false);
        press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(triggered, 1);
        QVERIFY(app.find<QLineEdit>("txtunits")->text() != QStringLiteral("12"));

        QVERIFY(app.openByKeyboard(Qt::Key_E, &MainWindow::explorerWindow));
    }

    // No access key stands twice in one window, but in the File menu: the
    // design gives Reset and Save the same letter. A letter that stands
    // twice moves between its entries, and Enter chooses; every other letter
    // chooses its entry at once.
    void accessKeysAreUnique()
    {
        AppFixture app;
        for (QWidget *w : openEveryWindow(app.start())) {
            const QStringList keys = accessKeys(w);
            QVERIFY2(keys.size() == QSet<QString>(keys.begin(), keys.end()).size(),
                qPrintable(w->objectName() + QLatin1String(": ") + keys.join(u' ')));
        }
        QStringList file, help;
        for (QAction *a : app.window->menuBar()->actions().at(0)->menu()->actions())
            file.append(a->text());
        for (QAction *a : app.window->menuBar()->actions().at(2)->menu()->actions())
            help.append(a->text());
        const auto keysOf = [](const QStringList &texts) {
            QStringList keys;
            for (const QString &t : texts)
                keys.append(t.mid(t.indexOf(u'&') + 1, 1).toLower());
            return keys;
        };
        QCOMPARE(keysOf(file),
            (QStringList { u"s"_qs, u"r"_qs, u"s"_qs, u"o"_qs, u"h"_qs, u"l"_qs, u"n"_qs, u"a"_qs,
                u"c"_qs, u"x"_qs }));
        QCOMPARE(keysOf(help), (QStringList { u"c"_qs, u"a"_qs }));
        QStringList tools;
        for (QAction *a : app.window->menuBar()->actions().at(1)->menu()->actions())
            tools.append(a->text());
        QCOMPARE(keysOf(tools), (QStringList { u"s"_qs, u"p"_qs, u"h"_qs }));
    }

    // Every control the Tab key reaches, in every window, has a name and a
    // role for a screen reader.
    void everyControlIsNamed()
    {
        AppFixture app;
        app.start();
        for (const auto tab :
            { &MainWindowModel::focus1, &MainWindowModel::focus2, &MainWindowModel::focus3 }) {
            (app.window->model().*tab)();
            QCOMPARE(unnamedControls(app.window.get()), QStringList());
        }
        QCOMPARE(
            QAccessible::queryAccessibleInterface(app.find("txtunits"))->text(QAccessible::Name),
            QStringLiteral("Number Of Units Purchased"));
        QCOMPARE(QAccessible::queryAccessibleInterface(app.find("txtMin"))->text(QAccessible::Name),
            QStringLiteral("Minimum Commission (£)"));
        for (QWidget *w : openEveryWindow(*app.window))
            QCOMPARE(unnamedControls(w), QStringList());
        SaveDataDialog *save = app.window->dialogs().saveDataDialog();
        QCOMPARE(
            QAccessible::queryAccessibleInterface(save->fileNameBox())->text(QAccessible::Name),
            QStringLiteral("Save As"));
        showHelpWindow(app.dir.filePath(QStringLiteral("Tarnwick.hlp")));
        QCOMPARE(unnamedControls(currentHelpWindow()), QStringList());
        QAccessibleInterface *browser
            = QAccessible::queryAccessibleInterface(currentHelpWindow()->browser());
        QCOMPARE(browser->role(), QAccessible::Document);
        QCOMPARE(browser->text(QAccessible::Name), QStringLiteral("Tarnwick Help"));
        QVERIFY(browser->textInterface());
        currentHelpWindow()->close();
    }

    // About from the keyboard: it opens on OK, the default button; the two
    // links follow it, each says what it does and Enter follows it. Its
    // status line says what it last said until a frame close discards it.
    void aboutByKeyboard()
    {
        AppFixture app;
        app.start();
        QVERIFY(app.activate());
        const auto openAbout = [&app]() -> AboutDialog * {
            press(Qt::Key_H, Qt::AltModifier);
            if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }))
                return nullptr;
            press(Qt::Key_A);
            AboutDialog *about = app.window->dialogs().aboutDialog();
            return about && test::waitForActive(about) ? about : nullptr;
        };
        AboutDialog *about = openAbout();
        QVERIFY(about);
        QCOMPARE(focusName(), QStringLiteral("butOk"));
        QVERIFY(about->okButton()->isDefault());
        QCOMPARE(about->statusLine()->text(), QString());

        press(Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("lblSupport"));
        QCOMPARE(about->statusLine()->text(), QStringLiteral("Click For support"));
        press(Qt::Key_Return);
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("lblEmail"));
        QCOMPARE(about->statusLine()->text(), QStringLiteral("Send email"));
        press(Qt::Key_Enter);
        QCOMPARE(app.fake.openedUrls,
            (QStringList { QStringLiteral("https://www.pellory.example/tarnwick/support"),
                QStringLiteral("mailto:support@pellory.example") }));
        QVERIFY(about->isVisible());
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("butOk"));
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusName(), QStringLiteral("lblEmail"));

        // Closed from a link and opened again: on OK, and the status line
        // still says what it said.
        press(Qt::Key_Escape);
        QTRY_COMPARE(QApplication::activeWindow(), app.window.get());
        QCOMPARE(openAbout(), about);
        QCOMPARE(focusName(), QStringLiteral("butOk"));
        QCOMPARE(about->statusLine()->text(), QStringLiteral("Send email"));
        // Enter presses OK.
        press(Qt::Key_Return);
        QVERIFY(!about->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), app.window.get());

        // A frame close discards the text with the dialog.
        QCOMPARE(openAbout(), about);
        QVERIFY(about->close());
        QTRY_COMPARE(QApplication::activeWindow(), app.window.get());
        test::DialogFixture::discardPendingDeletes();
        about = openAbout();
        QVERIFY(about);
        QCOMPARE(about->statusLine()->text(), QString());
        QCOMPARE(focusName(), QStringLiteral("butOk"));
    }

    // About's links are links to a screen reader, named by their captions,
    // and its press follows them.
    void aboutLinksAreLinks()
    {
        AppFixture app;
        app.start();
        app.window->dialogs().about();
        AboutDialog *about = app.window->dialogs().aboutDialog();
        QStringList links;
        for (QWidget *label : { static_cast<QWidget *>(about->supportLink()),
                 static_cast<QWidget *>(about->emailLink()) }) {
            QAccessibleInterface *link = QAccessible::queryAccessibleInterface(label);
            QCOMPARE(link->role(), QAccessible::Link);
            QVERIFY(link->state().focusable);
            links.append(link->text(QAccessible::Name));
            QVERIFY(link->actionInterface());
            link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
        QCOMPARE(links, (QStringList { u"Online Support"_qs, u"Email"_qs }));
        QCOMPARE(app.fake.openedUrls,
            (QStringList { QStringLiteral("https://www.pellory.example/tarnwick/support"),
                QStringLiteral("mailto:support@pellory.example") }));
        QVERIFY(about->isVisible());
    }

    // The save dialog's drive list is read by its name, with the drive as
    // its value, and each folder by its name alone.
    void saveDialogListsAreReadByName()
    {
        AppFixture app;
        app.start();
        QVERIFY(QDir(app.dir.path()).mkdir(QStringLiteral("reports")));
        app.window->dialogs().saveResults(QStringLiteral("x"));
        SaveDataDialog *save = app.window->dialogs().saveDataDialog();
        QAccessibleInterface *drive = QAccessible::queryAccessibleInterface(save->driveList());
        QCOMPARE(drive->role(), QAccessible::ComboBox);
        QCOMPARE(drive->text(QAccessible::Name), QStringLiteral("Drive"));
        QCOMPARE(drive->text(QAccessible::Value), QStringLiteral("/"));
        QCOMPARE(drive->childCount(), 1);
        QCOMPARE(drive->child(0)->object(), save->driveList()->view());
        // The choice is the item selected in the list it drops down.
        QStringList selected;
        QAccessibleTableInterface *drives = drive->child(0)->tableInterface();
        QVERIFY(drives);
        for (QAccessibleInterface *cell : drives->selectedCells())
            selected.append(cell->text(QAccessible::Name));
        QCOMPARE(selected, QStringList { u"/"_qs });

        QAccessibleTableInterface *list
            = QAccessible::queryAccessibleInterface(save->folderList())->tableInterface();
        QVERIFY(list);
        QStringList folders;
        for (int row = 0; row < list->rowCount(); ++row)
            folders.append(list->cellAt(row, 0)->text(QAccessible::Name));
        QStringList expected { u"/"_qs };
        expected += app.dir.path().split(u'/', Qt::SkipEmptyParts);
        expected.append(u"reports"_qs);
        QCOMPARE(folders, expected);
    }

    // A box is read with the hint of the caption that names it, and with
    // the note on how its text was read.
    void boxesCarryTheirCaptionsHints()
    {
        AppFixture app;
        app.start();
        const auto description = [&app](const char *box) {
            return QAccessible::queryAccessibleInterface(app.find(box))
                ->text(QAccessible::Description);
        };
        QCOMPARE(description("txtunits"), QStringLiteral("For example: number of shares bought"));
        QCOMPARE(description("txtInitial"), QStringLiteral("Purchase price per share"));
        QCOMPARE(description("txtSelling"), QStringLiteral("Selling price per share"));
        QCOMPARE(description("txtMin"), app.find("ChkMin")->toolTip());
        QVERIFY(!description("txtMin").isEmpty());

        AccessibleEvents events;
        app.window->model().initcalc(QStringLiteral("1,000"), QStringLiteral("5"), QString());
        app.window->model().calculate();
        QCOMPARE(app.find("txtunits")->toolTip(), QStringLiteral("read as 1"));
        QCOMPARE(description("txtunits"),
            QStringLiteral("For example: number of shares bought (read as 1)"));
        QVERIFY(events.raised(app.find("txtunits"), { QAccessible::DescriptionChanged }));
    }

    // The tab strip is a page-tab list of three page tabs; the chosen one is
    // selected.
    void tabStripIsAPageTabList()
    {
        AppFixture app;
        app.start();
        QAccessibleInterface *strip = QAccessible::queryAccessibleInterface(app.find("CtlTabs1"));
        QCOMPARE(strip->role(), QAccessible::PageTabList);
        QStringList tabs, selected;
        for (int i = 0; i < strip->childCount(); ++i) {
            QAccessibleInterface *child = strip->child(i);
            if (child->role() != QAccessible::PageTab)
                continue;
            tabs.append(child->text(QAccessible::Name));
            if (child->state().selected)
                selected.append(child->text(QAccessible::Name));
        }
        QCOMPARE(tabs, (QStringList { u"Variables"_qs, u"Calculate"_qs, u"Results"_qs }));
        QCOMPARE(selected, QStringList { u"Variables"_qs });
        app.window->model().focus3();
        selected.clear();
        for (int i = 0; i < strip->childCount(); ++i) {
            if (strip->child(i)->state().selected)
                selected.append(strip->child(i)->text(QAccessible::Name));
        }
        QCOMPARE(selected, QStringList { u"Results"_qs });
        // A screen reader's press selects a tab.
        QAccessibleInterface *calculate
            = QAccessible::queryAccessibleInterface(app.window->tabs()->tab(Tab::Calculate));
        calculate->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(app.visiblePanels(), QStringList { QStringLiteral("CtlCalc1") });
    }

    // A calculation's new text, and each new text of the bottom status
    // line, is told to a screen reader.
    void resultsAndStatusAreAnnounced()
    {
        AppFixture app;
        app.start();
        app.window->model().initcalc(
            QStringLiteral("1000"), QStringLiteral("5"), QStringLiteral("6"));
        AccessibleEvents events;
        app.window->model().calculate();
        auto *box = app.find<QPlainTextEdit>("txtresult");
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(box);
        QCOMPARE(read->role(), QAccessible::EditableText);
        QVERIFY(read->state().readOnly);
        QVERIFY(read->state().multiLine);
        QCOMPARE(read->text(QAccessible::Name), QStringLiteral("Results"));
        QVERIFY(events.raised(box,
            { QAccessible::TextUpdated, QAccessible::TextInserted, QAccessible::ValueChanged }));
        QVERIFY(events.raised(app.find("lblStatusBot"), { QAccessible::NameChanged }));
    }

    // The explorer's answers are read with their figures, and a new figure
    // is told: the prices beside the chart, the target prices, and the
    // figures at the cursor as the arrow keys move it.
    void explorerAnswersReadWithTheirFigures()
    {
        AppFixture app;
        app.start();
        app.window->model().initcalc(u"1000"_qs, u"5"_qs, u"6"_qs);
        ExplorerWindow *explorer = app.openByKeyboard(Qt::Key_E, &MainWindow::explorerWindow);
        QVERIFY(explorer);
        const auto answer = [explorer](const char *name) {
            return explorer->findChild<QWidget *>(QLatin1String(name));
        };
        const auto read = [](QWidget *w) {
            return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
        };
        QCOMPARE(read(answer("lblExactBreakEven")), u"Exact break-even £5.105"_qs);
        QCOMPARE(read(answer("lblReportEstimate")), u"Report's estimate £5.105"_qs);
        QCOMPARE(read(answer("lblSellingPrice")), u"Selling price £6.000"_qs);
        QCOMPARE(read(answer("lblTargetProfitPrice")), u"Price for the target profit"_qs);

        AccessibleEvents events;
        press(Qt::Key_P, Qt::AltModifier);
        type(u"1000"_qs);
        QCOMPARE(read(answer("lblTargetProfitPrice")), u"Price for the target profit £6.105"_qs);
        QVERIFY(events.raised(answer("lblTargetProfitPrice"), { QAccessible::NameChanged }));
        press(Qt::Key_M, Qt::AltModifier);
        type(u"20"_qs);
        QCOMPARE(read(answer("lblTargetMarginPrice")), u"Price for the target margin £6.118"_qs);
        QVERIFY(events.raised(answer("lblTargetMarginPrice"), { QAccessible::NameChanged }));

        press(Qt::Key_S, Qt::AltModifier);
        type(u"6.5"_qs);
        QCOMPARE(read(answer("lblSellingPrice")), u"Selling price £6.500"_qs);
        QVERIFY(events.raised(answer("lblSellingPrice"), { QAccessible::NameChanged }));

        // The cursor: the figures beneath the chart, and the chart's own
        // description while it has the keyboard.
        press(Qt::Key_N, Qt::AltModifier);
        press(Qt::Key_Right);
        const QString figures = u"Selling price £6.500, Net profit £1395.02, Margin 27.54%, "
                                "Fees £104.98, Amount recovered £6460.01"_qs;
        QCOMPARE(read(answer("lblReadout")), u"Figures at the cursor: "_qs + figures);
        QVERIFY(events.raised(answer("lblReadout"), { QAccessible::NameChanged }));
        QWidget *chart = answer("chartView");
        QCOMPARE(
            QAccessible::queryAccessibleInterface(chart)->text(QAccessible::Description), figures);
        QVERIFY(events.raised(chart, { QAccessible::DescriptionChanged }));

        // A maximum above what the sale pays moves the break-even: told too.
        QVERIFY(app.backToMain());
        app.window->model().focus1();
        app.retype("txtMax", u"60"_qs);
        QCOMPARE(read(answer("lblExactBreakEven")), u"Exact break-even £5.127"_qs);
        QVERIFY(events.raised(answer("lblExactBreakEven"), { QAccessible::NameChanged }));
    }

    void contrastRatios_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("the same colour") << QColor(40, 90, 200) << QColor(40, 90, 200) << 1.0;
        QTest::newRow("white on the panels' orange")
            << QColor(Qt::white) << QColor(255, 192, 128) << 1.60;
        QTest::newRow("black on the panels' orange")
            << QColor(Qt::black) << QColor(255, 192, 128) << 13.11;
        QTest::newRow("mid grey on white") << QColor(118, 118, 118) << QColor(Qt::white) << 4.54;
    }

    void contrastRatios()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(qAbs(contrastRatio(a, b) - ratio) < 0.01,
            qPrintable(QString::number(contrastRatio(a, b))));
        QCOMPARE(contrastRatio(b, a), contrastRatio(a, b));
    }

    // On a dark desktop the designed colours stay, and the text on them is
    // dark enough to read: 4.5 : 1, and 3 : 1 for disabled text.
    void readableOnADarkDesktop()
    {
        const QPalette before = QApplication::palette();
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(53, 53, 53));
        dark.setColor(QPalette::WindowText, Qt::white);
        dark.setColor(QPalette::Base, QColor(42, 42, 42));
        dark.setColor(QPalette::Text, Qt::white);
        dark.setColor(QPalette::Button, QColor(53, 53, 53));
        dark.setColor(QPalette::ButtonText, Qt::white);
        dark.setColor(QPalette::Link, QColor(42, 130, 218));
        dark.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
        dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
        QApplication::setPalette(dark);
        struct Restore
        {
            QPalette palette;
            ~Restore() { QApplication::setPalette(palette); }
        } restore { before };

        AppFixture app;
        app.start();
        const QColor orange(255, 192, 128);
        const auto text = [](QWidget *w, QPalette::ColorRole role = QPalette::WindowText,
                              QPalette::ColorGroup group = QPalette::Active) {
            return w->palette().color(group, role);
        };
        struct Check
        {
            const char *what;
            QColor text, background;
            double least;
        };
        QList<Check> checks;
        // Check boxes draw on their panel; the labels on their own background.
        for (const char *name : { "ChkFlat", "ChkCommission" })
            checks.append({ name, text(app.find(name)), orange, 4.5 });
        for (const char *name : { "lblunits", "lblinitial", "Label1", "Label3" }) {
            QWidget *w = app.find(name);
            const QColor background = w->autoFillBackground()
                ? w->palette().color(w->backgroundRole())
                : w->parentWidget()->palette().color(QPalette::Window);
            QCOMPARE(background, orange);
            checks.append({ name, w->palette().color(w->foregroundRole()), background, 4.5 });
        }
        checks.append({ "a disabled check box",
            text(app.find("ChkFlat"), QPalette::WindowText, QPalette::Disabled), orange, 3 });
        checks.append({ "txtresult", text(app.find("txtresult"), QPalette::Text),
            app.find("txtresult")->palette().color(QPalette::Base), 4.5 });
        QCOMPARE(app.find("txtresult")->palette().color(QPalette::Base), QColor(255, 128, 0));
        // The flat box is disabled and grey at the start.
        QWidget *flat = app.find("txtFlat");
        QVERIFY(!flat->isEnabled());
        QCOMPARE(flat->palette().color(QPalette::Base), QColor(192, 192, 192));
        checks.append({ "a disabled fee box", text(flat, QPalette::Text, QPalette::Disabled),
            QColor(192, 192, 192), 3 });
        QWidget *commission = app.find("txtCommission");
        checks.append({ "an enabled fee box", text(commission, QPalette::Text),
            commission->palette().color(QPalette::Base), 4.5 });
        QCOMPARE(commission->palette().color(QPalette::Base), QColor(42, 42, 42));
        checks.append({ "lblStatusBot", text(app.find("lblStatusBot")),
            app.find("lblStatusBot")->palette().color(QPalette::Window), 4.5 });

        app.window->dialogs().saveResults(QStringLiteral("x"));
        QWidget *files = app.window->dialogs().saveDataDialog()->fileList();
        checks.append(
            { "File1", text(files, QPalette::Text), files->palette().color(QPalette::Base), 4.5 });
        app.window->dialogs().about();
        QWidget *link = app.window->dialogs().aboutDialog()->supportLink();
        checks.append({ "lblSupport", text(link, QPalette::Link),
            app.window->dialogs().aboutDialog()->palette().color(QPalette::Window), 4.5 });

        for (const Check &c : checks) {
            const double ratio = contrastRatio(c.text, c.background);
            QVERIFY2(ratio >= c.least,
                qPrintable(QStringLiteral("%1: %2 on %3 is %4 : 1")
                               .arg(QLatin1String(c.what), c.text.name(), c.background.name())
                               .arg(ratio, 0, 'f', 2)));
        }
    }

    // A fee box whose text an assistive tool sets takes the typing rules
    // and reaches the model, as typing does.
    void textSetThroughAccessibilityReachesTheModel_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("kept");
        QTest::newRow("fee box") << "txtMin"
                                 << "9.5"
                                 << "9.5";
        QTest::newRow("fee box, two lines") << "txtMax"
                                            << "45\n7"
                                            << "45";
        QTest::newRow("fee box, too long")
            << "txtStamp" << QString(150, u'1') << QString(100, u'1');
        QTest::newRow("trade box") << "txtunits"
                                   << "250"
                                   << "250";
    }

    void textSetThroughAccessibilityReachesTheModel()
    {
        QFETCH(QString, box);
        QFETCH(QString, set);
        QFETCH(QString, kept);
        AppFixture app;
        app.start();
        QWidget *edit = app.find(box.toLatin1().constData());
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(edit);
        QAccessibleEditableTextInterface *editable = i->editableTextInterface();
        QAccessibleTextInterface *text = i->textInterface();
        QVERIFY(editable && text);
        editable->replaceText(0, text->characterCount(), set);
        QCOMPARE(qobject_cast<QLineEdit *>(edit)->text(), kept);
        if (box == QLatin1String("txtunits")) {
            QCOMPARE(app.window->model().getunits(), kept);
            return;
        }
        const FeeRow row = box == QLatin1String("txtMin") ? FeeRow::Min
            : box == QLatin1String("txtMax")              ? FeeRow::Max
                                                          : FeeRow::Stamp;
        QCOMPARE(app.window->model().fees().row(row).text, kept);
        // A click on a switch keeps the new text.
        QTest::mouseClick(app.find<QCheckBox>("ChkStamp"), Qt::LeftButton);
        QCOMPARE(qobject_cast<QLineEdit *>(edit)->text(), kept);
    }
};

QTEST_MAIN(TestKeyboardAccess)
#include "test_keyboard_access.moc"
