// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"
#include "calc_fixtures.h"
#include "core/calc/fee_schedule.h"
#include "core/calc/price_answers.h"
#include "core/calc/request.h"
#include "core/calc/solver.h"
#include "gui/explorer/explorer_chart.h"
#include "gui/explorer/explorer_window.h"
#include "user_input.h"

#include <QAccessible>
#include <QClipboard>
#include <QFile>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextDocumentFragment>
#include <QWheelEvent>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>

using namespace tarnwick;
using tarnwick::test::AppFixture;
using tarnwick::test::press;
using tarnwick::test::type;

namespace {

// The main window with the explorer beside it, on a scripted desktop.
struct ExplorerFixture : AppFixture
{
    // A trade typed into the trade panel, then the explorer opened on it.
    ExplorerWindow *openOn(const char *units, const char *purchase, const char *selling)
    {
        window->model().initcalc(
            QString::fromUtf8(units), QString::fromUtf8(purchase), QString::fromUtf8(selling));
        return openByKeyboard(Qt::Key_E, &MainWindow::explorerWindow);
    }
};

template <typename T = QWidget> T *part(ExplorerWindow *explorer, const char *name)
{
    return explorer->findChild<T *>(QLatin1String(name));
}

QList<QPointF> pointsOf(const std::vector<QLineSeries *> &curve)
{
    QList<QPointF> points;
    for (const QLineSeries *stretch : curve)
        points += stretch->points();
    return points;
}

// The curve as the trade panel's report gives it: the net profit of each
// selling price of the range, and of the prices in between, one request of
// the three texts at a time, and where it drops, the price drawn twice (a
// vertical step).
QList<QPointF> reportCurve(const FeeSettings &fees, const QString &units, const QString &purchase,
    std::int32_t kFrom, std::int32_t kTo, std::int32_t step,
    const QList<int> &between = QList<int>())
{
    QList<int> ks = between;
    for (std::int32_t k = kFrom; k <= kTo; k += step)
        ks.append(k);
    std::sort(ks.begin(), ks.end());
    QList<QPointF> points;
    const CalcInputs schedule = scheduleInputs(fees);
    for (const int k : ks) {
        RequestResult report;
        runRequest(tradeInputs(schedule, { units, purchase, QString::number(k / 1000.0, 'f', 3) }),
            report);
        if (report.outcome != RequestOutcome::Calculated)
            continue;
        const double x = k / 1000.0;
        const double profit = report.results.netprofit;
        if (!points.isEmpty() && profit < points.last().y())
            points.append(QPointF(x, points.last().y()));
        points.append(QPointF(x, profit));
    }
    return points;
}

// The solver's answer for the trade, as a price.
double solverPrice(
    const FeeSettings &fees, const char *units, const char *purchase, PriceTarget target)
{
    const auto k = answerPrice(answerRequest(readFeeSchedule(fees).inputs, QString::fromUtf8(units),
                                   QString::fromUtf8(purchase)),
        target);
    return k ? priceOf(*k) : -1;
}

double markerX(ExplorerWindow *explorer, MarkerKind kind)
{
    QLineSeries *line = explorer->explorerChart()->markerSeries(kind);
    if (!line->isVisible() || line->count() != 2 || line->at(0).x() != line->at(1).x())
        return -1;
    return line->at(0).x();
}

QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

} // namespace

class TestExplorerWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Nothing of the window, nor of the chart, before Ctrl+E; then one window
    // beside the main window, not modal, the keyboard on the chart; Escape
    // closes it and Ctrl+E brings the same one back.
    void createdOnFirstOpening()
    {
        ExplorerFixture app;
        app.start();
        QVERIFY(!app.window->explorerWindow());
        QVERIFY(app.window->findChildren<QChart *>().isEmpty());
        auto *entry = app.find<QAction>("SellPriceExplorer");
        QVERIFY(entry);
        QCOMPARE(entry->text(), QStringLiteral("Sell &price explorer..."));
        QCOMPARE(entry->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));

        ExplorerWindow *explorer = app.openOn("1000", "5", "6");
        QVERIFY(explorer);
        QVERIFY(explorer->isWindow());
        QCOMPARE(explorer->parentWidget(), app.window.get());
        QVERIFY(app.window->isEnabled());
        QCOMPARE(QApplication::focusWidget(), explorer->chartView());

        press(Qt::Key_Escape);
        QTRY_VERIFY(!explorer->isVisible());
        QVERIFY(app.backToMain());
        QCOMPARE(app.openByKeyboard(Qt::Key_E, &MainWindow::explorerWindow), explorer);
    }

    // The curve is the engine's net profit at every price of the range, the
    // report's own figure at each, never interpolated: where the sale passes
    // 10000 the levy drops it, and the curve steps straight down.
    void curveIsTheEnginesFigures_data()
    {
        QTest::addColumn<QString>("units");
        QTest::addColumn<QString>("purchase");
        QTest::addColumn<QString>("selling");
        QTest::addColumn<QString>("from"); // typed into the range boxes, or none
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("kFrom");
        QTest::addColumn<int>("kTo");
        QTest::addColumn<int>("step");
        QTest::addColumn<double>("stepAt");
        QTest::addColumn<QList<int>>("between"); // prices drawn between the sweep's
        // Half to one and a half times 5: 1667 prices, 3 thousandths apart.
        QTest::newRow("worked example") << u"1000"_qs << u"5"_qs << u"6"_qs << QString()
                                        << QString() << 2500 << 7500 << 3 << -1.0 << QList<int>();
        // A thousandth more on 100 units brings 0.10, less than the levy of
        // 0.25 the sale pays from 100.001 on: net profit drops there.
        QTest::newRow("the levy's threshold, narrowed")
            << u"100"_qs << u"98.706"_qs << u"100"_qs << u"99.9"_qs << u"100.1"_qs << 99900
            << 100100 << 1 << 100.001 << QList<int>();
        // 49 thousandths a step gain more than the levy takes: the figures at
        // 100 and 100.001 come between the sweep's, with the step.
        QTest::newRow("the levy's threshold, default range")
            << u"100"_qs << u"98.706"_qs << u"100"_qs << QString() << QString() << 49353 << 148059
            << 49 << 100.001 << QList<int> { 100000, 100001 };
    }

    void curveIsTheEnginesFigures()
    {
        QFETCH(QString, units);
        QFETCH(QString, purchase);
        QFETCH(QString, selling);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, kFrom);
        QFETCH(int, kTo);
        QFETCH(int, step);
        QFETCH(double, stepAt);
        QFETCH(QList<int>, between);
        ExplorerFixture app;
        app.start();
        ExplorerWindow *explorer = app.openOn(units.toUtf8().constData(),
            purchase.toUtf8().constData(), selling.toUtf8().constData());
        QVERIFY(explorer);
        if (!from.isEmpty()) {
            press(Qt::Key_F, Qt::AltModifier);
            type(from);
            press(Qt::Key_T, Qt::AltModifier);
            type(to);
        }
        QCOMPARE(part<QLineEdit>(explorer, "txtFrom")->text(), QString::number(kFrom / 1000.0));
        QCOMPARE(part<QLineEdit>(explorer, "txtTo")->text(), QString::number(kTo / 1000.0));

        const QList<QPointF> drawn = pointsOf(explorer->explorerChart()->curveSeries());
        const QList<QPointF> expected
            = reportCurve(test::defaultSchedule(), units, purchase, kFrom, kTo, step, between);
        QCOMPARE(drawn.size(), expected.size());
        QCOMPARE(drawn, expected);

        QList<double> steps;
        for (qsizetype i = 1; i < drawn.size(); ++i) {
            QVERIFY(drawn[i].x() >= drawn[i - 1].x());
            if (drawn[i].x() == drawn[i - 1].x()) {
                QVERIFY(drawn[i].y() < drawn[i - 1].y());
                steps.append(drawn[i].x());
            } else {
                QVERIFY(drawn[i].y() >= drawn[i - 1].y());
            }
        }
        QCOMPARE(steps, stepAt > 0 ? QList<double> { stepAt } : QList<double> {});
        QCOMPARE(explorer->explorerChart()->levySeries()->isVisible(), stepAt > 0);
        if (stepAt > 0) {
            // The line stands at the first thousandth that pays the levy.
            QCOMPARE(explorer->explorerChart()->levySeries()->at(0).x(), stepAt);
            QCOMPARE(explorer->explorerChart()->levySeries()->at(1).x(), stepAt);
            QCOMPARE(explorer->explorerChart()->levySeries()->name(),
                QStringLiteral("Levy from here: sale worth over 10000"));
        }
    }

    // The break-even marker sits at the solver's price, the selling price's
    // at the trade panel's; the report's estimate gets a marker only where it
    // differs from the exact price (a rate without a maximum: 5.126 against
    // 5.127). The fee panel is followed as the user changes it.
    void markersAtTheSolversPrices()
    {
        ExplorerFixture app;
        app.start();
        ExplorerWindow *explorer = app.openOn("1000", "5", "6");
        QVERIFY(explorer);
        const FeeSettings fees = test::defaultSchedule();
        const PriceTarget breakEven { TargetKind::BreakEven, 0 };
        QCOMPARE(
            markerX(explorer, MarkerKind::BreakEven), solverPrice(fees, "1000", "5", breakEven));
        QCOMPARE(markerX(explorer, MarkerKind::BreakEven), 5.105);
        QCOMPARE(markerX(explorer, MarkerKind::Selling), 6.0);
        QCOMPARE(markerX(explorer, MarkerKind::Estimate), -1.0);
        QCOMPARE(explorer->explorerChart()->markerSeries(MarkerKind::BreakEven)->name(),
            QStringLiteral("Exact break-even £5.105"));
        QCOMPARE(explorer->explorerChart()->markerSeries(MarkerKind::Selling)->name(),
            QStringLiteral("Selling price £6.000"));
        QCOMPARE(part<QLabel>(explorer, "lblExactBreakEven")->text(), QStringLiteral("£5.105"));
        QCOMPARE(part<QLabel>(explorer, "lblReportEstimate")->text(), QStringLiteral("£5.105"));
        QCOMPARE(part<QLabel>(explorer, "lblSellingPrice")->text(), QStringLiteral("£6.000"));
        // 1000 at 5 pays the maximum commission from a sale of 3999 on.
        QVERIFY(explorer->explorerChart()->regionSeries(SaleCharge::Rate)->isVisible());
        QCOMPARE(explorer->explorerChart()->regionSeries(SaleCharge::Rate)->name(),
            QStringLiteral("Commission at 1.00%"));
        QCOMPARE(explorer->explorerChart()->regionSeries(SaleCharge::Maximum)->name(),
            QStringLiteral("Maximum commission £39.99"));
        QCOMPARE(
            explorer->explorerChart()->regionSeries(SaleCharge::Maximum)->upperSeries()->at(0).x(),
            3.999);
        QVERIFY(!explorer->explorerChart()->regionSeries(SaleCharge::Minimum)->isVisible());

        // The user unticks the maximum on the Variables tab.
        QVERIFY(app.backToMain());
        press(Qt::Key_1, Qt::ControlModifier);
        QTest::mouseClick(app.find("ChkMax"), Qt::LeftButton);
        const FeeSettings noMaximum = test::rateWithoutMaximum();
        QCOMPARE(markerX(explorer, MarkerKind::BreakEven),
            solverPrice(noMaximum, "1000", "5", breakEven));
        QCOMPARE(markerX(explorer, MarkerKind::BreakEven), 5.127);
        QCOMPARE(markerX(explorer, MarkerKind::Estimate), 5.126);
        QCOMPARE(explorer->explorerChart()->markerSeries(MarkerKind::Estimate)->name(),
            QStringLiteral("Report's estimate £5.126"));
        QCOMPARE(part<QLabel>(explorer, "lblExactBreakEven")->text(), QStringLiteral("£5.127"));
        QCOMPARE(part<QLabel>(explorer, "lblReportEstimate")->text(), QStringLiteral("£5.126"));
        QVERIFY(!explorer->explorerChart()->regionSeries(SaleCharge::Maximum)->isVisible());
        QCOMPARE(pointsOf(explorer->explorerChart()->curveSeries()),
            reportCurve(noMaximum, u"1000"_qs, u"5"_qs, 2500, 7500, 3));

        // A selling price typed in the trade panel moves its marker.
        press(Qt::Key_2, Qt::ControlModifier);
        app.retype("txtSelling", QStringLiteral("6.5"));
        QCOMPARE(markerX(explorer, MarkerKind::Selling), 6.5);
        QCOMPARE(part<QLabel>(explorer, "lblSellingPrice")->text(), QStringLiteral("£6.500"));
    }

    // The target boxes keep what is typed; a text that is no number is
    // named under its box and sets no target. Each answer is the solver's
    // price, drawn as a marker, or "none up to 2147483.647". A paste keeps
    // its first line.
    void targetBoxes()
    {
        ExplorerFixture app;
        app.start();
        ExplorerWindow *explorer = app.openOn("1000", "5", "6");
        QVERIFY(explorer);
        const FeeSettings fees = test::defaultSchedule();
        auto *profit = part<QLineEdit>(explorer, "txtTargetProfit");
        auto *margin = part<QLineEdit>(explorer, "txtTargetMargin");
        auto *profitPrice = part<QLabel>(explorer, "lblTargetProfitPrice");
        auto *marginPrice = part<QLabel>(explorer, "lblTargetMarginPrice");

        press(Qt::Key_P, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), profit);
        type(QStringLiteral("12,5"));
        QCOMPARE(profit->text(), QStringLiteral("12,5"));
        QCOMPARE(profitPrice->text(), QStringLiteral("Not a number: 12,5"));
        QCOMPARE(markerX(explorer, MarkerKind::TargetProfit), -1.0);
        press(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("1000"));
        QCOMPARE(profit->text(), QStringLiteral("1000"));
        const double profitAt = solverPrice(fees, "1000", "5", { TargetKind::Profit, 1000 });
        QCOMPARE(profitAt, 6.105);
        QCOMPARE(profitPrice->text(), QStringLiteral("£6.105"));
        QCOMPARE(markerX(explorer, MarkerKind::TargetProfit), profitAt);
        QCOMPARE(explorer->explorerChart()->markerSeries(MarkerKind::TargetProfit)->name(),
            QStringLiteral("Target profit £6.105"));

        press(Qt::Key_M, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), margin);
        type(QStringLiteral("-2.5%"));
        QCOMPARE(margin->text(), QStringLiteral("-2.5%"));
        QCOMPARE(marginPrice->text(), QStringLiteral("Not a number: -2.5%"));
        QCOMPARE(markerX(explorer, MarkerKind::TargetMargin), -1.0);
        press(Qt::Key_Backspace);
        QCOMPARE(margin->text(), QStringLiteral("-2.5"));
        const double marginAt = solverPrice(fees, "1000", "5", { TargetKind::Margin, -2.5 });
        QCOMPARE(marginAt, 4.979);
        QCOMPARE(marginPrice->text(), QStringLiteral("£4.979"));
        QCOMPARE(markerX(explorer, MarkerKind::TargetMargin), marginAt);

        // A margin no price reaches (at 2147483.647 it is some 4 million per
        // cent); the marker goes, the profit's stays.
        press(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("99999999"));
        QCOMPARE(marginPrice->text(), QStringLiteral("none up to 2147483.647"));
        QCOMPARE(markerX(explorer, MarkerKind::TargetMargin), -1.0);
        QCOMPARE(markerX(explorer, MarkerKind::TargetProfit), profitAt);
        // An emptied box sets no target.
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Delete);
        QCOMPARE(marginPrice->text(), QString());

        // "60" and a line end, pasted: the first line.
        QGuiApplication::clipboard()->setText(QStringLiteral("60\n"));
        press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(margin->text(), QStringLiteral("60"));
        QCOMPARE(marginPrice->text(),
            QStringLiteral("\u00A3")
                + QString::number(
                    solverPrice(fees, "1000", "5", { TargetKind::Margin, 60 }), 'f', 3));
    }

    // A trade that cannot be calculated: the chart gives way to the messages
    // in words, and nothing of the last curve stays, nor what Copy data
    // said beside its greyed-out button; typing the units back brings the
    // chart back.
    void invalidTradeShowsItsMessages()
    {
        ExplorerFixture app;
        app.start();
        ExplorerWindow *explorer = app.openOn("1000", "5", "6");
        QVERIFY(explorer);
        QVERIFY(!explorer->explorerChart()->curveSeries().empty());
        auto *stack = part<QStackedWidget>(explorer, "stkChart");
        auto *problem = part<QLabel>(explorer, "lblProblem");
        auto *status = part<QLabel>(explorer, "lblExportStatus");
        press(Qt::Key_C, Qt::AltModifier);
        QTRY_COMPARE(status->text(), u"Copied the figures at 1667 prices as CSV"_qs);

        QVERIFY(app.backToMain());
        press(Qt::Key_2, Qt::ControlModifier);
        app.retype("txtunits", QString());
        press(Qt::Key_Delete);
        QCOMPARE(stack->currentWidget(), problem);
        QVERIFY(problem->isVisible());
        QVERIFY(!explorer->chartView()->isVisible());
        QCOMPARE(problem->text(),
            QStringLiteral("Nothing to draw until the trade can be calculated (the selling price "
                           "aside):\nError001: Must enter a positive number of units"));
        QVERIFY(explorer->explorerChart()->curveSeries().empty());
        QVERIFY(!part<QPushButton>(explorer, "cmdCopyData")->isEnabled());
        QCOMPARE(status->text(), QString());

        // A failing schedule as well: both lists of broken rules.
        press(Qt::Key_1, Qt::ControlModifier);
        app.retype("txtMin", QStringLiteral("-1"));
        QCOMPARE(problem->text(),
            QStringLiteral("Nothing to draw until the trade can be calculated (the selling price "
                           "aside):\nError001: Must enter a positive number of units\n"
                           "Error005: Minimum commission cannot be negative"));
        app.retype("txtMin", QStringLiteral("11.99"));
        press(Qt::Key_2, Qt::ControlModifier);
        app.retype("txtunits", QStringLiteral("1000"));
        QCOMPARE(stack->currentWidget(), explorer->chartView());
        QCOMPARE(pointsOf(explorer->explorerChart()->curveSeries()),
            reportCurve(test::defaultSchedule(), u"1000"_qs, u"5"_qs, 2500, 7500, 3));
    }

    // The arrow keys move a cursor from point to point of the sweep, and the
    // readout below the chart gives the engine's figures there to the penny;
    // a screen reader reads the same as the chart's description. The first
    // key puts it on the selling price and End on To, though the sweep's
    // prices (2.5, 2.503, ...) pass them by.
    void keyboardCursorAndReadout_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("readout");
        QTest::newRow("first arrow") << QList<int> { Qt::Key_Right }
                                     << u"Selling price £6.000, Net profit £895.02, Margin "
                                        "17.67%, Fees £104.98, Amount recovered £5960.01"_qs;
        QTest::newRow("then right") << QList<int> { Qt::Key_Right, Qt::Key_Right }
                                    << u"Selling price £6.001, Net profit £896.02, Margin "
                                       "17.69%, Fees £104.98, Amount recovered £5961.01"_qs;
        QTest::newRow("then left") << QList<int> { Qt::Key_Right, Qt::Key_Left }
                                   << u"Selling price £5.998, Net profit £893.02, Margin "
                                      "17.63%, Fees £104.98, Amount recovered £5958.01"_qs;
        // 2.5: a sale of 2500 pays 1 % on it, 25.00, and loses 2589.99.
        QTest::newRow("home") << QList<int> { Qt::Key_Home }
                              << u"Selling price £2.500, Net profit -£2589.99, Margin "
                                 "-51.14%, Fees £89.99, Amount recovered £2475.00"_qs;
        // Page Down: a tenth of the 1667 points on, 166 of them, from the
        // price of the sweep below 6, 5.998.
        QTest::newRow("page down") << QList<int> { Qt::Key_Right, Qt::Key_PageDown }
                                   << u"Selling price £6.496, Net profit £1391.02, Margin "
                                      "27.46%, Fees £104.98, Amount recovered £6456.01"_qs;
        QTest::newRow("end: To") << QList<int> { Qt::Key_End }
                                 << u"Selling price £7.500, Net profit £2395.02, Margin 47.29%, "
                                    "Fees £104.98, Amount recovered £7460.01"_qs;
        // The last price of the sweep, 2.5 + 1666 * 0.003, is 7.498.
        QTest::newRow("end, then left twice")
            << QList<int> { Qt::Key_End, Qt::Key_Left, Qt::Key_Left }
            << u"Selling price £7.495, Net profit £2390.02, Margin 47.19%, Fees £104.98, "
               "Amount recovered £7455.01"_qs;
    }

    void keyboardCursorAndReadout()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, readout);
        ExplorerFixture app;
        app.start();
        ExplorerWindow *explorer = app.openOn("1000", "5", "6");
        QVERIFY(explorer);
        auto *label = part<QLabel>(explorer, "lblReadout");
        QCOMPARE(label->text(),
            QStringLiteral("Point at the chart, or press an arrow key there, to read the figures "
                           "at a price."));
        QVERIFY(!explorer->explorerChart()->cursorSeries()->isVisible());
        for (int key : keys)
            press(key);
        QCOMPARE(explorer->chartView()->accessibleDescription(), readout);
        // The same figures, their values in bold, spaced apart.
        QString shown = QTextDocumentFragment::fromHtml(label->text()).toPlainText();
        QCOMPARE(shown.replace(QChar(0xA0), QLatin1Char(' ')).simplified(),
            QString(readout).remove(QLatin1Char(',')));
        const double x = readout.mid(15, 5).toDouble();
        QVERIFY(explorer->explorerChart()->cursorSeries()->isVisible());
        QCOMPARE(explorer->explorerChart()->cursorSeries()->at(0).x(), x);
    }

    // The pointer over the chart reads the point under it; the wheel zooms
    // around the pointer, which keeps its price, and the range boxes follow.
    void pointerReadsAndWheelZooms()
    {
        ExplorerFixture app;
        app.start();
        ExplorerWindow *explorer = app.openOn("1000", "5", "6");
        QVERIFY(explorer);
        QChart *chart = explorer->chart();
        QWidget *viewport = explorer->chartView()->viewport();
        const QPointF at = chart->mapToPosition(QPointF(4.0, 0));
        // The pointer moved over the chart (QTest::mouseMove only moves the
        // desktop's cursor, which the offscreen desktop does not report).
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        const double pointed = chart->mapToValue(at).x();
        // The point of the sweep nearest the pointer: 2.5 + 3 thousandths at a time.
        const int k = 2500 + 3 * int(std::lround((pointed * 1000 - 2500) / 3));
        QTRY_VERIFY2(explorer->chartView()->accessibleDescription().startsWith(
                         QStringLiteral("Selling price £%1,").arg(k / 1000.0, 0, 'f', 3)),
            qPrintable(explorer->chartView()->accessibleDescription()));

        QWheelEvent notch(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &notch);
        // A fifth narrower on either side of the pointer.
        const double from = part<QLineEdit>(explorer, "txtFrom")->text().toDouble();
        const double to = part<QLineEdit>(explorer, "txtTo")->text().toDouble();
        QVERIFY(std::abs(to - from - 4.0) <= 0.002);
        QVERIFY(std::abs((pointed - from) - (pointed - 2.5) * 0.8) <= 0.002);
        QCOMPARE(explorer->chart()->axes(Qt::Horizontal).size(), 1);
        QCOMPARE(pointsOf(explorer->explorerChart()->curveSeries()).first().x(), from);
        QVERIFY(std::abs(chart->mapToValue(at).x() - pointed) <= 0.002);

        // "Default range" (Alt+D) goes back.
        press(Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE(part<QLineEdit>(explorer, "txtFrom")->text(), QStringLiteral("2.5"));
        QCOMPARE(part<QLineEdit>(explorer, "txtTo")->text(), QStringLiteral("7.5"));

        // On the chart (Alt+N), + halves the range around the cursor and -
        // doubles it again.
        press(Qt::Key_N, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), explorer->chartView());
        press(Qt::Key_End); // the cursor at To, 7.5
        press(Qt::Key_Plus);
        QCOMPARE(part<QLineEdit>(explorer, "txtFrom")->text(), QStringLiteral("5"));
        QCOMPARE(part<QLineEdit>(explorer, "txtTo")->text(), QStringLiteral("7.5"));
        QVERIFY(explorer->chartView()->accessibleDescription().startsWith(
            QStringLiteral("Selling price £7.500,")));
        press(Qt::Key_Minus);
        QCOMPARE(part<QLineEdit>(explorer, "txtFrom")->text(), QStringLiteral("2.5"));
        QCOMPARE(part<QLineEdit>(explorer, "txtTo")->text(), QStringLiteral("7.5"));
    }

    // "From" and "To" set the range; a To not above From leaves the chart as
    // it was and says why. "Copy data" then gives what tarnwick-calc --sweep
    // prints for the chart's prices, byte for byte.
    void rangeBoxesAndCopyData()
    {
        ExplorerFixture app;
        app.start();
        ExplorerWindow *explorer = app.openOn("1000", "10", "10");
        QVERIFY(explorer);
        press(Qt::Key_F, Qt::AltModifier);
        type(QStringLiteral("9.998"));
        press(Qt::Key_T, Qt::AltModifier);
        type(QStringLiteral("1"));
        QCOMPARE(part<QLabel>(explorer, "lblRangeNote")->text(),
            QStringLiteral("To must be above From"));
        // A text that is no number: the box keeps it, the range stays.
        const PriceRange before = explorer->model().range();
        type(QStringLiteral("e308"));
        QCOMPARE(part<QLineEdit>(explorer, "txtTo")->text(), QStringLiteral("1e308"));
        QCOMPARE(part<QLabel>(explorer, "lblRangeNote")->text(),
            QStringLiteral("To is not a number: 1e308"));
        QCOMPARE(explorer->model().range(), before);
        for (int i = 0; i < 4; ++i)
            press(Qt::Key_Backspace);
        type(QStringLiteral("0.002"));
        QCOMPARE(part<QLabel>(explorer, "lblRangeNote")->text(), QString());
        QCOMPARE(pointsOf(explorer->explorerChart()->curveSeries()),
            reportCurve(test::defaultSchedule(), u"1000"_qs, u"10"_qs, 9998, 10002, 1));

        QGuiApplication::clipboard()->clear();
        press(Qt::Key_C, Qt::AltModifier);
        QTRY_COMPARE(QGuiApplication::clipboard()->text(),
            QStringLiteral(
                "units,purchase,selling,amount_risked,breakeven,repurchase,fees,levy,"
                "commission,commission_purchase,commission_sale,stamp_duty,recovered,"
                "margin_pct,net_profit,errors\n"
                "1000,10,9.998,10090,10.13,9.869,130,0,80,40,40,50,9958,-1,-132,\n"
                "1000,10,9.999,10090,10.13,9.87,130,0,80,40,40,50,9959,-1,-131,\n"
                "1000,10,10,10090,10.13,9.871,130,0,80,40,40,50,9960,-1,-130,\n"
                "1000,10,10.001,10090,10.13,9.871,130,0.25,80,40,40,50,9961,-1,-129,\n"
                "1000,10,10.002,10090,10.13,9.872,130,0.25,80,40,40,50,9962,-1,-128,\n"));
        QCOMPARE(part<QLabel>(explorer, "lblExportStatus")->text(),
            QStringLiteral("Copied the figures at 5 prices as CSV"));
    }

    // "Save image..." asks the desktop's file dialog and writes the chart as
    // a PNG of the chart's size.
    void saveImage()
    {
        ExplorerFixture app;
        app.start();
        ExplorerWindow *explorer = app.openOn("1000", "5", "6");
        QVERIFY(explorer);
        const QString path = app.dir.filePath(QStringLiteral("profit.png"));
        app.fake.fileAnswers = { path };
        press(Qt::Key_I, Qt::AltModifier);
        QTRY_VERIFY(QFile::exists(path));
        QCOMPARE(app.fake.fileQuestions.size(), 1);
        QCOMPARE(app.fake.fileQuestions[0].title, QStringLiteral("Save image"));
        QCOMPARE(app.fake.fileQuestions[0].filters, QStringList { u"PNG images (*.png)"_qs });
        QCOMPARE(app.fake.fileQuestions[0].folder, app.dir.path());
        QImage image;
        QVERIFY(image.load(path, "PNG"));
        QCOMPARE(image.deviceIndependentSize().toSize(), explorer->chartView()->size());
        QCOMPARE(part<QLabel>(explorer, "lblExportStatus")->text(),
            QStringLiteral("Image saved as ") + path);
        QVERIFY(app.fake.boxes.isEmpty());

        // The keyboard's cursor on the chart is not part of the picture.
        press(Qt::Key_N, Qt::AltModifier);
        press(Qt::Key_Right);
        QVERIFY(explorer->explorerChart()->cursorSeries()->isVisible());
        QVERIFY(
            explorer->chartView()->grab().toImage() != image.convertToFormat(QImage::Format_RGB32));
        const QString second = app.dir.filePath(QStringLiteral("cursor.png"));
        app.fake.fileAnswers = { second };
        press(Qt::Key_I, Qt::AltModifier);
        QTRY_VERIFY(QFile::exists(second));
        QImage withCursor;
        QVERIFY(withCursor.load(second, "PNG"));
        QCOMPARE(withCursor, image);
        QVERIFY(explorer->explorerChart()->cursorSeries()->isVisible());
    }

    // The legend names every region, the levy's line and the curve in full,
    // in as many rows as the chart's width needs: at the window's first
    // size and at its least, five entries (the three commissions, the levy
    // and the curve) stand whole within the chart, none over another.
    void legendEntriesWhole_data()
    {
        QTest::addColumn<bool>("least");
        QTest::newRow("first size") << false;
        QTest::newRow("least size") << true;
    }

    void legendEntriesWhole()
    {
        QFETCH(bool, least);
        ExplorerFixture app;
        app.start();
        ExplorerWindow *explorer = app.openOn("1000", "5", "6");
        QVERIFY(explorer);
        if (least)
            explorer->resize(explorer->minimumSizeHint());
        press(Qt::Key_F, Qt::AltModifier);
        type(QStringLiteral("0.5"));
        press(Qt::Key_T, Qt::AltModifier);
        type(QStringLiteral("12"));
        QTRY_COMPARE(explorer->chart()->size().toSize(), explorer->chartView()->viewport()->size());

        QStringList names;
        QList<QRectF> places;
        const QRectF chart = explorer->chart()->rect();
        for (QGraphicsSimpleTextItem *entry : explorer->explorerChart()->legendLabels()) {
            names.append(entry->text());
            const QRectF place = entry->mapRectToItem(explorer->chart(), entry->boundingRect());
            QVERIFY2(chart.contains(place), qPrintable(entry->text()));
            // Below the plot and its prices.
            QVERIFY2(
                place.top() > explorer->chart()->plotArea().bottom(), qPrintable(entry->text()));
            for (const QRectF &other : places)
                QVERIFY2(!other.intersects(place), qPrintable(entry->text()));
            places.append(place);
        }
        QCOMPARE(names,
            (QStringList { u"Minimum commission £11.99"_qs, u"Commission at 1.00%"_qs,
                u"Maximum commission £39.99"_qs, u"Levy from here: sale worth over 10000"_qs,
                u"Net profit"_qs }));
        if (least)
            QVERIFY(places.first().top() < places.last().top()); // more than one row
    }

    // No marker's label lies over another, nor across a line where it runs
    // (its own included), nor outside the plot over the axis's figures; the
    // levy's line stops below the labels that lie across it. The crowded
    // case: 10000 units at 1, from 0.995 to 1.02, where the break-evens
    // (1.013 and 1.014) stand a thousandth apart, the selling price (1.000)
    // next to the levy's line (1.001), and both targets between. The narrow
    // case: the window at its least size, where the break-even's label has
    // room neither left nor right of its line.
    void markerLabelsClearOfEachOther_data()
    {
        QTest::addColumn<QString>("units");
        QTest::addColumn<QString>("purchase");
        QTest::addColumn<QString>("selling");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("profit");
        QTest::addColumn<QString>("margin");
        QTest::addColumn<bool>("least");
        QTest::addColumn<int>("markers");
        QTest::newRow("crowded: 10000 at 1, 0.995 to 1.02, both targets")
            << u"10000"_qs << u"1"_qs << u"1"_qs << u"0.995"_qs << u"1.02"_qs << u"50"_qs
            << u"0.3"_qs << false << 5;
        QTest::newRow("least size: 1000 at 5 selling at 6, 0.5 to 12")
            << u"1000"_qs << u"5"_qs << u"6"_qs << u"0.5"_qs << u"12"_qs << QString() << QString()
            << true << 2;
    }

    void markerLabelsClearOfEachOther()
    {
        QFETCH(QString, units);
        QFETCH(QString, purchase);
        QFETCH(QString, selling);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, profit);
        QFETCH(QString, margin);
        QFETCH(bool, least);
        QFETCH(int, markers);
        ExplorerFixture app;
        app.start();
        ExplorerWindow *explorer = app.openOn(units.toUtf8().constData(),
            purchase.toUtf8().constData(), selling.toUtf8().constData());
        QVERIFY(explorer);
        if (least)
            explorer->resize(explorer->minimumSizeHint());
        press(Qt::Key_F, Qt::AltModifier);
        type(from);
        press(Qt::Key_T, Qt::AltModifier);
        type(to);
        press(Qt::Key_P, Qt::AltModifier);
        type(profit);
        press(Qt::Key_M, Qt::AltModifier);
        type(margin);
        QTRY_COMPARE(explorer->chart()->size().toSize(), explorer->chartView()->viewport()->size());
        ExplorerChart *chart = explorer->explorerChart();
        QList<QLineSeries *> lines { chart->levySeries() };
        QList<QRectF> labels;
        for (const MarkerKind kind : { MarkerKind::BreakEven, MarkerKind::Estimate,
                 MarkerKind::Selling, MarkerKind::TargetProfit, MarkerKind::TargetMargin }) {
            if (markerX(explorer, kind) < 0)
                continue;
            lines.append(chart->markerSeries(kind));
            QGraphicsSimpleTextItem *label = chart->markerLabel(kind);
            labels.append(label->mapRectToItem(explorer->chart(), label->boundingRect()));
        }
        QCOMPARE(labels.size(), markers);
        QVERIFY(chart->levySeries()->isVisible());
        const QRectF plot = explorer->chart()->plotArea();
        for (qsizetype i = 0; i < labels.size(); ++i) {
            QVERIFY2(plot.contains(labels[i]),
                qPrintable(QStringLiteral("label %1 at %2 to %3, the plot %4 to %5")
                               .arg(i)
                               .arg(labels[i].left())
                               .arg(labels[i].right())
                               .arg(plot.left())
                               .arg(plot.right())));
            for (qsizetype k = 0; k < labels.size(); ++k)
                QVERIFY2(k == i || !labels[i].intersects(labels[k]),
                    qPrintable(QStringLiteral("labels %1 and %2").arg(i).arg(k)));
            // Each line as drawn, from the bottom of the plot to its top end.
            for (qsizetype k = 0; k < lines.size(); ++k) {
                const QPointF bottom = explorer->chart()->mapToPosition(lines[k]->at(0), lines[k]);
                const QPointF top = explorer->chart()->mapToPosition(lines[k]->at(1), lines[k]);
                const bool across = labels[i].left() < top.x() && top.x() < labels[i].right()
                    && top.y() < labels[i].bottom() && labels[i].top() < bottom.y();
                QVERIFY2(
                    !across, qPrintable(QStringLiteral("label %1 across line %2").arg(i).arg(k)));
            }
        }
    }

    // Where the levy's line meets another line, both show: the dashed levy
    // over the selling price's, here both at 1.001.
    void levyLineShowsWhereItMeetsAnother()
    {
        ExplorerFixture app;
        app.start();
        ExplorerWindow *explorer = app.openOn("10000", "1", "1.001");
        QVERIFY(explorer);
        press(Qt::Key_F, Qt::AltModifier);
        type(QStringLiteral("0.995"));
        press(Qt::Key_T, Qt::AltModifier);
        type(QStringLiteral("1.02"));
        ExplorerChart *chart = explorer->explorerChart();
        QCOMPARE(markerX(explorer, MarkerKind::Selling), 1.001);
        QCOMPARE(chart->levySeries()->at(0).x(), 1.001);
        const QColor levy = chart->levySeries()->pen().color();
        const QColor selling = chart->markerSeries(MarkerKind::Selling)->pen().color();
        const QImage shown = explorer->chartView()->grab().toImage();
        const qreal scale = shown.devicePixelRatio();
        const QPointF at = explorer->chart()->mapToPosition(QPointF(1.001, 0), chart->levySeries());
        const QRectF plot = explorer->chart()->plotArea();
        int levySeen = 0;
        int sellingSeen = 0;
        // Down the middle of the plot, where no label stands.
        for (qreal y = plot.center().y(); y < plot.bottom() - 2; y += 1) {
            const QColor pixel = shown.pixelColor(QPoint(int(at.x() * scale), int(y * scale)));
            levySeen += pixel == levy ? 1 : 0;
            sellingSeen += pixel == selling ? 1 : 0;
        }
        QVERIFY2(levySeen > 10, qPrintable(QString::number(levySeen)));
        QVERIFY2(sellingSeen > 10, qPrintable(QString::number(sellingSeen)));
    }

    // A dark desktop theme, chosen while the window is open: the chart takes
    // the palette's colours, and every line and label stays readable on it
    // (4.5 : 1); back to the light theme, it follows again.
    void followsADarkDesktop()
    {
        ExplorerFixture app;
        app.start();
        ExplorerWindow *explorer = app.openOn("1000", "5", "6");
        QVERIFY(explorer);
        const QPalette before = QApplication::palette();
        struct Restore
        {
            QPalette palette;
            ~Restore() { QApplication::setPalette(palette); }
        } restore { before };
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(53, 53, 53));
        dark.setColor(QPalette::WindowText, Qt::white);
        dark.setColor(QPalette::Base, QColor(42, 42, 42));
        dark.setColor(QPalette::Text, Qt::white);
        QApplication::setPalette(dark);

        QChart *chart = explorer->chart();
        const QColor base(42, 42, 42);
        QTRY_COMPARE(chart->backgroundBrush().color(), base);
        auto *axisX = qobject_cast<QValueAxis *>(chart->axes(Qt::Horizontal).constFirst());
        QCOMPARE(axisX->labelsColor(), QColor(Qt::white));
        for (QGraphicsSimpleTextItem *entry : explorer->explorerChart()->legendLabels())
            QCOMPARE(entry->brush().color(), QColor(Qt::white));
        QList<QLineSeries *> lines { explorer->explorerChart()->curveSeries().front(),
            explorer->explorerChart()->markerSeries(MarkerKind::BreakEven),
            explorer->explorerChart()->markerSeries(MarkerKind::Selling),
            explorer->explorerChart()->levySeries() };
        for (QLineSeries *line : lines)
            QVERIFY2(contrastRatio(line->pen().color(), base) >= 4.5, qPrintable(line->name()));

        QApplication::setPalette(before);
        QTRY_COMPARE(chart->backgroundBrush().color(), before.color(QPalette::Base));
        QVERIFY(contrastRatio(explorer->explorerChart()->curveSeries().front()->pen().color(),
                    before.color(QPalette::Base))
            >= 4.5);
    }

    // Tab reaches every control in reading order and comes back round; each
    // has a name a screen reader reads.
    void everyControlReachableAndNamed()
    {
        ExplorerFixture app;
        app.start();
        ExplorerWindow *explorer = app.openOn("1000", "5", "6");
        QVERIFY(explorer);
        QStringList order;
        QStringList names;
        for (int i = 0; i < 12; ++i) {
            order.append(test::focusName());
            names.append(accessibleName(QApplication::focusWidget()));
            press(Qt::Key_Tab);
        }
        order.append(test::focusName());
        QCOMPARE(order,
            (QStringList { u"chartView"_qs, u"txtTargetProfit"_qs, u"txtTargetMargin"_qs,
                u"cmdSaveImage"_qs, u"cmdCopyData"_qs, u"cmdClose"_qs, u"txtTradeUnits"_qs,
                u"txtTradePurchase"_qs, u"txtTradeSelling"_qs, u"txtFrom"_qs, u"txtTo"_qs,
                u"cmdDefaultRange"_qs, u"chartView"_qs }));
        QCOMPARE(names,
            (QStringList { u"Net profit chart"_qs, u"Target profit"_qs, u"Target margin %"_qs,
                u"Save image..."_qs, u"Copy data"_qs, u"Close"_qs, u"Units"_qs, u"Purchase"_qs,
                u"Selling"_qs, u"From price"_qs, u"To price"_qs, u"Default range"_qs }));
        // The readout and the answers are read too, with their figures.
        QCOMPARE(accessibleName(part(explorer, "lblReadout")),
            u"Figures at the cursor: Point at the chart, or press an arrow key there, to read "
            "the figures at a price."_qs);
        QCOMPARE(
            accessibleName(part(explorer, "lblExactBreakEven")), u"Exact break-even £5.105"_qs);
        QCOMPARE(accessibleName(part(explorer, "lblTargetProfitPrice")),
            u"Price for the target profit"_qs);
    }
};

QTEST_MAIN(TestExplorerWindow)
#include "test_explorer_window.moc"
