// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/ledger_history.h"

#include "core/holdings/shown_figures.h"

#include <utility>

namespace tarnwick {

LedgerChange LedgerChange::add(const Deal &deal)
{
    return LedgerChange { Kind::Add, { DealChange { 0, Deal {}, deal } } };
}

LedgerChange LedgerChange::edit(std::int64_t id, const Deal &before, const Deal &after)
{
    return LedgerChange { Kind::Edit, { DealChange { id, before, after } } };
}

LedgerChange LedgerChange::remove(std::int64_t id, const Deal &deal)
{
    return LedgerChange { Kind::Delete, { DealChange { id, deal, Deal {} } } };
}

LedgerChange LedgerChange::inverse() const
{
    // An Edit stays an Edit, with before and after swapped below. Applied, an add of id 7 holds
    // {7, none, deal}; its inverse is a Delete holding {7, deal, none}.
    LedgerChange back { kind, {} };
    if (kind == Kind::Add)
        back.kind = Kind::Delete;
    else if (kind == Kind::Delete)
        back.kind = Kind::Add;
    back.deals.reserve(deals.size());
    // The last deal first: each deal's step undone in the reverse order.
    for (auto d = deals.rbegin(); d != deals.rend(); ++d)
        back.deals.push_back(DealChange { d->id, d->after, d->before });
    return back;
}

QString LedgerChange::text() const
{
    // With several or no deals, the count is given instead: three deals added read "add 3 deals".
    const char *verb = kind == Kind::Add ? "add" : kind == Kind::Edit ? "edit" : "delete";
    if (deals.size() != 1)
        return QStringLiteral("%1 %2 deals").arg(QLatin1String(verb)).arg(deals.size());
    const DealChange &d = deals.front();
    // A deletion's deal is only in before, its after being empty.
    const Deal &deal = kind == Kind::Delete ? d.before : d.after;
    return QStringLiteral("%1 deal %2 %3")
        .arg(QLatin1String(verb), shownDate(deal.date), deal.security);
}

std::optional<std::int64_t> LedgerChange::dealToShow() const
{
    if (kind == Kind::Delete || deals.size() != 1)
        return std::nullopt;
    return deals.front().id;
}

LedgerError applyChange(LedgerStore &store, LedgerChange &change)
{
    // This check also refuses an empty change, so front() below always has a deal.
    if (change.deals.size() != 1) {
        return LedgerError { LedgerFailure::Failed,
            QStringLiteral("%1: a change of %2 deals cannot be made in one transaction; nothing "
                           "was changed")
                .arg(store.path())
                .arg(change.deals.size()) };
    }
    LedgerChange::DealChange &d = change.deals.front();
    switch (change.kind) {
    case LedgerChange::Kind::Add:
        // Added again after an undo: under the id it had.
        return d.id == 0 ? store.add(d.after, d.id) : store.restore(d.id, d.after);
    case LedgerChange::Kind::Edit:
        return store.replace(d.id, d.after);
    case LedgerChange::Kind::Delete: {
        Deal removed;
        LedgerError e = store.remove(d.id, removed);
        // The deal's fields as the ledger held them replace the caller's copy only on success, so
        // undoing puts back exactly what was removed.
        if (!e.failed())
            d.before = std::move(removed);
        return e;
    }
    }
    // Reached only for a kind outside the three the switch names.
    return {};
}

LedgerHistory::LedgerHistory(Apply apply)
    : m_apply(std::move(apply))
{ }

LedgerError LedgerHistory::apply(LedgerChange change)
{
    // A refused change leaves the history untouched: nothing below runs.
    if (LedgerError e = m_apply(change); e.failed())
        return e;
    // Changes after the current place, left by undos, are dropped before the new one is appended.
    m_changes.resize(m_done);
    m_changes.push_back(change);
    m_done = m_changes.size();
    m_lastMade = std::move(change);
    return {};
}

LedgerError LedgerHistory::undo()
{
    if (!canUndo())
        return {};
    LedgerChange back = m_changes[m_done - 1].inverse();
    // The inverse runs through the same function as any change; when it fails, m_done stays and
    // the change can still be undone.
    if (LedgerError e = m_apply(back); e.failed())
        return e;
    --m_done;
    m_lastMade = std::move(back);
    return {};
}

LedgerError LedgerHistory::redo()
{
    if (!canRedo())
        return {};
    LedgerChange again = m_changes[m_done];
    if (LedgerError e = m_apply(again); e.failed())
        return e;
    // Stored again after it is made, so fields that m_apply filled in, such as a deleted deal's
    // fields, are the ones a later undo uses.
    m_changes[m_done] = again;
    ++m_done;
    m_lastMade = std::move(again);
    return {};
}

void LedgerHistory::clear()
{
    m_changes.clear();
    m_done = 0;
    m_lastMade.reset();
}

QString LedgerHistory::undoText() const
{
    return canUndo() ? m_changes[m_done - 1].text() : QString();
}

QString LedgerHistory::redoText() const
{
    return canRedo() ? m_changes[m_done].text() : QString();
}

} // namespace tarnwick
