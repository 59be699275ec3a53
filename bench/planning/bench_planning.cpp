// The planning controls on the standard large data file with 5,000 more tasks spread over two years and 200
// projects: one month step of the calendar (task page and schedule page configurations; reference: under
// 50 ms) and one reload of the project overview (reference: under 300 ms). Each reports its ratio to the
// plain SQL read of the same rows in the same run.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <QApplication>
#include <QTemporaryDir>

#include "benchdata.h"
#include "benchkit.h"
#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "ctlprojectoverview.h"
#include "oledate.h"
#include "usrtaskcalgrid.h"

namespace {

// The 5,000 tasks and 200 projects meet in the ProjectID bound below, 1 + i % 200, which gives
// each number from 1 to 200 exactly 25 tasks.
constexpr int kExtraTasks = 5000;
constexpr int kProjects = 200;

// Members are destroyed in reverse order: rates goes before the connection it points to, and the
// folder is removed last, once db is gone.
struct Fixture {
    QTemporaryDir dir;
    QString file;
    clsADOAccess db;
    clsExchangeRates rates;

    Fixture()
    {
        file = qm::bench::copyLargeDataFile(dir.path());
        qm::bench::attach(db, dir.filePath(QStringLiteral("qm.mdb")));
        // All 5,200 inserts share one transaction, which spares the set-up a commit per row. The
        // commit has to come before any plain read, because that runs on a second connection and
        // sees only committed rows.
        db.BeginTrans();
        for (int p = 0; p < kProjects; ++p)
            db.RunCommand(QStringLiteral("INSERT INTO tblProjects (ProjectName, Currency, Archived) VALUES (?, 24, 0)"),
                          {QStringLiteral("Project %1").arg(p + 1)});
        const double first = qm::toOleDate(QDate(2025, 1, 1));
        // Starts lie 0.146 day apart, so the last one (i = 4999) falls 729.9 days after 1 January
        // 2025. The due time is the start plus 0.375 day, or 9 hours. Status runs through 1 to 6
        // and Completed through 0 to 100.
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
    // Built on the first call and kept until exit, so the three benchmarks share one copy and pay
    // for the inserts once. Each calls it ahead of its loop, which keeps the set-up out of the
    // step times.
    static Fixture f;
    return f;
}

// The bare read: the statements run on a plain keyed connection, every column of every row fetched.
double plainRead(const QStringList& statements, const QVariantList& params = {})
{
    // Opening and closing the connection stay outside the measured span. The same params go to
    // every statement, so a call that binds values should pass statements with matching
    // placeholders.
    sqlite3* raw = qm::bench::openPlain(fixture().file, {.cacheKiB = qm::bench::kPlainCacheKiB, .readSchema = true});
    const auto start = qm::bench::SteadyClock::now();
    for (const QString& sql : statements)
        qm::bench::readAll(raw, sql, params);
    const double t = qm::bench::secondsSince(start);
    sqlite3_close(raw);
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
    // The first fill happens here, after the queries and both connections are set, so that the
    // loop times month steps alone.
    grid.RefreshBlobData();
    double total = 0;
    int steps = 0;
    for (auto _ : state) {
        const auto start = qm::bench::SteadyClock::now();
        // Steps 0 to 11 go forward and 12 to 23 go back, so the 24 registered iterations end on
        // the month they began with.
        grid.StepMonth(steps % 24 < 12 ? 1 : -1);
        total += qm::bench::secondsSince(start);
        ++steps;
    }
    // The same span read plainly.
    qm::planning::DayQuery q;
    // The query text comes from the grid's own settings, so one piece of code serves both
    // configurations. The bounds are the first day shown and 42 days later, six weeks on.
    q.sqlCall = grid.SQLCall();
    q.dateField = grid.SQLDateField();
    const QDate first = grid.DayBlob(0).BlobDate;
    const double plain = plainRead({q.text()}, {qm::toOleDate(first), qm::toOleDate(first.addDays(42))});
    // The mean step is set against a single plain read: 0.020 s a step and 0.004 s plain give 20
    // ms and a ratio of 5. No steps, or a plain time of zero, cannot cause a division by zero.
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
        const auto start = qm::bench::SteadyClock::now();
        overview.RefreshData();
        total += qm::bench::secondsSince(start);
        ++runs;
    }
    // The three reads share one clock, so the ratio compares a mean reload with their sum.
    const double plain =
        plainRead({QStringLiteral("SELECT * FROM tblProjects WHERE Archived = 0"),
                   QStringLiteral("SELECT ProjectID, Completed, EstimatedCost, Status, StartDateTime, Duration, "
                                  "DurationQualifier FROM tblTasks"),
                   QStringLiteral("SELECT ProjectID, AccountID, Amount FROM tblTransactions WHERE Type=3 AND ProjectID>0")});
    state.counters["ms_per_reload"] = total / std::max(1, runs) * 1000;
    state.counters["ratio_to_plain_read"] = plain > 0 ? (total / std::max(1, runs)) / plain : 0;
}

// A multiple of 24 keeps the forward and backward steps in balance; see monthStep.
BENCHMARK(BM_CalendarMonthStepTasks)->Unit(benchmark::kMillisecond)->Iterations(24);
BENCHMARK(BM_CalendarMonthStepSchedule)->Unit(benchmark::kMillisecond)->Iterations(24);
BENCHMARK(BM_ProjectOverviewRefresh)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
