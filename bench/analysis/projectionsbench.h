// The projections' benchmarks share their setting: the standard large data file seen through the data-access
// object and its exchange rates, a bare keyed connection beside it, and the plain read of every active
// holding's rows that each forecast is measured against ("ratio" = our time / plain time).
#pragma once
#include "benchdata.h"
#include "benchkit.h"
#include "clsadoaccess.h"
#include "clsexchangerates.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace qm::bench::projections {

// Steps every active property, asset and loan row with the columns the projection uses.
inline double plainReadMs(sqlite3* db)
{
    const auto start = SteadyClock::now();
    double total = 0;
    for (const char* sql :
         {"SELECT CurrentValue, CapitalAppreciation, Currency, EstimatedIncome, IncomeAppreciation, EstimatedCosts "
          "FROM tblProperties WHERE Active<>0",
          "SELECT CurrentValue, CapitalAppreciation, Currency, MaturityDate, 0, 0 FROM tblAssets WHERE Active<>0",
          "SELECT AmountOutstanding, InitialLoanAmount, InterestRate, Term, StartDate, LoanStyle FROM tblLoans WHERE Active<>0"}) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < 6; ++c)
                total += sqlite3_column_double(st, c);
        sqlite3_finalize(st);
    }
    benchmark::DoNotOptimize(total);
    return msSince(start);
}

struct Setup {
    sqlite3* plain = nullptr;
    clsADOAccess db;
    clsExchangeRates rates;
    int home = 24;
    bool open(benchmark::State& state)
    {
        const QString file = largeDataFile();
        if (file.isEmpty()) {
            state.SkipWithError("the large data file could not be made");
            return false;
        }
        plain = openPlain(file, {.flags = SQLITE_OPEN_READONLY});
        attach(db, file);
        rates.setWrkConn(&db);
        rates.LoadExchangeRates();
        home = rates.HomeCurrency() > 0 ? rates.HomeCurrency() : 24;
        plainReadMs(plain); // warm both caches alike
        return true;
    }
    ~Setup()
    {
        if (plain)
            sqlite3_close(plain);
    }
};

// Runs `run` once to warm the caches, then times it against the plain read on each iteration (manual time).
template <typename Run>
void measure(benchmark::State& state, Setup& s, Run run)
{
    run(); // warm the caches
    double oursMs = 0;
    double plainMs = 0;
    for (auto _ : state) {
        const auto start = SteadyClock::now();
        run();
        const double ms = msSince(start);
        state.SetIterationTime(ms / 1000);
        oursMs += ms;
        plainMs += plainReadMs(s.plain);
    }
    reportAgainstPlain(state, {oursMs, plainMs}, "ms", "plain_ms");
}

} // namespace qm::bench::projections
