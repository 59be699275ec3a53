// Opening the image browser until its tree is shown, on a copy of the standard large data file with 25,000
// inventory items and 2,000 pictures added (500 items and 100 pictures with QM_BENCH_SMALL=1). Reference:
// under 1 s. Reported with the plain reads of the same rows (the three item lists, the tree's items and the
// pictures) through the data-access object in the same run, and the ratio of the two.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeView>

#include "benchdata.h"
#include "benchkit.h"
#include "clsadoaccess.h"
#include "clsibr.h"
#include "frminput.h"

namespace {

struct Sizes {
    int items;
    int pictures;
};
Sizes sizes()
{
    return qm::bench::smallRun() ? Sizes{500, 100} : Sizes{25000, 2000};
}

bool addItemsAndPictures(clsADOAccess& db, const Sizes& s)
{
    if (db.BeginTrans() != 0)
        return false;
    for (int i = 0; i < s.items; ++i)
        if (db.RunCommand(QStringLiteral("INSERT INTO tblInventory (PropertyID, Description) VALUES (?, ?)"),
                          {1 + i % 20, QStringLiteral("Item %1").arg(i)}) != 0)
            return false;
    for (int i = 0; i < s.pictures; ++i)
        if (db.RunCommand(QStringLiteral("INSERT INTO tblImages (ImageName, AssociationType, AssociationID, ImageItemPath) "
                                         "SELECT ?, 3, InventoryID, ? FROM tblInventory ORDER BY InventoryID LIMIT 1 OFFSET ?"),
                          {QStringLiteral("Picture %1").arg(i), QStringLiteral("~QM%1.TMP").arg(i, 0, 16), i * 7 % s.items}) != 0)
            return false;
    return db.CommitTrans() == 0;
}

double plainReadMs(clsADOAccess& db)
{
    return qm::bench::recordCountsMs(
        db, {"SELECT AssetName,AssetID FROM tblAssets", "SELECT PropertyName,PropertyID FROM tblProperties",
             "SELECT Description,InventoryID FROM tblInventory", "SELECT PropertyID, PropertyName FROM tblProperties",
             "SELECT AssetID, AssetName FROM tblAssets", "SELECT InventoryID, Description FROM tblInventory",
             "SELECT ImageID, ImageName, AssociationType, AssociationID FROM tblImages"});
}

// Times `open` against `plain` on a copy of the large file with the items and pictures added; both are given
// the file's data-access object.
template <typename Open, typename Plain>
void timeOnLargeFile(benchmark::State& state, Open open, Plain plain)
{
    QTemporaryDir dir;
    const QString file = qm::bench::copyLargeDataFile(dir.path());
    clsADOAccess db;
    qm::bench::attach(db, dir.filePath(QStringLiteral("qm.mdb")));
    if (file.isEmpty() || !addItemsAndPictures(db, sizes())) {
        state.SkipWithError("the data file could not be made");
        return;
    }
    const qm::bench::StepTimes times = qm::bench::timeAgainstPlain(state, [&] { open(db); }, [&] { return plain(db); });
    qm::bench::reportAgainstPlain(state, times, "open_ms", "plain_read_ms");
}

void BM_OpenImageBrowser(benchmark::State& state)
{
    timeOnLargeFile(
        state,
        [](clsADOAccess& db) {
            clsibr browser;
            browser.setDBAccess(&db);
            browser.Display(0, QString());
            QApplication::processEvents();
        },
        plainReadMs);
}
BENCHMARK(BM_OpenImageBrowser)->Unit(benchmark::kMillisecond)->Iterations(3);

// Opening the browser and then its "Inventory Images" category until the items are shown: where reading the
// 25,000 items and their pictures now falls. Against the plain reads of the items and the pictures.
void BM_OpenInventoryCategory(benchmark::State& state)
{
    timeOnLargeFile(
        state,
        [](clsADOAccess& db) {
            clsibr browser;
            browser.setDBAccess(&db);
            browser.Display(0, QString());
            auto* tree = browser.Window()->findChild<QTreeView*>(QStringLiteral("tvwItemBrowser"));
            tree->expand(tree->model()->index(2, 0));
            QApplication::processEvents();
        },
        [](clsADOAccess& db) {
            return qm::bench::recordCountsMs(db, {"SELECT InventoryID, Description FROM tblInventory",
                                                  "SELECT ImageID, ImageName, AssociationID FROM tblImages WHERE AssociationType=3"});
        });
}
BENCHMARK(BM_OpenInventoryCategory)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
