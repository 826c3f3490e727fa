// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"
#include "gui/compare/compare_window.h"
#include "gui/qt_platform.h"
#include "user_input.h"
#include "worked_example.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTimer>

using namespace tarnwick;
using tarnwick::test::AppFixture;
using tarnwick::test::press;
using tarnwick::test::type;

namespace {

// Schedule files as the settings writer writes them: flat £12, and a rate
// of 1% with its £11.99 minimum and no maximum.
const QByteArray flatFile
    = "1.00\r\n11.99\r\n39.99\r\n0.5\r\n25\r\n12\r\n"
      "0\r\n0\r\n0\r\n1\r\n1\r\n1\r\n\xA3\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
const QByteArray rateFile
    = "1.00\r\n11.99\r\n39.99\r\n0.5\r\n25\r\n12\r\n"
      "1\r\n1\r\n0\r\n1\r\n1\r\n0\r\n\xA3\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";

// The table as the compare window shows the worked example under the
// default schedule (the fee panel as it starts), flat £12 and the rate
// without a maximum: headers, then each row's name and cells, tab-separated.
QString threeColumnsTable()
{
    QString table = QStringLiteral("\tCurrent\tflat.txt (cheapest)\trate.txt\n");
    const QStringList rows = test::comparedRows();
    for (int i = 0; i < rows.size(); ++i)
        table += rows[i] + u'\t' + test::comparedUnderDefault()[i] + u'\t'
            + test::comparedUnderFlat()[i] + u'\t' + test::comparedUnderRate()[i] + u'\n';
    return table;
}
const QString threeColumns = threeColumnsTable();

// The main window with the compare window beside it, on a scripted desktop.
struct CompareFixture : AppFixture
{
    QString writeSchedule(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        if (!test::writeFile(path, bytes))
            return QString();
        return path;
    }

    // The worked example, then flat £12 added with Alt+A.
    CompareWindow *openWithFlat()
    {
        start();
        const QString flat = writeSchedule(QStringLiteral("flat.txt"), flatFile);
        window->model().initcalc(QStringLiteral("1000"), QStringLiteral("5"), QStringLiteral("6"));
        CompareWindow *compare = openByKeyboard(Qt::Key_K, &MainWindow::compareWindow);
        if (!compare)
            return nullptr;
        fake.fileAnswers = { flat };
        press(Qt::Key_A, Qt::AltModifier);
        return QTest::qWaitFor([compare] { return compare->table()->columnCount() == 2; })
            ? compare
            : nullptr;
    }
};

// The table as the user sees it: the column headers, then each row's header
// and cells, tab-separated.
QString shown(const QTableWidget *table)
{
    QString text;
    for (int c = 0; c < table->columnCount(); ++c)
        text += QLatin1Char('\t') + table->horizontalHeaderItem(c)->text();
    text += QLatin1Char('\n');
    for (int r = 0; r < table->rowCount(); ++r) {
        text += table->verticalHeaderItem(r)->text();
        for (int c = 0; c < table->columnCount(); ++c)
            text += QLatin1Char('\t') + table->item(r, c)->text();
        text += QLatin1Char('\n');
    }
    return text;
}

QStringList headers(const QTableWidget *table)
{
    QStringList names;
    for (int c = 0; c < table->columnCount(); ++c)
        names.append(table->horizontalHeaderItem(c)->text());
    return names;
}

} // namespace

class TestCompareWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // The worked example under three schedules, built with the keyboard
    // alone: Ctrl+K, Add... twice through the file dialog, Copy and Save as
    // CSV...; the list of files is kept for the next run.
    void threeSchedulesOnTheWorkedExample()
    {
        CompareFixture app;
        app.start();
        const QString flat = app.writeSchedule(QStringLiteral("flat.txt"), flatFile);
        const QString rate = app.writeSchedule(QStringLiteral("rate.txt"), rateFile);
        app.window->model().initcalc(
            QStringLiteral("1000"), QStringLiteral("5"), QStringLiteral("6"));
        CompareWindow *compare = app.openByKeyboard(Qt::Key_K, &MainWindow::compareWindow);
        QVERIFY(compare);
        QTableWidget *table = compare->table();
        QCOMPARE(headers(table), QStringList { QStringLiteral("Current (cheapest)") });
        QCOMPARE(QApplication::focusWidget(), table);

        // An access key presses its button as a click does, after a moment.
        app.fake.fileAnswers = { flat, rate };
        press(Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(app.fake.fileQuestions.size(), 1);
        press(Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(app.fake.fileQuestions.size(), 2);
        QCOMPARE(app.fake.fileQuestions[0].title, QStringLiteral("Add a schedule"));
        QCOMPARE(app.fake.fileQuestions[0].filters,
            (QStringList { u"Schedules (*.txt)"_qs, u"All files (*)"_qs }));
        QCOMPARE(shown(table), threeColumns);
        // The window grew to show every figure, the net profit last.
        QVERIFY(table->viewport()->rect().contains(table->visualItemRect(table->item(10, 2))));
        QCOMPARE(table->horizontalHeaderItem(1)->toolTip(), flat);
        QCOMPARE(table->horizontalHeaderItem(2)->toolTip(), rate);
        QCOMPARE(test::readFile(app.dir.filePath(QStringLiteral("twSchedules.txt"))),
            flat.toUtf8() + '\n' + rate.toUtf8() + '\n');

        // Copy and Save as CSV... give the same bytes as tarnwick-calc
        // --compare: plain numbers, the trade they are for, CR LF.
        const QByteArray csvBytes
            = "schedule,currency,units,purchase,selling,amount_risked,breakeven,exact_breakeven,"
              "fees,commission_purchase,commission_sale,stamp_duty,levy,recovered,margin_pct,"
              "net_profit,cheapest,errors\r\n"
              "Current,\xC2\xA3,1000,5,6,5064.99,5.105,5.105,104.98,39.99,39.99,25.00,0.00,"
              "5960.01,17.67,895.02,,\r\n"
            + flat.toUtf8()
            + ",\xC2\xA3,1000,5,6,5037.00,5.049,5.049,49.00,12.00,12.00,25.00,0.00,5988.00,"
              "18.88,951.00,yes,\r\n"
            + rate.toUtf8()
            + ",\xC2\xA3,1000,5,6,5075.00,5.126,5.127,135.00,50.00,60.00,25.00,0.00,5940.00,"
              "17.04,865.00,,\r\n";
        QGuiApplication::clipboard()->clear();
        press(Qt::Key_C, Qt::AltModifier);
        QTRY_COMPARE(QGuiApplication::clipboard()->text().toUtf8(), csvBytes);

        const QString csv = app.dir.filePath(QStringLiteral("brokers.csv"));
        app.fake.fileAnswers = { csv };
        press(Qt::Key_V, Qt::AltModifier);
        QTRY_VERIFY(QFile::exists(csv));
        QCOMPARE(test::readFile(csv), csvBytes);

        // tarnwick-calc --compare on the same files and trade: the same
        // bytes, but for the row of the fee panel, which it has not.
        QProcess calc;
        calc.start(QStringLiteral(TARNWICK_CALC_PATH),
            { QStringLiteral("--compare"), flat, QStringLiteral("--compare"), rate,
                QStringLiteral("1000"), QStringLiteral("5"), QStringLiteral("6") });
        QVERIFY(calc.waitForFinished(60000));
        QByteArray withoutCurrent = csvBytes;
        withoutCurrent.remove(withoutCurrent.indexOf("Current,"),
            withoutCurrent.indexOf(flat.toUtf8()) - withoutCurrent.indexOf("Current,"));
        QCOMPARE(calc.readAllStandardOutput(), withoutCurrent);
        QCOMPARE(calc.exitCode(), 0);
        QVERIFY(app.fake.boxes.isEmpty());

        // The next run finds the same columns.
        app.start();
        app.window->model().initcalc(
            QStringLiteral("1000"), QStringLiteral("5"), QStringLiteral("6"));
        compare = app.openByKeyboard(Qt::Key_K, &MainWindow::compareWindow);
        QVERIFY(compare);
        QCOMPARE(shown(compare->table()), threeColumns);
    }

    // A file gone since it was added keeps its column, which says why, over
    // its whole height; Remove takes a file's column away, never "Current".
    void aMissingFileKeepsItsColumn()
    {
        CompareFixture app;
        const QString flat = app.writeSchedule(QStringLiteral("flat.txt"), flatFile);
        const QString gone = app.dir.filePath(QStringLiteral("gone.txt"));
        QVERIFY(test::writeFile(app.dir.filePath(QStringLiteral("twSchedules.txt")),
            gone.toUtf8() + '\n' + flat.toUtf8() + '\n'));
        app.start();
        app.window->model().initcalc(
            QStringLiteral("1000"), QStringLiteral("5"), QStringLiteral("6"));
        CompareWindow *compare = app.openByKeyboard(Qt::Key_K, &MainWindow::compareWindow);
        QVERIFY(compare);
        QTableWidget *table = compare->table();
        QCOMPARE(headers(table),
            (QStringList { u"Current"_qs, u"gone.txt"_qs, u"flat.txt (cheapest)"_qs }));
        QCOMPARE(table->item(0, 1)->text(), gone + QStringLiteral(": no such file"));
        QCOMPARE(table->rowSpan(0, 1), 11);
        QCOMPARE(table->item(10, 2)->text(), QStringLiteral("£951.00"));

        // "Current" is the fee panel: nothing to remove.
        auto *remove = compare->findChild<QPushButton *>(QStringLiteral("compareRemove"));
        QVERIFY(!remove->isEnabled());
        press(Qt::Key_Right);
        QCOMPARE(table->currentColumn(), 1);
        QVERIFY(remove->isEnabled());
        press(Qt::Key_R, Qt::AltModifier);
        QTRY_COMPARE(headers(table), (QStringList { u"Current"_qs, u"flat.txt (cheapest)"_qs }));
        QCOMPARE(test::readFile(app.dir.filePath(QStringLiteral("twSchedules.txt"))),
            flat.toUtf8() + '\n');
        QVERIFY(app.fake.boxes.isEmpty());
    }

    // A shopping list and a schedule in dollars, added with the keyboard:
    // the list keeps its column, says why it is no schedule and is never
    // the cheapest, however free of fees it would seem; the dollars are not
    // ranked against the pounds of "Current".
    void onlySchedulesInOneCurrencyAreRanked()
    {
        CompareFixture app;
        CompareWindow *compare = app.openWithFlat();
        QVERIFY(compare);
        const QString shopping = app.writeSchedule(QStringLiteral("shopping.txt"),
            QByteArrayLiteral("Milk\nEggs\nBread\nButter\nCheese\nApples\nPears\nRice\n"));
        QByteArray dollarBytes = flatFile;
        dollarBytes.replace("\xA3", "$").replace("\r\n12\r\n", "\r\n1\r\n");
        const QString dollars = app.writeSchedule(QStringLiteral("us.txt"), dollarBytes);
        app.fake.fileAnswers = { shopping, dollars };
        press(Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(app.fake.fileQuestions.size(), 2);
        press(Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(app.fake.fileQuestions.size(), 3);
        QTableWidget *table = compare->table();
        QCOMPARE(headers(table),
            (QStringList { u"Current"_qs, u"flat.txt (cheapest)"_qs, u"shopping.txt"_qs,
                u"us.txt (other currency, not ranked)"_qs }));
        QCOMPARE(table->item(0, 2)->text(),
            QStringLiteral("Not a schedule file: %1 (line 1: the commission rate is not a number)")
                .arg(shopping));
        QCOMPARE(table->rowSpan(0, 2), 11);
        QCOMPARE(table->item(10, 3)->text(), QStringLiteral("$973.00"));
        QVERIFY(table->horizontalHeaderItem(1)->font().bold());
        QVERIFY(!table->horizontalHeaderItem(3)->font().bold());
        QVERIFY(app.fake.boxes.isEmpty());
    }

    // The desktop's file dialog of "Add..." belongs to the compare window,
    // which has the keyboard again once it closes: keys typed next must not
    // land in the main window's boxes.
    void addsFileDialogBelongsToTheCompareWindow()
    {
        CompareFixture app;
        const QString flat = app.writeSchedule(QStringLiteral("flat.txt"), flatFile);
        // The program as it runs, but for its boxes and folders.
        QtFileDialogs dialogs;
        Platform platform { app.fake, app.fake, app.fake, app.fake, dialogs };
        MainWindow main(platform);
        dialogs.setParentWindow(&main);
        main.show();
        main.activateWindow();
        QVERIFY(test::waitForActive(&main));
        press(Qt::Key_K, Qt::ControlModifier);
        CompareWindow *compare = main.compareWindow();
        QVERIFY(compare && test::waitForActive(compare));

        // The dialog opens a moment after the key (the button shows its
        // press first), and runs its own event loop: answer it from there,
        // as a user does, with the path typed into its file name box. Until
        // the dialog has read its folder it may not take the answer, so the
        // answer is given again until the dialog closes; one that never
        // takes it is cancelled, which fails the test instead of hanging it.
        QWidget *owner = nullptr;
        int tries = 0;
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            owner = dialog->parentWidget();
            if (++tries > 250) {
                answer.stop();
                dialog->reject();
                return;
            }
            if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->setText(flat);
            static_cast<QDialog *>(dialog)->accept(); // public there
        });
        answer.start();
        press(Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(compare->model().schedules(), QStringList { flat });
        answer.stop();
        QCOMPARE(owner, compare);
    }

    // A box the compare window shows (here: a CSV that cannot be written)
    // belongs to it too.
    void itsBoxesBelongToTheCompareWindow()
    {
        CompareFixture app;
        // The program as it runs, but for its file dialogs and folders.
        QtMessageBoxes boxes;
        Platform platform { boxes, app.fake, app.fake, app.fake, app.fake };
        MainWindow main(platform);
        boxes.setParentWindow(&main);
        main.show();
        main.activateWindow();
        QVERIFY(test::waitForActive(&main));
        press(Qt::Key_K, Qt::ControlModifier);
        CompareWindow *compare = main.compareWindow();
        QVERIFY(compare && test::waitForActive(compare));

        // The box opens a moment after the key (the button shows its press
        // first), and runs its own event loop: answer it from there.
        QWidget *owner = nullptr;
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            answer.stop();
            owner = box->parentWidget();
            box->accept();
        });
        answer.start();
        app.fake.fileAnswers = { app.dir.filePath(QStringLiteral("no folder/table.csv")) };
        press(Qt::Key_V, Qt::AltModifier);
        QTRY_VERIFY(owner);
        QCOMPARE(owner, compare);
    }

    // The window follows what the user types in either panel, keystroke by
    // keystroke: a maximum below the minimum turns "Current" into its
    // message; a maximum of £12 ties it with flat £12, and both are marked.
    void followsWhatTheUserTypes()
    {
        CompareFixture app;
        CompareWindow *compare = app.openWithFlat();
        QVERIFY(compare);
        QTableWidget *table = compare->table();

        QVERIFY(app.backToMain());
        press(Qt::Key_1, Qt::ControlModifier);
        app.retype("txtMax", QStringLiteral("1"));
        QCOMPARE(table->item(0, 0)->text(),
            QStringLiteral("Error006: Maximum must be greater than minimum"));
        QCOMPARE(headers(table), (QStringList { u"Current"_qs, u"flat.txt (cheapest)"_qs }));
        type(QStringLiteral("2"));
        QCOMPARE(
            headers(table), (QStringList { u"Current (cheapest)"_qs, u"flat.txt (cheapest)"_qs }));
        QCOMPARE(table->item(10, 0)->text(), QStringLiteral("£951.00"));

        press(Qt::Key_2, Qt::ControlModifier);
        app.retype("txtunits", QStringLiteral("2000"));
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("£10062.00"));
        QCOMPARE(table->item(10, 1)->text(), QStringLiteral("£1925.75"));
        QVERIFY(app.fake.boxes.isEmpty());
    }

    // A screen reader reads the table cell by cell, each with its row and
    // column headers.
    void cellsReadWithTheirHeaders()
    {
        CompareFixture app;
        CompareWindow *compare = app.openWithFlat();
        QVERIFY(compare);

        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(compare->table());
        QVERIFY(table && table->tableInterface());
        QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Comparison of the schedules"));
        QCOMPARE(table->tableInterface()->rowCount(), 11);
        QCOMPARE(table->tableInterface()->columnCount(), 2);
        QAccessibleInterface *cell = table->tableInterface()->cellAt(10, 1);
        QVERIFY(cell && cell->tableCellInterface());
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("£951.00"));
        const QList<QAccessibleInterface *> rowHeader
            = cell->tableCellInterface()->rowHeaderCells();
        const QList<QAccessibleInterface *> columnHeader
            = cell->tableCellInterface()->columnHeaderCells();
        // Qt makes the header cells afresh on each call, unregistered, and
        // leaves them to the caller, who can only delete them once they are
        // registered.
        const auto freeHeaders = qScopeGuard([&] {
            for (QAccessibleInterface *header : rowHeader + columnHeader)
                QAccessible::deleteAccessibleInterface(
                    QAccessible::registerAccessibleInterface(header));
        });
        QCOMPARE(rowHeader.size(), 1);
        QCOMPARE(columnHeader.size(), 1);
        QCOMPARE(rowHeader[0]->text(QAccessible::Name), QStringLiteral("Net profit"));
        QCOMPARE(columnHeader[0]->text(QAccessible::Name), QStringLiteral("flat.txt (cheapest)"));
    }

    // Escape closes the window and the keyboard goes back to the main
    // window, where it was; Ctrl+K brings the same window back.
    void escapeClosesCtrlKReopens()
    {
        CompareFixture app;
        app.start();
        QVERIFY(app.activate());
        press(Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(test::focusName(), QStringLiteral("txtunits"));
        CompareWindow *compare = app.openByKeyboard(Qt::Key_K, &MainWindow::compareWindow);
        QVERIFY(compare);
        QVERIFY(app.window->isEnabled()); // not modal
        press(Qt::Key_Escape);
        QTRY_VERIFY(!compare->isVisible());
        // The window manager hands the keyboard back to the main window.
        QVERIFY(app.backToMain());
        QCOMPARE(test::focusName(), QStringLiteral("txtunits"));
        QCOMPARE(app.openByKeyboard(Qt::Key_K, &MainWindow::compareWindow), compare);
        // Tab reaches every control of the window, the trade's boxes at its
        // top first, and comes back round.
        QStringList order;
        for (int i = 0; i < 8; ++i) {
            order.append(test::focusName());
            press(Qt::Key_Tab);
        }
        order.append(test::focusName());
        QCOMPARE(order,
            (QStringList { u"compareTable"_qs, u"compareAdd"_qs, u"compareCopy"_qs,
                u"compareSaveCsv"_qs, u"compareClose"_qs, u"txtTradeUnits"_qs,
                u"txtTradePurchase"_qs, u"txtTradeSelling"_qs, u"compareTable"_qs }));
        press(Qt::Key_Return); // on the table: nothing happens
        QVERIFY(compare->isVisible());
    }

    // A schedule opened and saved again through the File menu is the same
    // file, byte for byte; the settings file is not touched.
    void scheduleRoundTripThroughTheFileMenu()
    {
        CompareFixture app;
        app.start();
        const QByteArray config = app.settingsBytes();
        const QByteArray source = "2.5\r\n5\r\n20\r\n0.5\r\n25\r\n9.95\r\n1\r\n1\r\n1\r\n0\r\n"
                                  "0\r\n0\r\n$\r\n300\r\n1.25\r\n1.5\r\n\r\n\r\n\r\n\r\n\r\n";
        const QString path = app.writeSchedule(QStringLiteral("broker b.txt"), source);
        QVERIFY(app.activate());
        const QString top = app.statusTop();

        app.fake.fileAnswers = { path };
        press(Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        press(Qt::Key_O);
        QCOMPARE(app.fake.fileQuestions.last().title, QStringLiteral("Open schedule"));
        // One line tells what was done: the bottom one, as for every command.
        QCOMPARE(app.statusTop(), top);
        QCOMPARE(app.statusBot(), QStringLiteral("Schedule opened: broker b.txt"));
        QCOMPARE(app.find<QLineEdit>("txtCommission")->text(), QStringLiteral("2.5"));
        QCOMPARE(app.find<QLineEdit>("txtunits")->text(), QStringLiteral("300"));
        QCOMPARE(app.find<QCheckBox>("ChkFlat")->text(), QStringLiteral("Flat Commission ($)"));

        // The next command leaves no line telling of the schedule.
        press(Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        press(Qt::Key_R);
        QCOMPARE(app.statusBot(), QStringLiteral("Variables restored from config file"));
        QCOMPARE(app.statusTop(), top);
        QCOMPARE(app.find<QLineEdit>("txtCommission")->text(), QStringLiteral("1.00"));
        app.fake.fileAnswers = { path };
        press(Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        press(Qt::Key_O);

        const QString copy = app.dir.filePath(QStringLiteral("copy.txt"));
        app.fake.fileAnswers = { copy };
        press(Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        press(Qt::Key_H); // "Save sc&hedule as..."
        QCOMPARE(app.fake.fileQuestions.last().title, QStringLiteral("Save schedule as"));
        QCOMPARE(test::readFile(copy), source);
        QCOMPARE(app.statusTop(), top);
        QCOMPARE(app.statusBot(), QStringLiteral("Schedule saved: copy.txt"));
        QCOMPARE(app.settingsBytes(), config);
        QVERIFY(app.fake.boxes.isEmpty());
    }

    // A shopping list chosen as a schedule is refused whole: its box, the
    // panels, the captions, the tab and twConfig.txt as they were, and the
    // bottom line names it.
    void aFileThatIsNoScheduleIsRefused()
    {
        CompareFixture app;
        app.start();
        const QByteArray config = app.settingsBytes();
        const QString path = app.writeSchedule(QStringLiteral("shopping.txt"),
            QByteArrayLiteral("Milk\nEggs\nBread\nButter\nCheese\nApples\nPears\nRice\n"
                              "Pasta\nTea\nCoffee\nSugar\nFlour\nOil\nSalt\nPepper\nJam\n"));
        QVERIFY(app.activate());
        const QStringList panels = app.visiblePanels();
        app.fake.fileAnswers = { path };
        press(Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        press(Qt::Key_O);
        QCOMPARE(app.fake.boxes.size(), 1);
        QCOMPARE(app.fake.boxes[0].title, QStringLiteral("Error!"));
        QCOMPARE(app.fake.boxes[0].text,
            QStringLiteral("Not a schedule file: %1 (line 1: the commission rate is not a number)")
                .arg(path));
        QCOMPARE(app.find<QLineEdit>("txtCommission")->text(), QStringLiteral("1.00"));
        QVERIFY(app.find<QCheckBox>("ChkCommission")->isChecked());
        QCOMPARE(app.find<QLineEdit>("txtunits")->text(), QString());
        QCOMPARE(
            app.find<QCheckBox>("ChkFlat")->text(), QStringLiteral("Flat Commission (\u00A3)"));
        QCOMPARE(app.statusBot(), QStringLiteral("Schedule not opened: shopping.txt"));
        QCOMPARE(app.visiblePanels(), panels);
        QCOMPARE(app.settingsBytes(), config);
    }
};

QTEST_MAIN(TestCompareWindow)
#include "test_compare_window.moc"
