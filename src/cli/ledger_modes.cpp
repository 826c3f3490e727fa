// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ledger_modes.h"

#include "cli/cli.h"
#include "core/files/paths.h"
#include "core/ledger/gains_report.h"
#include "core/ledger/holdings.h"
#include "core/ledger/ledger_import.h"
#include "core/ledger/ledger_store.h"
#include "core/ledger/matching.h"
#include "core/ledger/tax_year.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

namespace tarnwick::cli {

namespace {

QString systemError(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

struct FileCloser
{
    void operator()(std::FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Output in large writes; whatever could not be written is found by the
// caller's final flush.
class Output
{
public:
    explicit Output(std::FILE *out)
        : m_out(out)
    {
        // Nothing has been written to out yet, so its buffer may still be set.
        std::setvbuf(out, nullptr, _IOFBF, 64 * 1024);
    }
    std::string &text() { return m_text; }
    void flushIfLarge()
    {
        if (m_text.size() >= 60 * 1024)
            flush();
    }
    void flush()
    {
        std::fwrite(m_text.data(), 1, m_text.size(), m_out);
        m_text.clear();
    }

private:
    std::FILE *m_out;
    std::string m_text;
};

// Whether the file begins as an SQLite database does: a ledger file rather
// than its CSV. nullopt when it cannot be read, the message said.
std::optional<bool> isDatabase(const QString &path, const LedgerContext &c)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        c.say(QStringLiteral("cannot read %1: %2").arg(path, systemError(errno)));
        return std::nullopt;
    }
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

// The schedule to work out empty fees with, and a break-even's sale fees.
std::optional<ScheduleReading> scheduleFor(const LedgerOptions &o, const LedgerContext &c)
{
    const std::optional<FeeSchedule> schedule = c.schedule(o.settings);
    if (!schedule)
        return std::nullopt;
    return schedule->deal;
}

std::unique_ptr<LedgerStore> openStore(
    const QString &path, LedgerStore::Access access, const LedgerContext &c)
{
    auto opened = LedgerStore::open(path, access);
    if (auto *e = std::get_if<LedgerError>(&opened)) {
        c.say(e->message);
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<LedgerStore>>(opened));
}

QString defaultLedger(const LedgerContext &c)
{
    return ledgerPath(evalpath(c.settingsFolder));
}

// The disposals that could not be matched and that the output does not
// show, each on standard error.
void sayUnshown(const Matching &m, const std::function<bool(const Disposal &)> &shown,
    const QString &file, const LedgerContext &c)
{
    for (const Disposal &d : m.disposals) {
        if (d.outcome != DisposalOutcome::Matched && !shown(d))
            c.say(QStringLiteral("%1: %2").arg(file, disposalProblem(m, d)));
    }
}

int report(const LedgerOptions &o, const LedgerContext &c)
{
    // The file named is a ledger's CSV or its database, told apart by its
    // first bytes; without one, the database of --ledger or the program's
    // own.
    const QString path = !o.file.isEmpty() ? o.file : o.ledger.value_or(defaultLedger(c));
    const std::optional<bool> database = o.file.isEmpty() ? true : isDatabase(path, c);
    if (!database)
        return status::usage;
    // The schedule is read when named, when a CSV's empty fees may need it
    // and for the holdings' break-even; a database's fees are all stored.
    std::optional<FeeSchedule> schedule;
    if (o.settings || !*database || o.mode == LedgerMode::Holdings) {
        schedule = c.schedule(o.settings);
        if (!schedule)
            return status::usage;
    }

    DealBook book;
    // What the tax summary depends on beside the deals: kept in a ledger
    // file, never in a CSV.
    TaxInputs kept;
    if (*database) {
        const auto store = openStore(path, LedgerStore::Access::Read, c);
        if (!store)
            return status::usage;
        if (const LedgerError e = store->readBook(book); e.failed()) {
            c.say(e.message);
            return status::usage;
        }
        if (o.mode == LedgerMode::TaxSummary) {
            if (const LedgerError e = store->taxInputs(kept); e.failed()) {
                c.say(e.message);
                return status::usage;
            }
        }
    } else {
        const File in(std::fopen(QFile::encodeName(path).constData(), "rb"));
        if (!in) {
            c.say(QStringLiteral("cannot read %1: %2").arg(path, systemError(errno)));
            return status::usage;
        }
        // Room for as many deals as the file can hold (a row takes at least
        // 24 bytes): what is not filled is never touched, and the book is
        // not copied as it grows.
        book.reserve(std::size_t(std::min<qint64>(QFileInfo(path).size() / 24 + 1, 50000000)));
        LedgerCsvDeals deals(in.get(), schedule ? &schedule->deal : nullptr);
        if (!readLedgerCsv(deals, book)) {
            if (deals.readFailed()) {
                c.say(
                    QStringLiteral("cannot read %1: %2").arg(path, systemError(deals.readErrno())));
                return status::usage;
            }
            c.say(QStringLiteral("%1, line %2: %3")
                      .arg(path)
                      .arg(deals.problem()->line)
                      .arg(deals.problem()->reason));
            return status::tradeFailed;
        }
    }

    const Matching m = matchDeals(book);
    bool failed = m.anyFailed;
    Output out(c.out);
    std::string &text = out.text();
    switch (o.mode) {
    case LedgerMode::Gains: {
        const auto shown = [&](const Disposal &d) {
            return !o.taxYear || taxYearOf(QDate::fromJulianDay(d.day)) == *o.taxYear;
        };
        text += gainsCsvHeader();
        for (const Disposal &d : m.disposals) {
            if (shown(d))
                appendGainsRow(text, m, d);
            out.flushIfLarge();
        }
        out.flush();
        sayUnshown(m, shown, path, c);
        break;
    }
    case LedgerMode::GainsSummary:
        text += gainsSummaryCsvHeader();
        for (const TaxYearTotals &t : totalsByTaxYear(m))
            appendGainsSummaryRow(text, t);
        out.flush();
        sayUnshown(
            m, [](const Disposal &) { return false; }, path, c);
        break;
    case LedgerMode::TaxSummary: {
        // A value given on the command line over the one kept.
        text += taxSummaryCsvHeader();
        for (const TaxYearSummary &s : taxSummary(taxYearGains(m), overriddenBy(kept, o.taxInputs)))
            appendTaxSummaryRow(text, s);
        out.flush();
        sayUnshown(
            m, [](const Disposal &) { return false; }, path, c);
        break;
    }
    case LedgerMode::Holdings: {
        text += holdingsCsvHeader();
        std::vector<bool> listed(std::size_t(m.securities.size()), false);
        for (const HoldingFigures &h : holdingFigures(m, *schedule)) {
            appendHoldingRow(text, m, h);
            listed[std::size_t(h.holding.security)] = true;
            failed = failed || !h.problems.isEmpty();
        }
        out.flush();
        sayUnshown(
            m, [&](const Disposal &d) { return listed[std::size_t(d.security)]; }, path, c);
        break;
    }
    case LedgerMode::Import:
    case LedgerMode::Export:
        break;
    }
    return failed ? status::tradeFailed : status::ok;
}

int import(const LedgerOptions &o, const LedgerContext &c)
{
    const std::optional<ScheduleReading> schedule = scheduleFor(o, c);
    if (!schedule)
        return status::usage;
    const File in(std::fopen(QFile::encodeName(o.file).constData(), "rb"));
    if (!in) {
        c.say(QStringLiteral("cannot read %1: %2").arg(o.file, systemError(errno)));
        return status::usage;
    }
    // The program's own ledger is made in the settings folder, which an
    // installed program may not have made yet.
    const QString path = o.ledger.value_or(defaultLedger(c));
    if (!o.ledger)
        QDir().mkpath(c.settingsFolder);
    const auto store = openStore(path, LedgerStore::Access::Write, c);
    if (!store)
        return status::usage;
    if (store->isReadOnly()) {
        c.say(QStringLiteral("%1 is read-only: nothing was imported").arg(path));
        return status::usage;
    }

    LedgerCsvDeals deals(in.get(), &*schedule);
    ImportResult result;
    const LedgerError e = importLedgerCsv(*store, deals, result);
    if (e.failed()) {
        c.say(e.message);
        return status::usage;
    }
    if (result.readErrno != 0 || (deals.readFailed() && !result.problem)) {
        c.say(QStringLiteral("cannot read %1: %2; nothing was imported")
                  .arg(o.file, systemError(result.readErrno)));
        return status::usage;
    }
    if (result.problem) {
        c.say(QStringLiteral("%1, line %2: %3; nothing was imported")
                  .arg(o.file)
                  .arg(result.problem->line)
                  .arg(result.problem->reason));
        return status::tradeFailed;
    }
    Output out(c.out);
    out.text()
        += QStringLiteral("%1 %2 imported into %3\n")
               .arg(result.added)
               .arg(result.added == 1 ? QStringLiteral("deal") : QStringLiteral("deals"), path)
               .toUtf8()
               .toStdString();
    out.flush();
    return status::ok;
}

int exportLedger(const LedgerOptions &o, const LedgerContext &c)
{
    const QString path = o.ledger.value_or(defaultLedger(c));
    const auto store = openStore(path, LedgerStore::Access::Read, c);
    if (!store)
        return status::usage;
    Output out(c.out);
    out.text() += ledgerCsvHeader();
    const LedgerError e = store->forEachDeal([&](const StoredDeal &d) {
        appendLedgerCsvRow(out.text(), d.deal);
        out.flushIfLarge();
        return true;
    });
    out.flush();
    if (e.failed()) {
        c.say(e.message);
        return status::usage;
    }
    return status::ok;
}

} // namespace

int runLedger(const LedgerOptions &options, const LedgerContext &context)
{
    switch (options.mode) {
    case LedgerMode::Import:
        return import(options, context);
    case LedgerMode::Export:
        return exportLedger(options, context);
    case LedgerMode::Gains:
    case LedgerMode::GainsSummary:
    case LedgerMode::Holdings:
    case LedgerMode::TaxSummary:
        break;
    }
    return report(options, context);
}

} // namespace tarnwick::cli
