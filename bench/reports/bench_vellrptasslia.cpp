// The assets and liabilities statement on the standard large data file: all holdings of every owner, the
// active loans and the three totals, against the plain read of the same holding and loan rows on a bare
// connection (target: under 10 times).
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "benchkit.h"
#include "largefilereport.h"

namespace {

void BM_AssetsAndLiabilitiesAllHoldings(benchmark::State& state)
{
    qm::bench::LargeFileReport made(state, QStringLiteral("VellRptAssLia.AssLia"));
    if (!made.control)
        return;
    QWidget* report = made.control.get();
    bool& failed = made.failed;
    report->setProperty("BaseCurrency", 24);
    const QString file = qm::bench::largeDataFile();
    const qm::bench::StepTimes times = qm::bench::timeAgainstPlain(
        state, [&] { failed = !QMetaObject::invokeMethod(report, "Display") || failed; },
        [&] {
            return qm::bench::plainReadMs(file, QStringLiteral("SELECT AssetID, AssetName, AssetType, CurrentValue, Currency, OwnerID "
                                                               "FROM tblAssets")) +
                   qm::bench::plainReadMs(file, QStringLiteral("SELECT PropertyID, PropertyName, CurrentValue, Currency, OwnerID "
                                                               "FROM tblProperties WHERE Active<>0")) +
                   qm::bench::plainReadMs(file, QStringLiteral("SELECT LoanID, DisplayName, AmountOutstanding, Currency, PropertyID, "
                                                               "AssetID, OwnerID FROM tblLoans WHERE Active<>0"));
        });
    if (failed)
        state.SkipWithError("the assets and liabilities statement failed to build");
    qm::bench::reportAgainstPlain(state, times, "display_ms", "plain_ms");
}
BENCHMARK(BM_AssetsAndLiabilitiesAllHoldings)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
