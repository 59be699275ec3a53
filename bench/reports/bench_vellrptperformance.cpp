// The performance summary on the standard large data file: all holdings over the last twelve months (the
// period sums of every holding, its loans and value, the totals) against the plain read of the same holding,
// loan and transaction rows on a bare connection (target: under 5 times).
#include <benchmark/benchmark.h>

#include "largefilereport.h"

namespace {

void BM_PerformanceAllHoldings(benchmark::State& state)
{
    qm::bench::BenchDisplayAgainstPlain(
        state, QStringLiteral("VellRptPerformance.Performance"),
        {QStringLiteral("SELECT PropertyID, PropertyName, CurrentValue, Currency, TransactionAccountID FROM tblProperties"),
         QStringLiteral("SELECT AssetID, AssetName, AssetType, CurrentValue, Currency, TransactionAccountID FROM tblAssets"),
         QStringLiteral("SELECT LoanID, DisplayName, PropertyID, AssetID, AmountOutstanding, Currency FROM tblLoans"),
         QStringLiteral("SELECT AccountID, Type, Amount, TransactionDate FROM tblTransactions "
                        "WHERE Type IN (2,3,4) AND SpID<=0 AND InformationOnly=0")});
}
BENCHMARK(BM_PerformanceAllHoldings)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
