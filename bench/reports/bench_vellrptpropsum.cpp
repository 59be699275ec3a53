// The property summary on the standard large data file: the summary of the property with the most transactions
// (its five panels) against the plain read of the same rows on a bare connection (target: under 10 times).
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "benchkit.h"
#include "largefilereport.h"

#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "lists/listroutines.h"

#include <QComboBox>

namespace {

// Picks the busiest property by SQL, shows the summary once so that its combo box is filled,
// selects that property there and then times repeated Display calls. The plain side reads the rows
// of the same property and of its transaction account. The untimed order matters: the entry can
// only be found after the first Display, and the selection must be made before the timed ones. The
// time of that first Display is reported as a counter of its own.
void BM_PropertySummaryLargestProperty(benchmark::State& state)
{
    qm::bench::LargeFileReport made(state, QStringLiteral("VellRptPropSum.PropSum"));
    if (!made.control)
        return;
    QWidget* summary = made.control.get();
    // A reference to the flag that the PluginError handler sets, so an error raised in the first
    // Display below also marks the run as failed.
    bool& failed = made.failed;

    // The property whose account holds the most transactions.
    if (made.large.db.RunCommand(QStringLiteral("SELECT tblProperties.PropertyID, tblProperties.TransactionAccountID FROM tblProperties "
                                                "INNER JOIN tblTransactions ON tblTransactions.AccountID = "
                                                "tblProperties.TransactionAccountID GROUP BY tblProperties.PropertyID "
                                                "ORDER BY COUNT(*) DESC LIMIT 1")) != 0 ||
        made.large.db.RecordSet()->RecordCount() < 1) {
        // The inner join drops properties without transactions, so a file with none gives an empty
        // result and ends here, as a failing query does.
        state.SkipWithError("no property with transactions");
        return;
    }
    // Two keys are needed: the property's ID finds the list entry and its own rows, the account's
    // ID finds its transactions.
    const int propertyId = made.large.db.RecordSet()->value(0, 0).toInt();
    const int accountId = made.large.db.RecordSet()->value(0, 1).toInt();

    // The first Display fills the property list; the property is then chosen in it.
    const auto first = qm::bench::SteadyClock::now();
    QMetaObject::invokeMethod(summary, "Display");
    const double firstMs = qm::bench::msSince(first);
    auto* list = summary->findChild<QComboBox*>(QStringLiteral("cmbProperty"));
    // A missing combo box and a property absent from it both give -1.
    const int entry = list ? FindComboItemData(list, propertyId) : -1;
    if (entry < 0) {
        state.SkipWithError("the property is not in the list");
        return;
    }
    // Selecting here keeps any work the change of entry sets off out of both timings.
    list->setCurrentIndex(entry);

    const QString file = qm::bench::largeDataFile();
    const QVariantList property{propertyId};
    const qm::bench::StepTimes times = qm::bench::timeAgainstPlain(
        state, [&] { failed = !QMetaObject::invokeMethod(summary, "Display") || failed; },
        [&] {
            qm::bench::PlainOpen how;
            how.readSchema = true; // the key is derived before anything is timed
            // A new connection is opened for each plain pass, but only the times returned by
            // readAllMs are added up, so opening and closing do not count towards the result.
            sqlite3* db = qm::bench::openPlain(file, how);
            double ms = qm::bench::readAllMs(db, QStringLiteral("SELECT * FROM tblProperties WHERE PropertyID=?"), property);
            ms += qm::bench::readAllMs(db, QStringLiteral("SELECT TransactionDate, Amount FROM tblTransactions WHERE AccountID=? "
                                                          "AND Type=6 ORDER BY TransactionDate"),
                                       {accountId});
            ms += qm::bench::readAllMs(db, QStringLiteral("SELECT Sum(Amount) FROM tblTransactions LEFT JOIN tblCategory ON "
                                                          "tblTransactions.CategoryID = tblCategory.CategoryID WHERE SpID<>-1 AND "
                                                          "PurchaseCostAdj<>0 AND AccountID=?"),
                                       {accountId});
            ms += qm::bench::readAllMs(db, QStringLiteral("SELECT * FROM tblAgreements WHERE PropertyID=?"), property);
            ms += qm::bench::readAllMs(db, QStringLiteral("SELECT * FROM tblJournal WHERE PropertyID=?"), property);
            ms += qm::bench::readAllMs(db, QStringLiteral("SELECT * FROM tblLoans WHERE PropertyID=?"), property);
            sqlite3_close(db);
            return ms;
        });
    if (failed)
        state.SkipWithError("the property summary failed to build");
    qm::bench::reportAgainstPlain(state, times, "display_ms", "plain_ms");
    state.counters["first_display_ms"] = firstMs;
}
BENCHMARK(BM_PropertySummaryLargestProperty)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
