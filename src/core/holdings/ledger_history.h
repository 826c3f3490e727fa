// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ledger/ledger_store.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tarnwick {

// A change of the ledger as the user made it, with what undoes it: its
// inverse, which the ledger makes the same way. Every deal it touches is
// named by its id, which stays with the deal through edits and comes back
// with it when a deletion is undone.
struct LedgerChange
{
    enum class Kind { Add, Edit, Delete };
    // One deal of the change: Add and Edit give it as it is after (Add
    // with id 0 until the ledger gives it one), Edit and Delete as it was
    // before.
    struct DealChange
    {
        std::int64_t id = 0;
        Deal before;
        Deal after;
    };

    Kind kind = Kind::Add;
    // One deal for a change typed in the window; an import adds many in
    // one change.
    std::vector<DealChange> deals;

    static LedgerChange add(const Deal &deal);
    static LedgerChange edit(std::int64_t id, const Deal &before, const Deal &after);
    static LedgerChange remove(std::int64_t id, const Deal &deal);

    // What undoes it: the deals added deleted, the deals deleted put back
    // under their ids, an edit the other way round.
    LedgerChange inverse() const;
    // What Undo and Redo call it: "add deal 2024-04-06 Lobster plc", "edit
    // deal ...", "delete deal ...", or "add 12 deals".
    QString text() const;
    // The deal it leaves in the ledger for the window to show: one added or
    // edited; none for a deletion or a change of several deals.
    std::optional<std::int64_t> dealToShow() const;
};

// Makes a change in the ledger, in one transaction: nothing is changed when
// it fails. An added deal gets its id, a deleted one its fields as the
// ledger held them, so that the change can be undone. The ledger makes one
// deal's change in one transaction; a change of several deals needs it to
// make them all in one, and is refused until it can.
LedgerError applyChange(LedgerStore &store, LedgerChange &change);

// The changes of the ledger in use, in the order made, and where the ledger
// stands among them: undo takes back the change before that place, redo
// makes the one after it again. Each step is one change the ledger makes
// through the one function given; a step it refuses (another program holds
// the file, a deal has gone) leaves the history where it was, and the error
// says why.
class LedgerHistory
{
public:
    // Makes a change in the ledger, filling in what applyChange fills in.
    using Apply = std::function<LedgerError(LedgerChange &change)>;

    explicit LedgerHistory(Apply apply);

    // A new change: made, and then the last of the history (a redo left
    // over is dropped); none when refused.
    LedgerError apply(LedgerChange change);
    LedgerError undo();
    LedgerError redo();
    // Forgets every change: another ledger is in use.
    void clear();

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_changes.size(); }
    // The change Undo and Redo would take back or make again; empty when
    // there is none.
    QString undoText() const;
    QString redoText() const;
    // The change the last step made (its inverse for an undo): what the
    // window shows afterwards.
    const std::optional<LedgerChange> &lastMade() const { return m_lastMade; }

private:
    Apply m_apply;
    std::vector<LedgerChange> m_changes;
    std::size_t m_done = 0; // the first m_done changes are in the ledger
    std::optional<LedgerChange> m_lastMade;
};

} // namespace tarnwick
