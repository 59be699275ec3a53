// The pieces every benchmark measures with: the plain reference work (a bare keyed SQLCipher connection that
// reads every column of every row, or the data-access object reading the same rows), the clocks, a private
// copy of the large data file with a data-access object on it, and the loop that times a step of the program
// against its plain reference in the same run and reports the two with their ratio.
#pragma once
#include "clsadoaccess.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include <chrono>
#include <initializer_list>

namespace qm::bench {

// ---- Clocks

using SteadyClock = std::chrono::steady_clock;

inline double secondsSince(SteadyClock::time_point since)
{
    return std::chrono::duration<double>(SteadyClock::now() - since).count();
}

inline double msSince(SteadyClock::time_point since)
{
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - since).count();
}

// ---- The bare SQLCipher connection

// The page cache most plain readers give themselves (64 MiB).
constexpr qint64 kPlainCacheKiB = 65536;

struct PlainOpen {
    qint64 cacheKiB = 0;                                   // 0: SQLite's default page cache
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; // as sqlite3_open_v2 takes them
    bool readSchema = false; // read the schema at once, so the key is derived before anything is timed
};

// A bare connection to `file` keyed with the data-file password. Unless `readSchema` is set, nothing is read
// yet and the first statement pays for the key. The caller closes it.
sqlite3* openPlain(const QString& file, const PlainOpen& how = {});

// Binds `params` in order: texts as texts, days and times as OLE dates, whole numbers as integers, the rest as
// reals (as the data-access object binds them).
void bindAll(sqlite3_stmt* st, const QVariantList& params);

// Steps `sql` to its end reading every column as its stored type; the number of rows (-1 if it does not
// prepare).
long long readAll(sqlite3* db, const char* sql, const QVariantList& params = {});
long long readAll(sqlite3* db, const QString& sql, const QVariantList& params = {});

// readAll timed: the milliseconds taken on the open connection.
double readAllMs(sqlite3* db, const QString& sql, const QVariantList& params = {});

// The plain read of `sql` on a new bare connection with the plain cache; the milliseconds of the read alone
// (opening and closing the connection are not counted).
double plainReadMs(const QString& file, const QString& sql, const QVariantList& params = {});

// ---- The data-access object

// Points `db` at the data file `file` with the data-file password (it connects on its first command).
void attach(clsADOAccess& db, const QString& file);
// Points `db` at the standard large data file and returns its path; without one the benchmark is skipped and
// the path is empty.
QString attachLargeDataFile(benchmark::State& state, clsADOAccess& db);

// Runs each statement through the object and adds up the rows of its recordset.
long long recordCounts(clsADOAccess& db, std::initializer_list<const char*> statements, const QVariantList& params = {});
// recordCounts timed, in milliseconds.
double recordCountsMs(clsADOAccess& db, std::initializer_list<const char*> statements, const QVariantList& params = {});

// Runs `sql` through the object and walks its recordset, reading `column` of every row; the milliseconds.
double recordsetReadMs(clsADOAccess& db, const QString& sql, int column);
// Adds `count` invoices to the file in one transaction: recipients among its contacts (every seventh none),
// two currencies, one in three paid, dated over the last three years.
void addInvoices(clsADOAccess& db, int count);

// A fresh copy of the standard large file in a temporary folder, the error log written there, and the object
// pointed at it. `ok` is false when the copy could not be made (the benchmark skips).
struct DataFileCopy {
    QTemporaryDir dir;
    QString file;
    clsADOAccess db;
    bool ok = false;
    DataFileCopy();
};

// Adds `count` inventory items to the file of `db` in one transaction, spread over its properties (round the
// property ids in turn) and a handful of rooms (one in eight without a room), with the three depreciation types
// and the home currency 24. The number of items added (0 when the file has no property or a write failed).
int addInventoryItems(clsADOAccess& db, int count);

// The object pointed at the standard large file itself (not a copy: for benchmarks that do not write).
// `ready` once the file is there and `probe` has run on it.
struct LargeFileConnection {
    clsADOAccess db;
    bool ready = false;
    explicit LargeFileConnection(const QString& probe = QStringLiteral("SELECT COUNT(*) FROM tblProperties"));
};

// ---- A step of the program against its plain reference

struct StepTimes {
    double stepMs = 0;  // the step, summed over the iterations
    double plainMs = 0; // the plain reference, summed
};

// Each iteration times `step()` on the wall clock, then runs `plain()` (which returns its own milliseconds)
// with the benchmark's timing paused.
template <typename Step, typename Plain>
StepTimes timeAgainstPlain(benchmark::State& state, Step&& step, Plain&& plain)
{
    StepTimes times;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        step();
        times.stepMs += t.nsecsElapsed() / 1e6;
        state.PauseTiming();
        times.plainMs += plain();
        state.ResumeTiming();
    }
    return times;
}

// Reports the mean step under `stepCounter`, the mean plain time under `plainCounter` (none if null) and
// step / plain under `ratioCounter` (0 without a plain time).
void reportAgainstPlain(benchmark::State& state, const StepTimes& times, const char* stepCounter, const char* plainCounter,
                        const char* ratioCounter = "ratio");

} // namespace qm::bench
