// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/deal_files.h"

#include "core/files/text_writer.h"
#include "core/ledger/ledger_import.h"
#include "core/platform.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace tarnwick {

namespace {

// Moves deals between the ledger and a CSV file for the Deals tab, and builds the status line
// after each move. Import opens the file, hands it to the ledger's CSV reader, and shows one
// message box titled by errorTitle for whichever failure comes first: opening, the store, a line
// the reader rejects, or a read error. Export builds the whole CSV in memory from every stored
// deal before writing any byte, then hands it to outputBytes, which reports its own failures. Both
// give the count on success, or std::nullopt once a message has been shown.
QString errorTitle()
{
    return QStringLiteral("Error!");
}

// The deleter for unique_ptr, so that the FILE opened by importDeals is closed on each of its five
// returns.
struct FileCloser
{
    void operator()(std::FILE *f) const { std::fclose(f); }
};

// The count fills %1 first, then one multi-argument arg fills %2 to %4. For example, 600 with
// "imported from" gives "600 deals imported from PATH". Only a count of exactly 1 takes the
// singular "deal".
QString dealsMoved(std::int64_t count, const char *how, const QString &path)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("deal") : QStringLiteral("deals"), QLatin1String(how),
            path);
}

} // namespace

std::optional<std::int64_t> importDeals(
    LedgerStore &store, const QString &path, const FeeSchedule &schedule, MessageBoxes &boxes)
{
    const std::unique_ptr<std::FILE, FileCloser> in(
        std::fopen(QFile::encodeName(path).constData(), "rb"));
    if (!in) {
        boxes.show(QStringLiteral("cannot read %1: %2; nothing was imported")
                       .arg(path, QString::fromLocal8Bit(std::strerror(errno))),
            errorTitle(), BoxButtons::Ok);
        return std::nullopt;
    }
    LedgerCsvDeals deals(in.get(), &schedule.deal);
    ImportResult result;
    if (const LedgerError e = importLedgerCsv(store, deals, result); e.failed()) {
        boxes.show(e.message, errorTitle(), BoxButtons::Ok);
        return std::nullopt;
    }
    if (result.problem) {
        boxes.show(QStringLiteral("%1, line %2: %3; nothing was imported")
                       .arg(path)
                       .arg(result.problem->line)
                       .arg(result.problem->reason),
            errorTitle(), BoxButtons::Ok);
        return std::nullopt;
    }
    if (result.readErrno != 0 || deals.readFailed()) {
        boxes.show(QStringLiteral("cannot read %1: %2; nothing was imported")
                       .arg(path, QString::fromLocal8Bit(std::strerror(result.readErrno))),
            errorTitle(), BoxButtons::Ok);
        return std::nullopt;
    }
    return result.added;
}

std::optional<std::int64_t> exportDeals(
    LedgerStore &store, const QString &path, MessageBoxes &boxes)
{
    std::string csv = ledgerCsvHeader();
    std::int64_t count = 0;
    // Collecting every row before writing means that a store failure part way through leaves the
    // file untouched.
    const LedgerError e = store.forEachDeal([&](const StoredDeal &d) {
        appendLedgerCsvRow(csv, d.deal);
        ++count;
        return true;
    });
    if (e.failed()) {
        boxes.show(e.message, errorTitle(), BoxButtons::Ok);
        return std::nullopt;
    }
    // On failure outputBytes has already shown its message, so only the count is dropped here.
    if (!outputBytes(path, QByteArray::fromStdString(csv), boxes))
        return std::nullopt;
    return count;
}

QString dealsImported(std::int64_t count, const QString &path)
{
    return dealsMoved(count, "imported from", path);
}

QString dealsExported(std::int64_t count, const QString &path)
{
    return dealsMoved(count, "exported to", path);
}

} // namespace tarnwick
