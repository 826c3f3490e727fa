// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/holdings.h"

#include "core/calc/numbers.h"
#include "core/calc/price_answers.h"
#include "core/calc/trade_csv.h"

#include <string_view>

namespace tarnwick {

namespace {

QString noBreakEvenMessage()
{
    return QStringLiteral("no selling price up to 2147483.647 gets back the pool cost");
}

} // namespace

std::vector<HoldingFigures> holdingFigures(const Matching &matching, const FeeSchedule &schedule)
{
    // Each disposal that could not be matched, by its security.
    std::vector<QStringList> failed(std::size_t(matching.securities.size()));
    for (const Disposal &d : matching.disposals) {
        if (d.outcome != DisposalOutcome::Matched)
            failed[std::size_t(d.security)].append(disposalProblem(matching, d));
    }
    std::vector<HoldingFigures> rows;
    rows.reserve(matching.holdings.size());
    for (const Holding &h : matching.holdings) {
        HoldingFigures row { h, std::nullopt, std::nullopt, {} };
        // Millionths of a currency unit a unit: pennies × 10^4 per unit.
        row.averageCost = mulDivRounded(h.cost, 10000000000, h.units);

        // The trade the solver is asked of: every unit, bought at the
        // average cost. Only the sale decides the answer; the purchase
        // must merely pass its rules, so a holding that cost nothing is
        // taken as bought at the smallest price a deal can have.
        std::string purchase;
        appendSixDecimals(purchase, std::max<Millionths>(row.averageCost.value_or(1), 1));
        const AnswerRequest request = answerRequest(schedule.inputs, unitsText(h.units),
            QString::fromLatin1(purchase.data(), qsizetype(purchase.size())));
        if (!request.valid()) {
            row.problems += errorMessages(request.check.errors);
        } else {
            row.breakEven
                = answerPrice(request, PriceTarget { TargetKind::Recovered, double(h.cost) / 100 });
            if (!row.breakEven)
                row.problems.append(noBreakEvenMessage());
        }
        row.problems += failed[std::size_t(h.security)];
        rows.push_back(std::move(row));
    }
    return rows;
}

const char *holdingsCsvHeader()
{
    return "security,units,pool_cost,average_cost,exact_breakeven,errors\n";
}

void appendHoldingRow(std::string &out, const Matching &matching, const HoldingFigures &f)
{
    const QByteArray security = matching.securities.at(f.holding.security).toUtf8();
    appendCsvField(out, std::string_view(security.constData(), std::size_t(security.size())));
    out.push_back(',');
    appendUnits(out, f.holding.units);
    out.push_back(',');
    appendAmount(out, f.holding.cost);
    out.push_back(',');
    if (f.averageCost)
        appendSixDecimals(out, *f.averageCost);
    out.push_back(',');
    if (f.breakEven)
        out += numtext(priceOf(*f.breakEven)).toLatin1().constData();
    out.push_back(',');
    const QByteArray problems = f.problems.join(QStringLiteral("; ")).toUtf8();
    appendCsvField(out, std::string_view(problems.constData(), std::size_t(problems.size())));
    out.push_back('\n');
}

} // namespace tarnwick
