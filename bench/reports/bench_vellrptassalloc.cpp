// The asset allocation on the standard large data file: all holdings rebuilt (pie, totals, holdings to note)
// against the plain read of the same asset and property rows on a bare connection (target: under 10 times).
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "benchkit.h"
#include "benchreport.h"

#include "clsexchangerates.h"
#include "reportcontrol.h"

namespace {

void BM_AssetAllocationAllHoldings(benchmark::State& state)
{
    qm::bench::LargeFileConnection large;
    if (!large.ready) {
        state.SkipWithError("the large data file could not be made");
        return;
    }
    large.db.setReadOnly(true);
    clsExchangeRates rates;
    rates.setWrkConn(&large.db);
    rates.LoadExchangeRates();
    rates.setHomeCurrency(24);
    std::unique_ptr<QWidget> report = qm::bench::makeReport(QStringLiteral("VellRptAssAlloc.AssAlloc"), large.db, &rates);
    if (!report) {
        state.SkipWithError("no staged plug-in offers VellRptAssAlloc.AssAlloc");
        return;
    }
    report->setProperty("BaseCurrency", 24);
    bool failed = false;
    if (auto* control = qobject_cast<qm::reports::ReportControl*>(report.get()))
        QObject::connect(control, &qm::reports::ReportControl::PluginError, control, [&failed] { failed = true; });
    const QString file = qm::bench::largeDataFile();
    const qm::bench::StepTimes times = qm::bench::timeAgainstPlain(
        state, [&] { failed = !QMetaObject::invokeMethod(report.get(), "Display") || failed; },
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
