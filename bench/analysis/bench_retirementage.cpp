// The retirement age of all active holdings on the standard large data file (fifty years projected from one
// read; an income that is never covered makes it run every year), against the plain read of the same
// holdings' rows on the bare SQLCipher connection in the same run ("ratio" = our time / plain time).
#include <benchmark/benchmark.h>

#include "projectionsbench.h"
#include "modanalysis.h"

namespace {

void BM_RetirementAgeFiftyYears(benchmark::State& state)
{
    qm::bench::projections::Setup s;
    if (!s.open(state))
        return;
    int years = 0;
    qm::bench::projections::measure(state, s, [&] { years = CalcRetirementAge(s.db, s.rates, s.home, 1e12, 0.05, 0.05, 0.025, 0); });
    state.counters["result"] = years; // -4: fifty years were projected
}
BENCHMARK(BM_RetirementAgeFiftyYears)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
