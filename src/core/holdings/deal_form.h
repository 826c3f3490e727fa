// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/deal_fees.h"
#include "core/calc/fee_schedule.h"
#include "core/calc/types.h"
#include "core/ledger/deal.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <variant>

namespace tarnwick {

// The form of "Add deal..." and "Edit...": what each box holds as typed,
// why a box cannot be read (for the line beside it), the fees left to the
// schedule worked out live from the fee panel's schedule, and the deal it
// records once every box can be read. Nothing is recorded before then.
class DealForm
{
public:
    enum class Field { Date, Security, Action, Units, Price, Commission, StampDuty, Levy };

    // A new deal: dated day, a buy, every fee from the schedule.
    static DealForm blank(const QDate &day);
    // A recorded deal: its fees as recorded, typed, so that they stay what
    // they are unless the user hands one back to the schedule.
    static DealForm of(const Deal &deal);

    void setDate(const QDate &date);
    void setSecurity(const QString &text);
    void setAction(DealAction action);
    void setUnits(const QString &text);
    void setPrice(const QString &text);
    void setFeeText(FeeKind fee, const QString &text);
    // A fee from the schedule, or typed from the contract note; a fee given
    // back to the user's hand starts from the figure it showed.
    void setFromSchedule(FeeKind fee, bool fromSchedule);
    // The fee panel's schedule, which works out the fees left to it.
    void setSchedule(const FeeSchedule &schedule);

    const QDate &date() const { return m_date; }
    const QString &security() const { return m_security; }
    DealAction action() const { return m_action; }
    const QString &units() const { return m_units; }
    const QString &price() const { return m_price; }
    bool fromSchedule(FeeKind fee) const { return m_fees[index(fee)].fromSchedule; }
    // What a fee's box shows: the text typed, or the fee the schedule gives
    // ("12.35"), empty while the units or the price cannot be read.
    QString feeText(FeeKind fee) const;

    // Why a field cannot be read, beside it; empty when it can. A box left
    // empty says so once it has been typed in.
    QString message(Field field) const;
    // Every box can be read: Save may record the deal.
    bool valid() const { return m_deal.has_value(); }
    const std::optional<Deal> &deal() const { return m_deal; }

private:
    struct FeeBox
    {
        bool fromSchedule = true;
        QString text;
    };
    static std::size_t index(FeeKind fee) { return static_cast<std::size_t>(fee); }
    static std::size_t index(Field field) { return static_cast<std::size_t>(field); }
    void touch(Field field) { m_touched[index(field)] = true; }
    void update();

    QDate m_date;
    QString m_security;
    DealAction m_action = DealAction::Buy;
    QString m_units;
    QString m_price;
    std::array<FeeBox, 3> m_fees;
    ScheduleReading m_schedule = QString();

    std::array<bool, 8> m_touched {};
    std::array<QString, 8> m_messages;
    std::array<std::optional<Pennies>, 3> m_worked; // the schedule's fees, while readable
    std::optional<Deal> m_deal;
};

} // namespace tarnwick
