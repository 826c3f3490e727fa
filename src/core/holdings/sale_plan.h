// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/deal_fees.h"
#include "core/calc/fee_schedule.h"
#include "core/calc/types.h"
#include "core/ledger/matching.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace tarnwick {

// "Plan a sale...": a sale of a holding worked out before anything is
// recorded, by the same matching as the ledger's, on the ledger's deals of
// that security with the planned sale among them. Its fees come from the
// fee panel's schedule.
class SalePlan
{
public:
    enum class Field { Units, Price, Date };

    // What the plan works out.
    struct Figures
    {
        Pennies proceeds = 0; // the value of the sale (of the day's sales, with others)
        Pennies saleFees = 0; // its commission and levy
        Pennies allowableCost = 0; // by the matching rules
        Pennies gain = 0; // negative for a loss
        int taxYear = 0;
        Millionths poolUnitsAfter = 0;
        Pennies poolCostAfter = 0;
        // The last day of the 30 days in which buying again is matched with
        // this sale instead of the pool.
        QDate rebuyUntil;
        // The ledger holds a sale of the security on the same day: the two
        // are one disposal, and the figures are theirs.
        bool sameDaySale = false;
    };

    // A sale of every unit held of security, on day.
    SalePlan(const QString &security, Millionths held, const QDate &day);

    void setUnits(const QString &text);
    void setPrice(const QString &text);
    void setDate(const QDate &date);
    void setSchedule(const FeeSchedule &schedule);
    // The ledger's deals of the security (a book of that security alone).
    void setLedger(const DealBook &book);

    const QString &security() const { return m_security; }
    const QString &units() const { return m_units; }
    const QString &price() const { return m_price; }
    const QDate &date() const { return m_date; }
    // Why a box cannot be read, beside it; empty when it can.
    QString message(Field field) const;
    // The sale can be recorded: its figures are worked out.
    bool valid() const { return m_figures.has_value(); }
    // The sale "Record" adds, with its fees from the schedule.
    const std::optional<Deal> &deal() const { return m_deal; }
    const std::optional<Figures> &figures() const { return m_figures; }
    // The plan in words and figures, line by line; why there are no figures
    // when there are none.
    const QStringList &lines() const { return m_lines; }
    // "Buying S again on or before DATE would be matched with this sale
    // instead of the pool"; empty without figures.
    QString thirtyDayText() const;

private:
    void update();

    QString m_security;
    QString m_units;
    QString m_price;
    QDate m_date;
    Currency m_currency = Currency::None;
    ScheduleReading m_schedule = QString();
    DealBook m_ledger;
    bool m_priceTouched = false;

    QString m_unitsMessage;
    QString m_priceMessage;
    std::optional<Deal> m_deal;
    std::optional<Figures> m_figures;
    QStringList m_lines;
};

} // namespace tarnwick
