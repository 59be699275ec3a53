// The inventory page on the standard large data file with 25,000 more items (2,500 with QM_BENCH_SMALL=1): a
// plain reload of the list with its home-currency total, and the asset register's silent delete of one
// property's 100 items on a hidden page, each reported as a ratio to the plain SQL work on the same rows.
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "benchkit.h"
#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "clsrecordset.h"
#include "loans/frmuserinventory.h"
#include "qmglobal.h"
#include "settings/appstate.h"
#include "settings/settings.h"

#include <QElapsedTimer>

namespace {

struct InventoryFile : qm::bench::DataFileCopy {
    clsExchangeRates rates;

    InventoryFile()
    {
        if (!ok)
            return;
        ok = false;
        const int items = qm::bench::smallRun() ? 2500 : 25000;
        db.BeginTrans();
        for (int i = 0; i < items; ++i)
            db.RunCommand(QStringLiteral("INSERT INTO tblInventory (Description, PropertyID, Condition, Value, Currency, RegulationsCompliant) "
                                         "VALUES (?, ?, ?, ?, ?, 1)"),
                          {QStringLiteral("Item number %1").arg(i), 1 + i % 250, 1 + i % 4, 10.0 + i % 900, 1 + i % 3});
        db.CommitTrans();
        rates.setWrkConn(&db);
        rates.LoadExchangeRates();
        rates.setHomeCurrency(1);
        gExRate = &rates;
        gDefaultHomeCurrency = 1;
        gDBAccess = &db;
        ok = true;
    }
    ~InventoryFile()
    {
        gDBAccess = nullptr;
        gExRate = nullptr;
    }
};

void BM_InventoryReload(benchmark::State& state)
{
    InventoryFile f;
    if (!f.ok) {
        state.SkipWithError("the large data file could not be made");
        return;
    }
    qm::inventory::frmUserInventory page;
    page.FillDropdowns();
    const QString plainSql = QStringLiteral("SELECT * FROM tblInventory ORDER BY PropertyID,Description");
    const qm::bench::StepTimes times = qm::bench::timeAgainstPlain(
        state, [&] { page.RefreshData(); }, [&] { return qm::bench::recordsetReadMs(f.db, plainSql, 2); });
    qm::bench::reportAgainstPlain(state, times, "reload_ms", "plain_read_ms");
}
BENCHMARK(BM_InventoryReload)->Unit(benchmark::kMillisecond)->Iterations(3);

// The asset register's walk: one property's items read on slot 1, each deleted silently on slot 2, inside
// the register's transaction, while the inventory page is hidden.
void BM_InventorySilentDelete(benchmark::State& state)
{
    InventoryFile f;
    if (!f.ok) {
        state.SkipWithError("the large data file could not be made");
        return;
    }
    qm::inventory::frmUserInventory page;
    page.hide();
    int property = 1;
    const auto walk = [&] {
        f.db.BeginTrans();
        f.db.setCurrentRecordset(1);
        f.db.RunCommand(QStringLiteral("SELECT InventoryID FROM tblInventory WHERE PropertyID=?"), {property});
        QList<int> ids;
        for (clsRecordset* rs = f.db.RecordSet(); !rs->Eof(); rs->MoveNext())
            ids << rs->Fields(0).toInt();
        for (int id : ids) {
            f.db.setCurrentRecordset(2);
            page.DeleteInventory(id, true);
            f.db.setCurrentRecordset(1);
        }
        f.db.setCurrentRecordset(0);
        f.db.CommitTrans();
    };
    // The same rows of the next property, deleted plainly by their ids.
    const auto plain = [&] {
        ++property;
        QElapsedTimer t;
        t.start();
        f.db.BeginTrans();
        f.db.RunCommand(QStringLiteral("SELECT InventoryID FROM tblInventory WHERE PropertyID=?"), {property});
        QList<int> plainIds;
        for (clsRecordset* rs = f.db.RecordSet(); !rs->Eof(); rs->MoveNext())
            plainIds << rs->Fields(0).toInt();
        for (int id : plainIds) {
            f.db.RunCommand(QStringLiteral("DELETE FROM tblInventory WHERE InventoryID=?"), {id});
            f.db.RunCommand(QStringLiteral("SELECT ImageID FROM tblImages WHERE AssociationType=3 AND AssociationID=?"), {id});
        }
        f.db.CommitTrans();
        const double ms = t.nsecsElapsed() / 1e6;
        ++property;
        return ms;
    };
    qm::bench::reportAgainstPlain(state, qm::bench::timeAgainstPlain(state, walk, plain), "silent_delete_ms", "plain_delete_ms");
}
BENCHMARK(BM_InventorySilentDelete)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
