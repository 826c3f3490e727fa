// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"

#include "cli/ledger_modes.h"
#include "cli/options.h"
#include "core/calc/numbers.h"
#include "core/calc/price_answers.h"
#include "core/calc/request.h"
#include "core/calc/results_model.h"
#include "core/calc/trade_csv.h"
#include "core/compare/comparison.h"
#include "core/files/csv_reader.h"
#include "core/files/file_error.h"
#include "core/files/paths.h"
#include "core/identity/program_identity.h"
#include "core/settings/fee_panel_model.h"
#include "core/settings/settings_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <string>

namespace tarnwick::cli {

namespace {

const char programName[] = "tarnwick-calc";

// Texts of the core use CR LF; on a terminal and in a pipe every line ends
// in "\n" alone.
QByteArray terminalLines(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.toUtf8();
}

void write(std::FILE *stream, const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

void message(std::FILE *err, const QString &text)
{
    write(err,
        terminalLines(QLatin1String(programName) + QLatin1String(": ") + text + QLatin1Char('\n')));
}

int usageError(std::FILE *err, const QString &text)
{
    message(err, text);
    std::fputc('\n', err);
    std::fputs(helpText(), err);
    return status::usage;
}

QString systemError(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

// Reads the fee schedule as the desktop program does at start-up: the file
// as the compare window reads one, or the default schedule when the settings
// folder has no file. Nothing is written. On failure the reporter's message
// goes to err and nothing comes back.
std::optional<FeeSettings> loadSettings(
    const std::optional<QString> &named, const QString &settingsFolder, std::FILE *err)
{
    const QString path = named ? *named : settingsPath(evalpath(settingsFolder));
    // The path stands in every text that a message may show, so that a
    // missing folder or a bad name is named too: on a command line the
    // settings file may be anywhere, not only in the settings folder.
    const auto report = [&](const QString &message) {
        write(err, terminalLines(message + QLatin1Char('\n')));
        return std::nullopt;
    };
    // A file named on the command line must be there: a mistyped name
    // falling back to the default schedule would give wrong figures without
    // a word. The settings folder's file may be missing, as on a first start.
    if (!named) {
        try {
            if (!fileexist(path) && !QFileInfo::exists(path)) {
                FeePanelModel panel;
                loadDefaults(panel);
                return panel.feeSettings();
            }
        } catch (const FileException &e) {
            return report(errorBoxFor(e.error(), path, QString(), path, path).text);
        }
    }
    ScheduleSource source = readSchedule(path);
    if (!source.fees)
        return report(source.fileError);
    return source.fees;
}

// The trade texts as the boxes take them, typed or pasted; the selling text
// is empty when only two are given.
TradeTexts boxTexts(const Options &options)
{
    const auto text = [&options](qsizetype i) {
        return i < options.texts.size() ? withoutLineBreaks(options.texts.at(i)) : QString();
    };
    return TradeTexts { text(0), text(1), text(2) };
}

int runSingle(const Options &options, const FeeSettings &fees, Clock &clock, std::FILE *out)
{
    ResultsModel results(clock);
    // The box takes a text as it may be typed or pasted into it.
    results.request(fees, boxTexts(options));
    const bool calculated = results.outcome() == RequestOutcome::Calculated;
    QByteArray text
        = terminalLines(options.fileForm && calculated ? results.pubfiletext() : results.boxText());
    // One line end closes the output: the file form has its own already.
    if (!text.endsWith('\n'))
        text += '\n';
    write(out, text);
    return calculated ? status::ok : status::tradeFailed;
}

// --- batch ---------------------------------------------------------------

constexpr int tradeFields = 3;

// The field as text; false when its bytes are not UTF-8. An ASCII field is
// widened into text's own storage, which a million rows then reuse.
bool decodeField(const std::string &bytes, QString &text)
{
    bool ascii = true;
    bool lineBreak = false;
    for (const char c : bytes) {
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        lineBreak = lineBreak || c == '\r' || c == '\n';
    }
    if (ascii) {
        text.resize(static_cast<qsizetype>(bytes.size()));
        char16_t *to = reinterpret_cast<char16_t *>(text.data());
        for (const char c : bytes)
            *to++ = static_cast<char16_t>(c);
    } else {
        // A field that begins with U+FEFF keeps it: only the file's own
        // byte order mark is skipped.
        QStringDecoder decoder(QStringDecoder::Utf8,
            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
        if (decoder.hasError())
            return false;
    }
    // The box's own entry rule, which only a line break inside a quoted
    // field can reach.
    if (lineBreak)
        text = withoutLineBreaks(text);
    return true;
}

bool isHeader(const std::string &field)
{
    return QLatin1String(field.data(), static_cast<qsizetype>(field.size()))
               .compare(QLatin1String("units"), Qt::CaseInsensitive)
        == 0;
}

int runBatch(
    const QString &name, const FeeSettings &fees, std::FILE *in, std::FILE *out, std::FILE *err)
{
    const bool fromStdin = name == QLatin1String("-");
    const QString shownName = fromStdin ? QStringLiteral("standard input") : name;
    std::FILE *source = in;
    if (!fromStdin) {
        source = std::fopen(QFile::encodeName(name).constData(), "rb");
        if (!source) {
            message(err, QStringLiteral("cannot read %1: %2").arg(name, systemError(errno)));
            return status::usage;
        }
    }

    // Nothing has been written to out yet, so its buffer may still be set.
    std::setvbuf(out, nullptr, _IOFBF, 64 * 1024);
    std::fputs(tradeCsvHeader(), out);

    CsvReader reader(source, tradeFields);
    CsvRecord record;
    TradeTexts texts;
    QString *const textOf[tradeFields] = { &texts.units, &texts.initial, &texts.selling };
    std::string row;
    bool first = true;
    bool anyFailed = false;
    // Kept from row to row: the schedule's five inputs, read once, and the
    // request's result, whose storage every row reuses.
    const CalcInputs schedule = findvals(fees, 0, 0, 0);
    RequestResult result;

    const auto skipped = [&](const QString &why) {
        message(err,
            QStringLiteral("%1, line %2: %3; row skipped")
                .arg(shownName)
                .arg(record.line)
                .arg(why));
        anyFailed = true;
    };

    while (reader.next(record)) {
        const bool header
            = first && record.problem == CsvProblem::None && isHeader(record.fields[0]);
        first = false;
        if (header)
            continue;
        if (record.problem != CsvProblem::None) {
            skipped(QLatin1String(csvProblemText(record.problem)));
            continue;
        }
        if (record.fieldCount != tradeFields) {
            skipped(QStringLiteral("expected %1 fields, found %2")
                        .arg(tradeFields)
                        .arg(record.fieldCount));
            continue;
        }
        bool utf8 = true;
        for (int i = 0; i < tradeFields && utf8; ++i)
            utf8 = decodeField(record.fields[static_cast<std::size_t>(i)], *textOf[i]);
        if (!utf8) {
            skipped(QStringLiteral("not UTF-8 text"));
            continue;
        }

        // The request as the results panel makes it, without building the
        // two report texts or reading the clock.
        row.clear();
        for (int i = 0; i < tradeFields; ++i) {
            if (i > 0)
                row.push_back(',');
            appendCsvField(row, record.fields[static_cast<std::size_t>(i)]);
        }
        runRequest(tradeInputs(schedule, texts), result);
        if (!appendTradeResult(row, result))
            anyFailed = true;
        // A full disk or a closed pipe ends the batch: no later row can be
        // written either.
        if (std::fwrite(row.data(), 1, row.size(), out) != row.size())
            break;
    }

    if (!fromStdin)
        std::fclose(source);
    if (reader.readFailed()) {
        message(err,
            QStringLiteral("cannot read %1: %2").arg(shownName, systemError(reader.readErrno())));
        return status::usage;
    }
    return anyFailed ? status::tradeFailed : status::ok;
}

// --breakeven, --target-profit, --target-margin: the lowest selling price
// from which on the sale reaches the target, printed as the report prints a
// price; or the error lines of the request, as one trade prints them; or
// Error011 when no price does.
int runAnswer(const Options &options, const FeeSettings &fees, std::FILE *out)
{
    const TradeTexts texts = boxTexts(options);
    const AnswerRequest request = answerRequest(fees, texts.units, texts.initial);
    if (!request.valid()) {
        write(out, terminalLines(errorLines(request.check.errors) + QLatin1Char('\n')));
        return status::tradeFailed;
    }
    const auto k
        = answerPrice(request, PriceTarget { options.answer->kind, options.answer->amount });
    if (!k) {
        write(out, terminalLines(noAnswerMessage() + QLatin1Char('\n')));
        return status::tradeFailed;
    }
    write(out, terminalLines(numtext(priceOf(*k)) + QLatin1Char('\n')));
    return status::ok;
}

// --sweep: the batch's CSV for the trade at each price, the price written as
// the report writes one, each row the very row --batch writes for those
// three texts.
int runSweep(const Options &options, const FeeSettings &fees, std::FILE *out)
{
    std::setvbuf(out, nullptr, _IOFBF, 64 * 1024);
    std::fputs(tradeCsvHeader(), out);
    const SweepOption &sweep = *options.sweep;
    const TradeTexts texts = boxTexts(options);
    // A full disk or a closed pipe ends the sweep: no later row can be
    // written either.
    const bool allCalculated = sweepRows(findvals(fees, 0, 0, 0), texts.units, texts.initial,
        sweep.kFrom, sweep.kTo, sweep.kStep, [out](const std::string &row) {
            return std::fwrite(row.data(), 1, row.size(), out) == row.size();
        });
    return allCalculated ? status::ok : status::tradeFailed;
}

// --compare: the trade under each schedule file, as a batch row after the
// file's name. A file that cannot be read ends the run, as --settings does.
int runCompare(const Options &options, std::FILE *out, std::FILE *err)
{
    std::vector<FeeSettings> schedules;
    for (const QString &file : options.compare) {
        // Read as the compare window reads its files.
        const ScheduleSource source = readSchedule(file);
        if (!source.fees) {
            write(err, terminalLines(source.fileError + QLatin1Char('\n')));
            return status::usage;
        }
        schedules.push_back(*source.fees);
    }
    std::setvbuf(out, nullptr, _IOFBF, 64 * 1024);
    std::fputs("schedule,", out);
    std::fputs(tradeCsvHeader(), out);
    const TradeTexts texts = boxTexts(options);
    RequestResult result;
    std::string row;
    bool anyFailed = false;
    for (std::size_t i = 0; i < schedules.size(); ++i) {
        row.clear();
        appendCsvField(row, options.compare.at(static_cast<qsizetype>(i)).toStdString());
        row.push_back(',');
        appendTradeFields(row, texts);
        runRequest(tradeInputs(schedules[i], texts), result);
        if (!appendTradeResult(row, result))
            anyFailed = true;
        write(out, QByteArray::fromStdString(row));
    }
    return anyFailed ? status::tradeFailed : status::ok;
}

// The status, unless what was printed could not be written out in full.
int finish(std::FILE *out, std::FILE *err, int result)
{
    if (std::fflush(out) != 0 || std::ferror(out)) {
        message(err, QStringLiteral("cannot write the output: %1").arg(systemError(errno)));
        return status::usage;
    }
    return result;
}

} // namespace

int run(const QStringList &arguments, const QString &settingsFolder, Clock &clock, std::FILE *in,
    std::FILE *out, std::FILE *err)
{
    const ParsedOptions parsed = parseOptions(arguments);
    const Options &options = parsed.options;
    if (options.help) {
        std::fputs(helpText(), out);
        return finish(out, err, status::ok);
    }
    if (options.version) {
        write(out, versionLine(programName));
        return finish(out, err, status::ok);
    }
    // The ledger's commands read their own options.
    if (const auto ledger = parseLedgerOptions(arguments)) {
        if (!ledger->error.isEmpty())
            return usageError(err, ledger->error);
        const LedgerContext context { settingsFolder,
            [&](const std::optional<QString> &named) {
                return loadSettings(named, settingsFolder, err);
            },
            [err](const QString &text) { message(err, text); }, out };
        return finish(out, err, runLedger(ledger->options, context));
    }
    if (arguments.isEmpty())
        return usageError(err, QStringLiteral("no trade given"));
    if (!parsed.error.isEmpty())
        return usageError(err, parsed.error);

    if (!options.compare.isEmpty())
        return finish(out, err, runCompare(options, out, err));

    const std::optional<FeeSettings> fees = loadSettings(options.settings, settingsFolder, err);
    if (!fees)
        return status::usage;

    int result = status::ok;
    if (options.batch)
        result = runBatch(*options.batch, *fees, in, out, err);
    else if (options.answer)
        result = runAnswer(options, *fees, out);
    else if (options.sweep)
        result = runSweep(options, *fees, out);
    else
        result = runSingle(options, *fees, clock, out);
    return finish(out, err, result);
}

} // namespace tarnwick::cli
