// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/explorer/explorer_model.h"

#include "core/calc/figure_format.h"
#include "core/calc/figure_table.h"
#include "core/calc/numbers.h"
#include "core/calc/price_answers.h"
#include "core/calc/request.h"
#include "core/calc/trade_csv.h"
#include "core/explorer/explorer_prices.h"
#include "core/files/text_writer.h"
#include "core/platform.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarnwick {

using detail::nearestThousandths;

namespace {

// Narrows a 64-bit result back to a price in thousandths, from 0 to largestThousandths, so sums
// beyond int32 cannot wrap.
std::int32_t clampToPrices(std::int64_t k)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(k, 0, largestThousandths));
}

// The whole step whose count of prices over the range comes nearest to the
// chart's resolution; 1 at the least.
std::int32_t stepFor(const PriceRange &range)
{
    const std::int64_t width = std::int64_t { range.kTo } - range.kFrom;
    // For a width of 10000 thousandths, lower is 10000 / 1999 = 5, and whichever of steps 5 and 6
    // gives a sweep length nearer 2000 wins, 5 on a tie; widths under 3998 give lower 1.
    const std::int64_t lower = std::max<std::int64_t>(1, width / (ExplorerModel::resolution - 1));
    const auto distance = [&](std::int64_t step) {
        return std::llabs(sweepLength(range.kFrom, range.kTo, static_cast<std::int32_t>(step))
            - ExplorerModel::resolution);
    };
    return static_cast<std::int32_t>(distance(lower + 1) < distance(lower) ? lower + 1 : lower);
}

// At least the narrowest width, around the middle, within the prices.
PriceRange widenedTo(PriceRange range, std::int32_t width)
{
    if (std::int64_t { range.kTo } - range.kFrom >= width)
        return range;
    // For 0 to 4 widened to 10, middle 2 puts from at max(0, -3) = 0 and to at 10; near the top,
    // to stops at largestThousandths and from moves down to keep the width.
    const std::int64_t middle = (std::int64_t { range.kFrom } + range.kTo) / 2;
    std::int64_t from = std::max<std::int64_t>(0, middle - width / 2);
    std::int64_t to = from + width;
    if (to > largestThousandths) {
        to = largestThousandths;
        from = to - width;
    }
    return PriceRange { clampToPrices(from), clampToPrices(to) };
}

// What shows under a target box whose text is no number: the text as typed,
// which the box keeps.
QString notANumber(const QString &text)
{
    return QStringLiteral("Not a number: %1").arg(text);
}

} // namespace

ExplorerModel::ExplorerModel() = default;

bool ExplorerModel::follow(const FeeSchedule &schedule, const TradeTexts &trade)
{
    // Unchanged schedule and texts return false without update, leaving every figure as it is.
    if (m_hasTrade && schedule == m_schedule && trade == m_trade)
        return false;
    // A new selling text or schedule keeps a typed or zoomed range; only the first trade or new
    // units or purchase texts forget it.
    if (!m_hasTrade || trade.units != m_trade.units || trade.initial != m_trade.initial) {
        forgetUserRange();
    }
    m_hasTrade = true;
    m_schedule = schedule;
    m_trade = trade;
    update();
    return true;
}

void ExplorerModel::setTargetProfitText(const QString &text)
{
    // An unchanged text skips the whole update.
    if (text == m_targetProfitText)
        return;
    m_targetProfitText = text;
    update();
}

void ExplorerModel::setTargetMarginText(const QString &text)
{
    if (text == m_targetMarginText)
        return;
    m_targetMarginText = text;
    update();
}

void ExplorerModel::setRangeTexts(const QString &from, const QString &to)
{
    // The boxes keep what the user typed from now on: "2.50" is not
    // rewritten as "2.5" under the cursor.
    m_fromText = from;
    m_toText = to;
    m_rangeTyped = true;
    // Reads one box into thousandths, or fills note and returns none; when roundval gives none for
    // the thousandths, the note says the price lies beyond the largest there is.
    const auto read = [](const QString &text, const QString &name, QString &note) {
        std::optional<std::int32_t> k;
        if (const auto price = decimalNumber(text)) {
            if (*price < 0)
                note = QStringLiteral("%1 cannot be below 0").arg(name);
            else if (!(k = roundval(*price * 1000)))
                note = QStringLiteral("%1 lies beyond 2147483.647").arg(name);
        } else if (text.isEmpty()) {
            note = QStringLiteral("%1 needs a price, such as 2.5").arg(name);
        } else {
            note = QStringLiteral("%1 is not a number: %2").arg(name, text);
        }
        return k;
    };
    m_rangeNote.clear();
    const auto kFrom = read(from, QStringLiteral("From"), m_rangeNote);
    // To is read only when From was good, so the note names the first bad box.
    const auto kTo = m_rangeNote.isEmpty() ? read(to, QStringLiteral("To"), m_rangeNote)
                                           : std::optional<std::int32_t>();
    // Both reads succeeded here, so kFrom and kTo hold values; equal prices fail as well.
    if (m_rangeNote.isEmpty() && *kTo <= *kFrom)
        m_rangeNote = QStringLiteral("To must be above From");
    // On a bad box the range stays, but the boxes keep the typed text since m_rangeTyped is
    // already set.
    if (!m_rangeNote.isEmpty())
        return;
    m_userRange = PriceRange { *kFrom, *kTo };
    update();
}

bool ExplorerModel::zoomAroundCursor(double factor)
{
    const double price
        = m_cursor ? priceOf(*m_cursor) : (priceOf(m_range.kFrom) + priceOf(m_range.kTo)) / 2;
    return zoom(price, factor);
}

bool ExplorerModel::zoom(double aroundPrice, double factor)
{
    // A NaN factor fails factor > 0 as well.
    if (!m_valid || !(factor > 0) || !std::isfinite(aroundPrice))
        return false;
    const double from = m_range.kFrom;
    const double to = m_range.kTo;
    // The centre keeps its place: from 1000 to 3000 around 1.5 with factor 0.5 gives 1250 to 2250,
    // the 500 below and 1500 above each halved.
    const double centre = std::clamp(aroundPrice * 1000, from, to);
    const auto bound = [](double k) {
        return clampToPrices(static_cast<std::int64_t>(
            std::round(std::clamp(k, 0.0, static_cast<double>(largestThousandths)))));
    };
    PriceRange zoomed { bound(centre - (centre - from) * factor),
        bound(centre + (to - centre) * factor) };
    // Repeated zooming in stops at narrowestZoom; at that width, or against the price limits, the
    // range may come out unchanged and zoom returns false.
    zoomed = widenedTo(zoomed, narrowestZoom);
    if (zoomed == m_range)
        return false;
    m_userRange = zoomed;
    m_rangeNote.clear();
    // The boxes show the zoomed range again instead of any typed text.
    m_rangeTyped = false;
    update();
    return true;
}

void ExplorerModel::forgetUserRange()
{
    m_userRange.reset();
    m_rangeNote.clear();
    m_rangeTyped = false;
}

void ExplorerModel::resetRange()
{
    forgetUserRange();
    update();
}

void ExplorerModel::clearFigures()
{
    // Everything derived from the trade goes, the cursor included, but m_cursorK stays so update
    // can put the cursor back.
    m_points.clear();
    m_curve.clear();
    m_profitSpan.reset();
    m_regions.clear();
    m_levyFrom.reset();
    m_markers.clear();
    m_breakEvenAnswer.clear();
    m_targetProfitAnswer.clear();
    m_targetMarginAnswer.clear();
    m_estimateAnswer.clear();
    m_sellingAnswer.clear();
    m_cursor.reset();
    m_cursorPoint.reset();
    m_selling.reset();
}

void ExplorerModel::update()
{
    clearFigures();
    const AnswerRequest request = answerRequest(m_schedule.inputs, m_trade.units, m_trade.initial);
    m_valid = request.valid();
    // An invalid trade leaves only the problem text: every figure and answer is already cleared.
    if (!m_valid) {
        const QStringList lines
            = QStringList { QStringLiteral(
                  "Nothing to draw until the trade can be calculated (the selling price aside):") }
            + errorMessages(request.check.errors);
        m_problem = lines.join(QLatin1Char('\n'));
        // Its buttons are greyed out: nothing of what they did stays
        // beside them.
        m_status.clear();
        return;
    }
    m_problem.clear();
    m_inputs = request.inputs;

    // The report of all three texts, for its estimate and the selling price.
    RequestResult report;
    // The selling price and the estimate come only from this request of all three texts; the chart
    // itself uses request, which leaves the selling text aside.
    runRequest(tradeInputs(m_schedule.inputs, m_trade), report);
    std::optional<double> estimate;
    if (report.outcome == RequestOutcome::Calculated) {
        m_selling = readTrade(m_trade).endprice;
        estimate = report.results.breakeven;
        m_sellingAnswer = priceText(*m_selling);
        m_estimateAnswer = priceText(*estimate);
    } else {
        m_sellingAnswer = errorMessages(report.errors).join(QLatin1Char('\n'));
    }

    // No target leaves the answer text as it is, so a notANumber text set by target survives;
    // otherwise it gets the solver's price or noAnswerText.
    const auto answer = [&](const std::optional<PriceTarget> &target, QString &text) {
        std::optional<std::int32_t> k;
        if (!target)
            return k;
        k = answerPrice(request, *target);
        text = k ? priceText(priceOf(*k)) : noAnswerText();
        return k;
    };
    const auto target = [](TargetKind kind, const QString &text, QString &answerText) {
        std::optional<PriceTarget> t;
        // An empty box sets no target and no answer.
        if (text.isEmpty())
            return t;
        if (const auto amount = decimalNumber(text))
            t = PriceTarget { kind, *amount };
        else
            answerText = notANumber(text);
        return t;
    };
    const auto breakEven = answer(PriceTarget { TargetKind::BreakEven, 0 }, m_breakEvenAnswer);
    const auto profit = answer(
        target(TargetKind::Profit, m_targetProfitText, m_targetProfitAnswer), m_targetProfitAnswer);
    const auto margin = answer(
        target(TargetKind::Margin, m_targetMarginText, m_targetMarginAnswer), m_targetMarginAnswer);

    // The default range is worked out even under a user range, so defaultRange() stays current.
    m_defaultRange = workOutDefaultRange(m_inputs.startprice, breakEven, m_selling);
    m_range = m_userRange ? *m_userRange : m_defaultRange;
    m_step = stepFor(m_range);
    showRangeInBoxes();

    sweepPrices(m_inputs, m_range.kFrom, m_range.kTo, m_step, m_points);
    // The price runs up to To feed both the curve and the commission regions.
    const std::vector<PriceRun> runs = priceRuns(m_inputs, m_range.kTo);
    buildCurve(runs);
    buildRegions(runs);
    buildMarkers(breakEven, profit, margin, estimate, m_selling);
    // The cursor goes back to where the user put it, or to the nearer end when the new range
    // leaves it out.
    if (m_cursorK)
        placeCursor(std::clamp(*m_cursorK, m_range.kFrom, m_range.kTo));
}

PriceRange ExplorerModel::workOutDefaultRange(
    double purchase, std::optional<std::int32_t> breakEven, std::optional<double> selling) const
{
    // Purchase 4.0 gives 2000 to 6000; a break-even of 7.2 widens To to 7200, and the margin (7200
    // - 2000) / 20 = 260 makes it 7460.
    PriceRange range { nearestThousandths(purchase / 2), nearestThousandths(purchase * 1.5) };
    bool widenedBelow = false;
    bool widenedAbove = false;
    const auto takeIn = [&](std::int32_t kBelow, std::int32_t kAbove) {
        if (kBelow < range.kFrom) {
            range.kFrom = kBelow;
            widenedBelow = true;
        }
        if (kAbove > range.kTo) {
            range.kTo = kAbove;
            widenedAbove = true;
        }
    };
    if (breakEven)
        takeIn(*breakEven, *breakEven);
    if (selling && std::isfinite(*selling) && *selling >= 0) {
        // The thousandths on either side of a price that has more decimals.
        std::int32_t below = nearestThousandths(*selling);
        std::int32_t above = below;
        // For 5.1054 the nearest is 5105, which lies below 5.1054, so above becomes 5106 and both
        // thousandths on either side lie within the range.
        if (priceOf(below) > *selling)
            --below;
        if (priceOf(above) < *selling && above < largestThousandths)
            ++above;
        takeIn(std::max(below, 0), above);
    }
    // A price the range was widened for would sit on its edge: a twentieth
    // of the width beyond it shows its marker.
    const std::int64_t margin = (std::int64_t { range.kTo } - range.kFrom) / 20;
    if (widenedBelow)
        range.kFrom = clampToPrices(range.kFrom - margin);
    if (widenedAbove)
        range.kTo = clampToPrices(range.kTo + margin);
    // Finally at least narrowestZoom wide, so a purchase price of 0 still gives 0 to 10.
    return widenedTo(range, narrowestZoom);
}

void ExplorerModel::showRangeInBoxes()
{
    // Typed boxes keep their text, such as "2.50", until a zoom, a reset or a new trade clears
    // m_rangeTyped.
    if (m_rangeTyped)
        return;
    m_fromText = numtext(priceOf(m_range.kFrom));
    m_toText = numtext(priceOf(m_range.kTo));
}

} // namespace tarnwick
