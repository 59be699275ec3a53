// The asset allocation on the standard large data file: all holdings rebuilt (pie, totals, holdings to note)
// against the plain read of the same asset and property rows on a bare connection (target: under 10 times).
#include <benchmark/benchmark.h>

#include "largefilereport.h"

namespace {

void BM_AssetAllocationAllHoldings(benchmark::State& state)
{
    qm::bench::BenchDisplayAgainstPlain(
        state, QStringLiteral("VellRptAssAlloc.AssAlloc"),
        {QStringLiteral("SELECT AssetID, AssetName, AssetType, CurrentValue, PurchaseCost, Currency, CurrentValueDate FROM tblAssets"),
         QStringLiteral("SELECT PropertyID, PropertyName, CurrentValue, PurchaseCost, Currency, CurrentValueDate FROM tblProperties "
                        "WHERE Active<>0")});
}
BENCHMARK(BM_AssetAllocationAllHoldings)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
