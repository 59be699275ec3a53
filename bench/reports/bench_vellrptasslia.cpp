// The assets and liabilities statement on the standard large data file: all holdings of every owner, the
// active loans and the three totals, against the plain read of the same holding and loan rows on a bare
// connection (target: under 10 times).
#include <benchmark/benchmark.h>

#include "largefilereport.h"

namespace {

void BM_AssetsAndLiabilitiesAllHoldings(benchmark::State& state)
{
    qm::bench::BenchDisplayAgainstPlain(
        state, QStringLiteral("VellRptAssLia.AssLia"),
        {QStringLiteral("SELECT AssetID, AssetName, AssetType, CurrentValue, Currency, OwnerID FROM tblAssets"),
         QStringLiteral("SELECT PropertyID, PropertyName, CurrentValue, Currency, OwnerID FROM tblProperties WHERE Active<>0"),
         QStringLiteral("SELECT LoanID, DisplayName, AmountOutstanding, Currency, PropertyID, AssetID, OwnerID FROM tblLoans "
                        "WHERE Active<>0")});
}
BENCHMARK(BM_AssetsAndLiabilitiesAllHoldings)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
