// SPDX-License-Identifier: GPL-3.0-or-later
// The sell price explorer following the trade panel: the time from a change
// of the purchase text to the chart's series replaced (the model worked out
// again: the request, the answers, a sweep of about 2000 prices, the curve,
// the regions and markers, and every series and axis of the chart set), and
// the same with the chart then painted. Offscreen, with the window open on
// the worked example (1000 units bought at 5, sold at 6, the typical
// schedule), whose default range has 1667 prices, or a purchase price whose
// range has 2001.
#include "core/settings/settings_file.h"
#include "core/window/main_window_model.h"
#include "gui/explorer/explorer_chart.h"
#include "gui/explorer/explorer_window.h"
#include "gui/qt_platform.h"

#include <QApplication>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace tarnwick;

struct OpenExplorer
{
    QtPlatform services;
    Platform platform = services.platform();
    MainWindowModel source { platform };
    std::unique_ptr<ExplorerWindow> window;

    explicit OpenExplorer(const char *purchase)
    {
        loadDefaults(source.fees());
        source.initcalc(QStringLiteral("1000"), QString::fromLatin1(purchase), QStringLiteral("6"));
        window = std::make_unique<ExplorerWindow>(source, platform, nullptr);
        window->show();
        QApplication::processEvents();
    }
};

// Two purchase texts whose ranges differ: each change replaces every point.
void changes(benchmark::State &state, const char *first, const char *second, bool paint)
{
    OpenExplorer open(first);
    QChartView *view = open.window->chartView();
    bool flip = false;
    if (!open.window->model().valid()) {
        state.SkipWithError("the trade cannot be charted");
        return;
    }
    qsizetype points = 0;
    for (auto _ : state) {
        flip = !flip;
        open.source.setTradeText(TradeBox::Initial, QString::fromLatin1(flip ? second : first));
        if (paint) {
            // The chart lays its items out again on posted events; then the
            // view paints the scene at once.
            QCoreApplication::processEvents();
            view->viewport()->repaint();
        }
        points = open.window->explorerChart()->curveSeries().front()->count();
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points);
}

void text_change_to_series_replaced(benchmark::State &state)
{
    changes(state, "5", "5.001", false);
}
BENCHMARK(text_change_to_series_replaced)->Unit(benchmark::kMillisecond);

void text_change_to_chart_painted(benchmark::State &state)
{
    changes(state, "5", "5.001", true);
}
BENCHMARK(text_change_to_chart_painted)->Unit(benchmark::kMillisecond);

// 2001 prices at a step of 2 (2 to 6 for a purchase price of 4).
void text_change_2001_points_painted(benchmark::State &state)
{
    changes(state, "4", "4.001", true);
}
BENCHMARK(text_change_2001_points_painted)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless told otherwise: the figure is the program's own work.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return EXIT_FAILURE;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
