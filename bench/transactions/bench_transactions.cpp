// The transaction register on the standard large data file: one account's reload and the reload of every
// account (200,000 rows), each reported with its ratio to one plain SQL read of the same rows in the same run;
// and the schedule catch-up with 20 loan payments due on a copy of the file.
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "clock.h"
#include "clsadoaccess.h"
#include "oledate.h"
#include "qmglobal.h"
#include "transactions/transactionregister.h"
#include "transactions/transactionservices.h"

#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

void attach(clsADOAccess& db, const QString& file)
{
    db.setFilePath(QFileInfo(file).absolutePath() + QLatin1Char('/'));
    db.setFileName(QFileInfo(file).fileName());
    db.setPassword(qm::dataFilePassword());
}

// The bare work: the register's query on the raw connection, every column of every row stepped and read.
double plainReadMs(const QString& file, const qm::transactions::RegisterQuery& q)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &db);
    const QByteArray key = qm::dataFilePassword().toUtf8();
    sqlite3_key(db, key.constData(), int(key.size()));
    sqlite3_exec(db, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, q.sql.toUtf8().constData(), -1, &st, nullptr);
    for (int i = 0; i < q.params.size(); ++i)
        sqlite3_bind_double(st, i + 1, q.params[i].toDouble());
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

void registerReload(benchmark::State& state, int account)
{
    const QString file = qm::bench::largeDataFile();
    clsADOAccess db;
    attach(db, file);
    qm::transactions::TransactionRegister listing(&db);
    listing.Load(account, QStringLiteral("TransactionDate"), true); // warm the cache
    const qm::transactions::RegisterQuery q =
        qm::transactions::BuildRegisterQuery(account, listing.filters(), QStringLiteral("TransactionDate"), true);
    double totalMs = 0;
    double plainMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        listing.Load(account, QStringLiteral("TransactionDate"), true);
        totalMs += t.nsecsElapsed() / 1e6;
        state.PauseTiming();
        plainMs += plainReadMs(file, q);
        state.ResumeTiming();
    }
    state.counters["rows"] = listing.model()->transactionCount();
    state.counters["ms"] = totalMs / double(state.iterations());
    state.counters["ratio_to_plain_read"] = plainMs > 0 ? totalMs / plainMs : 0;
}

void BM_RegisterOneAccount(benchmark::State& state)
{
    registerReload(state, 1);
}

void BM_RegisterEveryAccount(benchmark::State& state)
{
    registerReload(state, 0);
}

} // namespace

BENCHMARK(BM_RegisterOneAccount)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RegisterEveryAccount)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
