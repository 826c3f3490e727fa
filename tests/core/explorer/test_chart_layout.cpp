// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/explorer/chart_axes.h"
#include "core/explorer/chart_layout.h"

#include <QTest>

#include <cstdint>

using namespace tarnwick;

Q_DECLARE_METATYPE(std::vector<tarnwick::MarkerLabel>)
Q_DECLARE_METATYPE(std::vector<tarnwick::LabelPlace>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::vector<double>)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// A plot from 100 to 700 pixels across.
constexpr double plotLeft = 100;
constexpr double plotRight = 700;

// Whether a line at x runs through a label from left, width wide, or the
// half gap around it.
bool crosses(double x, double left, double width)
{
    return x > left - labelGap / 2 && x < left + width + labelGap / 2;
}

} // namespace

class TestChartLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void markerLabels_data()
    {
        QTest::addColumn<std::vector<MarkerLabel>>("markers");
        QTest::addColumn<std::optional<double>>("levy");
        QTest::addColumn<std::vector<LabelPlace>>("expected");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("levyRow");
        const std::optional<double> noLevy;
        QTest::newRow("room on the right") << std::vector<MarkerLabel> { { 300, 140 } } << noLevy
                                           << std::vector<LabelPlace> { { 304, 0 } } << 1 << 0;
        QTest::newRow("near the plot's right edge: left of its line")
            << std::vector<MarkerLabel> { { 650, 140 } } << noLevy
            << std::vector<LabelPlace> { { 506, 0 } } << 1 << 0;
        QTest::newRow("two far apart: one row")
            << std::vector<MarkerLabel> { { 200, 140 }, { 500, 140 } } << noLevy
            << std::vector<LabelPlace> { { 204, 0 }, { 504, 0 } } << 1 << 0;
        // Right of its line the first would lie across the second's.
        QTest::newRow("two close: back to back")
            << std::vector<MarkerLabel> { { 300, 140 }, { 320, 140 } } << noLevy
            << std::vector<LabelPlace> { { 156, 0 }, { 324, 0 } } << 1 << 0;
        // The same with the plot's left edge at hand: the first label can
        // only go right, across the second line, so above its top.
        QTest::newRow("two close by the left edge: one above the other")
            << std::vector<MarkerLabel> { { 150, 140 }, { 170, 140 } } << noLevy
            << std::vector<LabelPlace> { { 154, 0 }, { 174, 1 } } << 2 << 0;
        // Wider than the room on either side of its line (the chart at its
        // least size): moved into the plot, over its own line, which stops
        // below it.
        QTest::newRow("no room on either side: over its own line")
            << std::vector<MarkerLabel> { { 400, 320 } } << noLevy
            << std::vector<LabelPlace> { { 380, 0, true } } << 1 << 0;
        // The same beside another marker, whose label has room on its left
        // only: the first goes to the plot's left edge, clear of the
        // second's line, and both stand in one row.
        QTest::newRow("no room on either side, another beside it")
            << std::vector<MarkerLabel> { { 400, 320 }, { 650, 100 } } << noLevy
            << std::vector<LabelPlace> { { 100, 0, true }, { 546, 0 } } << 1 << 0;
        // A label crosses the levy's line only where it must; the line then
        // stops below it.
        QTest::newRow("the levy's line: passed by on the left")
            << std::vector<MarkerLabel> { { 400, 140 } } << std::optional<double>(450)
            << std::vector<LabelPlace> { { 256, 0 } } << 1 << 0;
        QTest::newRow("the levy's line: crossed by the left edge")
            << std::vector<MarkerLabel> { { 150, 140 } } << std::optional<double>(170)
            << std::vector<LabelPlace> { { 154, 0 } } << 1 << 1;
        // 10000 units at 1, from 0.995 to 1.02 on a plot 598 pixels wide
        // (23.92 a thousandth, here from 100): the exact break-even at 1.014, the
        // report's estimate at 1.013, the selling price at 1.000 and the
        // levy's line at 1.001. The two break-evens' labels go left of their
        // lines (right of them the exact one would leave the plot), the
        // estimate's under the exact one's, which lies across its line; the
        // selling price's can only go right, across the levy's line.
        QTest::newRow("crowded: 10000 units at 1, from 0.995 to 1.02")
            << std::vector<MarkerLabel> { { 555, 150 }, { 530, 145 }, { 220, 120 } }
            << std::optional<double>(244)
            << std::vector<LabelPlace> { { 401, 0 }, { 381, 1 }, { 224, 0 } } << 2 << 1;
    }

    void markerLabels()
    {
        QFETCH(std::vector<MarkerLabel>, markers);
        QFETCH(std::optional<double>, levy);
        QFETCH(std::vector<LabelPlace>, expected);
        QFETCH(int, rows);
        QFETCH(int, levyRow);
        const LabelLayout layout = placeMarkerLabels(markers, levy, plotLeft, plotRight);
        QCOMPARE(layout.labels, expected);
        QCOMPARE(layout.rows, rows);
        QCOMPARE(layout.levyRow, levyRow);
    }

    // Whatever the markers, no label overlaps another or lies across a
    // line where it runs, and each lies within the plot where it can: five
    // markers and the levy's line at places of a pseudo-random walk, some
    // far apart, some on top of each other.
    void noLabelCrossesALine_data()
    {
        QTest::addColumn<std::vector<MarkerLabel>>("markers");
        QTest::addColumn<std::optional<double>>("levy");
        QTest::addColumn<bool>("wide");
        std::uint32_t seed = 2654435761U;
        const auto next = [&seed](int range) {
            seed = seed * 1664525U + 1013904223U;
            return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
        };
        for (int row = 0; row < 200; ++row) {
            // Some spread over the plot, some within a few pixels.
            const int spread = row % 3 == 0 ? 40 : row % 3 == 1 ? 200 : 600;
            const int start = int(plotLeft) + next(600 - std::min(spread, 599));
            std::vector<MarkerLabel> markers;
            const int count = 1 + next(5);
            // Every fourth row has labels too wide for either side of a
            // line in the middle of the plot.
            const bool wide = row % 4 == 3;
            const int widest = wide ? 420 : 170;
            for (int i = 0; i < count; ++i)
                markers.push_back({ double(start + next(spread)), double(90 + next(widest - 90)) });
            const std::optional<double> levy
                = next(2) ? std::optional<double>(start + next(spread)) : std::nullopt;
            QTest::addRow("%d markers within %d pixels, #%d", count, spread, row)
                << markers << levy << wide;
        }
    }

    void noLabelCrossesALine()
    {
        QFETCH(std::vector<MarkerLabel>, markers);
        QFETCH(std::optional<double>, levy);
        QFETCH(bool, wide);
        const LabelLayout layout = placeMarkerLabels(markers, levy, plotLeft, plotRight);
        QCOMPARE(layout.labels.size(), markers.size());
        for (std::size_t i = 0; i < markers.size(); ++i) {
            const LabelPlace &a = layout.labels[i];
            const double width = markers[i].width;
            QVERIFY(a.row >= 0 && a.row < layout.rows);
            // Beside its own line and within the plot where one side has
            // room (labels wide enough to fill the plot may leave none); a
            // label moved off its line (none has) is within the plot, or at
            // its left edge when wider, and where it lies over its line the
            // line stops below it.
            const bool roomRight = markers[i].x + labelGap + width <= plotRight;
            const bool roomLeft = markers[i].x - labelGap - width >= plotLeft;
            const bool beside
                = a.left == markers[i].x + labelGap || a.left + width == markers[i].x - labelGap;
            const bool within = a.left >= plotLeft && a.left + width <= plotRight;
            if (!wide && (roomRight || roomLeft))
                QVERIFY(beside && within);
            if (!beside)
                QVERIFY(within || (a.left == plotLeft && width > plotRight - plotLeft));
            QCOMPARE(a.overItsLine, crosses(markers[i].x, a.left, width));
            for (std::size_t k = 0; k < markers.size(); ++k) {
                if (k == i)
                    continue;
                const LabelPlace &b = layout.labels[k];
                // A line runs up to the top of its label's row (the next
                // row's, where the label lies over it), and through every
                // row below.
                if (a.row >= b.row + (b.overItsLine ? 1 : 0))
                    QVERIFY2(!crosses(markers[k].x, a.left, width),
                        qPrintable(QStringLiteral("label %1 across line %2").arg(i).arg(k)));
                if (b.row == a.row)
                    QVERIFY2(a.left + width + labelGap <= b.left
                            || b.left + markers[k].width + labelGap <= a.left,
                        qPrintable(QStringLiteral("labels %1 and %2 overlap").arg(i).arg(k)));
            }
            if (levy && crosses(*levy, a.left, width))
                QVERIFY(layout.levyRow > a.row);
        }
    }

    void legendRows_data()
    {
        QTest::addColumn<std::vector<double>>("widths");
        QTest::addColumn<double>("width");
        QTest::addColumn<std::vector<int>>("rows");
        QTest::newRow("all in one row")
            << std::vector<double> { 100, 120, 60 } << 600.0 << std::vector<int> { 0, 0, 0 };
        QTest::newRow("exactly full")
            << std::vector<double> { 100, 200, 150 } << 310.0 << std::vector<int> { 0, 0, 1 };
        QTest::newRow("a pixel short")
            << std::vector<double> { 100, 200, 150 } << 309.0 << std::vector<int> { 0, 1, 2 };
        // Four entries of a chart at its least width.
        QTest::newRow("four entries, narrow") << std::vector<double> { 150, 180, 250, 80 } << 340.0
                                              << std::vector<int> { 0, 0, 1, 1 };
        QTest::newRow("wider than the width: a row of its own")
            << std::vector<double> { 50, 400, 50 } << 300.0 << std::vector<int> { 0, 1, 2 };
        QTest::newRow("none") << std::vector<double> {} << 300.0 << std::vector<int> {};
    }

    void legendRows()
    {
        QFETCH(std::vector<double>, widths);
        QFETCH(double, width);
        QFETCH(std::vector<int>, rows);
        QCOMPARE(tarnwick::legendRows(widths, 10, width), rows);
    }

    // The axes' figures: round steps of prices, and the profit's decimals
    // by the width of the range.
    void axes_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("profitFormat");
        QTest::newRow("a penny wide: never finer than a thousandth")
            << 0.001 << 0.001 << 3 << u"%.3f"_qs;
        QTest::newRow("two and a half pence: half pence") << 0.025 << 0.005 << 3 << u"%.3f"_qs;
        QTest::newRow("one pound: twenty pence") << 1.0 << 0.2 << 1 << u"%.2f"_qs;
        QTest::newRow("twelve pounds: two pounds") << 12.0 << 2.0 << 0 << u"%.1f"_qs;
        QTest::newRow("seven thousand: a thousand") << 7000.0 << 1000.0 << 0 << u"%.0f"_qs;
    }

    void axes()
    {
        QFETCH(double, width);
        QFETCH(double, step);
        QFETCH(int, decimals);
        QFETCH(QString, profitFormat);
        const PriceTicks ticks = priceTicks(width);
        QVERIFY2(qFuzzyCompare(ticks.step, step), qPrintable(QString::number(ticks.step)));
        QCOMPARE(ticks.decimals, decimals);
        QCOMPARE(axisLabelFormat(width), profitFormat);
    }
};

QTEST_GUILESS_MAIN(TestChartLayout)
#include "test_chart_layout.moc"
