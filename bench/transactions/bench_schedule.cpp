// The schedule page's list reload on the standard large data file (one scheduled rent a let property, plus
// 50 loan payment items), reported with its ratio to one plain SQL read of the same rows in the same run.
// The reference goal is a reload under 200 ms.
#include <benchmark/benchmark.h>

#include "benchkit.h"
#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "oledate.h"
#include "settings/appstate.h"
#include "transactions/frmuserschedule.h"
#include "transactions/schedulelist.h"

namespace {

void BM_ScheduleListReload(benchmark::State& state)
{
    qm::bench::DataFileCopy copy;
    if (!copy.ok) {
        state.SkipWithError("the large data file could not be made");
        return;
    }
    clsADOAccess& db = copy.db;
    // The payment items of 50 managed loans (as many as the file has).
    db.RunCommand(QStringLiteral("SELECT TransactionAccountID FROM tblLoans ORDER BY LoanID LIMIT 50"));
    QList<int> accounts;
    for (clsRecordset* rs = db.RecordSet(); !rs->Eof(); rs->MoveNext())
        accounts << rs->Fields(0).toInt();
    db.BeginTrans();
    for (int account : accounts)
        db.RunCommand(QStringLiteral("INSERT INTO tblScheduledItems (Type, AccountID, CounterpartyID, CategoryID, SubcategoryID, Amount, "
                                     "Outstanding, TransactionDate, Frequency, RemainingInstances, MissedInstances, Currency) "
                                     "VALUES (9, ?, 0, 430, -1, 850, 850, ?, 12, 300, 0, 24)"),
                      {account, qm::toOleDate(QDate(2026, 2, 15))});
    db.CommitTrans();

    gDBAccess = &db;
    qm::bench::StepTimes times;
    int rows = 0;
    {
        qm::transactions::frmUserSchedule page;
        // The bare work: the list's statement on the raw connection, every column of every row stepped and read.
        const QString sql = qm::transactions::ScheduleListSql(QString(), false);
        times = qm::bench::timeAgainstPlain(
            state, [&] { page.RefreshDataScheduled(); }, [&] { return qm::bench::plainReadMs(copy.file, sql); });
        rows = page.ScheduleModel()->rowCount();
    }
    gDBAccess = nullptr;
    if (rows < accounts.size())
        state.SkipWithError("the list did not show the loan payments");
    state.counters["rows"] = rows;
    qm::bench::reportAgainstPlain(state, times, "reload_ms", "plain_read_ms", "ratio_to_plain_read");
}
BENCHMARK(BM_ScheduleListReload)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
