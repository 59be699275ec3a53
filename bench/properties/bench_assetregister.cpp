// The asset register on the standard large data file (500 properties): a full RefreshData (reference: under
// 200 ms) and the activation of a stale page (reference: under 300 ms), each reported with the plain read of
// the same holdings' rows through the data-access object in the same run, and the ratio; and a tenant search
// by city and maximum rent (reference: under 200 ms) against the plain bound read of the properties it finds.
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

double plainSearchMs(clsADOAccess& db)
{
    QElapsedTimer t;
    t.start();
    long long rows = 0;
    if (db.RunCommand(QStringLiteral("SELECT * FROM tblProperties WHERE City = ? AND DesiredRent < ? AND Country = ?"),
                      {QStringLiteral("Leeds"), 1500.0, 36}) == 0)
        rows += db.RecordSet()->RecordCount();
    benchmark::DoNotOptimize(rows);
    return t.nsecsElapsed() / 1e6;
}

template <typename Step>
void measure(benchmark::State& state, Step step, double (*plain)(clsADOAccess&) = plainReadMs)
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
        plainMs += plain(c.db);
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
