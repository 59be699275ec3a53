// The transaction register on the standard large data file: one account's reload and the reload of every
// account (200,000 rows), each reported with its ratio to one plain SQL read of the same rows in the same run;
// and the schedule catch-up with 20 loan payments due on a copy of the file.
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "benchkit.h"
#include "clock.h"
#include "clsadoaccess.h"
#include "oledate.h"
#include "transactions/transactionregister.h"
#include "transactions/transactionservices.h"

namespace {

void registerReload(benchmark::State& state, int account)
{
    const QString file = qm::bench::largeDataFile();
    clsADOAccess db;
    qm::bench::attach(db, file);
    qm::transactions::TransactionRegister listing(&db);
    listing.Load(account, QStringLiteral("TransactionDate"), true); // warm the cache
    const qm::transactions::RegisterQuery q =
        qm::transactions::BuildRegisterQuery(account, listing.filters(), QStringLiteral("TransactionDate"), true);
    // The bare work: the register's query on the raw connection, every column of every row stepped and read.
    const qm::bench::StepTimes times = qm::bench::timeAgainstPlain(
        state, [&] { listing.Load(account, QStringLiteral("TransactionDate"), true); },
        [&] { return qm::bench::plainReadMs(file, q.sql, q.params); });
    state.counters["rows"] = listing.model()->transactionCount();
    qm::bench::reportAgainstPlain(state, times, "ms", nullptr, "ratio_to_plain_read");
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
