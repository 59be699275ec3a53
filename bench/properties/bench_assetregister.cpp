// The asset register on the standard large data file (500 properties): a full RefreshData (reference: under
// 200 ms) and the activation of a stale page (reference: under 300 ms), each reported with the plain read of
// the same holdings' rows through the data-access object in the same run, and the ratio; and a tenant search
// by city and maximum rent (reference: under 200 ms) against the plain bound read of the properties it finds.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "benchkit.h"
#include "clsadoaccess.h"
#include "properties/frmuserassets.h"
#include "settings/appstate.h"

namespace {

double plainReadMs(clsADOAccess& db)
{
    return qm::bench::recordCountsMs(db, {"SELECT * FROM tblAssets", "SELECT * FROM tblProperties"});
}

double plainSearchMs(clsADOAccess& db)
{
    return qm::bench::recordCountsMs(db, {"SELECT * FROM tblProperties WHERE City = ? AND DesiredRent < ? AND Country = ?"},
                                     {QStringLiteral("Leeds"), 1500.0, 36});
}

template <typename Step>
void measure(benchmark::State& state, Step step, double (*plain)(clsADOAccess&) = plainReadMs)
{
    qm::bench::LargeFileConnection c;
    if (!c.ready) {
        state.SkipWithError("the large data file could not be made");
        return;
    }
    gDBAccess = &c.db;
    frmUserAssets page;
    const qm::bench::StepTimes times = qm::bench::timeAgainstPlain(state, [&] { step(page); }, [&] { return plain(c.db); });
    gDBAccess = nullptr;
    qm::bench::reportAgainstPlain(state, times, "step_ms", "plain_read_ms");
}

void BM_RefreshData(benchmark::State& state)
{
    measure(state, [](frmUserAssets& page) { page.RefreshData(); });
}
BENCHMARK(BM_RefreshData)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StaleActivation(benchmark::State& state)
{
    measure(state, [](frmUserAssets& page) {
        page.SignalRefreshRequired(false);
        page.Form_Activate();
    });
}
BENCHMARK(BM_StaleActivation)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TenantSearch(benchmark::State& state)
{
    qm::properties::PropertySearch search;
    search.active = true;
    search.city = QStringLiteral("Leeds");
    search.maxRent = 1500;
    search.country = 36;
    const QVariantMap criteria = search.toMap();
    measure(
        state, [&criteria](frmUserAssets& page) { page.RefreshData(QString(), false, false, criteria); }, plainSearchMs);
}
BENCHMARK(BM_TenantSearch)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
