// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/compare/comparison.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tarnwick {

class MessageBoxes;
struct Platform;

// The list of schedule files to compare, remembered between runs in
// twSchedules.txt beside the settings file: one path a line, UTF-8.
QString scheduleListPath(const QString &root);
// The paths the list holds; none when it does not exist or cannot be read.
QStringList readScheduleList(const QString &root);
// Writes the list through the replacing writer; a failure is reported.
bool writeScheduleList(const QString &root, const QStringList &paths, MessageBoxes &boxes);

// The schedule file dialog the File menu uses, with the title given: the
// file chosen, or nothing.
using AskSchedule = std::function<std::optional<QString>(const QString &title)>;

// The compare window's state apart from any widget: the schedule files, the
// comparison of the trade under "Current" (the fee panel as it stands) and
// each file, kept up to date by follow() as the trade panel and the fee
// panel change.
class CompareModel final : public QObject
{
    Q_OBJECT

public:
    // root: the settings folder (with its trailing separator), where the
    // list of files is kept.
    CompareModel(const QString &root, Platform &platform, AskSchedule askSchedule,
        QObject *parent = nullptr);

    // The fee panel's schedule and the trade panel's texts: compares them
    // when either changed since the last time (or the first time). False
    // when nothing changed: a pointer hint, say.
    bool follow(const FeeSchedule &schedule, const TradeTexts &trade);

    const QStringList &schedules() const { return m_paths; }
    const std::vector<ScheduleColumn> &columns() const { return m_columns; }

    // "Add...": the schedule file dialog the File menu uses, in the folder
    // last used for a schedule; the chosen file joins the list (once) and
    // the list is saved.
    void addSchedule();
    // "Remove": the file of column (1 for the first file; "Current" stays).
    void removeSchedule(int column);
    // "Copy": the comparison as CSV text (comparisonCsv), which a
    // spreadsheet takes as it takes the file.
    QString copyText() const;
    // "Save as CSV...": the file dialog, then comparisonCsv through the
    // replacing writer.
    void saveCsv();
    // Reads the schedule files again and compares.
    void refresh();

Q_SIGNALS:
    void changed();

private:
    void saveList();

    QString m_root;
    Platform &m_platform;
    AskSchedule m_askSchedule;
    bool m_followed = false;
    QStringList m_paths;
    QString m_csvFolder; // where the last CSV went (the settings folder at first)
    std::vector<ScheduleColumn> m_columns;
    FeeSchedule m_schedule;
    TradeTexts m_trade;
};

} // namespace tarnwick
