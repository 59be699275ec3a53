// The asset allocation on the standard large data file: all holdings rebuilt (pie, totals, holdings to note)
// against the plain read of the same asset and property rows on a bare connection (target: under 10 times).
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "benchkit.h"
#include "largefilereport.h"


namespace {

void BM_AssetAllocationAllHoldings(benchmark::State& state)
{
    qm::bench::LargeFileReport made(state, QStringLiteral("VellRptAssAlloc.AssAlloc"));
    if (!made.control)
        return;
    QWidget* report = made.control.get();
    bool& failed = made.failed;
    report->setProperty("BaseCurrency", 24);
    const QString file = qm::bench::largeDataFile();
    const qm::bench::StepTimes times = qm::bench::timeAgainstPlain(
        state, [&] { failed = !QMetaObject::invokeMethod(report, "Display") || failed; },
        [&] {
            return qm::bench::plainReadMs(file, QStringLiteral("SELECT AssetID, AssetName, AssetType, CurrentValue, PurchaseCost, "
                                                               "Currency, CurrentValueDate FROM tblAssets")) +
                   qm::bench::plainReadMs(file, QStringLiteral("SELECT PropertyID, PropertyName, CurrentValue, PurchaseCost, "
                                                               "Currency, CurrentValueDate FROM tblProperties WHERE Active<>0"));
        });
    if (failed)
        state.SkipWithError("the asset allocation failed to build");
    qm::bench::reportAgainstPlain(state, times, "display_ms", "plain_ms");
}
BENCHMARK(BM_AssetAllocationAllHoldings)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
