// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/types.h"
#include "core/holdings/deal_form.h"
#include "core/holdings/deals_table.h"
#include "core/holdings/figures_worker.h"
#include "core/holdings/gains_tables.h"
#include "core/holdings/holdings_table.h"
#include "core/holdings/ledger_figures.h"
#include "core/holdings/ledger_history.h"
#include "core/holdings/ledger_in_use.h"
#include "core/holdings/page_states.h"
#include "core/holdings/sale_plan.h"
#include "core/holdings/tax_report.h"
#include "core/holdings/tax_year_page.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace tarnwick {

struct Platform;

// The holdings window apart from any widget. It follows the fee panel's
// schedule, which works out the fees left to it and the holdings'
// break-even; "Use in calculator" asks the main window for a trade through
// tradeRequested. It puts together:
// - the ledger in use (LedgerInUse): which file, opened, made, remembered;
// - its history (LedgerHistory): each change of a deal, named by the deal's
//   id, made, undone and redone one transaction each;
// - the figures (FiguresWorker): worked out whole for each change of the
//   ledger or the schedule, here or in a thread of their own, and shown only
//   once they are all there, and only for the ledger they are of;
// - the three tabs' tables, forms and exports, and the pages' states: what
//   each tab shows and which of its actions can be done, and why not.
class HoldingsModel final : public QObject
{
    Q_OBJECT

public:
    static constexpr std::int64_t defaultBackgroundFrom = FiguresWorker::defaultBackgroundFrom;

    HoldingsModel(const QString &root, Platform &platform, QObject *parent = nullptr);
    ~HoldingsModel() override;

    // The fee panel's schedule and the trade panel's texts; false when
    // neither changed what the window shows.
    bool follow(const FeeSchedule &schedule, const TradeTexts &trade);
    const FeeSchedule &schedule() const { return m_schedule; }
    Currency currency() const { return m_schedule.currency; }

    // --- the ledger in use ---
    const LedgerInUse &ledger() const { return m_ledger; }
    void openRemembered();
    void openLedger();
    void newLedger();

    // --- the Deals tab ---
    DealsTable &deals() { return m_deals; }
    const DealsTable &deals() const { return m_deals; }
    // The securities the deals name, for the filter and the form.
    const QStringList &securities() const { return m_securities; }
    // The filter's choice: the deals of one security, or (empty) of all.
    void showSecurity(const QString &security);
    FilterChoice filter() const;
    // The form of "Add deal...", dated today, and of "Edit..." for a deal;
    // both with the schedule's fees.
    DealForm newDealForm() const;
    std::optional<DealForm> editForm(std::int64_t id) const;
    // Records the form's deal, a deal edited, or a deal deleted (after
    // asking): the change made, or none when nothing was changed (a box
    // said why, or the user said No).
    std::optional<LedgerChange> addDeal(const Deal &deal);
    std::optional<LedgerChange> editDeal(std::int64_t id, const Deal &deal);
    std::optional<LedgerChange> deleteDeal(std::int64_t id);
    // Undo and Redo: false when there was nothing to do, or the ledger
    // refused (a box said why) and the history stays where it was.
    bool undo();
    bool redo();
    const LedgerHistory &history() const { return m_history; }
    // The deal the last change left in the ledger, for the view to show.
    const std::optional<std::int64_t> &changedDeal() const { return m_changedDeal; }
    // "Import CSV...": a ledger CSV added whole or not at all, its empty
    // fees worked out; "Export CSV...": every deal as that CSV.
    void importCsv();
    void exportCsv();

    // --- the Holdings tab ---
    HoldingsTable &holdings() { return m_holdings; }
    const HoldingsTable &holdings() const { return m_holdings; }
    // "Use in calculator": the holding's units and average cost to the
    // trade panel (tradeRequested); the selling price stays.
    void useInCalculator(const QString &security);
    // "Plan a sale..." of a holding: every unit, at its price now, today.
    std::optional<SalePlan> planSale(const QString &security) const;

    // --- the Gains tab ---
    TaxYearsTable &taxYears() { return m_years; }
    DisposalsTable &disposals() { return m_disposals; }
    // The year chosen (a row of taxYears), and a disposal of it.
    void chooseYear(int row);
    int chosenYear() const { return m_year; }
    void chooseDisposal(int row);
    // The working of the disposal chosen, line by line.
    const QStringList &working() const { return m_working; }
    // "Copy summary" and "Save summary as CSV...", "Copy gains" and "Save
    // gains as CSV..." (of the year chosen): gains_exports.h.
    QByteArray summaryCsv() const;
    QByteArray gainsCsv() const;
    // The same as text for the clipboard; status() says what was copied.
    QString copySummary();
    QString copyGains();
    void saveSummaryCsv();
    void saveGainsCsv();
    // The tax of the year chosen, with its boxes: tax_year_page.h.
    TaxYearPage taxYearPage() const;
    // What the income box of the year chosen and the losses box hold as
    // typed; once it is left (or Enter pressed), an amount that can be read
    // is kept in the ledger and the tax worked out again with it. A text
    // that cannot be read stays in its box, its reason beside it.
    void typeIncome(const QString &text);
    void keepIncome();
    void typeLosses(const QString &text);
    void keepLosses();
    // "Copy for the tax return" of the year chosen (tax_return.h).
    QString copyForTaxReturn();
    // "Save report as PDF...": the year's report (tax_report.h) drawn by
    // draw as the file's bytes, written to the file the dialog gives.
    void saveReportPdf(const std::function<QByteArray(const TaxReport &report)> &draw);

    // --- the figures ---
    // Whether they are being worked out, and why there are none when they
    // cannot be.
    bool figuresPending() const { return m_worker.pending(); }
    const QString &figuresNote() const { return m_figuresNote; }
    // The figures shown; none while another ledger's are worked out.
    const SharedFigures &figures() const { return m_figures; }
    // The size of ledger from which on the figures are worked out in a
    // thread of their own (tests ask for it at 0).
    void setBackgroundFrom(std::int64_t deals) { m_worker.setBackgroundFrom(deals); }

    // --- the pages ---
    // What the last export or copy did.
    const QString &status() const { return m_status; }
    // The window's bottom line: the figures' note while there is one, else
    // the status.
    const QString &statusLine() const { return m_figuresNote.isEmpty() ? m_status : m_figuresNote; }
    // Each tab's actions, with the deal and the holding chosen in its table
    // (none: no row chosen).
    DealsPage dealsPage(std::optional<std::int64_t> chosenDeal) const;
    HoldingsPage holdingsPage(const QString &chosenHolding) const;
    GainsPage gainsPage() const;

Q_SIGNALS:
    void changed();
    // Another ledger is in use: the changes of the last one are forgotten.
    void ledgerReplaced();
    // "Use in calculator".
    void tradeRequested(const TradeTexts &trade);

private:
    // Another ledger is in use: its deals shown, nothing of the last one's
    // figures, its own worked out.
    void ledgerOpened();
    std::optional<LedgerChange> make(LedgerChange change);
    // A step of the history made (or refused, with the box).
    bool stepped(const LedgerError &e);
    // After a change: the deals read again, showing the deal it left, and
    // the figures worked out again.
    void changedLedger();
    void readSecurities();
    // Works out the figures again: the ledger read afresh, or (reread
    // false: only the schedule changed) the last reading of it kept.
    void workOutFigures(bool reread);
    void takeFigures(const SharedFigures &figures);
    void showFigures(SharedFigures figures);
    void showYear();
    // The currency of the figures shown.
    Currency shownCurrency() const;
    WindowFacts facts() const;
    void saveCsv(const QString &title, const QByteArray &bytes, const QString &what);
    // The incomes and losses kept with the ledger in use, read afresh.
    void readTaxInputs();
    // A change of them kept: the tax worked out again.
    void keptTaxInput(const LedgerError &e, const QString &what);
    std::optional<Pennies> keptIncome() const;

    Platform &m_platform;
    FeeSchedule m_schedule;
    TradeTexts m_trade;
    bool m_followed = false;

    LedgerInUse m_ledger;
    LedgerHistory m_history;
    QStringList m_securities;
    QString m_csvFolder;

    DealsTable m_deals;
    std::optional<std::int64_t> m_changedDeal;

    SharedFigures m_figures;
    QString m_figuresNote;
    std::uint64_t m_generation = 0;
    bool m_rereading = false; // the job under way reads the ledger afresh

    HoldingsTable m_holdings;
    TaxYearsTable m_years;
    DisposalsTable m_disposals;
    int m_year = 0;
    QStringList m_working;
    TaxInputs m_taxInputs;
    // The boxes' texts as typed, the income's by year; none: the amount
    // kept.
    std::map<int, QString> m_incomeTexts;
    std::optional<QString> m_lossesText;
    QString m_status;

    // Last, so that it is the first to go: no figures come after the
    // tables have gone.
    FiguresWorker m_worker;
};

} // namespace tarnwick
