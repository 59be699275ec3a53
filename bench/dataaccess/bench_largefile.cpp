// The data-access object on the standard large data file: every transaction read in date order, and one
// year's category sums, each reported as a ratio to the plain SQLite work on the same rows in the same run.
// The first shows what the connection's page cache is worth (reads through the date index fetch pages all
// over the file) and what filling the recordset costs against a plain read of every column.
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "benchkit.h"
#include "clsadoaccess.h"
#include "qmglobal.h"

#include <sqlite3.h>

#include <QFileInfo>

namespace {

using Clock = qm::bench::SteadyClock;
using qm::bench::openPlain;
using qm::bench::readAll;
using qm::bench::secondsSince;

const char* const kByDate = "SELECT * FROM tblTransactions ORDER BY TransactionDate";
const char* const kScan = "SELECT * FROM tblTransactions";

// Every transaction in date order through the object, against a plain scan of the same rows. Counters:
// - ratio_index_to_scan: a plain ordered read on a connection with the object's cache that has read the file
//   before (as a page's connection has over a session), over the plain scan: the page cache's share, target
//   within 2. ratio_index_cold_to_scan is the first read on a new connection, which decrypts every page once.
// - ratio_recordset_to_plain_read: the object's read into its recordset over the plain ordered read of every
//   column on a new connection of the same cache: the cost of the recordset, target within 3.
// - ratio_to_scan: the object's read on a new connection over the plain scan: the two together.
void BM_AllTransactionsByDate(benchmark::State& state)
{
    const QString file = qm::bench::largeDataFile();
    if (file.isEmpty()) {
        state.SkipWithError("no benchmark data");
        return;
    }
    const qint64 cache = qm::dcu::pageCacheKiB(QFileInfo(file).size());
    double scan = 0, ordered = 0, orderedWarm = 0, object = 0;
    long long rows = 0;
    for (auto _ : state) {
        sqlite3* plain = openPlain(file, {.flags = SQLITE_OPEN_READWRITE, .readSchema = true});
        auto t = Clock::now();
        rows = readAll(plain, kScan);
        scan += secondsSince(t);
        sqlite3_close(plain);

        sqlite3* cached = openPlain(file, {.cacheKiB = cache, .flags = SQLITE_OPEN_READWRITE, .readSchema = true});
        t = Clock::now();
        readAll(cached, kByDate);
        ordered += secondsSince(t);
        t = Clock::now();
        readAll(cached, kByDate);
        orderedWarm += secondsSince(t);
        sqlite3_close(cached);

        clsADOAccess db;
        qm::bench::attach(db, file);
        db.Connect();
        t = Clock::now();
        db.RunCommand(QString::fromLatin1(kByDate));
        const double through = secondsSince(t);
        object += through;
        if (db.RecordSet()->RecordCount() != rows)
            state.SkipWithError("the object read a different number of rows");
        state.SetIterationTime(through);
    }
    state.counters["rows"] = double(rows);
    state.counters["us_per_row_object"] = object * 1e6 / double(rows * state.iterations());
    state.counters["us_per_row_plain_read"] = ordered * 1e6 / double(rows * state.iterations());
    state.counters["ratio_to_scan"] = object / scan;
    state.counters["ratio_index_to_scan"] = orderedWarm / scan;
    state.counters["ratio_index_cold_to_scan"] = ordered / scan;
    state.counters["ratio_recordset_to_plain_read"] = object / ordered;
}
BENCHMARK(BM_AllTransactionsByDate)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// One year's sums by category through the object's connection, against the same query on a warm plain
// connection (ratio_to_warm, target within 2). The object's connection has run the query once before, as a
// page's connection has over a session; ratio_first_run_to_warm is the first run on a new connection.
void BM_YearCategorySums(benchmark::State& state)
{
    const QString file = qm::bench::largeDataFile();
    if (file.isEmpty()) {
        state.SkipWithError("no benchmark data");
        return;
    }
    const char* const sql =
        "SELECT CategoryID, SubcategoryID, sum(Amount) FROM tblTransactions WHERE TransactionDate>=? AND "
        "TransactionDate<? AND CategoryID<>-2 AND InformationOnly=0 GROUP BY CategoryID, SubcategoryID";
    const QVariantList year = {45292.0, 45658.0}; // 2024
    sqlite3* warm = openPlain(
        file, {.cacheKiB = qm::dcu::pageCacheKiB(QFileInfo(file).size()), .flags = SQLITE_OPEN_READWRITE, .readSchema = true});
    readAll(warm, sql, year);
    clsADOAccess db;
    qm::bench::attach(db, file);
    db.Connect();
    auto t = Clock::now();
    db.RunCommand(QString::fromLatin1(sql), year);
    const double first = secondsSince(t);
    double warmSeconds = 0, object = 0;
    for (auto _ : state) {
        t = Clock::now();
        readAll(warm, sql, year);
        warmSeconds += secondsSince(t);

        t = Clock::now();
        db.RunCommand(QString::fromLatin1(sql), year);
        const double through = secondsSince(t);
        object += through;
        benchmark::DoNotOptimize(db.RecordSet()->RecordCount());
        state.SetIterationTime(through);
    }
    sqlite3_close(warm);
    state.counters["ratio_to_warm"] = object / warmSeconds;
    state.counters["ratio_first_run_to_warm"] = first * double(state.iterations()) / warmSeconds;
}
BENCHMARK(BM_YearCategorySums)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
