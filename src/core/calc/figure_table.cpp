// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calc/figure_table.h"

#include <algorithm>
#include <array>

namespace tarnwick {

namespace {

using K = FigureKey;
using Kind = FigureKind;
using R = ReportFigures;

// Lifts a penny count into the optional that the rows' penny readers return; it never gives
// nullopt.
std::optional<std::int64_t> whole(std::int64_t pennies)
{
    return pennies;
}

// clang-format off
const std::array<FigureRow, 13> table { {
    { K::AmountRisked, Kind::Amount, [](const CalcResults &r) { return r.amountrisked; },
      &R::amountrisked, true, nullptr,
      "Amount risked                      ", "Amount risked\t\t", FileMarker::None,
      "amount_risked", "Amount risked", 0, -1,
      [](const PennyFigures &p) { return whole(p.amountRisked()); } },
    { K::Breakeven, Kind::Price, [](const CalcResults &r) { return r.breakeven; },
      &R::breakeven, false, nullptr,
      "Break even unit price          ", "Break even unit price\t", FileMarker::None,
      "breakeven", "Break-even (report)", 1, -1, nullptr },
    { K::ExactBreakeven, Kind::Price, nullptr,
      nullptr, false, nullptr, nullptr, nullptr, FileMarker::None,
      "exact_breakeven", "Exact break-even", 2, -1, nullptr },
    { K::Repurchase, Kind::Price, [](const CalcResults &r) { return r.repurchase; },
      &R::repurchase, false, &R::repurchaseNegative,
      "Lower re-purchase             ", "Lower re-purchase\t", FileMarker::None,
      "repurchase", nullptr, -1, -1, nullptr },
    { K::Fees, Kind::Amount, [](const CalcResults &r) { return r.feestotal; },
      &R::feestotal, true, nullptr,
      "Amount lost to fees             ", "Amount lost to fees\t", FileMarker::None,
      "fees", "Fees", 3, 2, [](const PennyFigures &p) { return whole(p.fees()); } },
    { K::Levy, Kind::Amount, [](const CalcResults &r) { return r.levytotal; },
      &R::levytotal, false, nullptr,
      "   ptm levy                            ", "ptm levy\t\t", FileMarker::None,
      "levy", "Levy", 7, -1, [](const PennyFigures &p) { return whole(p.levy()); } },
    { K::Commission, Kind::Amount, commissionTotal,
      &R::commission, true, nullptr,
      "   Commission                     ", "Commission\t\t", FileMarker::None,
      "commission", nullptr, -1, -1, nullptr },
    { K::CommissionPurchase, Kind::Amount, [](const CalcResults &r) { return r.buycomm; },
      &R::buycomm, true, nullptr,
      "      On purchase                 ", "On purchase\t\t", FileMarker::None,
      "commission_purchase", "Commission on purchase", 4, -1,
      [](const PennyFigures &p) { return whole(p.purchaseFees.commission); } },
    { K::CommissionSale, Kind::Amount, saleCommission,
      &R::salecomm, true, nullptr,
      "      On sale                         ", "On sale\t\t\t", FileMarker::None,
      "commission_sale", "Commission on sale", 5, -1,
      [](const PennyFigures &p) { return whole(p.saleFees.commission); } },
    { K::StampDuty, Kind::Amount, [](const CalcResults &r) { return r.stampduty; },
      &R::stampduty, true, nullptr,
      "   Stamp duty                      ", "Stamp duty\t\t", FileMarker::None,
      "stamp_duty", "Stamp duty", 6, -1,
      [](const PennyFigures &p) { return whole(p.purchaseFees.stampDuty); } },
    { K::Recovered, Kind::Amount, [](const CalcResults &r) { return r.recovered; },
      &R::recovered, true, &R::recoveredNegative,
      "Amount recovered            ", "Amount recovered       ", FileMarker::SpaceOrMinus,
      "recovered", "Amount recovered", 8, 3,
      [](const PennyFigures &p) { return whole(p.recovered()); } },
    { K::Margin, Kind::Percentage, [](const CalcResults &r) { return r.margin; },
      &R::margin, true, &R::loss,
      "Profit margin                     ", "Profit margin\t\t", FileMarker::MinusOnly,
      "margin_pct", "Margin", 9, 1, [](const PennyFigures &p) { return p.margin(); } },
    { K::NetProfit, Kind::Amount, [](const CalcResults &r) { return r.netprofit; },
      &R::netprofit, true, &R::loss,
      "Net profit on sale             ", "Net profit on sale\t", FileMarker::MinusOnly,
      "net_profit", "Net profit", 10, 0,
      [](const PennyFigures &p) { return whole(p.netProfit()); } },
} };
// clang-format on

template <int FigureRow::*place> std::vector<const FigureRow *> placed()
{
    // Only rows with a place of 0 or more are taken for the chosen list; -1 leaves a row out of
    // it.
    std::vector<const FigureRow *> rows;
    for (const FigureRow &row : table) {
        if (row.*place >= 0)
            rows.push_back(&row);
    }
    // Rows are sorted by place rather than kept in table order. The places in each of the table's
    // two place columns are all different, so the order is fully fixed even though std::sort is
    // not stable.
    std::sort(rows.begin(), rows.end(),
        [](const FigureRow *a, const FigureRow *b) { return a->*place < b->*place; });
    return rows;
}

} // namespace

std::span<const FigureRow> figureTable()
{
    // The whole table in declaration order, rows without any place included.
    return table;
}

std::span<const FigureRow *const> comparisonFigures()
{
    // Built once, on the first call; the vector is never changed afterwards, so the span returned
    // stays valid for the life of the program.
    static const std::vector<const FigureRow *> rows = placed<&FigureRow::comparisonPlace>();
    return rows;
}

std::span<const FigureRow *const> readoutFigures()
{
    // Built and kept the same way as the comparison list, from the other place field.
    static const std::vector<const FigureRow *> rows = placed<&FigureRow::readoutPlace>();
    return rows;
}

} // namespace tarnwick
