// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/disposal_working.h"

#include "core/holdings/shown_figures.h"

namespace tarnwick {

namespace {

// "gain £329.33" or "loss £100.00": a loss by its size.
QString outcome(Pennies gain, Currency currency)
{
    // A negative gain is shown as a loss of its size: -10,000 pennies becomes "loss" with 10,000
    // pennies shown.
    return gain < 0 ? QStringLiteral("loss %1").arg(shownAmount(-gain, currency))
                    : QStringLiteral("gain %1").arg(shownAmount(gain, currency));
}

} // namespace

QString gainText(Pennies gain, Currency currency)
{
    // Works as outcome does, but with a capital and a colon, for a line of its own.
    return gain < 0 ? QStringLiteral("Loss: %1").arg(shownAmount(-gain, currency))
                    : QStringLiteral("Gain: %1").arg(shownAmount(gain, currency));
}

QStringList disposalWorking(const Matching &matching, const Disposal &d, Currency currency)
{
    const auto amount = [currency](Pennies p) { return shownAmount(p, currency); };
    // The disposal's day is held as a Julian day number.
    const QDate day = QDate::fromJulianDay(d.day);
    QStringList lines { QStringLiteral("%1: %2 units sold on %3, tax year %4.")
                            .arg(matching.securities.at(d.security), shownUnits(d.units),
                                shownDate(day), taxYearText(taxYearOf(day))) };
    // A disposal that was not matched has no proceeds, parts or pool to show. Its lines are the
    // first sentence and the reason, begun with a capital and closed with a full stop.
    if (d.outcome != DisposalOutcome::Matched) {
        QString problem = disposalProblem(matching, d);
        problem[0] = problem[0].toUpper();
        lines.append(problem + QLatin1Char('.'));
        return lines;
    }
    lines.append(QStringLiteral("Disposal proceeds: %1. Costs of the sale: %2.")
                     .arg(amount(d.proceeds), amount(d.disposalCosts)));

    // The allowable cost is summed over the parts for the last line. pooled records whether any
    // part was matched with the pool.
    Pennies allowable = 0;
    bool pooled = false;
    // A disposal's parts lie together in matching.parts, from firstPart for partCount entries, in
    // the order the rules matched them.
    for (std::size_t p = d.firstPart; p < d.firstPart + d.partCount; ++p) {
        const MatchPart &part = matching.parts[p];
        allowable += part.allowableCost;
        const QString units = shownUnits(part.units);
        switch (part.rule) {
        case MatchRule::SameDay:
            lines.append(QStringLiteral("Same day rule: %1 units, matched with the units bought "
                                        "the same day. Allowable cost: %2.")
                             .arg(units, amount(part.allowableCost)));
            break;
        case MatchRule::ThirtyDays:
            lines.append(QStringLiteral("30-day rule: %1 units, matched with the units bought on "
                                        "%2. Allowable cost: %3.")
                             .arg(units, shownDate(QDate::fromJulianDay(part.acquisitionDay)),
                                 amount(part.allowableCost)));
            break;
        case MatchRule::Pool: {
            pooled = true;
            // The pool as the sale found it: what it keeps and what it gave.
            const Millionths before = d.poolUnitsAfter + part.units;
            const Pennies cost = d.poolCostAfter + part.allowableCost;
            lines.append(
                QStringLiteral("Section 104 pool: %1 units, from the pool of %2 units "
                               "costing %3. Allowable cost: %3 \u00D7 %1 / %2 = %4.")
                    .arg(units, shownUnits(before), amount(cost), amount(part.allowableCost)));
            break;
        }
        }
        // A part's own gain is shown only when there are several parts; with one part, the last
        // line already gives it.
        if (d.partCount > 1)
            lines.append(QStringLiteral("That part: proceeds %1 less costs of the sale %2 less "
                                        "allowable cost %3: %4.")
                             .arg(amount(part.proceeds), amount(part.disposalCosts),
                                 amount(part.allowableCost),
                                 outcome(part.proceeds - part.disposalCosts - part.allowableCost,
                                     currency)));
    }
    // The pool's state after the sale is always shown; the wording says whether any part drew on
    // it.
    lines.append(QStringLiteral("The pool %1: %2 units costing %3.")
                     .arg(pooled ? QStringLiteral("after the sale")
                                 : QStringLiteral("is not touched by the sale"),
                         shownUnits(d.poolUnitsAfter), amount(d.poolCostAfter)));
    // The gain shown is the disposal's own, not one worked out again here; the allowable cost is
    // the sum of the parts.
    lines.append(QStringLiteral("Proceeds %1 less costs of the sale %2 less allowable costs %3: "
                                "%4.")
                     .arg(amount(d.proceeds), amount(d.disposalCosts), amount(allowable),
                         outcome(d.gain, currency)));
    return lines;
}

} // namespace tarnwick
