// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/holdings_table.h"

#include "core/holdings/disposal_working.h"
#include "core/holdings/shown_figures.h"

#include <array>

namespace tarnwick {

namespace {

const std::array<const char *, HoldingsTable::Columns> headers { "Security", "Units", "Pool cost",
    "Average cost", "Exact break-even", "Price now", "Value after sale fees", "Gain if sold now",
    "Notes" };

} // namespace

HoldingsTable::HoldingsTable(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void HoldingsTable::show(SharedFigures figures, const QDate &today)
{
    beginResetModel();
    // Figures with no matching are dropped like none at all, so rowCount falls to 0 and every
    // later lookup finds m_figures null rather than a missing matched part.
    m_figures = figures && figures->matched ? std::move(figures) : nullptr;
    m_today = today;
    // One plan per holding row, rebuilt from the prices kept in m_priceNow; since those prices are
    // keyed by security, not row, a price typed before the ledger changed still follows its
    // security to its new row.
    m_plans.assign(m_figures ? m_figures->holdings.size() : 0, std::nullopt);
    for (std::size_t r = 0; r < m_plans.size(); ++r)
        m_plans[r] = planOf(r);
    endResetModel();
}

std::optional<SalePlan> HoldingsTable::planOf(std::size_t row) const
{
    // Only called with m_figures set and row in range (from show's loop, or setPriceNow after
    // securityAt found the row); an empty or absent price gives no plan, so ValueNow and GainNow
    // stay blank.
    const QString security = securityAt(int(row));
    const QString price = m_priceNow.value(security);
    if (price.isEmpty())
        return std::nullopt;
    SalePlan plan(security, m_figures->holdings[row].holding.units, m_today);
    plan.setSchedule(m_figures->schedule);
    // The plan sells every unit the row holds on m_today, and sees only this security's deals from
    // the matched book.
    plan.setLedger(dealsOf(m_figures->matched->book, security));
    plan.setPrice(price);
    return plan;
}

const HoldingFigures *HoldingsTable::holdingAt(int row) const
{
    if (!m_figures || row < 0 || row >= int(m_figures->holdings.size()))
        return nullptr;
    return &m_figures->holdings[std::size_t(row)];
}

QString HoldingsTable::securityAt(int row) const
{
    const HoldingFigures *h = holdingAt(row);
    // holding.security is an index into the matching's list of securities, read with at().
    return h ? m_figures->matched->matching.securities.at(h->holding.security) : QString();
}

const HoldingFigures *HoldingsTable::holdingOf(const QString &security) const
{
    // A linear scan over the rows; the first row whose security matches wins.
    for (int row = 0; row < rowCount(); ++row) {
        if (securityAt(row) == security)
            return holdingAt(row);
    }
    return nullptr;
}

bool HoldingsTable::setPriceNow(int row, const QString &text)
{
    const QString security = securityAt(row);
    // An empty security means the row is out of range, so false is returned before m_plans is
    // indexed.
    if (security.isEmpty())
        return false;
    // Clearing the text forgets the price, so planOf gives no plan and the row's value and gain go
    // blank.
    if (text.isEmpty())
        m_priceNow.remove(security);
    else
        m_priceNow.insert(security, text);
    m_plans[std::size_t(row)] = planOf(std::size_t(row));
    // PriceNow, ValueNow and GainNow are next to each other in Column, so this one range covers
    // every cell the price feeds; Notes is untouched.
    Q_EMIT dataChanged(index(row, PriceNow), index(row, GainNow));
    return true;
}

int HoldingsTable::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_figures ? 0 : int(m_figures->holdings.size());
}

int HoldingsTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QString HoldingsTable::text(int row, int column) const
{
    const HoldingFigures *h = holdingAt(row);
    if (!h)
        return QString();
    const Currency currency = m_figures->schedule.currency;
    const auto &plan = m_plans[std::size_t(row)];
    switch (Column(column)) {
    case Security:
        return securityAt(row);
    case Units:
        return shownUnits(h->holding.units);
    case PoolCost:
        return shownAmount(h->holding.cost, currency);
    case AverageCost:
        return h->averageCost ? shownPrice(*h->averageCost, currency) : QString();
    case BreakEven:
        return h->breakEven ? shownThousandths(*h->breakEven, currency) : QString();
    case PriceNow:
        return priceNow(securityAt(row));
    case ValueNow:
        // Checked in order: no plan gives blank; a price the plan cannot read shows its message; a
        // plan without figures shows its first line; otherwise proceeds less sale fees, e.g.
        // proceeds 100000 and fees 1250 give 98750, shown in the schedule's currency.
        if (!plan)
            return QString();
        if (!plan->message(SalePlan::Field::Price).isEmpty())
            return plan->message(SalePlan::Field::Price);
        if (!plan->figures())
            return plan->lines().value(0);
        return shownAmount(plan->figures()->proceeds - plan->figures()->saleFees, currency);
    case GainNow:
        return plan && plan->figures() ? gainText(plan->figures()->gain, currency) : QString();
    case Notes:
        return h->problems.join(QStringLiteral("; "));
    case Columns:
        break;
    }
    return QString();
}

QVariant HoldingsTable::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !holdingAt(index.row()))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text(index.row(), index.column());
    case Qt::ToolTipRole:
        // Only the two columns whose text may be long repeat it as a tooltip.
        if (index.column() == ValueNow || index.column() == Notes)
            return text(index.row(), index.column());
        return {};
    case Qt::TextAlignmentRole: {
        // Word columns align left; the number columns align right.
        const bool words = index.column() == Security || index.column() == Notes;
        return QVariant::fromValue(
            words ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
    }
    default:
        break;
    }
    return {};
}

bool HoldingsTable::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only an EditRole write to the PriceNow column is taken; flags marks just that column
    // editable.
    if (role != Qt::EditRole || !index.isValid() || index.column() != PriceNow)
        return false;
    return setPriceNow(index.row(), value.toString());
}

Qt::ItemFlags HoldingsTable::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == PriceNow)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant HoldingsTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Sections outside the enum's columns, and vertical headers, are left to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= Columns)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(headers[std::size_t(section)]);
    return {};
}

} // namespace tarnwick
