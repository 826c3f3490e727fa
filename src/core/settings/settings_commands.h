// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings/settings_file.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tarnwick {

class MessageBoxes;

// The commands of the File menu and the start-up that load or write the
// settings file or a schedule: what they do to the fee panel and which
// texts the window shows after them.

// The panel a load leaves in view: the fee panel after the defaults were
// written (or a start-up that failed), the trade panel after a saved file;
// None when a failure came before either.
enum class ShownPanel { None, Fees, Trade };

// Shows a text on one of the main window's status lines.
using StatusLine = std::function<void(const QString &)>;

// Writes the current settings. On success the bottom line reads "Variables
// saved to the config file" before "Settings Saved" / "Success" shows; on
// failure, after outputfile's own report, "Error Saving Config File" /
// "Error!" shows and the line is not changed. true on success.
bool savefile(const QString &root, const FeePanelModel &panel, const TradeTexts &trade,
    MessageBoxes &boxes, const StatusLine &statusBot = {});

// What ctlinit leaves for its caller to apply to the other panels: the trade
// texts (initcalc), the panel to show (focus1 / focus2) and, when captionsApplied, the
// captions of both panels (already set in the model by setcurrency). error
// is the failure that showerror reported, if any.
struct InitResult
{
    ShownPanel panel = ShownPanel::None;
    std::optional<TradeTexts> trade;
    bool captionsApplied = false;
    FileError error;
    // The lines of the file that reached the panels before any failure.
    int linesApplied = 0;
};

// Settings start-up: loads the file when it exists (the trade panel), else
// writes the defaults and loads them (the fee panel), then setcurrency. A
// failure is shown by showerror with the settings path as file and stops it
// there; what was applied before stays.
InitResult ctlinit(const QString &root, FeePanelModel &panel, MessageBoxes &boxes);

// Status line texts of the settings commands.
QString statusSaved(); // "Variables saved to the config file"
QString statusSavedLastAction(); // "Last Action: Variables saved to the config file"
QString statusRestored(); // "Variables restored from config file"
QString statusReset(); // "Last Action: Config file reset"

// The outcome of a settings command for the main window: what ctlinit left
// to apply (when it ran) and the new texts of the two status lines (nullopt:
// the line is not changed).
struct SettingsCommandResult
{
    std::optional<InitResult> init;
    std::optional<QString> statusTop;
    std::optional<QString> statusBot;
};

// The settings start-up of a program run: ctlinit, and when that fails, after
// its failure has been reported, a window the user can work with. When
// nothing of the file reached the panels (a folder the defaults cannot be
// written to, a file that cannot be opened), they take the default schedule
// from memory; nothing is written. When part of the file was applied, it
// stays, and the bottom line names the file. Either way the fee panel
// shows what the panels now hold, with the currency captions when the
// currency is known.
SettingsCommandResult settingsStartUp(
    const QString &root, FeePanelModel &panel, MessageBoxes &boxes);

// The bottom line after a start-up that could not read the whole file.
QString statusNotLoaded(const QString &path);

// File menu "Re&setSettings": asks first, since it replaces the saved
// schedule; No (the default answer) changes nothing and the bottom line says
// "No settings changed". Yes: initfile, ctlinit, bottom line "Last Action:
// Config file reset" whatever the outcome.
SettingsCommandResult resetSettingsCommand(
    const QString &root, FeePanelModel &panel, MessageBoxes &boxes);
QString resetQuestion(); // "Replace the saved settings with the default schedule?"
QString resetQuestionTitle(); // "Reset Settings?"
QString statusNothingChanged(); // "No settings changed"
// File menu "&RestoreSettings": ctlinit, bottom line "Variables restored from
// config file".
SettingsCommandResult restoreSettingsCommand(
    const QString &root, FeePanelModel &panel, MessageBoxes &boxes);
// File menu "&SaveSettings": savefile (which writes the bottom line on
// success), then the top line "Last Action: Variables saved to the config
// file" whatever the outcome.
SettingsCommandResult saveSettingsCommand(const QString &root, const FeePanelModel &panel,
    const TradeTexts &trade, MessageBoxes &boxes, const StatusLine &statusBot);
// File menu "&Open schedule...": the file is checked first (see
// schedule_check.h). One that cannot be read is reported as a failed
// twConfig.txt is, with its path; one that is not a schedule is refused with
// "Not a schedule file: <path> (line N: ...)" / "Error!". Either way the
// panels are untouched and the bottom line reads "Schedule not opened:
// <name>". A schedule is loaded into the panels as "&RestoreSettings" loads
// twConfig.txt (line by line through the panels' rules, then the trade
// texts, the trade panel and the captions) and the bottom line reads
// "Schedule opened: <name>". twConfig.txt is not touched. The top line is
// left to the pointer hints: a last action written there would outlive the
// next command, which writes only the bottom line.
SettingsCommandResult openScheduleCommand(
    const QString &path, FeePanelModel &panel, MessageBoxes &boxes);
// File menu "Save sc&hedule as...": the panels and the trade texts as
// "&SaveSettings" writes twConfig.txt, checked first by the check of
// "&Open schedule..." on the very bytes to be written, so that what is
// saved opens. Bytes that would not open are neither asked a file for nor
// written: each fee box whose text is not a number has the note "not a
// number" beside it, a message names those boxes (or, without one, says
// why the file would not open) under "Error!", and the bottom line reads
// "Schedule not saved". Otherwise askPath gives the file (none: nothing
// changes) and the bytes go there through the replacing writer; on success
// the bottom line reads "Schedule saved: <name>", and a failure has been
// reported by the writer and changes no line.
using AskPath = std::function<std::optional<QString>()>;
SettingsCommandResult saveScheduleCommand(
    const AskPath &askPath, FeePanelModel &panel, const TradeTexts &trade, MessageBoxes &boxes);
QString statusScheduleOpened(const QString &name); // "Schedule opened: <name>"
QString statusScheduleNotOpened(const QString &name); // "Schedule not opened: <name>"
QString statusScheduleSaved(const QString &name); // "Schedule saved: <name>"
QString statusScheduleNotSaved(); // "Schedule not saved"
// The note beside a fee box whose text a schedule cannot hold.
QString noteNotANumber(); // "not a number"
// The filters of the schedule file dialogs.
QStringList scheduleFilters(); // "Schedules (*.txt)", "All files (*)"

// The trade panel's "&Save settings as default": savefile alone.
SettingsCommandResult saveDefaultCommand(const QString &root, const FeePanelModel &panel,
    const TradeTexts &trade, MessageBoxes &boxes, const StatusLine &statusBot);

} // namespace tarnwick
