// SPDX-License-Identifier: GPL-3.0-or-later
// The holdings window as a user works it, with the keyboard: deals added,
// edited, deleted, undone and redone, HMRC's example typed in by hand, a
// sale planned, a holding sent to the calculator, a ledger that cannot be
// opened, and the ledger kept for the next run.
#include "app_fixture.h"
#include "calc_fixtures.h"
#include "core/holdings/holdings_model.h"
#include "core/settings/fee_panel_model.h"
#include "gui/holdings/deal_dialog.h"
#include "gui/holdings/holdings_window.h"
#include "gui/holdings/sale_plan_dialog.h"
#include "raw_connection.h"
#include "test_files.h"
#include "user_input.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

using namespace tarnwick;
using tarnwick::test::AppFixture;
using tarnwick::test::focusName;
using tarnwick::test::press;
using tarnwick::test::type;

namespace {

// A deal as typed into the form: empty fees are left to the schedule.
struct Typed
{
    const char *date;
    const char *security;
    bool sell;
    const char *units;
    const char *price;
    const char *commission = nullptr;
    const char *stampDuty = nullptr;
    const char *levy = nullptr;
};

// HMRC's example 3 (HS284), its costs typed from the contract notes.
const Typed example3[] = {
    { "2015-05-01", "Lobster plc", false, "1000", "4.00", "150", "0", "0" },
    { "2016-06-01", "Lobster plc", false, "500", "4.10", "80", "0", "0" },
    { "2023-05-15", "Lobster plc", true, "700", "4.80", "100", "0", "0" },
    { "2024-06-20", "Lobster plc", true, "400", "5.20", "105", "0", "0" },
};

// The main window with the holdings window beside it, on a scripted
// desktop.
struct HoldingsFixture : AppFixture
{
    HoldingsWindow *open()
    {
        if (!window)
            start();
        return openByKeyboard(Qt::Key_H, &MainWindow::holdingsWindow);
    }

    // A dialog of the holdings window, once it has the keyboard.
    template <typename D> D *dialogOf(D *(HoldingsWindow::*which)() const)
    {
        HoldingsWindow *holdings = window->holdingsWindow();
        if (!QTest::qWaitFor([&] { return (holdings->*which)() != nullptr; }))
            return nullptr;
        D *dialog = (holdings->*which)();
        return test::waitForActive(dialog) ? dialog : nullptr;
    }

    // Alt+A, then the deal typed box by box with Tab between, and Enter.
    bool addByKeyboard(const Typed &deal)
    {
        press(Qt::Key_A, Qt::AltModifier);
        DealDialog *dialog = dialogOf(&HoldingsWindow::dealDialog);
        if (!dialog || focusName() != QLatin1String("dteDate"))
            return false;
        type(QString::fromLatin1(deal.date));
        press(Qt::Key_Tab);
        type(QString::fromUtf8(deal.security));
        press(Qt::Key_Tab);
        if (deal.sell)
            press(Qt::Key_Down); // Buy to Sell
        press(Qt::Key_Tab);
        type(QString::fromLatin1(deal.units));
        press(Qt::Key_Tab);
        type(QString::fromLatin1(deal.price));
        for (const char *fee : { deal.commission, deal.stampDuty, deal.levy }) {
            press(Qt::Key_Tab); // the fee's box, filled by the schedule
            press(Qt::Key_Tab); // "From the schedule"
            if (!fee)
                continue;
            press(Qt::Key_Space);
            press(Qt::Key_Backtab);
            press(Qt::Key_A, Qt::ControlModifier);
            type(QString::fromLatin1(fee));
            press(Qt::Key_Tab);
        }
        press(Qt::Key_Return);
        return QTest::qWaitFor([dialog = QPointer<DealDialog>(dialog)] { return !dialog; })
            && test::waitForActive(window->holdingsWindow());
    }

    HoldingsModel &model() { return window->holdingsWindow()->model(); }

    QString cell(QTableView *view, int row, int column)
    {
        return view->model()->index(row, column).data().toString();
    }
};

} // namespace

class TestHoldingsWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Two buys and a partial sell typed in by keyboard, their fees from
    // the schedule: the holding and the gain follow each deal.
    void threeDealsByKeyboard()
    {
        HoldingsFixture app;
        HoldingsWindow *holdings = app.open();
        QVERIFY(holdings);
        QCOMPARE(focusName(), QStringLiteral("tblDeals"));
        QVERIFY(app.addByKeyboard({ "2023-01-10", "Lobster plc", false, "1000", "4" }));
        QVERIFY(app.addByKeyboard({ "2023-02-10", "Lobster plc", false, "500", "4.10" }));
        QVERIFY(app.addByKeyboard({ "2023-06-01", "Lobster plc", true, "700", "4.80" }));
        QVERIFY(app.fake.boxes.isEmpty());

        // Newest first, the deal just added chosen.
        QTableView *deals = holdings->dealsView();
        QCOMPARE(deals->model()->rowCount(), 3);
        QCOMPARE(deals->currentIndex().row(), 0);
        QCOMPARE(app.cell(deals, 0, int(DealColumn::Action)), u"Sell"_qs);
        QCOMPARE(app.cell(deals, 0, int(DealColumn::Commission)), u"£33.60"_qs);
        QCOMPARE(app.cell(deals, 2, int(DealColumn::Commission)), u"£39.99"_qs);
        QCOMPARE(app.cell(deals, 2, int(DealColumn::StampDuty)), u"£20.00"_qs);
        QCOMPARE(app.cell(deals, 2, int(DealColumn::Amount)), u"£4,059.99"_qs);

        // The pool: 4059.99 + 2080.75 = 6140.74 for 1500; 700 sold take
        // 2865.68 of it (6140.74 x 700 / 1500 = 2865.678...).
        press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(holdings->tabs()->currentIndex(), 1);
        QCOMPARE(focusName(), QStringLiteral("tblHoldings"));
        QTableView *held = holdings->holdingsView();
        QCOMPARE(app.cell(held, 0, HoldingsTable::Units), u"800"_qs);
        QCOMPARE(app.cell(held, 0, HoldingsTable::PoolCost), u"£3,275.06"_qs);
        press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(holdings->tabs()->currentIndex(), 2);
        QCOMPARE(app.cell(holdings->disposalsView(), 0, DisposalsTable::Gain), u"£460.72"_qs);
        QCOMPARE(app.cell(holdings->yearsView(), 0, TaxYearsTable::Year), u"2023-24"_qs);
        QCOMPARE(holdings->findChild<QPlainTextEdit *>(QStringLiteral("txtWorking"))
                     ->toPlainText()
                     .split(u'\n')
                     .value(2),
            u"Section 104 pool: 700 units, from the pool of 1,500 units costing £6,140.74. "
            "Allowable cost: £6,140.74 × 700 / 1,500 = £2,865.68."_qs);
        press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(holdings->tabs()->currentIndex(), 1);
    }

    // HMRC's example 3 typed in by hand, its costs from the contract
    // notes: the gains are 329.33 and 300.33, the pool 400 costing 1674.66.
    void example3ByHand()
    {
        HoldingsFixture app;
        HoldingsWindow *holdings = app.open();
        QVERIFY(holdings);
        for (const Typed &deal : example3)
            QVERIFY(app.addByKeyboard(deal));
        press(Qt::Key_G, Qt::AltModifier);
        QCOMPARE(holdings->tabs()->currentIndex(), 2);
        QTableView *years = holdings->yearsView();
        QCOMPARE(years->model()->rowCount(), 2);
        QCOMPARE(app.cell(years, 0, TaxYearsTable::NetGain), u"£300.33"_qs);
        QCOMPARE(app.cell(years, 1, TaxYearsTable::NetGain), u"£329.33"_qs);
        press(Qt::Key_Y, Qt::AltModifier);
        QCOMPARE(focusName(), QStringLiteral("tblYears"));
        press(Qt::Key_Down);
        QCOMPARE(app.cell(holdings->disposalsView(), 0, DisposalsTable::Gain), u"£329.33"_qs);
        QCOMPARE(app.cell(holdings->disposalsView(), 0, DisposalsTable::Costs), u"£3,030.67"_qs);
        press(Qt::Key_F, Qt::AltModifier);
        QCOMPARE(focusName(), QStringLiteral("tblDisposals"));
        press(Qt::Key_N, Qt::AltModifier);
        QCOMPARE(app.cell(holdings->holdingsView(), 0, HoldingsTable::PoolCost), u"£1,674.66"_qs);
        QCOMPARE(app.cell(holdings->holdingsView(), 0, HoldingsTable::BreakEven), u"£4.229"_qs);
        QVERIFY(app.fake.boxes.isEmpty());
    }

    // A deal edited, deleted after asking, and each change undone and
    // redone with Ctrl+Z and Ctrl+Shift+Z.
    void editDeleteUndoRedo()
    {
        HoldingsFixture app;
        HoldingsWindow *holdings = app.open();
        QVERIFY(holdings);
        for (const Typed &deal : example3)
            QVERIFY(app.addByKeyboard(deal));
        QTableView *deals = holdings->dealsView();
        const auto units
            = [&] { return app.cell(holdings->holdingsView(), 0, HoldingsTable::Units); };
        QCOMPARE(units(), u"400"_qs);

        // The second sale, 700 units, edited to 600.
        press(Qt::Key_Down);
        QCOMPARE(deals->currentIndex().row(), 1);
        press(Qt::Key_E, Qt::AltModifier);
        DealDialog *dialog = app.dialogOf(&HoldingsWindow::dealDialog);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), u"Edit deal"_qs);
        press(Qt::Key_U, Qt::AltModifier);
        QCOMPARE(focusName(), QStringLiteral("txtUnits"));
        QCOMPARE(
            dialog->findChild<QLineEdit *>(QStringLiteral("txtUnits"))->selectedText(), u"700"_qs);
        type(u"600"_qs);
        press(Qt::Key_Return);
        QVERIFY(test::waitForActive(holdings));
        QCOMPARE(units(), u"500"_qs);
        QCOMPARE(app.cell(deals, 1, int(DealColumn::Units)), u"600"_qs);
        // The recorded fees stayed as they were.
        QCOMPARE(app.cell(deals, 1, int(DealColumn::Commission)), u"£100.00"_qs);

        // Deleted after asking: No keeps it, Yes deletes it.
        app.fake.answers = { Answer::No, Answer::Yes };
        press(Qt::Key_Delete);
        QCOMPARE(deals->model()->rowCount(), 4);
        QCOMPARE(app.fake.boxes.last().text,
            u"Delete the deal of 2023-05-15, sell 600 Lobster plc at £4.80?"_qs);
        press(Qt::Key_T, Qt::AltModifier);
        QTRY_COMPARE(deals->model()->rowCount(), 3);
        QCOMPARE(units(), u"1,100"_qs);
        auto *undo = holdings->findChild<QPushButton *>(QStringLiteral("cmdUndo"));
        QCOMPARE(undo->toolTip(), u"Undo delete deal 2023-05-15 Lobster plc"_qs);

        press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(deals->model()->rowCount(), 4);
        QCOMPARE(deals->currentIndex().row(), 1);
        QCOMPARE(units(), u"500"_qs);
        press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(units(), u"400"_qs);
        QCOMPARE(app.cell(deals, 1, int(DealColumn::Units)), u"700"_qs);
        press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(units(), u"500"_qs);
        press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(units(), u"1,100"_qs);
        QVERIFY(!holdings->findChild<QPushButton *>(QStringLiteral("cmdRedo"))->isEnabled());
        // In the trade's boxes above the tabs Ctrl+Z undoes the typing; the
        // ledger stays as it is.
        press(Qt::Key_U, Qt::AltModifier);
        QCOMPARE(focusName(), QStringLiteral("txtTradeUnits"));
        type(u"12"_qs);
        QCOMPARE(app.window->model().getunits(), u"12"_qs);
        press(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(app.window->model().getunits().isEmpty());
        QCOMPARE(deals->model()->rowCount(), 3);
        QVERIFY(undo->isEnabled());
        press(Qt::Key_B, Qt::AltModifier);
        QCOMPARE(focusName(), QStringLiteral("cboFilter"));
        // Undone to the start: the ledger is empty again.
        for (int i = 0; i < 6; ++i)
            press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(deals->model()->rowCount(), 0);
        QVERIFY(!undo->isEnabled());
        QCOMPARE(app.fake.boxes.size(), 2);
    }

    // A fee from the schedule follows the fee panel while the form is open;
    // a fee typed from the contract note stays as typed.
    void typedFeeAgainstScheduleFee()
    {
        HoldingsFixture app;
        HoldingsWindow *holdings = app.open();
        QVERIFY(holdings);
        press(Qt::Key_A, Qt::AltModifier);
        DealDialog *dialog = app.dialogOf(&HoldingsWindow::dealDialog);
        QVERIFY(dialog);
        type(u"2024-04-06"_qs);
        press(Qt::Key_Tab);
        type(u"Lobster plc"_qs);
        press(Qt::Key_U, Qt::AltModifier);
        type(u"1000"_qs);
        press(Qt::Key_P, Qt::AltModifier);
        type(u"4"_qs);
        auto *commission = dialog->findChild<QLineEdit *>(QStringLiteral("txtCommission"));
        auto *stamp = dialog->findChild<QLineEdit *>(QStringLiteral("txtStampDuty"));
        QCOMPARE(commission->text(), u"39.99"_qs);
        QVERIFY(commission->isReadOnly());
        QCOMPARE(stamp->text(), u"20.00"_qs);
        QCOMPARE(QAccessible::queryAccessibleInterface(stamp)->text(QAccessible::Description),
            u"from the schedule"_qs);

        // The commission from the contract note: the box keeps its figure
        // to type over.
        press(Qt::Key_O, Qt::AltModifier);
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("chkCommissionSchedule"));
        press(Qt::Key_Space);
        QVERIFY(!commission->isReadOnly());
        press(Qt::Key_O, Qt::AltModifier);
        type(u"12.5x"_qs);
        auto *save = dialog->findChild<QPushButton *>(QStringLiteral("cmdSave"));
        QVERIFY(!save->isEnabled());
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lblCommissionMessage"))->text(),
            u"Commission must be empty or an amount (digits with an optional point and at most 2 "
            "decimals), not \"12.5x\""_qs);
        // Shown whole: the form grows for a reason that wraps.
        auto *reason = dialog->findChild<QLabel *>(QStringLiteral("lblCommissionMessage"));
        QTRY_VERIFY(reason->height() >= reason->heightForWidth(reason->width()));
        press(Qt::Key_Backspace);
        QVERIFY(save->isEnabled());

        // Stamp duty of 1 % on the fee panel: the schedule's fee follows,
        // the typed one stays.
        app.window->model().fees().setText(FeeRow::Stamp, u"1"_qs);
        QCOMPARE(stamp->text(), u"40.00"_qs);
        QCOMPARE(commission->text(), u"12.5"_qs);
        press(Qt::Key_Return);
        QVERIFY(test::waitForActive(holdings));
        QCOMPARE(app.cell(holdings->dealsView(), 0, int(DealColumn::Commission)), u"£12.50"_qs);
        QCOMPARE(app.cell(holdings->dealsView(), 0, int(DealColumn::StampDuty)), u"£40.00"_qs);

        // Once recorded, fees never change with the schedule.
        app.window->model().fees().setText(FeeRow::Stamp, u"0.5"_qs);
        QCOMPARE(app.cell(holdings->dealsView(), 0, int(DealColumn::StampDuty)), u"£40.00"_qs);
    }

    // Plan a sale of the holding: every unit, at the price typed in its
    // "Price now" cell, today; the 30-day rule in words; Record adds it.
    void planASale()
    {
        HoldingsFixture app;
        HoldingsWindow *holdings = app.open();
        QVERIFY(holdings);
        for (const Typed &deal : { example3[0], example3[1] })
            QVERIFY(app.addByKeyboard(deal));
        press(Qt::Key_N, Qt::AltModifier);
        QCOMPARE(focusName(), QStringLiteral("tblHoldings"));
        // To the "Price now" cell, and type there.
        for (int i = 0; i < HoldingsTable::PriceNow; ++i)
            press(Qt::Key_Right);
        type(u"5"_qs);
        QCOMPARE(focusName(), QStringLiteral("txtPriceNow"));
        QCOMPARE(QApplication::focusWidget()->accessibleName(), u"Price now of Lobster plc"_qs);
        press(Qt::Key_Return);
        QTableView *held = holdings->holdingsView();
        // The cell takes its text as the editor closes, a moment later.
        QTRY_COMPARE(app.cell(held, 0, HoldingsTable::ValueNow), u"£7,460.01"_qs);
        QCOMPARE(focusName(), QStringLiteral("tblHoldings"));
        QCOMPARE(app.cell(held, 0, HoldingsTable::GainNow), u"Gain: £1,180.01"_qs);
        // Escape while typing there leaves the price as it was, and the
        // window open.
        type(u"9"_qs);
        QCOMPARE(focusName(), QStringLiteral("txtPriceNow"));
        press(Qt::Key_Escape);
        QTRY_COMPARE(focusName(), QStringLiteral("tblHoldings"));
        QVERIFY(holdings->isVisible());
        QCOMPARE(app.cell(held, 0, HoldingsTable::PriceNow), u"5"_qs);

        press(Qt::Key_P, Qt::AltModifier);
        SalePlanDialog *plan = app.dialogOf(&HoldingsWindow::planDialog);
        QVERIFY(plan);
        QCOMPARE(plan->windowTitle(), u"Plan a sale of Lobster plc"_qs);
        QCOMPARE(plan->findChild<QLineEdit *>(QStringLiteral("txtPlanUnits"))->text(), u"1500"_qs);
        QCOMPARE(plan->findChild<QLineEdit *>(QStringLiteral("txtPlanPrice"))->text(), u"5"_qs);
        QCOMPARE(plan->findChild<QDateEdit *>(QStringLiteral("dtePlanDate"))->date(),
            QDate(2026, 12, 13));
        press(Qt::Key_U, Qt::AltModifier);
        type(u"1000"_qs);
        const QStringList lines = plan->findChild<QPlainTextEdit *>(QStringLiteral("txtPlan"))
                                      ->toPlainText()
                                      .split(u'\n');
        // 1000 of 1500 costing 6280: 4186.67; 5000.00 less 39.99.
        QCOMPARE(lines,
            (QStringList {
                u"Proceeds: £5,000.00, less the sale's fees £39.99: £4,960.01 after fees."_qs,
                u"Allowable cost by the matching rules: £4,186.67 (1,000 units from the Section "
                "104 pool)."_qs,
                u"Gain: £773.34."_qs,
                u"Tax year: 2026-27."_qs,
                u"The pool after the sale: 500 units costing £2,093.33."_qs,
                u"Buying Lobster plc again on or before 2027-01-12 would be matched with this "
                "sale instead of the pool"_qs,
            }));
        press(Qt::Key_R, Qt::AltModifier);
        QVERIFY(test::waitForActive(holdings));
        QCOMPARE(app.cell(held, 0, HoldingsTable::Units), u"500"_qs);
        QCOMPARE(app.cell(holdings->dealsView(), 0, int(DealColumn::Date)), u"2026-12-13"_qs);
        press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(app.cell(held, 0, HoldingsTable::Units), u"1,500"_qs);
    }

    // "Use in calculator": the holding's units and average cost go to the
    // trade boxes, and the Calculate tab shows them.
    void useInCalculator()
    {
        HoldingsFixture app;
        app.start();
        app.window->model().initcalc(u"1"_qs, u"2"_qs, u"6"_qs);
        HoldingsWindow *holdings = app.open();
        QVERIFY(holdings);
        for (const Typed &deal : example3)
            QVERIFY(app.addByKeyboard(deal));
        // From the trade's boxes at the top: the Holdings tab takes the
        // keyboard, on its one holding.
        press(Qt::Key_S, Qt::AltModifier);
        QCOMPARE(focusName(), QStringLiteral("txtTradeSelling"));
        press(Qt::Key_N, Qt::AltModifier);
        QCOMPARE(holdings->tabs()->currentIndex(), 1);
        QCOMPARE(focusName(), QStringLiteral("tblHoldings"));
        press(Qt::Key_C, Qt::AltModifier);
        QTRY_COMPARE(app.window->model().trade(), test::trade("400", "4.186650", "6"));
        // The window's own boxes show it too.
        QCOMPARE(
            holdings->findChild<QLineEdit *>(QStringLiteral("txtTradeUnits"))->text(), u"400"_qs);
        QCOMPARE(app.window->model().tab(), Tab::Calculate);
        QCOMPARE(app.find<QLineEdit>("txtunits")->text(), u"400"_qs);
        QCOMPARE(app.find<QLineEdit>("txtInitial")->text(), u"4.186650"_qs);
    }

    // A ledger that is damaged is named in a box; the window shows what it
    // could read (nothing), and another ledger can be opened.
    void aDamagedLedger()
    {
        HoldingsFixture app;
        QByteArray damaged(8192, '\0');
        damaged.replace(0, 16, QByteArray("SQLite format 3\0", 16));
        damaged[68] = 'T';
        damaged[69] = 'W';
        damaged[70] = 'L';
        damaged[71] = 'D';
        const QString file = app.dir.filePath(QStringLiteral("twLedger.sqlite"));
        QVERIFY(test::writeFile(file, damaged));
        HoldingsWindow *holdings = app.open();
        QVERIFY(holdings);
        QTRY_COMPARE(app.fake.boxes.size(), 1);
        QVERIFY2(app.fake.boxes[0].text.startsWith(file), qPrintable(app.fake.boxes[0].text));
        QCOMPARE(holdings->findChild<QLabel *>(QStringLiteral("lblLedger"))->text(),
            app.fake.boxes[0].text);
        QCOMPARE(holdings->dealsView()->model()->rowCount(), 0);
        QVERIFY(!holdings->findChild<QPushButton *>(QStringLiteral("cmdAddDeal"))->isEnabled());
        QCOMPARE(test::readFile(file), damaged);
    }

    // Another program holding the ledger: Ctrl+Z waits for it, then a box
    // names the file and says it is busy; nothing changed, and Undo stays
    // where it was, to work once the other program is done.
    void aBusyLedger()
    {
        HoldingsFixture app;
        HoldingsWindow *holdings = app.open();
        QVERIFY(holdings);
        for (const Typed &deal : { example3[0], example3[1] })
            QVERIFY(app.addByKeyboard(deal));
        QTableView *deals = holdings->dealsView();
        auto *undo = holdings->findChild<QPushButton *>(QStringLiteral("cmdUndo"));
        auto *redo = holdings->findChild<QPushButton *>(QStringLiteral("cmdRedo"));
        const QString file = app.dir.filePath(QStringLiteral("twLedger.sqlite"));
        {
            test::RawConnection other(file);
            QVERIFY(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            press(Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(app.fake.boxes.size(), 1);
            QCOMPARE(app.fake.boxes[0].text,
                file
                    + u": the ledger is busy: another program is using it; nothing was changed; "
                      "try again"_qs);
            QVERIFY(undo->isEnabled());
            QVERIFY(!redo->isEnabled());
            QCOMPARE(undo->toolTip(), u"Undo add deal 2016-06-01 Lobster plc"_qs);
            QVERIFY(other.exec(QStringLiteral("ROLLBACK")));
        }
        press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(deals->model()->rowCount(), 1);
        QCOMPARE(app.cell(holdings->holdingsView(), 0, HoldingsTable::Units), u"1,000"_qs);
        QVERIFY(redo->isEnabled());
        QCOMPARE(app.fake.boxes.size(), 1);
    }

    // Another ledger opened while one is shown, its figures worked out in a
    // thread of their own: until they come, the Holdings and Gains tabs show
    // nothing of either ledger, only the note of the work, however the user
    // goes through them; then the ledger opened.
    void anotherLedgerWhileItsFiguresAreWorkedOut()
    {
        HoldingsFixture app;
        HoldingsWindow *holdings = app.open();
        QVERIFY(holdings);
        QVERIFY(app.addByKeyboard({ "2023-01-10", "Lobster plc", false, "1000", "4" }));
        QVERIFY(app.addByKeyboard({ "2023-02-10", "Lobster plc", false, "500", "4.10" }));
        QVERIFY(app.addByKeyboard({ "2023-06-01", "Lobster plc", true, "700", "4.80" }));
        const QString first = app.dir.filePath(QStringLiteral("twLedger.sqlite"));
        const QString other = app.dir.filePath(QStringLiteral("other.sqlite"));
        const auto chooseLedger = [&](const QString &path, Qt::Key entry) {
            app.fake.fileAnswers = { path };
            QVERIFY(app.backToMain());
            press(Qt::Key_F, Qt::AltModifier);
            press(entry);
        };
        chooseLedger(other, Qt::Key_N);
        QVERIFY(test::waitForActive(holdings));
        for (const Typed &deal : example3)
            QVERIFY(app.addByKeyboard(deal));
        press(Qt::Key_G, Qt::AltModifier);
        QCOMPARE(app.cell(holdings->disposalsView(), 0, DisposalsTable::Gain), u"£329.33"_qs);

        app.model().setBackgroundFrom(0);
        chooseLedger(first, Qt::Key_L);
        // Nothing has run the event loop since: the figures cannot have come.
        QTabBar *bar = holdings->tabs()->tabBar();
        const auto clickTab = [&](int tab) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
            QCOMPARE(holdings->tabs()->currentIndex(), tab);
            // Drawn as the screen would show it.
            QVERIFY(!holdings->grab().isNull());
        };
        clickTab(1);
        QCOMPARE(holdings->holdingsView()->model()->rowCount(), 0);
        clickTab(2);
        QCOMPARE(holdings->yearsView()->model()->rowCount(), 0);
        QCOMPARE(holdings->disposalsView()->model()->rowCount(), 0);
        QCOMPARE(holdings->findChild<QLabel *>(QStringLiteral("lblLedger"))->text(), first);
        QCOMPARE(holdings->findChild<QLabel *>(QStringLiteral("lblHoldingsStatus"))->text(),
            u"Working out the holdings and gains of 3 deals..."_qs);
        QVERIFY(!holdings->findChild<QPushButton *>(QStringLiteral("cmdCopySummary"))->isEnabled());
        clickTab(1);
        QVERIFY(!holdings->findChild<QPushButton *>(QStringLiteral("cmdPlanSale"))->isEnabled());

        QTRY_COMPARE(app.cell(holdings->holdingsView(), 0, HoldingsTable::Units), u"800"_qs);
        QCOMPARE(app.cell(holdings->holdingsView(), 0, HoldingsTable::PoolCost), u"£3,275.06"_qs);
        QCOMPARE(
            holdings->findChild<QLabel *>(QStringLiteral("lblHoldingsStatus"))->text(), QString());
        clickTab(2);
        QCOMPARE(holdings->yearsView()->model()->rowCount(), 1);
        QCOMPARE(app.cell(holdings->disposalsView(), 0, DisposalsTable::Gain), u"£460.72"_qs);
        QVERIFY(app.fake.boxes.isEmpty());
    }

    // The ledger opened from the File menu is the one the next run shows.
    void restartKeepsTheLedger()
    {
        HoldingsFixture app;
        app.start();
        const QString mine = app.dir.filePath(QStringLiteral("mine.sqlite"));
        app.fake.fileAnswers = { mine };
        QVERIFY(app.activate());
        press(Qt::Key_F, Qt::AltModifier);
        press(Qt::Key_N);
        HoldingsWindow *holdings = app.window->holdingsWindow();
        QTRY_VERIFY(holdings && holdings->isVisible());
        QCOMPARE(app.fake.fileQuestions[0].filters.value(0), u"Ledgers (*.sqlite)"_qs);
        QVERIFY(test::waitForActive(holdings));
        QVERIFY(app.addByKeyboard(example3[0]));
        QCOMPARE(holdings->findChild<QLabel *>(QStringLiteral("lblLedger"))->text(), mine);

        app.start();
        holdings = app.open();
        QVERIFY(holdings);
        QCOMPARE(holdings->findChild<QLabel *>(QStringLiteral("lblLedger"))->text(), mine);
        QCOMPARE(holdings->dealsView()->model()->rowCount(), 1);
        QVERIFY(!QFile::exists(app.dir.filePath(QStringLiteral("twLedger.sqlite"))));
        QVERIFY(app.fake.boxes.isEmpty());
    }

    // Escape closes the window and Ctrl+H brings it back; a screen reader
    // reads each cell with its column's header.
    void escapeAndScreenReader()
    {
        HoldingsFixture app;
        HoldingsWindow *holdings = app.open();
        QVERIFY(holdings);
        QVERIFY(app.addByKeyboard(example3[0]));
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(holdings->dealsView());
        QVERIFY(table && table->tableInterface());
        QCOMPARE(table->text(QAccessible::Name), u"Deals"_qs);
        QAccessibleInterface *cell = table->tableInterface()->cellAt(0, int(DealColumn::Amount));
        QVERIFY(cell && cell->tableCellInterface());
        QCOMPARE(cell->text(QAccessible::Name), u"£4,150.00"_qs);
        const auto headers = cell->tableCellInterface()->columnHeaderCells();
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers[0]->text(QAccessible::Name), u"Cost or net proceeds"_qs);

        press(Qt::Key_Escape);
        QTRY_VERIFY(!holdings->isVisible());
        QVERIFY(app.backToMain());
        QCOMPARE(app.open(), holdings);
    }
};

QTEST_MAIN(TestHoldingsWindow)
#include "test_holdings_window.moc"
