// SPDX-License-Identifier: GPL-3.0-or-later
// The ledger's hot paths on 100,000 deals over 200 securities (the file
// make_ledger.sh writes, made here by the same rule): reading the CSV from
// memory with fees worked out, the matching, the gains CSV, the tax years'
// sums, their tax as the CSV of --tax-summary, and the fees of one deal from
// the schedule.
//
// `--instructions NAME N` runs one operation N times in runRepeated, so
// that callgrind can count its instructions (see ledger.sh).
#include "core/calc/deal_fees.h"
#include "core/ledger/gains_report.h"
#include "core/ledger/ledger_import.h"
#include "core/ledger/matching.h"
#include "core/ledger/tax_year.h"
#include "core/settings/fee_panel_model.h"
#include "core/settings/settings_file.h"
#include "ledger_deals.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

using namespace tarnwick;

FeeSettings defaultSchedule()
{
    FeePanelModel panel;
    loadDefaults(panel);
    return panel.feeSettings();
}

struct Fixture
{
    Fixture()
        : fees(defaultSchedule())
        , schedule(DealFeeSchedule::read(fees))
        , csv(ledgerCsv(100000, 200))
    {
        readBook(book);
        matching = matchDeals(book);
    }

    bool readBook(DealBook &into)
    {
        std::FILE *in = fmemopen(csv.data(), csv.size(), "rb");
        LedgerCsvDeals deals(in, &schedule);
        const bool ok = readLedgerCsv(deals, into);
        std::fclose(in);
        return ok;
    }

    FeeSettings fees;
    ScheduleReading schedule;
    std::string csv;
    DealBook book;
    Matching matching;
    std::string out;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void opRead(Fixture &f)
{
    DealBook book;
    book.reserve(100000);
    const bool ok = f.readBook(book);
    benchmark::DoNotOptimize(ok);
}

void opMatch(Fixture &f)
{
    Matching m = matchDeals(f.book);
    benchmark::DoNotOptimize(m.disposals.data());
}

void opGainsCsv(Fixture &f)
{
    f.out.clear();
    f.out += gainsCsvHeader();
    for (const Disposal &d : f.matching.disposals)
        appendGainsRow(f.out, f.matching, d);
    benchmark::DoNotOptimize(f.out.data());
}

void opSummary(Fixture &f)
{
    auto years = totalsByTaxYear(f.matching);
    benchmark::DoNotOptimize(years.data());
}

// Every year's tax, without incomes, as --tax-summary writes it.
void opTaxSummary(Fixture &f)
{
    f.out.clear();
    f.out += taxSummaryCsvHeader();
    for (const TaxYearSummary &s : taxSummary(taxYearGains(f.matching), TaxInputs {}))
        appendTaxSummaryRow(f.out, s);
    benchmark::DoNotOptimize(f.out.data());
}

// One deal's fees, a purchase of 1234.50 at the rate.
void opFees(Fixture &f)
{
    const auto fees = std::get<DealFeeSchedule>(f.schedule).fees(DealAction::Buy, 123450);
    benchmark::DoNotOptimize(fees);
}

struct Op
{
    const char *name;
    void (*run)(Fixture &);
};
constexpr Op ops[] = {
    { "read_100000_with_fees", opRead },
    { "match_100000", opMatch },
    { "gains_csv", opGainsCsv },
    { "tax_year_sums", opSummary },
    { "tax_summary", opTaxSummary },
    { "fees_of_one_deal", opFees },
};

template <typename F> __attribute__((noinline)) void runRepeated(long n, F &&op)
{
    for (long i = 0; i < n; ++i)
        op();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--instructions") == 0) {
        Fixture &f = fixture();
        for (const Op &op : ops) {
            if (std::strcmp(op.name, argv[2]) == 0) {
                runRepeated(std::atol(argv[3]), [&] { op.run(f); });
                return 0;
            }
        }
        std::fprintf(stderr, "no operation %s\n", argv[2]);
        return 2;
    }
    if (argc == 2 && std::strcmp(argv[1], "--cases") == 0) {
        for (const Op &op : ops)
            std::printf("%s\n", op.name);
        return 0;
    }
    for (const Op &op : ops) {
        benchmark::RegisterBenchmark(op.name,
            [&op](benchmark::State &state) {
                Fixture &f = fixture();
                for (auto _ : state)
                    op.run(f);
            })
            ->Unit(std::strcmp(op.name, "fees_of_one_deal") == 0 ? benchmark::kNanosecond
                                                                 : benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
