// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/types.h"
#include "core/ledger/ledger_store.h"

#include <QAbstractTableModel>

#include <memory>
#include <optional>
#include <vector>

namespace tarnwick {

// The Deals tab's table: the deals of the ledger file, newest first, a page
// at a time as the view scrolls to them (canFetchMore and fetchMore). A
// click on a column header orders them by it, and a security narrows them:
// the database does both (LedgerStore::page), so the table never holds
// more rows than were shown.
class DealsTable final : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The table's columns, in the order of DealColumn.
    static constexpr int columns = 9;
    static constexpr std::int64_t pageSize = 256;

    explicit DealsTable(QObject *parent = nullptr);

    // The ledger it shows; none shows nothing.
    void setStore(std::shared_ptr<LedgerStore> store);
    void setCurrency(Currency currency);
    // The deals of one security, or (none) of all.
    void setSecurity(const std::optional<QString> &security);
    const DealView &view() const { return m_view; }

    // Reads the first rows again after a change, at least as many as were
    // shown and far enough to show the deal id when the view shows it.
    void reload(std::optional<std::int64_t> id = std::nullopt);
    // The deal of a row fetched; null for any other row.
    const StoredDeal *dealAt(int row) const;
    // A deal fetched, by its id; null when none is.
    const StoredDeal *find(std::int64_t id) const;
    // The row of a deal fetched; -1 when none is.
    int rowOf(std::int64_t id) const;
    // The number of deals the view holds, fetched or not.
    std::int64_t total() const { return m_total; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // The text of a cell, as shown.
    QString text(const StoredDeal &deal, int column) const;

Q_SIGNALS:
    // The ledger could not be read further; the rows read stay.
    void readFailed(const LedgerError &error);

private:
    // The first rows of the view, at least `rows` of them (and the count).
    void readFirst(std::int64_t rows, std::int64_t through);
    bool failed(const LedgerError &e);

    std::shared_ptr<LedgerStore> m_store;
    Currency m_currency = Currency::None;
    DealView m_view { DealColumn::Date, true, std::nullopt };
    std::vector<StoredDeal> m_rows;
    std::optional<ViewMark> m_mark;
    std::int64_t m_total = 0;
    bool m_stopped = false; // a read failed: no more rows until the next reload
};

} // namespace tarnwick
