// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/sale_plan.h"

#include "core/holdings/disposal_working.h"
#include "core/holdings/shown_figures.h"
#include "core/ledger/ledger_csv.h"

#include <algorithm>

namespace tarnwick {

namespace {

QString sentence(QString reason)
{
    if (!reason.isEmpty())
        reason[0] = reason[0].toUpper();
    return reason;
}

// The days after a disposal in which a purchase is matched with it.
constexpr qint64 thirtyDays = 30;

} // namespace

SalePlan::SalePlan(const QString &security, Millionths held, const QDate &day)
    : m_security(security)
    , m_units(unitsText(held))
    , m_date(day)
{
    // The units start as what is held and the price empty, so the first update asks for both
    // without yet naming a price error.
    update();
}

void SalePlan::setUnits(const QString &text)
{
    m_units = text;
    update();
}

void SalePlan::setPrice(const QString &text)
{
    m_price = text;
    // Once the price has been typed in, even emptying it again earns a message.
    m_priceTouched = true;
    update();
}

void SalePlan::setDate(const QDate &date)
{
    m_date = date;
    update();
}

void SalePlan::setSchedule(const FeeSchedule &schedule)
{
    m_schedule = schedule.deal;
    m_currency = schedule.currency;
    update();
}

void SalePlan::setLedger(const DealBook &book)
{
    m_ledger = book;
    update();
}

QString SalePlan::message(Field field) const
{
    switch (field) {
    case Field::Units:
        return m_unitsMessage;
    case Field::Price:
        return m_priceMessage;
    case Field::Date:
        break;
    }
    return QString();
}

QString SalePlan::thirtyDayText() const
{
    if (!m_figures)
        return QString();
    return QStringLiteral("Buying %1 again on or before %2 would be matched with this sale "
                          "instead of the pool")
        .arg(m_security, shownDate(m_figures->rebuyUntil));
}

// Every setter reruns the whole plan; clearing first means a step that fails leaves no figures
// from an earlier input.
void SalePlan::update()
{
    m_unitsMessage.clear();
    m_priceMessage.clear();
    m_deal.reset();
    m_figures.reset();
    m_lines.clear();

    QString reason;
    const auto units = readUnits(m_units, reason);
    if (!units)
        m_unitsMessage = sentence(reason);
    const auto price = readPrice(m_price, reason);
    // An empty price nobody has touched yet gets no message, only the prompt below.
    if (!price && (!m_price.isEmpty() || m_priceTouched))
        m_priceMessage = sentence(reason);
    if (!units || !price) {
        m_lines.append(QStringLiteral("Type the units and the price of the sale to see what it "
                                      "brings and its gain."));
        return;
    }
    const auto value = dealValue(*units, *price);
    if (!value) {
        // Only the message is set here; unlike the other failures, no line is added.
        m_priceMessage
            = QStringLiteral("The value (units times price) is more than 10000000000000");
        return;
    }
    // The schedule holds either a deal schedule or the text of why it cannot give one.
    const auto *schedule = std::get_if<DealFeeSchedule>(&m_schedule);
    if (!schedule) {
        m_lines.append(QStringLiteral("The fee schedule cannot work out the sale's fees: %1")
                           .arg(std::get<QString>(m_schedule)));
        return;
    }
    QString tooLarge;
    const auto fees = schedule->fees(DealAction::Sell, *value, &tooLarge);
    if (!fees) {
        m_lines.append(QStringLiteral("The %1 the fee schedule gives is more than 10000000000000")
                           .arg(tooLarge));
        return;
    }
    m_deal = Deal { m_date, m_security, DealAction::Sell, *units, *price, *fees };

    // The planned sale is added to a copy, so the matching sees it while m_ledger stays as the
    // ledger holds it.
    DealBook book = m_ledger;
    const int security = book.securityIndex(m_security);
    const std::int64_t day = m_date.toJulianDay();
    const auto &entries = m_ledger.entries();
    // Looked for in m_ledger, before the planned sale is added. The copy shares its numbering, so
    // the index read from the copy also fits m_ledger's entries. A sale the same day is matched as
    // one disposal with this one.
    const bool sameDaySale = std::any_of(entries.begin(), entries.end(), [&](const auto &e) {
        return e.security == security && e.day == day && e.action == DealAction::Sell;
    });
    book.add(*m_deal);
    const Matching matching = matchDeals(book);
    const auto found = std::find_if(matching.disposals.begin(), matching.disposals.end(),
        [&](const Disposal &d) { return d.security == security && d.day == day; });
    if (found == matching.disposals.end())
        return; // every sale is a disposal: not reached
    const Disposal &d = *found;
    if (d.outcome != DisposalOutcome::Matched) {
        m_lines.append(sentence(disposalProblem(matching, d)) + QLatin1Char('.'));
        return;
    }

    Figures f;
    f.proceeds = d.proceeds;
    f.saleFees = d.disposalCosts;
    // costs includes the sale's fees, which are shown on their own, so they are taken out here.
    f.allowableCost = d.costs - d.disposalCosts;
    f.gain = d.gain;
    f.taxYear = taxYearOf(m_date);
    f.poolUnitsAfter = d.poolUnitsAfter;
    f.poolCostAfter = d.poolCostAfter;
    // Thirty days on from the sale date: a sale on 2024-04-06 gives 2024-05-06.
    f.rebuyUntil = m_date.addDays(thirtyDays);
    f.sameDaySale = sameDaySale;
    m_figures = f;

    const auto amount = [this](Pennies p) { return shownAmount(p, m_currency); };
    if (sameDaySale)
        m_lines.append(QStringLiteral("The ledger holds a sale of %1 on %2 already: the two are "
                                      "one disposal, and these are its figures.")
                           .arg(m_security, shownDate(m_date)));
    m_lines.append(
        QStringLiteral("Proceeds: %1, less the sale's fees %2: %3 after fees.")
            .arg(amount(f.proceeds), amount(f.saleFees), amount(f.proceeds - f.saleFees)));
    QStringList parts;
    // A disposal's parts lie together in matching.parts, from firstPart for partCount entries.
    for (std::size_t p = d.firstPart; p < d.firstPart + d.partCount; ++p) {
        const MatchPart &part = matching.parts[p];
        const QString partUnits = shownUnits(part.units);
        switch (part.rule) {
        case MatchRule::SameDay:
            parts.append(QStringLiteral("%1 units bought the same day").arg(partUnits));
            break;
        case MatchRule::ThirtyDays:
            parts.append(QStringLiteral("%1 units bought on %2")
                             .arg(partUnits, shownDate(QDate::fromJulianDay(part.acquisitionDay))));
            break;
        case MatchRule::Pool:
            parts.append(QStringLiteral("%1 units from the Section 104 pool").arg(partUnits));
            break;
        }
    }
    m_lines.append(QStringLiteral("Allowable cost by the matching rules: %1 (%2).")
                       .arg(amount(f.allowableCost), parts.join(QStringLiteral("; "))));
    m_lines.append(gainText(f.gain, m_currency) + QLatin1Char('.'));
    m_lines.append(QStringLiteral("Tax year: %1.").arg(taxYearText(f.taxYear)));
    m_lines.append(QStringLiteral("The pool after the sale: %1 units costing %2.")
                       .arg(shownUnits(f.poolUnitsAfter), amount(f.poolCostAfter)));
    // The last line repeats the thirty-day note, which m_figures makes non-empty at this point.
    m_lines.append(thirtyDayText());
}

} // namespace tarnwick
