// The performance summary on the standard large data file: all holdings over the last twelve months (the
// period sums of every holding, its loans and value, the totals) against the plain read of the same holding,
// loan and transaction rows on a bare connection (target: under 5 times).
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "benchkit.h"
#include "largefilereport.h"

namespace {

void BM_PerformanceAllHoldings(benchmark::State& state)
{
    qm::bench::LargeFileReport made(state, QStringLiteral("VellRptPerformance.Performance"));
    if (!made.control)
        return;
    QWidget* report = made.control.get();
    bool& failed = made.failed;
    report->setProperty("BaseCurrency", 24);
    const QString file = qm::bench::largeDataFile();
    const qm::bench::StepTimes times = qm::bench::timeAgainstPlain(
        state, [&] { failed = !QMetaObject::invokeMethod(report, "Display") || failed; },
        [&] {
            return qm::bench::plainReadMs(file, QStringLiteral("SELECT PropertyID, PropertyName, CurrentValue, Currency, "
                                                               "TransactionAccountID FROM tblProperties")) +
                   qm::bench::plainReadMs(file, QStringLiteral("SELECT AssetID, AssetName, AssetType, CurrentValue, Currency, "
                                                               "TransactionAccountID FROM tblAssets")) +
                   qm::bench::plainReadMs(file, QStringLiteral("SELECT LoanID, DisplayName, PropertyID, AssetID, AmountOutstanding, "
                                                               "Currency FROM tblLoans")) +
                   qm::bench::plainReadMs(file, QStringLiteral("SELECT AccountID, Type, Amount, TransactionDate FROM tblTransactions "
                                                               "WHERE Type IN (2,3,4) AND SpID<=0 AND InformationOnly=0"));
        });
    if (failed)
        state.SkipWithError("the performance summary failed to build");
    qm::bench::reportAgainstPlain(state, times, "display_ms", "plain_ms");
}
BENCHMARK(BM_PerformanceAllHoldings)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
