// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/types.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tarnwick {

// A schedule to compare: the fee panel as it stands ("Current"), or a
// schedule file, read as --settings reads one.
struct ScheduleSource
{
    QString path; // empty for the fee panel
    std::optional<FeeSettings> fees; // none when the file could not be read
    QString fileError; // the reporter's message for a file that could not be read
};

// A schedule file read into a fresh fee panel, as a start-up reads
// twConfig.txt; a file that cannot be read gives the file error's message.
ScheduleSource readSchedule(const QString &path);

// One column of the comparison.
struct ScheduleColumn
{
    QString name; // "Current", or the file's name
    QString path; // the file's whole path; empty for "Current"
    // The figures, one for each row of comparisonRows(), to the penny in the
    // schedule's own currency; empty when the schedule gave none.
    QStringList figures;
    // Why there are no figures: the file error's message, or the request's
    // validation messages, one an entry, without blanks at either end.
    QStringList problems;
    bool cheapest = false; // the highest net profit of all (ties mark each)
    double netprofit = 0;

    // The header: the name, and "(cheapest)" in words when it is.
    QString header() const;
};

// The names of the rows, top to bottom.
QStringList comparisonRows();

// The trade (the trade panel's three texts, read as "&Calculate Statistics"
// reads them) under each schedule: the request through the one request
// path, the exact break-even through the solver.
std::vector<ScheduleColumn> compareSchedules(
    const std::vector<ScheduleSource> &schedules, const TradeTexts &trade);

// The table as text: a header line (an empty cell, then each column's
// header), then a line for each row (its name, then each column's figure,
// or its problems joined by "; " in the first row). Cells are separated by
// TAB ("Copy") or written as CSV fields ("Save as CSV..."); "\n" ends each
// line.
QString comparisonTabText(const std::vector<ScheduleColumn> &columns);
QByteArray comparisonCsv(const std::vector<ScheduleColumn> &columns);

} // namespace tarnwick
