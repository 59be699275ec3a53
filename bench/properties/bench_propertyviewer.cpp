// The property overview on the standard large data file: a full PopulateTreeView (reference: under 500 ms)
// and a drop of a property onto a portfolio with its refill (reference: under 500 ms), each reported with the
// plain read of the same rows through the data-access object in the same run, and the ratio.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMimeData>

#include "benchdata.h"
#include "clsadoaccess.h"
#include "properties/frmuserpropertyviewer.h"
#include "properties/propertyviewer.h"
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
    for (const char* sql : {"SELECT * FROM tblProperties", "SELECT * FROM tblAgreements", "SELECT * FROM tblTasks", "SELECT * FROM tblJournal",
                            "SELECT * FROM tblContacts", "SELECT * FROM tblLoans", "SELECT * FROM tblPortfolioList",
                            "SELECT * FROM tblPortfolioContents", "SELECT * FROM tblAssets"})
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
    frmUserPropertyViewer page;
    page.PopulateTreeView();
    double stepMs = 0;
    double plainMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        step(page, c.db);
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

void BM_PopulateTreeView(benchmark::State& state)
{
    measure(state, [](frmUserPropertyViewer& page, clsADOAccess&) { page.PopulateTreeView(); });
}
BENCHMARK(BM_PopulateTreeView)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DropOnPortfolio(benchmark::State& state)
{
    measure(state, [](frmUserPropertyViewer& page, clsADOAccess& db) {
        // The first item under "Unassociated Properties" (or a member) onto the first portfolio, then back.
        QStandardItemModel* model = page.Model(1);
        QStandardItem* portfolio = nullptr;
        QStandardItem* item = nullptr;
        for (int r = 0; r < model->rowCount(); ++r) {
            QStandardItem* root = model->item(r);
            const QString key = root->data(qm::properties::KeyRole).toString();
            if (!portfolio && key.startsWith(QLatin1String("PORT")))
                portfolio = root;
            if (!item && root->rowCount() > 0 && (key == QLatin1String("ORPHANPROP") || key.startsWith(QLatin1String("PORT"))))
                item = root->child(0);
        }
        if (!portfolio || !item) {
            page.PopulateTreeView();
            return;
        }
        QMimeData data;
        data.setText(item->data(qm::properties::KeyRole).toString());
        page.DropOnPortfolioNode(&data, portfolio->data(qm::properties::KeyRole).toString());
        benchmark::DoNotOptimize(db);
    });
}
BENCHMARK(BM_DropOnPortfolio)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
