// Cost of the conversions every list and report runs per row: OLE dates both ways.
#include <benchmark/benchmark.h>

#include "oledate.h"

static void BM_OleDateRoundTrip(benchmark::State& state)
{
    double d = 40000.25;
    for (auto _ : state) {
        const QDateTime t = qm::fromOleDate(d);
        benchmark::DoNotOptimize(qm::toOleDate(t));
        d += 1.0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OleDateRoundTrip);

BENCHMARK_MAIN();
