// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/compare/comparison.h"

#include <QObject>
#include <QStringList>

#include <vector>

namespace tarnwick {

class MainWindowModel;
class MessageBoxes;
struct Platform;

// The list of schedule files to compare, remembered between runs in
// twSchedules.txt beside the settings file: one path a line, UTF-8.
QString scheduleListPath(const QString &root);
// The paths the list holds; none when it does not exist or cannot be read.
QStringList readScheduleList(const QString &root);
// Writes the list through the replacing writer; a failure is reported.
bool writeScheduleList(const QString &root, const QStringList &paths, MessageBoxes &boxes);

// The compare window's state apart from any widget: the schedule files, the
// comparison of the trade under "Current" (the fee panel as it stands) and
// each file, kept up to date as the trade panel and the fee panel change.
class CompareModel final : public QObject
{
    Q_OBJECT

public:
    CompareModel(MainWindowModel &main, Platform &platform, QObject *parent = nullptr);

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
    // Reads the schedule files again and compares. The panels' changes call
    // it through follow(), which passes over changes that leave the trade
    // and the fee schedule as they were (a pointer hint, say).
    void refresh();

Q_SIGNALS:
    void changed();

private:
    void follow();
    void saveList();

    MainWindowModel &m_main;
    Platform &m_platform;
    QStringList m_paths;
    QString m_csvFolder; // where the last CSV went (the settings folder at first)
    std::vector<ScheduleColumn> m_columns;
    FeeSettings m_fees;
    TradeTexts m_trade;
};

} // namespace tarnwick
