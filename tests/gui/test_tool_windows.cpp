// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"
#include "core/commands/help_command.h"
#include "core/window/placement.h"
#include "gui/compare/compare_window.h"
#include "gui/dialogs/help_window.h"
#include "gui/explorer/explorer_window.h"
#include "gui/holdings/holdings_window.h"
#include "user_input.h"

#include <QAccessible>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTableWidget>

using namespace tarnwick;
using tarnwick::test::AppFixture;
using tarnwick::test::focusName;
using tarnwick::test::press;
using tarnwick::test::type;

namespace {

// The tool windows, each opened with its key from the main window.
QWidget *openTool(AppFixture &app, const QString &tool)
{
    if (tool == QLatin1String("compare"))
        return app.openByKeyboard(Qt::Key_K, &MainWindow::compareWindow);
    if (tool == QLatin1String("holdings"))
        return app.openByKeyboard(Qt::Key_H, &MainWindow::holdingsWindow);
    return app.openByKeyboard(Qt::Key_E, &MainWindow::explorerWindow);
}

void addToolWindows()
{
    QTest::addColumn<QString>("tool");
    QTest::newRow("compare window") << u"compare"_qs;
    QTest::newRow("explorer") << u"explorer"_qs;
    QTest::newRow("holdings window") << u"holdings"_qs;
}

QRect availableArea(const QWidget *window)
{
    return window->screen()->availableGeometry();
}

// What the desktop's frame adds on each side of a window.
QMargins frameOf(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    return { inside.left() - frame.left(), inside.top() - frame.top(),
        frame.right() - inside.right(), frame.bottom() - inside.bottom() };
}

// Where the placing rule puts a window of the given opening size.
QRect placedBeside(const QWidget *main, const QWidget *window, const QSize &opening)
{
    const QMargins frame = frameOf(window);
    const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
    return besideWindow(
        main->frameGeometry(), opening.grownBy(frame), least.grownBy(frame), availableArea(window));
}

} // namespace

// What the compare window, the sell price explorer and the holdings window
// share: the trade's
// boxes, their place beside the main window, the main window's keys, and
// what a screen reader makes of them.
class TestToolWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void tradeBoxesAtTheTop_data() { addToolWindows(); }

    // Each tool window carries the trade's three boxes, bound to the main
    // window's: what is typed in either place shows in both, with the trade
    // panel's rules (typing limit, the first line of a paste, the note on
    // how a text was read).
    void tradeBoxesAtTheTop()
    {
        QFETCH(QString, tool);
        AppFixture app;
        app.start();
        app.window->model().initcalc(u"1000"_qs, u"5"_qs, u"6"_qs);
        QWidget *window = openTool(app, tool);
        QVERIFY(window);
        const auto box = [window](const char *name) {
            return window->findChild<QLineEdit *>(QLatin1String(name));
        };
        QLineEdit *units = box("txtTradeUnits");
        QLineEdit *purchase = box("txtTradePurchase");
        QLineEdit *selling = box("txtTradeSelling");
        QVERIFY(units && purchase && selling);
        // In a row at the top, each named by its caption.
        QVERIFY(units->isVisible());
        QCOMPARE(units->y(), purchase->y());
        QCOMPARE(purchase->y(), selling->y());
        QVERIFY(units->x() < purchase->x() && purchase->x() < selling->x());
        for (QWidget *w : window->findChildren<QWidget *>()) {
            if (w->isVisible() && w->focusPolicy() != Qt::NoFocus && w != units && w != purchase
                && w != selling)
                QVERIFY2(w->mapTo(window, QPoint()).y() > units->mapTo(window, QPoint()).y(),
                    qPrintable(w->objectName()));
        }
        const auto nameOf = [](QWidget *w) {
            return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
        };
        QCOMPARE(nameOf(units), u"Units"_qs);
        QCOMPARE(nameOf(purchase), u"Purchase"_qs);
        QCOMPARE(nameOf(selling), u"Selling"_qs);
        QCOMPARE(units->text(), u"1000"_qs);
        QCOMPARE(purchase->text(), u"5"_qs);
        QCOMPARE(selling->text(), u"6"_qs);

        // Typed in the tool window: the main window's box shows it.
        press(Qt::Key_U, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), units);
        type(u"1,500"_qs);
        QCOMPARE(app.find<QLineEdit>("txtunits")->text(), u"1,500"_qs);
        QCOMPARE(app.window->model().getunits(), u"1,500"_qs);

        // The note on how it was read, once the main window has calculated.
        app.window->model().calculate();
        auto *note = window->findChild<QLabel *>(u"lblTradeReadUnits"_qs);
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->text(), u"read as 1"_qs);
        QCOMPARE(units->toolTip(), u"read as 1"_qs);
        QCOMPARE(
            units->accessibleDescription(), u"For example: number of shares bought (read as 1)"_qs);
        QCOMPARE(app.find("txtunits")->toolTip(), u"read as 1"_qs);

        // Typed in the main window: the tool window's box follows, and the
        // note goes.
        QVERIFY(app.backToMain());
        press(Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(focusName(), u"txtunits"_qs);
        type(u"2000"_qs);
        QCOMPARE(units->text(), u"2000"_qs);
        QVERIFY(!note->isVisible());
        QCOMPARE(units->accessibleDescription(), u"For example: number of shares bought"_qs);

        // The typing limit and the first line of a paste, in the tool window.
        window->activateWindow();
        QVERIFY(test::waitForActive(window));
        press(Qt::Key_H, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), purchase);
        type(QString(120, u'7'));
        QCOMPARE(purchase->text(), QString(100, u'7'));
        QCOMPARE(app.window->model().getinitial(), QString(100, u'7'));
        press(Qt::Key_S, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), selling);
        QGuiApplication::clipboard()->setText(u"6.25\n7.5"_qs);
        press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(selling->text(), u"6.25"_qs);
        QCOMPARE(app.find<QLineEdit>("txtSelling")->text(), u"6.25"_qs);
    }

    // A tool window opens where the placing rule puts it, wholly on the
    // screen: the explorer (1000 x 640 at first) and the holdings window
    // (980 x 640) made to fit the screen, the compare window clear of the
    // main window, which leaves it room.
    void openWhollyOnTheScreen_data() { addToolWindows(); }

    void openWhollyOnTheScreen()
    {
        QFETCH(QString, tool);
        AppFixture app;
        app.start();
        app.window->model().initcalc(u"1000"_qs, u"5"_qs, u"6"_qs);
        // At the left edge the main window leaves room on its right.
        app.window->move(availableArea(app.window.get()).topLeft());
        QWidget *window = openTool(app, tool);
        QVERIFY(window);
        const QRect available = availableArea(window);
        QVERIFY2(available.contains(window->frameGeometry()),
            qPrintable(QStringLiteral("%1,%2 %3x%4")
                           .arg(window->x())
                           .arg(window->y())
                           .arg(window->width())
                           .arg(window->height())));
        const QSize opening = tool == QLatin1String("explorer") ? QSize(1000, 640)
            : tool == QLatin1String("holdings")                 ? QSize(980, 640)
                                                                : window->size();
        QCOMPARE(window->frameGeometry(), placedBeside(app.window.get(), window, opening));
        // The compare window of one column finds room beside it.
        if (tool == QLatin1String("compare"))
            QVERIFY(!window->frameGeometry().intersects(app.window->frameGeometry()));
    }

    // Six schedules side by side make the compare window wider than the
    // screen: it opens narrowed to it, and one more file keeps it there.
    void wideCompareWindowStaysOnTheScreen()
    {
        AppFixture app;
        app.start();
        app.window->model().initcalc(u"1000"_qs, u"5"_qs, u"6"_qs);
        const QString first = app.dir.filePath(u"broker 1.txt"_qs);
        app.fake.fileAnswers = { first };
        app.window->model().saveScheduleAs();
        QVERIFY(QFile::exists(first));
        QByteArray list;
        for (int i = 1; i <= 6; ++i) {
            const QString path = app.dir.filePath(QStringLiteral("broker %1.txt").arg(i));
            QVERIFY(i == 1 || QFile::copy(first, path));
            list += path.toUtf8() + "\n";
        }
        QVERIFY(test::writeFile(app.dir.filePath(u"twSchedules.txt"_qs), list));
        auto *compare = app.openByKeyboard(Qt::Key_K, &MainWindow::compareWindow);
        QVERIFY(compare);
        QCOMPARE(compare->table()->columnCount(), 7);
        const QRect available = availableArea(compare);
        QVERIFY(available.contains(compare->frameGeometry()));
        QCOMPARE(compare->frameGeometry().width(), available.width());

        const QString seventh = app.dir.filePath(u"broker 7.txt"_qs);
        QVERIFY(QFile::copy(first, seventh));
        app.fake.fileAnswers = { seventh };
        press(Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(compare->table()->columnCount(), 8);
        QVERIFY(available.contains(compare->frameGeometry()));
    }

    // The help opens beside the main window too, by the same rule.
    void helpOpensBesideTheMainWindow()
    {
        AppFixture app;
        app.start();
        QVERIFY(app.activate());
        showHelpWindow(app.dir.filePath(helpFileName()));
        HelpWindow *help = currentHelpWindow();
        QVERIFY(help);
        QVERIFY(test::waitForActive(help));
        QCOMPARE(help->frameGeometry(), placedBeside(app.window.get(), help, QSize(640, 560)));
        help->close();
        delete help;
    }

    // A screen reader meets each tool window as a window, named by its
    // title.
    void windowsToAScreenReader_data() { addToolWindows(); }

    void windowsToAScreenReader()
    {
        QFETCH(QString, tool);
        AppFixture app;
        app.start();
        QWidget *window = openTool(app, tool);
        QVERIFY(window);
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(window);
        QCOMPARE(read->role(), QAccessible::Window);
        QCOMPARE(read->text(QAccessible::Name), window->windowTitle());
    }

    // The main window's keys for the tool windows and the help work in a
    // tool window too, from a text box as from any other control.
    void mainWindowKeysInAToolWindow()
    {
        AppFixture app;
        app.start();
        QVERIFY(test::writeFile(app.dir.filePath(helpFileName()), QByteArray()));
        app.window->model().initcalc(u"1000"_qs, u"5"_qs, u"6"_qs);
        auto *compare = app.openByKeyboard(Qt::Key_K, &MainWindow::compareWindow);
        QVERIFY(compare);
        QCOMPARE(QApplication::focusWidget(), compare->table());
        press(Qt::Key_E, Qt::ControlModifier);
        ExplorerWindow *explorer = app.window->explorerWindow();
        QVERIFY(explorer);
        QVERIFY(test::waitForActive(explorer));

        press(Qt::Key_F, Qt::AltModifier);
        QCOMPARE(focusName(), u"txtFrom"_qs);
        press(Qt::Key_K, Qt::ControlModifier);
        QVERIFY(test::waitForActive(compare));
        press(Qt::Key_U, Qt::AltModifier);
        QCOMPARE(focusName(), u"txtTradeUnits"_qs);
        press(Qt::Key_F1);
        QCOMPARE(app.fake.helpPaths.size(), 1);
        press(Qt::Key_E, Qt::ControlModifier);
        QVERIFY(test::waitForActive(explorer));
        QCOMPARE(app.window->model().getunits(), u"1000"_qs);

        // The holdings window, from the explorer's text box and back.
        press(Qt::Key_F, Qt::AltModifier);
        press(Qt::Key_H, Qt::ControlModifier);
        HoldingsWindow *holdings = app.window->holdingsWindow();
        QVERIFY(holdings);
        QVERIFY(test::waitForActive(holdings));
        press(Qt::Key_U, Qt::AltModifier);
        QCOMPARE(focusName(), u"txtTradeUnits"_qs);
        press(Qt::Key_E, Qt::ControlModifier);
        QVERIFY(test::waitForActive(explorer));
        QCOMPARE(app.window->model().getunits(), u"1000"_qs);
    }
};

QTEST_MAIN(TestToolWindows)
#include "test_tool_windows.moc"
