// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/explorer/explorer_model.h"
#include "gui/common/tool_window.h"

#include <array>
#include <vector>

// The chart's classes stay out of this header: the main window includes it,
// and nothing of Qt Charts is made before the window first opens.
class QAreaSeries;
class QChart;
class QChartView;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QLabel;
class QLineSeries;
class QPushButton;
class QScatterSeries;
class QStackedWidget;
class QValueAxis;
class QXYSeries;

namespace tarnwick {

struct Platform;
class MainWindowModel;
class TextBox;

// The chart's view, which takes the keys and the pointer (explorer_window.cpp).
class ExplorerChartView;

// "Sell &price explorer...": net profit over a range of selling prices for
// the trade and the schedule of the main window, followed live. It shows its
// ExplorerModel and forwards the user's events to it; the rules are there.
// A tool window beside the main window.
class ExplorerWindow final : public ToolWindow
{
    Q_OBJECT

public:
    ExplorerWindow(MainWindowModel &source, Platform &platform, QWidget *parent);
    ~ExplorerWindow() override;

    const ExplorerModel &model() const { return m_model; }

    // What a test looks at: the chart and its series.
    QChart *chart() const { return m_chart; }
    QChartView *chartView() const;
    // The curve's stretches that hold points, in order.
    std::vector<QLineSeries *> curveSeries() const;
    // A marker's vertical line; hidden when the model has no such marker.
    QLineSeries *markerSeries(MarkerKind kind) const;
    QLineSeries *levySeries() const { return m_levy; }
    QAreaSeries *regionSeries(SaleCharge charge) const;
    QLineSeries *cursorSeries() const { return m_cursorLine; }

protected:
    QSize openingSize() const override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildChart();
    void follow();
    void refresh();
    void refreshChart();
    void refreshCursor();
    void placeMarkerLabels();
    void applyColours();
    void rangeEdited();
    void saveImage();
    void copyData();

    MainWindowModel &m_source;
    Platform &m_platform;
    ExplorerModel m_model;

    TextBox *m_from = nullptr;
    TextBox *m_to = nullptr;
    QPushButton *m_defaultRange = nullptr;
    QLabel *m_rangeNote = nullptr;
    QStackedWidget *m_stack = nullptr;
    ExplorerChartView *m_view = nullptr;
    QLabel *m_problem = nullptr;
    QLabel *m_breakEven = nullptr;
    QLabel *m_estimate = nullptr;
    QLabel *m_selling = nullptr;
    TextBox *m_targetProfit = nullptr;
    TextBox *m_targetMargin = nullptr;
    QLabel *m_targetProfitAnswer = nullptr;
    QLabel *m_targetMarginAnswer = nullptr;
    QLabel *m_readout = nullptr;
    QPushButton *m_saveImage = nullptr;
    QPushButton *m_copyData = nullptr;
    QLabel *m_status = nullptr;

    QChart *m_chart = nullptr;
    QValueAxis *m_axisX = nullptr;
    QValueAxis *m_axisY = nullptr;
    std::array<QAreaSeries *, 4> m_regions {};
    QLineSeries *m_zero = nullptr;
    QLineSeries *m_levy = nullptr;
    std::array<QLineSeries *, 5> m_markers {};
    std::array<QGraphicsSimpleTextItem *, 5> m_markerLabels {};
    std::array<QGraphicsRectItem *, 5> m_markerPatches {};
    std::vector<QLineSeries *> m_curves;
    QLineSeries *m_cursorLine = nullptr;
    QScatterSeries *m_cursorDot = nullptr;
};

} // namespace tarnwick
