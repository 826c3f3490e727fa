// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/types.h"
#include "core/holdings/deal_form.h"
#include "core/holdings/deals_table.h"
#include "core/holdings/gains_tables.h"
#include "core/holdings/holdings_table.h"
#include "core/holdings/ledger_figures.h"
#include "core/holdings/sale_plan.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <cstdint>
#include <memory>
#include <optional>

namespace tarnwick {

class MessageBoxes;
struct Platform;

// The ledger the holdings window opens, remembered between runs in
// twLedger.txt beside the settings file: its path and a line end, UTF-8.
QString ledgerChoicePath(const QString &root);
// The path it holds; none when it does not exist or holds none.
std::optional<QString> readLedgerChoice(const QString &root);
// Writes it through the replacing writer; a failure is reported.
bool writeLedgerChoice(const QString &root, const QString &path, MessageBoxes &boxes);

// A change of the ledger, done, with what undoes it: each way one
// transaction of the ledger file.
struct LedgerChange
{
    enum class Kind { Add, Edit, Delete };
    Kind kind = Kind::Add;
    std::int64_t id = 0;
    Deal before; // Edit and Delete: the deal as it was
    Deal after; // Add and Edit: the deal as it is

    // What an undo stack calls it: "add deal", "edit deal", "delete deal".
    QString text() const;
};

// The holdings window's state apart from any widget: the ledger file and
// its three tables (deals, holdings, gains), the forms' rules, a sale's
// plan, and the changes of the ledger, each one transaction that an undo
// stack can undo and redo. It follows the fee panel's schedule, which works
// out the fees left to it and the holdings' break-even; "Use in
// calculator" asks the main window for a trade through tradeRequested.
//
// The holdings and the gains are worked out once for each change of the
// ledger: here for a ledger of up to backgroundFrom deals (a few
// milliseconds), in a thread of their own for a larger one, through a
// connection of that thread's own to the file.
class HoldingsModel final : public QObject
{
    Q_OBJECT

public:
    static constexpr std::int64_t defaultBackgroundFrom = 10000;

    HoldingsModel(const QString &root, Platform &platform, QObject *parent = nullptr);
    ~HoldingsModel() override;

    // The fee panel's schedule and the trade panel's texts; false when
    // neither changed what the window shows.
    bool follow(const FeeSchedule &schedule, const TradeTexts &trade);
    const FeeSchedule &schedule() const { return m_schedule; }
    Currency currency() const { return m_schedule.currency; }

    // --- the ledger file ---
    // The ledger last opened (twLedger.txt), or the program's own,
    // twLedger.sqlite in the settings folder, made when missing. A ledger
    // remembered that has gone is not made again: the window says so.
    void openRemembered();
    // "Open ledger...": the file dialog, then that ledger, remembered. A
    // file that is not a ledger is refused by name and never written; the
    // ledger shown stays.
    void openLedger();
    // "New ledger...": the file dialog for a new file, then a new, empty
    // ledger there, remembered. An existing file is never replaced.
    void newLedger();
    // A ledger has been asked for, by either way above.
    bool tried() const { return m_tried; }
    // The ledger shown, or the one that could not be opened.
    const QString &path() const { return m_path; }
    bool isOpen() const { return m_store != nullptr; }
    // Deals can be added, edited and deleted.
    bool canChange() const { return m_store && !m_store->isReadOnly(); }
    // The line above the tabs: the file, read-only or why it is not open.
    const QString &ledgerNote() const { return m_ledgerNote; }

    // --- the Deals tab ---
    DealsTable &deals() { return m_deals; }
    // The securities the deals name, for the filter and the form.
    const QStringList &securities() const { return m_securities; }
    // The filter's choice: the deals of one security, or (empty) of all.
    void showSecurity(const QString &security);
    // The form of "Add deal...", dated today, and of "Edit..." for a row;
    // both with the schedule's fees.
    DealForm newDealForm() const;
    std::optional<DealForm> editForm(int row) const;
    // Records the form's deal, the row's deal edited, or the row's deal
    // deleted (after asking): the change done, or none when nothing was
    // changed (a message box said why).
    std::optional<LedgerChange> addDeal(const Deal &deal);
    std::optional<LedgerChange> editDeal(int row, const Deal &deal);
    std::optional<LedgerChange> deleteDeal(int row);
    // Undoes a change done, or does it again; false when the ledger refused
    // (a message box said why) and nothing changed.
    bool undo(const LedgerChange &change);
    bool redo(const LedgerChange &change);
    // The row the last change left its deal on, for the view to show; -1
    // when the view does not show it.
    int changedRow() const { return m_changedRow; }
    // "Import CSV...": a ledger CSV added whole or not at all, its empty
    // fees worked out; "Export CSV...": every deal as that CSV.
    void importCsv();
    void exportCsv();

    // --- the Holdings tab ---
    HoldingsTable &holdings() { return m_holdings; }
    // "Use in calculator": the row's units and average cost to the trade
    // panel (tradeRequested); the selling price stays.
    void useInCalculator(int row);
    // "Plan a sale..." for a row: every unit, at its price now, today.
    std::optional<SalePlan> planSale(int row) const;

    // --- the Gains tab ---
    TaxYearsTable &taxYears() { return m_years; }
    DisposalsTable &disposals() { return m_disposals; }
    // The year chosen (a row of taxYears), and a disposal of it.
    void chooseYear(int row);
    int chosenYear() const { return m_year; }
    void chooseDisposal(int row);
    // The working of the disposal chosen, line by line.
    const QStringList &working() const { return m_working; }
    // "Copy summary" and "Save summary as CSV...": what tarnwick-calc
    // --gains-summary writes; "Copy gains" and "Save gains as CSV...": what
    // --gains --tax-year writes for the year chosen.
    QByteArray summaryCsv() const;
    QByteArray gainsCsv() const;
    // The same as text for the clipboard; status() says what was copied.
    QString copySummary();
    QString copyGains();
    void saveSummaryCsv();
    void saveGainsCsv();

    // Whether the holdings and gains are being worked out, and why there
    // are none when they cannot be.
    bool figuresPending() const { return m_pending; }
    const QString &figuresNote() const { return m_figuresNote; }
    // The size of ledger from which on the figures are worked out in a
    // thread of their own (tests ask for it at 0).
    void setBackgroundFrom(std::int64_t deals) { m_backgroundFrom = deals; }
    // What the last export or copy did, for the window's bottom line.
    const QString &status() const { return m_status; }

Q_SIGNALS:
    void changed();
    // Another ledger is shown: the changes of the last one cannot be undone.
    void ledgerReplaced();
    // "Use in calculator".
    void tradeRequested(const TradeTexts &trade);

private:
    // Opens path as the ledger shown; false, with the box shown, when it
    // cannot be, and the ledger shown stays.
    bool open(const QString &path, bool remember);
    void ledgerFailed(const LedgerError &e);
    // After a change: the deals read again, showing the deal id, and the
    // figures worked out again.
    void changedDeal(std::optional<std::int64_t> id);
    // An undone or redone change: a failure reported, else the deal (or
    // none, when it is gone) shown.
    bool changeDone(const LedgerError &e, std::optional<std::int64_t> id);
    void readSecurities();
    void refreshFigures();
    void applyFigures(std::uint64_t generation, LedgerFigures figures);
    void showFigures();
    void showYear();
    void saveCsv(const QString &title, const QByteArray &bytes, const QString &name);

    QString m_root;
    Platform &m_platform;
    FeeSchedule m_schedule;
    TradeTexts m_trade;
    bool m_followed = false;

    bool m_tried = false;
    QString m_path;
    std::unique_ptr<LedgerStore> m_store;
    QString m_ledgerNote;
    QStringList m_securities;
    QString m_csvFolder;

    DealsTable m_deals;
    int m_changedRow = -1;

    std::unique_ptr<LedgerFigures> m_figures;
    bool m_pending = false;
    QString m_figuresNote;
    std::uint64_t m_generation = 0;
    std::int64_t m_backgroundFrom = defaultBackgroundFrom;
    QThreadPool m_pool;

    HoldingsTable m_holdings;
    TaxYearsTable m_years;
    DisposalsTable m_disposals;
    int m_year = 0;
    QStringList m_working;
    QString m_status;
};

} // namespace tarnwick
