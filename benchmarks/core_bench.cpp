// The core's hot paths as a user meets them: the engine alone, one whole
// request from the three trade texts, the two report forms, and loading the
// settings file into the fee panel's model.
#include "calc/engine.h"
#include "calc/report.h"
#include "calc/request.h"
#include "calc/results_model.h"
#include "settings/fee_panel_model.h"
#include "settings/settings_file.h"
#include "util/platform.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>

namespace {

using namespace tarnwick;

// The schedule a first start writes.
FeeSettings defaultSchedule()
{
    FeeSettings f;
    f.chkCommission = f.chkMin = f.chkMax = f.chkStamp = f.chkPTM = true;
    f.txtCommission = QStringLiteral("1.00");
    f.txtMin = QStringLiteral("11.99");
    f.txtMax = QStringLiteral("39.99");
    f.txtStamp = QStringLiteral("0.5");
    f.txtPTM = QStringLiteral("25");
    f.txtFlat = QStringLiteral("12");
    f.pubcurrency = QStringLiteral("£");
    return f;
}

// Trades that reach each commission band, a loss, and the levy on both
// sides; a benchmark runs one of them, chosen by its argument.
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

TradeTexts texts(const Trade &t)
{
    return TradeTexts { QString::fromLatin1(t.units), QString::fromLatin1(t.initial),
        QString::fromLatin1(t.selling) };
}

CalcInputs inputs(const Trade &t)
{
    const FeeSettings fees = defaultSchedule();
    const TradeNumbers n = readtrade(texts(t));
    return findvals(fees, n.numunits, n.startprice, n.endprice);
}

class FixedClock final : public Clock
{
public:
    QString now() override { return QStringLiteral("13/12/2026 07:35:12"); }
};

void nameCases(benchmark::internal::Benchmark *b)
{
    for (int i = 0; i < static_cast<int>(trades.size()); ++i)
        b->Arg(i);
}

void label(benchmark::State &state)
{
    state.SetLabel(trades[static_cast<std::size_t>(state.range(0))].name);
}

// The engine alone, on inputs that have passed validation.
void BM_calcvals(benchmark::State &state)
{
    const CalcInputs in = inputs(trades[static_cast<std::size_t>(state.range(0))]);
    for (auto _ : state) {
        auto r = calcvals(in);
        benchmark::DoNotOptimize(r);
    }
    label(state);
}
BENCHMARK(BM_calcvals)->Apply(nameCases);

// From the three trade texts and the schedule to the results: reading the
// numbers, the eight inputs, validation and the engine.
void BM_request_to_results(benchmark::State &state)
{
    const FeeSettings fees = defaultSchedule();
    const TradeTexts t = texts(trades[static_cast<std::size_t>(state.range(0))]);
    for (auto _ : state) {
        const TradeNumbers n = readtrade(t);
        const CalcInputs in = findvals(fees, n.numunits, n.startprice, n.endprice);
        auto errors = validate(in);
        benchmark::DoNotOptimize(errors);
        auto r = calcvals(in);
        benchmark::DoNotOptimize(r);
    }
    label(state);
}
BENCHMARK(BM_request_to_results)->Apply(nameCases);

// The whole "&Calculate Statistics" request as the results panel runs it:
// the above plus the figures and both report forms.
void BM_request_with_report(benchmark::State &state)
{
    const FeeSettings fees = defaultSchedule();
    const TradeTexts t = texts(trades[static_cast<std::size_t>(state.range(0))]);
    FixedClock clock;
    ResultsModel model(clock);
    for (auto _ : state) {
        model.request(fees, t);
        benchmark::DoNotOptimize(model.pubfiletext().constData());
    }
    if (model.outcome() != ResultsModel::Outcome::Calculated)
        state.SkipWithError("the trade was not calculated");
    label(state);
}
BENCHMARK(BM_request_with_report)->Apply(nameCases);

CalcResults results(const Trade &t)
{
    const auto r = calcvals(inputs(t));
    return r ? *r : CalcResults {};
}

// The printed figures, shared by both forms.
void BM_reportfigures(benchmark::State &state)
{
    const CalcResults r = results(trades[static_cast<std::size_t>(state.range(0))]);
    for (auto _ : state) {
        auto f = reportfigures(r);
        benchmark::DoNotOptimize(f);
    }
    label(state);
}
BENCHMARK(BM_reportfigures)->Apply(nameCases);

// Each form from the results, figures included.
void BM_report_display(benchmark::State &state)
{
    const CalcResults r = results(trades[static_cast<std::size_t>(state.range(0))]);
    const QString currency = QStringLiteral("£");
    for (auto _ : state) {
        const auto f = reportfigures(r);
        QString text = displayform(*f, currency);
        benchmark::DoNotOptimize(text.constData());
    }
    label(state);
}
BENCHMARK(BM_report_display)->Apply(nameCases);

void BM_report_file(benchmark::State &state)
{
    const CalcResults r = results(trades[static_cast<std::size_t>(state.range(0))]);
    const QString currency = QStringLiteral("£");
    const QString when = QStringLiteral("13/12/2026 07:35:12");
    for (auto _ : state) {
        const auto f = reportfigures(r);
        QString text = fileform(*f, currency, when);
        benchmark::DoNotOptimize(text.constData());
    }
    label(state);
}
BENCHMARK(BM_report_file)->Apply(nameCases);

// Both forms from one set of figures, as a request builds them.
void BM_report_both(benchmark::State &state)
{
    const CalcResults r = results(trades[static_cast<std::size_t>(state.range(0))]);
    const QString currency = QStringLiteral("£");
    const QString when = QStringLiteral("13/12/2026 07:35:12");
    for (auto _ : state) {
        const auto f = reportfigures(r);
        QString box = displayform(*f, currency);
        QString file = fileform(*f, currency, when);
        benchmark::DoNotOptimize(box.constData());
        benchmark::DoNotOptimize(file.constData());
    }
    label(state);
}
BENCHMARK(BM_report_both)->Apply(nameCases);

// Loading a settings file into a fresh panel model, the start-up's read.
// Argument 0: the default file a first start writes; 1: a saved file with
// a trade and a flat fee (the switch cascades run).
void BM_loadfile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("twConfig.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the settings file");
        return;
    }
    if (state.range(0) == 0) {
        file.write("1.00\r\n11.99\r\n39.99\r\n0.5\r\n25\r\n12\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n"
                   "\xA3\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
        state.SetLabel("default_file");
    } else {
        file.write("1.00\r\n11.99\r\n39.99\r\n0.5\r\n25\r\n9.95\r\n0\r\n0\r\n0\r\n1\r\n1\r\n1\r\n"
                   "$\r\n2500\r\n1.80\r\n1.62\r\n\r\n\r\n\r\n\r\n\r\n");
        state.SetLabel("saved_flat_fee");
    }
    file.close();

    for (auto _ : state) {
        FeePanelModel panel;
        LoadResult r = loadfile(path, panel);
        benchmark::DoNotOptimize(r);
        if (r.error.number != 0) {
            state.SkipWithError("the settings file did not load");
            break;
        }
    }
}
BENCHMARK(BM_loadfile)->Arg(0)->Arg(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
