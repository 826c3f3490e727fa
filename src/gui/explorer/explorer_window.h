// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/explorer/explorer_model.h"
#include "gui/common/tool_window.h"

// The chart's classes stay out of this header: the main window includes it,
// and nothing of Qt Charts is made before the window first opens.
class QChart;
class QChartView;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace tarnwick {

struct Platform;
class MainWindowModel;
class ExplorerChart;
class TextBox;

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

    // What a test looks at: the chart, with its series and words.
    QChart *chart() const;
    QChartView *chartView() const;
    ExplorerChart *explorerChart() const { return m_view; }

protected:
    QSize openingSize() const override;
    void showEvent(QShowEvent *event) override;

private:
    void follow();
    void refresh();
    void refreshCursor();
    void showReadout();
    void rangeEdited();
    void saveImage();
    void copyData();

    MainWindowModel &m_source;
    bool m_fed = false; // followed the main window once
    Platform &m_platform;
    ExplorerModel m_model;

    TextBox *m_from = nullptr;
    TextBox *m_to = nullptr;
    QPushButton *m_defaultRange = nullptr;
    QLabel *m_rangeNote = nullptr;
    QStackedWidget *m_stack = nullptr;
    ExplorerChart *m_view = nullptr;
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
};

} // namespace tarnwick
