// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/explorer/explorer_window.h"

#include "core/platform.h"
#include "core/window/main_window_model.h"
#include "gui/common/look.h"
#include "gui/common/text_box.h"
#include "gui/panels/trade_boxes.h"

#include <QBuffer>
#include <QClipboard>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tarnwick {

// The chart's view: the arrow keys (and Home, End, Page Up, Page Down) move
// the cursor, + and - zoom around it, the wheel zooms around the pointer, and
// the pointer puts the cursor under it. It tells the window, which asks the
// model.
class ExplorerChartView final : public QChartView
{
public:
    ExplorerChartView(QChart *chart, QWidget *parent)
        : QChartView(chart, parent)
    {
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
        setRenderHint(QPainter::Antialiasing);
        setFrameShape(QFrame::NoFrame);
        setMinimumSize(360, 240);
    }

    std::function<void(double price)> pointed;
    std::function<void(double price, double factor)> zoomed;
    std::function<void(CursorMove move)> moved;
    std::function<void(double factor)> zoomKey;
    std::function<void()> focusChanged;

protected:
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (chart()->plotArea().contains(event->position()))
            pointed(chart()->mapToValue(event->position()).x());
        QChartView::mouseMoveEvent(event);
    }

    void wheelEvent(QWheelEvent *event) override
    {
        const int eighths = event->angleDelta().y();
        if (eighths == 0) {
            QChartView::wheelEvent(event);
            return;
        }
        // A notch of the wheel is 120 eighths of a degree: each narrows the
        // range by a fifth, or widens it back.
        zoomed(chart()->mapToValue(event->position()).x(), std::pow(0.8, eighths / 120.0));
        event->accept();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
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

    void focusInEvent(QFocusEvent *event) override
    {
        QChartView::focusInEvent(event);
        if (focusChanged)
            focusChanged();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QChartView::focusOutEvent(event);
        if (focusChanged)
            focusChanged();
    }
};

namespace {

// The designed hues; each is drawn as readableOn makes it on the palette's
// base colour, so that a dark desktop keeps the chart readable.
QColor curveHue()
{
    return QColor(0, 84, 166);
}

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

constexpr std::array<SaleCharge, 4> charges
    = { SaleCharge::Minimum, SaleCharge::Rate, SaleCharge::Maximum, SaleCharge::FlatFee };
constexpr std::array<MarkerKind, 5> markerKinds = { MarkerKind::BreakEven, MarkerKind::Estimate,
    MarkerKind::Selling, MarkerKind::TargetProfit, MarkerKind::TargetMargin };

// A series shown or hidden, with its entry in the legend; some lines (the
// zero line, the cursor, the curve's later stretches) have none.
void showSeries(QChart *chart, QAbstractSeries *series, bool shown, bool inLegend = true)
{
    series->setVisible(shown);
    for (QLegendMarker *marker : chart->legend()->markers(series))
        marker->setVisible(shown && inLegend);
}

QLineSeries *verticalLine(QLineSeries *series, double x, double yMin, double yMax)
{
    series->replace(QList<QPointF> { QPointF(x, yMin), QPointF(x, yMax) });
    return series;
}

// Axis labels with as many decimals as the width of the range needs.
QString labelFormat(double width)
{
    if (width >= 1000)
        return QStringLiteral("%.0f");
    if (width >= 10)
        return QStringLiteral("%.1f");
    if (width >= 0.1)
        return QStringLiteral("%.2f");
    return QStringLiteral("%.3f");
}

// The prices along the bottom at round steps (1, 2 or 5 times a power of
// ten, about five of them), whatever the range, with the decimals the step
// has; never finer than a thousandth.
void priceTicks(QValueAxis *axis, double width)
{
    const double raw = std::max(width / 5, 0.001);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double m = raw / power;
    const double step = (m < 1.5 ? 1 : m < 3.5 ? 2 : m < 7.5 ? 5 : 10) * power;
    const int decimals = std::clamp(int(-std::floor(std::log10(step) + 1e-9)), 0, 3);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setLabelFormat(QStringLiteral("%.") + QString::number(decimals) + QLatin1Char('f'));
}

// What an answer is called, for a screen reader, which reads it with its
// figure (showAnswer).
const char answerName[] = "tarnwickAnswerName";

QLabel *valueLabel(const char *name, const QString &accessibleName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setProperty(answerName, accessibleName);
    label->setAccessibleName(accessibleName);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMinimumWidth(120);
    return label;
}

// Shows an answer's figure, and names it with its figure for a screen reader
// ("Exact break-even £5.105"): a name of its own would hide the figure.
// A new name is announced.
void showAnswer(QLabel *label, const QString &figure, const QString &shown)
{
    label->setText(shown);
    const QString name = label->property(answerName).toString();
    const QString named = figure.isEmpty() ? name : name + QLatin1Char(' ') + figure;
    if (label->accessibleName() != named)
        label->setAccessibleName(named);
}

void showAnswer(QLabel *label, const QString &figure)
{
    showAnswer(label, figure, figure);
}

} // namespace

ExplorerWindow::ExplorerWindow(MainWindowModel &source, Platform &platform, QWidget *parent)
    : ToolWindow(parent)
    , m_source(source)
    , m_platform(platform)
{
    setObjectName(QStringLiteral("frmExplorer"));
    setWindowTitle(QStringLiteral("Tarnwick Sell Price Explorer"));

    const auto numberBox = [this](const char *name, const QString &accessibleName) {
        auto *box = new TextBox(this, 20);
        box->setObjectName(QLatin1String(name));
        box->setAccessibleName(accessibleName);
        // The box keeps what is typed, as every box does; the model names a
        // text that is no number beside it.
        box->setMaximumWidth(110);
        return box;
    };

    // The range.
    m_from = numberBox("txtFrom", QStringLiteral("From price"));
    m_to = numberBox("txtTo", QStringLiteral("To price"));
    auto *fromLabel = new QLabel(QStringLiteral("&From"), this);
    fromLabel->setBuddy(m_from);
    auto *toLabel = new QLabel(QStringLiteral("&To"), this);
    toLabel->setBuddy(m_to);
    // Qt's size hint for the short "To" leaves its last letter under the
    // box beside it.
    for (QLabel *label : { fromLabel, toLabel })
        label->setMinimumWidth(
            label->fontMetrics().horizontalAdvance(label->text().remove(QLatin1Char('&'))) + 6);
    m_defaultRange = new QPushButton(QStringLiteral("&Default range"), this);
    m_defaultRange->setObjectName(QStringLiteral("cmdDefaultRange"));
    m_defaultRange->setAutoDefault(true);
    m_rangeNote = new QLabel(this);
    m_rangeNote->setObjectName(QStringLiteral("lblRangeNote"));
    auto *rangeRow = new QHBoxLayout;
    rangeRow->addWidget(fromLabel);
    rangeRow->addWidget(m_from);
    rangeRow->addWidget(toLabel);
    rangeRow->addWidget(m_to);
    rangeRow->addWidget(m_defaultRange);
    rangeRow->addWidget(m_rangeNote, 1);

    // The chart, or in its place why there is none.
    buildChart();
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stkChart"));
    m_stack->addWidget(m_view);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("lblProblem"));
    m_problem->setAlignment(Qt::AlignCenter);
    m_problem->setWordWrap(true);
    // Reachable by Tab, so that a screen reader reads it where the chart was.
    m_problem->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_problem->setFocusPolicy(Qt::StrongFocus);
    m_stack->addWidget(m_problem);
    auto *chartLabel = new QLabel(QStringLiteral("&Net profit against the selling price"), this);
    chartLabel->setBuddy(m_view);

    // The answers beside it.
    m_breakEven = valueLabel("lblExactBreakEven", QStringLiteral("Exact break-even"), this);
    m_estimate = valueLabel("lblReportEstimate", QStringLiteral("Report's estimate"), this);
    m_selling = valueLabel("lblSellingPrice", QStringLiteral("Selling price"), this);
    m_selling->setWordWrap(true);
    m_targetProfit = numberBox("txtTargetProfit", QStringLiteral("Target profit"));
    m_targetMargin = numberBox("txtTargetMargin", QStringLiteral("Target margin %"));
    m_targetProfitAnswer
        = valueLabel("lblTargetProfitPrice", QStringLiteral("Price for the target profit"), this);
    m_targetMarginAnswer
        = valueLabel("lblTargetMarginPrice", QStringLiteral("Price for the target margin"), this);
    auto *prices = new QGroupBox(QStringLiteral("Prices"), this);
    auto *pricesGrid = new QGridLayout(prices);
    pricesGrid->addWidget(new QLabel(QStringLiteral("Exact:"), prices), 0, 0);
    pricesGrid->addWidget(m_breakEven, 0, 1);
    pricesGrid->addWidget(new QLabel(QStringLiteral("Report's estimate:"), prices), 1, 0);
    pricesGrid->addWidget(m_estimate, 1, 1);
    pricesGrid->addWidget(new QLabel(QStringLiteral("Selling price:"), prices), 2, 0);
    pricesGrid->addWidget(m_selling, 2, 1);
    auto *targets = new QGroupBox(QStringLiteral("Targets"), this);
    auto *targetsGrid = new QGridLayout(targets);
    auto *profitLabel = new QLabel(QStringLiteral("Target &profit"), targets);
    profitLabel->setBuddy(m_targetProfit);
    auto *marginLabel = new QLabel(QStringLiteral("Target &margin %"), targets);
    marginLabel->setBuddy(m_targetMargin);
    targetsGrid->addWidget(profitLabel, 0, 0);
    targetsGrid->addWidget(m_targetProfit, 0, 1);
    targetsGrid->addWidget(m_targetProfitAnswer, 1, 0, 1, 2);
    targetsGrid->addWidget(marginLabel, 2, 0);
    targetsGrid->addWidget(m_targetMargin, 2, 1);
    targetsGrid->addWidget(m_targetMarginAnswer, 3, 0, 1, 2);
    auto *side = new QVBoxLayout;
    side->addWidget(prices);
    side->addWidget(targets);
    side->addStretch();

    m_readout = valueLabel("lblReadout", QStringLiteral("Figures at the cursor:"), this);
    m_readout->setWordWrap(true);

    m_saveImage = new QPushButton(QStringLiteral("Save &image..."), this);
    m_saveImage->setObjectName(QStringLiteral("cmdSaveImage"));
    m_copyData = new QPushButton(QStringLiteral("&Copy data"), this);
    m_copyData->setObjectName(QStringLiteral("cmdCopyData"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblExportStatus"));
    auto *close = new QPushButton(QStringLiteral("C&lose"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton *b : { m_saveImage, m_copyData, close })
        b->setAutoDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_saveImage);
    buttons->addWidget(m_copyData);
    buttons->addWidget(m_status, 1);
    buttons->addWidget(close);

    auto *chartColumn = new QVBoxLayout;
    chartColumn->addWidget(chartLabel);
    chartColumn->addWidget(m_stack, 1);
    chartColumn->addWidget(m_readout);
    auto *middle = new QHBoxLayout;
    middle->addLayout(chartColumn, 1);
    middle->addLayout(side);
    // The trade's boxes, so that the window is complete whatever covers the
    // main window.
    auto *trade = new TradeRow(m_source, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(trade);
    layout->addLayout(rangeRow);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    // Tab goes through the window in reading order.
    QWidget *order[] = { trade->box(TradeBox::Units), trade->box(TradeBox::Initial),
        trade->box(TradeBox::Selling), m_from, m_to, m_defaultRange, m_view, m_problem,
        m_targetProfit, m_targetMargin, m_saveImage, m_copyData, close };
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(m_from, &QLineEdit::textEdited, this, &ExplorerWindow::rangeEdited);
    connect(m_to, &QLineEdit::textEdited, this, &ExplorerWindow::rangeEdited);
    connect(m_defaultRange, &QPushButton::clicked, this, [this] {
        m_model.resetRange();
        refresh();
    });
    connect(m_targetProfit, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_model.setTargetProfitText(text);
        refresh();
    });
    connect(m_targetMargin, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_model.setTargetMarginText(text);
        refresh();
    });
    connect(m_saveImage, &QPushButton::clicked, this, &ExplorerWindow::saveImage);
    connect(m_copyData, &QPushButton::clicked, this, &ExplorerWindow::copyData);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    // The trade panel's texts and every change of the fee panel.
    connect(&m_source, &MainWindowModel::changed, this, &ExplorerWindow::follow);
    connect(&m_source, &MainWindowModel::feesChanged, this, &ExplorerWindow::follow);

    applyColours();
    m_model.setTrade(m_source.fees().feeSettings(), m_source.trade());
    refresh();

    // The keyboard starts on the chart, where the arrow keys read it.
    m_stack->currentWidget()->setFocus();
}

QSize ExplorerWindow::openingSize() const
{
    return { 1000, 640 };
}

ExplorerWindow::~ExplorerWindow()
{
    // ~QWidget closes the window after this window's members are gone: the
    // chart losing the keyboard then must not reach them.
    m_view->focusChanged = nullptr;
}

void ExplorerWindow::buildChart()
{
    m_chart = new QChart;
    m_chart->setObjectName(QStringLiteral("chart"));
    m_chart->setDropShadowEnabled(false);
    m_chart->setBackgroundRoundness(0);
    m_chart->setMargins(QMargins(6, 6, 6, 6));
    // Below the plot, which keeps the chart's width for the prices.
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_chart->legend()->setShowToolTips(true);
    m_view = new ExplorerChartView(m_chart, this);
    m_view->setObjectName(QStringLiteral("chartView"));
    m_view->setAccessibleName(QStringLiteral("Net profit chart"));

    m_axisX = new QValueAxis(m_chart);
    m_axisY = new QValueAxis(m_chart);
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_chart->addAxis(m_axisY, Qt::AlignLeft);
    const auto add = [this](QAbstractSeries *series) {
        m_chart->addSeries(series);
        series->attachAxis(m_axisX);
        series->attachAxis(m_axisY);
    };

    // Added from the back to the front: the regions behind everything, the
    // curve and the cursor in front.
    for (std::size_t i = 0; i < charges.size(); ++i) {
        m_regions[i] = new QAreaSeries(new QLineSeries(m_chart), new QLineSeries(m_chart));
        m_regions[i]->setPen(Qt::NoPen);
        add(m_regions[i]);
    }
    m_zero = new QLineSeries(m_chart);
    add(m_zero);
    m_levy = new QLineSeries(m_chart);
    m_levy->setName(ExplorerModel::levyLineName());
    add(m_levy);
    for (std::size_t i = 0; i < markerKinds.size(); ++i) {
        m_markers[i] = new QLineSeries(m_chart);
        add(m_markers[i]);
        // Each label on a patch of the chart's background, so that the
        // other lines do not run through its words.
        m_markerPatches[i] = new QGraphicsRectItem(m_chart);
        m_markerPatches[i]->setPen(Qt::NoPen);
        m_markerPatches[i]->setZValue(19);
        m_markerLabels[i] = new QGraphicsSimpleTextItem(m_chart);
        m_markerLabels[i]->setZValue(20);
    }
    auto *curve = new QLineSeries(m_chart);
    curve->setName(QStringLiteral("Net profit"));
    add(curve);
    m_curves.push_back(curve);
    m_cursorLine = new QLineSeries(m_chart);
    add(m_cursorLine);
    m_cursorDot = new QScatterSeries(m_chart);
    m_cursorDot->setMarkerSize(9);
    add(m_cursorDot);

    connect(m_chart, &QChart::plotAreaChanged, this, &ExplorerWindow::placeMarkerLabels);

    m_view->pointed = [this](double price) {
        m_model.pointAt(price);
        refreshCursor();
    };
    m_view->zoomed = [this](double price, double factor) {
        if (m_model.zoom(price, factor))
            refresh();
    };
    m_view->moved = [this](CursorMove move) {
        m_model.moveCursor(move);
        refreshCursor();
    };
    m_view->zoomKey = [this](double factor) {
        if (m_model.zoomAroundCursor(factor))
            refresh();
    };
    m_view->focusChanged = [this] { applyColours(); };
}

QChartView *ExplorerWindow::chartView() const
{
    return m_view;
}

std::vector<QLineSeries *> ExplorerWindow::curveSeries() const
{
    std::vector<QLineSeries *> shown;
    for (QLineSeries *s : m_curves) {
        if (s->count() > 0)
            shown.push_back(s);
    }
    return shown;
}

QLineSeries *ExplorerWindow::markerSeries(MarkerKind kind) const
{
    return m_markers[static_cast<std::size_t>(kind)];
}

QAreaSeries *ExplorerWindow::regionSeries(SaleCharge charge) const
{
    const auto i = static_cast<std::size_t>(charge);
    return i < m_regions.size() ? m_regions[i] : nullptr;
}

void ExplorerWindow::showEvent(QShowEvent *event)
{
    // While hidden it follows nothing; it catches up as it shows.
    follow();
    QWidget::showEvent(event);
}

void ExplorerWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyColours();
        refresh();
    }
}

void ExplorerWindow::follow()
{
    if (!isVisible())
        return;
    if (m_model.setTrade(m_source.fees().feeSettings(), m_source.trade()))
        refresh();
}

void ExplorerWindow::rangeEdited()
{
    m_model.setRangeTexts(m_from->text(), m_to->text());
    refresh();
}

void ExplorerWindow::refresh()
{
    m_from->followText(m_model.fromText());
    m_to->followText(m_model.toText());
    m_rangeNote->setText(m_model.rangeNote());
    showAnswer(m_breakEven, m_model.breakEvenAnswer());
    showAnswer(m_estimate, m_model.estimateAnswer());
    showAnswer(m_selling, m_model.sellingAnswer());
    showAnswer(m_targetProfitAnswer, m_model.targetProfitAnswer());
    showAnswer(m_targetMarginAnswer, m_model.targetMarginAnswer());
    m_targetProfit->setAccessibleDescription(m_model.targetProfitAnswer());
    m_targetMargin->setAccessibleDescription(m_model.targetMarginAnswer());
    m_status->setText(m_model.status());
    for (QWidget *w : { static_cast<QWidget *>(m_from), static_cast<QWidget *>(m_to),
             static_cast<QWidget *>(m_defaultRange), static_cast<QWidget *>(m_saveImage),
             static_cast<QWidget *>(m_copyData) })
        w->setEnabled(m_model.valid());

    if (!m_model.valid()) {
        m_problem->setText(m_model.problem());
        // Nothing of the last trade stays behind the message.
        m_stack->setCurrentWidget(m_problem);
        for (QLineSeries *s : m_curves)
            s->clear();
        showAnswer(m_readout, QString());
        return;
    }
    const bool hadFocus = m_problem->hasFocus();
    m_stack->setCurrentWidget(m_view);
    if (hadFocus)
        m_view->setFocus();
    refreshChart();
}

void ExplorerWindow::refreshChart()
{
    const PriceRange range = m_model.range();
    const double xMin = priceOf(range.kFrom);
    const double xMax = priceOf(range.kTo);
    m_axisX->setRange(xMin, xMax);
    priceTicks(m_axisX, xMax - xMin);
    const QString symbol = currencySymbol(m_model.currency());
    const QString unit = symbol.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(symbol);
    m_axisX->setTitleText(QStringLiteral("Selling price per unit") + unit);
    m_axisY->setTitleText(QStringLiteral("Net profit") + unit);

    const auto span = m_model.profitSpan();
    double yMin = span ? span->first : -1;
    double yMax = span ? span->second : 1;
    const double pad = std::max((yMax - yMin) / 20, 0.5);
    m_axisY->setRange(yMin - pad, yMax + pad);
    m_axisY->applyNiceNumbers();
    yMin = m_axisY->min();
    yMax = m_axisY->max();
    m_axisY->setLabelFormat(labelFormat(yMax - yMin));

    const auto &curve = m_model.curve();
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
        // One entry for the curve, however many stretches it has.
        showSeries(m_chart, m_curves[i], true, i == 0);
    }

    const bool zeroShown = yMin <= 0 && 0 <= yMax;
    m_zero->replace(QList<QPointF> { QPointF(xMin, 0), QPointF(xMax, 0) });
    showSeries(m_chart, m_zero, zeroShown, false);

    const auto levy = m_model.levyFrom();
    if (levy)
        verticalLine(m_levy, priceOf(*levy), yMin, yMax);
    showSeries(m_chart, m_levy, levy.has_value());

    const auto &regions = m_model.regions();
    for (std::size_t i = 0; i < charges.size(); ++i) {
        const auto region = std::find_if(regions.begin(), regions.end(),
            [&](const ChargeRegion &r) { return r.charge == charges[i]; });
        const bool shown = region != regions.end();
        if (shown) {
            // To where the next region begins, so that they meet.
            const double from = priceOf(region->kFirst);
            const double to = region->kLast >= range.kTo ? xMax : priceOf(region->kLast + 1);
            m_regions[i]->upperSeries()->replace(
                QList<QPointF> { QPointF(from, yMax), QPointF(to, yMax) });
            m_regions[i]->lowerSeries()->replace(
                QList<QPointF> { QPointF(from, yMin), QPointF(to, yMin) });
            m_regions[i]->setName(m_model.chargeName(charges[i]));
        }
        showSeries(m_chart, m_regions[i], shown);
    }

    for (std::size_t i = 0; i < markerKinds.size(); ++i) {
        const auto &markers = m_model.markers();
        const auto marker = std::find_if(markers.begin(), markers.end(),
            [&](const PriceMarker &m) { return m.kind == markerKinds[i]; });
        const bool shown = marker != markers.end();
        if (shown) {
            verticalLine(m_markers[i], marker->price, yMin, yMax);
            m_markers[i]->setName(marker->label);
            m_markerLabels[i]->setText(marker->label);
        }
        // Each marker is named by its label on the chart; the legend keeps
        // its width for the commission bands and the levy.
        showSeries(m_chart, m_markers[i], shown, false);
        m_markerLabels[i]->setVisible(shown);
        m_markerPatches[i]->setVisible(shown);
    }
    placeMarkerLabels();
    refreshCursor();
}

void ExplorerWindow::refreshCursor()
{
    const QString text = m_model.readoutText();
    QString shown;
    const std::vector<ReadoutItem> items = m_model.readout();
    for (const ReadoutItem &item : items) {
        if (!shown.isEmpty())
            shown += QStringLiteral(" &nbsp; ");
        shown += QStringLiteral("%1 <b>%2</b>")
                     .arg(item.name.toHtmlEscaped(), item.value.toHtmlEscaped());
    }
    showAnswer(m_readout, text, items.empty() ? text.toHtmlEscaped() : shown);
    m_view->setAccessibleDescription(text);

    const auto &at = m_model.cursorPoint();
    if (!at) {
        showSeries(m_chart, m_cursorLine, false, false);
        showSeries(m_chart, m_cursorDot, false, false);
        return;
    }
    const SweepPoint &point = *at;
    const double x = priceOf(point.k);
    verticalLine(m_cursorLine, x, m_axisY->min(), m_axisY->max());
    showSeries(m_chart, m_cursorLine, true, false);
    if (point.results)
        m_cursorDot->replace(QList<QPointF> { QPointF(x, point.results->netprofit) });
    showSeries(m_chart, m_cursorDot, point.results.has_value(), false);
}

void ExplorerWindow::placeMarkerLabels()
{
    // Each label at the top of its line, right of it where it fits; labels
    // that would overlap go a line lower.
    const QRectF plot = m_chart->plotArea();
    std::vector<QRectF> placed;
    for (std::size_t i = 0; i < markerKinds.size(); ++i) {
        QGraphicsSimpleTextItem *label = m_markerLabels[i];
        if (!label->isVisible() || m_markers[i]->count() == 0)
            continue;
        const double x = m_chart->mapToPosition(m_markers[i]->at(0), m_markers[i]).x();
        const QRectF size = label->boundingRect();
        double left = x + 4;
        if (left + size.width() > plot.right())
            left = x - 4 - size.width();
        QRectF box(QPointF(left, plot.top() + 2), size.size());
        while (std::any_of(placed.begin(), placed.end(),
            [&](const QRectF &other) { return other.intersects(box); }))
            box.translate(0, size.height());
        label->setPos(box.topLeft());
        m_markerPatches[i]->setRect(box.adjusted(-2, 0, 2, 0));
        placed.push_back(box);
    }
}

void ExplorerWindow::applyColours()
{
    const QPalette p = palette();
    const QColor background = p.color(QPalette::Base);
    const QColor text = p.color(QPalette::Text);
    m_chart->setBackgroundBrush(background);
    // The chart's frame shows where the keyboard is.
    m_chart->setBackgroundPen(m_view->hasFocus() ? QPen(p.color(QPalette::Highlight), 3)
                                                 : QPen(mixed(background, text, 0.3), 1));
    m_chart->setTitleBrush(text);
    m_chart->legend()->setLabelColor(text);
    for (QValueAxis *axis : { m_axisX, m_axisY }) {
        axis->setLabelsColor(text);
        axis->setTitleBrush(text);
        axis->setLinePenColor(mixed(background, text, 0.6));
        axis->setGridLineColor(mixed(background, text, 0.15));
    }

    for (std::size_t i = 0; i < charges.size(); ++i)
        m_regions[i]->setBrush(mixed(background, regionHue(charges[i]), 0.22));
    m_zero->setPen(QPen(mixed(background, text, 0.7), 1));
    m_levy->setPen(QPen(readableOn(levyHue(), background), 2, Qt::DashLine));
    for (std::size_t i = 0; i < markerKinds.size(); ++i) {
        const QColor colour = readableOn(markerHue(markerKinds[i]), background);
        m_markers[i]->setPen(QPen(colour, 2, markerStyle(markerKinds[i])));
        m_markerLabels[i]->setBrush(colour);
        QColor patch = background;
        patch.setAlpha(210);
        m_markerPatches[i]->setBrush(patch);
    }
    const QColor curve = readableOn(curveHue(), background);
    for (QLineSeries *s : m_curves)
        s->setPen(QPen(curve, 2));
    m_cursorLine->setPen(QPen(text, 1, Qt::DotLine));
    m_cursorDot->setColor(curve);
    m_cursorDot->setBorderColor(text);
}

void ExplorerWindow::saveImage()
{
    m_model.saveImage(m_platform, [this] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        m_view->grab().save(&buffer, "PNG");
        return bytes;
    });
    m_status->setText(m_model.status());
}

void ExplorerWindow::copyData()
{
    const std::string csv = m_model.copyData();
    QGuiApplication::clipboard()->setText(QString::fromStdString(csv));
    m_status->setText(m_model.status());
}

} // namespace tarnwick
