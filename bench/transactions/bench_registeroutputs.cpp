// The register's writes and outputs on a copy of the standard large data file: an Enter of the entry frame
// (the row, the holding's value, the reload of the account), one account's chart and its export. Each
// reports its ratio to the plain SQL work of the same rows in the same run: one bound INSERT of the same row
// in its own transaction, and one plain read of the rows the chart or the export reads.
#include <benchmark/benchmark.h>

#include "benchkit.h"
#include "clock.h"
#include "clsadoaccess.h"
#include "oledate.h"
#include "settings/appstate.h"
#include "transactions/frmusertransactions.h"
#include "transactions/registeroutputs.h"

#include <sqlite3.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>

namespace {

// Times three operations of the register on one account: entering a transaction, updating the
// chart and writing the export. Each benchmark works on its own file copy, so rows added by the
// first do not reach the others. The plain side uses a second, raw SQLite connection to the same
// copy. The Enter and chart benchmarks drive a page object and point gDBAccess at the copy before
// creating it; the export passes its connection directly and needs no page.
constexpr int kAccount = 1;

using BenchFile = qm::bench::DataFileCopy;

void BM_RegisterEnter(benchmark::State& state)
{
    BenchFile f;
    if (!f.ok) {
        state.SkipWithError("the large data file could not be made");
        return;
    }
    // The global points at a local object, so it is set back to null before the function ends. The
    // inner block destroys the page before that happens.
    gDBAccess = &f.db;
    double enterMs = 0;
    double plainMs = 0;
    {
        qm::transactions::frmUserTransactions page;
        page.setNotifier([](const QString&) {});
        page.SetDisplayedAccount(kAccount);
        auto* amount = page.findChild<QLineEdit*>(QStringLiteral("txtInputAmount"));
        auto* category = page.findChild<QComboBox*>(QStringLiteral("cmbInputCategory"));
        sqlite3* raw = qm::bench::openPlain(f.file, {.cacheKiB = qm::bench::kPlainCacheKiB});
        // The four placeholders are amount, date, invoice and account, in that order. The fixed
        // category 2 matches the one chosen on the page.
        const QString insert = QStringLiteral("INSERT INTO tblTransactions (Amount, VAT, TransactionDate, Notes, Invoice, CounterpartyID, "
                                              "CategoryID, SubcategoryID, InformationOnly, UnConfirmed, Flagged, Type, AccountID, "
                                              "PaymentType, ProjectID, SpID) VALUES (?, 0, ?, '', ?, -1, 2, -1, 0, 0, 0, 3, ?, '', 0, 0)");
        // The starting count is taken before the loop, so the check at the end depends only on the
        // rows added in this run.
        const qint64 before = [&] {
            f.db.RunCommand(QStringLiteral("SELECT COUNT(*) FROM tblTransactions"));
            return f.db.RecordSet()->Fields(0).toLongLong();
        }();
        int n = 0;
        for (auto _ : state) {
            // The form is prepared and filled again for each pass, before the timer starts, so
            // enterMs holds the cost of cmdEnter_Click alone.
            page.PrepForAdd();
            amount->setText(QStringLiteral("85"));
            category->setCurrentIndex(category->findData(2));
            QElapsedTimer t;
            t.start();
            page.cmdEnter_Click();
            enterMs += t.nsecsElapsed() / 1e6;
            // The plain insert is left out of the benchmark's own time and measured by the
            // restarted timer instead. That time spans BEGIN to COMMIT, including the preparation
            // of the statement.
            state.PauseTiming();
            t.restart();
            sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(raw, insert.toUtf8().constData(), -1, &st, nullptr);
            // The invoice text changes with each pass: "0 ", then "1 " and so on.
            qm::bench::bindAll(st, {85.0, qm::toOleDate(qm::Clock::today()), QStringLiteral("%1 ").arg(n), double(kAccount)});
            sqlite3_step(st);
            sqlite3_finalize(st);
            sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
            plainMs += t.nsecsElapsed() / 1e6;
            ++n;
            state.ResumeTiming();
        }
        sqlite3_close(raw);
        f.db.RunCommand(QStringLiteral("SELECT COUNT(*) FROM tblTransactions"));
        // Each pass adds two rows, one by the page and one by the raw connection: after 10 passes
        // the count must have grown by exactly 20.
        if (f.db.RecordSet()->Fields(0).toLongLong() != before + 2 * n)
            state.SkipWithError("an Enter did not store its row");
    }
    gDBAccess = nullptr;
    qm::bench::reportAgainstPlain(state, {enterMs, plainMs}, "enter_ms", "plain_insert_ms", "ratio_to_plain_write");
}
BENCHMARK(BM_RegisterEnter)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_RegisterChart(benchmark::State& state)
{
    BenchFile f;
    if (!f.ok) {
        state.SkipWithError("the large data file could not be made");
        return;
    }
    gDBAccess = &f.db;
    qm::bench::StepTimes times;
    {
        qm::transactions::frmUserTransactions page;
        page.setNotifier([](const QString&) {});
        page.SetDisplayedAccount(kAccount);
        sqlite3* raw = qm::bench::openPlain(f.file, {.cacheKiB = qm::bench::kPlainCacheKiB});
        const QDate today = qm::Clock::today();
        // The window covers thirteen calendar months, the current one included. With today at 15
        // March it runs from 1 March of the year before to the last millisecond of 31 March.
        const QDate first = QDate(today.year(), today.month(), 1).addMonths(-12);
        const QVariantList window = {double(kAccount), qm::toOleDate(first),
                                     qm::toOleDate(QDateTime(QDate(today.year(), today.month(), 1).addMonths(1).addDays(-1), QTime(23, 59, 59, 999)))};
        const QString plainSql = QStringLiteral("SELECT Type, Amount FROM tblTransactions WHERE AccountID=? AND SpID<=0 AND "
                                                "InformationOnly=0 AND (Type=2 OR Type=3) AND TransactionDate>=? AND TransactionDate<=?");
        // The page and the raw connection are both set up before this call, so neither setup is
        // part of the measured work.
        times = qm::bench::timeAgainstPlain(
            state, [&] { page.UpdateChart(); }, [&] { return qm::bench::readAllMs(raw, plainSql, window); });
        sqlite3_close(raw);
    }
    gDBAccess = nullptr;
    qm::bench::reportAgainstPlain(state, times, "chart_ms", nullptr, "ratio_to_plain_read");
}
BENCHMARK(BM_RegisterChart)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_RegisterExport(benchmark::State& state)
{
    BenchFile f;
    if (!f.ok) {
        state.SkipWithError("the large data file could not be made");
        return;
    }
    sqlite3* raw = qm::bench::openPlain(f.file, {.cacheKiB = qm::bench::kPlainCacheKiB});
    // The plain side runs the SQL and parameters that ExportQuery returns for the account, so a
    // change to that query carries over to the baseline.
    const qm::transactions::RegisterQuery q = qm::transactions::ExportQuery(kAccount);
    const QString out = f.dir.filePath(QStringLiteral("export.csv"));
    int rows = 0;
    // Each pass writes to the same path in the copy's folder, and rows keeps the result of the
    // last pass for the counter.
    const qm::bench::StepTimes times = qm::bench::timeAgainstPlain(
        state, [&] { rows = qm::transactions::WriteTransactionExport(f.db, kAccount, out); },
        [&] { return qm::bench::readAllMs(raw, q.sql, q.params); });
    sqlite3_close(raw);
    state.counters["rows"] = rows;
    qm::bench::reportAgainstPlain(state, times, "export_ms", nullptr, "ratio_to_plain_read");
}
BENCHMARK(BM_RegisterExport)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
