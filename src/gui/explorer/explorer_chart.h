// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/explorer/explorer_model.h"

#include <QtCharts/QChartView>

#include <array>
#include <functional>
#include <vector>

class QAbstractGraphicsShapeItem;
class QAreaSeries;
class QGraphicsLineItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace tarnwick {

// The sell price explorer's chart: net profit over the range, the commission
// regions, the levy's line, the markers with their labels, the cursor and a
// legend that wraps into rows. It draws what its window's ExplorerModel
// holds, where chart_layout.h says, and tells the window what the user does:
// the arrow keys (and Home, End, Page Up, Page Down) move the cursor, + and
// - zoom around it, the wheel zooms around the pointer, and the pointer puts
// the cursor under it.
class ExplorerChart final : public QChartView
{
public:
    explicit ExplorerChart(QWidget *parent);

    // The model's chart, cursor included; the model can be charted.
    void showChart(const ExplorerModel &model);
    // The model's cursor, or none.
    void showCursor(const ExplorerModel &model);
    // No curve, while the model cannot be charted.
    void clearCurve();
    // The chart as "Save image..." saves it: without the cursor.
    QPixmap picture();

    std::function<void(double price)> pointed;
    std::function<void(double price, double factor)> zoomed;
    std::function<void(CursorMove move)> moved;
    std::function<void(double factor)> zoomKey;

    // What a test looks at.
    // The curve's stretches that hold points, in order.
    std::vector<QLineSeries *> curveSeries() const;
    // A marker's line, up to its label; hidden when the model has no such
    // marker.
    QLineSeries *markerSeries(MarkerKind kind) const;
    QGraphicsSimpleTextItem *markerLabel(MarkerKind kind) const;
    QLineSeries *levySeries() const { return m_levy; }
    QAreaSeries *regionSeries(SaleCharge charge) const;
    QLineSeries *cursorSeries() const { return m_cursorLine; }
    // The legend's words, one for each entry shown, in order.
    std::vector<QGraphicsSimpleTextItem *> legendLabels() const;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // An entry of the legend: its swatch (a patch of a region's colour, or
    // a stretch of a line) and its words.
    struct LegendEntry
    {
        QGraphicsRectItem *patch = nullptr;
        QGraphicsLineItem *line = nullptr;
        QGraphicsSimpleTextItem *text = nullptr;
    };

    void applyColours();
    void placeLabels();
    void placeLegend();
    void showLegendEntry(LegendEntry &entry, const QString &text, bool shown);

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
    // The regions', the levy's and the curve's entries, in that order.
    std::array<LegendEntry, 6> m_legend {};
    // Where the markers stand, and where the levy's line does, in prices.
    std::array<std::optional<double>, 5> m_markerPrices {};
    std::optional<double> m_levyPrice;
};

} // namespace tarnwick
