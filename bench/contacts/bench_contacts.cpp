// Plain reloads of the contact list, the journal and the task list, and new tasks as another section adds them.
//
// A plain reload of the contact list (2,000 contacts on the standard large data file; 200 with
// QM_BENCH_SMALL=1), reported as a ratio to reading the same rows with plain SQL in the same run.
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "benchkit.h"
#include "clock.h"
#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "contacts/frmusercontacts.h"
#include "contacts/frmuserjournal.h"
#include "contacts/frmusertasks.h"
#include "oledate.h"
#include "qmglobal.h"
#include "settings/appstate.h"

#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>

namespace {

void BM_ContactListReload(benchmark::State& state)
{
    qm::bench::DataFileCopy copy;
    if (!copy.ok) {
        state.SkipWithError("the large data file could not be made");
        return;
    }
    clsADOAccess& db = copy.db;
    const int wanted = qm::bench::smallRun() ? 200 : 2000;
    db.RunCommand(QStringLiteral("SELECT COUNT(*) AS n FROM tblContacts"));
    int have = db.RecordSet()->Fields(QStringLiteral("n")).toInt();
    db.BeginTrans();
    for (; have < wanted; ++have)
        db.RunCommand(QStringLiteral("INSERT INTO tblContacts (DisplayName, ContactType, Address1, MobilePhone, Email1) VALUES (?, 29, ?, ?, ?)"),
                      {QStringLiteral("Contact %1").arg(have), QStringLiteral("%1 High Street").arg(have), QStringLiteral("07700 900%1").arg(have % 1000),
                       QStringLiteral("c%1@example.org").arg(have)});
    db.CommitTrans();

    gDBAccess = &db;
    qm::contacts::frmUserContacts page;
    const QString plainSql = QStringLiteral("SELECT ContactID, DisplayName, ContactType, Address1, MobilePhone, Email1, BusinessPhone, "
                                            "HomePhone FROM tblContacts ORDER BY DisplayName");
    const qm::bench::StepTimes times = qm::bench::timeAgainstPlain(
        state, [&] { page.RefreshData(); }, [&] { return qm::bench::recordsetReadMs(db, plainSql, 1); });
    if (page.Model()->rowCount() < wanted)
        state.SkipWithError("the list did not show every contact");
    gDBAccess = nullptr;
    qm::bench::reportAgainstPlain(state, times, "reload_ms", "plain_read_ms");
}
BENCHMARK(BM_ContactListReload)->Unit(benchmark::kMillisecond)->Iterations(10);

// A plain reload of the journal with 20,000 more entries (2,000 with QM_BENCH_SMALL=1).
void BM_JournalReload(benchmark::State& state)
{
    qm::bench::DataFileCopy copy;
    if (!copy.ok) {
        state.SkipWithError("the large data file could not be made");
        return;
    }
    clsADOAccess& db = copy.db;
    const int added = qm::bench::smallRun() ? 2000 : 20000;
    db.BeginTrans();
    for (int i = 0; i < added; ++i)
        db.RunCommand(QStringLiteral("INSERT INTO tblJournal (Timestamp, Importance, PropertyID, CategoryID, Notes) VALUES (?, ?, ?, ?, ?)"),
                      {40000.0 + i / 10.0, 1 + i % 3, 1 + i % 20, 40 + i % 8, QStringLiteral("Journal note number %1").arg(i)});
    db.CommitTrans();
    db.RunCommand(QStringLiteral("SELECT COUNT(*) AS n FROM tblJournal"));
    const int total = db.RecordSet()->Fields(QStringLiteral("n")).toInt();

    gDBAccess = &db;
    qm::journal::frmUserJournal page;
    const QString plainSql = QStringLiteral("SELECT JournalID, Importance, PropertyID, CategoryID, Timestamp, Notes FROM tblJournal");
    const qm::bench::StepTimes times = qm::bench::timeAgainstPlain(
        state, [&] { page.RefreshData(); }, [&] { return qm::bench::recordsetReadMs(db, plainSql, 5); });
    if (page.Model()->rowCount() != total)
        state.SkipWithError("the list did not show every entry");
    gDBAccess = nullptr;
    qm::bench::reportAgainstPlain(state, times, "reload_ms", "plain_read_ms");
}
BENCHMARK(BM_JournalReload)->Unit(benchmark::kMillisecond)->Iterations(5);

// The task list with 10,000 more tasks and 2,000 contacts (1,000 and 200 with QM_BENCH_SMALL=1): a plain
// reload against the plain read of its rows, and five new tasks as the asset register adds one property's
// dated reminders (reference: under 250 ms) against five plain bound INSERTs of the same rows.
void BM_TaskReloadAndAdd(benchmark::State& state)
{
    qm::bench::DataFileCopy copy;
    if (!copy.ok) {
        state.SkipWithError("the large data file could not be made");
        return;
    }
    clsADOAccess& db = copy.db;
    const bool small = qm::bench::smallRun();
    db.BeginTrans();
    for (int i = 0; i < (small ? 1000 : 10000); ++i)
        db.RunCommand(QStringLiteral("INSERT INTO tblTasks (Description, Priority, Status, Completed, DueDateTime, PropertyID) VALUES (?, 2, ?, 0, ?, ?)"),
                      {QStringLiteral("Task number %1").arg(i), 1 + i % 4, 46000.0 + i % 700, 1 + i % 20});
    for (int i = 0; i < (small ? 200 : 2000); ++i)
        db.RunCommand(QStringLiteral("INSERT INTO tblContacts (DisplayName) VALUES (?)"), {QStringLiteral("Task contact %1").arg(i)});
    db.CommitTrans();

    gDBAccess = &db;
    qm::tasks::frmUserTasks page;
    // The page as the program leaves it once it has been shown: its boxes filled, its list current.
    page.Form_Activate();
    // The plain writes of the same five rows: bound INSERTs, each its own transaction as each new task is.
    sqlite3* plain = qm::bench::openPlain(copy.file, {.readSchema = true});
    sqlite3_exec(plain, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    auto plainFiveInsertsMs = [&] {
        const auto start = qm::bench::SteadyClock::now();
        for (int i = 0; i < 5; ++i)
            qm::bench::readAll(plain,
                               "INSERT INTO tblTasks (Description, Priority, Status, Completed, DueDateTime, ReminderDateTime, "
                               "PropertyID) VALUES (?, 2, 1, 0, ?, ?, 1)",
                               {QStringLiteral("Mill House: check %1").arg(i), QDateTime(QDate(2031, 1, 1 + i), QTime(0, 0)),
                                QDateTime(QDate(2030, 12, 1 + i), QTime(9, 0))});
        return qm::bench::msSince(start);
    };
    double reloadMs = 0;
    double addMs = 0;
    double plainMs = 0;
    double plainWriteMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        page.RefreshData();
        reloadMs += t.nsecsElapsed() / 1e6;
        t.restart();
        for (int i = 0; i < 5; ++i)
            page.AddNewTask(QStringLiteral("Mill House: check %1").arg(i), 0, QDateTime(QDate(2031, 1, 1 + i), QTime(0, 0)), 1,
                            QDateTime(QDate(2030, 12, 1 + i), QTime(9, 0)));
        addMs += t.nsecsElapsed() / 1e6;
        state.PauseTiming();
        plainMs += qm::bench::recordsetReadMs(
            db, QStringLiteral("SELECT tblProperties.PropertyName, tblTasks.* FROM tblTasks LEFT JOIN tblProperties ON "
                               "tblProperties.PropertyID = tblTasks.PropertyID WHERE tblTasks.Status<>5 AND tblTasks.Status<>6 "
                               "ORDER BY tblTasks.DueDateTime"),
            1);
        plainWriteMs += plainFiveInsertsMs();
        state.ResumeTiming();
    }
    sqlite3_close(plain);
    gDBAccess = nullptr;
    qm::bench::reportAgainstPlain(state, {reloadMs, plainMs}, "reload_ms", "plain_read_ms");
    qm::bench::reportAgainstPlain(state, {addMs, plainWriteMs}, "five_adds_ms", "plain_five_inserts_ms", "add_ratio");
}
BENCHMARK(BM_TaskReloadAndAdd)->Unit(benchmark::kMillisecond)->Iterations(3);

// One reminder pass of the hidden task page over 10,000 tasks (1,000 with QM_BENCH_SMALL=1) of which 10 are
// due, every reminder dismissed, against the plain read of the due rows and their ten writes.
void BM_TaskReminderPass(benchmark::State& state)
{
    qm::bench::DataFileCopy copy;
    if (!copy.ok) {
        state.SkipWithError("the large data file could not be made");
        return;
    }
    clsADOAccess& db = copy.db;
    const int tasks = qm::bench::smallRun() ? 1000 : 10000;
    const double now = qm::toOleDate(qm::Clock::now());
    db.BeginTrans();
    // The data file's own tasks carry reminders that came due long ago: the first pass would answer them all
    // and every later pass none, so they are answered here and each pass meets the same ten.
    db.RunCommand(QStringLiteral("UPDATE tblTasks SET ReminderDateTime=0 WHERE ReminderDateTime <= ? AND ReminderDateTime <> 0"),
                  {now + 1});
    for (int i = 0; i < tasks; ++i) {
        // Most reminders lie ahead or are unset; the first ten are due.
        const QVariant reminder = i < 10 ? QVariant(now - 1) : i % 3 == 0 ? QVariant(0.0) : QVariant(now + 1 + i % 400);
        db.RunCommand(QStringLiteral("INSERT INTO tblTasks (Description, Priority, Status, Completed, DueDateTime, ReminderDateTime) "
                                     "VALUES (?, 2, 1, 0, ?, ?)"),
                      {QStringLiteral("Reminder task %1").arg(i), now + i % 700, reminder});
    }
    db.CommitTrans();
    const QString dueAgain = QStringLiteral("UPDATE tblTasks SET ReminderDateTime=? WHERE Description IN "
                                            "('Reminder task 0','Reminder task 1','Reminder task 2','Reminder task 3','Reminder task 4',"
                                            "'Reminder task 5','Reminder task 6','Reminder task 7','Reminder task 8','Reminder task 9')");

    gDBAccess = &db;
    qm::tasks::frmUserTasks page;
    double passMs = 0;
    double plainMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        db.RunCommand(dueAgain, {now - 1});
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        page.RunReminderPass();
        passMs += t.nsecsElapsed() / 1e6;
        state.PauseTiming();
        db.RunCommand(dueAgain, {now - 1});
        t.restart();
        QList<int> ids;
        db.RunCommand(QStringLiteral("SELECT TaskID, ReminderDateTime, Description FROM tblTasks WHERE ReminderDateTime <= ? AND ReminderDateTime <> 0"),
                      {now});
        for (clsRecordset* rs = db.RecordSet(); !rs->Eof(); rs->MoveNext())
            ids << rs->Fields(0).toInt();
        for (int id : ids)
            db.RunCommand(QStringLiteral("UPDATE tblTasks SET ReminderDateTime=0 WHERE TaskID=?"), {id});
        plainMs += t.nsecsElapsed() / 1e6;
        state.ResumeTiming();
    }
    gDBAccess = nullptr;
    qm::bench::reportAgainstPlain(state, {passMs, plainMs}, "pass_ms", "plain_ms");
}
BENCHMARK(BM_TaskReminderPass)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
