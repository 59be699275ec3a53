// The asset register on the standard large data file (500 properties): a full RefreshData (reference: under
// 200 ms) and the activation of a stale page (reference: under 300 ms), each reported with the plain read of
// the same holdings' rows through the data-access object in the same run, and the ratio.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include "benchdata.h"
#include "clsadoaccess.h"
#include "properties/frmuserassets.h"
#include "qmglobal.h"
#include "settings/appstate.h"

namespace {

struct Connection {
    clsADOAccess db;
    bool ready = false;
    Connection()
    {
        const QString file = qm::bench::largeDataFile();
        if (file.isEmpty())
            return;
        const QFileInfo info(file);
        db.setFilePath(info.absolutePath() + QLatin1Char('/'));
        db.setFileName(info.fileName());
        db.setPassword(qm::dataFilePassword());
        ready = db.RunCommand(QStringLiteral("SELECT COUNT(*) FROM tblProperties")) == 0;
    }
};

double plainReadMs(clsADOAccess& db)
{
    QElapsedTimer t;
    t.start();
    long long rows = 0;
    for (const char* sql : {"SELECT * FROM tblAssets", "SELECT * FROM tblProperties"})
        if (db.RunCommand(QString::fromLatin1(sql)) == 0)
            rows += db.RecordSet()->RecordCount();
    benchmark::DoNotOptimize(rows);
    return t.nsecsElapsed() / 1e6;
}

template <typename Step>
void measure(benchmark::State& state, Step step)
{
    Connection c;
    if (!c.ready) {
        state.SkipWithError("the large data file could not be made");
        return;
    }
    gDBAccess = &c.db;
    frmUserAssets page;
    double stepMs = 0;
    double plainMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        step(page);
        stepMs += t.nsecsElapsed() / 1e6;
        state.PauseTiming();
        plainMs += plainReadMs(c.db);
        state.ResumeTiming();
    }
    gDBAccess = nullptr;
    const double n = static_cast<double>(state.iterations());
    state.counters["step_ms"] = stepMs / n;
    state.counters["plain_read_ms"] = plainMs / n;
    state.counters["ratio"] = plainMs > 0 ? stepMs / plainMs : 0;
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

} // namespace
