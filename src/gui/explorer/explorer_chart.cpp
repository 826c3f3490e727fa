// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/explorer/explorer_chart.h"

#include "core/explorer/chart_axes.h"
#include "core/explorer/chart_layout.h"
#include "gui/common/look.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>

namespace tarnwick {

namespace {

// The designed hues; each is drawn as readableOn makes it on the palette's
// base colour, so that a dark desktop keeps the chart readable.
QColor curveHue()
{
    return QColor(0, 84, 166);
}

// BreakEven and Estimate share one hue and differ only by markerStyle's dash; TargetMargin, and
// any value the switch does not name, gets the final hue.
QColor markerHue(MarkerKind kind)
{
    switch (kind) {
    case MarkerKind::BreakEven:
    case MarkerKind::Estimate:
        return QColor(0, 128, 0);
    case MarkerKind::Selling:
        return QColor(190, 80, 0);
    case MarkerKind::TargetProfit:
        return QColor(128, 0, 170);
    case MarkerKind::TargetMargin:
        break;
    }
    return QColor(170, 0, 100);
}

// Only Estimate and TargetMargin are broken lines; every other kind is drawn solid.
Qt::PenStyle markerStyle(MarkerKind kind)
{
    switch (kind) {
    case MarkerKind::Estimate:
        return Qt::DashLine;
    case MarkerKind::TargetMargin:
        return Qt::DashDotLine;
    default:
        break;
    }
    return Qt::SolidLine;
}

QColor levyHue()
{
    return QColor(200, 0, 0);
}

// FlatFee shares the final hue with None; None is never drawn, because the charges array below
// leaves it out.
QColor regionHue(SaleCharge charge)
{
    switch (charge) {
    case SaleCharge::Minimum:
        return QColor(70, 130, 255);
    case SaleCharge::Rate:
        return QColor(40, 180, 70);
    case SaleCharge::Maximum:
        return QColor(255, 160, 0);
    case SaleCharge::FlatFee:
    case SaleCharge::None:
        break;
    }
    return QColor(170, 90, 230);
}

// The position in this array is the index into m_regions and the first four legend entries.
// regionSeries instead indexes by the enum's numeric value, so it finds the right region only
// while this order matches SaleCharge's values.
constexpr std::array<SaleCharge, 4> charges
    = { SaleCharge::Minimum, SaleCharge::Rate, SaleCharge::Maximum, SaleCharge::FlatFee };
// markerSeries and markerLabel cast a MarkerKind straight to an index into arrays of this size,
// with no bounds check, so this order must follow the enum's values.
constexpr std::array<MarkerKind, 5> markerKinds = { MarkerKind::BreakEven, MarkerKind::Estimate,
    MarkerKind::Selling, MarkerKind::TargetProfit, MarkerKind::TargetMargin };
// The legend's entries: the regions', then the levy's, then the curve's.
constexpr std::size_t levyEntry = 4;
// The entries at these two indexes are past charges.size(), so the constructor gives them lines,
// not patches; applyColours depends on that when it calls line->setPen on both.
constexpr std::size_t curveEntry = 5;

// Qt's own legend, which cuts its entries short where they do not fit in
// one row, is never shown: the chart draws a legend of its own.
void showSeries(QAbstractSeries *series, bool shown)
{
    series->setVisible(shown);
}

// The margin round the chart, and the space between the lines of a label's
// words and of the legend's rows.
constexpr int chartMargin = 6;
constexpr double rowSpacing = 2;
// How long a line's stretch in the legend is, and its gap to the words.
constexpr double swatchWidth = 16;
constexpr double swatchGap = 5;
constexpr double entryGap = 14;

// The prices along the bottom at the core's round steps.
void priceTicks(QValueAxis *axis, double width)
{
    // The anchor at 0 puts ticks on multiples of the step rather than counting from the range's
    // minimum. For example, two decimals give the label format "%.2f".
    const PriceTicks ticks = tarnwick::priceTicks(width);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(ticks.step);
    axis->setLabelFormat(QStringLiteral("%.") + QString::number(ticks.decimals) + QLatin1Char('f'));
}

} // namespace

// m_chart reads chart() after the base constructor has installed the new QChart, so it points at
// the view's own chart.
ExplorerChart::ExplorerChart(QWidget *parent)
    : QChartView(new QChart, parent)
    , m_chart(chart())
{
    // Strong focus lets the arrow, page and zoom keys reach keyPressEvent. Mouse tracking makes
    // mouseMoveEvent fire with no button held, so the cursor follows the pointer.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    setMinimumSize(360, 240);
    setObjectName(QStringLiteral("chartView"));
    setAccessibleName(QStringLiteral("Net profit chart"));

    m_chart->setObjectName(QStringLiteral("chart"));
    m_chart->setDropShadowEnabled(false);
    m_chart->setBackgroundRoundness(0);
    m_chart->setMargins(QMargins(chartMargin, chartMargin, chartMargin, chartMargin));
    m_chart->legend()->hide();

    m_axisX = new QValueAxis(m_chart);
    m_axisY = new QValueAxis(m_chart);
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_chart->addAxis(m_axisY, Qt::AlignLeft);
    // Qt's attachAxis needs both the series and the axes already on the chart, so add() adds the
    // series before attaching it to both axes.
    const auto add = [this](QAbstractSeries *series) {
        m_chart->addSeries(series);
        series->attachAxis(m_axisX);
        series->attachAxis(m_axisY);
    };

    // Added from the back to the front: the regions behind everything, the
    // levy's line over the markers' (dashed, so that both show where they
    // meet), the curve and the cursor in front.
    for (std::size_t i = 0; i < charges.size(); ++i) {
        // Each region is the fill between an upper and a lower line series; with no pen, only the
        // fill shows.
        m_regions[i] = new QAreaSeries(new QLineSeries(m_chart), new QLineSeries(m_chart));
        m_regions[i]->setPen(Qt::NoPen);
        add(m_regions[i]);
    }
    m_zero = new QLineSeries(m_chart);
    add(m_zero);
    for (std::size_t i = 0; i < markerKinds.size(); ++i) {
        m_markers[i] = new QLineSeries(m_chart);
        add(m_markers[i]);
        // Each label on a patch of the chart's background, so that the
        // curve does not run through its words.
        m_markerPatches[i] = new QGraphicsRectItem(m_chart);
        m_markerPatches[i]->setPen(Qt::NoPen);
        // The patch sits just below its label in z, so the words always paint over their
        // background patch.
        m_markerPatches[i]->setZValue(19);
        m_markerLabels[i] = new QGraphicsSimpleTextItem(m_chart);
        m_markerLabels[i]->setZValue(20);
    }
    m_levy = new QLineSeries(m_chart);
    m_levy->setName(ExplorerModel::levyLineName());
    add(m_levy);
    auto *curve = new QLineSeries(m_chart);
    curve->setName(QStringLiteral("Net profit"));
    add(curve);
    // m_curves starts with one series. showChart adds more when the model's curve has more pieces,
    // and each added series copies the first one's pen.
    m_curves.push_back(curve);
    m_cursorLine = new QLineSeries(m_chart);
    add(m_cursorLine);
    m_cursorDot = new QScatterSeries(m_chart);
    m_cursorDot->setMarkerSize(9);
    add(m_cursorDot);

    // Entries below charges.size() get a filled patch and the rest get a line. showLegendEntry and
    // placeLegend check which one is non-null.
    for (std::size_t i = 0; i < m_legend.size(); ++i) {
        LegendEntry &entry = m_legend[i];
        if (i < charges.size())
            entry.patch = new QGraphicsRectItem(m_chart);
        else
            entry.line = new QGraphicsLineItem(m_chart);
        entry.text = new QGraphicsSimpleTextItem(m_chart);
    }
    // The curve's entry is shown once, here, and stays shown; showChart only toggles the levy and
    // region entries.
    showLegendEntry(m_legend[curveEntry], curve->name(), true);

    // Marker labels are placed in pixels, so any change of the plot area re-lays them. placeLegend
    // can change the bottom margin, which changes the plot area and so brings placeLabels round
    // again.
    connect(m_chart, &QChart::plotAreaChanged, this, &ExplorerChart::placeLabels);
    connect(m_chart, &QChart::geometryChanged, this, &ExplorerChart::placeLegend);
    // Last, because it sets pens and brushes on every item created above.
    applyColours();
}

void ExplorerChart::mouseMoveEvent(QMouseEvent *event)
{
    // Only points over the plot move the cursor; the pixel x is mapped back to a price. The base
    // class still gets every move.
    if (m_chart->plotArea().contains(event->position()))
        pointed(m_chart->mapToValue(event->position()).x());
    QChartView::mouseMoveEvent(event);
}

void ExplorerChart::wheelEvent(QWheelEvent *event)
{
    // The vertical delta in eighths of a degree: +120 gives a factor of 0.8 and -120 gives 1.25.
    // Half a notch (60) on a fine-grained wheel gives about 0.894.
    const int eighths = event->angleDelta().y();
    // A purely horizontal scroll has no vertical delta and is left to the base view.
    if (eighths == 0) {
        QChartView::wheelEvent(event);
        return;
    }
    // A notch of the wheel is 120 eighths of a degree: each narrows the
    // range by a fifth, or widens it back.
    zoomed(m_chart->mapToValue(event->position()).x(), std::pow(0.8, eighths / 120.0));
    event->accept();
}

void ExplorerChart::keyPressEvent(QKeyEvent *event)
{
    // Left and Right step the cursor, and the page and end keys jump it. Plus and Equal both halve
    // the range and Minus doubles it. Any other key goes to the base view unaccepted.
    switch (event->key()) {
    case Qt::Key_Left:
        moved(CursorMove::Previous);
        break;
    case Qt::Key_Right:
        moved(CursorMove::Next);
        break;
    case Qt::Key_PageUp:
        moved(CursorMove::PageBack);
        break;
    case Qt::Key_PageDown:
        moved(CursorMove::PageOn);
        break;
    case Qt::Key_Home:
        moved(CursorMove::First);
        break;
    case Qt::Key_End:
        moved(CursorMove::Last);
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomKey(0.5);
        break;
    case Qt::Key_Minus:
        zoomKey(2);
        break;
    default:
        QChartView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ExplorerChart::changeEvent(QEvent *event)
{
    QChartView::changeEvent(event);
    // Colours are rebuilt from the new palette. A new font changes the size of the legend's text,
    // so the legend is laid out again.
    if (event->type() == QEvent::PaletteChange)
        applyColours();
    else if (event->type() == QEvent::FontChange)
        placeLegend();
}

// Series emptied by a shorter curve stay in m_curves, so only those that hold points are returned.
std::vector<QLineSeries *> ExplorerChart::curveSeries() const
{
    std::vector<QLineSeries *> shown;
    for (QLineSeries *s : m_curves) {
        if (s->count() > 0)
            shown.push_back(s);
    }
    return shown;
}

QLineSeries *ExplorerChart::markerSeries(MarkerKind kind) const
{
    // No bounds check: kind's value must be below markerKinds.size().
    return m_markers[static_cast<std::size_t>(kind)];
}

QGraphicsSimpleTextItem *ExplorerChart::markerLabel(MarkerKind kind) const
{
    return m_markerLabels[static_cast<std::size_t>(kind)];
}

QAreaSeries *ExplorerChart::regionSeries(SaleCharge charge) const
{
    const auto i = static_cast<std::size_t>(charge);
    // Unlike the marker lookups, this is bounds-checked: a charge whose value is past the four
    // regions gives null.
    return i < m_regions.size() ? m_regions[i] : nullptr;
}

// The texts of the visible entries, in legend order: regions, levy, curve.
std::vector<QGraphicsSimpleTextItem *> ExplorerChart::legendLabels() const
{
    std::vector<QGraphicsSimpleTextItem *> shown;
    for (const LegendEntry &entry : m_legend) {
        if (entry.text->isVisible())
            shown.push_back(entry.text);
    }
    return shown;
}

void ExplorerChart::clearCurve()
{
    // Points are removed but the series and their pens stay, ready for the next showChart.
    for (QLineSeries *s : m_curves)
        s->clear();
}

void ExplorerChart::showChart(const ExplorerModel &model)
{
    // The range is held as steps k and turned into prices with priceOf at both ends.
    const PriceRange range = model.range();
    const double xMin = priceOf(range.kFrom);
    const double xMax = priceOf(range.kTo);
    m_axisX->setRange(xMin, xMax);
    priceTicks(m_axisX, xMax - xMin);
    const QString symbol = currencySymbol(model.currency());
    // An empty symbol adds no unit; a symbol such as "$" makes the titles end in " ($)".
    const QString unit = symbol.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(symbol);
    m_axisX->setTitleText(QStringLiteral("Selling price per unit") + unit);
    m_axisY->setTitleText(QStringLiteral("Net profit") + unit);

    const auto span = model.profitSpan();
    // With no profit span the axis falls back to -1 to 1.
    double yMin = span ? span->first : -1;
    double yMax = span ? span->second : 1;
    // The padding is a twentieth of the span, but at least 0.5. A span of 0 to 100 pads to -5 to
    // 105; the fallback -1 to 1 pads to -1.5 to 1.5.
    const double pad = std::max((yMax - yMin) / 20, 0.5);
    m_axisY->setRange(yMin - pad, yMax + pad);
    m_axisY->applyNiceNumbers();
    // applyNiceNumbers may widen the range, so the final bounds are read back. The zero line, the
    // regions and the cursor all use these.
    yMin = m_axisY->min();
    yMax = m_axisY->max();
    m_axisY->setLabelFormat(axisLabelFormat(yMax - yMin));

    const auto &curve = model.curve();
    // Series are only ever added, never removed; any surplus is cleared in the loop below.
    while (m_curves.size() < curve.size()) {
        auto *more = new QLineSeries(m_chart);
        m_chart->addSeries(more);
        more->attachAxis(m_axisX);
        more->attachAxis(m_axisY);
        more->setPen(m_curves.front()->pen());
        m_curves.push_back(more);
    }
    for (std::size_t i = 0; i < m_curves.size(); ++i) {
        if (i < curve.size())
            m_curves[i]->replace(curve[i]);
        else
            m_curves[i]->clear();
        // Every curve series is set visible, the empty ones too; they simply draw nothing.
        showSeries(m_curves[i], true);
    }

    // The zero line's points are always updated, but it is shown only when 0 lies within the final
    // axis range.
    const bool zeroShown = yMin <= 0 && 0 <= yMax;
    m_zero->replace(QList<QPointF> { QPointF(xMin, 0), QPointF(xMax, 0) });
    showSeries(m_zero, zeroShown);

    const auto levy = model.levyFrom();
    // The levy price is kept for placeLabels, which lays the levy's line among the marker labels.
    m_levyPrice = levy ? std::optional<double>(priceOf(*levy)) : std::nullopt;
    showSeries(m_levy, levy.has_value());
    showLegendEntry(m_legend[levyEntry], m_levy->name(), levy.has_value());

    const auto &regions = model.regions();
    for (std::size_t i = 0; i < charges.size(); ++i) {
        // Only the first region with this charge is drawn; any later one with the same charge is
        // ignored.
        const auto region = std::find_if(regions.begin(), regions.end(),
            [&](const ChargeRegion &r) { return r.charge == charges[i]; });
        const bool shown = region != regions.end();
        if (shown) {
            // To where the next region begins, so that they meet.
            const double from = priceOf(region->kFirst);
            // A region with kFirst 10 and kLast 19 ends at priceOf(20), where the next region
            // starts. A region reaching the range's end stops at xMax and so never overhangs the
            // axis.
            const double to = region->kLast >= range.kTo ? xMax : priceOf(region->kLast + 1);
            m_regions[i]->upperSeries()->replace(
                QList<QPointF> { QPointF(from, yMax), QPointF(to, yMax) });
            m_regions[i]->lowerSeries()->replace(
                QList<QPointF> { QPointF(from, yMin), QPointF(to, yMin) });
            // The name changes only when the region is shown; a hidden region keeps its old name,
            // but its legend entry is hidden too.
            m_regions[i]->setName(model.chargeName(charges[i]));
        }
        showSeries(m_regions[i], shown);
        showLegendEntry(m_legend[i], m_regions[i]->name(), shown);
    }

    const auto &markers = model.markers();
    for (std::size_t i = 0; i < markerKinds.size(); ++i) {
        const auto marker = std::find_if(markers.begin(), markers.end(),
            [&](const PriceMarker &m) { return m.kind == markerKinds[i]; });
        const bool shown = marker != markers.end();
        // The price is kept even for a hidden marker's slot (as nullopt), so placeLabels skips it.
        m_markerPrices[i] = shown ? std::optional<double>(marker->price) : std::nullopt;
        if (shown) {
            m_markers[i]->setName(marker->label);
            m_markerLabels[i]->setText(marker->label);
        }
        // Each marker is named by its label on the chart, not in the legend.
        showSeries(m_markers[i], shown);
        m_markerLabels[i]->setVisible(shown);
        m_markerPatches[i]->setVisible(shown);
    }
    // The legend is placed before the labels because it may change the bottom margin on which the
    // plot area, and so the label pixels, depend.
    placeLegend();
    placeLabels();
    // The cursor is drawn last, spanning the final axis bounds set above.
    showCursor(model);
}

void ExplorerChart::showCursor(const ExplorerModel &model)
{
    const auto &at = model.cursorPoint();
    // With no cursor point, both the line and the dot are hidden.
    if (!at) {
        showSeries(m_cursorLine, false);
        showSeries(m_cursorDot, false);
        return;
    }
    const double x = priceOf(at->k);
    m_cursorLine->replace(
        QList<QPointF> { QPointF(x, m_axisY->min()), QPointF(x, m_axisY->max()) });
    showSeries(m_cursorLine, true);
    // The line is shown for any cursor point, but the dot only when results exist, placed at their
    // net profit.
    if (at->results)
        m_cursorDot->replace(QList<QPointF> { QPointF(x, at->results->netprofit) });
    showSeries(m_cursorDot, at->results.has_value());
}

QPixmap ExplorerChart::picture()
{
    // The cursor is where the keyboard or the pointer last was, not part
    // of the chart.
    const bool line = m_cursorLine->isVisible();
    const bool dot = m_cursorDot->isVisible();
    showSeries(m_cursorLine, false);
    showSeries(m_cursorDot, false);
    // grab() renders the view without the cursor. Afterwards each cursor part goes back to its
    // earlier visibility, not forced on.
    const QPixmap shot = grab();
    showSeries(m_cursorLine, line);
    showSeries(m_cursorDot, dot);
    return shot;
}

void ExplorerChart::placeLabels()
{
    // The labels at the top of the plot where chart_layout puts them; each
    // marker's line up to its label's row (below it, where the label lies
    // over its line), the levy's below the labels that lie across it.
    const QRectF plot = m_chart->plotArea();
    // shown and which run in parallel: layout.labels[n] belongs to marker which[n].
    std::vector<MarkerLabel> shown;
    std::vector<std::size_t> which;
    // Every row is as tall as the tallest visible label.
    double height = 0;
    const auto pixelX
        = [&](double price) { return m_chart->mapToPosition(QPointF(price, 0), m_levy).x(); };
    for (std::size_t i = 0; i < markerKinds.size(); ++i) {
        if (!m_markerPrices[i])
            continue;
        const QRectF size = m_markerLabels[i]->boundingRect();
        shown.push_back({ pixelX(*m_markerPrices[i]), size.width() });
        which.push_back(i);
        height = std::max(height, size.height());
    }
    const std::optional<double> levyX
        = m_levyPrice ? std::optional<double>(pixelX(*m_levyPrice)) : std::nullopt;
    const LabelLayout layout = placeMarkerLabels(shown, levyX, plot.left(), plot.right());
    const auto rowTop
        = [&](int row) { return plot.top() + rowSpacing + row * (height + rowSpacing); };
    // A line's top as a net profit: the top of the plot for the first row.
    const auto topValue = [&](int row) {
        if (row == 0)
            return m_axisY->max();
        // One pixel above the row's top, mapped back to a net profit and clamped at the axis
        // minimum, so a line never reaches below the plot.
        return std::max(
            m_chart->mapToValue(QPointF(plot.left(), rowTop(row) - 1), m_levy).y(), m_axisY->min());
    };
    for (std::size_t n = 0; n < which.size(); ++n) {
        const std::size_t i = which[n];
        const LabelPlace &place = layout.labels[n];
        const QRectF box(
            QPointF(place.left, rowTop(place.row)), m_markerLabels[i]->boundingRect().size());
        m_markerLabels[i]->setPos(box.topLeft());
        // The patch is 2 wider on each side than the label it backs.
        m_markerPatches[i]->setRect(box.adjusted(-2, 0, 2, 0));
        // A label lying over its own line stops that line at the row below the label, so the line
        // does not run through the words.
        m_markers[i]->replace(QList<QPointF> { QPointF(*m_markerPrices[i], m_axisY->min()),
            QPointF(*m_markerPrices[i], topValue(place.row + (place.overItsLine ? 1 : 0))) });
    }
    // The levy's line rises only to the row the layout gives it, under the labels that lie across
    // it.
    if (m_levyPrice)
        m_levy->replace(QList<QPointF> { QPointF(*m_levyPrice, m_axisY->min()),
            QPointF(*m_levyPrice, topValue(layout.levyRow)) });
}

void ExplorerChart::showLegendEntry(LegendEntry &entry, const QString &text, bool shown)
{
    // The text is set even when hidden, so a later show needs no new text.
    entry.text->setText(text);
    entry.text->setVisible(shown);
    if (entry.patch)
        entry.patch->setVisible(shown);
    if (entry.line)
        entry.line->setVisible(shown);
}

void ExplorerChart::placeLegend()
{
    // Under the axis' title, in as many rows as the entries need, each row
    // centred; the plot gives up the height.
    const QRectF area = m_chart->rect().adjusted(chartMargin, 0, -chartMargin, -chartMargin);
    std::vector<LegendEntry *> shown;
    std::vector<double> widths;
    double height = 0;
    for (LegendEntry &entry : m_legend) {
        if (!entry.text->isVisible())
            continue;
        shown.push_back(&entry);
        const QRectF words = entry.text->boundingRect();
        widths.push_back(swatchWidth + swatchGap + words.width());
        height = std::max(height, words.height());
    }
    const std::vector<int> rows = legendRows(widths, entryGap, area.width());
    // The row count is taken from the last entry's row; with no visible entries it is 0 and the
    // margin goes back to chartMargin.
    const int rowCount = rows.empty() ? 0 : rows.back() + 1;
    // Rows stack upward from the area's bottom.
    const double top = area.bottom() - rowCount * (height + rowSpacing);
    for (int row = 0; row < rowCount; ++row) {
        // Starting at minus one gap leaves one gap fewer than there are entries. Widths 60 and 80
        // with a gap of 14 give -14 + 74 + 94 = 154.
        double width = -entryGap;
        for (std::size_t i = 0; i < rows.size(); ++i)
            width += rows[i] == row ? widths[i] + entryGap : 0;
        // A row wider than the area starts at its left edge instead of being centred.
        double x = area.left() + std::max(0.0, (area.width() - width) / 2);
        const double y = top + row * (height + rowSpacing);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i] != row)
                continue;
            LegendEntry &entry = *shown[i];
            const double middle = y + height / 2;
            if (entry.patch)
                entry.patch->setRect(QRectF(x + 2, middle - 6, swatchWidth - 4, 12));
            if (entry.line)
                entry.line->setLine(QLineF(x, middle, x + swatchWidth, middle));
            entry.text->setPos(x + swatchWidth + swatchGap, y);
            x += widths[i] + entryGap;
        }
    }
    // The bottom margin grows to hold the legend's rows; it is set only when it differs, so an
    // unchanged legend changes nothing.
    const int bottom = chartMargin + int(std::ceil(rowCount * (height + rowSpacing)));
    if (m_chart->margins().bottom() != bottom)
        m_chart->setMargins(QMargins(chartMargin, chartMargin, chartMargin, bottom));
}

void ExplorerChart::applyColours()
{
    // Every colour is derived from the palette's Base and Text, so a palette change recolours the
    // whole chart.
    const QPalette p = palette();
    const QColor background = p.color(QPalette::Base);
    const QColor text = p.color(QPalette::Text);
    m_chart->setBackgroundBrush(background);
    // The focus ring round the view shows where the keyboard is.
    m_chart->setBackgroundPen(QPen(mixed(background, text, 0.3), 1));
    m_chart->setTitleBrush(text);
    for (QValueAxis *axis : { m_axisX, m_axisY }) {
        axis->setLabelsColor(text);
        axis->setTitleBrush(text);
        axis->setLinePenColor(mixed(background, text, 0.6));
        axis->setGridLineColor(mixed(background, text, 0.15));
    }

    for (std::size_t i = 0; i < charges.size(); ++i) {
        // Region fills mix the hue into the background. Each region's legend patch takes the same
        // brush, outlined in the hue made readable at markContrast.
        m_regions[i]->setBrush(mixed(background, regionHue(charges[i]), 0.22));
        m_legend[i].patch->setBrush(m_regions[i]->brush());
        m_legend[i].patch->setPen(
            QPen(readableOn(regionHue(charges[i]), background, markContrast), 1));
    }
    m_zero->setPen(QPen(mixed(background, text, 0.7), 1));
    m_levy->setPen(QPen(readableOn(levyHue(), background), 2, Qt::DashLine));
    // The levy's legend line copies the series pen, dash included.
    m_legend[levyEntry].line->setPen(m_levy->pen());
    for (std::size_t i = 0; i < markerKinds.size(); ++i) {
        const QColor colour = readableOn(markerHue(markerKinds[i]), background);
        m_markers[i]->setPen(QPen(colour, 2, markerStyle(markerKinds[i])));
        m_markerLabels[i]->setBrush(colour);
        QColor patch = background;
        // The patches are background-coloured and partly transparent (alpha 210 of 255).
        patch.setAlpha(210);
        m_markerPatches[i]->setBrush(patch);
    }
    const QColor curve = readableOn(curveHue(), background);
    // Every curve piece gets the same pen, matching the pen copied at 1132 for pieces added later.
    for (QLineSeries *s : m_curves)
        s->setPen(QPen(curve, 2));
    m_legend[curveEntry].line->setPen(QPen(curve, 2));
    for (LegendEntry &entry : m_legend)
        entry.text->setBrush(text);
    m_cursorLine->setPen(QPen(text, 1, Qt::DotLine));
    // The cursor dot takes the curve's colour with a Text-coloured border.
    m_cursorDot->setColor(curve);
    m_cursorDot->setBorderColor(text);
}

} // namespace tarnwick
