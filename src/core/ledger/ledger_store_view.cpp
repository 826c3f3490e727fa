// SPDX-License-Identifier: GPL-3.0-or-later
// A view of the deals, a page at a time: the database orders and narrows
// them, so that a window over a hundred thousand deals holds the rows it
// shows and no more.
#include "core/ledger/ledger_store.h"

#include "core/ledger/ledger_csv.h"
#include "core/ledger/ledger_sql.h"

namespace tarnwick {

using namespace ledgersql;

namespace {

// The deals with their security's name: version 1 names it in each row,
// version 2 keeps the names in a table of their own.
QString dealsWithNames(int version)
{
    return version == 1 ? QStringLiteral("transactions d")
                        : QStringLiteral("deals d JOIN securities s ON s.id = d.security");
}

QString nameColumn(int version)
{
    return version == 1 ? QStringLiteral("d.security") : QStringLiteral("s.name");
}

// What a view is ordered by. A deal's amount is worked out in floating
// point for the order alone: the figures shown are the exact ones.
QString keyOf(DealColumn column, int version)
{
    switch (column) {
    case DealColumn::Date:
        break;
    case DealColumn::Security:
        return nameColumn(version);
    case DealColumn::Action:
        return QStringLiteral("d.action");
    case DealColumn::Units:
        return QStringLiteral("d.units");
    case DealColumn::Price:
        return QStringLiteral("d.price");
    case DealColumn::Commission:
        return QStringLiteral("d.commission");
    case DealColumn::StampDuty:
        return QStringLiteral("d.stamp_duty");
    case DealColumn::Levy:
        return QStringLiteral("d.levy");
    case DealColumn::Amount:
        return QStringLiteral("(d.units * 1.0 * d.price / 10000000000.0"
                              " + (CASE WHEN d.action = 'buy' THEN 1 ELSE -1 END)"
                              " * (d.commission + d.stamp_duty + d.levy))");
    }
    return QStringLiteral("d.date");
}

// The view's deals that come after a place in its order (key, id).
QString after(const DealView &view, const QString &key)
{
    return QStringLiteral("(%1, d.id) %2 (?, ?)").arg(key, view.descending ? u"<" : u">");
}

// The WHERE clause of the conditions given, joined by AND; none for none.
QString where(const QStringList &conditions)
{
    return conditions.isEmpty()
        ? QString()
        : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

bool isName(const QString &name)
{
    QString reason;
    return readSecurity(name, reason) == name;
}

} // namespace

LedgerError LedgerStore::count(const DealView &view, std::int64_t &deals)
{
    if (!view.security)
        return count(deals);
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?")
                  .arg(dealsWithNames(m_version), nameColumn(m_version)));
    q.addBindValue(*view.security);
    if (!q.exec() || !q.next())
        return errorOf(q.lastError(), m_path, false);
    deals = q.value(0).toLongLong();
    return {};
}

LedgerError LedgerStore::page(const DealView &view, std::optional<ViewMark> &mark,
    std::int64_t limit, std::vector<StoredDeal> &out)
{
    out.clear();
    const QString key = keyOf(view.column, m_version);
    QStringList conditions;
    if (view.security)
        conditions.append(nameColumn(m_version) + QStringLiteral(" = ?"));
    if (mark)
        conditions.append(after(view, key));
    const char *direction = view.descending ? "DESC" : "ASC";
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT d.id, d.date, %1, d.action, d.units, d.price, d.commission,"
                             " d.stamp_duty, d.levy, %2 FROM %3%4 ORDER BY %2 %5, d.id %5 LIMIT ?")
                  .arg(nameColumn(m_version), key, dealsWithNames(m_version), where(conditions),
                      QLatin1String(direction)));
    if (view.security)
        q.addBindValue(*view.security);
    if (mark) {
        q.addBindValue(mark->key);
        q.addBindValue(qint64(mark->id));
    }
    q.addBindValue(qint64(limit));
    if (!q.exec())
        return errorOf(q.lastError(), m_path, false);
    StoredDeal d;
    while (q.next()) {
        if (!dealOf(q, nullptr, d))
            return notADeal(m_path, d.id);
        out.push_back(d);
        mark = ViewMark { d.id, q.value(9) };
    }
    if (q.lastError().isValid())
        return errorOf(q.lastError(), m_path, false);
    return {};
}

LedgerError LedgerStore::position(const DealView &view, std::int64_t id, std::int64_t &row)
{
    row = -1;
    const QString key = keyOf(view.column, m_version);
    QStringList conditions { QStringLiteral("d.id = ?") };
    if (view.security)
        conditions.append(nameColumn(m_version) + QStringLiteral(" = ?"));
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT %1 FROM %2%3")
                  .arg(key, dealsWithNames(m_version), where(conditions)));
    q.addBindValue(qint64(id));
    if (view.security)
        q.addBindValue(*view.security);
    if (!q.exec())
        return errorOf(q.lastError(), m_path, false);
    if (!q.next())
        return {};
    const QVariant place = q.value(0);

    // Those before it come after it the other way round.
    const DealView back { view.column, !view.descending, view.security };
    conditions = QStringList { after(back, key) };
    if (view.security)
        conditions.append(nameColumn(m_version) + QStringLiteral(" = ?"));
    q.prepare(QStringLiteral("SELECT count(*) FROM %1%2")
                  .arg(dealsWithNames(m_version), where(conditions)));
    q.addBindValue(place);
    q.addBindValue(qint64(id));
    if (view.security)
        q.addBindValue(*view.security);
    if (!q.exec() || !q.next())
        return errorOf(q.lastError(), m_path, false);
    row = q.value(0).toLongLong();
    return {};
}

LedgerError LedgerStore::securities(QStringList &names)
{
    names.clear();
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!run(q,
            m_version == 1 ? "SELECT DISTINCT security FROM transactions ORDER BY security"
                           : "SELECT name FROM securities s WHERE EXISTS"
                             " (SELECT 1 FROM deals WHERE deals.security = s.id) ORDER BY name"))
        return errorOf(q.lastError(), m_path, false);
    while (q.next()) {
        const QString name = q.value(0).toString();
        if (!isName(name))
            return failure(LedgerFailure::Damaged,
                QStringLiteral("%1 is a damaged ledger: a security has no name the ledger can hold")
                    .arg(m_path));
        names.append(name);
    }
    if (q.lastError().isValid())
        return errorOf(q.lastError(), m_path, false);
    return {};
}

} // namespace tarnwick
