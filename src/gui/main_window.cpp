// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/main_window.h"

#include "core/platform.h"
#include "gui/common/look.h"
#include "gui/common/rings.h"
#include "gui/compare/compare_window.h"
#include "gui/dialogs/dialogs.h"
#include "gui/explorer/explorer_window.h"
#include "gui/holdings/holdings_window.h"
#include "gui/panels/ctl_calc.h"
#include "gui/panels/ctl_results.h"
#include "gui/panels/ctl_tabs.h"
#include "gui/panels/ctl_var.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStatusTipEvent>

namespace tarnwick {

namespace {

QLabel *makeStatusLine(
    QWidget *parent, const char *name, const QRect &geometry, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(controlFont(largeFontSize));
    return label;
}

} // namespace

MainWindow::MainWindow(Platform &platform, QWidget *parent)
    : QMainWindow(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , m_platform(platform)
    , m_model(platform)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tarnwick"));

    // The client area below the menu bar is 4875 x 4590 twips; the window
    // takes its size from it and cannot be resized.
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(twips(4875), twips(4590));
    setCentralWidget(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Created bottom to top: the panels lie over the tab strip's frame.
    m_statusTop
        = makeStatusLine(client, "lblStatusTop", twipsRect(0, 0, 4815, 375), m_model.statusTop());
    m_tabs = new CtlTabs(client);
    m_tabs->setObjectName(QStringLiteral("CtlTabs1"));
    m_tabs->setGeometry(twipsRect(0, 380, 4815, 3735));
    m_var = new CtlVar(m_model.fees(), client);
    m_var->setObjectName(QStringLiteral("CtlVar1"));
    m_calc = new CtlCalc(client);
    m_calc->setObjectName(QStringLiteral("CtlCalc1"));
    m_results = new CtlResults(client);
    m_results->setObjectName(QStringLiteral("CtlResults1"));
    for (QWidget *panel : { static_cast<QWidget *>(m_var), static_cast<QWidget *>(m_calc),
             static_cast<QWidget *>(m_results) })
        panel->setGeometry(twipsRect(240, 960, 4335, 3015));
    m_statusBot = makeStatusLine(
        client, "lblStatusBot", twipsRect(0, 4200, 4815, 375), m_model.statusBot());
    m_tabs->setPanels(m_var, m_calc, m_results);

    buildMenus();
    markFocus(this);

    connect(m_tabs, &CtlTabs::tabClicked, &m_model, &MainWindowModel::selectTab);
    connect(m_tabs, &CtlTabs::tabStepped, this,
        [this](int step) { step < 0 ? m_model.previousTab() : m_model.nextTab(); });
    connect(m_calc, &CtlCalc::textChanged, &m_model, &MainWindowModel::setTradeText);
    connect(m_calc, &CtlCalc::calculateClicked, &m_model, &MainWindowModel::calculate);
    connect(m_calc, &CtlCalc::saveSettingsClicked, &m_model, &MainWindowModel::saveDefault);
    connect(m_calc, &CtlCalc::saveResultsClicked, this, &MainWindow::butOutput_Click);
    connect(&m_model, &MainWindowModel::changed, this, &MainWindow::refresh);
    connect(&m_model, &MainWindowModel::tabSelected, m_tabs, &CtlTabs::select);
    addTabKeys();

    // No panel shows until the settings start-up selects a tab.
    m_calc->hide();
    m_results->hide();
    m_var->hide();

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QSize size = sizeHint();
        move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }

    // The start-up ends in the model's changed(), which refreshes the window.
    m_model.startUp();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenus()
{
    auto addEntry = [this](QMenu *menu, const char *name, const QString &caption, auto slot) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File"));
    addEntry(file, "ResetVariables", QStringLiteral("Re&setSettings"),
        [this] { m_model.resetSettings(); });
    addEntry(file, "RestoreVariables", QStringLiteral("&RestoreSettings"),
        [this] { m_model.restoreSettings(); });
    addEntry(
        file, "SaveVariables", QStringLiteral("&SaveSettings"), [this] { m_model.saveSettings(); });
    addEntry(file, "OpenSchedule", QStringLiteral("&Open schedule..."),
        [this] { m_model.openSchedule(); });
    addEntry(file, "SaveScheduleAs", QStringLiteral("Save sc&hedule as..."),
        [this] { m_model.saveScheduleAs(); });
    addEntry(
        file, "OpenLedger", QStringLiteral("Open &ledger..."), [this] { chooseLedger(false); });
    addEntry(file, "NewLedger", QStringLiteral("&New ledger..."), [this] { chooseLedger(true); });
    m_saveResults = addEntry(
        file, "SaveResults", QStringLiteral("S&aveResults..."), [this] { butOutput_Click(); });
    addEntry(file, "Currency", QStringLiteral("&Currency..."),
        [this] { dialogs().currency(m_model.fees().pubcurrency); });
    addEntry(file, "Exit", QStringLiteral("E&xit"), [this] { close(); });

    // The windows beside the main window, between File and Help.
    QMenu *tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("Tools"));
    QAction *compare = addEntry(tools, "CompareSchedules", QStringLiteral("Compare &schedules..."),
        [this] { showCompare(); });
    compare->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    QAction *explorer = addEntry(tools, "SellPriceExplorer",
        QStringLiteral("Sell &price explorer..."), [this] { openExplorer(); });
    explorer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    QAction *holdings = addEntry(tools, "HoldingsAndGains",
        QStringLiteral("&Holdings and gains..."), [this] { showHoldings(); });
    holdings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help"));
    QAction *contents
        = addEntry(help, "Contents", QStringLiteral("&Contents..."), [this] { dialogs().help(); });
    contents->setShortcut(QKeySequence(Qt::Key_F1));
    m_toolWindowKeys = { compare, explorer, holdings, contents };
    addEntry(help, "About", QStringLiteral("&About..."), [this] { dialogs().about(); });
}

void MainWindow::addTabKeys()
{
    // The tabs from anywhere in the window, as in the desktop's tab bars.
    const auto key = [this](const QKeySequence &keys, auto command) {
        auto *shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, &m_model, command);
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_Tab), &MainWindowModel::nextTab);
    // Ctrl+Shift+Tab in both its forms. X11 sends Shift+Tab as Backtab with
    // Shift held and offers it to the shortcuts as Ctrl+Shift+Tab (and
    // Ctrl+Backtab, which must stay free: two matches would cancel each
    // other); other desktops pass Ctrl+Shift+Backtab as it came.
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), &MainWindowModel::previousTab);
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), &MainWindowModel::previousTab);
    key(QKeySequence(Qt::CTRL | Qt::Key_PageDown), &MainWindowModel::nextTab);
    key(QKeySequence(Qt::CTRL | Qt::Key_PageUp), &MainWindowModel::previousTab);
    key(QKeySequence(Qt::CTRL | Qt::Key_1), &MainWindowModel::focus1);
    key(QKeySequence(Qt::CTRL | Qt::Key_2), &MainWindowModel::focus2);
    key(QKeySequence(Qt::CTRL | Qt::Key_3), &MainWindowModel::focus3);
}

void MainWindow::refresh()
{
    m_statusTop->setText(m_model.statusTop());
    m_statusBot->setText(m_model.statusBot());
    m_saveResults->setEnabled(m_model.saveResultsEnabled());
    m_calc->showState(
        m_model.trade(), m_model.fees().captions(), m_model.readNotes(), m_model.outputEnabled());
    m_results->showText(m_model.results().boxText());
}

Dialogs &MainWindow::dialogs()
{
    // Created on first use: start-up stays lean.
    if (!m_dialogs) {
        m_dialogs = new Dialogs(this, m_platform);
        connect(m_dialogs, &Dialogs::currencyChosen, &m_model, &MainWindowModel::changeCurrency);
    }
    return *m_dialogs;
}

void MainWindow::showCompare()
{
    // Created the first time it opens: start-up stays lean.
    if (!m_compare) {
        m_compare = new CompareWindow(m_model, m_platform, this);
        m_compare->addActions(m_toolWindowKeys);
    } else {
        m_compare->model().refresh();
    }
    m_compare->bringUp(this);
}

void MainWindow::openExplorer()
{
    // Created on its first opening, so that start-up makes nothing of Qt
    // Charts; afterwards shown again as it was left.
    if (!m_explorer) {
        m_explorer = new ExplorerWindow(m_model, m_platform, this);
        m_explorer->addActions(m_toolWindowKeys);
    }
    m_explorer->bringUp(this);
}

HoldingsWindow &MainWindow::holdings()
{
    // Made on its first use: start-up never opens the ledger.
    if (!m_holdings) {
        m_holdings = new HoldingsWindow(m_model, m_platform, this);
        m_holdings->addActions(m_toolWindowKeys);
    }
    return *m_holdings;
}

void MainWindow::showHoldings()
{
    holdings().bringUp(this);
}

void MainWindow::chooseLedger(bool makeNew)
{
    HoldingsWindow &window = holdings();
    if (makeNew)
        window.newLedger();
    else
        window.openLedger();
    // The window shows the ledger chosen; a cancelled dialog shows nothing
    // new.
    if (window.model().ledger().tried())
        showHoldings();
}

void MainWindow::butOutput_Click()
{
    if (m_model.checkSaveResults())
        dialogs().saveResults(m_model.results().pubfiletext());
}

bool MainWindow::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        m_model.showHint(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The program ends at once, saving nothing; open dialogs go with it.
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        QCoreApplication::quit();
}

} // namespace tarnwick
