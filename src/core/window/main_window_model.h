// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/results_model.h"
#include "core/calc/types.h"
#include "core/settings/fee_panel_model.h"
#include "core/settings/settings_commands.h"
#include "core/window/tab.h"

#include <QObject>
#include <QString>

#include <array>
#include <optional>

namespace tarnwick {

struct Platform;

// The three boxes of the trade panel.
enum class TradeBox { Units, Initial, Selling };

// The state of the main window frmMain, apart from any widget: the fee panel,
// the trade texts, the results, both status lines, the enabled state of the
// two save commands, the tab shown and the notes that say how a trade text
// was read. Every command of the window runs here; MainWindow mirrors the
// state after each change, as CtlVar mirrors the fee panel.
class MainWindowModel final : public QObject
{
    Q_OBJECT

public:
    // Root, the folder of the settings file with its trailing separator, is
    // set once: the application folder, or the user's configuration folder
    // (made when missing) when the program is installed.
    explicit MainWindowModel(Platform &platform, QObject *parent = nullptr);

    const QString &root() const { return m_root; }
    FeePanelModel &fees() { return m_fees; }
    const FeePanelModel &fees() const { return m_fees; }
    const ResultsModel &results() const { return m_results; }

    // The trade panel's texts. The settings file puts them in with
    // initcalc; the user's edits come through setTradeText.
    const TradeTexts &trade() const { return m_trade; }
    const QString &getunits() const { return m_trade.units; }
    const QString &getinitial() const { return m_trade.initial; }
    const QString &getselling() const { return m_trade.selling; }
    void initcalc(const QString &val1, const QString &val2, const QString &val3);
    // A change of a box's text, however it came; its read note goes with it.
    void setTradeText(TradeBox box, const QString &text);
    // For each trade box (units, purchase, selling), how the last request
    // read a text that is not wholly a number, until that text changes.
    const std::array<std::optional<QString>, 3> &readNotes() const { return m_readNotes; }

    const QString &statusTop() const { return m_statusTop; }
    const QString &statusBot() const { return m_statusBot; }
    // A pointer hint for the top line. An empty hint leaves the line as it is.
    void showHint(const QString &hint);

    // butOutput ("Save &Output to file...") and the menu's "S&aveResults...".
    bool outputEnabled() const { return m_outputEnabled; }
    // Enabled by the first request, whatever its outcome, for good.
    bool saveResultsEnabled() const { return m_results.outcome().has_value(); }

    // The tab shown; None until the settings start-up chose one.
    Tab tab() const { return m_tab; }
    // A click on a tab, or a key that selects one.
    void selectTab(Tab tab);
    // Select the Variables, Calculate or Results tab, as a click on it does.
    void focus1() { selectTab(Tab::Variables); }
    void focus2() { selectTab(Tab::Calculate); }
    void focus3() { selectTab(Tab::Results); }
    // The tab after or before the one shown, round the three.
    void nextTab();
    void previousTab();

    // The settings start-up, once, as the window loads.
    void startUp();
    // "&Calculate Statistics": enables both save commands (whatever the
    // outcome), requests, writes the bottom line, notes how each trade text
    // was read and shows the Results tab.
    void calculate();
    // The save command's check, for butOutput and the menu entry alike: true
    // when there are results to save. Otherwise "No Results!" has been shown
    // and butOutput is disabled; the menu entry stays enabled.
    bool checkSaveResults();
    // The File menu's settings commands and the trade panel's
    // "&Save settings as default".
    void resetSettings();
    void restoreSettings();
    void saveSettings();
    void saveDefault();
    // "&Open schedule..." and "Save sc&hedule as...": the desktop's file
    // dialog, in the folder last used (the settings folder at first), and
    // the schedule command; a cancelled dialog changes nothing. A schedule
    // that would not open again is not saved, and no file is asked for.
    void openSchedule();
    void saveScheduleAs();
    // The desktop's file dialog for a schedule file, shared by the File menu
    // and the compare window: it opens in the folder last used for a
    // schedule (the settings folder at first) and remembers the chosen one.
    enum class ScheduleDialog { Open, Save };
    std::optional<QString> askScheduleFile(const QString &title, ScheduleDialog dialog);
    // The currency dialog's choice: the panel's currency and every caption
    // that follows it.
    void changeCurrency(Currency currency);

Q_SIGNALS:
    // After every change of the state above (the fee panel reports its own).
    void changed();
    // After every change of the fee panel: a click and its cascade, an edit,
    // a load, a new currency.
    void feesChanged();
    // A tab was selected, the one shown already included: the window shows
    // it and moves the keyboard focus into it.
    void tabSelected(Tab tab);

private:
    void apply(const SettingsCommandResult &result);
    void setStatusBot(const QString &text);

    Platform &m_platform;
    QString m_root;
    FeePanelModel m_fees;
    TradeTexts m_trade;
    ResultsModel m_results;
    std::array<std::optional<QString>, 3> m_readNotes;
    QString m_statusTop;
    QString m_statusBot;
    bool m_outputEnabled = false;
    Tab m_tab = Tab::None;
    QString m_scheduleFolder;
};

} // namespace tarnwick
