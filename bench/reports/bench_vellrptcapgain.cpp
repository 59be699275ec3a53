// The capital gains report on the standard large data file (500 properties and the assets, 200,000
// transactions): a rebuild against the plain read of the same holding rows and the qualifying transactions on
// a bare connection (target: under 5 times).
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "benchkit.h"
#include "largefilereport.h"

namespace {

void BM_CapitalGains(benchmark::State& state)
{
    qm::bench::LargeFileReport made(state, QStringLiteral("VellRptCapGain.CapGain"));
    if (!made.control)
        return;
    QWidget* gains = made.control.get();
    bool& failed = made.failed;
    const QString file = qm::bench::largeDataFile();
    const qm::bench::StepTimes times = qm::bench::timeAgainstPlain(
        state, [&] { failed = !QMetaObject::invokeMethod(gains, "Display") || failed; },
        [&] {
            return qm::bench::plainReadMs(file, QStringLiteral("SELECT PropertyID, PropertyName, Currency, TransactionAccountID, "
                                                               "CurrentValue, PurchaseCost FROM tblProperties")) +
                   qm::bench::plainReadMs(file, QStringLiteral("SELECT AssetID, AssetName, Currency, TransactionAccountID, "
                                                               "CurrentValue, PurchaseCost FROM tblAssets")) +
                   qm::bench::plainReadMs(file, QStringLiteral("SELECT tblTransactions.AccountID, tblTransactions.Amount FROM "
                                                               "tblTransactions LEFT JOIN tblCategory ON tblTransactions.CategoryID "
                                                               "= tblCategory.CategoryID WHERE tblTransactions.SpID<>-1 AND "
                                                               "tblCategory.PurchaseCostAdj<>0"));
        });
    if (failed)
        state.SkipWithError("the capital gains report failed to build");
    qm::bench::reportAgainstPlain(state, times, "display_ms", "plain_ms");
}
BENCHMARK(BM_CapitalGains)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
