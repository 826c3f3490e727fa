// SPDX-License-Identifier: GPL-3.0-or-later
// The Holdings and gains window on a ledger file of 100,000 deals over 200
// securities (ledger_deals.h), against one of 1,000 as the baseline in the
// same run, offscreen: the window opened to its first rows painted and to
// its holdings and gains worked out; the deals ordered by another column
// and painted; a page down the table painted; one deal added, to its row
// painted and to the figures worked out again.
#include "core/ledger/ledger_import.h"
#include "core/ledger/ledger_store.h"
#include "core/settings/fee_panel_model.h"
#include "core/settings/settings_file.h"
#include "core/window/main_window_model.h"
#include "gui/holdings/deal_commands.h"
#include "gui/holdings/holdings_window.h"
#include "gui/qt_platform.h"
#include "ledger_deals.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

using namespace tarnwick;

// The program's folder is a scratch one, where the window finds the ledger.
class ScratchFolders final : public Folders
{
public:
    explicit ScratchFolders(const QString &folder)
        : m_folder(folder)
    { }
    QString applicationFolder() override { return m_folder; }
    QString currentFolder() override { return m_folder; }
    QString configurationFolder() override { return QString(); }

private:
    QString m_folder;
};

// A folder with twLedger.sqlite of `deals` deals, the fees left empty worked
// out on the default schedule, and the main window's model over it.
struct Ledger
{
    QTemporaryDir dir;
    QtPlatform services;
    ScratchFolders folders { dir.path() };
    Platform platform { services.boxes, services.desktop, services.clock, folders, services.files };
    MainWindowModel main { platform };

    explicit Ledger(int deals)
    {
        loadDefaults(main.fees());
        const FeeSettings fees = main.fees().feeSettings();
        const ScheduleReading schedule = DealFeeSchedule::read(fees);
        std::string csv = ledgerCsv(deals, 200);
        auto opened = LedgerStore::open(ledgerPath(main.root()), LedgerStore::Access::Write);
        auto *store = std::get_if<std::unique_ptr<LedgerStore>>(&opened);
        std::FILE *in = fmemopen(csv.data(), csv.size(), "rb");
        LedgerCsvDeals rows(in, &schedule);
        ImportResult result;
        if (store)
            importLedgerCsv(**store, rows, result);
        std::fclose(in);
        if (result.added != deals)
            std::fprintf(stderr, "holdings_bench: the ledger of %d deals was not made\n", deals);
    }
};

Ledger &ledger(int deals)
{
    static std::map<int, std::unique_ptr<Ledger>> made;
    auto &one = made[deals];
    if (!one)
        one = std::make_unique<Ledger>(deals);
    return *one;
}

// The figures' thread has ended and the window shows them; the main thread
// sleeps meanwhile, so that its CPU time is the window's own.
void waitForFigures(HoldingsWindow &window)
{
    HoldingsModel &model = window.model();
    if (!model.figuresPending())
        return;
    QEventLoop loop;
    QObject::connect(&model, &HoldingsModel::changed, &loop, [&] {
        if (!model.figuresPending())
            loop.quit();
    });
    loop.exec();
}

void paint(QTableView *view)
{
    QCoreApplication::processEvents();
    view->viewport()->repaint();
}

std::unique_ptr<HoldingsWindow> openWindow(Ledger &l)
{
    auto window = std::make_unique<HoldingsWindow>(l.main, l.platform, nullptr);
    window->show();
    paint(window->dealsView());
    return window;
}

void open_to_rows_painted(benchmark::State &state)
{
    Ledger &l = ledger(int(state.range(0)));
    for (auto _ : state) {
        auto window = openWindow(l);
        benchmark::DoNotOptimize(window->dealsView()->model()->rowCount());
        state.PauseTiming();
        waitForFigures(*window);
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(open_to_rows_painted)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void open_to_figures_shown(benchmark::State &state)
{
    Ledger &l = ledger(int(state.range(0)));
    for (auto _ : state) {
        auto window = openWindow(l);
        waitForFigures(*window);
        benchmark::DoNotOptimize(window->model().holdings().rowCount());
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(open_to_figures_shown)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A click on the Security header and one on Date again, each painted.
void sort_painted(benchmark::State &state)
{
    Ledger &l = ledger(int(state.range(0)));
    auto window = openWindow(l);
    waitForFigures(*window);
    QTableView *view = window->dealsView();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        view->sortByColumn(
            int(flip ? DealColumn::Security : DealColumn::Date), Qt::DescendingOrder);
        paint(view);
    }
}
BENCHMARK(sort_painted)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Page Down through the deals, further pages fetched as they show; from the
// top again once the scroll bar's range is passed a hundred times.
void page_down_painted(benchmark::State &state)
{
    Ledger &l = ledger(int(state.range(0)));
    auto window = openWindow(l);
    waitForFigures(*window);
    QTableView *view = window->dealsView();
    QScrollBar *bar = view->verticalScrollBar();
    int pages = 0;
    for (auto _ : state) {
        if (++pages > 100) {
            state.PauseTiming();
            pages = 0;
            window = openWindow(l);
            waitForFigures(*window);
            view = window->dealsView();
            bar = view->verticalScrollBar();
            state.ResumeTiming();
        }
        bar->setValue(bar->value() + bar->pageStep());
        paint(view);
    }
    state.counters["rows fetched"] = view->model()->rowCount();
}
BENCHMARK(page_down_painted)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A purchase added as Save adds it, then (untimed) undone.
void add(benchmark::State &state, bool figures)
{
    Ledger &l = ledger(int(state.range(0)));
    auto window = openWindow(l);
    waitForFigures(*window);
    const Deal deal { QDate(2024, 4, 6), QStringLiteral("Security 007"), DealAction::Buy,
        1000 * 1000000LL, 4 * 1000000LL, { 3999, 2000, 0 } };
    for (auto _ : state) {
        const auto change = window->model().addDeal(deal);
        if (!change) {
            state.SkipWithError("the deal was not added");
            break;
        }
        window->undoStack().pushDone(*change);
        paint(window->dealsView());
        if (figures)
            waitForFigures(*window);
        state.PauseTiming();
        waitForFigures(*window);
        window->undoStack().undoChange();
        waitForFigures(*window);
        state.ResumeTiming();
    }
}

void add_deal_to_row_painted(benchmark::State &state)
{
    add(state, false);
}
BENCHMARK(add_deal_to_row_painted)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void add_deal_to_figures_shown(benchmark::State &state)
{
    add(state, true);
}
BENCHMARK(add_deal_to_figures_shown)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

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
