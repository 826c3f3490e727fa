// SPDX-License-Identifier: GPL-3.0-or-later
// What the tax of each year depends on beside the deals, kept with them in
// the ledger file: the taxable incomes by year and the losses brought
// forward.
#include "core/ledger/ledger_store.h"

#include "core/ledger/ledger_sql.h"
#include "core/ledger/tax_year.h"

#include <QVariant>

namespace tarnwick {

using namespace ledgersql;

namespace {

// Both 0 and largestAmount itself are allowed, and any negative amount is refused.
bool holdableAmount(Pennies amount)
{
    return amount >= 0 && amount <= largestAmount;
}

LedgerError cannotHoldAmount(const QString &path)
{
    return failure(LedgerFailure::Failed,
        QStringLiteral("%1: not an amount the ledger can hold; nothing was changed").arg(path));
}

// The what argument names the figure that failed, such as the losses brought forward, in the
// message.
LedgerError damagedInputs(const QString &path, const char *what)
{
    return failure(LedgerFailure::Damaged,
        QStringLiteral("%1 is a damaged ledger: %2 is not an amount the ledger can hold")
            .arg(path, QLatin1String(what)));
}

} // namespace

LedgerError LedgerStore::taxInputs(TaxInputs &inputs)
{
    inputs = TaxInputs {};
    // Files older than taxInputsVersion have no such tables, so they give empty inputs and no
    // error.
    if (m_version < taxInputsVersion)
        return {};
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // One snapshot for both tables.
    if (!run(q,
            "SELECT year, income FROM taxable_incomes UNION ALL"
            " SELECT 0, amount FROM losses_brought_forward ORDER BY 1"))
        return errorOf(q.lastError(), m_path, false);
    // Losses come back as year 0, which no income can have because setTaxableIncome refuses years
    // below 1. ORDER BY 1 puts that row first.
    while (q.next()) {
        const int year = q.value(0).toInt();
        const Pennies amount = q.value(1).toLongLong();
        // A stored amount out of range makes the file damaged, not just this read failed.
        if (!holdableAmount(amount))
            return damagedInputs(m_path, year == 0 ? "the losses brought forward" : "an income");
        if (year == 0)
            inputs.lossesBroughtForward = amount;
        else
            inputs.incomes[year] = amount;
    }
    if (q.lastError().isValid())
        return errorOf(q.lastError(), m_path, false);
    return {};
}

LedgerError LedgerStore::setTaxableIncome(int year, std::optional<Pennies> income)
{
    if (const LedgerError e = refuseChange(); e.failed())
        return e;
    // year must be 1 to 9999, the same years a deal's date may have. An empty income skips the
    // amount check.
    if ((income && !holdableAmount(*income)) || year < 1 || year > 9999)
        return cannotHoldAmount(m_path);
    return inTransaction(m_db, m_path, [&](QSqlQuery &q) {
        // An income adds the year's row or replaces the one there, while no income deletes the row
        // so the year has none.
        if (income) {
            q.prepare(QStringLiteral("INSERT INTO taxable_incomes (year, income) VALUES (?, ?)"
                                     " ON CONFLICT (year) DO UPDATE SET income = excluded.income"));
            q.addBindValue(year);
            q.addBindValue(qint64(*income));
        } else {
            q.prepare(QStringLiteral("DELETE FROM taxable_incomes WHERE year = ?"));
            q.addBindValue(year);
        }
        if (!q.exec())
            return errorOf(q.lastError(), m_path, true);
        return LedgerError {};
    });
}

LedgerError LedgerStore::setLossesBroughtForward(Pennies losses)
{
    if (const LedgerError e = refuseChange(); e.failed())
        return e;
    if (!holdableAmount(losses))
        return cannotHoldAmount(m_path);
    return inTransaction(m_db, m_path, [&](QSqlQuery &q) {
        // None kept for none brought forward, as a new ledger has it.
        if (losses == 0) {
            if (!run(q, "DELETE FROM losses_brought_forward"))
                return errorOf(q.lastError(), m_path, true);
            return LedgerError {};
        }
        // The table holds one row, id 1, which is set or replaced in place.
        q.prepare(QStringLiteral("INSERT INTO losses_brought_forward (id, amount) VALUES (1, ?)"
                                 " ON CONFLICT (id) DO UPDATE SET amount = excluded.amount"));
        q.addBindValue(qint64(losses));
        if (!q.exec())
            return errorOf(q.lastError(), m_path, true);
        return LedgerError {};
    });
}

} // namespace tarnwick
