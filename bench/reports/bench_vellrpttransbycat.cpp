// The transactions-by-category report on the standard large data file: Display with scope "Everything",
// income and expense, no dates (target: under 3 times the plain read), against the plain read of the
// transaction rows it sums (the rows the category sums count, with their account, category, sub-category,
// amount and tax) on a bare connection in the same run.
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "benchkit.h"
#include "bookrules.h"
#include "largefilereport.h"

namespace {

void BM_TransByCatDisplay(benchmark::State& state)
{
    qm::bench::LargeFileReport made(state, QStringLiteral("VellRptTransByCat.TransByCat"));
    if (!made.control)
        return;
    QWidget* report = made.control.get();
    bool& failed = made.failed;
    report->setProperty("BaseCurrency", 24);
    const QString file = qm::bench::largeDataFile();
    const qm::bench::StepTimes times = qm::bench::timeAgainstPlain(
        state, [&] { failed = !QMetaObject::invokeMethod(report, "Display") || failed; },
        [&] {
            return qm::bench::plainReadMs(file, QStringLiteral("SELECT AccountID, CategoryID, SubcategoryID, Amount, VAT FROM "
                                                               "tblTransactions WHERE ") +
                                                                qm::books::CategorySumCondition());
        });
    if (failed)
        state.SkipWithError("the transactions by category failed to build");
    qm::bench::reportAgainstPlain(state, times, "display_ms", "plain_read_ms");
}
BENCHMARK(BM_TransByCatDisplay)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
