// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/types.h"
#include "core/holdings/ledger_figures.h"

#include <QAbstractTableModel>

#include <vector>

namespace tarnwick {

// The Gains tab's list of tax years, newest first: each year's disposals,
// proceeds, costs, gains, losses and net gain, as --gains-summary gives
// them, and the exempt amount and the taxable gain of its tax (the figures
// of the chart beside it).
class TaxYearsTable final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        Year,
        Disposals,
        Proceeds,
        Costs,
        Gains,
        Losses,
        NetGain,
        ExemptAmount,
        TaxableGain,
        Notes,
        Columns
    };

    explicit TaxYearsTable(QObject *parent = nullptr);

    void show(const std::vector<TaxYearSummary> &years, Currency currency);
    // The year of a row (2024 for 2024-25); 0 for no row.
    int yearAt(int row) const;
    // The row of a year; -1 when it has none.
    int rowOf(int year) const;
    QString text(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<TaxYearSummary> m_years; // newest first
    Currency m_currency = Currency::None;
};

// The disposals of the chosen tax year, in date order: the units, the
// proceeds, the costs and the gain of each, and the rules that matched it.
// It holds the figures it shows, whoever else lets them go.
class DisposalsTable final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Date, Security, Units, Proceeds, Costs, Gain, MatchedBy, Notes, Columns };

    explicit DisposalsTable(QObject *parent = nullptr);

    // The disposals of a year of the figures (none: no rows).
    void show(SharedFigures figures, int year, Currency currency);
    const Disposal *disposalAt(int row) const;
    QString text(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    SharedFigures m_figures;
    std::vector<std::size_t> m_rows; // into the matching's disposals
    Currency m_currency = Currency::None;
};

} // namespace tarnwick
