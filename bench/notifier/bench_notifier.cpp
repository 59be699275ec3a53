// One tick of the notifier's reminder poll on the standard large file plus 5,000 tasks with reminders (100 of
// them due, their windows already open, as between two ticks of a running notifier), against the plain SQL
// read of the same rows in the same run ("ratio_to_plain" = our time / plain time; the reference goal is
// under 5 ms).
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "benchkit.h"
#include "clock.h"
#include "clsadoaccess.h"
#include "notifier.h"
#include "oledate.h"

#include <sqlite3.h>

#include <QTemporaryDir>
#include <QTimer>

namespace {

// The desktop's tray is not needed to poll.
class NoTray : public qm::notify::TrayBackend {
public:
    void show(const QIcon&, const QString&) override {}
    void change(const QIcon&, const QString&) override {}
    void hide() override {}
};

void addTasks(sqlite3* db, const QDateTime& now)
{
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO tblTasks (Description, ReminderDateTime, Status) VALUES (?, ?, 0)", -1, &st, nullptr);
    for (int i = 0; i < 5000; ++i) {
        const QByteArray text = "Reminder task " + QByteArray::number(i);
        // 100 due, the others spread over the coming months.
        const QDateTime when = i < 100 ? now.addSecs(-60 * (i + 1)) : now.addSecs(3600 * i);
        sqlite3_bind_text(st, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 2, qm::toOleDate(when));
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

double plainPoll(sqlite3* db, const QDateTime& now)
{
    const auto start = qm::bench::SteadyClock::now();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT TaskID, Description, ReminderDateTime FROM tblTasks WHERE ReminderDateTime <= ? AND "
                       "ReminderDateTime <> 0",
                       -1, &st, nullptr);
    sqlite3_bind_double(st, 1, qm::toOleDate(now));
    long long sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        sum += sqlite3_column_int(st, 0);
        benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
        benchmark::DoNotOptimize(sqlite3_column_double(st, 2));
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sum);
    return qm::bench::secondsSince(start);
}

void BM_ReminderPoll(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = qm::bench::copyLargeDataFile(dir.path());
    const QDateTime now = QDateTime::currentDateTime();
    qm::Clock::setNow(now);
    sqlite3* plain = qm::bench::openPlain(file, {.cacheKiB = qm::bench::kPlainCacheKiB});
    addTasks(plain, now);

    clsADOAccess db;
    qm::bench::attach(db, file);
    qm::notify::ReminderList list;
    {
        qm::notify::frmControlForm form(db, list, std::make_unique<NoTray>());
        form.tmrReminder()->stop();
        form.tmrReminder_Timer(); // opens the due windows once
        plainPoll(plain, now);
        for (auto _ : state) {
            const double bare = plainPoll(plain, now);
            const auto start = qm::bench::SteadyClock::now();
            form.tmrReminder_Timer();
            const double ours = qm::bench::secondsSince(start);
            state.SetIterationTime(ours);
            state.counters["windows"] = list.count();
            state.counters["ms_poll"] = ours * 1000;
            state.counters["plain_ms"] = bare * 1000;
            state.counters["ratio_to_plain"] = ours / bare;
        }
        list.closeAll();
    }
    db.Disconnect();
    sqlite3_close(plain);
    qm::Clock::reset();
}
BENCHMARK(BM_ReminderPoll)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
