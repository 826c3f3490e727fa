// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calc/fee_schedule.h"
#include "core/calc/solver.h"
#include "core/calc/types.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick {

struct Platform;

// The selling prices a chart shows, in whole thousandths: kFrom < kTo.
struct PriceRange
{
    std::int32_t kFrom = 0;
    std::int32_t kTo = 0;

    friend bool operator==(const PriceRange &, const PriceRange &) = default;
};

// The commission a sale pays, as the chart's legend names it: a schedule
// without a rate charges its flat fee (or nothing) below the maximum.
enum class SaleCharge { Minimum, Rate, Maximum, FlatFee, None };

// A stretch of the chart's prices on which the sale pays one commission.
struct ChargeRegion
{
    std::int32_t kFirst = 0;
    std::int32_t kLast = 0;
    SaleCharge charge = SaleCharge::Minimum;

    friend bool operator==(const ChargeRegion &, const ChargeRegion &) = default;
};

enum class MarkerKind { BreakEven, Estimate, Selling, TargetProfit, TargetMargin };

// A vertical line at a price, with its label ("Exact break-even £5.105").
struct PriceMarker
{
    MarkerKind kind = MarkerKind::BreakEven;
    double price = 0;
    QString label;
};

// One figure of the readout: its name and its value to the penny.
struct ReadoutItem
{
    QString name;
    QString value;

    friend bool operator==(const ReadoutItem &, const ReadoutItem &) = default;
};

// How the arrow keys and their neighbours move the chart's cursor.
enum class CursorMove { Previous, Next, PageBack, PageOn, First, Last };

// The sell-price explorer without its window: net profit of the trade panel's
// trade over a range of selling prices under the fee panel's schedule, the
// commission regions and the levy's threshold from the solver's price runs,
// the solver's answers as markers, a cursor with its figures, the range and
// its boxes, and the two exports. Every figure is calcvals' own at a whole
// thousandth; the curve is never interpolated across a drop.
//
// The trade is checked as the selling-price answers check it (the units and
// purchase texts, with the selling text "0", through the one request path);
// the selling text only places its marker and the report's estimate.
class ExplorerModel
{
public:
    // How many prices the chart aims to show: the step is the whole number
    // of thousandths whose count of prices comes nearest to it.
    static constexpr std::int64_t resolution = 2000;
    // The narrowest range a zoom reaches, in thousandths.
    static constexpr std::int32_t narrowestZoom = 10;

    ExplorerModel();

    // The schedule and the trade panel's three texts. False, and nothing
    // worked out again, when neither changed (the main window reports many
    // changes that are neither). A new units or purchase text is another
    // trade: the range goes back to its default.
    bool follow(const FeeSchedule &schedule, const TradeTexts &trade);
    // The "Target profit" and "Target margin %" boxes: an amount and a
    // percentage as decimalNumber reads them; empty for no target. Any
    // other text sets no target: its answer reads "Not a number: 12,5".
    // The box keeps the text as typed.
    void setTargetProfitText(const QString &text);
    void setTargetMarginText(const QString &text);
    // The "From" and "To" boxes, as typed. Two prices with To above From
    // set the range; otherwise the range stays and rangeNote says why ("To
    // is not a number: 1e308", "To must be above From").
    void setRangeTexts(const QString &from, const QString &to);
    // Narrows (factor < 1) or widens (factor > 1) the range around a price,
    // which keeps its place; the boxes follow. False when nothing changed.
    bool zoom(double aroundPrice, double factor);
    // zoom from the keyboard: around the cursor's price, or the middle of
    // the range when there is no cursor.
    bool zoomAroundCursor(double factor);
    // Back to the default range (half to one and a half times the purchase
    // price, widened to take in the exact break-even and the selling price).
    void resetRange();

    // Whether the trade can be charted; otherwise problem() gives the
    // validation messages in words and nothing else is shown.
    bool valid() const { return m_valid; }
    const QString &problem() const { return m_problem; }
    Currency currency() const { return m_schedule.currency; }

    PriceRange range() const { return m_range; }
    PriceRange defaultRange() const { return m_defaultRange; }
    bool rangeIsDefault() const { return !m_userRange; }
    std::int32_t step() const { return m_step; }
    const QString &fromText() const { return m_fromText; }
    const QString &toText() const { return m_toText; }
    const QString &rangeNote() const { return m_rangeNote; }

    // calcvals at each price of the chart: kFrom, kFrom + step, ... up to kTo.
    const std::vector<SweepPoint> &points() const { return m_points; }
    // The curve as drawn: (price, net profit) of the points, in stretches
    // between the prices that have no figures. Where net profit drops from
    // one point to the next, the next point's price comes twice, at the
    // earlier profit and at its own: a vertical step, no slope. Where it
    // drops at the start of a run of the price runs (the levy, a flat fee's
    // maximum) between two points of the sweep, the figures of the run's
    // first price and of the price before it come in between, so that the
    // step shows whatever the resolution.
    const std::vector<QList<QPointF>> &curve() const { return m_curve; }
    // The lowest and highest net profit of the curve; none without figures.
    std::optional<std::pair<double, double>> profitSpan() const { return m_profitSpan; }

    // The commission regions within the range, lowest first; none for a
    // sale that pays no commission.
    const std::vector<ChargeRegion> &regions() const { return m_regions; }
    // The legend's name of a region's commission, with its amount or rate.
    QString chargeName(SaleCharge charge) const;
    // The first price of the range, above its lowest, at which the sale is
    // worth more than 10000 and pays the levy; none when the schedule charges
    // no levy or the range does not cross it.
    std::optional<std::int32_t> levyFrom() const { return m_levyFrom; }
    static QString levyLineName();

    // The markers that lie within the range, in the order of MarkerKind.
    const std::vector<PriceMarker> &markers() const { return m_markers; }

    // The answers beside the chart: a price ("£5.105") or noAnswerText();
    // empty while the trade cannot be charted or no target is set.
    const QString &breakEvenAnswer() const { return m_breakEvenAnswer; }
    const QString &targetProfitAnswer() const { return m_targetProfitAnswer; }
    const QString &targetMarginAnswer() const { return m_targetMarginAnswer; }
    // The report's break-even estimate and the selling price, from the
    // request of all three texts; its error lines when that fails.
    const QString &estimateAnswer() const { return m_estimateAnswer; }
    const QString &sellingAnswer() const { return m_sellingAnswer; }

    // The cursor: the price it stands at, in thousandths, within the range,
    // and the figures there. It keeps its price as the chart changes while
    // that price stays within the range, and goes to the nearer end while it
    // does not.
    std::optional<std::int32_t> cursor() const { return m_cursor; }
    const std::optional<SweepPoint> &cursorPoint() const { return m_cursorPoint; }
    // The first move puts the cursor at the selling price (its nearest
    // thousandth), or at From when that lies outside; Previous and Next go
    // to the price of the sweep before or after it, the pages a tenth of
    // the sweep's prices back or on, never beyond To; First and Last go to
    // From and To at once.
    void moveCursor(CursorMove move);
    // The price of the sweep nearest a price (or To, where that is nearer),
    // as under the pointer.
    void pointAt(double price);
    // The figures at the cursor, to the penny; none while there is none.
    std::vector<ReadoutItem> readout() const;
    // The same as one line, for a screen reader.
    QString readoutText() const;

    // "Copy data": the CSV tarnwick-calc --sweep writes for the chart's
    // prices (header and rows, "\n" line ends); empty when not valid.
    // status() then says what was copied, until the trade can no longer be
    // charted.
    std::string copyData();
    // "Save image...": asks for a file (PNG, the folder last used, at first
    // the current folder) and writes png() to it through outputBytes, which
    // reports a failure. False when cancelled or not written; status() says
    // where a saved image went.
    bool saveImage(Platform &platform, const std::function<QByteArray()> &png);
    // What the last export did; empty before the first, and while the trade
    // cannot be charted (nothing can be exported then).
    const QString &status() const { return m_status; }

private:
    // Back to the default range, with no typed range or note left.
    void forgetUserRange();
    void update();
    void clearFigures();
    PriceRange workOutDefaultRange(double purchase, std::optional<std::int32_t> breakEven,
        std::optional<double> selling) const;
    void showRangeInBoxes();
    void buildCurve(const std::vector<PriceRun> &runs);
    void buildRegions(const std::vector<PriceRun> &runs);
    void buildMarkers(std::optional<std::int32_t> breakEven, std::optional<std::int32_t> profit,
        std::optional<std::int32_t> margin, std::optional<double> estimate,
        std::optional<double> selling);
    QString priceText(double price) const;
    // The cursor at a price of the range, with its figures.
    void placeCursor(std::int32_t k);

    FeeSchedule m_schedule;
    TradeTexts m_trade;
    bool m_hasTrade = false;
    QString m_targetProfitText;
    QString m_targetMarginText;

    bool m_valid = false;
    QString m_problem;
    CalcInputs m_inputs;
    std::optional<double> m_selling;

    PriceRange m_range;
    PriceRange m_defaultRange;
    std::optional<PriceRange> m_userRange;
    std::int32_t m_step = 1;
    QString m_fromText;
    QString m_toText;
    QString m_rangeNote;
    bool m_rangeTyped = false; // the boxes show what the user typed

    std::vector<SweepPoint> m_points;
    std::vector<QList<QPointF>> m_curve;
    std::optional<std::pair<double, double>> m_profitSpan;
    std::vector<ChargeRegion> m_regions;
    std::optional<std::int32_t> m_levyFrom;
    std::vector<PriceMarker> m_markers;

    QString m_breakEvenAnswer;
    QString m_targetProfitAnswer;
    QString m_targetMarginAnswer;
    QString m_estimateAnswer;
    QString m_sellingAnswer;

    // Where the user put the cursor, kept while the range leaves it out.
    std::optional<std::int32_t> m_cursorK;
    std::optional<std::int32_t> m_cursor;
    std::optional<SweepPoint> m_cursorPoint;

    QString m_imageFolder;
    QString m_status;
};

} // namespace tarnwick
