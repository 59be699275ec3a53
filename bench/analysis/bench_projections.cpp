// The projections' longest forecasts on the standard large data file, against the plain read of the same
// holdings' rows on the bare SQLCipher connection in the same run ("ratio" = our time / plain time).
#include <benchmark/benchmark.h>

#include "projectionsbench.h"
#include "modanalysis.h"
#include "retirementforecast.h"
#include "valueforecast.h"
#include "clock.h"

namespace {

using qm::bench::projections::measure;
using qm::bench::projections::Setup;

// The value estimator's longest forecast: three items of all holdings, 99 years.
void BM_ValueForecastThreeAllItems99Years(benchmark::State& state)
{
    Setup s;
    if (!s.open(state))
        return;
    const qm::analysis::ForecastItem all{QStringLiteral("ALLI"), 0, QString()};
    measure(state, s, [&] {
        auto r = qm::analysis::ValueForecast::run(s.db, s.rates, s.home, {all, all, all}, 99, true, 0.025, qm::Clock::today());
        benchmark::DoNotOptimize(r.items[0].values.back());
    });
}
BENCHMARK(BM_ValueForecastThreeAllItems99Years)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The retirement planner's income forecast that never meets the income: fifty years of all holdings.
void BM_RetirementIncomeForecast50Years(benchmark::State& state)
{
    Setup s;
    if (!s.open(state))
        return;
    qm::analysis::RetirementInputs in;
    in.kind = QStringLiteral("ALLI");
    in.currentAge = 40;
    in.requiredIncome = 1e12;
    in.annuityPercent = 5;
    in.inflation = 0.025;
    measure(state, s, [&] {
        auto r = qm::analysis::RetirementForecast::ForecastByIncome(s.db, s.rates, s.home, in, qm::Clock::today());
        benchmark::DoNotOptimize(r.finalTotal);
    });
}
BENCHMARK(BM_RetirementIncomeForecast50Years)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
