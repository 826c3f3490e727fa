// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/holdings/holdings_model.h"
#include "gui/common/tool_window.h"

#include <QPointer>

class QComboBox;
class QDialog;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QShortcut;
class QTabWidget;
class QTableView;

namespace tarnwick {

struct Platform;
class DealDialog;
class MainWindowModel;
class SalePlanDialog;
class TaxYearsChart;

// Tools > "&Holdings and gains...": the ledger of the user's deals on three
// tabs, Deals, Holdings and Gains, under the trade's boxes, beside the main
// window and following its fee schedule. It shows its HoldingsModel and
// forwards the user's events to it; the rules are there, the enabled
// buttons and what Undo and Redo would do among them. A row of a table
// becomes the deal's id, or the holding's security, here at the edge.
class HoldingsWindow final : public ToolWindow
{
    Q_OBJECT

public:
    HoldingsWindow(MainWindowModel &main, Platform &platform, QWidget *parent);

    HoldingsModel &model() { return m_model; }
    QTabWidget *tabs() const { return m_tabs; }
    QTableView *dealsView() const { return m_deals; }
    QTableView *holdingsView() const { return m_holdings; }
    QTableView *yearsView() const { return m_years; }
    QTableView *disposalsView() const { return m_disposals; }
    // The chart of the tax years, once the Gains tab has been shown.
    TaxYearsChart *taxChart() const { return m_chart; }
    // The dialogs while open.
    DealDialog *dealDialog() const;
    SalePlanDialog *planDialog() const;

    // File > "Open ledger..." and "New ledger...".
    void openLedger();
    void newLedger();

protected:
    QSize openingSize() const override;
    void showEvent(QShowEvent *event) override;

private:
    void buildDealsPage(QWidget *page);
    void buildHoldingsPage(QWidget *page);
    void buildGainsPage(QWidget *page);
    QGroupBox *buildTaxGroup(QWidget *page);
    void showTaxPage();
    // The chart, made as the Gains tab first shows.
    void makeChart();
    void savePdf();
    void addKeys();
    void refresh();
    void showChangedDeal();
    void openDialog(QDialog *dialog);
    void addDeal();
    void editDeal();
    void deleteDeal();
    void planSale();
    void useInCalculator();
    void stepTab(int step);
    int currentRow(QTableView *view) const;
    // The deal and the holding chosen in their tables.
    std::optional<std::int64_t> chosenDeal() const;
    QString chosenHolding() const;

    MainWindowModel &m_main;
    HoldingsModel m_model;

    QLabel *m_ledger = nullptr;
    QTabWidget *m_tabs = nullptr;
    QComboBox *m_filter = nullptr;
    QTableView *m_deals = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_undoButton = nullptr;
    QPushButton *m_redoButton = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_export = nullptr;
    QShortcut *m_undoKey = nullptr;
    QShortcut *m_redoKey = nullptr;
    QTableView *m_holdings = nullptr;
    QPushButton *m_plan = nullptr;
    QPushButton *m_use = nullptr;
    QTableView *m_years = nullptr;
    QTableView *m_disposals = nullptr;
    QPlainTextEdit *m_working = nullptr;
    QPushButton *m_copySummary = nullptr;
    QPushButton *m_saveSummary = nullptr;
    QPushButton *m_copyGains = nullptr;
    QPushButton *m_saveGains = nullptr;
    QGroupBox *m_taxGroup = nullptr;
    QGridLayout *m_taxFigures = nullptr;
    std::vector<std::pair<QLabel *, QLabel *>> m_figureLabels;
    QLabel *m_taxNotes = nullptr;
    QLabel *m_incomeLabel = nullptr;
    QLineEdit *m_income = nullptr;
    QLabel *m_incomeProblem = nullptr;
    QLabel *m_lossesLabel = nullptr;
    QLineEdit *m_losses = nullptr;
    QLabel *m_lossesProblem = nullptr;
    QPushButton *m_copyReturn = nullptr;
    QPushButton *m_saveReport = nullptr;
    QWidget *m_chartPlace = nullptr;
    TaxYearsChart *m_chart = nullptr;
    QLabel *m_status = nullptr;
    QPointer<DealDialog> m_dealDialog;
    QPointer<SalePlanDialog> m_planDialog;
};

} // namespace tarnwick
