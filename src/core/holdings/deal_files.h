// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/fee_schedule.h"
#include "core/ledger/ledger_store.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tarnwick {

class MessageBoxes;

// The Deals tab's files: a ledger CSV (ledger_csv.h) read into the ledger
// or written from it. Each failure is named in a message box.

// "Import CSV...": every deal of the file added in one transaction, its
// empty fees worked out with the schedule, or none at all; how many were
// added, or none when nothing was.
std::optional<std::int64_t> importDeals(
    LedgerStore &store, const QString &path, const FeeSchedule &schedule, MessageBoxes &boxes);
// "Export CSV...": every deal, written whole through the replacing writer;
// how many, or none when the file was not written.
std::optional<std::int64_t> exportDeals(
    LedgerStore &store, const QString &path, MessageBoxes &boxes);

// The status line after either: "600 deals imported from PATH", "1 deal
// exported to PATH".
QString dealsImported(std::int64_t count, const QString &path);
QString dealsExported(std::int64_t count, const QString &path);

} // namespace tarnwick
