// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/ledger_figures.h"

#include <QDate>

#include <utility>

namespace tarnwick {

namespace {

// The ledger read whole and matched; none, with why, when it cannot be read.
std::shared_ptr<const MatchedLedger> matchedLedger(LedgerStore &store, LedgerError &error)
{
    // The book is read first, then matched; the year totals and tax-year gains both come from that
    // matching, so this order must hold. The result is built mutable here and handed out only as
    // const.
    auto matched = std::make_shared<MatchedLedger>();
    error = store.readBook(matched->book);
    // On a failed read no partial ledger is returned: error already says why, and the caller gets
    // none.
    if (error.failed())
        return nullptr;
    matched->matching = matchDeals(matched->book);
    matched->years = totalsByTaxYear(matched->matching);
    matched->taxYears = taxYearGains(matched->matching);
    return matched;
}

// Opens a read-only connection of its own to the file, held only for this call: the store is a
// local unique_ptr and is closed when the call returns, after the whole book is read.
std::shared_ptr<const MatchedLedger> matchedLedger(const QString &path, LedgerError &error)
{
    auto opened = LedgerStore::open(path, LedgerStore::Access::Read);
    // open gives either the store or the reason it could not be opened; the reason is passed on
    // and nothing is read.
    if (auto *e = std::get_if<LedgerError>(&opened)) {
        error = *e;
        return nullptr;
    }
    return matchedLedger(*std::get<std::unique_ptr<LedgerStore>>(opened), error);
}

} // namespace

SharedFigures workOutFigures(const FiguresJob &job, LedgerStore *store)
{
    auto figures = std::make_shared<LedgerFigures>();
    figures->of = job.of;
    figures->schedule = job.schedule;
    // A matched ledger the job already has is reused without reading; otherwise the store given is
    // read, and only when there is none is the file opened afresh. figures->error is written only
    // on the two reading paths.
    figures->matched = job.matched ? job.matched
        : store                    ? matchedLedger(*store, figures->error)
                                   : matchedLedger(job.path, figures->error);
    figures->taxInputs = job.taxInputs;
    // With no matched ledger, holdings and tax stay empty, but the figures are still returned so
    // that their error can be shown.
    if (figures->matched) {
        figures->holdings = holdingFigures(figures->matched->matching, job.schedule);
        figures->tax = taxSummary(figures->matched->taxYears, job.taxInputs);
    }
    return figures;
}

DealBook dealsOf(const DealBook &book, const QString &security)
{
    DealBook own;
    // indexOf gives -1 for a security the book does not name, and the book returned is then empty.
    const int index = int(book.securities().indexOf(security));
    if (index < 0)
        return own;
    // The new book holds this one security alone, so each copied entry is renumbered to 0, its
    // place in this book.
    own.securityIndex(security);
    // Each entry is taken by value, so renumbering it leaves the source book as it was.
    for (DealBook::Entry e : book.entries()) {
        if (e.security == index) {
            e.security = 0;
            own.add(e);
        }
    }
    return own;
}

std::vector<std::size_t> disposalsOfYear(const Matching &matching, int year)
{
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < matching.disposals.size(); ++i) {
        // The disposal's day is a Julian day number, turned back into a date for taxYearOf.
        if (taxYearOf(QDate::fromJulianDay(matching.disposals[i].day)) == year)
            rows.push_back(i);
    }
    return rows;
}

const TaxYearSummary *taxOfYear(const LedgerFigures *figures, int year)
{
    if (!figures)
        return nullptr;
    // The pointer is into figures->tax, valid only while these figures are held.
    for (const TaxYearSummary &s : figures->tax) {
        if (s.gains.totals.year == year)
            return &s;
    }
    return nullptr;
}

} // namespace tarnwick
