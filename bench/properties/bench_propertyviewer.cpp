// The property overview on the standard large data file: a full PopulateTreeView (reference: under 500 ms)
// and a drop of a property onto a portfolio with its refill (reference: under 500 ms), each reported with the
// plain read of the same rows through the data-access object in the same run, and the ratio.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMimeData>

#include "benchkit.h"
#include "clsadoaccess.h"
#include "properties/frmuserpropertyviewer.h"
#include "properties/propertyviewer.h"
#include "settings/appstate.h"

namespace {

double plainReadMs(clsADOAccess& db)
{
    return qm::bench::recordCountsMs(db, {"SELECT * FROM tblProperties", "SELECT * FROM tblAgreements", "SELECT * FROM tblTasks",
                                          "SELECT * FROM tblJournal", "SELECT * FROM tblContacts", "SELECT * FROM tblLoans",
                                          "SELECT * FROM tblPortfolioList", "SELECT * FROM tblPortfolioContents",
                                          "SELECT * FROM tblAssets"});
}

template <typename Step>
void measure(benchmark::State& state, Step step)
{
    qm::bench::LargeFileConnection c;
    if (!c.ready) {
        state.SkipWithError("the large data file could not be made");
        return;
    }
    gDBAccess = &c.db;
    frmUserPropertyViewer page;
    page.PopulateTreeView();
    const qm::bench::StepTimes times =
        qm::bench::timeAgainstPlain(state, [&] { step(page, c.db); }, [&] { return plainReadMs(c.db); });
    gDBAccess = nullptr;
    qm::bench::reportAgainstPlain(state, times, "step_ms", "plain_read_ms");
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
