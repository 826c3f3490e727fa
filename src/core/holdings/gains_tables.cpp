// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/gains_tables.h"

#include "core/holdings/shown_figures.h"

#include <array>

namespace tarnwick {

namespace {

// Each array is sized by its table's Columns enumerator, and headerData indexes it by column, so
// the names must follow the enum's order.
const std::array<const char *, TaxYearsTable::Columns> yearHeaders { "Tax year", "Disposals",
    "Proceeds", "Costs", "Gains", "Losses", "Net gain", "Exempt amount", "Taxable gain", "Notes" };
const std::array<const char *, DisposalsTable::Columns> disposalHeaders { "Date", "Security",
    "Units", "Proceeds", "Costs", "Gain", "Matched by", "Notes" };

// Only the display role has a header text; every other role gets an empty value.
QVariant header(const char *text, int role)
{
    return role == Qt::DisplayRole ? QVariant(QString::fromLatin1(text)) : QVariant();
}

// Words line up to the left and figures to the right.
QVariant aligned(bool words)
{
    return QVariant::fromValue(
        words ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

TaxYearsTable::TaxYearsTable(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void TaxYearsTable::show(const std::vector<TaxYearSummary> &years, Currency currency)
{
    beginResetModel();
    // The years are copied in reverse, so the last year given becomes row 0.
    m_years.assign(years.rbegin(), years.rend());
    m_currency = currency;
    endResetModel();
}

int TaxYearsTable::yearAt(int row) const
{
    // A row outside the table gives 0, so yearAt(0) on an empty table gives 0.
    return row >= 0 && row < int(m_years.size()) ? m_years[std::size_t(row)].gains.totals.year : 0;
}

int TaxYearsTable::rowOf(int year) const
{
    // Returns the first row whose year matches.
    for (std::size_t r = 0; r < m_years.size(); ++r) {
        if (m_years[r].gains.totals.year == year)
            return int(r);
    }
    return -1;
}

QString TaxYearsTable::text(int row, int column) const
{
    if (row < 0 || row >= int(m_years.size()))
        return QString();
    const TaxYearSummary &s = m_years[std::size_t(row)];
    const TaxYearTotals &t = s.gains.totals;
    switch (Column(column)) {
    case Year:
        return taxYearText(t.year);
    case Disposals:
        return QString::number(t.disposals);
    case Proceeds:
        return shownAmount(t.proceeds, m_currency);
    case Costs:
        return shownAmount(t.costs, m_currency);
    case Gains:
        return shownAmount(t.gains, m_currency);
    case Losses:
        return shownAmount(t.losses, m_currency);
    case NetGain:
        return shownAmount(t.netGain(), m_currency);
    case ExemptAmount:
        // A year with no table of rates shows no exempt amount and no taxable gain.
        return s.table ? shownAmount(s.table->annualExemptAmount, m_currency) : QString();
    case TaxableGain:
        return s.table ? shownAmount(s.taxableGain, m_currency) : QString();
    case Notes:
        // Unmatched disposals are left out of the totals; the note says how many, as one or many.
        if (t.failed == 1)
            return QStringLiteral("1 disposal could not be matched and is not counted");
        if (t.failed > 1)
            return QStringLiteral("%1 disposals could not be matched and are not counted")
                .arg(t.failed);
        return QString();
    // Columns is the number of columns, not a column of its own.
    case Columns:
        break;
    }
    return QString();
}

int TaxYearsTable::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_years.size());
}

int TaxYearsTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant TaxYearsTable::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return text(index.row(), index.column());
    // Only the year and the notes are words; every other column lines up as a figure.
    if (role == Qt::TextAlignmentRole)
        return aligned(index.column() == Year || index.column() == Notes);
    return {};
}

QVariant TaxYearsTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= Columns)
        return QAbstractTableModel::headerData(section, orientation, role);
    return header(yearHeaders[std::size_t(section)], role);
}

DisposalsTable::DisposalsTable(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void DisposalsTable::show(SharedFigures figures, int year, Currency currency)
{
    beginResetModel();
    // The figures are kept only when they were matched. Holding the shared pointer keeps the
    // disposals alive, so the pointers that disposalAt gives out stay valid while these rows are
    // shown.
    m_figures = figures && figures->matched ? std::move(figures) : nullptr;
    m_currency = currency;
    // Each row is an index into the matching's disposals for the chosen year; with no figures
    // there are no rows.
    m_rows = m_figures ? disposalsOfYear(m_figures->matched->matching, year)
                       : std::vector<std::size_t>();
    endResetModel();
}

const Disposal *DisposalsTable::disposalAt(int row) const
{
    if (!m_figures || row < 0 || row >= int(m_rows.size()))
        return nullptr;
    // The pointer points into the figures held here and stays good until the next show.
    return &m_figures->matched->matching.disposals[m_rows[std::size_t(row)]];
}

QString DisposalsTable::text(int row, int column) const
{
    const Disposal *d = disposalAt(row);
    if (!d)
        return QString();
    // An unmatched disposal shows its date, security and units, and a note of why; its figures
    // stay blank.
    const bool matched = d->outcome == DisposalOutcome::Matched;
    switch (Column(column)) {
    case Date:
        return shownDate(QDate::fromJulianDay(d->day));
    case Security:
        return m_figures->matched->matching.securities.at(d->security);
    case Units:
        return shownUnits(d->units);
    case Proceeds:
        return matched ? shownAmount(d->proceeds, m_currency) : QString();
    case Costs:
        return matched ? shownAmount(d->costs, m_currency) : QString();
    case Gain:
        return matched ? shownAmount(d->gain, m_currency) : QString();
    case MatchedBy: {
        if (!matched)
            return QString();
        // Each rule that matched any units adds its share, in the order same day, 30 days, pool,
        // joined by commas; a rule that matched none is left out.
        QStringList rules;
        if (d->sameDayUnits > 0)
            rules.append(QStringLiteral("same day %1").arg(shownUnits(d->sameDayUnits)));
        if (d->thirtyDayUnits > 0)
            rules.append(QStringLiteral("30 days %1").arg(shownUnits(d->thirtyDayUnits)));
        if (d->poolUnits > 0)
            rules.append(QStringLiteral("pool %1").arg(shownUnits(d->poolUnits)));
        return rules.join(QStringLiteral(", "));
    }
    case Notes:
        return matched ? QString() : disposalProblem(m_figures->matched->matching, *d);
    case Columns:
        break;
    }
    return QString();
}

int DisposalsTable::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int DisposalsTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant DisposalsTable::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return text(index.row(), index.column());
    // The Notes cells also give their text as a tooltip; no other column does.
    if (role == Qt::ToolTipRole && index.column() == Notes)
        return text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        const int c = index.column();
        return aligned(c == Date || c == Security || c == MatchedBy || c == Notes);
    }
    return {};
}

QVariant DisposalsTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= Columns)
        return QAbstractTableModel::headerData(section, orientation, role);
    return header(disposalHeaders[std::size_t(section)], role);
}

} // namespace tarnwick
