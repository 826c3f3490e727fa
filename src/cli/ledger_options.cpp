// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ledger_options.h"

#include "cli/option_values.h"
#include "core/ledger/matching.h"

#include <array>

namespace tarnwick::cli {

namespace {

struct Mode
{
    const char *name;
    LedgerMode mode;
    bool takesFile;
};
constexpr std::array<Mode, 5> modes { {
    { "--gains", LedgerMode::Gains, true },
    { "--gains-summary", LedgerMode::GainsSummary, true },
    { "--holdings", LedgerMode::Holdings, true },
    { "--import", LedgerMode::Import, true },
    { "--export", LedgerMode::Export, false },
} };

bool names(const QString &argument, const char *name)
{
    return namesOption(argument, QLatin1String(name));
}

bool isLedgerOption(const QString &argument)
{
    for (const Mode &m : modes) {
        if (names(argument, m.name))
            return true;
    }
    return names(argument, "--ledger") || names(argument, "--tax-year");
}

} // namespace

std::optional<ParsedLedgerOptions> parseLedgerOptions(const QStringList &arguments)
{
    bool ledger = false;
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--"))
            break;
        ledger = ledger || isLedgerOption(argument);
    }
    if (!ledger)
        return std::nullopt;

    ParsedLedgerOptions parsed;
    LedgerOptions &o = parsed.options;
    QString &error = parsed.error;
    const auto fail = [&error](QString message) {
        if (error.isEmpty())
            error = std::move(message);
    };
    std::optional<QString> taxYear;
    QStringList given; // the modes, in order
    QStringList others; // options of other modes, and texts

    // The value of "--name VALUE" or "--name=VALUE" at i, taken; never
    // empty.
    const auto value
        = [&](qsizetype &i, const char *name, const char *what, std::optional<QString> &into) {
              const bool before = into.has_value();
              takeValue(arguments, i, QLatin1String(name), into, error, QLatin1String(what));
              if (!before && into && into->isEmpty())
                  fail(QStringLiteral("%1 needs %2").arg(QLatin1String(name), QLatin1String(what)));
          };

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const Mode *mode = nullptr;
        for (const Mode &m : modes) {
            if (names(argument, m.name))
                mode = &m;
        }
        if (mode) {
            given.append(QLatin1String(mode->name));
            o.mode = mode->mode;
            if (mode->takesFile) {
                std::optional<QString> file;
                value(i, mode->name, "a file name", file);
                o.file = file.value_or(QString());
            } else if (argument != QLatin1String(mode->name)) {
                fail(QStringLiteral("%1 takes no value").arg(QLatin1String(mode->name)));
            }
        } else if (names(argument, "--ledger")) {
            value(i, "--ledger", "a file name", o.ledger);
        } else if (names(argument, "--tax-year")) {
            value(i, "--tax-year", "a tax year such as 2024-25", taxYear);
        } else if (names(argument, "--settings")) {
            value(i, "--settings", "a file name", o.settings);
        } else if (argument == QLatin1String("--")) {
            others.append(arguments.mid(i + 1));
            break;
        } else {
            others.append(argument);
        }
    }
    if (!error.isEmpty())
        return parsed;

    if (given.isEmpty()) {
        fail(
            QStringLiteral("%1 goes with %2")
                .arg(o.ledger ? QStringLiteral("--ledger") : QStringLiteral("--tax-year"),
                    o.ledger ? QStringLiteral("--import or --export") : QStringLiteral("--gains")));
        return parsed;
    }
    if (given.size() > 1) {
        fail(QStringLiteral("--gains, --gains-summary, --holdings, --import and --export each "
                            "ask for something else; give one of them"));
        return parsed;
    }
    const QString &modeName = given.first();
    for (const QString &other : others) {
        if (other.startsWith(QLatin1String("--"))
            || (other.startsWith(u'-') && other.size() > 1 && !other.at(1).isDigit()))
            fail(QStringLiteral("%1 cannot be used with %2")
                     .arg(other.section(u'=', 0, 0), modeName));
        else
            fail(QStringLiteral("%1 takes no trade texts, not \"%2\"").arg(modeName, other));
    }
    if (taxYear) {
        o.taxYear = readTaxYear(*taxYear);
        if (o.mode != LedgerMode::Gains)
            fail(QStringLiteral("--tax-year goes with --gains"));
        else if (!o.taxYear)
            fail(QStringLiteral("--tax-year needs a tax year written YYYY-YY, such as 2024-25, "
                                "not \"%1\"")
                     .arg(*taxYear));
    }
    if (o.ledger && o.mode != LedgerMode::Import && o.mode != LedgerMode::Export)
        fail(QStringLiteral("--ledger goes with --import or --export; %1 takes the ledger as its "
                            "FILE")
                 .arg(modeName));
    if (o.settings && o.mode == LedgerMode::Export)
        fail(QStringLiteral("--export writes the fees as they are stored and takes no --settings"));
    return parsed;
}

} // namespace tarnwick::cli
