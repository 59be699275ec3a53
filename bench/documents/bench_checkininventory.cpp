// The check-in inventory on the standard large data file with 25,000 inventory items: the form of a property
// with 200 items in 10 rooms built by Display, against reading the same items with plain SQL in the same run.
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "benchkit.h"
#include "benchreport.h"

#include "clsadoaccess.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMetaObject>

namespace {

// Adds one property with 200 items, and many items under other properties, to a copy of the data
// file, then times the control's Display against a read of that property's rows. The control must
// be displayed once before timing, because only then can the property be found and chosen in its
// list. The fixture is created before the control and so outlives it, which matters because the
// control is handed a pointer to the fixture's connection.
struct InventoryFile : qm::bench::DataFileCopy {
    int property = 0;

    InventoryFile()
    {
        if (!ok)
            return;
        // The base class has already reported success, which is withdrawn until the new property
        // has its number.
        ok = false;
        // With the 200 items below this makes 25,000, or 2,500 in a small run.
        const int others = qm::bench::smallRun() ? 2300 : 24800;
        // One transaction spares a separate commit for each insert.
        db.BeginTrans();
        property = db.AddRecord({QStringLiteral("PropertyName"), QStringLiteral("Address1"), QStringLiteral("City")},
                                {QStringLiteral("Inventory bench"), QStringLiteral("1 Bench St"), QStringLiteral("Leeds")},
                                QStringLiteral("tblProperties"), QStringLiteral("PropertyID"));
        const QString insert =
            QStringLiteral("INSERT INTO tblInventory (PropertyID, Room, Description, Condition) VALUES (?, ?, ?, ?)");
        // Item 17 goes into Room 7 with condition 1 + 17 % 5 = 3; each of the ten rooms gets 20
        // items.
        for (int i = 0; i < 200; ++i)
            db.RunCommand(insert, {property, QStringLiteral("Room %1").arg(i % 10), QStringLiteral("Item number %1").arg(i), 1 + i % 5});
        for (int i = 0; i < others; ++i)
            db.RunCommand(insert, {1 + i % 250, QStringLiteral("Room %1").arg(i % 12), QStringLiteral("Other item %1").arg(i), 1 + i % 4});
        db.CommitTrans();
        ok = property > 0;
    }
};

void BM_CheckInInventoryBuild(benchmark::State& state)
{
    InventoryFile f;
    if (!f.ok) {
        state.SkipWithError("the large data file could not be made");
        return;
    }
    std::unique_ptr<QWidget> ctl = qm::bench::makeReport(QStringLiteral("VellRptChkInv.ChkInv"), f.db, nullptr);
    if (!ctl) {
        state.SkipWithError("the staged plug-in offers no check-in inventory");
        return;
    }
    ctl->resize(900, 700);
    QMetaObject::invokeMethod(ctl.get(), "Display"); // fills the property list
    auto* list = ctl->findChild<QComboBox*>(QStringLiteral("cmbProperties"));
    auto* services = ctl->findChild<QCheckBox*>(QStringLiteral("chkIncludeServices"));
    // The search is by item data, the property's number, not by its name. A missing list gives the
    // same -1 as a missing property, so one test covers both.
    const int index = list ? list->findData(f.property) : -1;
    if (index < 0 || !services) {
        state.SkipWithError("the property is not in the list");
        return;
    }
    list->setCurrentIndex(index);
    const QString plain = QStringLiteral("SELECT * FROM tblInventory WHERE PropertyID=%1").arg(f.property);
    const qm::bench::StepTimes times = qm::bench::timeAgainstPlain(
        state,
        [&] {
            // A changed box makes every Display build the whole form again.
            services->setChecked(!services->isChecked());
            QMetaObject::invokeMethod(ctl.get(), "Display");
        },
        [&] { return qm::bench::recordsetReadMs(f.db, plain, 2); });
    qm::bench::reportAgainstPlain(state, times, "build_ms", "plain_read_ms");
}
BENCHMARK(BM_CheckInInventoryBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
