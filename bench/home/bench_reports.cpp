// The built-in reports on the standard large data file: every report command through the report data
// environment, as a ratio to stepping the same SQL with the same bound values on a bare SQLCipher connection
// (reference: each under 200 ms), and the property-ownership report laid out (reference: under 1 s).
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "benchkit.h"
#include "home/dataenvironment.h"
#include "home/datareports.h"

#include <sqlite3.h>

#include <QApplication>
#include <QDate>
#include <QFileInfo>

namespace {

using qm::home::DataEnvironment1;

QVariantList parametersOf(const QString& command)
{
    const QDate today = QDate::currentDate();
    if (command == QLatin1String("SQL_PropAvailSoon"))
        return {today.addMonths(1)};
    if (command == QLatin1String("SQL_AgreeExpire10Wk"))
        return {today.addDays(70)};
    if (command == QLatin1String("SQL_TenStat_Income"))
        return {1, 3};
    if (command == QLatin1String("SQL_Maint_Trans") || command == QLatin1String("SQL_CommsWithContact"))
        return {1};
    return {};
}

// Steps every row and reads every column of the command's SQL on a bare connection.
double plainRead(const QString& file, const QString& command)
{
    sqlite3* db = qm::bench::openPlain(file, {.flags = SQLITE_OPEN_READONLY, .readSchema = true});
    const double ms = qm::bench::readAllMs(db, DataEnvironment1::CommandText(command), parametersOf(command));
    sqlite3_close(db);
    return ms;
}

// The report data environment opened on `file`.
DataEnvironment1& openedOn(const QString& file)
{
    const QFileInfo info(file);
    auto& env = DataEnvironment1::instance();
    env.EnsureOpen(info.absolutePath() + QLatin1Char('/'), info.fileName());
    return env;
}

void BM_ReportCommands(benchmark::State& state)
{
    const QString file = qm::bench::largeDataFile();
    DataEnvironment1& env = openedOn(file);
    double worst = 0;
    double ours = 0;
    double bare = 0;
    for (auto _ : state) {
        for (const QString& command : DataEnvironment1::CommandNames()) {
            const auto start = qm::bench::SteadyClock::now();
            env.Run(command, parametersOf(command));
            const double ms = qm::bench::msSince(start);
            worst = std::max(worst, ms);
            ours += ms;
            bare += plainRead(file, command);
        }
    }
    env.Close();
    state.counters["slowest_command_ms"] = worst;
    state.counters["ratio"] = bare > 0 ? ours / bare : 0;
}
BENCHMARK(BM_ReportCommands)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PropertyOwnershipLaidOut(benchmark::State& state)
{
    const QString file = qm::bench::largeDataFile();
    DataEnvironment1& env = openedOn(file);
    double ours = 0;
    double bare = 0;
    int pages = 0;
    for (auto _ : state) {
        const auto start = qm::bench::SteadyClock::now();
        env.CloseRowset(QStringLiteral("SQL_WhoOwnsWhichProperty_Grouping"));
        std::unique_ptr<qm::home::DataReport> report(qm::home::DataReport::Create(QStringLiteral("DR_WhoOwnsWhichProperty")));
        report->Load();
        pages = report->PageCount();
        ours += qm::bench::msSince(start);
        bare += plainRead(file, QStringLiteral("SQL_WhoOwnsWhichProperty_Grouping"));
    }
    env.Close();
    state.counters["pages"] = pages;
    state.counters["ratio"] = bare > 0 ? ours / bare : 0;
}
BENCHMARK(BM_PropertyOwnershipLaidOut)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
