// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/holdings_model.h"

#include "core/files/text_writer.h"
#include "core/holdings/deal_files.h"
#include "core/holdings/disposal_working.h"
#include "core/holdings/gains_exports.h"
#include "core/holdings/shown_figures.h"
#include "core/holdings/tax_return.h"
#include "core/ledger/ledger_csv.h"
#include "core/platform.h"

#include <QFileInfo>

namespace tarnwick {

namespace {

// These are the filters of every CSV dialog in the window.
const QStringList csvFilters { QStringLiteral("CSV files (*.csv)"),
    QStringLiteral("All files (*)") };

// "2024-04-06, buy 1,000 Lobster plc at £4.00".
QString dealWords(const Deal &deal, Currency currency)
{
    // A one-line account of the deal, used in the question asked before deleting it.
    return QStringLiteral("%1, %2 %3 %4 at %5")
        .arg(shownDate(deal.date), QLatin1String(actionText(deal.action)), shownUnits(deal.units),
            deal.security, shownPrice(deal.price, currency));
}

} // namespace

// The history applies each change through the ledger, so undo and redo write to the file. The
// worker hands every set of figures to takeFigures.
HoldingsModel::HoldingsModel(const QString &root, Platform &platform, QObject *parent)
    : QObject(parent)
    , m_platform(platform)
    , m_ledger(root, platform)
    , m_history([this](LedgerChange &change) { return m_ledger.apply(change); })
    , m_csvFolder(root)
    , m_worker([this](const SharedFigures &figures) { takeFigures(figures); })
{
    // Failures of the deals table's reads are reported through the ledger, as every other read
    // failure is.
    connect(&m_deals, &DealsTable::readFailed, this,
        [this](const LedgerError &e) { m_ledger.report(e); });
}

HoldingsModel::~HoldingsModel() = default;

bool HoldingsModel::follow(const FeeSchedule &schedule, const TradeTexts &trade)
{
    // The trade texts are kept on every call, even when the schedule has not changed.
    m_trade = trade;
    // Returns false only when a schedule is already followed and this one is equal to it; the
    // first call always works out figures.
    if (m_followed && schedule == m_schedule)
        return false;
    m_followed = true;
    m_schedule = schedule;
    // The deals table shows prices and fees in the schedule's currency.
    m_deals.setCurrency(schedule.currency);
    // The break-even depends on the schedule; the matching does not.
    workOutFigures(false);
    Q_EMIT changed();
    return true;
}

// --- the ledger in use ---

void HoldingsModel::openRemembered()
{
    // Even when no ledger opens, the window is told, so that it can show that none is open.
    if (m_ledger.openRemembered())
        ledgerOpened();
    else
        Q_EMIT changed();
}

void HoldingsModel::openLedger()
{
    // If the choice is cancelled or fails, the ledger in use stays and nothing is signalled.
    if (m_ledger.openChosen())
        ledgerOpened();
}

void HoldingsModel::newLedger()
{
    if (m_ledger.makeNew())
        ledgerOpened();
}

void HoldingsModel::ledgerOpened()
{
    // The history is cleared so that undo never applies a change of the last ledger to this one.
    m_status.clear();
    m_history.clear();
    Q_EMIT ledgerReplaced();
    // Dropping the store first empties the rows, so clearing the filter reads nothing and the new
    // store is read once, for a single page rather than the last ledger's number of rows.
    m_deals.setStore(nullptr);
    m_deals.setSecurity(std::nullopt);
    m_deals.setStore(m_ledger.store());
    m_changedDeal.reset();
    // The securities and the tax inputs are read before the figures, since the job carries the tax
    // inputs with it.
    readSecurities();
    readTaxInputs();
    // Nothing of the last ledger stays: its figures are not this one's.
    showFigures(nullptr);
    // A new ledger must be read in full; no figures of the last one can be used.
    workOutFigures(true);
    Q_EMIT changed();
}

void HoldingsModel::readSecurities()
{
    // The list is cleared first, so a failed read leaves it empty.
    m_securities.clear();
    if (const auto &store = m_ledger.store()) {
        if (const LedgerError e = store->securities(m_securities); e.failed())
            m_ledger.report(e);
    }
}

// --- the Deals tab ---

void HoldingsModel::showSecurity(const QString &security)
{
    // An empty security means all deals.
    m_deals.setSecurity(security.isEmpty() ? std::nullopt : std::optional<QString>(security));
    // The deal last changed is no longer one to bring into view.
    m_changedDeal.reset();
    Q_EMIT changed();
}

FilterChoice HoldingsModel::filter() const
{
    // With no security chosen, the empty string asks for the choice of all.
    return filterChoice(m_securities, m_deals.view().security.value_or(QString()));
}

DealForm HoldingsModel::newDealForm() const
{
    // A new deal is dated today, with the fees of the schedule in use.
    DealForm form = DealForm::blank(m_platform.clock.today());
    form.setSchedule(m_schedule);
    return form;
}

std::optional<DealForm> HoldingsModel::editForm(std::int64_t id) const
{
    // Only a deal already fetched can be edited; find searches the fetched rows alone.
    const StoredDeal *stored = m_deals.find(id);
    if (!stored)
        return std::nullopt;
    DealForm form = DealForm::of(stored->deal);
    form.setSchedule(m_schedule);
    return form;
}

std::optional<LedgerChange> HoldingsModel::addDeal(const Deal &deal)
{
    if (!m_ledger.isOpen())
        return std::nullopt;
    return make(LedgerChange::add(deal));
}

std::optional<LedgerChange> HoldingsModel::editDeal(std::int64_t id, const Deal &deal)
{
    const StoredDeal *stored = m_ledger.isOpen() ? m_deals.find(id) : nullptr;
    if (!stored)
        return std::nullopt;
    // The edit keeps the deal as it was, so that undo can put it back.
    return make(LedgerChange::edit(id, stored->deal, deal));
}

std::optional<LedgerChange> HoldingsModel::deleteDeal(std::int64_t id)
{
    const StoredDeal *stored = m_ledger.isOpen() ? m_deals.find(id) : nullptr;
    if (!stored)
        return std::nullopt;
    // Any answer but Yes leaves the deal in place.
    if (m_platform.boxes.show(
            QStringLiteral("Delete the deal of %1?").arg(dealWords(stored->deal, currency())),
            QStringLiteral("Delete deal"), BoxButtons::YesNo)
        != Answer::Yes)
        return std::nullopt;
    return make(LedgerChange::remove(id, stored->deal));
}

std::optional<LedgerChange> HoldingsModel::make(LedgerChange change)
{
    // Returns the change as the history recorded it, or none when applying it failed.
    if (!stepped(m_history.apply(std::move(change))))
        return std::nullopt;
    return m_history.lastMade();
}

bool HoldingsModel::undo()
{
    // Nothing is tried with no ledger open or nothing to undo; a step taken makes the window read
    // everything again.
    return m_ledger.isOpen() && m_history.canUndo() && stepped(m_history.undo());
}

bool HoldingsModel::redo()
{
    return m_ledger.isOpen() && m_history.canRedo() && stepped(m_history.redo());
}

bool HoldingsModel::stepped(const LedgerError &e)
{
    // A failed step is reported, and nothing is read again.
    if (e.failed()) {
        m_ledger.report(e);
        return false;
    }
    changedLedger();
    return true;
}

void HoldingsModel::changedLedger()
{
    m_status.clear();
    // The change names the deal it touched, if any; reload reads far enough to include that deal.
    m_changedDeal = m_history.lastMade() ? m_history.lastMade()->dealToShow() : std::nullopt;
    m_deals.reload(m_changedDeal);
    readSecurities();
    workOutFigures(true);
    Q_EMIT changed();
}

void HoldingsModel::importCsv()
{
    // Importing needs a ledger that can be changed; exporting needs only one that is open.
    if (!m_ledger.canChange())
        return;
    const auto path = m_platform.files.fileToOpen(
        { QStringLiteral("Import deals from a CSV file"), m_csvFolder, csvFilters });
    if (!path)
        return;
    // The folder of each file chosen is where the next CSV dialog opens.
    m_csvFolder = QFileInfo(*path).absolutePath();
    const auto added = importDeals(*m_ledger.store(), *path, m_schedule, m_platform.boxes);
    // With nothing added, because the import was cancelled or failed, nothing is read again.
    if (!added)
        return;
    m_changedDeal.reset();
    m_deals.reload();
    readSecurities();
    workOutFigures(true);
    m_status = dealsImported(*added, *path);
    Q_EMIT changed();
}

void HoldingsModel::exportCsv()
{
    if (!m_ledger.isOpen())
        return;
    const auto path = m_platform.files.fileToSave(
        { QStringLiteral("Export the deals as CSV"), m_csvFolder, csvFilters });
    if (!path)
        return;
    m_csvFolder = QFileInfo(*path).absolutePath();
    const auto written = exportDeals(*m_ledger.store(), *path, m_platform.boxes);
    if (!written)
        return;
    m_status = dealsExported(*written, *path);
    Q_EMIT changed();
}

// --- the Holdings tab ---

void HoldingsModel::useInCalculator(const QString &security)
{
    const HoldingFigures *h = m_holdings.holdingOf(security);
    // A holding with no average cost has nothing to send to the calculator.
    if (!h || !h->averageCost)
        return;
    std::string average;
    // The average cost goes out with six decimals, as text.
    appendSixDecimals(average, *h->averageCost);
    // The buy-or-sell choice of the last trade texts is kept.
    Q_EMIT tradeRequested(TradeTexts { unitsText(h->holding.units),
        QString::fromLatin1(average.data(), qsizetype(average.size())), m_trade.selling });
}

std::optional<SalePlan> HoldingsModel::planSale(const QString &security) const
{
    const HoldingFigures *h = m_holdings.holdingOf(security);
    // The plan needs the matched book of the figures to list the deals of the security.
    if (!h || !m_figures || !m_figures->matched)
        return std::nullopt;
    SalePlan plan(security, h->holding.units, m_platform.clock.today());
    plan.setSchedule(m_schedule);
    plan.setLedger(dealsOf(m_figures->matched->book, security));
    const QString price = m_holdings.priceNow(security);
    // With no price now, the plan keeps whatever price it starts with.
    if (!price.isEmpty())
        plan.setPrice(price);
    return plan;
}

// --- the figures ---

void HoldingsModel::workOutFigures(bool reread)
{
    const auto &store = m_ledger.store();
    if (!store) {
        // With no ledger, any job under way is forgotten, so its figures never come.
        m_worker.cancel();
        return;
    }
    std::int64_t count = 0;
    if (store->count(count).failed())
        count = 0; // worked out here, where the reading says why it fails
    // Every job gets a new generation, and the worker gives only the newest job's figures.
    FiguresJob job { FiguresOf { m_ledger.serial(), ++m_generation }, m_schedule, nullptr,
        m_ledger.path(), m_taxInputs };
    // A new schedule alone: the ledger as last read, unless a reading of it
    // since a change is still under way.
    if (!reread && !m_rereading && m_figures && m_figures->of.ledger == job.of.ledger)
        job.matched = m_figures->matched;
    // A job that reads the ledger marks a reading as under way. Until its figures come, a job for
    // a new schedule cannot reuse the last matching, which is older than the change.
    m_rereading = job.matched == nullptr;
    m_worker.start(job, store, count);
    // A job run at once has already reached takeFigures and is no longer pending, so the note is
    // set only for a job still working.
    if (m_worker.pending()) {
        m_figuresNote = QStringLiteral("Working out the holdings and gains of %1 deals...")
                            .arg(shownUnits(count * millionthsPerUnit));
    }
}

void HoldingsModel::takeFigures(const SharedFigures &figures)
{
    // The worker gives the last job's alone; that job is of the ledger in
    // use unless another has been opened since, which asked for its own.
    if (figures->of.ledger != m_ledger.serial())
        return;
    m_rereading = false;
    m_figuresNote.clear();
    // A failed job clears the figures shown, so that no figures of an earlier reading stay beside
    // the note.
    if (figures->error.failed()) {
        m_figuresNote = QStringLiteral("The holdings and gains cannot be worked out: %1")
                            .arg(figures->error.message);
        m_ledger.report(figures->error);
        showFigures(nullptr);
    } else {
        showFigures(figures);
    }
    Q_EMIT changed();
}

void HoldingsModel::showFigures(SharedFigures figures)
{
    m_figures = std::move(figures);
    // The holdings and the tax years are rebuilt from the same figures, in the figures' own
    // currency.
    m_holdings.show(m_figures, m_platform.clock.today());
    m_years.show(m_figures ? m_figures->tax : std::vector<TaxYearSummary>(), shownCurrency());
    // The chosen year stays if the new figures have it; otherwise the newest year, row 0, is
    // chosen, or 0 when there are no years.
    if (m_years.rowOf(m_year) < 0)
        m_year = m_years.yearAt(0);
    showYear();
}

Currency HoldingsModel::shownCurrency() const
{
    // The figures' own: a new schedule's figures may still be on their way.
    return m_figures ? m_figures->schedule.currency : currency();
}

void HoldingsModel::showYear()
{
    m_disposals.show(m_figures, m_year, shownCurrency());
    // The first disposal of the year is chosen, so its working shows; an empty year clears the
    // working.
    chooseDisposal(m_disposals.rowCount() > 0 ? 0 : -1);
}

// --- the Gains tab ---

void HoldingsModel::chooseYear(int row)
{
    const int year = m_years.yearAt(row);
    // 0 means the row has no year; choosing the year already shown changes nothing.
    if (year == 0 || year == m_year)
        return;
    m_year = year;
    showYear();
    Q_EMIT changed();
}

void HoldingsModel::chooseDisposal(int row)
{
    const Disposal *d = m_disposals.disposalAt(row);
    // A disposal found by the table means the figures held are matched, so their matching can be
    // read here.
    m_working
        = d ? disposalWorking(m_figures->matched->matching, *d, shownCurrency()) : QStringList();
}

QByteArray HoldingsModel::summaryCsv() const
{
    // The namespace is named to call the free function rather than this member of the same name.
    return tarnwick::summaryCsv(m_figures.get());
}

QByteArray HoldingsModel::gainsCsv() const
{
    return yearGainsCsv(m_figures.get(), m_year);
}

QString HoldingsModel::copySummary()
{
    CopiedText copied = copiedSummary(m_figures.get());
    m_status = copied.status;
    Q_EMIT changed();
    return copied.text;
}

QString HoldingsModel::copyGains()
{
    CopiedText copied = copiedGains(m_figures.get(), m_year);
    m_status = copied.status;
    Q_EMIT changed();
    return copied.text;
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
    // If the choice is cancelled or the write fails, there is no status line and no signal.
    const auto path = m_platform.files.fileToSave({ title, m_csvFolder, csvFilters });
    if (!path)
        return;
    m_csvFolder = QFileInfo(*path).absolutePath();
    if (!outputBytes(*path, bytes, m_platform.boxes))
        return;
    m_status = QStringLiteral("Saved %1 to %2").arg(what, *path);
    Q_EMIT changed();
}

// --- the tax of the year chosen ---

void HoldingsModel::readTaxInputs()
{
    // The inputs and the texts typed are cleared first, so a failed read leaves defaults and no
    // text typed for another ledger stays.
    m_taxInputs = TaxInputs {};
    m_incomeTexts.clear();
    m_lossesText.reset();
    if (const auto &store = m_ledger.store()) {
        if (const LedgerError e = store->taxInputs(m_taxInputs); e.failed())
            m_ledger.report(e);
    }
}

std::optional<Pennies> HoldingsModel::keptIncome() const
{
    // A year with no income kept gives none.
    const auto kept = m_taxInputs.incomes.find(m_year);
    return kept == m_taxInputs.incomes.end() ? std::nullopt : std::optional(kept->second);
}

TaxYearPage HoldingsModel::taxYearPage() const
{
    TaxPageFacts f;
    f.year = m_year;
    f.currency = shownCurrency();
    const auto typed = m_incomeTexts.find(m_year);
    // A text typed for the year wins over the income kept in the ledger.
    f.incomeText = typed != m_incomeTexts.end() ? typed->second : taxAmountText(keptIncome());
    // A text typed for the losses wins; otherwise the losses kept are shown only when above 0.
    f.lossesText = m_lossesText.value_or(m_taxInputs.lossesBroughtForward > 0
            ? taxAmountText(m_taxInputs.lossesBroughtForward)
            : QString());
    f.unchangeable
        = m_ledger.isOpen() ? m_ledger.whyUnchangeable() : QStringLiteral("no ledger is open");
    return taxYearPageOf(m_figures.get(), f);
}

void HoldingsModel::typeIncome(const QString &text)
{
    // With no year chosen, there is no year to type an income for.
    if (m_year == 0)
        return;
    m_incomeTexts[m_year] = text;
    Q_EMIT changed();
}

void HoldingsModel::typeLosses(const QString &text)
{
    m_lossesText = text;
    Q_EMIT changed();
}

void HoldingsModel::keepIncome()
{
    const TaxYearPage page = taxYearPage();
    // A field that cannot be changed, or whose text has a problem, keeps nothing.
    if (!page.income.readOnly.isEmpty() || !page.income.problem.isEmpty())
        return;
    // When the text gives no value, the income kept for the year is removed.
    const std::optional<Pennies> income = readTaxAmount(page.income.text, "").value;
    // An unchanged amount writes nothing to the ledger.
    if (income == keptIncome())
        return;
    const LedgerError e = m_ledger.store()->setTaxableIncome(m_year, income);
    if (!e.failed()) {
        // The copy held here follows the ledger only when the write worked.
        if (income)
            m_taxInputs.incomes[m_year] = *income;
        else
            m_taxInputs.incomes.erase(m_year);
    }
    keptTaxInput(e, QStringLiteral("the taxable income for %1").arg(taxYearText(m_year)));
}

void HoldingsModel::keepLosses()
{
    const TaxYearPage page = taxYearPage();
    if (!page.losses.readOnly.isEmpty() || !page.losses.problem.isEmpty())
        return;
    // When the text gives no value, the losses kept become 0.
    const Pennies losses = readTaxAmount(page.losses.text, "").value.value_or(0);
    if (losses == m_taxInputs.lossesBroughtForward)
        return;
    const LedgerError e = m_ledger.store()->setLossesBroughtForward(losses);
    if (!e.failed())
        m_taxInputs.lossesBroughtForward = losses;
    keptTaxInput(e, QStringLiteral("the losses brought forward"));
}

void HoldingsModel::keptTaxInput(const LedgerError &e, const QString &what)
{
    if (e.failed()) {
        // A failed write is reported, and no figures are worked out again.
        m_ledger.report(e);
        Q_EMIT changed();
        return;
    }
    m_status = QStringLiteral("Kept %1 in the ledger").arg(what);
    // The deals are as they were: the tax alone is worked out again.
    workOutFigures(false);
    Q_EMIT changed();
}

QString HoldingsModel::copyForTaxReturn()
{
    // With no tax for the year, the text is empty and there is no status line.
    const TaxYearSummary *s = taxOfYear(m_figures.get(), m_year);
    const QString text = s ? taxReturnText(*s) : QString();
    if (!text.isEmpty()) {
        m_status = QStringLiteral("Copied the figures of %1 for the tax return")
                       .arg(taxYearText(m_year));
        Q_EMIT changed();
    }
    return text;
}

void HoldingsModel::saveReportPdf(const std::function<QByteArray(const TaxReport &report)> &draw)
{
    // A report is saved only from matched figures, and only when the Gains page allows it.
    if (!m_figures || !m_figures->matched || !gainsPage().saveReport.enabled)
        return;
    // The figures of the moment the user asked, whatever comes meanwhile.
    const SharedFigures figures = m_figures;
    const int year = m_year;
    const QString what = QStringLiteral("the report of %1").arg(taxYearText(year));
    const auto path = m_platform.files.fileToSave({ QStringLiteral("Save %1 as PDF").arg(what),
        m_csvFolder, { QStringLiteral("PDF files (*.pdf)"), QStringLiteral("All files (*)") } });
    if (!path)
        return;
    m_csvFolder = QFileInfo(*path).absolutePath();
    // The report is drawn in the currency of the figures it uses, with the ledger's path and the
    // time now.
    const QByteArray bytes = draw(taxYearReport(
        *figures, year, figures->schedule.currency, m_ledger.path(), m_platform.clock.now()));
    if (!outputBytes(*path, bytes, m_platform.boxes))
        return;
    m_status = QStringLiteral("Saved %1 to %2").arg(what, *path);
    Q_EMIT changed();
}

// --- the pages ---

WindowFacts HoldingsModel::facts() const
{
    WindowFacts f;
    f.open = m_ledger.isOpen();
    f.unchangeable = m_ledger.whyUnchangeable();
    // The window counts as working while the worker has a job pending.
    f.working = m_worker.pending();
    f.years = m_years.rowCount() > 0;
    const TaxYearSummary *tax = taxOfYear(m_figures.get(), m_year);
    // A year has rates only when its tax comes with a table.
    f.yearHasRates = tax && tax->table;
    f.undoText = m_history.undoText();
    f.redoText = m_history.redoText();
    return f;
}

DealsPage HoldingsModel::dealsPage(std::optional<std::int64_t> chosenDeal) const
{
    WindowFacts f = facts();
    // A deal counts as chosen only while it is among the rows fetched.
    f.dealChosen = chosenDeal && m_deals.find(*chosenDeal);
    return dealsPageOf(f);
}

HoldingsPage HoldingsModel::holdingsPage(const QString &chosenHolding) const
{
    WindowFacts f = facts();
    // A holding counts as chosen only when the holdings shown have it.
    f.holdingChosen = m_holdings.holdingOf(chosenHolding) != nullptr;
    return holdingsPageOf(f);
}

GainsPage HoldingsModel::gainsPage() const
{
    return gainsPageOf(facts());
}

} // namespace tarnwick
