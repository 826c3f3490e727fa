// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/fee_schedule.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace tarnwick {
class Clock;
}

namespace tarnwick::cli {

// Exit statuses of tarnwick-calc.
namespace status {
inline constexpr int ok = 0; // every trade was calculated
inline constexpr int tradeFailed = 1; // a trade failed validation, or a row was malformed
inline constexpr int usage = 2; // a wrong command line, or a file that could not be read or written
} // namespace status

// Runs tarnwick-calc with its arguments (without the program's name) and
// gives its exit status. settingsFolder is the folder whose twConfig.txt is
// read when no --settings is given (the location rule's settings folder);
// clock gives the date line of the file form. Output goes to out, messages
// to err; in is read for "--batch -".
int run(const QStringList &arguments, const QString &settingsFolder, Clock &clock, std::FILE *in,
    std::FILE *out, std::FILE *err);

// The schedule run uses when no --settings is given: the settings folder's
// twConfig.txt, or the default schedule when there is none. nullopt when it
// cannot be read, its message written to err.
std::optional<FeeSchedule> folderSchedule(const QString &settingsFolder, std::FILE *err);

// run with the folder's schedule already read (folderSchedule), for a caller
// that runs many times over one folder and need not look for its file each
// time.
int run(const QStringList &arguments, const QString &settingsFolder,
    const FeeSchedule &folderSchedule, Clock &clock, std::FILE *in, std::FILE *out, std::FILE *err);

} // namespace tarnwick::cli
