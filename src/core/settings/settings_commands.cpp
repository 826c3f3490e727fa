// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/settings_commands.h"

#include "core/files/paths.h"
#include "core/files/text_writer.h"
#include "core/platform.h"
#include "core/settings/schedule_check.h"

#include <QFileInfo>

namespace tarnwick {

bool savefile(const QString &root, const FeePanelModel &panel, const TradeTexts &trade,
    MessageBoxes &boxes, const StatusLine &statusBot)
{
    if (outputfile(settingsPath(root), settingsText(panel, trade), boxes)) {
        if (statusBot)
            statusBot(statusSaved());
        boxes.show(QStringLiteral("Settings Saved"), QStringLiteral("Success"), BoxButtons::Ok);
        return true;
    }
    boxes.show(
        QStringLiteral("Error Saving Config File"), QStringLiteral("Error!"), BoxButtons::Ok);
    return false;
}

namespace {

// A load into the panels, line by line: on success the trade, the tab to
// show and the captions of its currency; a failure is shown by showerror
// with the file's path, and what was applied before it stays.
InitResult appliedLoad(LoadResult loaded, const QString &path, ShownPanel panelShown,
    FeePanelModel &panel, MessageBoxes &boxes)
{
    InitResult result;
    result.linesApplied = loaded.linesApplied;
    if (loaded.error.failed()) {
        result.error = loaded.error;
        showerror(boxes, result.error, path, QString(), QString(), QString());
        return result;
    }
    result.trade = std::move(loaded.trade);
    result.panel = panelShown;
    panel.setcurrency();
    result.captionsApplied = true;
    return result;
}

} // namespace

InitResult ctlinit(const QString &root, FeePanelModel &panel, MessageBoxes &boxes)
{
    const QString path = settingsPath(root);
    ShownPanel shown = ShownPanel::Trade;
    try {
        if (!fileexist(path)) {
            // Whether the defaults could be written is not looked at: the
            // load that follows reports a file that is still missing.
            initfile(root, boxes);
            shown = ShownPanel::Fees;
        }
    } catch (const FileException &e) {
        InitResult result;
        result.error = e.error();
        showerror(boxes, result.error, path, QString(), QString(), QString());
        return result;
    }
    return appliedLoad(loadfile(path, panel), path, shown, panel, boxes);
}

QString statusSaved()
{
    return QStringLiteral("Variables saved to the config file");
}

QString statusSavedLastAction()
{
    return QStringLiteral("Last Action: Variables saved to the config file");
}

QString statusRestored()
{
    return QStringLiteral("Variables restored from config file");
}

QString statusReset()
{
    return QStringLiteral("Last Action: Config file reset");
}

SettingsCommandResult settingsStartUp(
    const QString &root, FeePanelModel &panel, MessageBoxes &boxes)
{
    SettingsCommandResult result;
    InitResult init = ctlinit(root, panel, boxes);
    if (init.error.failed()) {
        if (init.linesApplied == 0)
            init.trade = loadDefaults(panel).trade;
        // A file that is there but could not be read in full: the user
        // should know which file the panels do not match.
        bool present = false;
        try {
            present = fileexist(settingsPath(root));
        } catch (const FileException &) {
            present = true; // something stands there that could not be looked at
        }
        if (present)
            result.statusBot = statusNotLoaded(settingsPath(root));
        init.panel = ShownPanel::Fees;
        if (panel.pubcurrency != Currency::None) {
            panel.setcurrency();
            init.captionsApplied = true;
        }
    }
    result.init = std::move(init);
    return result;
}

QString statusNotLoaded(const QString &path)
{
    return QStringLiteral("Settings not fully loaded: %1").arg(path);
}

QString resetQuestion()
{
    return QStringLiteral("Replace the saved settings with the default schedule?");
}

QString resetQuestionTitle()
{
    return QStringLiteral("Reset Settings?");
}

QString statusNothingChanged()
{
    return QStringLiteral("No settings changed");
}

SettingsCommandResult resetSettingsCommand(
    const QString &root, FeePanelModel &panel, MessageBoxes &boxes)
{
    SettingsCommandResult result;
    // The reset replaces the saved schedule and trade texts for good, so it
    // asks first, with No as the default answer.
    if (boxes.show(resetQuestion(), resetQuestionTitle(), BoxButtons::YesNo) != Answer::Yes) {
        result.statusBot = statusNothingChanged();
        return result;
    }
    initfile(root, boxes);
    result.init = ctlinit(root, panel, boxes);
    result.statusBot = statusReset();
    return result;
}

SettingsCommandResult restoreSettingsCommand(
    const QString &root, FeePanelModel &panel, MessageBoxes &boxes)
{
    SettingsCommandResult result;
    result.init = ctlinit(root, panel, boxes);
    result.statusBot = statusRestored();
    return result;
}

SettingsCommandResult saveSettingsCommand(const QString &root, const FeePanelModel &panel,
    const TradeTexts &trade, MessageBoxes &boxes, const StatusLine &statusBot)
{
    SettingsCommandResult result = saveDefaultCommand(root, panel, trade, boxes, statusBot);
    result.statusTop = statusSavedLastAction();
    return result;
}

SettingsCommandResult openScheduleCommand(
    const QString &path, FeePanelModel &panel, MessageBoxes &boxes)
{
    SettingsCommandResult result;
    const QString name = QFileInfo(path).fileName();
    // Checked whole before anything of it reaches the panels, from the one
    // reading of it that is then loaded.
    const CheckedSchedule checked = readScheduleFile(path);
    if (checked.error.failed()) {
        showerror(boxes, checked.error, path, QString(), QString(), QString());
        result.statusBot = statusScheduleNotOpened(name);
        return result;
    }
    if (!checked.fees) {
        boxes.show(checked.problem, QStringLiteral("Error!"), BoxButtons::Ok);
        result.statusBot = statusScheduleNotOpened(name);
        return result;
    }
    result.init = appliedLoad(
        loadSettingsLines(checked.read, panel), path, ShownPanel::Trade, panel, boxes);
    result.statusBot = statusScheduleOpened(name);
    return result;
}

SettingsCommandResult saveScheduleCommand(
    const AskPath &askPath, FeePanelModel &panel, const TradeTexts &trade, MessageBoxes &boxes)
{
    SettingsCommandResult result;
    // The bytes outputfile would write for the text, checked and written
    // as they are.
    const QByteArray bytes = textBytes(settingsText(panel, trade));
    if (const auto problem = scheduleProblem(bytes)) {
        QStringList unreadable;
        for (const FeeRow r : allFeeRows) {
            const bool readable = isScheduleFeeText(panel.row(r).text);
            panel.setNote(r, readable ? QString() : noteNotANumber());
            if (!readable)
                unreadable.append(panel.caption(r).isEmpty() ? feeRowName(r) : panel.caption(r));
        }
        const QString why = unreadable.isEmpty()
            ? QStringLiteral("the file would not open as a schedule (%1)").arg(*problem)
            : QStringLiteral("a schedule holds numbers, and these boxes do not: %1")
                  .arg(unreadable.join(QStringLiteral(", ")));
        boxes.show(QStringLiteral("The schedule was not saved: ") + why, QStringLiteral("Error!"),
            BoxButtons::Ok);
        result.statusBot = statusScheduleNotSaved();
        return result;
    }
    const std::optional<QString> path = askPath();
    if (path && outputBytes(*path, bytes, boxes))
        result.statusBot = statusScheduleSaved(QFileInfo(*path).fileName());
    return result;
}

QString statusScheduleOpened(const QString &name)
{
    return QStringLiteral("Schedule opened: %1").arg(name);
}

QString statusScheduleNotOpened(const QString &name)
{
    return QStringLiteral("Schedule not opened: %1").arg(name);
}

QString statusScheduleSaved(const QString &name)
{
    return QStringLiteral("Schedule saved: %1").arg(name);
}

QString statusScheduleNotSaved()
{
    return QStringLiteral("Schedule not saved");
}

QString noteNotANumber()
{
    return QStringLiteral("not a number");
}

QStringList scheduleFilters()
{
    return { QStringLiteral("Schedules (*.txt)"), QStringLiteral("All files (*)") };
}

SettingsCommandResult saveDefaultCommand(const QString &root, const FeePanelModel &panel,
    const TradeTexts &trade, MessageBoxes &boxes, const StatusLine &statusBot)
{
    savefile(root, panel, trade, boxes, statusBot);
    return {};
}

} // namespace tarnwick
