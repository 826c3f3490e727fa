// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tarnwick::cli {

// What a ledger command line asks for.
enum class LedgerMode { Gains, GainsSummary, Holdings, Import, Export };

struct LedgerOptions
{
    LedgerMode mode = LedgerMode::Gains;
    QString file; // the ledger of --gains, --gains-summary, --holdings; the CSV of --import
    std::optional<QString> ledger; // --ledger DB; nullopt: twLedger.sqlite in the settings folder
    std::optional<int> taxYear; // --tax-year YYYY-YY
    std::optional<QString> settings; // --settings FILE
};

struct ParsedLedgerOptions
{
    LedgerOptions options;
    QString error; // empty when the command line is usable
};

// A command line that asks for the ledger (it names --gains,
// --gains-summary, --holdings, --import, --export, --ledger or --tax-year
// before any "--"), read; nullopt for any other command line, which
// parseOptions reads. --help and --version are read there too.
std::optional<ParsedLedgerOptions> parseLedgerOptions(const QStringList &arguments);

} // namespace tarnwick::cli
