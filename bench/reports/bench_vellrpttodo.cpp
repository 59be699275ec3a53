// The job sheet on the standard large data file (500 properties, 1,000 tasks): "[All properties]" rebuilt
// against the plain read of the same property and task rows on a bare connection (target: under 10 times);
// the first showing, which also fills the property filter, is reported beside it.
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "benchkit.h"
#include "largefilereport.h"


namespace {

void BM_JobSheetAllProperties(benchmark::State& state)
{
    qm::bench::LargeFileReport made(state, QStringLiteral("VellRptToDo.ToDo"));
    if (!made.control)
        return;
    QWidget* sheet = made.control.get();
    bool& failed = made.failed;
    // The first showing also fills the property filter: timed on its own.
    const auto first = qm::bench::SteadyClock::now();
    QMetaObject::invokeMethod(sheet, "Display");
    const double firstMs = qm::bench::msSince(first);
    const QString file = qm::bench::largeDataFile();
    const qm::bench::StepTimes times = qm::bench::timeAgainstPlain(
        state, [&] { failed = !QMetaObject::invokeMethod(sheet, "Display") || failed; },
        [&] {
            return qm::bench::plainReadMs(file, QStringLiteral("SELECT PropertyName, PropertyID FROM tblProperties")) +
                   qm::bench::plainReadMs(file, QStringLiteral("SELECT TaskID, PropertyID, Description, DueDateTime, Completed, "
                                                               "Priority FROM tblTasks WHERE Status<>6"));
        });
    if (failed)
        state.SkipWithError("the job sheet failed to build");
    qm::bench::reportAgainstPlain(state, times, "display_ms", "plain_ms");
    state.counters["first_display_ms"] = firstMs;
}
BENCHMARK(BM_JobSheetAllProperties)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
