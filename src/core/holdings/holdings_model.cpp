// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/holdings_model.h"

#include "core/files/text_writer.h"
#include "core/holdings/disposal_working.h"
#include "core/holdings/shown_figures.h"
#include "core/ledger/ledger_import.h"
#include "core/platform.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tarnwick {

namespace {

QString errorTitle()
{
    return QStringLiteral("Error!");
}

const QStringList csvFilters { QStringLiteral("CSV files (*.csv)"),
    QStringLiteral("All files (*)") };
const QStringList ledgerFilters { QStringLiteral("Ledgers (*.sqlite)"),
    QStringLiteral("All files (*)") };

// "2024-04-06, buy 1,000 Lobster plc at £4.00".
QString dealWords(const Deal &deal, Currency currency)
{
    return QStringLiteral("%1, %2 %3 %4 at %5")
        .arg(shownDate(deal.date), QLatin1String(actionText(deal.action)), shownUnits(deal.units),
            deal.security, shownPrice(deal.price, currency));
}

struct FileCloser
{
    void operator()(std::FILE *f) const { std::fclose(f); }
};

} // namespace

QString ledgerChoicePath(const QString &root)
{
    return root + QStringLiteral("twLedger.txt");
}

std::optional<QString> readLedgerChoice(const QString &root)
{
    QFile file(ledgerChoicePath(root));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray line = file.readAll();
    line = line.left(line.indexOf('\n'));
    if (line.endsWith('\r'))
        line.chop(1);
    if (line.isEmpty())
        return std::nullopt;
    return QString::fromUtf8(line);
}

bool writeLedgerChoice(const QString &root, const QString &path, MessageBoxes &boxes)
{
    return outputBytes(ledgerChoicePath(root), path.toUtf8() + '\n', boxes);
}

QString LedgerChange::text() const
{
    const Deal &deal = kind == Kind::Delete ? before : after;
    const char *verb = kind == Kind::Add ? "add" : kind == Kind::Edit ? "edit" : "delete";
    return QStringLiteral("%1 deal %2 %3")
        .arg(QLatin1String(verb), shownDate(deal.date), deal.security);
}

HoldingsModel::HoldingsModel(const QString &root, Platform &platform, QObject *parent)
    : QObject(parent)
    , m_root(root)
    , m_platform(platform)
    , m_csvFolder(root)
{
    // One at a time: a newer reading makes the queued ones useless.
    m_pool.setMaxThreadCount(1);
    connect(&m_deals, &DealsTable::readFailed, this, &HoldingsModel::ledgerFailed);
}

HoldingsModel::~HoldingsModel()
{
    m_pool.clear();
    m_pool.waitForDone();
}

bool HoldingsModel::follow(const FeeSchedule &schedule, const TradeTexts &trade)
{
    m_trade = trade;
    if (m_followed && schedule == m_schedule)
        return false;
    m_followed = true;
    m_schedule = schedule;
    m_deals.setCurrency(schedule.currency);
    showFigures();
    Q_EMIT changed();
    return true;
}

// --- the ledger file ---

void HoldingsModel::openRemembered()
{
    m_tried = true;
    const std::optional<QString> remembered = readLedgerChoice(m_root);
    const QString path = remembered.value_or(ledgerPath(m_root));
    if (remembered && !QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        // Moved or on a drive not mounted: an empty ledger made in its place
        // would hide it.
        m_path = path;
        m_ledgerNote = QStringLiteral("%1: no such file; the ledger was not opened (File, Open "
                                      "ledger... opens it where it is now)")
                           .arg(path);
        m_platform.boxes.show(m_ledgerNote, errorTitle(), BoxButtons::Ok);
        Q_EMIT changed();
        return;
    }
    if (!open(path, false)) {
        m_path = path;
        Q_EMIT changed();
    }
}

void HoldingsModel::openLedger()
{
    const auto path = m_platform.files.fileToOpen({ QStringLiteral("Open a ledger"),
        QFileInfo(m_path.isEmpty() ? m_root : m_path).absolutePath(), ledgerFilters });
    if (path)
        open(*path, true);
}

void HoldingsModel::newLedger()
{
    const auto path = m_platform.files.fileToSave({ QStringLiteral("New ledger"),
        QFileInfo(m_path.isEmpty() ? m_root : m_path).absolutePath(), ledgerFilters });
    if (!path)
        return;
    if (QFileInfo::exists(*path) || QFileInfo(*path).isSymLink()) {
        m_platform.boxes.show(QStringLiteral("%1 exists already and was not replaced: a new "
                                             "ledger needs a name of its own (Open ledger... "
                                             "opens one that exists)")
                                  .arg(*path),
            errorTitle(), BoxButtons::Ok);
        return;
    }
    open(*path, true);
}

bool HoldingsModel::open(const QString &path, bool remember)
{
    m_tried = true;
    auto opened = LedgerStore::open(path, LedgerStore::Access::Write);
    if (const auto *e = std::get_if<LedgerError>(&opened)) {
        if (!m_store)
            m_ledgerNote = e->message;
        m_platform.boxes.show(e->message, errorTitle(), BoxButtons::Ok);
        return false;
    }
    m_pool.clear();
    m_deals.setStore(nullptr);
    m_store = std::move(std::get<std::unique_ptr<LedgerStore>>(opened));
    m_path = path;
    m_ledgerNote = m_store->isReadOnly() ? m_store->readOnlyMessage() : path;
    m_status.clear();
    if (m_store->isReadOnly())
        m_platform.boxes.show(m_store->readOnlyMessage(), QStringLiteral("Ledger"), BoxButtons::Ok);
    if (remember)
        writeLedgerChoice(m_root, path, m_platform.boxes);
    Q_EMIT ledgerReplaced();
    m_deals.setSecurity(std::nullopt);
    m_deals.setStore(m_store.get());
    m_changedRow = -1;
    readSecurities();
    m_figures.reset();
    refreshFigures();
    Q_EMIT changed();
    return true;
}

void HoldingsModel::ledgerFailed(const LedgerError &e)
{
    m_platform.boxes.show(e.message, errorTitle(), BoxButtons::Ok);
}

void HoldingsModel::readSecurities()
{
    m_securities.clear();
    if (m_store) {
        if (const LedgerError e = m_store->securities(m_securities); e.failed())
            ledgerFailed(e);
    }
}

// --- the Deals tab ---

void HoldingsModel::showSecurity(const QString &security)
{
    m_deals.setSecurity(security.isEmpty() ? std::nullopt : std::optional<QString>(security));
    m_changedRow = -1;
    Q_EMIT changed();
}

DealForm HoldingsModel::newDealForm() const
{
    DealForm form = DealForm::blank(m_platform.clock.today());
    form.setSchedule(m_schedule);
    return form;
}

std::optional<DealForm> HoldingsModel::editForm(int row) const
{
    const StoredDeal *stored = m_deals.dealAt(row);
    if (!stored)
        return std::nullopt;
    DealForm form = DealForm::of(stored->deal);
    form.setSchedule(m_schedule);
    return form;
}

std::optional<LedgerChange> HoldingsModel::addDeal(const Deal &deal)
{
    if (!m_store)
        return std::nullopt;
    std::int64_t id = 0;
    if (const LedgerError e = m_store->add(deal, id); e.failed()) {
        ledgerFailed(e);
        return std::nullopt;
    }
    changedDeal(id);
    return LedgerChange { LedgerChange::Kind::Add, id, Deal {}, deal };
}

std::optional<LedgerChange> HoldingsModel::editDeal(int row, const Deal &deal)
{
    const StoredDeal *stored = m_store ? m_deals.dealAt(row) : nullptr;
    if (!stored)
        return std::nullopt;
    const LedgerChange change { LedgerChange::Kind::Edit, stored->id, stored->deal, deal };
    if (const LedgerError e = m_store->replace(change.id, deal); e.failed()) {
        ledgerFailed(e);
        return std::nullopt;
    }
    changedDeal(change.id);
    return change;
}

std::optional<LedgerChange> HoldingsModel::deleteDeal(int row)
{
    const StoredDeal *stored = m_store ? m_deals.dealAt(row) : nullptr;
    if (!stored)
        return std::nullopt;
    const std::int64_t id = stored->id;
    if (m_platform.boxes.show(
            QStringLiteral("Delete the deal of %1?").arg(dealWords(stored->deal, currency())),
            QStringLiteral("Delete deal"), BoxButtons::YesNo)
        != Answer::Yes)
        return std::nullopt;
    Deal removed;
    if (const LedgerError e = m_store->remove(id, removed); e.failed()) {
        ledgerFailed(e);
        return std::nullopt;
    }
    changedDeal(std::nullopt);
    return LedgerChange { LedgerChange::Kind::Delete, id, removed, Deal {} };
}

bool HoldingsModel::undo(const LedgerChange &change)
{
    if (!m_store)
        return false;
    LedgerError e;
    Deal removed;
    switch (change.kind) {
    case LedgerChange::Kind::Add:
        e = m_store->remove(change.id, removed);
        break;
    case LedgerChange::Kind::Edit:
        e = m_store->replace(change.id, change.before);
        break;
    case LedgerChange::Kind::Delete:
        e = m_store->restore(change.id, change.before);
        break;
    }
    return changeDone(
        e, change.kind == LedgerChange::Kind::Add ? std::nullopt : std::optional(change.id));
}

bool HoldingsModel::redo(const LedgerChange &change)
{
    if (!m_store)
        return false;
    LedgerError e;
    Deal removed;
    switch (change.kind) {
    case LedgerChange::Kind::Add:
        e = m_store->restore(change.id, change.after);
        break;
    case LedgerChange::Kind::Edit:
        e = m_store->replace(change.id, change.after);
        break;
    case LedgerChange::Kind::Delete:
        e = m_store->remove(change.id, removed);
        break;
    }
    return changeDone(
        e, change.kind == LedgerChange::Kind::Delete ? std::nullopt : std::optional(change.id));
}

bool HoldingsModel::changeDone(const LedgerError &e, std::optional<std::int64_t> id)
{
    if (e.failed()) {
        ledgerFailed(e);
        return false;
    }
    changedDeal(id);
    return true;
}

void HoldingsModel::changedDeal(std::optional<std::int64_t> id)
{
    m_status.clear();
    m_changedRow = m_deals.reload(id);
    readSecurities();
    refreshFigures();
    Q_EMIT changed();
}

void HoldingsModel::importCsv()
{
    if (!canChange())
        return;
    const auto path = m_platform.files.fileToOpen(
        { QStringLiteral("Import deals from a CSV file"), m_csvFolder, csvFilters });
    if (!path)
        return;
    m_csvFolder = QFileInfo(*path).absolutePath();
    const std::unique_ptr<std::FILE, FileCloser> in(
        std::fopen(QFile::encodeName(*path).constData(), "rb"));
    if (!in) {
        m_platform.boxes.show(QStringLiteral("cannot read %1: %2; nothing was imported")
                                  .arg(*path, QString::fromLocal8Bit(std::strerror(errno))),
            errorTitle(), BoxButtons::Ok);
        return;
    }
    LedgerCsvDeals deals(in.get(), &m_schedule.deal);
    ImportResult result;
    if (const LedgerError e = importLedgerCsv(*m_store, deals, result); e.failed()) {
        ledgerFailed(e);
        return;
    }
    if (result.problem) {
        m_platform.boxes.show(QStringLiteral("%1, line %2: %3; nothing was imported")
                                  .arg(*path)
                                  .arg(result.problem->line)
                                  .arg(result.problem->reason),
            errorTitle(), BoxButtons::Ok);
        return;
    }
    if (result.readErrno != 0 || deals.readFailed()) {
        m_platform.boxes.show(
            QStringLiteral("cannot read %1: %2; nothing was imported")
                .arg(*path, QString::fromLocal8Bit(std::strerror(result.readErrno))),
            errorTitle(), BoxButtons::Ok);
        return;
    }
    changedDeal(std::nullopt);
    m_status
        = QStringLiteral("%1 %2 imported from %3")
              .arg(result.added)
              .arg(result.added == 1 ? QStringLiteral("deal") : QStringLiteral("deals"), *path);
    Q_EMIT changed();
}

void HoldingsModel::exportCsv()
{
    if (!m_store)
        return;
    const auto path = m_platform.files.fileToSave(
        { QStringLiteral("Export the deals as CSV"), m_csvFolder, csvFilters });
    if (!path)
        return;
    m_csvFolder = QFileInfo(*path).absolutePath();
    std::string csv = ledgerCsvHeader();
    std::int64_t count = 0;
    const LedgerError e = m_store->forEachDeal([&](const StoredDeal &d) {
        appendLedgerCsvRow(csv, d.deal);
        ++count;
        return true;
    });
    if (e.failed()) {
        ledgerFailed(e);
        return;
    }
    if (!outputBytes(*path, QByteArray::fromStdString(csv), m_platform.boxes))
        return;
    m_status = QStringLiteral("%1 %2 exported to %3")
                   .arg(count)
                   .arg(count == 1 ? QStringLiteral("deal") : QStringLiteral("deals"), *path);
    Q_EMIT changed();
}

// --- the Holdings tab ---

void HoldingsModel::useInCalculator(int row)
{
    const HoldingFigures *h = m_holdings.holdingAt(row);
    if (!h || !h->averageCost)
        return;
    std::string average;
    appendSixDecimals(average, *h->averageCost);
    Q_EMIT tradeRequested(TradeTexts { unitsText(h->holding.units),
        QString::fromLatin1(average.data(), qsizetype(average.size())), m_trade.selling });
}

std::optional<SalePlan> HoldingsModel::planSale(int row) const
{
    const HoldingFigures *h = m_holdings.holdingAt(row);
    if (!h || !m_figures)
        return std::nullopt;
    const QString security = m_holdings.securityAt(row);
    SalePlan plan(security, h->holding.units, m_platform.clock.today());
    plan.setSchedule(m_schedule);
    plan.setLedger(dealsOf(m_figures->book, security));
    const QString price = m_holdings.priceNow(security);
    if (!price.isEmpty())
        plan.setPrice(price);
    return plan;
}

// --- the figures ---

void HoldingsModel::refreshFigures()
{
    const std::uint64_t generation = ++m_generation;
    m_pool.clear();
    std::int64_t count = 0;
    if (!m_store || m_store->count(count).failed() || count <= m_backgroundFrom) {
        if (m_store)
            applyFigures(generation, figuresOf(*m_store));
        return;
    }
    m_pending = true;
    m_figuresNote = QStringLiteral("Working out the holdings and gains of %1 deals...")
                        .arg(shownUnits(count * millionthsPerUnit));
    const QString path = m_path;
    m_pool.start([this, path, generation] {
        auto figures = std::make_shared<LedgerFigures>(figuresOf(path));
        QMetaObject::invokeMethod(
            this, [this, generation, figures] { applyFigures(generation, std::move(*figures)); },
            Qt::QueuedConnection);
    });
}

void HoldingsModel::applyFigures(std::uint64_t generation, LedgerFigures figures)
{
    if (generation != m_generation)
        return;
    m_pending = false;
    m_figuresNote.clear();
    if (figures.error.failed()) {
        m_figures.reset();
        m_figuresNote = QStringLiteral("The holdings and gains cannot be worked out: %1")
                            .arg(figures.error.message);
        ledgerFailed(figures.error);
    } else {
        m_figures = std::make_unique<LedgerFigures>(std::move(figures));
    }
    showFigures();
    Q_EMIT changed();
}

void HoldingsModel::showFigures()
{
    const LedgerFigures *f = m_figures.get();
    m_holdings.show(
        f ? &f->book : nullptr, f ? &f->matching : nullptr, m_schedule, m_platform.clock.today());
    m_years.show(f ? f->years : std::vector<TaxYearTotals>(), currency());
    if (m_years.rowOf(m_year) < 0)
        m_year = m_years.yearAt(0);
    showYear();
}

void HoldingsModel::showYear()
{
    m_disposals.show(m_figures ? &m_figures->matching : nullptr, m_year, currency());
    chooseDisposal(m_disposals.rowCount() > 0 ? 0 : -1);
}

// --- the Gains tab ---

void HoldingsModel::chooseYear(int row)
{
    const int year = m_years.yearAt(row);
    if (year == 0 || year == m_year)
        return;
    m_year = year;
    showYear();
    Q_EMIT changed();
}

void HoldingsModel::chooseDisposal(int row)
{
    const Disposal *d = m_disposals.disposalAt(row);
    m_working = d ? disposalWorking(m_figures->matching, *d, currency()) : QStringList();
}

QByteArray HoldingsModel::summaryCsv() const
{
    std::string csv = gainsSummaryCsvHeader();
    if (m_figures) {
        for (const TaxYearTotals &t : m_figures->years)
            appendGainsSummaryRow(csv, t);
    }
    return QByteArray::fromStdString(csv);
}

QByteArray HoldingsModel::gainsCsv() const
{
    std::string csv = gainsCsvHeader();
    if (m_figures) {
        for (const Disposal &d : m_figures->matching.disposals) {
            if (taxYearOf(QDate::fromJulianDay(d.day)) == m_year)
                appendGainsRow(csv, m_figures->matching, d);
        }
    }
    return QByteArray::fromStdString(csv);
}

QString HoldingsModel::copySummary()
{
    m_status = QStringLiteral("Copied the summary of the tax years as CSV");
    Q_EMIT changed();
    return QString::fromUtf8(summaryCsv());
}

QString HoldingsModel::copyGains()
{
    m_status = QStringLiteral("Copied the gains of %1 as CSV").arg(taxYearText(m_year));
    Q_EMIT changed();
    return QString::fromUtf8(gainsCsv());
}

void HoldingsModel::saveSummaryCsv()
{
    saveCsv(QStringLiteral("Save the tax years' summary as CSV"), summaryCsv(),
        QStringLiteral("the summary"));
}

void HoldingsModel::saveGainsCsv()
{
    saveCsv(QStringLiteral("Save the gains of %1 as CSV").arg(taxYearText(m_year)), gainsCsv(),
        QStringLiteral("the gains of %1").arg(taxYearText(m_year)));
}

void HoldingsModel::saveCsv(const QString &title, const QByteArray &bytes, const QString &what)
{
    const auto path = m_platform.files.fileToSave({ title, m_csvFolder, csvFilters });
    if (!path)
        return;
    m_csvFolder = QFileInfo(*path).absolutePath();
    if (!outputBytes(*path, bytes, m_platform.boxes))
        return;
    m_status = QStringLiteral("Saved %1 to %2").arg(what, *path);
    Q_EMIT changed();
}

} // namespace tarnwick
