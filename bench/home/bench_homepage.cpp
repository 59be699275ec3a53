// The home page on the standard large data file (500 properties): a full reload of its six panels
// (reference: under 300 ms), reported with the plain read of the rows the panels show and sum (portfolios,
// properties, assets, loans and the open tasks) through the data-access object in the same run, and the ratio.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFileInfo>

#include "benchdata.h"
#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "clsrecordset.h"
#include "home/frmuserhome.h"
#include "qmglobal.h"
#include "settings/appstate.h"
#include "settings/settings.h"

namespace {

double plainReadMs(clsADOAccess& db)
{
    QElapsedTimer t;
    t.start();
    long long rows = 0;
    for (const char* sql : {"SELECT * FROM tblPortfolioList", "SELECT * FROM tblPortfolioContents", "SELECT * FROM tblProperties",
                            "SELECT * FROM tblAssets", "SELECT * FROM tblLoans",
                            "SELECT * FROM tblTasks WHERE Status<>5 AND Status<>6 AND DueDateTime>0"})
        if (db.RunCommand(QString::fromLatin1(sql)) == 0)
            rows += db.RecordSet()->RecordCount();
    benchmark::DoNotOptimize(rows);
    return t.nsecsElapsed() / 1e6;
}

void BM_HomePageFullReload(benchmark::State& state)
{
    const QString file = qm::bench::largeDataFile();
    if (file.isEmpty()) {
        state.SkipWithError("the large data file could not be made");
        return;
    }
    clsADOAccess db;
    const QFileInfo info(file);
    db.setFilePath(info.absolutePath() + QLatin1Char('/'));
    db.setFileName(info.fileName());
    db.setPassword(qm::dataFilePassword());
    clsExchangeRates rates;
    rates.setWrkConn(&db);
    rates.LoadExchangeRates();
    gDBAccess = &db;
    gExRate = &rates;
    gDefaultHomeCurrency = rates.HomeCurrency() > 0 ? rates.HomeCurrency() : 24;
    {
        frmUserHome page;
        page.resize(1000, 800);
        double reloadMs = 0;
        double plainMs = 0;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            page.SignalRefreshRequired(false);
            page.Form_Activate();
            reloadMs += t.nsecsElapsed() / 1e6;
            state.PauseTiming();
            plainMs += plainReadMs(db);
            state.ResumeTiming();
        }
        const double n = static_cast<double>(state.iterations());
        state.counters["reload_ms"] = reloadMs / n;
        state.counters["plain_read_ms"] = plainMs / n;
        state.counters["ratio"] = plainMs > 0 ? reloadMs / plainMs : 0;
    }
    gDBAccess = nullptr;
    gExRate = nullptr;
}
BENCHMARK(BM_HomePageFullReload)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
