#include "cli/options.h"

namespace tarnwick::cli {

namespace {

// Takes the value of an option given as "--name VALUE" or "--name=VALUE";
// false when it is not this option. A missing value or a second use is an
// error.
bool takeValue(const QStringList &arguments, qsizetype &i, QLatin1String name,
    std::optional<QString> &value, QString &error)
{
    const QString &argument = arguments.at(i);
    QString given;
    if (argument == name) {
        if (i + 1 >= arguments.size()) {
            if (error.isEmpty())
                error = QStringLiteral("%1 needs a file name").arg(name);
            return true;
        }
        given = arguments.at(++i);
    } else if (argument.startsWith(name) && argument.size() > name.size()
        && argument.at(name.size()) == QLatin1Char('=')) {
        given = argument.mid(name.size() + 1);
    } else {
        return false;
    }
    if (value) {
        if (error.isEmpty())
            error = QStringLiteral("%1 is given twice").arg(name);
        return true;
    }
    value = given;
    return true;
}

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
    bool optionsEnded = false;

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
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

    if (!error.isEmpty() || o.help || o.version)
        return parsed;
    if (o.batch) {
        if (!o.texts.isEmpty())
            error = QStringLiteral("--batch takes its trades from the file, not from the "
                                   "command line");
        else if (o.fileForm)
            error = QStringLiteral("--file-form prints one report and cannot be used with "
                                   "--batch");
        else if (o.batch->isEmpty())
            error = QStringLiteral("--batch needs a file name");
    } else if (o.texts.size() != 3) {
        error = QStringLiteral("expected three trade texts (UNITS PURCHASE SELLING), got %1")
                    .arg(o.texts.size());
    }
    if (error.isEmpty() && o.settings && o.settings->isEmpty())
        error = QStringLiteral("--settings needs a file name");
    return parsed;
}

const char *helpText()
{
    // The man page is made from this text by help2man: "  or:" continues the
    // usage, "Options:" and "Files:" open its sections.
    return "Usage: tarnwick-calc [--settings FILE] [--file-form] [--] UNITS PURCHASE SELLING\n"
           "  or:  tarnwick-calc [--settings FILE] --batch TRADES.csv\n"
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
           "                          begin with \"-\" must follow \"--\".\n"
           "  --settings FILE         the settings file to read. Default: twConfig.txt in\n"
           "                          the settings folder (see Files), or the default\n"
           "                          fee schedule when that file does not exist. A FILE\n"
           "                          named here must exist. No settings file is ever\n"
           "                          written.\n"
           "  --file-form             print the report as it is saved to a file (the date\n"
           "                          line, TAB columns) instead of as the results box\n"
           "                          shows it.\n"
           "  --batch TRADES.csv      calculate every row of a CSV file (\"-\" for standard\n"
           "                          input) and write CSV to standard output.\n"
           "  -h, --help              print this text.\n"
           "  --version               print the version.\n"
           "\n"
           "Batch input: UTF-8 (a leading byte order mark is skipped), RFC 4180 quoting,\n"
           "CR LF or LF line ends, three fields a row: units,purchase,selling as typed.\n"
           "A first row whose first field is \"units\" (any case) is a header; empty lines\n"
           "are skipped. A malformed row is reported on standard error with its line\n"
           "number, and skipped.\n"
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
           "Exit status: 0 every trade was calculated; 1 a trade failed or a row was\n"
           "malformed; 2 a wrong command line, or a settings, input or output file that\n"
           "could not be read or written.\n"
           "\n"
           "Files:\n"
           "  twConfig.txt            the settings file, in the settings folder: the\n"
           "                          program's own folder when it runs from a folder of\n"
           "                          its own (a build tree, a copied folder), or, when\n"
           "                          it is installed (in a bin folder with\n"
           "                          share/tarnwick beside it), the user's\n"
           "                          configuration folder $XDG_CONFIG_HOME/tarnwick, by\n"
           "                          default ~/.config/tarnwick. The desktop program\n"
           "                          keeps its settings in the same folder.\n";
}

} // namespace tarnwick::cli
