// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ledger/tax_year.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tarnwick::cli {

// What a ledger command line asks for.
enum class LedgerMode { Gains, GainsSummary, Holdings, TaxSummary, Import, Export };

struct LedgerOptions
{
    LedgerMode mode = LedgerMode::Gains;
    // The ledger of --gains, --gains-summary, --holdings and --tax-summary,
    // its CSV or its database (empty: the database of --ledger); the CSV of
    // --import.
    QString file;
    std::optional<QString> ledger; // --ledger DB; nullopt: twLedger.sqlite in the settings folder
    std::optional<int> taxYear; // --tax-year YYYY-YY
    GivenTaxInputs taxInputs; // --income YYYY-YY=AMOUNT, --losses-brought-forward AMOUNT
    std::optional<QString> settings; // --settings FILE
};

struct ParsedLedgerOptions
{
    LedgerOptions options;
    QString error; // empty when the command line is usable
};

// A command line that asks for the ledger (it names --gains,
// --gains-summary, --holdings, --tax-summary, --import, --export, --ledger,
// --tax-year, --income or --losses-brought-forward before any "--"), read;
// nullopt for any other command line, which parseOptions reads. --help and
// --version are read there too. An argument that begins with "--" is never
// taken as an option's value.
std::optional<ParsedLedgerOptions> parseLedgerOptions(const QStringList &arguments);

} // namespace tarnwick::cli
