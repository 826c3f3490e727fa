// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/explorer/explorer_model.h"

#include "core/calc/figure_format.h"
#include "core/calc/figure_table.h"
#include "core/calc/numbers.h"
#include "core/calc/price_answers.h"
#include "core/calc/request.h"
#include "core/calc/trade_csv.h"
#include "core/files/text_writer.h"
#include "core/platform.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarnwick {

namespace {

std::int32_t clampToPrices(std::int64_t k)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(k, 0, largestThousandths));
}

// Whole thousandths of a price, the nearest; clamped to the prices there are.
std::int32_t nearestThousandths(double price)
{
    if (!(price > 0))
        return 0;
    const double k = std::round(price * 1000);
    return k >= largestThousandths ? largestThousandths : static_cast<std::int32_t>(k);
}

// The whole step whose count of prices over the range comes nearest to the
// chart's resolution; 1 at the least.
std::int32_t stepFor(const PriceRange &range)
{
    const std::int64_t width = std::int64_t { range.kTo } - range.kFrom;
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

QString hint()
{
    return QStringLiteral("Point at the chart, or press an arrow key there, to read the figures "
                          "at a price.");
}

} // namespace

ExplorerModel::ExplorerModel() = default;

bool ExplorerModel::setTrade(const FeeSettings &fees, const TradeTexts &trade)
{
    if (m_hasTrade && fees == m_fees && trade == m_trade)
        return false;
    if (!m_hasTrade || trade.units != m_trade.units || trade.initial != m_trade.initial) {
        forgetUserRange();
    }
    m_hasTrade = true;
    m_fees = fees;
    m_trade = trade;
    update();
    return true;
}

void ExplorerModel::setTargetProfitText(const QString &text)
{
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
    const auto kTo = m_rangeNote.isEmpty() ? read(to, QStringLiteral("To"), m_rangeNote)
                                           : std::optional<std::int32_t>();
    if (m_rangeNote.isEmpty() && *kTo <= *kFrom)
        m_rangeNote = QStringLiteral("To must be above From");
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
    if (!m_valid || !(factor > 0) || !std::isfinite(aroundPrice))
        return false;
    const double from = m_range.kFrom;
    const double to = m_range.kTo;
    const double centre = std::clamp(aroundPrice * 1000, from, to);
    const auto bound = [](double k) {
        return clampToPrices(static_cast<std::int64_t>(
            std::round(std::clamp(k, 0.0, static_cast<double>(largestThousandths)))));
    };
    PriceRange zoomed { bound(centre - (centre - from) * factor),
        bound(centre + (to - centre) * factor) };
    zoomed = widenedTo(zoomed, narrowestZoom);
    if (zoomed == m_range)
        return false;
    m_userRange = zoomed;
    m_rangeNote.clear();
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
    const AnswerRequest request = answerRequest(m_fees, m_trade.units, m_trade.initial);
    m_valid = request.valid();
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
    runRequest(tradeInputs(m_fees, m_trade), report);
    std::optional<double> estimate;
    if (report.outcome == RequestOutcome::Calculated) {
        m_selling = readTrade(m_trade).endprice;
        estimate = report.results.breakeven;
        m_sellingAnswer = priceText(*m_selling);
        m_estimateAnswer = priceText(*estimate);
    } else {
        m_sellingAnswer = errorMessages(report.errors).join(QLatin1Char('\n'));
    }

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

    m_defaultRange = workOutDefaultRange(m_inputs.startprice, breakEven, m_selling);
    m_range = m_userRange ? *m_userRange : m_defaultRange;
    m_step = stepFor(m_range);
    showRangeInBoxes();

    sweepPrices(m_inputs, m_range.kFrom, m_range.kTo, m_step, m_points);
    const std::vector<PriceRun> runs = priceRuns(m_inputs, m_range.kTo);
    buildCurve(runs);
    buildRegions(runs);
    buildMarkers(breakEven, profit, margin, estimate, m_selling);
    if (m_cursorK)
        placeCursor(std::clamp(*m_cursorK, m_range.kFrom, m_range.kTo));
}

PriceRange ExplorerModel::workOutDefaultRange(
    double purchase, std::optional<std::int32_t> breakEven, std::optional<double> selling) const
{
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
    return widenedTo(range, narrowestZoom);
}

void ExplorerModel::showRangeInBoxes()
{
    if (m_rangeTyped)
        return;
    m_fromText = numtext(priceOf(m_range.kFrom));
    m_toText = numtext(priceOf(m_range.kTo));
}

void ExplorerModel::buildCurve(const std::vector<PriceRun> &runs)
{
    // Net profit drops only where a run of one commission and levy ends: at
    // the first price of each run the chart crosses, the figures of that
    // price and the one before join the sweep's, so that a drop shows as a
    // step even where a whole step of the sweep gains more than it loses.
    std::vector<std::int32_t> edges;
    for (const PriceRun &run : runs) {
        if (run.kFirst > m_range.kFrom && run.kFirst <= m_range.kTo)
            edges.push_back(run.kFirst);
    }
    auto edge = edges.begin();
    std::vector<SweepPoint> sides;

    QList<QPointF> *stretch = nullptr;
    double lastProfit = 0;
    std::int32_t lastK = 0;
    const auto add = [&](const SweepPoint &point) {
        if (!point.results) {
            stretch = nullptr;
            return;
        }
        const double x = priceOf(point.k);
        const double profit = point.results->netprofit;
        if (!stretch) {
            stretch = &m_curve.emplace_back();
            stretch->reserve(static_cast<qsizetype>(m_points.size()) + 8);
        } else if (profit < lastProfit) {
            stretch->append(QPointF(x, lastProfit));
        }
        stretch->append(QPointF(x, profit));
        m_profitSpan = m_profitSpan ? std::make_pair(std::min(m_profitSpan->first, profit),
                           std::max(m_profitSpan->second, profit))
                                    : std::make_pair(profit, profit);
        lastProfit = profit;
        lastK = point.k;
    };
    for (const SweepPoint &point : m_points) {
        for (; edge != edges.end() && *edge <= point.k; ++edge) {
            const bool beforeDrawn = stretch && lastK == *edge - 1;
            const bool edgeIsPoint = *edge == point.k;
            if (beforeDrawn && edgeIsPoint)
                continue; // both sides are points of the sweep
            sweepPrices(m_inputs, *edge - 1, *edge, 1, sides);
            if (sides.size() != 2 || !sides[0].results || !sides[1].results
                || !(sides[1].results->netprofit < sides[0].results->netprofit))
                continue;
            if (!beforeDrawn)
                add(sides[0]);
            if (!edgeIsPoint)
                add(sides[1]);
        }
        add(point);
    }
}

void ExplorerModel::buildRegions(const std::vector<PriceRun> &runs)
{
    const bool noRate = m_inputs.commission == 0;
    const auto chargeOf = [&](CommissionBand band) {
        switch (band) {
        case CommissionBand::Rate:
            return SaleCharge::Rate;
        case CommissionBand::Maximum:
            return SaleCharge::Maximum;
        case CommissionBand::Minimum:
            break;
        }
        if (noRate && m_fees.chkFlat)
            return SaleCharge::FlatFee;
        return m_inputs.minimum == 0 ? SaleCharge::None : SaleCharge::Minimum;
    };
    std::optional<std::int32_t> levyFirst;
    for (const PriceRun &run : runs) {
        if (run.levy && !levyFirst)
            levyFirst = run.kFirst;
        if (run.kLast < m_range.kFrom)
            continue;
        const ChargeRegion region { std::max(run.kFirst, m_range.kFrom), run.kLast,
            chargeOf(run.commission) };
        // Runs split by the levy alone are one region of their commission.
        if (!m_regions.empty() && m_regions.back().charge == region.charge)
            m_regions.back().kLast = region.kLast;
        else
            m_regions.push_back(region);
    }
    // The levy lowers net profit only where the schedule charges one.
    if (levyFirst && *levyFirst > m_range.kFrom && m_inputs.ptm > 0)
        m_levyFrom = levyFirst;
    std::erase_if(m_regions, [](const ChargeRegion &r) { return r.charge == SaleCharge::None; });
}

void ExplorerModel::buildMarkers(std::optional<std::int32_t> breakEven,
    std::optional<std::int32_t> profit, std::optional<std::int32_t> margin,
    std::optional<double> estimate, std::optional<double> selling)
{
    const auto add = [this](MarkerKind kind, const QString &name, std::optional<double> price) {
        if (price && *price >= priceOf(m_range.kFrom) && *price <= priceOf(m_range.kTo))
            m_markers.push_back(
                PriceMarker { kind, *price, name + QLatin1Char(' ') + priceText(*price) });
    };
    const auto at = [](std::optional<std::int32_t> k) {
        return k ? std::optional<double>(priceOf(*k)) : std::nullopt;
    };
    add(MarkerKind::BreakEven, QStringLiteral("Exact break-even"), at(breakEven));
    if (estimate && (!breakEven || roundval(*estimate * 1000) != breakEven))
        add(MarkerKind::Estimate, QStringLiteral("Report's estimate"), estimate);
    add(MarkerKind::Selling, QStringLiteral("Selling price"), selling);
    add(MarkerKind::TargetProfit, QStringLiteral("Target profit"), at(profit));
    add(MarkerKind::TargetMargin, QStringLiteral("Target margin"), at(margin));
}

QString ExplorerModel::chargeName(SaleCharge charge) const
{
    const Currency c = m_fees.pubcurrency;
    switch (charge) {
    case SaleCharge::Minimum:
        return QStringLiteral("Minimum commission ")
            + formatFigure(m_inputs.minimum, FigureKind::Amount, c);
    case SaleCharge::Rate:
        return QStringLiteral("Commission at ")
            + formatFigure(m_inputs.commission / 100, FigureKind::Percentage, c);
    case SaleCharge::Maximum:
        return QStringLiteral("Maximum commission ")
            + formatFigure(m_inputs.maximum, FigureKind::Amount, c);
    case SaleCharge::FlatFee:
        return QStringLiteral("Flat fee ") + formatFigure(m_inputs.minimum, FigureKind::Amount, c);
    case SaleCharge::None:
        break;
    }
    return QStringLiteral("No commission");
}

QString ExplorerModel::levyLineName()
{
    return QStringLiteral("Levy from here: sale worth over 10000");
}

QString ExplorerModel::priceText(double price) const
{
    return formatFigure(price, FigureKind::Price, m_fees.pubcurrency);
}

void ExplorerModel::placeCursor(std::int32_t k)
{
    m_cursor = k;
    std::vector<SweepPoint> at;
    sweepPrices(m_inputs, k, k, 1, at);
    m_cursorPoint = at.front();
}

void ExplorerModel::moveCursor(CursorMove move)
{
    if (m_points.empty())
        return;
    const std::int64_t last = static_cast<std::int64_t>(m_points.size()) - 1;
    const std::int64_t page = std::max<std::int64_t>(1, (last + 1) / 10);
    // The price of the sweep index i, or To past its end.
    const auto sweepPrice = [this, last](std::int64_t i) {
        if (i > last)
            return m_range.kTo;
        return static_cast<std::int32_t>(m_range.kFrom + std::max<std::int64_t>(i, 0) * m_step);
    };
    std::int32_t k = m_range.kFrom;
    if (move == CursorMove::Last) {
        k = m_range.kTo;
    } else if (move != CursorMove::First && !m_cursor) {
        const bool sellingShown = m_selling && *m_selling >= priceOf(m_range.kFrom)
            && *m_selling <= priceOf(m_range.kTo);
        if (sellingShown)
            k = std::clamp(nearestThousandths(*m_selling), m_range.kFrom, m_range.kTo);
    } else if (move != CursorMove::First) {
        // The index of the sweep's price at or below the cursor, and
        // whether the cursor stands on it (To, or the selling price, may
        // lie between two).
        const std::int64_t below = (std::int64_t { *m_cursor } - m_range.kFrom) / m_step;
        const bool onIt = (std::int64_t { *m_cursor } - m_range.kFrom) % m_step == 0;
        switch (move) {
        case CursorMove::Previous:
            k = sweepPrice(onIt ? below - 1 : below);
            break;
        case CursorMove::Next:
            k = sweepPrice(below + 1);
            break;
        case CursorMove::PageBack:
            k = sweepPrice(onIt ? below - page : below - page + 1);
            break;
        case CursorMove::PageOn:
            k = sweepPrice(below + page);
            break;
        case CursorMove::First:
        case CursorMove::Last:
            break;
        }
    }
    m_cursorK = k;
    placeCursor(k);
}

void ExplorerModel::pointAt(double price)
{
    if (m_points.empty() || !std::isfinite(price))
        return;
    const double k = price * 1000;
    const double index = std::round((k - m_range.kFrom) / m_step);
    const auto nearest
        = m_points[static_cast<std::size_t>(std::clamp(index, 0.0, double(m_points.size() - 1)))].k;
    const std::int32_t at
        = std::abs(k - m_range.kTo) < std::abs(k - nearest) ? m_range.kTo : nearest;
    m_cursorK = at;
    placeCursor(at);
}

std::vector<ReadoutItem> ExplorerModel::readout() const
{
    if (!m_cursorPoint)
        return {};
    const SweepPoint &point = *m_cursorPoint;
    const Currency c = m_fees.pubcurrency;
    std::vector<ReadoutItem> items { { QStringLiteral("Selling price"),
        formatFigure(priceOf(point.k), FigureKind::Price, c) } };
    if (!point.results) {
        items.push_back({ QStringLiteral("Figures"), tooLargeMessage() });
        return items;
    }
    for (const FigureRow *figure : readoutFigures()) {
        items.push_back({ QString::fromLatin1(figure->comparisonLabel),
            formatFigure(figure->value(*point.results), figure->kind, c) });
    }
    return items;
}

QString ExplorerModel::readoutText() const
{
    const std::vector<ReadoutItem> items = readout();
    if (items.empty())
        return hint();
    QStringList parts;
    for (const ReadoutItem &item : items)
        parts.append(item.name + QLatin1Char(' ') + item.value);
    return parts.join(QStringLiteral(", "));
}

std::string ExplorerModel::copyData()
{
    if (!m_valid)
        return {};
    m_status = QStringLiteral("Copied the figures at %1 prices as CSV").arg(m_points.size());
    std::string csv = tradeCsvHeader();
    sweepRows(scheduleInputs(m_fees), m_trade.units, m_trade.initial, m_range.kFrom, m_range.kTo,
        m_step, [&csv](const std::string &row) {
            csv += row;
            return true;
        });
    return csv;
}

bool ExplorerModel::saveImage(Platform &platform, const std::function<QByteArray()> &png)
{
    if (m_imageFolder.isEmpty())
        m_imageFolder = platform.folders.currentFolder();
    const auto path = platform.files.fileToSave(
        { QStringLiteral("Save image"), m_imageFolder, { QStringLiteral("PNG images (*.png)") } });
    if (!path)
        return false;
    m_imageFolder = QFileInfo(*path).absolutePath();
    if (!outputBytes(*path, png(), platform.boxes)) {
        m_status.clear(); // the box said why
        return false;
    }
    m_status = QStringLiteral("Image saved as ") + *path;
    return true;
}

} // namespace tarnwick
