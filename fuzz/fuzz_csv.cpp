// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV reader of tarnwick-calc and its batch run over any bytes: never a
// crash; the same records whatever the size of the reader's buffer; a record
// written back out with appendCsvField reads back the same; and every row of
// the batch output has its 16 fields, no figure printed as nan or inf.
#include "fuzz_support.h"

#include "cli/cli.h"
#include "core/calc/trade_csv.h"
#include "core/files/csv_reader.h"

#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace tarnwick;
using tarnwick::fuzz::check;

namespace {

struct Read
{
    std::vector<std::string> fields; // the kept ones
    int fieldCount = 0;
    CsvProblem problem = CsvProblem::None;
    bool operator==(const Read &) const = default;
};

// A buffer that takes the whole input in one read, as the reader's default
// of 64 KiB does for any input a run is given, without allocating 64 KiB
// each time.
std::size_t wholeInput(const std::string &bytes)
{
    return std::max<std::size_t>(3, bytes.size() + 1);
}

std::vector<Read> readAll(const std::string &bytes, int kept, std::size_t buffer, std::size_t max)
{
    fuzz::MemoryInput in(bytes);
    CsvReader reader(in.file, kept, buffer, max);
    CsvRecord record;
    std::vector<Read> out;
    std::int64_t lastLine = 0;
    while (reader.next(record)) {
        check(record.line > lastLine, "record lines do not increase");
        lastLine = record.line;
        check(record.fieldCount >= 1, "a record without fields");
        const std::size_t stored = std::size_t(std::min(record.fieldCount, kept));
        check(record.fields.size() >= stored, "fewer fields kept than promised");
        Read r;
        r.fields.assign(record.fields.begin(), record.fields.begin() + std::ptrdiff_t(stored));
        r.fieldCount = record.fieldCount;
        r.problem = record.problem;
        out.push_back(std::move(r));
    }
    check(!reader.readFailed(), "a memory stream failed to read");
    return out;
}

const QString &programFolder()
{
    static const QString path = [] {
        QByteArray pattern
            = QByteArray(QDir(QStringLiteral("/dev/shm")).exists() ? "/dev/shm" : "/tmp")
            + "/tw-fuzz-csv-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            fuzz::fail("cannot make a temporary folder");
        static QByteArray made = pattern;
        std::atexit([] { QDir(QString::fromLocal8Bit(made)).removeRecursively(); });
        return QString::fromLocal8Bit(pattern);
    }();
    return path;
}

// The default schedule, as the batch takes it from a settings folder without
// twConfig.txt: looked for once, not in every run.
const FeeSchedule &folderSchedule()
{
    static const FeeSchedule schedule = [] {
        const std::optional<FeeSchedule> read = cli::folderSchedule(programFolder(), stderr);
        check(read.has_value(), "no schedule from an empty settings folder");
        return *read;
    }();
    return schedule;
}

// The batch run over the bytes as standard input, with the default schedule.
void batch(const std::string &bytes)
{
    fuzz::MemoryInput in(bytes);
    static std::string output;
    static std::string messages;
    fuzz::MemoryOutput out(output);
    fuzz::MemoryOutput err(messages);
    fuzz::FixedClock clock;
    const int status = cli::run({ QStringLiteral("--batch"), QStringLiteral("-") }, programFolder(),
        folderSchedule(), clock, in.file, out.file, err.file);
    out.close();
    err.close();

    check(status == cli::status::ok || status == cli::status::tradeFailed,
        "a batch over memory ended with a usage error", QString::fromStdString(messages));
    const std::vector<Read> rows = readAll(output, 16, wholeInput(output), std::size_t(1) << 30);
    check(!rows.empty(), "no header line");
    for (const Read &row : rows) {
        check(row.problem == CsvProblem::None && row.fieldCount == 16,
            "an output row that is not 16 fields", QString::fromStdString(output));
        for (int i = 3; i < 15; ++i) {
            const QString figure = QString::fromStdString(row.fields[std::size_t(i)]);
            check(!figure.contains(QLatin1String("nan"), Qt::CaseInsensitive)
                    && !figure.contains(QLatin1String("inf"), Qt::CaseInsensitive),
                "a figure printed as nan or inf", QString::fromStdString(output));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int kept = data[0] % 6;
    const std::size_t buffer = 3 + data[1] % 14;
    const std::size_t max = (data[0] & 0x80) ? 8 + data[1] % 32 : CsvReader::defaultMaxRecordBytes;
    const std::string bytes(reinterpret_cast<const char *>(data + 2), size - 2);

    const std::vector<Read> small = readAll(bytes, kept, buffer, max);
    const std::vector<Read> large = readAll(bytes, kept, wholeInput(bytes), max);
    check(small == large, "the records depend on the size of the reader's buffer");

    // Written back out and read again, a whole record gives the same fields.
    // A first record of one empty field would write an empty line, which
    // holds no record; it is left out.
    std::string written = "x\n";
    std::vector<Read> expected;
    for (const Read &r : large) {
        if (r.problem != CsvProblem::None || r.fieldCount > kept)
            continue;
        if (r.fieldCount == 1 && r.fields[0].empty())
            continue;
        for (std::size_t i = 0; i < r.fields.size(); ++i) {
            if (i > 0)
                written += ',';
            appendCsvField(written, r.fields[i]);
        }
        written += "\r\n";
        expected.push_back(r);
    }
    std::vector<Read> reread = readAll(written, kept, buffer, std::size_t(1) << 30);
    check(!reread.empty(), "the marker record was lost");
    reread.erase(reread.begin());
    check(reread == expected, "a record written with appendCsvField read back changed",
        QString::fromStdString(written));

    batch(bytes);
    return 0;
}
