// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/holdings/ledger_figures.h"
#include "core/holdings/sale_plan.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QHash>

#include <optional>
#include <vector>

namespace tarnwick {

// The Holdings tab's table: one row a security held, with its units, pool
// cost, average cost (fees included), exact break-even for selling every
// unit, and a "Price now" cell the user types in, which gives the value of
// selling every unit at that price after the sale's fees and the gain if
// sold now (a sale today, planned by the matching as "Plan a sale..."
// plans it). The prices typed stay with their security across changes of
// the ledger. It holds the figures it shows, whoever else lets them go.
class HoldingsTable final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        Security,
        Units,
        PoolCost,
        AverageCost,
        BreakEven,
        PriceNow,
        ValueNow,
        GainNow,
        Notes,
        Columns
    };

    explicit HoldingsTable(QObject *parent = nullptr);

    // The holdings of the figures (none: no rows), under the schedule they
    // were worked out with, today.
    void show(SharedFigures figures, const QDate &today);

    const HoldingFigures *holdingAt(int row) const;
    QString securityAt(int row) const;
    // The holding of a security; null when it is not held.
    const HoldingFigures *holdingOf(const QString &security) const;
    // The price typed for a security; empty when none.
    QString priceNow(const QString &security) const { return m_priceNow.value(security); }
    // Types a row's price, as the cell's editor does.
    bool setPriceNow(int row, const QString &text);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text of a cell, as shown.
    QString text(int row, int column) const;

private:
    // The plan of selling every unit of a row at its price now, today.
    std::optional<SalePlan> planOf(std::size_t row) const;

    SharedFigures m_figures;
    QDate m_today;
    std::vector<std::optional<SalePlan>> m_plans;
    QHash<QString, QString> m_priceNow;
};

} // namespace tarnwick
