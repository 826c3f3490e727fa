// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"

#include "cli/ledger_modes.h"
#include "cli/options.h"
#include "core/calc/box_text.h"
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
#include "core/line_break.h"
#include "core/settings/fee_panel_model.h"
#include "core/settings/schedule_check.h"
#include "core/settings/settings_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace tarnwick::cli {

namespace {

const char programName[] = "tarnwick-calc";

// Texts of the core use CR LF; on a terminal and in a pipe every line ends
// in "\n" alone.
QByteArray terminalLines(const QString &text)
{
    return withLfLines(text).toUtf8();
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
    // The message stays in sight: the help is one command away.
    message(err, text);
    std::fputs("Try 'tarnwick-calc --help'.\n", err);
    return status::usage;
}

QString systemError(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

// The settings folder's schedule (folderSchedule), or one given by the
// caller, asked for only when a command needs it.
using FolderSchedule = std::function<std::optional<FeeSchedule>()>;

// The fee schedule. A file named with --settings is used only when it is a
// schedule (see schedule_check.h): a mistyped name or the wrong file would
// otherwise give figures without a word. Without one, the folder's. On
// failure the message goes to err and nothing comes back.

std::optional<FeeSchedule> loadSchedule(
    const std::optional<QString> &named, const FolderSchedule &folderSchedule, std::FILE *err)
{
    if (!named)
        return folderSchedule();
    const CheckedSchedule checked = readScheduleFile(*named);
    if (checked.error.failed()) {
        message(err, fileErrorLine(*named, checked.error));
        return std::nullopt;
    }
    if (!checked.fees) {
        message(err, checked.problem);
        return std::nullopt;
    }
    return readFeeSchedule(*checked.fees);
}

// The trade texts by the names the batch's header gives them.
constexpr const char *textNames[] = { "units", "purchase", "selling" };

// Each of the first count trade texts that is not wholly a number, in words:
// `units "1,000" read as 1`, the note the desktop shows beside its box. The
// reading itself is the same as ever.
QStringList misreadTexts(const TradeTexts &texts, int count)
{
    const QString *const all[] = { &texts.units, &texts.initial, &texts.selling };
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        const auto note = readAsNote(*all[i]);
        if (note)
            lines.append(
                QStringLiteral("%1 \"%2\" %3").arg(QLatin1String(textNames[i]), *all[i], *note));
    }
    return lines;
}

// The same texts as a batch row's errors field names them under --strict:
// `units "1,500" is not a number`.
QStringList refusedTexts(const TradeTexts &texts)
{
    const QString *const all[] = { &texts.units, &texts.initial, &texts.selling };
    QStringList lines;
    for (int i = 0; i < 3; ++i) {
        if (!readAsWritten(*all[i]))
            lines.append(QStringLiteral("%1 \"%2\" is not a number")
                             .arg(QLatin1String(textNames[i]), *all[i]));
    }
    return lines;
}

// The command line's trade texts: a warning for each that is not wholly a
// number. Under --strict the same words are the error, and false: nothing is
// worked out.
bool textsUsable(const TradeTexts &texts, int count, bool strict, std::FILE *err)
{
    const QStringList lines = misreadTexts(texts, count);
    for (const QString &line : lines)
        message(err, line);
    return !strict || lines.isEmpty();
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

int runSingle(const Options &options, const FeeSchedule &schedule, Clock &clock, std::FILE *out,
    std::FILE *err)
{
    // The box takes a text as it may be typed or pasted into it.
    const TradeTexts texts = boxTexts(options);
    if (!textsUsable(texts, 3, options.strict, err))
        return status::tradeFailed;
    ResultsModel results(clock);
    results.calculate(tradeInputs(schedule.inputs, texts), schedule.currency);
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

// The most warnings of misread texts a batch writes, one a line; a count of
// the rest follows at the end.
constexpr int warningLimit = 20;

int runBatch(const QString &name, const FeeSchedule &schedule, bool strict, std::FILE *in,
    std::FILE *out, std::FILE *err)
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
    // Kept from row to row: the request's result, whose storage every row
    // reuses.
    RequestResult result;

    const auto skipped = [&](const QString &why) {
        QString what = QStringLiteral("row skipped");
        // An unclosed quote takes every line after it: say how many.
        if (record.problem == CsvProblem::UnclosedQuote && record.lastLine > record.line)
            what = QStringLiteral("%1 lines skipped, from line %2 to the end of the input "
                                  "(line %3)")
                       .arg(record.lastLine - record.line + 1)
                       .arg(record.line)
                       .arg(record.lastLine);
        message(err,
            QStringLiteral("%1, line %2: %3; %4")
                .arg(shownName, QString::number(record.line), why, what));
        anyFailed = true;
    };
    std::int64_t misread = 0;
    std::int64_t warned = 0;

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

        row.clear();
        for (int i = 0; i < tradeFields; ++i) {
            if (i > 0)
                row.push_back(',');
            appendCsvField(row, record.fields[static_cast<std::size_t>(i)]);
        }
        // The words only for the texts that are told of: a large batch may
        // have many more.
        int misreadHere = 0;
        for (const QString *text : textOf)
            misreadHere += readAsWritten(*text) ? 0 : 1;
        if (strict && misreadHere > 0) {
            appendRefusedTrade(row, refusedTexts(texts).join(QStringLiteral("; ")).toStdString());
            anyFailed = true;
        } else {
            if (misreadHere > 0 && warned < warningLimit) {
                for (const QString &line : misreadTexts(texts, tradeFields)) {
                    if (warned < warningLimit) {
                        message(err,
                            QStringLiteral("line %1: %2").arg(QString::number(record.line), line));
                        ++warned;
                    }
                }
            }
            misread += misreadHere;
            // The request as the results panel makes it, without building
            // the two report texts or reading the clock.
            runRequest(tradeInputs(schedule.inputs, texts), result);
            if (!appendTradeResult(row, result))
                anyFailed = true;
        }
        // A full disk or a closed pipe ends the batch: no later row can be
        // written either.
        if (std::fwrite(row.data(), 1, row.size(), out) != row.size())
            break;
    }

    if (!fromStdin)
        std::fclose(source);
    if (misread > warned)
        message(err,
            QStringLiteral("%1 more texts read as their leading number (%2 in all)")
                .arg(misread - warned)
                .arg(misread));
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
int runAnswer(const Options &options, const FeeSchedule &schedule, std::FILE *out, std::FILE *err)
{
    const TradeTexts texts = boxTexts(options);
    if (!textsUsable(texts, 2, options.strict, err))
        return status::tradeFailed;
    const AnswerRequest request = answerRequest(schedule.inputs, texts.units, texts.initial);
    if (!request.valid()) {
        write(out, terminalLines(errorLines(request.check.errors) + QLatin1Char('\n')));
        return status::tradeFailed;
    }
    const auto k = answerPrice(request, *options.answer);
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
int runSweep(const Options &options, const FeeSchedule &schedule, std::FILE *out, std::FILE *err)
{
    const TradeTexts texts = boxTexts(options);
    if (!textsUsable(texts, 2, options.strict, err))
        return status::tradeFailed;
    std::setvbuf(out, nullptr, _IOFBF, 64 * 1024);
    std::fputs(tradeCsvHeader(), out);
    const SweepOption &sweep = *options.sweep;
    // A full disk or a closed pipe ends the sweep: no later row can be
    // written either.
    const bool allCalculated = sweepRows(schedule.inputs, texts.units, texts.initial, sweep.kFrom,
        sweep.kTo, sweep.kStep, [out](const std::string &row) {
            return std::fwrite(row.data(), 1, row.size(), out) == row.size();
        });
    return allCalculated ? status::ok : status::tradeFailed;
}

// --compare: the trade under each schedule file, the bytes of the compare
// window's CSV, a row for each file: one that cannot be read or is no
// schedule has its row, with its message in errors, and the others still
// print.
int runCompare(const Options &options, std::FILE *out, std::FILE *err)
{
    const TradeTexts texts = boxTexts(options);
    if (!textsUsable(texts, 3, options.strict, err))
        return status::tradeFailed;
    std::vector<ScheduleSource> schedules;
    for (const QString &file : options.compare)
        schedules.push_back(readSchedule(file));
    const std::vector<ScheduleColumn> columns = compareSchedules(schedules, texts);
    write(out, comparisonCsv(columns, texts));
    const bool allFigures = std::all_of(columns.begin(), columns.end(),
        [](const ScheduleColumn &column) { return !column.figures.isEmpty(); });
    return allFigures ? status::ok : status::tradeFailed;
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

int runWith(const QStringList &arguments, const QString &settingsFolder,
    const FolderSchedule &folderSchedule, Clock &clock, std::FILE *in, std::FILE *out,
    std::FILE *err)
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
                return loadSchedule(named, folderSchedule, err);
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

    const std::optional<FeeSchedule> schedule = loadSchedule(options.settings, folderSchedule, err);
    if (!schedule)
        return status::usage;

    int result = status::ok;
    if (options.batch)
        result = runBatch(*options.batch, *schedule, options.strict, in, out, err);
    else if (options.answer)
        result = runAnswer(options, *schedule, out, err);
    else if (options.sweep)
        result = runSweep(options, *schedule, out, err);
    else
        result = runSingle(options, *schedule, clock, out, err);
    return finish(out, err, result);
}

} // namespace

// twConfig.txt is read as the desktop program reads it at start-up, line by
// line, or the default schedule is taken when there is none, as on a first
// start. Nothing is written.
std::optional<FeeSchedule> folderSchedule(const QString &settingsFolder, std::FILE *err)
{
    const QString path = settingsPath(evalpath(settingsFolder));
    try {
        if (!fileexist(path) && !QFileInfo::exists(path)) {
            FeePanelModel panel;
            loadDefaults(panel);
            return panel.schedule();
        }
    } catch (const FileException &e) {
        message(err, fileErrorLine(path, e.error()));
        return std::nullopt;
    }
    FeePanelModel panel;
    const LoadResult loaded = loadfile(path, panel);
    if (loaded.error.failed()) {
        message(err, fileErrorLine(path, loaded.error));
        return std::nullopt;
    }
    return panel.schedule();
}

int run(const QStringList &arguments, const QString &settingsFolder, Clock &clock, std::FILE *in,
    std::FILE *out, std::FILE *err)
{
    return runWith(
        arguments, settingsFolder, [&] { return folderSchedule(settingsFolder, err); }, clock, in,
        out, err);
}

int run(const QStringList &arguments, const QString &settingsFolder,
    const FeeSchedule &folderSchedule, Clock &clock, std::FILE *in, std::FILE *out, std::FILE *err)
{
    return runWith(
        arguments, settingsFolder, [&] { return std::optional<FeeSchedule>(folderSchedule); },
        clock, in, out, err);
}

} // namespace tarnwick::cli
