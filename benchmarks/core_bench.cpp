// SPDX-License-Identifier: GPL-3.0-or-later
// The core's hot paths as a user meets them: the engine alone, one request
// from the three trade texts, the two report forms, loading the settings
// file into the fee panel's model, the selling-price answers and a sweep of
// a million prices.
//
// Besides Google Benchmark's timing, `--instructions NAME CASE N` runs one
// operation N times in runRepeated, so that callgrind can count its
// instructions without the noise of a shared machine (see instructions.sh).
#include "core/calc/engine.h"
#include "core/calc/report.h"
#include "core/calc/request.h"
#include "core/calc/results_model.h"
#include "core/calc/solver.h"
#include "core/platform.h"
#include "core/settings/fee_panel_model.h"
#include "core/settings/settings_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace tarnwick;

// The schedule a first start writes, read the way the program reads it.
FeeSettings defaultSchedule()
{
    FeePanelModel panel;
    loadDefaults(panel);
    return panel.feeSettings();
}

// Trades that reach each commission band, a loss, and the levy on both
// sides.
struct Trade
{
    const char *name;
    const char *units;
    const char *initial;
    const char *selling;
};
constexpr std::array<Trade, 4> trades { {
    { "profit_minimum_band", "1000", "1.25", "1.40" },
    { "loss_rate_band", "2500", "1.80", "1.62" },
    { "levy_maximum_band", "20000", "3.105", "3.4" },
    { "small_units_fraction", "7", "12.5", "13.25" },
} };

// Settings files: the one a first start writes, and a saved one with a
// trade and a flat fee, whose switch lines run the panel's cascades.
struct SettingsCase
{
    const char *name;
    const char *bytes;
};
constexpr std::array<SettingsCase, 2> settingsFiles { {
    { "default_file",
        "1.00\r\n11.99\r\n39.99\r\n0.5\r\n25\r\n12\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n"
        "\xA3\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n" },
    { "saved_flat_fee",
        "1.00\r\n11.99\r\n39.99\r\n0.5\r\n25\r\n9.95\r\n0\r\n0\r\n0\r\n1\r\n1\r\n1\r\n"
        "$\r\n2500\r\n1.80\r\n1.62\r\n\r\n\r\n\r\n\r\n\r\n" },
} };

class FixedClock final : public Clock
{
public:
    QString now() override { return QStringLiteral("13/12/2026 07:35:12"); }
    QDate today() override { return QDate(2026, 12, 13); }
};

// Everything one operation needs, made before it is timed.
struct Fixture
{
    explicit Fixture(std::size_t trade)
        : fees(defaultSchedule())
        , texts { QString::fromLatin1(trades[trade].units),
            QString::fromLatin1(trades[trade].initial), QString::fromLatin1(trades[trade].selling) }
        , model(clock)
    {
        const TradeNumbers n = readTrade(texts);
        in = findvals(fees, n.numunits, n.startprice, n.endprice);
        const auto r = calcvals(in);
        results = r ? *r : CalcResults {};
        const auto f = reportFigures(results);
        figures = f ? *f : ReportFigures {};
        ok = r && f;
    }

    FeeSettings fees;
    TradeTexts texts;
    CalcInputs in;
    CalcResults results;
    ReportFigures figures;
    FixedClock clock;
    ResultsModel model;
    QString currency = QStringLiteral("£");
    QString when = QStringLiteral("13/12/2026 07:35:12");
    bool ok = false;
};

// The operations. Each runs once; the results go to DoNotOptimize so that
// nothing is optimised away.

// The engine alone, on inputs that have passed validation.
void opCalcvals(Fixture &f)
{
    auto r = calcvals(f.in);
    benchmark::DoNotOptimize(r);
}

// From the three trade texts and the schedule to the results: reading the
// numbers, the eight inputs, validation and the engine.
void opRequestToResults(Fixture &f)
{
    const TradeNumbers n = readTrade(f.texts);
    const CalcInputs in = findvals(f.fees, n.numunits, n.startprice, n.endprice);
    auto errors = validate(in);
    benchmark::DoNotOptimize(errors);
    auto r = calcvals(in);
    benchmark::DoNotOptimize(r);
}

// The whole "&Calculate Statistics" request as the results panel runs it:
// the above, the printed figures and both report forms.
void opRequestWithReport(Fixture &f)
{
    f.model.request(f.fees, f.texts);
    benchmark::DoNotOptimize(f.model.pubfiletext().constData());
}

// The printed figures, which both forms share.
void opReportfigures(Fixture &f)
{
    auto r = reportFigures(f.results);
    benchmark::DoNotOptimize(r);
}

// Each form from the results, its figures included.
void opReportDisplay(Fixture &f)
{
    const auto figures = reportFigures(f.results);
    QString text = displayForm(*figures, f.currency);
    benchmark::DoNotOptimize(text.constData());
}

void opReportFile(Fixture &f)
{
    const auto figures = reportFigures(f.results);
    QString text = fileForm(*figures, f.currency, f.when);
    benchmark::DoNotOptimize(text.constData());
}

// Both forms from one set of figures, as a request builds them.
void opReportBoth(Fixture &f)
{
    const auto figures = reportFigures(f.results);
    QString box = displayForm(*figures, f.currency);
    QString file = fileForm(*figures, f.currency, f.when);
    benchmark::DoNotOptimize(box.constData());
    benchmark::DoNotOptimize(file.constData());
}

struct Operation
{
    const char *name;
    void (*run)(Fixture &);
};
constexpr std::array<Operation, 7> operations { {
    { "calcvals", opCalcvals },
    { "request_to_results", opRequestToResults },
    { "request_with_report", opRequestWithReport },
    { "reportFigures", opReportfigures },
    { "report_display", opReportDisplay },
    { "report_file", opReportFile },
    { "report_both", opReportBoth },
} };

// Loading a settings file into a fresh panel model, the start-up's read.
struct SettingsFixture
{
    explicit SettingsFixture(std::size_t which)
        : path(dir.filePath(QStringLiteral("twConfig.txt")))
    {
        QFile file(path);
        ok = file.open(QIODevice::WriteOnly)
            && file.write(settingsFiles[which].bytes)
                == static_cast<qint64>(std::strlen(settingsFiles[which].bytes));
    }

    QTemporaryDir dir;
    QString path;
    bool ok = false;
};

bool opLoadfile(SettingsFixture &s)
{
    FeePanelModel panel;
    LoadResult r = loadfile(s.path, panel);
    benchmark::DoNotOptimize(r);
    return r.error.number == 0;
}

// The selling-price answers: one trade and target each, on the default
// schedule or a change of it.
struct SolveCase
{
    const char *name;
    void (*change)(FeeSettings &);
    const char *units;
    const char *purchase;
    TargetKind kind;
    double amount;
};

void unchanged(FeeSettings &) { }

void flatFeeWithMaximum(FeeSettings &f)
{
    f.chkCommission = f.chkMin = false;
    f.chkFlat = f.chkMax = true;
    f.txtFlat = QStringLiteral("12");
    f.txtMax = QStringLiteral("30");
}

void ownSchedule(FeeSettings &f)
{
    f.txtCommission = QStringLiteral("2.736");
    f.txtMin = QStringLiteral("26.56");
    f.txtMax = QStringLiteral("85.04");
    f.txtStamp = QStringLiteral("0.873");
    f.txtPTM = QStringLiteral("49");
}

constexpr std::array<SolveCase, 4> solveCases { {
    // Four runs; the answer lies in the top one.
    { "breakeven_20000_at_1", unchanged, "20000", "1", TargetKind::BreakEven, 0 },
    // Breaks even at a sale of 10000, not just above: the answer lies
    // below the levy's run.
    { "breakeven_levy_drop", unchanged, "100", "98.706", TargetKind::BreakEven, 0 },
    // The fee jumps from the flat 12 to the maximum 30 at a sale of 30.
    { "margin_flat_fee_maximum", flatFeeWithMaximum, "10", "0.5", TargetKind::Margin, 10 },
    // The break-even estimate lies within a few billionths of 2147483.647
    // at every price: whether each price has figures is settled by the
    // roundings themselves, not by bounds.
    { "any_loss_estimate_at_the_limit", ownSchedule, "63", "2128895.673036295", TargetKind::Profit,
        -1e15 },
} };

struct SolveFixture
{
    explicit SolveFixture(std::size_t which)
    {
        const SolveCase &c = solveCases[which];
        FeeSettings fees = defaultSchedule();
        c.change(fees);
        in = findvals(
            fees, valnum(QString::fromLatin1(c.units)), valnum(QString::fromLatin1(c.purchase)), 0);
        target = PriceTarget { c.kind, c.amount };
        ok = validate(in).empty() && solveSellingPrice(in, target).has_value();
    }

    CalcInputs in;
    PriceTarget target;
    bool ok = false;
};

void opSolve(SolveFixture &f)
{
    auto k = solveSellingPrice(f.in, f.target);
    benchmark::DoNotOptimize(k);
}

// A sweep of a million prices (0 to 999.999) of 1000 units bought at 5,
// into storage kept from sweep to sweep: all at once, as a view holds its
// curve, and in stretches of 4096, as a writer of rows would keep its
// memory flat.
constexpr std::int32_t sweepCount = 1000000;
constexpr std::int32_t sweepStretch = 4096;

struct SweepFixture
{
    SweepFixture()
        : in(findvals(defaultSchedule(), 1000, 5, 0))
    { }

    CalcInputs in;
    std::vector<SweepPoint> points;
};

void opSweepAll(SweepFixture &f)
{
    sweepPrices(f.in, 0, sweepCount - 1, 1, f.points);
    benchmark::DoNotOptimize(f.points.data());
}

void opSweepStretches(SweepFixture &f)
{
    for (std::int32_t from = 0; from < sweepCount; from += sweepStretch) {
        sweepPrices(f.in, from, std::min(from + sweepStretch, sweepCount) - 1, 1, f.points);
        benchmark::DoNotOptimize(f.points.data());
    }
}

// Timed only: not among the --instructions cases, as N sweeps of a million
// prices under callgrind would take hours.
struct SweepOperation
{
    const char *name;
    void (*run)(SweepFixture &);
};
constexpr std::array<SweepOperation, 2> sweepOperations { {
    { "all_at_once", opSweepAll },
    { "in_stretches_of_4096", opSweepStretches },
} };

void registerBenchmarks()
{
    for (const Operation &op : operations) {
        for (std::size_t t = 0; t < trades.size(); ++t) {
            const std::string name = std::string(op.name) + '/' + trades[t].name;
            benchmark::RegisterBenchmark(name.c_str(), [op, t](benchmark::State &state) {
                Fixture f(t);
                if (!f.ok) {
                    state.SkipWithError("the trade cannot be calculated");
                    return;
                }
                for (auto _ : state)
                    op.run(f);
            });
        }
    }
    for (std::size_t s = 0; s < settingsFiles.size(); ++s) {
        const std::string name = std::string("loadfile/") + settingsFiles[s].name;
        benchmark::RegisterBenchmark(name.c_str(), [s](benchmark::State &state) {
            SettingsFixture f(s);
            if (!f.ok) {
                state.SkipWithError("cannot write the settings file");
                return;
            }
            for (auto _ : state) {
                if (!opLoadfile(f)) {
                    state.SkipWithError("the settings file did not load");
                    break;
                }
            }
        });
    }
    for (std::size_t c = 0; c < solveCases.size(); ++c) {
        const std::string name = std::string("solve/") + solveCases[c].name;
        benchmark::RegisterBenchmark(name.c_str(), [c](benchmark::State &state) {
            SolveFixture f(c);
            if (!f.ok) {
                state.SkipWithError("the case has no answer");
                return;
            }
            for (auto _ : state)
                opSolve(f);
        });
    }
    for (const SweepOperation &op : sweepOperations) {
        const std::string name = std::string("sweep_1000000/") + op.name;
        benchmark::RegisterBenchmark(name.c_str(), [op](benchmark::State &state) {
            // The storage is made before the clock starts, as a view that
            // redraws its curve keeps it: the pages are touched once.
            SweepFixture f;
            op.run(f);
            for (auto _ : state)
                op.run(f);
            state.SetItemsProcessed(state.iterations() * sweepCount);
        })->Unit(benchmark::kMillisecond);
    }
}

// Kept out of line, so that callgrind --toggle-collect can count exactly
// the N runs of the operation and nothing of the set-up.
template <typename F> __attribute__((noinline)) void runRepeated(long n, F &&op)
{
    for (long i = 0; i < n; ++i)
        op();
}

int countInstructions(const char *name, const char *caseName, long n)
{
    for (const Operation &op : operations) {
        if (std::strcmp(op.name, name) != 0)
            continue;
        for (std::size_t t = 0; t < trades.size(); ++t) {
            if (std::strcmp(trades[t].name, caseName) == 0) {
                Fixture f(t);
                runRepeated(n, [&] { op.run(f); });
                return f.ok ? 0 : 1;
            }
        }
    }
    if (std::strcmp(name, "loadfile") == 0) {
        for (std::size_t s = 0; s < settingsFiles.size(); ++s) {
            if (std::strcmp(settingsFiles[s].name, caseName) == 0) {
                SettingsFixture f(s);
                bool ok = f.ok;
                runRepeated(n, [&] { ok = opLoadfile(f) && ok; });
                return ok ? 0 : 1;
            }
        }
    }
    if (std::strcmp(name, "solve") == 0) {
        for (std::size_t c = 0; c < solveCases.size(); ++c) {
            if (std::strcmp(solveCases[c].name, caseName) == 0) {
                SolveFixture f(c);
                runRepeated(n, [&] { opSolve(f); });
                return f.ok ? 0 : 1;
            }
        }
    }
    std::fprintf(stderr, "no operation %s with the case %s\n", name, caseName);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "--instructions") == 0)
        return countInstructions(argv[2], argv[3], std::atol(argv[4]));
    if (argc == 2 && std::strcmp(argv[1], "--cases") == 0) {
        for (const Operation &op : operations)
            for (const Trade &t : trades)
                std::printf("%s %s\n", op.name, t.name);
        for (const SettingsCase &s : settingsFiles)
            std::printf("loadfile %s\n", s.name);
        for (const SolveCase &c : solveCases)
            std::printf("solve %s\n", c.name);
        return 0;
    }

    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
