// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/holdings/deal_commands.h"

namespace tarnwick {

// An undo command for one ledger change that the model has already made. It asks the model to undo
// or redo that change and records a failure in the stack's m_failed.
class LedgerUndoStack::Command final : public QUndoCommand
{
public:
    Command(LedgerUndoStack &stack, const LedgerChange &change)
        : QUndoCommand(change.text())
        , m_stack(stack)
        , m_change(change)
    { }

    void undo() override
    {
        // While the stack steps back after a failure, the model is left alone.
        if (!m_stack.m_stepping)
            m_stack.m_failed = !m_stack.m_model.undo(m_change);
    }

    void redo() override
    {
        // Pushed after the model made the change: nothing to do yet.
        if (m_done) {
            m_done = false;
            return;
        }
        if (!m_stack.m_stepping)
            m_stack.m_failed = !m_stack.m_model.redo(m_change);
    }

private:
    LedgerUndoStack &m_stack;
    LedgerChange m_change;
    bool m_done = true;
};

LedgerUndoStack::LedgerUndoStack(HoldingsModel &model, QObject *parent)
    : QUndoStack(parent)
    , m_model(model)
{
    // The changes of one ledger mean nothing in another.
    connect(&m_model, &HoldingsModel::ledgerReplaced, this, &QUndoStack::clear);
}

void LedgerUndoStack::pushDone(const LedgerChange &change)
{
    push(new Command(*this, change));
}

void LedgerUndoStack::undoChange()
{
    if (!canUndo())
        return;
    m_failed = false;
    // If the model could not undo, redo with m_stepping set moves the stack's index back without
    // touching the model, so the stack keeps matching the ledger.
    undo();
    if (m_failed) {
        m_stepping = true;
        redo();
        m_stepping = false;
    }
}

void LedgerUndoStack::redoChange()
{
    if (!canRedo())
        return;
    m_failed = false;
    // The same for a failed redo, which undo steps back.
    redo();
    if (m_failed) {
        m_stepping = true;
        undo();
        m_stepping = false;
    }
}

} // namespace tarnwick
