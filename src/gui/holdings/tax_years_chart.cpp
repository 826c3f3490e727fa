// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/holdings/tax_years_chart.h"

#include "core/ledger/matching.h"
#include "gui/common/look.h"

#include <QEvent>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>

namespace tarnwick {

namespace {

// Base hues only: applyColours adjusts each against the current background before use.
QColor untaxedHue()
{
    return QColor(0, 84, 166);
}

QColor taxableHue()
{
    return QColor(190, 80, 0);
}

QColor exemptHue()
{
    return QColor(0, 128, 0);
}

// Pounds, for the drawing alone: the figures themselves stay in pennies.
double pounds(PenniesSum pennies)
{
    // For example 123456 pennies become 1234.56.
    return double(pennies) / 100.0;
}

} // namespace

TaxYearsChart::TaxYearsChart(QWidget *parent)
    : QChartView(new QChart, parent)
    , m_chart(chart())
{
    setObjectName(QStringLiteral("chartTaxYears"));
    setAccessibleName(QStringLiteral("Chart of the tax years"));
    setAccessibleDescription(
        QStringLiteral("The net gain of each tax year as a bar, its taxable part apart, the "
                       "annual exempt amount marked: the Net gain, Exempt amount and Taxable "
                       "gain columns of the Tax years table"));
    // The chart takes no keyboard focus; the same figures are in the Tax years table.
    setFocusPolicy(Qt::NoFocus);
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    setMinimumSize(200, 140);

    m_chart->setDropShadowEnabled(false);
    m_chart->setBackgroundRoundness(0);
    m_chart->setMargins(QMargins(4, 4, 4, 4));
    m_chart->legend()->setAlignment(Qt::AlignBottom);

    m_untaxed = new QBarSet(QStringLiteral("Not taxed"), m_chart);
    m_taxable = new QBarSet(QStringLiteral("Taxable"), m_chart);
    m_bars = new QStackedBarSeries(m_chart);
    m_bars->append(m_untaxed);
    m_bars->append(m_taxable);
    m_exempt = new QLineSeries(m_chart);
    m_exempt->setName(QStringLiteral("Exempt amount"));
    m_chart->addSeries(m_bars);
    m_chart->addSeries(m_exempt);
    m_axisX = new QBarCategoryAxis(m_chart);
    m_axisY = new QValueAxis(m_chart);
    m_axisY->setLabelFormat(QStringLiteral("%.0f"));
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_chart->addAxis(m_axisY, Qt::AlignLeft);
    // Both series share both axes, so the exempt line is placed by the same category positions and
    // value scale as the bars.
    for (QAbstractSeries *series :
        { static_cast<QAbstractSeries *>(m_bars), static_cast<QAbstractSeries *>(m_exempt) }) {
        series->attachAxis(m_axisX);
        series->attachAxis(m_axisY);
    }
    applyColours();
}

void TaxYearsChart::showBars(const std::vector<TaxYearBar> &bars)
{
    // Earlier years' values are removed first, so repeated calls replace the chart instead of
    // adding to it.
    m_untaxed->remove(0, m_untaxed->count());
    m_taxable->remove(0, m_taxable->count());
    m_exempt->clear();
    QStringList years;
    double low = 0;
    double high = 0;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const TaxYearBar &bar = bars[i];
        years.append(taxYearText(bar.year));
        const double net = pounds(bar.netGain);
        const double taxable = pounds(bar.taxable);
        // The two sets are stacked, so the untaxed part is net minus taxable and the whole bar
        // reaches the net gain: net 5000.00 with 2000.00 taxable gives 3000.00 under 2000.00.
        m_untaxed->append(net - taxable);
        m_taxable->append(taxable);
        // low and high start at zero, so the axis always includes zero; a year's loss pushes low
        // below it.
        low = std::min(low, net);
        high = std::max(high, net);
        // The exempt amount as a step across its year's bar.
        if (bar.exemptAmount) {
            const double aea = pounds(*bar.exemptAmount);
            // Bar i is centred on category index i, so points at i-0.5 and i+0.5 span its width;
            // for i = 2 the line runs from 1.5 to 2.5, and neighbouring years meet at the same x
            // as a step.
            m_exempt->append(double(i) - 0.5, aea);
            m_exempt->append(double(i) + 0.5, aea);
            high = std::max(high, aea);
        }
    }
    m_axisX->clear();
    m_axisX->append(years);
    // value() gives an empty string instead of failing when there are no bars.
    m_axisX->setRange(years.value(0), years.value(years.size() - 1));
    // Five per cent headroom above the top; when everything is zero, low+1 keeps the range from
    // collapsing. Low -200 and high 1000 give -200 to 1050 before the nice rounding.
    m_axisY->setRange(low, high > low ? high * 1.05 : low + 1);
    m_axisY->applyNiceNumbers();
}

QStringList TaxYearsChart::years() const
{
    return m_axisX->categories();
}

void TaxYearsChart::changeEvent(QEvent *event)
{
    // A theme or palette change recolours the chart, which does not follow the palette by itself.
    if (event->type() == QEvent::PaletteChange)
        applyColours();
    QChartView::changeEvent(event);
}

void TaxYearsChart::applyColours()
{
    const QPalette p = palette();
    const QColor background = p.color(QPalette::Base);
    const QColor text = p.color(QPalette::Text);
    m_chart->setBackgroundBrush(background);
    m_chart->setBackgroundPen(Qt::NoPen);
    m_chart->legend()->setLabelColor(text);
    for (QAbstractAxis *axis :
        { static_cast<QAbstractAxis *>(m_axisX), static_cast<QAbstractAxis *>(m_axisY) }) {
        axis->setLabelsColor(text);
        axis->setLinePenColor(mixed(background, text, 0.6));
        axis->setGridLineColor(mixed(background, text, 0.15));
    }
    // The untaxed fill blends its readable hue with the background while its border keeps the hue;
    // the taxable part is solid, so the two parts of a bar stand apart.
    m_untaxed->setColor(mixed(background, readableOn(untaxedHue(), background, markContrast), 0.6));
    m_untaxed->setBorderColor(readableOn(untaxedHue(), background, markContrast));
    m_taxable->setColor(readableOn(taxableHue(), background, markContrast));
    m_taxable->setBorderColor(readableOn(taxableHue(), background, markContrast));
    m_exempt->setPen(QPen(readableOn(exemptHue(), background), 2, Qt::DashLine));
}

} // namespace tarnwick
