// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/deal_form.h"

#include "core/ledger/ledger_csv.h"

namespace tarnwick {

namespace {

// Keeps what the deal form's boxes hold and derives everything else from it on each change. Each
// setter stores its value, marks that box as touched where the box can be left empty, and calls
// update. update clears every message, worked fee and the deal, then reads the boxes in order:
// security, units and price, their value, the typed fees, and then the fees left to the schedule,
// worked out from that value. The deal exists only when all of these read and the date is valid.
// The fee names here are in FeeKind order and are used both in messages and to match the
// schedule's too-large fee.
constexpr std::array<const char *, 3> feeNames { "commission", "stamp duty", "levy" };

// This needs Commission, StampDuty and Levy to follow each other in Field in FeeKind order;
// FeeKind 1, for example, gives Commission + 1, which is StampDuty.
DealForm::Field fieldOf(FeeKind fee)
{
    return static_cast<DealForm::Field>(
        static_cast<int>(DealForm::Field::Commission) + static_cast<int>(fee));
}

// A reason as the line beside its box gives it: a sentence.
QString sentence(QString reason)
{
    // Only the first character is raised; an empty reason stays empty.
    if (!reason.isEmpty())
        reason[0] = reason[0].toUpper();
    return reason;
}

} // namespace

// No box is touched, so the empty boxes give no message until typed in; every fee starts out left
// to the schedule.
DealForm DealForm::blank(const QDate &day)
{
    DealForm form;
    form.m_date = day;
    form.update();
    return form;
}

// Every fee is loaded as typed (fromSchedule false), so a later schedule change cannot alter a
// recorded fee.
DealForm DealForm::of(const Deal &deal)
{
    DealForm form;
    form.m_date = deal.date;
    form.m_security = deal.security;
    form.m_action = deal.action;
    form.m_units = unitsText(deal.units);
    form.m_price = unitsText(deal.price);
    const Pennies fees[3] = { deal.fees.commission, deal.fees.stampDuty, deal.fees.levy };
    for (std::size_t i = 0; i < 3; ++i)
        form.m_fees[i] = FeeBox { false, amountText(fees[i]) };
    form.update();
    return form;
}

void DealForm::setDate(const QDate &date)
{
    m_date = date;
    touch(Field::Date);
    update();
}

void DealForm::setSecurity(const QString &text)
{
    m_security = text;
    touch(Field::Security);
    update();
}

// There is no touch, because the action has no empty state, but update still runs since the
// schedule's fees depend on the action.
void DealForm::setAction(DealAction action)
{
    m_action = action;
    update();
}

void DealForm::setUnits(const QString &text)
{
    m_units = text;
    touch(Field::Units);
    update();
}

void DealForm::setPrice(const QString &text)
{
    m_price = text;
    touch(Field::Price);
    update();
}

void DealForm::setFeeText(FeeKind fee, const QString &text)
{
    m_fees[index(fee)].text = text;
    touch(fieldOf(fee));
    update();
}

void DealForm::setFromSchedule(FeeKind fee, bool fromSchedule)
{
    FeeBox &box = m_fees[index(fee)];
    if (box.fromSchedule == fromSchedule)
        return;
    // Taking a fee from the schedule into the user's hand copies the worked figure into an empty
    // box, so the box keeps showing, say, "12.35" instead of going blank. Text already typed there
    // is kept.
    if (!fromSchedule && box.text.isEmpty() && m_worked[index(fee)])
        box.text = amountText(*m_worked[index(fee)]);
    box.fromSchedule = fromSchedule;
    update();
}

void DealForm::setSchedule(const FeeSchedule &schedule)
{
    m_schedule = schedule.deal;
    update();
}

QString DealForm::feeText(FeeKind fee) const
{
    const FeeBox &box = m_fees[index(fee)];
    if (!box.fromSchedule)
        return box.text;
    const auto &worked = m_worked[index(fee)];
    // A scheduled fee shows empty whenever update could not work it out.
    return worked ? amountText(*worked) : QString();
}

QString DealForm::message(Field field) const
{
    return m_messages[index(field)];
}

void DealForm::update()
{
    for (QString &m : m_messages)
        m.clear();
    m_worked.fill(std::nullopt);
    m_deal.reset();

    // A box left empty is not yet an error: it says so once typed in.
    const auto say = [&](Field field, const QString &text, const QString &reason) {
        // An empty, untouched box stays silent; any text, or any touch, lets the reason show.
        if (!text.isEmpty() || m_touched[index(field)])
            m_messages[index(field)] = sentence(reason);
    };
    QString reason;
    std::optional<QString> security = readSecurity(m_security, reason);
    if (!security)
        say(Field::Security, m_security, reason);
    const std::optional<Millionths> units = readUnits(m_units, reason);
    if (!units)
        say(Field::Units, m_units, reason);
    const std::optional<Millionths> price = readPrice(m_price, reason);
    if (!price)
        say(Field::Price, m_price, reason);
    std::optional<Pennies> value;
    if (units && price) {
        value = dealValue(*units, *price);
        // The value is reported on the price line, because both parts read and only their product
        // is out of range.
        if (!value)
            m_messages[index(Field::Price)]
                = QStringLiteral("The value (units times price) is more than 10000000000000");
    }

    bool feesRead = true;
    std::array<std::optional<Pennies>, 3> fees;
    bool anyFromSchedule = false;
    for (std::size_t i = 0; i < 3; ++i) {
        const FeeBox &box = m_fees[i];
        const Field field = fieldOf(FeeKind(i));
        if (box.fromSchedule) {
            anyFromSchedule = true;
            continue;
        }
        if (box.text.isEmpty()) {
            feesRead = false;
            say(field, box.text,
                QStringLiteral("%1 is empty: type it from the contract note, or take it from "
                               "the schedule")
                    .arg(QLatin1String(feeNames[i])));
            continue;
        }
        // A typed fee that cannot be read is reported at once, not through say, even if its box
        // was never touched.
        fees[i] = readFee(box.text, feeNames[i], reason);
        if (!fees[i]) {
            feesRead = false;
            m_messages[index(field)] = sentence(reason);
        }
    }
    // Scheduled fees need the value. Without one (units or price unreadable), they stay unworked,
    // feesRead turns false, and their boxes show empty.
    if (anyFromSchedule && value) {
        const auto *schedule = std::get_if<DealFeeSchedule>(&m_schedule);
        QString tooLarge;
        // m_schedule holds either a DealFeeSchedule or the reason text it could not be read. fees
        // gives nothing when a fee is too large, and names that fee in tooLarge.
        const auto worked = schedule ? schedule->fees(m_action, *value, &tooLarge) : std::nullopt;
        for (std::size_t i = 0; i < 3; ++i) {
            if (!m_fees[i].fromSchedule)
                continue;
            const Field field = fieldOf(FeeKind(i));
            if (!schedule) {
                m_messages[index(field)] = QStringLiteral("The fee schedule cannot work it out: %1")
                                               .arg(std::get<QString>(m_schedule));
            } else if (!worked) {
                // The schedule names stamp duty "stamp_duty", so index 1 is matched by that name
                // and the others by feeNames. Only the named fee's line gets the message.
                if (tooLarge == QLatin1String(i == 1 ? "stamp_duty" : feeNames[i]))
                    m_messages[index(field)]
                        = QStringLiteral("The %1 the fee schedule gives is more than "
                                         "10000000000000")
                              .arg(QLatin1String(feeNames[i]));
            } else {
                const Pennies f[3] = { worked->commission, worked->stampDuty, worked->levy };
                m_worked[i] = f[i];
                fees[i] = f[i];
            }
        }
        // All or nothing: one fee that is too large leaves the whole form without a deal.
        feesRead = feesRead && worked.has_value();
    } else if (anyFromSchedule) {
        feesRead = false;
    }

    // Here each fees entry is set: the typed fees were read and the scheduled ones were worked. An
    // invalid date blocks the deal without a message of its own.
    if (security && units && price && value && feesRead && m_date.isValid())
        m_deal = Deal { m_date, *security, m_action, *units, *price,
            DealFees { *fees[0], *fees[1], *fees[2] } };
}

} // namespace tarnwick
