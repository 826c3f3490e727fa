// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the deals of a ledger file and changing them, each change one
// transaction.
#include "core/ledger/ledger_store.h"

#include "core/ledger/ledger_csv.h"
#include "core/ledger/ledger_sql.h"
#include "core/ledger/matching.h"

#include <QHash>
#include <QVariant>

namespace tarnwick {

using namespace ledgersql;

namespace {

// A name counts only when reading it back as a security gives the same text unchanged, so any text
// the reader would alter is refused; the reason is not kept.
bool isName(const QString &name)
{
    QString reason;
    return readSecurity(name, reason) == name;
}

// The numbers and the date of a deal are ones the ledger can hold: what a
// reader of the file would refuse is never written, and what it reads back
// is checked the same.
bool holdableFigures(const Deal &d)
{
    // Both bounds are inclusive: units and price must be at least 1, and each fee may be 0. None
    // may pass its largest value, and a year of 0 or 10000 is refused.
    const auto within
        = [](std::int64_t v, std::int64_t lo, std::int64_t hi) { return v >= lo && v <= hi; };
    // The dealValue check refuses a deal whose units and price are each in range but whose value
    // cannot be worked out from them, so every stored deal has a value.
    return d.date.isValid() && within(d.date.year(), 1, 9999) && within(d.units, 1, largestUnits)
        && within(d.price, 1, largestPrice) && within(d.fees.commission, 0, largestAmount)
        && within(d.fees.stampDuty, 0, largestAmount) && within(d.fees.levy, 0, largestAmount)
        && dealValue(d.units, d.price).has_value();
}

// Writes check the name and the figures. dealOf checks only the figures, because it either gets
// the name from securityNames, which has already checked it, or checks the name itself.
bool holdable(const Deal &d)
{
    return isName(d.security) && holdableFigures(d);
}

// The result is Failed, not Damaged, because the deal offered was refused and the file itself is
// not at fault.
LedgerError cannotHold(const QString &path)
{
    return failure(LedgerFailure::Failed,
        QStringLiteral("%1: not a deal the ledger can hold; nothing was changed").arg(path));
}

LedgerError noSuchDeal(const QString &path, std::int64_t id)
{
    return failure(LedgerFailure::Failed,
        QStringLiteral("%1: there is no deal %2; nothing was changed").arg(path).arg(id));
}

// The values of a deal's row, for the first eight placeholders.
void bindDeal(QSqlQuery &q, const Deal &deal, std::int64_t securityId)
{
    // The order of these eight matches the columns of insertDeal and of the UPDATE in replace.
    // replace and restore bind the id as a ninth value, at index 8.
    q.bindValue(0, dealDateText(deal.date));
    q.bindValue(1, qint64(securityId));
    q.bindValue(2, QString::fromLatin1(actionText(deal.action)));
    q.bindValue(3, qint64(deal.units));
    q.bindValue(4, qint64(deal.price));
    q.bindValue(5, qint64(deal.fees.commission));
    q.bindValue(6, qint64(deal.fees.stampDuty));
    q.bindValue(7, qint64(deal.fees.levy));
}

// The id of a security's row, added when it has none.
LedgerError securityId(QSqlDatabase &db, const QString &path, const QString &name, std::int64_t &id)
{
    // The name is looked up first and inserted only when no row has it, so each name is kept once.
    // Run inside a change's transaction, any row it adds goes with that change.
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT id FROM securities WHERE name = ?"));
    q.addBindValue(name);
    if (!q.exec())
        return errorOf(q.lastError(), path, true);
    if (q.next()) {
        id = q.value(0).toLongLong();
        return {};
    }
    q.prepare(QStringLiteral("INSERT INTO securities (name) VALUES (?)"));
    q.addBindValue(name);
    if (!q.exec())
        return errorOf(q.lastError(), path, true);
    // The new row's id is what the caller puts in the deal's security column.
    id = q.lastInsertId().toLongLong();
    return {};
}

// A security's row goes with its last deal.
LedgerError dropUnused(QSqlDatabase &db, const QString &path)
{
    // This runs after replace and remove, which can leave a security with no deals; add never
    // does, so it skips this step.
    QSqlQuery q(db);
    if (!run(q,
            "DELETE FROM securities WHERE NOT EXISTS"
            " (SELECT 1 FROM deals WHERE deals.security = securities.id)"))
        return errorOf(q.lastError(), path, true);
    return {};
}

// The id is left out so the database gives a new one; restore uses its own statement with the id
// as a ninth column.
const char *const insertDeal = "INSERT INTO deals (date, security, action, units, price,"
                               " commission, stamp_duty, levy) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";

} // namespace

// Columns are read by position: 0 id, 1 date, 2 the security's id when names is given or its name
// when not, 3 action, 4 units, 5 price, then commission, stamp duty and levy. The result is false
// for an unknown security id, a name, date or action that does not read back, or figures the
// ledger could not hold.
bool ledgersql::dealOf(const QSqlQuery &q, const QHash<qint64, QString> *names, StoredDeal &out)
{
    QString reason;
    // The id is set before any check, so a caller given false can still report which deal failed.
    out.id = q.value(0).toLongLong();
    Deal &d = out.deal;
    if (names) {
        const auto found = names->constFind(q.value(2).toLongLong());
        if (found == names->constEnd())
            return false;
        d.security = *found;
    } else {
        d.security = q.value(2).toString();
        if (!isName(d.security))
            return false;
    }
    const auto date = readDealDate(q.value(1).toString(), reason);
    const auto action = readDealAction(q.value(3).toString(), reason);
    if (!date || !action)
        return false;
    d.date = *date;
    d.action = *action;
    d.units = q.value(4).toLongLong();
    d.price = q.value(5).toLongLong();
    d.fees.commission = q.value(6).toLongLong();
    d.fees.stampDuty = q.value(7).toLongLong();
    d.fees.levy = q.value(8).toLongLong();
    return holdableFigures(d);
}

// The result is Damaged, unlike cannotHold, because a row already in the file fails the checks a
// write would make.
LedgerError ledgersql::notADeal(const QString &path, std::int64_t id)
{
    return failure(LedgerFailure::Damaged,
        QStringLiteral("%1 is a damaged ledger: deal %2 is not a deal the ledger can hold")
            .arg(path)
            .arg(id));
}

// When m_changes is set, writes go through. Otherwise the message tells a read-only file apart
// from one opened only for reading. Every change calls this before anything else.
LedgerError LedgerStore::refuseChange() const
{
    if (m_changes)
        return {};
    return failure(LedgerFailure::ReadOnly,
        m_readOnly ? QStringLiteral("%1 is read-only: nothing was changed").arg(m_path)
                   : QStringLiteral("%1 was opened for reading: nothing was changed").arg(m_path));
}

// Version 1 files keep their deals in a table named transactions.
LedgerError LedgerStore::count(std::int64_t &deals)
{
    return integerOf(m_db,
        m_version == 1 ? "SELECT count(*) FROM transactions" : "SELECT count(*) FROM deals", m_path,
        deals);
}

// Version 1 names the security in each deal row, so the map stays empty and visitDeals passes no
// map to dealOf. A single name the ledger could not hold makes the whole file damaged.
LedgerError LedgerStore::securityNames(QHash<qint64, QString> &names)
{
    names.clear();
    if (m_version == 1)
        return {};
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!run(q, "SELECT id, name FROM securities"))
        return errorOf(q.lastError(), m_path, false);
    while (q.next()) {
        const QString name = q.value(1).toString();
        if (!isName(name))
            return failure(LedgerFailure::Damaged,
                QStringLiteral("%1 is a damaged ledger: security %2 has no name the ledger can "
                               "hold")
                    .arg(m_path)
                    .arg(q.value(0).toLongLong()));
        names.insert(q.value(0).toLongLong(), name);
    }
    // next() returning false can mean an error as well as the end, so the query's error is checked
    // after the loop.
    if (q.lastError().isValid())
        return errorOf(q.lastError(), m_path, false);
    return {};
}

LedgerError LedgerStore::deals(
    std::int64_t offset, std::int64_t limit, std::vector<StoredDeal> &out)
{
    out.clear();
    // The visitor always keeps going, so out holds up to limit deals, starting at offset.
    return visitDeals(offset, limit, [&](const StoredDeal &d) {
        out.push_back(d);
        return true;
    });
}

LedgerError LedgerStore::forEachDeal(const std::function<bool(const StoredDeal &)> &visit)
{
    // This is visitDeals with offset 0 and a limit of -1, the call readBook uses to go through the
    // deals.
    return visitDeals(0, -1, visit);
}

LedgerError LedgerStore::visitDeals(
    std::int64_t offset, std::int64_t limit, const std::function<bool(const StoredDeal &)> &visit)
{
    // Names are loaded before the deals so each row's security id can be turned into its name; a
    // bad name stops the visit before any row is read.
    QHash<qint64, QString> names;
    if (const LedgerError e = securityNames(names); e.failed())
        return e;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(selectDeals(m_version) + QStringLiteral(" LIMIT ? OFFSET ?"));
    q.addBindValue(qint64(limit));
    q.addBindValue(qint64(offset));
    if (!q.exec())
        return errorOf(q.lastError(), m_path, false);
    StoredDeal d;
    while (q.next()) {
        // A row that fails the checks ends the visit with notADeal for its id, after the earlier
        // rows have already been visited.
        if (!dealOf(q, m_version == 1 ? nullptr : &names, d))
            return notADeal(m_path, d.id);
        // A visitor that returns false ends the visit early, and that is not an error.
        if (!visit(d))
            return {};
    }
    if (q.lastError().isValid())
        return errorOf(q.lastError(), m_path, false);
    return {};
}

LedgerError LedgerStore::readBook(DealBook &book)
{
    std::int64_t deals = 0;
    if (const LedgerError e = count(deals); e.failed())
        return e;
    // Reserving from the count lets the book grow once; the count and the visit are separate
    // queries.
    book.reserve(std::size_t(deals));
    // forEachDeal returns success when the visitor stops, so the reason a deal would not go into
    // the book is kept here and returned in its place.
    LedgerError unfit;
    const LedgerError e = forEachDeal([&](const StoredDeal &d) {
        // DealBook::add refuses a deal whose value, or whose three fees added together, do not
        // fit.
        if (book.add(d.deal))
            return true;
        unfit = notADeal(m_path, d.id);
        return false;
    });
    return e.failed() ? e : unfit;
}

LedgerError LedgerStore::add(const Deal &deal, std::int64_t &id)
{
    // Checking before the transaction means a refused deal never opens one.
    if (const LedgerError e = refuseChange(); e.failed())
        return e;
    if (!holdable(deal))
        return cannotHold(m_path);
    return inTransaction(m_db, m_path, [&](QSqlQuery &q) {
        std::int64_t security = 0;
        if (const LedgerError s = securityId(m_db, m_path, deal.security, security); s.failed())
            return s;
        q.prepare(QLatin1String(insertDeal));
        bindDeal(q, deal, security);
        if (!q.exec())
            return errorOf(q.lastError(), m_path, true);
        // id is set only once the insert has run; on any earlier failure it is left as it was.
        id = q.lastInsertId().toLongLong();
        return LedgerError {};
    });
}

LedgerError LedgerStore::addAll(
    const std::function<Next(Deal &)> &next, std::int64_t &added, bool &stopped)
{
    added = 0;
    stopped = false;
    if (const LedgerError e = refuseChange(); e.failed())
        return e;
    // Security ids already looked up in this call are kept by name, so a batch of many deals of
    // one security looks it up once.
    QHash<QString, std::int64_t> securities;
    std::int64_t count = 0;
    const LedgerError e = inTransaction(m_db, m_path, [&](QSqlQuery &q) {
        // The insert is prepared once and bound again for each deal.
        q.prepare(QLatin1String(insertDeal));
        Deal deal;
        for (;;) {
            // next fills deal and says whether there is one. End commits every deal added so far,
            // and Stop rolls all of them back.
            const Next n = next(deal);
            if (n == Next::End)
                return LedgerError {};
            if (n == Next::Stop) {
                // Rolled back; the caller says why.
                stopped = true;
                return failure(LedgerFailure::Failed, QString());
            }
            // One refused deal refuses the whole batch and added stays 0: after nine good deals
            // and a bad tenth, none is kept.
            if (!holdable(deal))
                return cannotHold(m_path);
            auto found = securities.constFind(deal.security);
            if (found == securities.constEnd()) {
                std::int64_t id = 0;
                if (const LedgerError s = securityId(m_db, m_path, deal.security, id); s.failed())
                    return s;
                found = securities.insert(deal.security, id);
            }
            bindDeal(q, deal, *found);
            if (!q.exec())
                return errorOf(q.lastError(), m_path, true);
            ++count;
        }
    });
    // Stop is not an error to this call: it returns success with added 0 and stopped true, leaving
    // the reason to the caller.
    if (stopped)
        return {};
    if (!e.failed())
        added = count;
    return e;
}

LedgerError LedgerStore::replace(std::int64_t id, const Deal &deal)
{
    if (const LedgerError e = refuseChange(); e.failed())
        return e;
    if (!holdable(deal))
        return cannotHold(m_path);
    return inTransaction(m_db, m_path, [&](QSqlQuery &q) {
        std::int64_t security = 0;
        if (const LedgerError s = securityId(m_db, m_path, deal.security, security); s.failed())
            return s;
        q.prepare(QStringLiteral("UPDATE deals SET date = ?, security = ?, action = ?, units = ?,"
                                 " price = ?, commission = ?, stamp_duty = ?, levy = ?"
                                 " WHERE id = ?"));
        bindDeal(q, deal, security);
        q.bindValue(8, qint64(id));
        if (!q.exec())
            return errorOf(q.lastError(), m_path, true);
        // With no row of that id the transaction fails, so any security row securityId added goes
        // too.
        if (q.numRowsAffected() != 1)
            return noSuchDeal(m_path, id);
        // The deal may have moved off its old security, leaving that security with no deals.
        return dropUnused(m_db, m_path);
    });
}

LedgerError LedgerStore::remove(std::int64_t id, Deal &removed)
{
    if (const LedgerError e = refuseChange(); e.failed())
        return e;
    return inTransaction(m_db, m_path, [&](QSqlQuery &q) {
        QHash<qint64, QString> names;
        // Names are read inside the transaction so the name map and the deal come from the same
        // state of the file.
        if (const LedgerError e = securityNames(names); e.failed())
            return e;
        q.prepare(selectDeals(m_version, "id = ?"));
        q.addBindValue(qint64(id));
        if (!q.exec())
            return errorOf(q.lastError(), m_path, true);
        StoredDeal d;
        // The deal is read before it is deleted so its figures can be handed back; a caller can
        // give them to restore.
        if (!q.next())
            return noSuchDeal(m_path, id);
        if (!dealOf(q, &names, d))
            return notADeal(m_path, id);
        removed = d.deal;
        q.prepare(QStringLiteral("DELETE FROM deals WHERE id = ?"));
        q.addBindValue(qint64(id));
        if (!q.exec())
            return errorOf(q.lastError(), m_path, true);
        return dropUnused(m_db, m_path);
    });
}

// The deal goes back under the given id rather than a new one, as remove handed it out.
LedgerError LedgerStore::restore(std::int64_t id, const Deal &deal)
{
    if (const LedgerError e = refuseChange(); e.failed())
        return e;
    if (!holdable(deal))
        return cannotHold(m_path);
    return inTransaction(m_db, m_path, [&](QSqlQuery &q) {
        std::int64_t security = 0;
        if (const LedgerError s = securityId(m_db, m_path, deal.security, security); s.failed())
            return s;
        q.prepare(QStringLiteral("INSERT INTO deals (date, security, action, units, price,"
                                 " commission, stamp_duty, levy, id)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        bindDeal(q, deal, security);
        q.bindValue(8, qint64(id));
        if (!q.exec())
            return errorOf(q.lastError(), m_path, true);
        return LedgerError {};
    });
}

} // namespace tarnwick
