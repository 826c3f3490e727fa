// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/window/main_window_model.h"

#include <QMainWindow>

class QAction;
class QLabel;

namespace tarnwick {

struct Platform;
class CtlCalc;
class CtlResults;
class CtlTabs;
class CtlVar;
class CompareWindow;
class Dialogs;
class ExplorerWindow;
class HoldingsWindow;

// frmMain: the program's one main window. Two status lines, the tab strip
// over the three panels, and the File, Tools and Help menus. It shows the
// state of its MainWindowModel after every change and forwards every command
// to it; the rules are in the model.
class MainWindow final : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(Platform &platform, QWidget *parent = nullptr);
    ~MainWindow() override;

    MainWindowModel &model() { return m_model; }

    CtlTabs *tabs() const { return m_tabs; }
    CtlVar *variables() const { return m_var; }
    CtlCalc *tradePanel() const { return m_calc; }
    CtlResults *resultsPanel() const { return m_results; }
    // The currency, About and save-results dialogs and the help command,
    // created on first use.
    Dialogs &dialogs();
    // "Compare &schedules...", none before its first opening.
    CompareWindow *compareWindow() const { return m_compare; }
    // "Sell &price explorer...", none before its first opening.
    ExplorerWindow *explorerWindow() const { return m_explorer; }
    // "&Holdings and gains...", none before its first opening.
    HoldingsWindow *holdingsWindow() const { return m_holdings; }

protected:
    // The pointer hints of the tabs, the trade panel and the fee switches
    // are their status tips; they go to the top status line.
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void addTabKeys();
    void refresh();
    // "Save &Output to file...", also run by the File menu's
    // "S&aveResults...".
    void butOutput_Click();
    void showCompare();
    void openExplorer();
    // The holdings window, made when it is first needed (not shown).
    HoldingsWindow &holdings();
    void showHoldings();
    // File > "Open ledger..." and "New ledger...": the holdings window
    // shows the ledger chosen.
    void chooseLedger(bool makeNew);

    Platform &m_platform;
    MainWindowModel m_model;
    QLabel *m_statusTop = nullptr;
    QLabel *m_statusBot = nullptr;
    CtlTabs *m_tabs = nullptr;
    CtlVar *m_var = nullptr;
    CtlCalc *m_calc = nullptr;
    CtlResults *m_results = nullptr;
    QAction *m_saveResults = nullptr;
    // The menu entries whose keys work in the tool windows too: Ctrl+K,
    // Ctrl+E and F1.
    QList<QAction *> m_toolWindowKeys;
    Dialogs *m_dialogs = nullptr;
    CompareWindow *m_compare = nullptr;
    ExplorerWindow *m_explorer = nullptr;
    HoldingsWindow *m_holdings = nullptr;
};

} // namespace tarnwick
