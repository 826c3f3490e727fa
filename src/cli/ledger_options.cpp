// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ledger_options.h"

#include "cli/option_values.h"
#include "core/ledger/matching.h"
#include "core/ledger/money.h"

#include <array>
#include <map>

namespace tarnwick::cli {

namespace {

// Whether a mode reads a file named after it.
enum class FileArgument {
    // Used by --export: an "=VALUE" given with it is refused as taking no value, and an argument
    // after it is left to the loop, where a plain text is refused as a trade text.
    None,
    Optional, // a ledger; without it, the database of --ledger
    // Used by --import: its value is always sought, so "--import" with nothing after it, or
    // followed by an option name, is reported as needing a file name.
    Required,
};

// A row of the table below: the option's spelling, the mode it selects and how a file after it is
// taken.
struct Mode
{
    const char *name;
    LedgerMode mode;
    FileArgument file;
};
// Spellings are matched whole or followed by "=", so "--gains-summary" matches only its own row
// even though it begins with "--gains"; at most one row matches an argument.
constexpr std::array<Mode, 6> modes { {
    { "--gains", LedgerMode::Gains, FileArgument::Optional },
    { "--gains-summary", LedgerMode::GainsSummary, FileArgument::Optional },
    { "--holdings", LedgerMode::Holdings, FileArgument::Optional },
    { "--tax-summary", LedgerMode::TaxSummary, FileArgument::Optional },
    { "--import", LedgerMode::Import, FileArgument::Required },
    { "--export", LedgerMode::Export, FileArgument::None },
} };

// The options that only a ledger command takes, with the commands they go
// with.
struct LedgerOnly
{
    const char *name;
    // The text put after "goes with" when the option is given without any mode.
    const char *goesWith;
};
// Read twice: to decide whether a command line is a ledger one at all, and, when no mode was
// given, to report the ledger-only options in this order, of which only the first message is kept.
constexpr std::array<LedgerOnly, 4> ledgerOnly { {
    { "--ledger", "--gains, --gains-summary, --holdings, --tax-summary, --import or --export" },
    { "--tax-year", "--gains" },
    { "--income", "--tax-summary" },
    { "--losses-brought-forward", "--tax-summary" },
} };

// Takes the tables' C strings as Latin-1, matching "--name" or "--name=VALUE".
bool names(const QString &argument, const char *name)
{
    return namesOption(argument, QLatin1String(name));
}

// --settings is in neither table, so a command line with only --settings and trade texts is not a
// ledger one and is left to parseOptions.
bool isLedgerOption(const QString &argument)
{
    for (const Mode &m : modes) {
        if (names(argument, m.name))
            return true;
    }
    for (const LedgerOnly &o : ledgerOnly) {
        if (names(argument, o.name))
            return true;
    }
    return false;
}

// Only a double dash counts: a value such as "-x" after --ledger is taken as the value, while
// "--x" is left to be read as the next option.
bool isOptionName(const QString &argument)
{
    return argument.startsWith(QLatin1String("--"));
}

// An amount of pounds as --income and --losses-brought-forward take it,
// or the message that says why not.
std::optional<Pennies> amountOf(const char *option, const QString &text, QString &error)
{
    // At most 2 decimals and at most largestAmount; a reading that has a value is returned as it
    // is.
    const FixedReading r = readFixed(text, 2, largestAmount);
    if (r.value)
        return r.value;
    // Too large gets a message naming the limit; every other problem gets the message about digits
    // and decimals, with examples.
    if (r.problem == NumberProblem::TooLarge)
        error = QStringLiteral("%1 needs an AMOUNT of at most %2, not \"%3\"")
                    .arg(QLatin1String(option), amountText(largestAmount), text);
    else
        error = QStringLiteral("%1 needs an AMOUNT of digits with at most 2 decimals, such as "
                               "30000 or 1250.50, not \"%2\"")
                    .arg(QLatin1String(option), text);
    return std::nullopt;
}

// Shared by --tax-year and the year part of --income, so both refuse a badly written year in the
// same words.
QString notATaxYear(const char *option, const QString &text)
{
    return QStringLiteral("%1 needs a tax year written YYYY-YY, such as 2024-25, not \"%2\"")
        .arg(QLatin1String(option), text);
}

// Each --income YYYY-YY=AMOUNT, by year; false with the message when one
// cannot be read or a year comes twice.
bool readIncomes(const QStringList &texts, std::map<int, Pennies> &incomes, QString &error)
{
    for (const QString &text : texts) {
        // Split at the first "=": "2024-25=30000" gives the year "2024-25" and the amount "30000";
        // a second "=" stays in the amount text and fails there.
        const qsizetype equals = text.indexOf(u'=');
        if (equals < 0) {
            error = QStringLiteral("--income needs YYYY-YY=AMOUNT, such as 2024-25=30000, "
                                   "not \"%1\"")
                        .arg(text);
            return false;
        }
        const QString yearText = text.left(equals);
        const std::optional<int> year = readTaxYear(yearText);
        if (!year) {
            error = notATaxYear("--income", yearText);
            return false;
        }
        const std::optional<Pennies> amount = amountOf("--income", text.mid(equals + 1), error);
        if (!amount)
            return false;
        // emplace leaves the map unchanged for a year already in it, so "2024-25=1" then
        // "2024-25=2" is refused rather than the later amount winning; years read before a failure
        // stay in the map, with error set.
        if (!incomes.emplace(*year, *amount).second) {
            error = QStringLiteral("--income is given twice for %1").arg(yearText);
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<ParsedLedgerOptions> parseLedgerOptions(const QStringList &arguments)
{
    // This first pass only decides whether the ledger reader applies; it stops at "--" so that a
    // trade text spelled like a ledger option is not taken for one.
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
    // Keeps only the first message, so later checks that also fail never hide the earliest
    // problem.
    const auto fail = [&error](QString message) {
        if (error.isEmpty())
            error = std::move(message);
    };
    // --tax-year, each --income and --losses-brought-forward are kept as text and read only after
    // the loop, once the mode is known, so a wrong mode is reported before a badly written value.
    std::optional<QString> taxYear;
    QStringList incomes; // each --income, as given
    std::optional<QString> losses;
    QStringList given; // the modes, in order
    QStringList others; // options of other modes, and texts
    QStringList ledgerOnlyGiven;

    // The message for a missing or empty value, passed through fail.
    const auto needs = [&](const char *name, const char *what) {
        fail(QStringLiteral("%1 needs %2").arg(QLatin1String(name), QLatin1String(what)));
    };
    // The value of "--name VALUE" or "--name=VALUE" at i, taken; never
    // empty, and never the next option.
    const auto value
        = [&](qsizetype &i, const char *name, const char *what, std::optional<QString> &into) {
              // A bare "--name" followed by an option name has no value; i is not advanced, so
              // that option is read on the next turn. "--name=--x" is not caught here and takes
              // "--x".
              if (arguments.at(i) == QLatin1String(name) && i + 1 < arguments.size()
                  && isOptionName(arguments.at(i + 1))) {
                  needs(name, what);
                  return;
              }
              // before tells a first use from a repeat: takeValue reports a repeat as given twice
              // and keeps the first value, so only a first, empty value such as "--ledger=" is
              // reported here as missing.
              const bool before = into.has_value();
              takeValue(arguments, i, QLatin1String(name), into, error, QLatin1String(what));
              if (!before && into && into->isEmpty())
                  needs(name, what);
          };

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const Mode *mode = nullptr;
        for (const Mode &m : modes) {
            if (names(argument, m.name))
                mode = &m;
        }
        const LedgerOnly *only = nullptr;
        for (const LedgerOnly &l : ledgerOnly) {
            if (names(argument, l.name))
                only = &l;
        }
        if (mode) {
            // Every mode is recorded so that two of them can be refused after the loop; o.mode is
            // left at the last one given.
            given.append(QLatin1String(mode->name));
            o.mode = mode->mode;
            if (mode->file == FileArgument::None) {
                if (argument != QLatin1String(mode->name))
                    fail(QStringLiteral("%1 takes no value").arg(QLatin1String(mode->name)));
            } else if (argument != QLatin1String(mode->name)
                || (i + 1 < arguments.size() && !isOptionName(arguments.at(i + 1)))
                || mode->file == FileArgument::Required) {
                std::optional<QString> file;
                value(i, mode->name, "a file name", file);
                // A missing value leaves file empty; value has already set the message.
                o.file = file.value_or(QString());
            }
        } else if (only) {
            // Recorded for the message given when no mode comes with it.
            ledgerOnlyGiven.append(QLatin1String(only->name));
            if (names(argument, "--ledger")) {
                value(i, "--ledger", "a file name", o.ledger);
            } else if (names(argument, "--tax-year")) {
                value(i, "--tax-year", "a tax year such as 2024-25", taxYear);
            } else if (names(argument, "--income")) {
                std::optional<QString> income;
                value(i, "--income", "YYYY-YY=AMOUNT, such as 2024-25=30000", income);
                // Each --income is kept, in order and as text; repeats pass here and a repeated
                // year is refused when the texts are read.
                if (income)
                    incomes.append(*income);
            } else {
                // Only --losses-brought-forward remains of the four ledger-only options.
                value(i, "--losses-brought-forward", "an AMOUNT", losses);
            }
        } else if (names(argument, "--settings")) {
            // --settings is read here as well, since the ledger modes take it too.
            value(i, "--settings", "a file name", o.settings);
        } else if (argument == QLatin1String("--")) {
            // Everything after "--" is kept and refused below, since no ledger mode takes trade
            // texts.
            others.append(arguments.mid(i + 1));
            break;
        } else {
            // Options of the other command line, such as --strict, and plain texts are collected
            // and refused below, once the mode's name can go in the message.
            others.append(argument);
        }
    }
    // An error found by the loop is returned before any check that depends on the mode.
    if (!error.isEmpty())
        return parsed;

    // Without a mode, the option the first pass found must have been a ledger-only one that the
    // loop recorded, as no value taken begins with "--"; so a message is always set here.
    if (given.isEmpty()) {
        for (const LedgerOnly &l : ledgerOnly) {
            if (ledgerOnlyGiven.contains(QLatin1String(l.name)))
                fail(QStringLiteral("%1 goes with %2")
                         .arg(QLatin1String(l.name), QLatin1String(l.goesWith)));
        }
        return parsed;
    }
    // Two modes are refused, even the same one given twice, since given keeps each use.
    if (given.size() > 1) {
        fail(QStringLiteral("--gains, --gains-summary, --holdings, --tax-summary, --import and "
                            "--export each ask for something else; give one of them"));
        return parsed;
    }
    const QString &modeName = given.first();
    // Each collected argument is refused: one that begins with "--", or with "-" and a non-digit,
    // is named as an option without its "=VALUE" ("--batch=x.csv" as "--batch"); "-5", a lone "-"
    // and plain text are refused as trade texts.
    for (const QString &other : others) {
        if (other.startsWith(QLatin1String("--"))
            || (other.startsWith(u'-') && other.size() > 1 && !other.at(1).isDigit()))
            fail(QStringLiteral("%1 cannot be used with %2")
                     .arg(other.section(u'=', 0, 0), modeName));
        else
            fail(QStringLiteral("%1 takes no trade texts, not \"%2\"").arg(modeName, other));
    }
    if (taxYear) {
        // A wrong mode is reported whether or not the year can be read; only with --gains is an
        // unreadable year the message.
        o.taxYear = readTaxYear(*taxYear);
        if (o.mode != LedgerMode::Gains)
            fail(QStringLiteral("--tax-year goes with --gains"));
        else if (!o.taxYear)
            fail(notATaxYear("--tax-year", *taxYear));
    }
    if (!incomes.isEmpty() || losses) {
        if (o.mode != LedgerMode::TaxSummary) {
            // The message names --income when any was given, otherwise --losses-brought-forward.
            fail(QStringLiteral("%1 goes with --tax-summary")
                     .arg(incomes.isEmpty() ? QStringLiteral("--losses-brought-forward")
                                            : QStringLiteral("--income")));
        } else if (error.isEmpty() && readIncomes(incomes, o.taxInputs.incomes, error) && losses) {
            o.taxInputs.lossesBroughtForward = amountOf("--losses-brought-forward", *losses, error);
        }
    }
    const bool importOrExport = o.mode == LedgerMode::Import || o.mode == LedgerMode::Export;
    // A report's LEDGER and --ledger both name the ledger to read, so giving both is refused;
    // --import's FILE is the CSV and --ledger the database it fills, and --export takes no FILE.
    if (o.ledger && !importOrExport && !o.file.isEmpty())
        fail(QStringLiteral("%1 takes the ledger as its FILE or from --ledger, not both")
                 .arg(modeName));
    // --export writes the fees as stored, so it has no use for a schedule.
    if (o.settings && o.mode == LedgerMode::Export)
        fail(QStringLiteral("--export writes the fees as they are stored and takes no --settings"));
    return parsed;
}

} // namespace tarnwick::cli
