// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ledger/ledger_store.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace tarnwick {

struct LedgerChange;
class MessageBoxes;
struct Platform;

// The ledger the holdings window opens, remembered between runs in
// twLedger.txt beside the settings file: its path and a line end, UTF-8.
QString ledgerChoicePath(const QString &root);
// The path it holds; none when it does not exist or holds none.
std::optional<QString> readLedgerChoice(const QString &root);
// Writes it through the replacing writer; a failure is reported.
bool writeLedgerChoice(const QString &root, const QString &path, MessageBoxes &boxes);

// Which ledger file the holdings window works on: the one remembered or the
// program's own at first, then one the user opens or makes; whether it may
// be changed, and the line that names it (or says why it is not open). A
// file that cannot be opened is named in a message box and the ledger in
// use stays. Each opening has a serial number of its own, so that what is
// worked out from one ledger is never taken for another's.
class LedgerInUse
{
public:
    LedgerInUse(const QString &root, Platform &platform);

    // Each gives true when another ledger is now in use.
    // The ledger last opened (twLedger.txt), or the program's own,
    // twLedger.sqlite in the settings folder, made when missing. A ledger
    // remembered that has gone is not made again: a box says so.
    bool openRemembered();
    // "Open ledger...": the file dialog, then that ledger, remembered. A
    // file that is not a ledger is refused by name and never written.
    bool openChosen();
    // "New ledger...": the file dialog for a new file, then a new, empty
    // ledger there, remembered. An existing file is never replaced.
    bool makeNew();

    // A ledger has been asked for, by any way above.
    bool tried() const { return m_tried; }
    // The ledger in use, or the one that could not be opened.
    const QString &path() const { return m_path; }
    // Which opening the ledger in use is of: another on every opening, 0
    // before the first.
    std::uint64_t serial() const { return m_serial; }
    const std::shared_ptr<LedgerStore> &store() const { return m_store; }
    bool isOpen() const { return m_store != nullptr; }
    // Deals can be added, edited and deleted.
    bool canChange() const { return m_store && !m_store->isReadOnly(); }
    // Why they cannot be; empty when they can.
    QString whyUnchangeable() const;
    // The line above the tabs: the file, read-only or why it is not open.
    const QString &note() const { return m_note; }

    // Makes a change in one transaction of the ledger in use (applyChange).
    LedgerError apply(LedgerChange &change);
    // A failure of the ledger in use, named in a box.
    void report(const LedgerError &e) const;

private:
    // Opens path as the ledger in use; false, with the box shown, when it
    // cannot be, and the ledger in use stays.
    bool open(const QString &path, bool remember);
    // The folder the file dialogs open in.
    QString folder() const;

    QString m_root;
    Platform &m_platform;
    bool m_tried = false;
    QString m_path;
    std::uint64_t m_serial = 0;
    std::shared_ptr<LedgerStore> m_store;
    QString m_note;
};

} // namespace tarnwick
