// The inventory valuation on a copy of the standard large data file with 20,000 inventory items added:
// "[All properties]" rebuilt against the plain read of the same property and item rows on a bare connection
// (target: under 5 times).
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "benchkit.h"
#include "benchreport.h"

#include "clsexchangerates.h"
#include "reportcontrol.h"

namespace {

// Builds one valuation control on an enlarged copy of the data file and times its Display against
// three plain SELECTs. The items are added before the currency object and the control are set up
// on the copy's connection. The copy, the currency object and the control are locals declared in
// that order, so the control is destroyed first, while the connection and rates it was given still
// exist. A setup step that fails skips the benchmark with its reason.
void BM_InventoryAllProperties(benchmark::State& state)
{
    qm::bench::DataFileCopy copy;
    if (!copy.ok) {
        state.SkipWithError("the large data file could not be copied");
        return;
    }
    const int items = qm::bench::smallRun() ? 2000 : 20000;
    if (qm::bench::addInventoryItems(copy.db, items) != items) {
        state.SkipWithError("the inventory items could not be added");
        return;
    }
    clsExchangeRates rates;
    rates.setWrkConn(&copy.db);
    rates.LoadExchangeRates();
    rates.setHomeCurrency(24);
    std::unique_ptr<QWidget> inventory = qm::bench::makeReport(QStringLiteral("VellRptInv.Inv"), copy.db, &rates);
    if (!inventory) {
        state.SkipWithError("no staged plug-in offers VellRptInv.Inv");
        return;
    }
    bool failed = false;
    QObject::connect(qobject_cast<qm::reports::ReportControl*>(inventory.get()), &qm::reports::ReportControl::PluginError,
                     inventory.get(), [&] { failed = true; });
    // The call stands left of the ||, so Display runs even after an earlier failure, and a true
    // flag stays true. A PluginError raised during the call counts too, because the flag is read
    // after the call returns.
    const qm::bench::StepTimes times = qm::bench::timeAgainstPlain(
        state, [&] { failed = !QMetaObject::invokeMethod(inventory.get(), "Display") || failed; },
        [&] {
            // Reads the enlarged copy, so the plain side covers the added items as well.
            return qm::bench::plainReadMs(copy.file, QStringLiteral("SELECT DISTINCT Room FROM tblInventory")) +
                   qm::bench::plainReadMs(copy.file, QStringLiteral("SELECT PropertyName, PropertyID FROM tblProperties")) +
                   qm::bench::plainReadMs(copy.file, QStringLiteral("SELECT InventoryID, PropertyID, Room, Description, Condition, "
                                                                    "Value, Currency, DepreciationType, Depreciator FROM "
                                                                    "tblInventory"));
        });
    if (failed)
        state.SkipWithError("the inventory valuation failed to build");
    qm::bench::reportAgainstPlain(state, times, "display_ms", "plain_ms");
}
BENCHMARK(BM_InventoryAllProperties)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
