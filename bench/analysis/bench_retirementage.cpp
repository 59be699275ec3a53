// The retirement age of all active holdings on the standard large data file (fifty years projected from one
// read; an income that is never covered makes it run every year), against the plain read of the same
// holdings' rows on the bare SQLCipher connection in the same run ("ratio" = our time / plain time).
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "modanalysis.h"
#include "qmglobal.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <chrono>

namespace {

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Steps every active property, asset and loan row with the columns the projection uses.
double plainReadMs(sqlite3* db)
{
    const auto start = std::chrono::steady_clock::now();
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

void BM_RetirementAgeFiftyYears(benchmark::State& state)
{
    const QString file = qm::bench::largeDataFile();
    if (file.isEmpty()) {
        state.SkipWithError("the large data file could not be made");
        return;
    }
    sqlite3* plain = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &plain, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray key = qm::dataFilePassword().toUtf8();
    sqlite3_key(plain, key.constData(), int(key.size()));

    clsADOAccess db;
    const QFileInfo info(file);
    db.setFilePath(info.absolutePath() + QLatin1Char('/'));
    db.setFileName(info.fileName());
    db.setPassword(qm::dataFilePassword());
    clsExchangeRates rates;
    rates.setWrkConn(&db);
    rates.LoadExchangeRates();
    const int home = rates.HomeCurrency() > 0 ? rates.HomeCurrency() : 24;
    plainReadMs(plain); // warm both caches alike
    CalcRetirementAge(db, rates, home, 1e12, 0.05, 0.05, 0.025, 0);

    double oursMs = 0;
    double plainMs = 0;
    int years = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        years = CalcRetirementAge(db, rates, home, 1e12, 0.05, 0.05, 0.025, 0);
        const double ms = msSince(start);
        state.SetIterationTime(ms / 1000);
        oursMs += ms;
        plainMs += plainReadMs(plain);
    }
    sqlite3_close(plain);
    const double n = static_cast<double>(state.iterations());
    state.counters["result"] = years; // -4: fifty years were projected
    state.counters["ms"] = oursMs / n;
    state.counters["plain_ms"] = plainMs / n;
    state.counters["ratio"] = plainMs > 0 ? oursMs / plainMs : 0;
}
BENCHMARK(BM_RetirementAgeFiftyYears)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
