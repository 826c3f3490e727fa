// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/deals_table.h"

#include "core/holdings/shown_figures.h"
#include "core/ledger/money.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tarnwick {

namespace {

// One header per column, in DealColumn order; headerData picks one by section only after checking
// the section is below columns, so this array and the enum must keep the same length and order.
const std::array<const char *, DealsTable::columns> headers { "Date", "Security", "Action", "Units",
    "Price", "Commission", "Stamp duty", "Levy", "Cost or net proceeds" };

// What a buy cost, or what a sell brought after its fees.
Pennies amountOf(const Deal &deal)
{
    // A value that dealValue cannot give counts as nothing, so the cell then shows the fees alone:
    // added for a buy, taken off for a sell.
    const Pennies value = dealValue(deal.units, deal.price).value_or(0);
    const Pennies fees = feeTotal(deal.fees);
    // The fees raise what a buy cost and lower what a sell brought. For a value of 40,000 pennies
    // and fees of 1,200, a buy shows 41,200 and a sell 38,800.
    return deal.action == DealAction::Buy ? value + fees : value - fees;
}

} // namespace

DealsTable::DealsTable(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void DealsTable::setStore(std::shared_ptr<LedgerStore> store)
{
    m_store = std::move(store);
    // The rows still held are those of the store before. Their number sets how many rows the new
    // store is read for, at least a page.
    reload();
}

void DealsTable::setCurrency(Currency currency)
{
    if (currency == m_currency)
        return;
    m_currency = currency;
    // Only the text of the cells changes, not the rows, so this is a dataChanged signal over every
    // cell rather than a reset. An empty table has no cells to name.
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columns - 1));
}

void DealsTable::setSecurity(const std::optional<QString> &security)
{
    if (security == m_view.security)
        return;
    m_view.security = security;
    // Narrowing or widening the security changes both the count and the pages, so the table reads
    // them all again.
    reload();
}

void DealsTable::reload(std::optional<std::int64_t> id)
{
    // Every change to the rows, the mark and the count falls between the begin and end of the
    // reset, so views drop any indexes they held.
    beginResetModel();
    std::int64_t row = -1;
    // If the store cannot find the deal's position, the table still reads; only the reach to that
    // deal is lost. The stop that failed sets is cleared again by readFirst, so the failure here
    // only raises readFailed.
    if (m_store && id && failed(m_store->position(m_view, *id, row)))
        row = -1;
    // The table keeps at least as many rows as were shown before, and never fewer than a page.
    // With 700 rows shown it reads 700 again; with 10 shown it reads 256.
    readFirst(std::max<std::int64_t>(std::int64_t(m_rows.size()), pageSize), row);
    endResetModel();
}

void DealsTable::readFirst(std::int64_t rows, std::int64_t through)
{
    m_rows.clear();
    // The mark is cleared so that paging starts again from the view's first deal.
    m_mark.reset();
    m_total = 0;
    m_stopped = false;
    if (!m_store)
        return;
    // If the count fails, the table is left empty with a total of 0, so canFetchMore says no.
    if (failed(m_store->count(m_view, m_total))) {
        m_total = 0;
        return;
    }
    // The rows shown before, and a page past the deal to show.
    const std::int64_t wanted = std::max(rows, through + pageSize);
    std::vector<StoredDeal> page;
    // If the page fails, the rows stay empty and the total keeps its count. failed has set
    // m_stopped, so no more rows are fetched until the next reload.
    if (!failed(m_store->page(m_view, m_mark, wanted, page)))
        m_rows = std::move(page);
}

bool DealsTable::failed(const LedgerError &e)
{
    // Returns whether the error failed. A failure also stops fetching and tells the window through
    // readFailed.
    if (!e.failed())
        return false;
    m_stopped = true;
    Q_EMIT readFailed(e);
    return true;
}

const StoredDeal *DealsTable::dealAt(int row) const
{
    // Only rows already fetched have a deal; rows beyond them, though counted in m_total, give
    // null.
    if (row < 0 || row >= int(m_rows.size()))
        return nullptr;
    return &m_rows[std::size_t(row)];
}

const StoredDeal *DealsTable::find(std::int64_t id) const
{
    const int row = rowOf(id);
    return row < 0 ? nullptr : &m_rows[std::size_t(row)];
}

int DealsTable::rowOf(std::int64_t id) const
{
    // This is a linear search of the fetched rows alone. A deal in the ledger that has not been
    // fetched yet gives -1.
    const auto found = std::find_if(
        m_rows.begin(), m_rows.end(), [id](const StoredDeal &d) { return d.id == id; });
    return found == m_rows.end() ? -1 : int(found - m_rows.begin());
}

int DealsTable::rowCount(const QModelIndex &parent) const
{
    // The table is flat: no item has child rows, so any valid parent has none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int DealsTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns;
}

QString DealsTable::text(const StoredDeal &stored, int column) const
{
    const Deal &d = stored.deal;
    // A column outside DealColumn matches no case and gives an empty text.
    switch (DealColumn(column)) {
    case DealColumn::Date:
        return shownDate(d.date);
    case DealColumn::Security:
        return d.security;
    case DealColumn::Action:
        return d.action == DealAction::Buy ? QStringLiteral("Buy") : QStringLiteral("Sell");
    case DealColumn::Units:
        return shownUnits(d.units);
    case DealColumn::Price:
        return shownPrice(d.price, m_currency);
    case DealColumn::Commission:
        return shownAmount(d.fees.commission, m_currency);
    case DealColumn::StampDuty:
        return shownAmount(d.fees.stampDuty, m_currency);
    case DealColumn::Levy:
        return shownAmount(d.fees.levy, m_currency);
    case DealColumn::Amount:
        return shownAmount(amountOf(d), m_currency);
    }
    return QString();
}

QVariant DealsTable::data(const QModelIndex &index, int role) const
{
    const StoredDeal *deal = index.isValid() ? dealAt(index.row()) : nullptr;
    if (!deal)
        return {};
    if (role == Qt::DisplayRole)
        return text(*deal, index.column());
    if (role == Qt::TextAlignmentRole) {
        const auto column = DealColumn(index.column());
        // Figures line up to the right; the date, the security and the action line up to the left.
        const bool figure = column != DealColumn::Date && column != DealColumn::Security
            && column != DealColumn::Action;
        return QVariant::fromValue(
            figure ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

QVariant DealsTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections outside the columns go to the base class. Horizontal headers
    // give text for the display role only.
    if (orientation != Qt::Horizontal || section < 0 || section >= columns)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(headers[std::size_t(section)]);
    return {};
}

void DealsTable::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columns)
        return;
    // A sort keeps the security filter and changes only the column and the direction. Asking again
    // for the order already in use reads nothing.
    const DealView view { DealColumn(column), order == Qt::DescendingOrder, m_view.security };
    if (view == m_view)
        return;
    m_view = view;
    reload();
}

bool DealsTable::canFetchMore(const QModelIndex &parent) const
{
    // The view may fetch more while fewer rows are held than counted, unless a read has failed
    // since the last reload.
    return !parent.isValid() && !m_stopped && std::int64_t(m_rows.size()) < m_total;
}

void DealsTable::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    std::vector<StoredDeal> page;
    // The page works on a copy of the mark, and the copy is kept only once a page has arrived. A
    // failed read leaves m_mark where it was.
    std::optional<ViewMark> mark = m_mark;
    // An empty page while the count says more should follow would otherwise have the view ask
    // again without end.
    if (failed(m_store->page(m_view, mark, pageSize, page)) || page.empty()) {
        // Fewer deals than counted: another program took some away.
        m_stopped = true;
        return;
    }
    m_mark = mark;
    const int first = int(m_rows.size());
    // New rows go at the end. With 256 rows held and a full page, the rows added are 256 to 511.
    beginInsertRows(QModelIndex(), first, first + int(page.size()) - 1);
    m_rows.insert(
        m_rows.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
    endInsertRows();
}

} // namespace tarnwick
