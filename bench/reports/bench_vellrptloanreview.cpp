// The loan review on the standard large data file: every holding with its loans rebuilt ("[All assets &
// properties]", which also writes the XML fragment) against the plain read of the same holding and loan rows on
// a bare connection (target: under 10 times).
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "benchkit.h"
#include "largefilereport.h"


namespace {

void BM_LoanReviewAllHoldings(benchmark::State& state)
{
    qm::bench::LargeFileReport made(state, QStringLiteral("RptVellLoanRpt.LoanRpt"));
    if (!made.control)
        return;
    QWidget* review = made.control.get();
    bool& failed = made.failed;
    const QString file = qm::bench::largeDataFile();
    const qm::bench::StepTimes times = qm::bench::timeAgainstPlain(
        state, [&] { failed = !QMetaObject::invokeMethod(review, "Display") || failed; },
        [&] {
            return qm::bench::plainReadMs(file, QStringLiteral("SELECT PropertyID, PropertyName, Currency, CurrentValue FROM "
                                                               "tblProperties WHERE Active<>0")) +
                   qm::bench::plainReadMs(file, QStringLiteral("SELECT AssetID, AssetName, Currency, CurrentValue FROM tblAssets "
                                                               "WHERE Active<>0")) +
                   qm::bench::plainReadMs(file, QStringLiteral("SELECT LoanID, PropertyID, AssetID, Currency, AmountOutstanding, "
                                                               "DisplayName, InterestNature, LoanStyle, InterestRate, Notes "
                                                               "FROM tblLoans"));
        });
    if (failed)
        state.SkipWithError("the loan review failed to build");
    qm::bench::reportAgainstPlain(state, times, "display_ms", "plain_ms");
}
BENCHMARK(BM_LoanReviewAllHoldings)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
