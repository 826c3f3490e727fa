// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/holdings/tax_year_page.h"

#include <QtCharts/QChartView>

#include <vector>

class QBarCategoryAxis;
class QBarSet;
class QLineSeries;
class QStackedBarSeries;
class QValueAxis;

namespace tarnwick {

// The Gains tab's small chart: the net gain of each tax year as a bar, the
// part of it that is taxed told apart from the rest, and the year's annual
// exempt amount marked across it. Its figures are the Tax years table's
// Net gain, Exempt amount and Taxable gain columns, which a screen reader
// reads; the chart takes no keyboard.
class TaxYearsChart final : public QChartView
{
public:
    explicit TaxYearsChart(QWidget *parent);

    void showBars(const std::vector<TaxYearBar> &bars);

    // What a test looks at.
    QBarSet *untaxedSet() const { return m_untaxed; }
    QBarSet *taxableSet() const { return m_taxable; }
    QLineSeries *exemptSeries() const { return m_exempt; }
    QStringList years() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyColours();

    QChart *m_chart = nullptr;
    QStackedBarSeries *m_bars = nullptr;
    QBarSet *m_untaxed = nullptr;
    QBarSet *m_taxable = nullptr;
    QLineSeries *m_exempt = nullptr;
    QBarCategoryAxis *m_axisX = nullptr;
    QValueAxis *m_axisY = nullptr;
};

} // namespace tarnwick
