// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/ledger_in_use.h"

#include "core/files/text_writer.h"
#include "core/holdings/ledger_history.h"
#include "core/platform.h"

#include <QFile>
#include <QFileInfo>

namespace tarnwick {

namespace {

QString errorTitle()
{
    return QStringLiteral("Error!");
}

const QStringList ledgerFilters { QStringLiteral("Ledgers (*.sqlite)"),
    QStringLiteral("All files (*)") };

} // namespace

QString ledgerChoicePath(const QString &root)
{
    // root is joined without a separator, so it must already end with one.
    return root + QStringLiteral("twLedger.txt");
}

std::optional<QString> readLedgerChoice(const QString &root)
{
    QFile file(ledgerChoicePath(root));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray line = file.readAll();
    // Only the first line is kept; with no line end, indexOf gives -1 and left returns all the
    // bytes. A Windows line end leaves a '\r', cut next.
    line = line.left(line.indexOf('\n'));
    if (line.endsWith('\r'))
        line.chop(1);
    // An empty first line counts as no choice, so the program's own ledger is used.
    if (line.isEmpty())
        return std::nullopt;
    return QString::fromUtf8(line);
}

bool writeLedgerChoice(const QString &root, const QString &path, MessageBoxes &boxes)
{
    // The path and a line end: exactly what readLedgerChoice reads back.
    return outputBytes(ledgerChoicePath(root), path.toUtf8() + '\n', boxes);
}

LedgerInUse::LedgerInUse(const QString &root, Platform &platform)
    : m_root(root)
    , m_platform(platform)
{ }

bool LedgerInUse::openRemembered()
{
    // Set even when the opening fails, so tried() tells whether any ledger was asked for.
    m_tried = true;
    const std::optional<QString> remembered = readLedgerChoice(m_root);
    const QString path = remembered.value_or(ledgerPath(m_root));
    // Only a remembered path is checked for existence; the program's own is left for the Write
    // opening. A link whose target is gone is not reported here but left for open to try.
    if (remembered && !QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        // Moved or on a drive not mounted: an empty ledger made in its place
        // would hide it.
        m_path = path;
        m_note = QStringLiteral("%1: no such file; the ledger was not opened (File, Open "
                                "ledger... opens it where it is now)")
                     .arg(path);
        m_platform.boxes.show(m_note, errorTitle(), BoxButtons::Ok);
        return false;
    }
    if (open(path, false))
        return true;
    m_path = path;
    return false;
}

bool LedgerInUse::openChosen()
{
    const auto path
        = m_platform.files.fileToOpen({ QStringLiteral("Open a ledger"), folder(), ledgerFilters });
    // A cancelled dialog gives none, and nothing about the ledger in use changes.
    return path && open(*path, true);
}

bool LedgerInUse::makeNew()
{
    const auto path
        = m_platform.files.fileToSave({ QStringLiteral("New ledger"), folder(), ledgerFilters });
    if (!path)
        return false;
    // Any existing file or link, even a broken one, is refused, because the Write opening would
    // use that file instead of making a new ledger.
    if (QFileInfo::exists(*path) || QFileInfo(*path).isSymLink()) {
        m_platform.boxes.show(QStringLiteral("%1 exists already and was not replaced: a new "
                                             "ledger needs a name of its own (Open ledger... "
                                             "opens one that exists)")
                                  .arg(*path),
            errorTitle(), BoxButtons::Ok);
        return false;
    }
    return open(*path, true);
}

QString LedgerInUse::folder() const
{
    return QFileInfo(m_path.isEmpty() ? m_root : m_path).absolutePath();
}

bool LedgerInUse::open(const QString &path, bool remember)
{
    m_tried = true;
    auto opened = LedgerStore::open(path, LedgerStore::Access::Write);
    if (const auto *e = std::get_if<LedgerError>(&opened)) {
        // While a ledger is open its note still holds; only with none is the line above the tabs
        // changed to say why.
        if (!m_store)
            m_note = e->message;
        m_platform.boxes.show(e->message, errorTitle(), BoxButtons::Ok);
        return false;
    }
    // The previous store is released only now, after the new one has opened.
    m_store = std::move(std::get<std::unique_ptr<LedgerStore>>(opened));
    m_path = path;
    // Raised on every successful opening, even of the same path again, so figures worked out from
    // an earlier opening never match this one.
    ++m_serial;
    m_note = m_store->isReadOnly() ? m_store->readOnlyMessage() : path;
    if (m_store->isReadOnly())
        m_platform.boxes.show(m_store->readOnlyMessage(), QStringLiteral("Ledger"), BoxButtons::Ok);
    // Remembered only after a successful opening; a failed write is reported by writeLedgerChoice
    // but the ledger stays open.
    if (remember)
        writeLedgerChoice(m_root, path, m_platform.boxes);
    return true;
}

QString LedgerInUse::whyUnchangeable() const
{
    if (!m_store)
        return QStringLiteral("no ledger is open");
    if (m_store->isReadOnly())
        return m_store->readOnlyMessage();
    return QString();
}

LedgerError LedgerInUse::apply(LedgerChange &change)
{
    if (!m_store)
        return LedgerError { LedgerFailure::CannotOpen, QStringLiteral("no ledger is open") };
    return applyChange(*m_store, change);
}

void LedgerInUse::report(const LedgerError &e) const
{
    m_platform.boxes.show(e.message, errorTitle(), BoxButtons::Ok);
}

} // namespace tarnwick
