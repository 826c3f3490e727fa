// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include "core/calc/solver.h"

#include <cstdint>
#include <optional>

namespace tarnwick::cli {

// A selling-price question: --breakeven, --target-profit AMOUNT or
// --target-margin PERCENT.
// --sweep FROM TO STEP, as prices in whole thousandths.
struct SweepOption
{
    std::int32_t kFrom = 0;
    std::int32_t kTo = 0;
    std::int32_t kStep = 1;
};

// What the command line asks for.
struct Options
{
    bool help = false;
    bool version = false;
    bool fileForm = false;
    // --strict: a trade text that is not wholly a number is an error, not a
    // warning.
    bool strict = false;
    std::optional<QString> settings; // --settings FILE; nullopt: the settings folder's file
    std::optional<QString> batch; // --batch FILE; "-" is standard input
    std::optional<PriceTarget> answer;
    std::optional<SweepOption> sweep;
    QStringList compare; // --compare FILE, each as given, in order
    // UNITS PURCHASE SELLING, exactly as given (UNITS PURCHASE for an answer
    // or a sweep)
    QStringList texts;
};

// The largest number of prices --sweep writes.
inline constexpr std::int64_t sweepLimit = 1000000;

// The options, or the message that explains why the command line is wrong.
struct ParsedOptions
{
    Options options;
    QString error; // empty when the command line is usable
};

// Reads the arguments (without the program's name). Options may stand
// anywhere before "--"; everything after "--" is a trade text, so that a
// text that begins with "-" can be given. A lone "-" is a text too.
ParsedOptions parseOptions(const QStringList &arguments);

// The text --help prints.
const char *helpText();

} // namespace tarnwick::cli
