// Two years of monthly income and expense sums of one account (48 calls of SumAllTransactions, as the
// register's chart makes them) on the standard large data file, against the plain SQL read of the same rows
// on the bare SQLCipher connection in the same run ("ratio" = plain time / our time; the reference goal is
// under 20 ms for the 48 calls).
#include <benchmark/benchmark.h>

#include "clsadoaccess.h"
#include "benchdata.h"
#include "benchkit.h"
#include "modanalysis.h"
#include "oledate.h"

#include <sqlite3.h>

namespace {

struct Window {
    QDateTime from;
    QDateTime to;
};

// The busiest account and the 24 months that end with its last transaction.
int busiestAccount(sqlite3* db, QList<Window>* months)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT AccountID, max(TransactionDate) FROM tblTransactions GROUP BY AccountID ORDER BY count(*) DESC LIMIT 1",
                       -1, &st, nullptr);
    int account = 0;
    double last = 0;
    if (sqlite3_step(st) == SQLITE_ROW) {
        account = sqlite3_column_int(st, 0);
        last = sqlite3_column_double(st, 1);
    }
    sqlite3_finalize(st);
    const QDate end = qm::oleDateToDate(last);
    QDate first = QDate(end.year(), end.month(), 1).addMonths(-23);
    for (int i = 0; i < 24; ++i) {
        const QDate start = first.addMonths(i);
        months->append({QDateTime(start, QTime(0, 0)), QDateTime(start.addMonths(1).addDays(-1), QTime(23, 59, 59))});
    }
    return account;
}

// The same rows read with one prepared statement and summed.
double plainSums(sqlite3* db, int account, const QList<Window>& months)
{
    const auto start = qm::bench::SteadyClock::now();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT Type,Amount FROM tblTransactions WHERE AccountID=? AND Type=? AND SpID<=0 AND InformationOnly=0"
                       " AND TransactionDate>=? AND TransactionDate<=?",
                       -1, &st, nullptr);
    double total = 0;
    for (const Window& w : months) {
        for (int type : {2, 3}) {
            sqlite3_bind_int(st, 1, account);
            sqlite3_bind_int(st, 2, type);
            sqlite3_bind_double(st, 3, qm::toOleDate(w.from));
            sqlite3_bind_double(st, 4, qm::toOleDate(w.to));
            while (sqlite3_step(st) == SQLITE_ROW)
                total += sqlite3_column_int(st, 0) == 3 ? -sqlite3_column_double(st, 1) : sqlite3_column_double(st, 1);
            sqlite3_reset(st);
        }
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(total);
    return qm::bench::secondsSince(start);
}

void BM_MonthlySumsOfTwoYears(benchmark::State& state)
{
    const QString file = qm::bench::largeDataFile();
    sqlite3* plain = qm::bench::openPlain(file);
    QList<Window> months;
    const int account = busiestAccount(plain, &months);

    clsADOAccess db;
    qm::bench::attach(db, file);
    db.Connect();
    plainSums(plain, account, months); // warm both caches alike
    for (auto _ : state) {
        const double bare = plainSums(plain, account, months);
        const auto start = qm::bench::SteadyClock::now();
        for (const Window& w : months) {
            for (int type : {2, 3})
                benchmark::DoNotOptimize(
                    SumAllTransactions(db, account, true, QString(), nullptr, type, QString(), QString(), 2, w.from, w.to));
        }
        const double ours = qm::bench::secondsSince(start);
        state.SetIterationTime(ours);
        state.counters["calls"] = 48;
        state.counters["ms_all_calls"] = ours * 1000;
        state.counters["plain_ms"] = bare * 1000;
        state.counters["ratio"] = bare / ours;
    }
    sqlite3_close(plain);
}
BENCHMARK(BM_MonthlySumsOfTwoYears)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
