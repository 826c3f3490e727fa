#pragma once

#include <QMainWindow>

#include <functional>

class QAction;
class QLabel;

namespace tarnwick {

struct Platform;
struct InitResult;
struct SettingsCommandResult;
class CtlCalc;
class CtlResults;
class CtlTabs;
class CtlVar;
class Dialogs;

// frmMain: the program's one main window. Two status lines, the tab strip
// over the three panels, and the File and Help menus. It connects the panels
// to one another and to the settings and results models; the rules are in
// the models.
class MainWindow final : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(Platform &platform, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The settings folder with its trailing separator, set once at start-up:
    // the application folder, or the user's configuration folder when the
    // program is installed.
    const QString &root() const { return m_root; }

    CtlTabs *tabs() const { return m_tabs; }
    CtlVar *variables() const { return m_var; }
    CtlCalc *trade() const { return m_calc; }
    CtlResults *results() const { return m_results; }
    // The currency, About and save-results dialogs and the help command,
    // created on first use.
    Dialogs &dialogs();

    // The currency dialog's choice: the panel's symbol and every caption
    // that follows it.
    void changeCurrency(const QString &symbol);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void ctlinit();
    void applyInit(const InitResult &init);
    void applyCommand(const SettingsCommandResult &result);
    void applyCaptions();
    // Writes the bottom status line, for a command that sets it mid-way.
    std::function<void(const QString &)> bottomLine();
    void calculate();
    void saveResults();
    void resetSettings();
    void restoreSettings();
    void saveSettings();
    void saveDefault();
    void showCurrency();
    void showAbout();
    void showHelp();

    Platform &m_platform;
    QString m_root;
    QLabel *m_statusTop = nullptr;
    QLabel *m_statusBot = nullptr;
    CtlTabs *m_tabs = nullptr;
    CtlVar *m_var = nullptr;
    CtlCalc *m_calc = nullptr;
    CtlResults *m_results = nullptr;
    QAction *m_saveResults = nullptr;
    Dialogs *m_dialogs = nullptr;
};

} // namespace tarnwick
