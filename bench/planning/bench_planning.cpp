// The planning controls on the standard large data file with 5,000 more tasks spread over two years and 200
// projects: one month step of the calendar (task page and schedule page configurations; reference: under
// 50 ms) and one reload of the project overview (reference: under 300 ms). Each reports its ratio to the
// plain SQL read of the same rows in the same run.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <functional>

#include "benchdata.h"
#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "ctlprojectoverview.h"
#include "oledate.h"
#include "qmglobal.h"
#include "usrtaskcalgrid.h"

namespace {

constexpr int kExtraTasks = 5000;
constexpr int kProjects = 200;

struct Fixture {
    QTemporaryDir dir;
    QString file;
    clsADOAccess db;
    clsExchangeRates rates;

    Fixture()
    {
        file = qm::bench::copyLargeDataFile(dir.path());
        db.setFilePath(dir.path() + QLatin1Char('/'));
        db.setFileName(QStringLiteral("qm.mdb"));
        db.setPassword(qm::dataFilePassword());
        db.BeginTrans();
        for (int p = 0; p < kProjects; ++p)
            db.RunCommand(QStringLiteral("INSERT INTO tblProjects (ProjectName, Currency, Archived) VALUES (?, 24, 0)"),
                          {QStringLiteral("Project %1").arg(p + 1)});
        const double first = qm::toOleDate(QDate(2025, 1, 1));
        for (int i = 0; i < kExtraTasks; ++i)
            db.RunCommand(QStringLiteral("INSERT INTO tblTasks (Description, Priority, Status, Completed, DueDateTime, "
                                         "StartDateTime, Duration, DurationQualifier, EstimatedCost, ProjectID) "
                                         "VALUES (?, 2, ?, ?, ?, ?, 3, 1, 150, ?)"),
                          {QStringLiteral("Job %1").arg(i), 1 + i % 6, (i * 7) % 101, first + (i * 0.146) + 0.375,
                           first + (i * 0.146), 1 + i % kProjects});
        db.CommitTrans();
        rates.setWrkConn(&db);
        rates.LoadExchangeRates();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The bare read: the statements run on a plain keyed connection, every column of every row fetched.
double plainRead(const QStringList& statements, const std::function<void(sqlite3_stmt*)>& bind = {})
{
    sqlite3* raw = nullptr;
    sqlite3_open(QFile::encodeName(fixture().file).constData(), &raw);
    const QByteArray key = qm::dataFilePassword().toUtf8();
    sqlite3_key(raw, key.constData(), int(key.size()));
    sqlite3_exec(raw, "PRAGMA cache_size=-65536; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    const auto start = std::chrono::steady_clock::now();
    long long cells = 0;
    for (const QString& sql : statements) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, sql.toUtf8().constData(), -1, &st, nullptr);
        if (bind)
            bind(st);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                cells += sqlite3_column_type(st, c);
        sqlite3_finalize(st);
    }
    const double t = seconds(start);
    sqlite3_close(raw);
    benchmark::DoNotOptimize(cells);
    return t;
}

void monthStep(benchmark::State& state, bool schedule)
{
    Fixture& f = fixture();
    usrTaskCalGrid grid;
    grid.resize(900, 700);
    if (schedule) {
        grid.setSQLCall(QStringLiteral("SELECT tblScheduledItems.*, tblContacts.DisplayName FROM tblScheduledItems "
                                       "INNER JOIN tblContacts ON tblScheduledItems.CounterpartyID = tblContacts.ContactID"));
        grid.setSQLDisplayField(QStringLiteral("DisplayName"));
        grid.setSQLDateField(QStringLiteral("TransactionDate"));
        grid.setSQLCurrencyField(QStringLiteral("Amount"));
    } else {
        grid.setSQLCall(QStringLiteral("SELECT * FROM tblTasks"));
        grid.setSQLDisplayField(QStringLiteral("Description"));
        grid.setSQLImportanceField(QStringLiteral("Priority"));
        grid.setSQLDateField(QStringLiteral("DueDateTime"));
    }
    grid.SetExRateConnection(&f.rates);
    grid.SetDBConnection(&f.db);
    grid.RefreshBlobData();
    double total = 0;
    int steps = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        grid.StepMonth(steps % 24 < 12 ? 1 : -1);
        total += seconds(start);
        ++steps;
    }
    // The same span read plainly.
    qm::planning::DayQuery q;
    q.sqlCall = grid.SQLCall();
    q.dateField = grid.SQLDateField();
    const QDate first = grid.DayBlob(0).BlobDate;
    const double plain = plainRead({q.text()}, [&](sqlite3_stmt* st) {
        sqlite3_bind_double(st, 1, qm::toOleDate(first));
        sqlite3_bind_double(st, 2, qm::toOleDate(first.addDays(42)));
    });
    state.counters["ms_per_step"] = total / std::max(1, steps) * 1000;
    state.counters["ratio_to_plain_read"] = plain > 0 ? (total / std::max(1, steps)) / plain : 0;
}

void BM_CalendarMonthStepTasks(benchmark::State& state)
{
    monthStep(state, false);
}
void BM_CalendarMonthStepSchedule(benchmark::State& state)
{
    monthStep(state, true);
}

void BM_ProjectOverviewRefresh(benchmark::State& state)
{
    Fixture& f = fixture();
    ctlProjectOverview overview;
    overview.SetDB(&f.db);
    overview.SetExRate(&f.rates);
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        overview.RefreshData();
        total += seconds(start);
        ++runs;
    }
    const double plain =
        plainRead({QStringLiteral("SELECT * FROM tblProjects WHERE Archived = 0"),
                   QStringLiteral("SELECT ProjectID, Completed, EstimatedCost, Status, StartDateTime, Duration, "
                                  "DurationQualifier FROM tblTasks"),
                   QStringLiteral("SELECT ProjectID, AccountID, Amount FROM tblTransactions WHERE Type=3 AND ProjectID>0")});
    state.counters["ms_per_reload"] = total / std::max(1, runs) * 1000;
    state.counters["ratio_to_plain_read"] = plain > 0 ? (total / std::max(1, runs)) / plain : 0;
}

BENCHMARK(BM_CalendarMonthStepTasks)->Unit(benchmark::kMillisecond)->Iterations(24);
BENCHMARK(BM_CalendarMonthStepSchedule)->Unit(benchmark::kMillisecond)->Iterations(24);
BENCHMARK(BM_ProjectOverviewRefresh)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
