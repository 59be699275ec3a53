// The home page on the standard large data file (500 properties): a full reload of its six panels
// (reference: under 300 ms), reported with the plain read of the rows the panels show and sum (portfolios,
// properties, assets, loans and the open tasks) through the data-access object in the same run, and the ratio.
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "benchkit.h"
#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "home/frmuserhome.h"
#include "settings/appstate.h"
#include "settings/settings.h"

namespace {

void BM_HomePageFullReload(benchmark::State& state)
{
    clsADOAccess db;
    if (qm::bench::attachLargeDataFile(state, db).isEmpty())
        return;
    clsExchangeRates rates;
    rates.setWrkConn(&db);
    rates.LoadExchangeRates();
    gDBAccess = &db;
    gExRate = &rates;
    gDefaultHomeCurrency = rates.HomeCurrency() > 0 ? rates.HomeCurrency() : 24;
    {
        frmUserHome page;
        page.resize(1000, 800);
        const qm::bench::StepTimes times = qm::bench::timeAgainstPlain(
            state,
            [&] {
                page.SignalRefreshRequired(false);
                page.Form_Activate();
            },
            [&] {
                // The rows the panels show and sum.
                return qm::bench::recordCountsMs(
                    db, {"SELECT * FROM tblPortfolioList", "SELECT * FROM tblPortfolioContents", "SELECT * FROM tblProperties",
                         "SELECT * FROM tblAssets", "SELECT * FROM tblLoans",
                         "SELECT * FROM tblTasks WHERE Status<>5 AND Status<>6 AND DueDateTime>0"});
            });
        qm::bench::reportAgainstPlain(state, times, "reload_ms", "plain_read_ms");
    }
    gDBAccess = nullptr;
    gExRate = nullptr;
}
BENCHMARK(BM_HomePageFullReload)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
