// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/ledger_options.h"
#include "core/calc/fee_schedule.h"

#include <QString>

#include <cstdio>
#include <functional>
#include <optional>

namespace tarnwick::cli {

// What a ledger command takes from the rest of tarnwick-calc.
struct LedgerContext
{
    QString settingsFolder; // where twLedger.sqlite lives when no --ledger is given
    // The fee schedule of --settings FILE, or of the settings folder's file
    // (the default schedule when there is none); nullopt when it cannot be
    // read, its message already on standard error.
    std::function<std::optional<FeeSchedule>(const std::optional<QString> &named)> schedule;
    // A message on standard error, with the program's name before it.
    std::function<void(const QString &)> say;
    std::FILE *out = nullptr;
};

// Runs --gains, --gains-summary, --holdings, --tax-summary, --import or
// --export and gives the exit status (see status in cli.h).
int runLedger(const LedgerOptions &options, const LedgerContext &context);

} // namespace tarnwick::cli
