// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/settings_file.h"

#include "core/calc/numbers.h"
#include "core/files/code_page.h"
#include "core/files/line_reader.h"
#include "core/files/paths.h"
#include "core/files/text_writer.h"
#include "core/line_break.h"
#include "core/platform.h"
#include "core/settings/schedule_check.h"

#include <QFileInfo>

#include <array>

namespace tarnwick {

namespace {

// The order of the fee rows in the file: the texts on lines 1 to 6 and the
// switches on lines 7 to 12.
constexpr std::array<FeeRow, 6> fileRows
    = { FeeRow::Commission, FeeRow::Min, FeeRow::Max, FeeRow::Stamp, FeeRow::PTM, FeeRow::Flat };

constexpr int fileLines = 16;

} // namespace

QString settingsPath(const QString &root)
{
    return root + QStringLiteral("twConfig.txt");
}

QString defaultSettingsText()
{
    // Thirteen values, each but the last followed by CR LF, then nine CR LF
    // after the currency: outputfile's own CR LF makes lines 14 to 16 and six
    // more lines empty.
    QString text = QStringLiteral("1.00\r\n11.99\r\n39.99\r\n0.5\r\n25\r\n12\r\n"
                                  "1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n")
        + currencySymbol(Currency::Pound);
    for (int i = 0; i < 9; ++i)
        text += crlf;
    return text;
}

QString settingsText(const FeePanelModel &panel, const TradeTexts &trade)
{
    QString text;
    // A line break inside an item would shift every later line of the file;
    // the boxes never hold one, and this keeps the file whole regardless.
    const auto line = [&text](const QString &item) { text += withoutLineBreaks(item) + crlf; };
    for (const FeeRow r : fileRows)
        line(panel.row(r).text);
    for (const FeeRow r : fileRows)
        line(panel.row(r).ticked ? QStringLiteral("1") : QStringLiteral("0"));
    line(currencySymbol(panel.pubcurrency));
    line(trade.units);
    line(trade.initial);
    line(trade.selling);
    for (int i = 0; i < 4; ++i)
        text += crlf;
    return text;
}

LoadResult loadSettingsLines(const TextLines &read, FeePanelModel &panel)
{
    const QStringList &lines = read.lines;
    LoadResult result;

    // The line (1-based) is there, or the read of it failed: the failure ends
    // the load with everything before it applied.
    const auto failedAt = [&](int line) {
        if (line <= lines.size())
            return false;
        result.error = read.error.failed() ? read.error : fileErrorOf(errnum::pastEnd);
        return true;
    };

    int &n = result.linesApplied;
    for (const FeeRow r : fileRows) {
        if (failedAt(n + 1))
            return result;
        QString text = lines[n];
        if (r == FeeRow::Max || r == FeeRow::Stamp)
            text = numtext(valnum(text));
        panel.setText(r, text);
        ++n;
    }
    for (const FeeRow r : fileRows) {
        if (failedAt(n + 1))
            return result;
        // Each switch takes effect as soon as its line is read, so its rule
        // (and the rules that sets off) sees the switches before it.
        if (valnum(lines[n]) != 0) {
            panel.setTicked(r, true);
            panel.enabletxt(r);
        } else {
            panel.setTicked(r, false);
            panel.disabletxt(r);
        }
        ++n;
    }
    if (failedAt(n + 1))
        return result;
    panel.pubcurrency = currencyOf(lines[n]);
    ++n;
    if (failedAt(fileLines))
        return result;
    result.trade = TradeTexts { lines[13], lines[14], lines[15] };
    n = fileLines;
    return result;
}

LoadResult loadfile(const QString &path, FeePanelModel &panel)
{
    return loadSettingsLines(readTextLines(path, fileLines), panel);
}

LoadResult loadDefaults(FeePanelModel &panel)
{
    // The lines of the default file as the reader gives them back.
    return loadSettingsLines(textLinesOf(toCp1252(defaultSettingsText()), fileLines), panel);
}

bool initfile(const QString &root, MessageBoxes &boxes)
{
    if (outputfile(settingsPath(root), defaultSettingsText(), boxes))
        return true;
    boxes.show(QStringLiteral("Unable to save configs"), QStringLiteral("Error!"), BoxButtons::Ok);
    return false;
}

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
InitResult appliedLoad(
    LoadResult loaded, const QString &path, Tab tab, FeePanelModel &panel, MessageBoxes &boxes)
{
    InitResult result;
    result.linesApplied = loaded.linesApplied;
    if (loaded.error.failed()) {
        result.error = loaded.error;
        showerror(boxes, result.error, path, QString(), QString(), QString());
        return result;
    }
    result.trade = std::move(loaded.trade);
    result.tab = tab;
    panel.setcurrency();
    result.captionsApplied = true;
    return result;
}

} // namespace

InitResult ctlinit(const QString &root, FeePanelModel &panel, MessageBoxes &boxes)
{
    const QString path = settingsPath(root);
    Tab tab = Tab::Calculate;
    try {
        if (!fileexist(path)) {
            // Whether the defaults could be written is not looked at: the
            // load that follows reports a file that is still missing.
            initfile(root, boxes);
            tab = Tab::Variables;
        }
    } catch (const FileException &e) {
        InitResult result;
        result.error = e.error();
        showerror(boxes, result.error, path, QString(), QString(), QString());
        return result;
    }
    return appliedLoad(loadfile(path, panel), path, tab, panel, boxes);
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
        init.tab = Tab::Variables;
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
    result.init
        = appliedLoad(loadSettingsLines(checked.read, panel), path, Tab::Calculate, panel, boxes);
    result.statusBot = statusScheduleOpened(name);
    return result;
}

SettingsCommandResult saveScheduleCommand(
    const QString &path, const FeePanelModel &panel, const TradeTexts &trade, MessageBoxes &boxes)
{
    SettingsCommandResult result;
    if (outputfile(path, settingsText(panel, trade), boxes))
        result.statusBot = statusScheduleSaved(QFileInfo(path).fileName());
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
