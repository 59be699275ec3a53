// The projections' longest forecasts on the standard large data file, against the plain read of the same
// holdings' rows on the bare SQLCipher connection in the same run ("ratio" = our time / plain time).
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "modanalysis.h"
#include "retirementforecast.h"
#include "valueforecast.h"
#include "clock.h"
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

struct Setup {
    sqlite3* plain = nullptr;
    clsADOAccess db;
    clsExchangeRates rates;
    int home = 24;
    bool open(benchmark::State& state)
    {
        const QString file = qm::bench::largeDataFile();
        if (file.isEmpty()) {
            state.SkipWithError("the large data file could not be made");
            return false;
        }
        sqlite3_open_v2(QFile::encodeName(file).constData(), &plain, SQLITE_OPEN_READONLY, nullptr);
        const QByteArray key = qm::dataFilePassword().toUtf8();
        sqlite3_key(plain, key.constData(), int(key.size()));
        const QFileInfo info(file);
        db.setFilePath(info.absolutePath() + QLatin1Char('/'));
        db.setFileName(info.fileName());
        db.setPassword(qm::dataFilePassword());
        rates.setWrkConn(&db);
        rates.LoadExchangeRates();
        home = rates.HomeCurrency() > 0 ? rates.HomeCurrency() : 24;
        plainReadMs(plain);
        return true;
    }
    ~Setup()
    {
        if (plain)
            sqlite3_close(plain);
    }
};

template <typename Run>
void measure(benchmark::State& state, Setup& s, Run run)
{
    run(); // warm the caches
    double oursMs = 0;
    double plainMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const double ms = msSince(start);
        state.SetIterationTime(ms / 1000);
        oursMs += ms;
        plainMs += plainReadMs(s.plain);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ms"] = oursMs / n;
    state.counters["plain_ms"] = plainMs / n;
    state.counters["ratio"] = plainMs > 0 ? oursMs / plainMs : 0;
}

// The value estimator's longest forecast: three items of all holdings, 99 years.
void BM_ValueForecastThreeAllItems99Years(benchmark::State& state)
{
    Setup s;
    if (!s.open(state))
        return;
    const qm::analysis::ForecastItem all{QStringLiteral("ALLI"), 0, QString()};
    measure(state, s, [&] {
        auto r = qm::analysis::ValueForecast::run(s.db, s.rates, s.home, {all, all, all}, 99, true, 0.025, qm::Clock::today());
        benchmark::DoNotOptimize(r.items[0].values.back());
    });
}
BENCHMARK(BM_ValueForecastThreeAllItems99Years)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The retirement planner's income forecast that never meets the income: fifty years of all holdings.
void BM_RetirementIncomeForecast50Years(benchmark::State& state)
{
    Setup s;
    if (!s.open(state))
        return;
    qm::analysis::RetirementInputs in;
    in.kind = QStringLiteral("ALLI");
    in.currentAge = 40;
    in.requiredIncome = 1e12;
    in.annuityPercent = 5;
    in.inflation = 0.025;
    measure(state, s, [&] {
        auto r = qm::analysis::RetirementForecast::ForecastByIncome(s.db, s.rates, s.home, in, qm::Clock::today());
        benchmark::DoNotOptimize(r.finalTotal);
    });
}
BENCHMARK(BM_RetirementIncomeForecast50Years)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
