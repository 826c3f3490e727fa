// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/holdings/holdings_model.h"

#include <QUndoCommand>
#include <QUndoStack>

namespace tarnwick {

// The holdings window's undo stack over the ledger: each command holds a
// change the model has made and asks the model to undo or redo it, one
// transaction of the ledger file each way. A change the ledger refuses
// (another program holds it, a deal it no longer has) leaves the stack
// where it was, as the ledger is: the model has said why.
class LedgerUndoStack final : public QUndoStack
{
    Q_OBJECT

public:
    LedgerUndoStack(HoldingsModel &model, QObject *parent);

    // A change the model has just made.
    void pushDone(const LedgerChange &change);
    // Undo and Redo, kept where they are when the ledger refuses.
    void undoChange();
    void redoChange();

private:
    class Command;
    friend class Command;

    HoldingsModel &m_model;
    bool m_failed = false; // the last command's call was refused
    bool m_stepping = false; // the stack is put back: the commands do nothing
};

} // namespace tarnwick
