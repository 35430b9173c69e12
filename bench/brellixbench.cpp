// The dynamic query at 500, 5,000 and 32,767 houses: one filter pass against the plain scan under
// it, and one user gesture at a time through its handler until the whole window is painted again.
#include "app/query/filterpass.h"
#include "app/query/filterrules.h"
#include "app/startup/startup.h"
#include "bench/benchwindow.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdint>

namespace brellix::bench {

namespace {

void setHouses(benchmark::State& state, BenchWindow& window) {
    state.counters["houses"] = window.form().houseCount();
    state.counters["shown"] = window.visibleCount();
}

void FilterPass(benchmark::State& state) {
    BenchWindow& window = windowOf(int(state.range(0)));
    for (auto _ : state)
        applyFilters(window.form());
    setHouses(state, window);
}

void ScanLimit(benchmark::State& state) {
    BenchWindow& window = windowOf(int(state.range(0)));
    FrmMain& form = window.form();
    int matches = 0;
    for (auto _ : state) {
        // The floor under a filter pass: the same fields of every house read with the same tests, the
        // matches counted, no glyph touched.
        matches = countMatches(form.data.filterFields, 1, form.houseCount(), boundsOfControls(form));
        benchmark::DoNotOptimize(matches);
    }
    setHouses(state, window);
    if (matches != window.visibleCount())
        state.SkipWithError("the scan and the filter pass disagree");
}

void QueryFrame(benchmark::State& state) {
    BenchWindow& window = windowOf(int(state.range(0)));
    int step = 1;
    for (auto _ : state) {
        step = -step;
        window.movePriceThumb(step);
        window.paintWhole();
    }
    // Back where the run started, so that every run measures the same query.
    if (step < 0)
        window.movePriceThumb(1);
    setHouses(state, window);
}

void MagnifierFrame(benchmark::State& state) {
    BenchWindow& window = windowOf(int(state.range(0)));
    window.pressOnMap();
    bool there = false;
    for (auto _ : state) {
        there = !there;
        window.moveOnMap(there ? 300 : 290, there ? 320 : 310);
        window.paintWhole();
    }
    setHouses(state, window);
}

void SizeFrame(benchmark::State& state) {
    BenchWindow& window = windowOf(int(state.range(0)));
    pc::CheckBox& fullBaths = window.form().chkSize(1);
    bool toggled = false;
    for (auto _ : state) {
        fullBaths.click();
        window.paintWhole();
        toggled = !toggled;
    }
    if (toggled)
        fullBaths.click();
    setHouses(state, window);
}

void StartUp(benchmark::State& state) {
    const BenchFolder& folder = folderOf(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto form = std::make_unique<FrmMain>();
        connectHandlers(*form);
        QImage image(form->size(), QImage::Format_ARGB32_Premultiplied);
        state.ResumeTiming();
        loadFrmMain(*form, folder.path());
        form->render(&image);
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(500)
        ->Arg(5000)
        ->Arg(32767)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK(FilterPass)->Apply(sizes);
BENCHMARK(ScanLimit)->Apply(sizes);
BENCHMARK(QueryFrame)->Apply(sizes);
BENCHMARK(MagnifierFrame)->Apply(sizes);
BENCHMARK(SizeFrame)->Apply(sizes);
BENCHMARK(StartUp)->Apply(sizes)->Unit(benchmark::kMillisecond)->MinTime(0.1)->Repetitions(3);

} // namespace brellix::bench

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int status = 0;
    {
        QApplication application(argc, argv);
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        brellix::bench::releaseAll();
    }
    return status;
}
