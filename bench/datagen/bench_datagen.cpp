// The standard large data file: the cost of generating it, and of the account queries every register and
// report runs on it, each against the bare SQLite scan of the same rows where one exists.
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "qmglobal.h"
#include "qmschema.h"

#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

// Times three things with Google Benchmark: writing a complete generated data file, reading
// account registers one after another, and totalling amounts by category. The two query benchmarks
// share one large file, which is created if it does not exist yet; that happens before their timed
// loops, so it is not measured. A null connection means the file could not be made or opened, and
// the benchmark is skipped. Both prepare their statements once, reset them in each iteration and
// close the connection themselves.
sqlite3* openLarge()
{
    const QString file = qm::bench::largeDataFile();
    sqlite3* db = nullptr;
    if (file.isEmpty() || !qm::schema::openKeyed(file.toStdString(), qm::dataFilePassword().toStdString(), &db).empty())
        return nullptr;
    return db;
}

void BM_GenerateDataFile(benchmark::State& state)
{
    const qm::bench::DataSize size = qm::bench::standardSize();
    QTemporaryDir dir;
    for (auto _ : state) {
        const std::string err = qm::bench::writeLargeDataFile(dir.filePath(QStringLiteral("gen.mdb")).toStdString(),
                                                              qm::dataFilePassword().toStdString(), size);
        if (!err.empty())
            state.SkipWithError(err.c_str());
    }
    // The rate counts transactions only, although the time also covers contacts, holdings and the
    // other rows.
    state.SetItemsProcessed(state.iterations() * size.transactions);
}
BENCHMARK(BM_GenerateDataFile)->Unit(benchmark::kMillisecond)->Iterations(1);

// One account's register: its top-level rows newest first, as the transaction page lists them.
void BM_AccountRegister(benchmark::State& state)
{
    sqlite3* db = openLarge();
    if (!db) {
        state.SkipWithError("no benchmark data");
        return;
    }
    sqlite3_stmt* stmt = nullptr;
    // Plain rows have SpID 0 and split parents -1, so SpID<=0 drops just the split lines, which
    // hold their parent's positive id.
    sqlite3_prepare_v2(db,
                       "SELECT * FROM tblTransactions WHERE AccountID=? AND SpID<=0 ORDER BY TransactionDate DESC",
                       -1, &stmt, nullptr);
    int account = 1;
    long long rows = 0;
    const int accounts = qm::bench::standardSize().properties;
    for (auto _ : state) {
        sqlite3_bind_int(stmt, 1, account);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            ++rows;
        sqlite3_reset(stmt);
        // Steps through accounts 1 to 500 and wraps (499, 500, 1). The generator numbers property
        // accounts first, from 1, so these are all property accounts.
        account = account % accounts + 1;
    }
    state.SetItemsProcessed(rows);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}
BENCHMARK(BM_AccountRegister);

// Category totals over the whole file (the reports' grouping), against a bare scan of every row.
void BM_CategoryTotals(benchmark::State& state)
{
    sqlite3* db = openLarge();
    if (!db) {
        state.SkipWithError("no benchmark data");
        return;
    }
    sqlite3_stmt* grouped = nullptr;
    sqlite3_stmt* scan = nullptr;
    // Split parents (category -2) are left out because their lines carry the same money; counting
    // both would double it.
    sqlite3_prepare_v2(db,
                       "SELECT CategoryID, SubcategoryID, sum(Amount) FROM tblTransactions WHERE CategoryID<>-2 "
                       "AND InformationOnly=0 GROUP BY CategoryID, SubcategoryID",
                       -1, &grouped, nullptr);
    sqlite3_prepare_v2(db, "SELECT Amount FROM tblTransactions", -1, &scan, nullptr);
    double bareSeconds = 0;
    double querySeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        while (sqlite3_step(grouped) == SQLITE_ROW) {
        }
        sqlite3_reset(grouped);
        auto t1 = std::chrono::steady_clock::now();
        double total = 0;
        while (sqlite3_step(scan) == SQLITE_ROW)
            total += sqlite3_column_double(scan, 0);
        sqlite3_reset(scan);
        auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(total);
        querySeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    // Bare time over query time: 2 s of scanning against 4 s of grouping gives 0.5, so a lower
    // figure means a slower grouped query.
    if (querySeconds > 0)
        state.counters["ratio_to_bare_scan"] = bareSeconds / querySeconds;
    sqlite3_finalize(grouped);
    sqlite3_finalize(scan);
    sqlite3_close(db);
}
BENCHMARK(BM_CategoryTotals)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
