/*
 * Builds the fixed-size main window, its two status lines, tab strip and three stacked panels,
 * then routes panel signals and menu actions to calculation, settings commands and dialogs.
 * Start-up and each settings command return a result that applyInit and applyCommand push back
 * into the panels: the variables panel refreshes, trade texts go to the trade panel, a tab gets
 * focus and captions follow. A calculation takes the fee settings from the variables model and the
 * texts from the trade panel, and the results model's status text goes to the bottom line. The
 * settings folder m_root is set once in the constructor, just before ctlinit, and every settings
 * command reuses it.
 */
#include "app/main_window.h"

#include "app/ctl_calc.h"
#include "app/ctl_results.h"
#include "app/ctl_tabs.h"
#include "app/look.h"
#include "dialogs/dialogs.h"
#include "settings/settings_file.h"
#include "settings/view/ctl_var.h"
#include "util/locations.h"
#include "util/paths.h"
#include "util/platform.h"
#include "util/save_results.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

namespace tarnwick {

namespace {

// Both status lines open with the same ready text and differ only in object name and geometry;
// being parented to the client, each label is deleted with the window.
QLabel *makeStatusLine(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *label = new QLabel(QStringLiteral("Tarnwick Is Ready To Roll"), parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(controlFont(largeFontSize));
    return label;
}

} // namespace

// The flags list title, system menu, minimize and close but no maximize button, so with the
// fixed-size layout below the user cannot enlarge the window.
MainWindow::MainWindow(Platform &platform, QWidget *parent)
    : QMainWindow(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , m_platform(platform)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tarnwick"));

    // The client area below the menu bar is 4875 x 4590 twips; the window
    // takes its size from it and cannot be resized.
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(twips(4875), twips(4590));
    setCentralWidget(client);
    // SetFixedSize makes the window follow its size hint, which comes from the fixed client plus
    // the menu bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Created bottom to top: the panels lie over the tab strip's frame.
    m_statusTop = makeStatusLine(client, "lblStatusTop", twipsRect(0, 0, 4815, 375));
    m_tabs = new CtlTabs(client);
    m_tabs->setObjectName(QStringLiteral("CtlTabs1"));
    m_tabs->setGeometry(twipsRect(0, 380, 4815, 3735));
    m_var = new CtlVar(client);
    m_var->setObjectName(QStringLiteral("CtlVar1"));
    m_calc = new CtlCalc(client);
    m_calc->setObjectName(QStringLiteral("CtlCalc1"));
    m_results = new CtlResults(m_platform.clock, client);
    m_results->setObjectName(QStringLiteral("CtlResults1"));
    // The three panels share one rectangle inside the tab strip's frame, so which one is seen
    // depends only on which is shown.
    for (QWidget *panel : { static_cast<QWidget *>(m_var), static_cast<QWidget *>(m_calc),
             static_cast<QWidget *>(m_results) })
        panel->setGeometry(twipsRect(240, 960, 4335, 3015));
    m_statusBot = makeStatusLine(client, "lblStatusBot", twipsRect(0, 4200, 4815, 375));
    m_tabs->setPanels(m_var, m_calc, m_results);

    // Must come after m_calc exists: the SaveResults action connects straight to the trade panel's
    // click handler.
    buildMenus();

    // Hints from the tabs and both panels all land on the top line; the bottom line is written
    // only by calculate and the settings commands.
    connect(m_tabs, &CtlTabs::hint, m_statusTop, &QLabel::setText);
    connect(m_var, &CtlVar::hint, m_statusTop, &QLabel::setText);
    connect(m_calc, &CtlCalc::hint, m_statusTop, &QLabel::setText);
    connect(m_calc, &CtlCalc::calculateClicked, this, &MainWindow::calculate);
    connect(m_calc, &CtlCalc::saveSettingsClicked, this, &MainWindow::saveDefault);
    connect(m_calc, &CtlCalc::saveResultsRequested, this, &MainWindow::saveResults);

    // No panel shows until the settings start-up selects a tab.
    m_calc->hide();
    m_results->hide();
    m_var->hide();

    // Centres by sizeHint because the window is not shown yet; with no primary screen, Qt's
    // default position stands.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QSize size = sizeHint();
        move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }

    // Must precede ctlinit, which loads the settings from this folder.
    m_root = evalpath(preparedSettingsFolder(m_platform.folders));
    ctlinit();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenus()
{
    // Each entry gets an object name so it can be looked up later, and its triggered signal calls
    // a MainWindow member.
    auto addEntry = [this](QMenu *menu, const char *name, const QString &caption,
                        void (MainWindow::*slot)()) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File"));
    addEntry(file, "ResetVariables", QStringLiteral("Re&setSettings"), &MainWindow::resetSettings);
    addEntry(
        file, "RestoreVariables", QStringLiteral("&RestoreSettings"), &MainWindow::restoreSettings);
    addEntry(file, "SaveVariables", QStringLiteral("&SaveSettings"), &MainWindow::saveSettings);
    // Built by hand because its target is the trade panel, not a MainWindow slot; it stays
    // disabled until the first calculation.
    m_saveResults = file->addAction(QStringLiteral("S&aveResults..."));
    m_saveResults->setObjectName(QStringLiteral("SaveResults"));
    m_saveResults->setEnabled(false);
    connect(m_saveResults, &QAction::triggered, m_calc, &CtlCalc::butOutput_Click);
    addEntry(file, "Currency", QStringLiteral("&Currency..."), &MainWindow::showCurrency);
    QAction *exit = file->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("Exit"));
    // Exit goes through close so that closeEvent still ends the program.
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help"));
    addEntry(help, "Contents", QStringLiteral("&Contents..."), &MainWindow::showHelp);
    addEntry(help, "About", QStringLiteral("&About..."), &MainWindow::showAbout);
}

void MainWindow::ctlinit()
{
    applyInit(tarnwick::ctlinit(m_root, m_var->model(), m_platform.boxes));
}

void MainWindow::applyInit(const InitResult &init)
{
    // The model already holds the loaded panel; the trade texts, the tab
    // and the captions go to the other panels in the order of the load.
    m_var->refresh();
    // Without trade texts in the result, the trade panel keeps the texts it has.
    if (init.trade)
        m_calc->initcalc(init.trade->units, init.trade->initial, init.trade->selling);
    // Any other tab value moves no focus.
    if (init.tab == Tab::Variables)
        m_tabs->focus1();
    else if (init.tab == Tab::Calculate)
        m_tabs->focus2();
    if (init.captionsApplied)
        applyCaptions();
}

void MainWindow::applyCommand(const SettingsCommandResult &result)
{
    // The panels are updated first, so the command's own status texts are written last and stay
    // visible.
    if (result.init)
        applyInit(*result.init);
    if (result.statusTop)
        m_statusTop->setText(*result.statusTop);
    if (result.statusBot)
        m_statusBot->setText(*result.statusBot);
}

std::function<void(const QString &)> MainWindow::bottomLine()
{
    // The lambda captures this; it is passed straight to one settings command and used while the
    // window exists.
    return [this](const QString &text) { m_statusBot->setText(text); };
}

void MainWindow::applyCaptions()
{
    // Refreshed first so the panel shows the currency before its captions are copied to the trade
    // panel.
    m_var->refresh();
    const CurrencyCaptions &captions = m_var->model().captions();
    m_calc->setcaptions(captions.initial, captions.selling);
}

void MainWindow::changeCurrency(const QString &symbol)
{
    // Set before setcurrency, which takes no argument and works from the model's field.
    m_var->model().pubcurrency = symbol;
    m_var->model().setcurrency();
    applyCaptions();
}

void MainWindow::calculate()
{
    // Both save commands are enabled by every request, whatever its outcome.
    m_calc->outputButton()->setEnabled(true);
    m_saveResults->setEnabled(true);
    // Uses the fee settings and trade texts as they stand at this moment; nothing is cached
    // between requests.
    m_results->calculate(m_var->model().feeSettings(), m_calc->tradeTexts());
    m_statusBot->setText(m_results->model().statusText());
    m_tabs->focus3();
}

Dialogs &MainWindow::dialogs()
{
    // Created on first use: start-up stays lean.
    if (!m_dialogs) {
        // The two lambdas let the dialogs read and change the currency through this window rather
        // than through the panel.
        m_dialogs = new Dialogs(
            this, m_platform, [this] { return m_var->model().pubcurrency; },
            [this](const QString &symbol) { changeCurrency(symbol); });
    }
    return *m_dialogs;
}

void MainWindow::saveResults()
{
    const QString &results = m_results->pubfiletext();
    // On refusal nothing is saved and the dialogs are not created.
    if (!checkresults(results, m_platform.boxes)) {
        // The menu entry stays enabled.
        m_calc->outputButton()->setEnabled(false);
        return;
    }
    dialogs().saveResults(results);
}

void MainWindow::resetSettings()
{
    applyCommand(resetsettings(m_root, m_var->model(), m_platform.boxes));
}

void MainWindow::restoreSettings()
{
    applyCommand(restoresettings(m_root, m_var->model(), m_platform.boxes));
}

void MainWindow::saveSettings()
{
    applyCommand(
        savesettings(m_root, m_var->model(), m_calc->tradeTexts(), m_platform.boxes, bottomLine()));
}

void MainWindow::saveDefault()
{
    applyCommand(
        savedefault(m_root, m_var->model(), m_calc->tradeTexts(), m_platform.boxes, bottomLine()));
}

void MainWindow::showCurrency()
{
    dialogs().currency();
}

void MainWindow::showAbout()
{
    dialogs().about();
}

void MainWindow::showHelp()
{
    dialogs().help();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The program ends at once, saving nothing; open dialogs go with it.
    QMainWindow::closeEvent(event);
    // Quits only when the close was accepted; a refused close leaves the application running.
    if (event->isAccepted())
        QCoreApplication::quit();
}

} // namespace tarnwick
