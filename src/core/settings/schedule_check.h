// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/types.h"
#include "core/files/file_error.h"
#include "core/files/line_reader.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace tarnwick {

// A file chosen as a schedule (File > "Open schedule...", a column of the
// compare window, tarnwick-calc's --settings and --compare) is used only when
// it has the layout the settings writer writes: 16 lines, each fee line
// (1 to 6) a text that valnum reads whole or an empty one, each switch line
// (7 to 12) "0" or "1", the currency line (13) "£" or "$", the trade texts
// (14 to 16) free, and nothing but empty lines after them. Anything else,
// a shopping list or a picture, would otherwise load as a schedule of
// nothing, free of fees. twConfig.txt at start-up and "&RestoreSettings"
// keep their line-by-line loading, which stored files rely on.

// The largest file that can be a schedule: far beyond what the writer writes.
inline constexpr qsizetype scheduleByteLimit = 64 * 1024;

// A schedule file read and checked.
struct CheckedSchedule
{
    // Its schedule as a fee panel in its start-up state takes it, when the
    // file is a schedule.
    std::optional<FeeSettings> fees;
    // The lines read, for a load into the panels through their rules.
    TextLines read;
    // The file could not be opened or read; nothing else is set.
    FileError error;
    // Why the file is not a schedule: "Not a schedule file: <name> (line N:
    // <what is wrong>)"; empty otherwise.
    QString problem;
};

// Reads the file at path (at most scheduleByteLimit bytes of it) as the
// settings reader reads lines, and checks it. Messages name it by path.
CheckedSchedule readScheduleFile(const QString &path);

// The same for bytes already in memory, named name in the message.
CheckedSchedule scheduleOf(QByteArrayView bytes, const QString &name);

// What is wrong with the lines of a would-be schedule ("line 7: the
// commission switch is not 0 or 1"); nullopt when they make a schedule.
std::optional<QString> scheduleProblem(const TextLines &read);

// The same for the bytes of a would-be schedule file, read as a schedule
// file is.
std::optional<QString> scheduleProblem(QByteArrayView bytes);

// Whether a fee text may stand on its line (1 to 6) of a schedule: it is
// empty, or valnum reads it whole.
bool isScheduleFeeText(QStringView text);

// "Not a schedule file: <name> (<problem>)".
QString notAScheduleMessage(const QString &name, const QString &problem);

} // namespace tarnwick
