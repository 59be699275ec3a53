// The schedule page's list reload on the standard large data file (one scheduled rent a let property, plus
// 50 loan payment items), reported with its ratio to one plain SQL read of the same rows in the same run.
// The reference goal is a reload under 200 ms.
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "errorlog.h"
#include "oledate.h"
#include "qmglobal.h"
#include "settings/appstate.h"
#include "transactions/frmuserschedule.h"
#include "transactions/schedulelist.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The bare work: the list's statement on the raw connection, every column of every row stepped and read.
double plainReadMs(const QString& file, const QString& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &db);
    const QByteArray key = qm::dataFilePassword().toUtf8();
    sqlite3_key(db, key.constData(), int(key.size()));
    sqlite3_exec(db, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
    long long cells = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                cells += sqlite3_column_bytes(st, c);
            else
                cells += sqlite3_column_int64(st, c) != 0;
        }
    sqlite3_finalize(st);
    const double ms = t.nsecsElapsed() / 1e6;
    sqlite3_close(db);
    benchmark::DoNotOptimize(cells);
    return ms;
}

void BM_ScheduleListReload(benchmark::State& state)
{
    QTemporaryDir dir;
    qm::SetErrorLogFolderOverride(dir.path());
    const QString file = qm::bench::copyLargeDataFile(dir.path());
    if (file.isEmpty()) {
        state.SkipWithError("the large data file could not be made");
        return;
    }
    clsADOAccess db;
    db.setFilePath(QFileInfo(file).absolutePath() + QLatin1Char('/'));
    db.setFileName(QFileInfo(file).fileName());
    db.setPassword(qm::dataFilePassword());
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
    double reloadMs = 0;
    double plainMs = 0;
    int rows = 0;
    {
        qm::transactions::frmUserSchedule page;
        const QString sql = qm::transactions::ScheduleListSql(QString(), false);
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            page.RefreshDataScheduled();
            reloadMs += t.nsecsElapsed() / 1e6;
            state.PauseTiming();
            plainMs += plainReadMs(file, sql);
            state.ResumeTiming();
        }
        rows = page.ScheduleModel()->rowCount();
    }
    gDBAccess = nullptr;
    if (rows < accounts.size())
        state.SkipWithError("the list did not show the loan payments");
    const double n = static_cast<double>(state.iterations());
    state.counters["rows"] = rows;
    state.counters["reload_ms"] = reloadMs / n;
    state.counters["plain_read_ms"] = plainMs / n;
    state.counters["ratio_to_plain_read"] = plainMs > 0 ? reloadMs / plainMs : 0;
}
BENCHMARK(BM_ScheduleListReload)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
