// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include "cli/option_values.h"
#include "core/calc/numbers.h"
#include "core/identity/program_identity.h"

namespace tarnwick::cli {

namespace {

// The values of an option that takes several: "--sweep FROM TO STEP".
bool takeValues(const QStringList &arguments, qsizetype &i, QLatin1String name, int count,
    std::optional<QStringList> &values, QString &error)
{
    // Only the bare name is taken: "--sweep=1" falls through and ends as an unknown option.
    if (arguments.at(i) != name)
        return false;
    // All count values must follow: for --sweep at i, the arguments at i+1 to i+3 must exist.
    if (i + count >= arguments.size()) {
        if (error.isEmpty())
            error = QStringLiteral("%1 needs %2 values").arg(name).arg(count);
        // With too few left, i jumps to the end, which ends the caller's loop, so the values given
        // are not read as trade texts or options.
        i = arguments.size();
        return true;
    }
    // A second --sweep is refused, but its values still replace the first ones.
    if (values && error.isEmpty())
        error = QStringLiteral("%1 is given twice").arg(name);
    // Values are taken as they stand, even ones beginning with "-": "--sweep -1 5 1" gives FROM
    // "-1", which sweepOption refuses as negative.
    values = arguments.mid(i + 1, count);
    i += count;
    return true;
}

// Shared by --target-profit, --target-margin and each --sweep value.
QString notANumber(QLatin1String option, const QString &what, const QString &text)
{
    return QStringLiteral("%1 needs %2 as a decimal number (an optional sign, digits and an "
                          "optional fraction), not \"%3\"")
        .arg(option, what, text);
}

// The --sweep prices as whole thousandths, or the message that says why not.
std::optional<SweepOption> sweepOption(const QStringList &values, QString &error)
{
    const QLatin1String name("--sweep");
    const QString what[3]
        = { QStringLiteral("FROM"), QStringLiteral("TO"), QStringLiteral("STEP") };
    // FROM, TO and STEP in thousandths, in that order.
    std::int32_t k[3] = {};
    for (int i = 0; i < 3; ++i) {
        // A value that decimalNumber cannot read stops the reading at once, naming which of FROM,
        // TO or STEP it was.
        const auto value = decimalNumber(values.at(i));
        if (!value) {
            error = notANumber(name, what[i], values.at(i));
            return std::nullopt;
        }
        // Scaled to thousandths before rounding, so "1.25" gives 1250; an empty result from
        // roundval is reported as lying beyond 2147483.647.
        const auto thousandths = roundval(1000 * *value);
        if (!thousandths) {
            error = QStringLiteral("--sweep %1 lies beyond 2147483.647").arg(what[i]);
            return std::nullopt;
        }
        k[i] = *thousandths;
    }
    // Checked in order and only the first failing rule is reported: a negative FROM, then TO below
    // FROM, then a STEP of no thousandths, then more prices than sweepLimit allows.
    if (k[0] < 0)
        error = QStringLiteral("--sweep FROM cannot be negative");
    else if (k[1] < k[0])
        error = QStringLiteral("--sweep TO must not be below FROM");
    else if (k[2] <= 0)
        error = QStringLiteral("--sweep STEP must be at least 0.001 (a step that rounds to "
                               "0 thousandths takes no step)");
    else if (sweepLength(k[0], k[1], k[2]) > sweepLimit)
        error = QStringLiteral("--sweep covers %1 prices; at most %2 are written")
                    .arg(sweepLength(k[0], k[1], k[2]))
                    .arg(sweepLimit);
    if (!error.isEmpty())
        return std::nullopt;
    // Only a sweep that passed every rule is returned, its three values in thousandths.
    return SweepOption { k[0], k[1], k[2] };
}

// Reached only for arguments that begin with "-"; a digit, "." or "&" after the dash adds the hint
// to put trade texts after "--", so "-5" gets it and "-x" does not.
bool looksLikeNumber(const QString &argument)
{
    return argument.size() > 1
        && (argument.at(1).isDigit() || argument.at(1) == QLatin1Char('.')
            || argument.at(1) == QLatin1Char('&'));
}

} // namespace

ParsedOptions parseOptions(const QStringList &arguments)
{
    ParsedOptions parsed;
    Options &o = parsed.options;
    QString &error = parsed.error;
    // Set by "--": every later argument is a trade text, even "--help".
    bool optionsEnded = false;
    // Kept as text during the loop and read after it, only when the loop found no error.
    std::optional<QString> targetProfit;
    std::optional<QString> targetMargin;
    std::optional<QStringList> sweep;
    // Counts the uses of --breakeven, --target-profit and --target-margin; more than one, even the
    // same option twice, is refused.
    int answers = 0;

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // A lone "-" is a text, like any argument that does not begin with "-".
        if (optionsEnded || argument == QLatin1String("-")
            || !argument.startsWith(QLatin1Char('-'))) {
            o.texts.append(argument);
        } else if (argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            o.help = true;
        } else if (argument == QLatin1String("--version")) {
            o.version = true;
        } else if (argument == QLatin1String("--file-form")) {
            o.fileForm = true;
        } else if (argument == QLatin1String("--strict")) {
            o.strict = true;
        } else if (argument == QLatin1String("--breakeven")) {
            // A break-even is a target of 0; --target-profit or --target-margin may replace answer
            // later, but that makes two answers, which is refused.
            o.answer = PriceTarget { TargetKind::BreakEven, 0 };
            ++answers;
        } else if (argument == QLatin1String("--compare")
            || argument.startsWith(QLatin1String("--compare="))) {
            // Each --compare gets its own optional, so it may be repeated without being given
            // twice; "--compare=" appends an empty name, refused further down, and a final bare
            // --compare stores nothing and sets the error.
            std::optional<QString> file;
            takeValue(arguments, i, QLatin1String("--compare"), file, error);
            if (file)
                o.compare.append(*file);
        } else if (takeValue(arguments, i, QLatin1String("--target-profit"), targetProfit, error,
                       QLatin1String("an AMOUNT"))
            || takeValue(arguments, i, QLatin1String("--target-margin"), targetMargin, error,
                QLatin1String("a PERCENT"))) {
            ++answers;
        } else if (takeValues(arguments, i, QLatin1String("--sweep"), 3, sweep, error)) {
        } else if (takeValue(arguments, i, QLatin1String("--settings"), o.settings, error)
            || takeValue(arguments, i, QLatin1String("--batch"), o.batch, error)) {
        } else if (error.isEmpty()) {
            error = QStringLiteral("unknown option %1").arg(argument);
            if (looksLikeNumber(argument))
                error += QStringLiteral(" (a trade text that begins with \"-\" goes after \"--\", "
                                        "as in: tarnwick-calc -- 10 1 %1)")
                             .arg(argument);
        }
    }

    // With an error, --help or --version, the values and their combinations go unchecked: "--help
    // 1" has no error even with a single trade text.
    if (!error.isEmpty() || o.help || o.version)
        return parsed;

    // The --target-profit answer replaces one set by --breakeven; a value that is not a decimal
    // number sets the error instead.
    if (targetProfit) {
        if (const auto amount = decimalNumber(*targetProfit))
            o.answer = PriceTarget { TargetKind::Profit, *amount };
        else
            error = notANumber(
                QLatin1String("--target-profit"), QStringLiteral("AMOUNT"), *targetProfit);
    }
    // Skipped after a --target-profit error, so that message stays.
    if (targetMargin && error.isEmpty()) {
        if (const auto percent = decimalNumber(*targetMargin))
            o.answer = PriceTarget { TargetKind::Margin, *percent };
        else
            error = notANumber(
                QLatin1String("--target-margin"), QStringLiteral("PERCENT"), *targetMargin);
    }
    // sweepOption sets error itself and leaves sweep empty on any refusal.
    if (sweep && error.isEmpty())
        o.sweep = sweepOption(*sweep, error);
    if (!error.isEmpty())
        return parsed;

    // Each kind counts once however often it is given: several --compare files make one mode, as
    // do --breakeven and --target-profit together, which answers catches instead.
    const int modes = (o.batch ? 1 : 0) + (answers > 0 ? 1 : 0) + (sweep ? 1 : 0)
        + (o.compare.isEmpty() ? 0 : 1);
    if (answers > 1 || modes > 1) {
        error = QStringLiteral("--batch, --breakeven, --target-profit, --target-margin, --sweep "
                               "and --compare each ask for something else; give one of them");
    } else if ((o.answer || o.sweep || !o.compare.isEmpty()) && o.fileForm) {
        error = QStringLiteral("--file-form prints one report and cannot be used with %1")
                    .arg(o.sweep       ? QStringLiteral("--sweep")
                            : o.answer ? QStringLiteral("a selling-price question")
                                       : QStringLiteral("--compare"));
    } else if (o.answer || o.sweep) {
        if (o.texts.size() != 2)
            error = QStringLiteral("expected two trade texts (UNITS PURCHASE), got %1")
                        .arg(o.texts.size());
    } else if (!o.compare.isEmpty()) {
        // --settings is refused before the texts are counted; each compared FILE is still checked
        // for an empty name, which is reported only when no other message is set.
        if (o.settings)
            error = QStringLiteral("--compare takes its schedules from its FILEs, not from "
                                   "--settings");
        else if (o.texts.size() != 3)
            error = QStringLiteral("expected three trade texts (UNITS PURCHASE SELLING), got %1")
                        .arg(o.texts.size());
        for (const QString &file : o.compare) {
            if (file.isEmpty() && error.isEmpty())
                error = QStringLiteral("--compare needs a file name");
        }
    } else if (o.batch) {
        // Three checks in this order: no trade texts, no --file-form, a non-empty name; in
        // "--batch -" the "-" is the value takeValue took, not a text.
        if (!o.texts.isEmpty())
            error = QStringLiteral("--batch takes its trades from the file, not from the "
                                   "command line");
        else if (o.fileForm)
            error = QStringLiteral("--file-form prints one report and cannot be used with "
                                   "--batch");
        else if (o.batch->isEmpty())
            error = QStringLiteral("--batch needs a file name");
    } else if (o.texts.size() != 3) {
        // A plain trade needs exactly three texts: UNITS PURCHASE SELLING.
        error = QStringLiteral("expected three trade texts (UNITS PURCHASE SELLING), got %1")
                    .arg(o.texts.size());
    }
    // Checked last, for every mode: "--settings=" or an empty next argument leaves an empty name.
    if (error.isEmpty() && o.settings && o.settings->isEmpty())
        error = QStringLiteral("--settings needs a file name");
    return parsed;
}

const char *helpText()
{
    // The man page is made from this text by help2man: "  or:" continues the
    // usage, "Options:" and "Files:" open its sections, and its EXIT STATUS
    // section begins after the tax summary output paragraph, so that "Exit
    // status:" must follow that paragraph.
    const char *usage
        = "Usage: tarnwick-calc [--settings FILE] [--strict] [--file-form] [--] UNITS PURCHASE "
          "SELLING\n"
          "  or:  tarnwick-calc [--settings FILE] [--strict] --batch TRADES.csv\n"
          "  or:  tarnwick-calc [--settings FILE] [--strict] --breakeven [--] UNITS PURCHASE\n"
          "  or:  tarnwick-calc [--settings FILE] [--strict] --target-profit AMOUNT [--] UNITS "
          "PURCHASE\n"
          "  or:  tarnwick-calc [--settings FILE] [--strict] --target-margin PERCENT [--] UNITS "
          "PURCHASE\n"
          "  or:  tarnwick-calc [--settings FILE] [--strict] --sweep FROM TO STEP [--] UNITS "
          "PURCHASE\n"
          "  or:  tarnwick-calc [--strict] --compare FILE [--compare FILE]... [--] UNITS "
          "PURCHASE SELLING\n"
          "  or:  tarnwick-calc [--settings FILE] --gains [LEDGER] [--tax-year YYYY-YY]\n"
          "  or:  tarnwick-calc [--settings FILE] --gains-summary [LEDGER]\n"
          "  or:  tarnwick-calc [--settings FILE] --holdings [LEDGER]\n"
          "  or:  tarnwick-calc [--settings FILE] --tax-summary [LEDGER] [--income "
          "YYYY-YY=AMOUNT]... [--losses-brought-forward AMOUNT]\n"
          "  or:  tarnwick-calc [--settings FILE] [--ledger DB] --import DEALS.csv\n"
          "  or:  tarnwick-calc [--ledger DB] --export\n"
          "  or:  tarnwick-calc --help | --version\n"
          "\n"
          "Works out the statistics of a share trade exactly as Tarnwick's \"Calculate\n"
          "Statistics\" does, with the fee schedule and currency of a settings file.\n"
          "One trade prints what the results box would show, the report or the error\n"
          "lines, in UTF-8 with \"\\n\" line ends.\n"
          "\n"
          "Options:\n"
          "  UNITS PURCHASE SELLING  the three trade texts, taken exactly as typed into\n"
          "                          the trade boxes, spaces and all (an empty purchase\n"
          "                          or selling text counts as missing). Texts that\n"
          "                          begin with \"-\" must follow \"--\". A text that is\n"
          "                          not wholly a number is read as the box reads it\n"
          "                          (\"1,000\" as 1, \"6abc\" as 6), with a warning on\n"
          "                          standard error: units \"1,000\" read as 1.\n"
          "  --strict                a trade text that is not wholly a number is an\n"
          "                          error instead: the warning's words on standard\n"
          "                          error, nothing worked out, exit status 1; in a\n"
          "                          batch, that row has no figures and units \"1,500\"\n"
          "                          is not a number in its errors field.\n"
          "  --settings FILE         the schedule file to read; it must be a schedule\n"
          "                          (see Schedules). Default: twConfig.txt in the\n"
          "                          settings folder (see Files), read line by line as\n"
          "                          the desktop program reads it at start-up, or the\n"
          "                          default fee schedule when that file does not\n"
          "                          exist. No settings file is ever written.\n"
          "  --file-form             print the report as it is saved to a file (the date\n"
          "                          line, TAB columns) instead of as the results box\n"
          "                          shows it.\n"
          "  --batch TRADES.csv      calculate every row of a CSV file (\"-\" for standard\n"
          "                          input) and write CSV to standard output.\n"
          "  --breakeven             print the exact break-even selling price of UNITS\n"
          "                          bought at PURCHASE: the lowest price, in whole\n"
          "                          thousandths, at which the sale loses nothing, and\n"
          "                          goes on losing nothing at every higher price.\n"
          "  --target-profit AMOUNT  the same for a net profit of at least AMOUNT (in\n"
          "                          pounds or dollars; it may be negative).\n"
          "  --target-margin PERCENT\n"
          "                          the same for a margin (net profit over amount\n"
          "                          risked) of at least PERCENT; it may be negative.\n"
          "  --sweep FROM TO STEP    the batch's CSV for UNITS PURCHASE sold at every\n"
          "                          price from FROM to TO in steps of STEP (each\n"
          "                          rounded to whole thousandths; STEP at least 0.001,\n"
          "                          at most 1000000 prices), each row the row --batch\n"
          "                          writes for the three texts.\n"
          "  --compare FILE          the trade under each schedule FILE (give --compare\n"
          "                          once for each), as the CSV that the desktop's\n"
          "                          compare window copies and saves: see Comparison.\n"
          "  --gains [LEDGER]        the capital gains of a ledger (its CSV or its\n"
          "                          database; without LEDGER, the database of --ledger)\n"
          "                          as CSV: a row for each security sold on a day,\n"
          "                          matched by the UK rules (see Gains output).\n"
          "  --tax-year YYYY-YY      only the rows of that tax year (2024-25: 6 April\n"
          "                          2024 to 5 April 2025).\n"
          "  --gains-summary [LEDGER]\n"
          "                          a row for each tax year, as CSV: tax_year,\n"
          "                          disposals, proceeds, costs, gains (the positive\n"
          "                          gains), losses (the losses, as a positive amount),\n"
          "                          net_gain.\n"
          "  --holdings [LEDGER]     a row for each security still held, as CSV:\n"
          "                          security, units, pool_cost, average_cost (to 6\n"
          "                          decimals), exact_breakeven (the lowest price from\n"
          "                          which on selling every unit, with the sale's fees,\n"
          "                          gets back the pool cost), errors.\n"
          "  --tax-summary [LEDGER]  the Capital Gains Tax of each tax year, as CSV\n"
          "                          (see Tax summary output).\n"
          "  --income YYYY-YY=AMOUNT\n"
          "                          the taxable income of a tax year, after the\n"
          "                          personal allowance and reliefs and less the gross\n"
          "                          Gift Aid and pension payments that widen the basic\n"
          "                          rate band; give it once for each year. Without\n"
          "                          it, a year's gains are all taxed at the higher\n"
          "                          rate.\n"
          "  --losses-brought-forward AMOUNT\n"
          "                          losses of years before the ledger's first that\n"
          "                          are still unused, brought into its first tax year\n"
          "                          from 2008-09.\n"
          "  --import DEALS.csv      add every deal of a ledger CSV to the ledger\n"
          "                          database, empty fees worked out and stored: all of\n"
          "                          them in one go, or none when a row is wrong.\n"
          "  --export                write every deal of the ledger database, with its\n"
          "                          fees, as a ledger CSV.\n"
          "  --ledger DB             the ledger database of --import and --export, and\n"
          "                          of the commands above given no LEDGER. Default:\n"
          "                          twLedger.sqlite in the settings folder.\n"
          "  -h, --help              print this text.\n"
          "  --version               print the version.\n"
          "\n"
          "AMOUNT, PERCENT, FROM, TO and STEP are decimal numbers: an optional sign,\n"
          "digits and an optional fraction (-50, 12.5). A negative one may follow its\n"
          "option (--target-profit -50); trade texts that begin with \"-\" go after \"--\".\n"
          "The AMOUNT of --income and --losses-brought-forward is pounds without a\n"
          "sign: digits with at most 2 decimals (30000, 1250.50).\n"
          "\n"
          "Schedules: a FILE given with --settings or --compare is used only when it\n"
          "has the layout the desktop program writes: 16 lines, the fees on lines 1 to\n"
          "6 (each a number, such as 11.99, or empty), the switches on lines 7 to 12\n"
          "(each 1 or 0), the currency on line 13 (the pound sign, as the byte 0xA3\n"
          "or in UTF-8, or \"$\"), the trade on lines 14 to 16 (any text), and only\n"
          "empty lines after them. Any other file is refused: \"Not a schedule file:\n"
          "FILE (line N: what is wrong)\". A file that cannot be read is named: \"FILE:\n"
          "no such file\".\n"
          "\n"
          "Comparison: UTF-8 CSV with CR LF line ends, the header\n"
          "  schedule,currency,units,purchase,selling,\n"
          "  amount_risked,breakeven,exact_breakeven,fees,\n"
          "  commission_purchase,commission_sale,stamp_duty,levy,\n"
          "  recovered,margin_pct,net_profit,cheapest,errors\n"
          "(one line), then a row for each FILE in the order given: FILE as given, its\n"
          "currency sign, the three trade texts, the figures to the penny without a\n"
          "currency sign or \"%\" (amounts and the margin to 2 decimals, prices to 3;\n"
          "exact_breakeven empty when no price up to 2147483.647 breaks even), \"yes\"\n"
          "in cheapest for the highest net profit (ties mark each) among the rows in\n"
          "the currency of the first row that has figures (pounds and dollars are not\n"
          "ranked against each other), and an empty errors field. A FILE that cannot\n"
          "be read or is not a schedule, or whose trade fails, has its row without\n"
          "figures and its message in errors; the other rows still print.\n"
          "\n"
          "Selling-price answers print one line: the price as the report writes a price,\n"
          "without a currency symbol (1.01, 5.105). UNITS and PURCHASE are checked as a\n"
          "request with the selling text \"0\"; when they or the schedule fail, the\n"
          "error lines are printed as for one trade. When no price up to 2147483.647\n"
          "reaches the target: \"Error011: No selling price up to 2147483.647 reaches the\n"
          "target\".\n"
          "\n"
          "Batch input: UTF-8 (a leading byte order mark is skipped), RFC 4180 quoting,\n"
          "CR LF or LF line ends, three fields a row: units,purchase,selling as typed.\n"
          "A first row whose first field is \"units\" (any case) is a header; empty lines\n"
          "are skipped. A malformed row is reported on standard error with its line\n"
          "number, and skipped; an unclosed quote says how many lines it took with it,\n"
          "to the end of the input. A text that is not wholly a number is warned of as\n"
          "\"line 3: units \"1,500\" read as 1\": the first 20 warnings, then their count.\n"
          "\n"
          "Batch output: the header\n"
          "  units,purchase,selling,amount_risked,breakeven,repurchase,\n"
          "  fees,levy,commission,commission_purchase,commission_sale,\n"
          "  stamp_duty,recovered,margin_pct,net_profit,errors\n"
          "(one line), then a row for each trade: its three texts, the figures as the\n"
          "report prints them (no currency symbol, no \"%\", a plain \"-\" before a\n"
          "negative re-purchase price, amount recovered, margin or net profit) and an\n"
          "empty errors field. A trade that fails has no figures and the numbers of its\n"
          "messages in errors, joined by \";\" (Error001;Error003).\n"
          "\n"
          "Ledger CSV: UTF-8, CR LF or LF, RFC 4180 quoting, the header\n"
          "  date,security,action,units,price,commission,stamp_duty,levy\n"
          "then a deal a row: the date (YYYY-MM-DD), the security (1 to 100\n"
          "characters), buy or sell, the units and the price per unit (above 0, at\n"
          "most 6 decimals) and the three fees (at most 2 decimals). An empty fee is\n"
          "worked out from the fee schedule as the engine charges one deal of that\n"
          "value, rounded half away from zero to the penny; a typed fee is kept. A\n"
          "row that is not a deal refuses the whole file: its line and the reason\n"
          "are reported, and nothing is printed or imported.\n"
          "\n"
          "Gains output: the header\n"
          "  tax_year,date,security,units,proceeds,costs,gain,\n"
          "  same_day_units,thirty_day_units,pool_units,\n"
          "  pool_units_after,pool_cost_after,errors\n"
          "(one line), then a row for each security sold on a day, by date and then\n"
          "by name: all buys of a security on a day are one acquisition, all sells\n"
          "one disposal, matched first with the same day's acquisition, then with\n"
          "those of the 30 days after it, then from the pool of what is left. A\n"
          "disposal that sells more than is held has no figures and its message in\n"
          "errors, and is left out of the matching of the others.\n"
          "\n"
          "Tax summary output: the header\n"
          "  tax_year,disposals,proceeds,costs,gains,losses,net_gain,\n"
          "  gains_from,losses_from,annual_exempt_amount,\n"
          "  losses_brought_forward,losses_used,losses_carried_forward,\n"
          "  taxable_gain,taxable_income,tax_due,adjustment,must_report,notes\n"
          "(one line), then a row for each tax year with a disposal, for an\n"
          "individual resident in the UK with shares and securities only (no reliefs,\n"
          "no other assets): the figures of --gains-summary; in 2010-11 and 2024-25\n"
          "the gains and losses of the disposals from the day the rates changed (23\n"
          "June 2010, 30 October 2024) in gains_from and losses_from; the annual\n"
          "exempt amount; the losses brought forward, those used (only down to the\n"
          "exempt amount) and those carried forward with the year's net loss; the\n"
          "taxable gain; the income given; the tax due at the rates of each\n"
          "disposal's date, rounded down to the penny, with the losses and exempt\n"
          "amount set against the gains taxed highest first and the unused basic\n"
          "rate band against those it saves most on; in 2024-25 the adjustment the\n"
          "return asks for (the tax due less the tax at 10 and 20 %); must_report\n"
          "yes (gains above the exempt amount or proceeds above the reporting limit),\n"
          "claim (a net loss, carried forward only when claimed) or no; and notes,\n"
          "joined by \"; \": \"2 sales left out: see --gains\", \"no rates held before\n"
          "2008-09\" (nothing worked out, no losses carried) or \"the figures of\n"
          "2026-27 assumed\", \"income not given: the higher rate assumed\".\n"
          "\n"
          "Exit status: 0 every trade was calculated (an answer was found, every\n"
          "compared FILE has figures); 1 a trade failed, a row was malformed, no price\n"
          "reaches the target, a compared FILE has no figures, --strict refused a\n"
          "text, or a disposal sells more than is held; 2 a wrong command line, or a\n"
          "settings, ledger, input or output file that could not be read or written\n"
          "(a ledger database that is damaged, busy, or read-only for --import), or a\n"
          "--settings FILE that is not a schedule.\n"
          "\n"
          "Files:\n";
    // Built once, on the first call, from the usage text and settingsFileHelp, with the closing
    // lines of the Files section after it; as a function-local static it lives until the program
    // ends, so the pointer returned stays valid for every caller.
    static const std::string text = std::string(usage) + settingsFileHelp
        + " The desktop program\n"
          "                          keeps its settings in the same folder.\n"
          "  twLedger.sqlite         the ledger database, in the settings folder.\n";
    return text.c_str();
}

} // namespace tarnwick::cli
