// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/types.h"
#include "core/files/file_error.h"
#include "core/files/line_reader.h"
#include "core/settings/fee_panel_model.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace tarnwick {

class MessageBoxes;

// The tab that a settings start-up shows: None when it failed before
// choosing one.
enum class Tab { None, Variables, Calculate, Results };

// The settings file "twConfig.txt": 16 positional lines (six fee texts, six
// "1"/"0" switches, the currency symbol, three trade texts) and then empty
// lines, Windows-1252, CR LF.

// root (the application folder with its trailing separator) + "twConfig.txt".
QString settingsPath(const QString &root);

// The text initfile hands outputfile (70 characters: the thirteen default
// values and 21 CR LF; outputfile adds the 22nd, making 72 bytes).
QString defaultSettingsText();

// The text savefile hands outputfile: the 16 lines, each with CR LF, then
// four more CR LF (outputfile adds a fifth).
QString settingsText(const FeePanelModel &panel, const TradeTexts &trade);

// What a load reached: error.number is 0 when all 16 lines were read, else
// the failure's number (53 missing, 75 unreadable, 62 fewer than 16 lines).
// trade holds lines 14 to 16 only when all 16 lines were read.
struct LoadResult
{
    FileError error;
    std::optional<TradeTexts> trade;
    // How many of the file's lines reached the panels: 0 when the file could
    // not be opened (or was empty), 16 after a whole load.
    int linesApplied = 0;
};

// Reads lines already read from a settings file into panel, as loadfile
// does; read.error stands for a failed read after the last of read.lines.
LoadResult loadSettingsLines(const TextLines &read, FeePanelModel &panel);

// Reads the file into panel line by line: lines 1 to 6 into the boxes (3 and
// 4 through valnum and numtext), lines 7 to 12 applied as switches in order
// through the panel's rules (so the end state depends on the state before),
// line 13 into pubcurrency. Stops at the first failing read; what was
// applied before stays. Shows nothing and never throws.
LoadResult loadfile(const QString &path, FeePanelModel &panel);

// Reads the default schedule into panel as loadfile reads the default file
// that a first start writes, without writing or reading any file.
LoadResult loadDefaults(FeePanelModel &panel);

// Writes the default file; on failure (already reported by outputfile) shows
// "Unable to save configs". true on success.
bool initfile(const QString &root, MessageBoxes &boxes);

// Shows a text on one of the main window's status lines.
using StatusLine = std::function<void(const QString &)>;

// Writes the current settings. On success the bottom line reads "Variables
// saved to the config file" before "Settings Saved" / "Success" shows; on
// failure, after outputfile's own report, "Error Saving Config File" /
// "Error!" shows and the line is not changed. true on success.
bool savefile(const QString &root, const FeePanelModel &panel, const TradeTexts &trade,
    MessageBoxes &boxes, const StatusLine &statusBot = {});

// What ctlinit leaves for its caller to apply to the other panels: the trade
// texts (initcalc), the tab (focus1 / focus2) and, when captionsApplied, the
// captions of both panels (already set in the model by setcurrency). error
// is the failure that showerror reported, if any.
struct InitResult
{
    Tab tab = Tab::None;
    std::optional<TradeTexts> trade;
    bool captionsApplied = false;
    FileError error;
    // The lines of the file that reached the panels before any failure.
    int linesApplied = 0;
};

// Settings start-up: loads the file when it exists (Calculate tab), else
// writes the defaults and loads them (Variables tab), then setcurrency. A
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
// stays, and the bottom line names the file. Either way the Variables tab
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
// texts, the Calculate tab and the captions) and the bottom line reads
// "Schedule opened: <name>". twConfig.txt is not touched. The top line is
// left to the pointer hints: a last action written there would outlive the
// next command, which writes only the bottom line.
SettingsCommandResult openScheduleCommand(
    const QString &path, FeePanelModel &panel, MessageBoxes &boxes);
// File menu "Save schedule &as...": the panels and the trade texts written
// to path as "&SaveSettings" writes twConfig.txt, through the replacing
// writer. On success the bottom line reads "Schedule saved: <name>"; a
// failure has been reported by the writer and changes no line.
SettingsCommandResult saveScheduleCommand(
    const QString &path, const FeePanelModel &panel, const TradeTexts &trade, MessageBoxes &boxes);
QString statusScheduleOpened(const QString &name); // "Schedule opened: <name>"
QString statusScheduleNotOpened(const QString &name); // "Schedule not opened: <name>"
QString statusScheduleSaved(const QString &name); // "Schedule saved: <name>"
// The filters of the schedule file dialogs.
QStringList scheduleFilters(); // "Schedules (*.txt)", "All files (*)"

// The trade panel's "&Save settings as default": savefile alone.
SettingsCommandResult saveDefaultCommand(const QString &root, const FeePanelModel &panel,
    const TradeTexts &trade, MessageBoxes &boxes, const StatusLine &statusBot);

} // namespace tarnwick
