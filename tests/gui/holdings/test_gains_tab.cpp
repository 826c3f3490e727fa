// SPDX-License-Identifier: GPL-3.0-or-later
// The Gains tab's tax of the year as a user works it, with the keyboard:
// Tab through the page as it is laid out, the years shown whole, a taxable
// income typed (a bad amount named and kept, a good one kept in the ledger
// and the tax worked out again), Copy for the tax return, Save report as
// PDF, and the chart made only once the tab shows.
#include "app_fixture.h"
#include "core/ledger/ledger_csv.h"
#include "core/ledger/ledger_store.h"
#include "gui/holdings/holdings_window.h"
#include "gui/holdings/tax_years_chart.h"
#include "test_files.h"
#include "user_input.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtCharts/QBarSet>

using namespace tarnwick;
using tarnwick::test::AppFixture;
using tarnwick::test::focusName;
using tarnwick::test::press;
using tarnwick::test::type;

namespace {

Deal deal(const char *date, DealAction action, const char *units, const char *price)
{
    QString reason;
    return Deal { *readDealDate(QString::fromLatin1(date), reason), QStringLiteral("Lobster plc"),
        action, *readUnits(QString::fromLatin1(units), reason),
        *readPrice(QString::fromLatin1(price), reason), {} };
}

// Bought at 10, sold at 40 without fees: 3,000 of gain in each of three
// years, then 15,000 on 31 May 2024 and 15,000 on 1 November 2024.
bool writeLedger(const QString &path)
{
    auto opened = LedgerStore::open(path, LedgerStore::Access::Write);
    auto *store = std::get_if<std::unique_ptr<LedgerStore>>(&opened);
    if (!store)
        return false;
    std::int64_t id = 0;
    for (const Deal &d : { deal("2020-04-10", DealAction::Buy, "1300", "10"),
             deal("2021-05-10", DealAction::Sell, "100", "40"),
             deal("2022-05-10", DealAction::Sell, "100", "40"),
             deal("2023-05-10", DealAction::Sell, "100", "40"),
             deal("2024-05-31", DealAction::Sell, "500", "40"),
             deal("2024-11-01", DealAction::Sell, "500", "40") }) {
        if ((*store)->add(d, id).failed())
            return false;
    }
    return true;
}

struct GainsFixture : AppFixture
{
    HoldingsWindow *open()
    {
        if (!writeLedger(dir.filePath(QStringLiteral("twLedger.sqlite"))))
            return nullptr;
        start();
        return openByKeyboard(Qt::Key_H, &MainWindow::holdingsWindow);
    }
    template <typename W> W *child(HoldingsWindow *w, const char *name)
    {
        return w->findChild<W *>(QLatin1String(name));
    }
    // The value shown beside a figure's name, as a screen reader reads it.
    QString figure(HoldingsWindow *w, const QString &name)
    {
        for (QLabel *label : w->findChildren<QLabel *>()) {
            const QString read = label->accessibleName();
            if (label->isVisible() && read.startsWith(name + QStringLiteral(": ")))
                return read.mid(name.size() + 2);
        }
        return QStringLiteral("<none>");
    }
};

} // namespace

class TestGainsTab : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Tab goes down the page as it reads; every year is in sight; the
    // chart is made as the tab first shows, with a bar a year.
    void layoutAndKeys()
    {
        GainsFixture app;
        HoldingsWindow *holdings = app.open();
        QVERIFY(holdings);
        QVERIFY(!holdings->taxChart());
        press(Qt::Key_G, Qt::AltModifier);
        QCOMPARE(holdings->tabs()->currentIndex(), 2);
        QVERIFY(holdings->taxChart());
        QCOMPARE(holdings->taxChart()->years(),
            (QStringList { u"2021-22"_qs, u"2022-23"_qs, u"2023-24"_qs, u"2024-25"_qs }));
        QCOMPARE(holdings->taxChart()->taxableSet()->at(3), 27000.0);
        QCOMPARE(holdings->taxChart()->untaxedSet()->at(3), 3000.0);

        QTableView *years = holdings->yearsView();
        QCOMPARE(years->model()->rowCount(), 4);
        for (int row = 0; row < 4; ++row)
            QVERIFY2(years->viewport()->rect().contains(
                         years->visualRect(years->model()->index(row, 0))),
                qPrintable(QString::number(row)));

        press(Qt::Key_Y, Qt::AltModifier);
        QStringList order { focusName() };
        for (int i = 0; i < 10; ++i) {
            press(Qt::Key_Tab);
            order.append(focusName());
        }
        QCOMPARE(order,
            (QStringList { u"tblYears"_qs, u"cmdCopySummary"_qs, u"cmdSaveSummary"_qs,
                u"txtIncome"_qs, u"txtLossesBroughtForward"_qs, u"cmdCopyForTaxReturn"_qs,
                u"cmdSaveReportPdf"_qs, u"tblDisposals"_qs, u"cmdCopyGains"_qs, u"cmdSaveGains"_qs,
                u"txtWorking"_qs }));
    }

    // The income typed: a bad amount named beside the box and kept, the
    // tax as it was; a good one kept in the ledger, the tax worked out
    // again; the figures for the return copied; the report saved as PDF.
    void incomeCopyAndReport()
    {
        GainsFixture app;
        HoldingsWindow *holdings = app.open();
        QVERIFY(holdings);
        press(Qt::Key_G, Qt::AltModifier);
        QCOMPARE(app.figure(holdings, u"Tax due"_qs), u"£5,880.00"_qs);
        QCOMPARE(app.figure(holdings, u"Adjustment for the return"_qs), u"£480.00"_qs);

        // The income box comes after the summary's buttons.
        press(Qt::Key_Y, Qt::AltModifier);
        for (int i = 0; i < 3; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(focusName(), u"txtIncome"_qs);
        type(u"30,000"_qs);
        press(Qt::Key_Tab);
        auto *income = app.child<QLineEdit>(holdings, "txtIncome");
        QCOMPARE(income->text(), u"30,000"_qs);
        const QString reason
            = u"Taxable income must be empty or an amount (digits with an optional point and at "
              "most 2 decimals), not \"30,000\""_qs;
        QCOMPARE(app.child<QLabel>(holdings, "txtIncomeMessage")->text(), reason);
        QCOMPARE(
            QAccessible::queryAccessibleInterface(income)->text(QAccessible::Description), reason);
        QCOMPARE(app.figure(holdings, u"Tax due"_qs), u"£5,880.00"_qs);

        press(Qt::Key_Backtab);
        QCOMPARE(focusName(), u"txtIncome"_qs);
        press(Qt::Key_A, Qt::ControlModifier);
        type(u"30000"_qs);
        press(Qt::Key_Return);
        QCOMPARE(income->text(), u"30000"_qs);
        QVERIFY(!app.child<QLabel>(holdings, "txtIncomeMessage")->isVisible());
        QTRY_COMPARE(app.figure(holdings, u"Tax due"_qs), u"£5,110.00"_qs);
        QCOMPARE(app.child<QLabel>(holdings, "lblHoldingsStatus")->text(),
            u"Kept the taxable income for 2024-25 in the ledger"_qs);

        QGuiApplication::clipboard()->clear();
        // From the income box on to the button, and Space.
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), u"cmdCopyForTaxReturn"_qs);
        press(Qt::Key_Space);
        QCOMPARE(app.child<QLabel>(holdings, "lblHoldingsStatus")->text(),
            u"Copied the figures of 2024-25 for the tax return"_qs);
        const QStringList copied = QGuiApplication::clipboard()->text().split(u'\n');
        QCOMPARE(copied.value(0),
            u"Capital gains summary (SA108), 2024-25: listed shares and securities"_qs);
        QCOMPARE(copied.value(4), u"Box 26, Gains in the year, before losses: 30000.00"_qs);
        QCOMPARE(copied.value(10), u"Box 51, Adjustment to Capital Gains Tax: 480.00"_qs);

        const QString pdf = app.dir.filePath(QStringLiteral("report.pdf"));
        app.fake.fileAnswers = { pdf };
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), u"cmdSaveReportPdf"_qs);
        press(Qt::Key_Space);
        QCOMPARE(app.fake.fileQuestions.last().filters.value(0), u"PDF files (*.pdf)"_qs);
        const QByteArray bytes = test::readFile(pdf);
        QVERIFY(bytes.startsWith("%PDF-1."));
        QVERIFY(bytes.trimmed().endsWith("%%EOF"));
        QVERIFY(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") >= 1);
        QCOMPARE(app.child<QLabel>(holdings, "lblHoldingsStatus")->text(),
            u"Saved the report of 2024-25 to "_qs + pdf);
        QVERIFY(app.fake.boxes.isEmpty());
    }
};

QTEST_MAIN(TestGainsTab)
#include "test_gains_tab.moc"
