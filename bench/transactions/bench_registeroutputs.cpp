// The register's writes and outputs on a copy of the standard large data file: an Enter of the entry frame
// (the row, the holding's value, the reload of the account), one account's chart and its export. Each
// reports its ratio to the plain SQL work of the same rows in the same run: one bound INSERT of the same row
// in its own transaction, and one plain read of the rows the chart or the export reads.
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "clock.h"
#include "clsadoaccess.h"
#include "errorlog.h"
#include "oledate.h"
#include "qmglobal.h"
#include "settings/appstate.h"
#include "transactions/frmusertransactions.h"
#include "transactions/registeroutputs.h"

#include <sqlite3.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

constexpr int kAccount = 1;

struct BenchFile {
    QTemporaryDir dir;
    QString file;
    clsADOAccess db;
    bool ok = false;
    BenchFile()
    {
        qm::SetErrorLogFolderOverride(dir.path());
        file = qm::bench::copyLargeDataFile(dir.path());
        if (file.isEmpty())
            return;
        db.setFilePath(QFileInfo(file).absolutePath() + QLatin1Char('/'));
        db.setFileName(QFileInfo(file).fileName());
        db.setPassword(qm::dataFilePassword());
        ok = true;
    }
};

sqlite3* openRaw(const QString& file)
{
    sqlite3* raw = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &raw);
    const QByteArray key = qm::dataFilePassword().toUtf8();
    sqlite3_key(raw, key.constData(), int(key.size()));
    sqlite3_exec(raw, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    return raw;
}

void bind(sqlite3_stmt* st, const QVariantList& params)
{
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        if (v.typeId() == QMetaType::QString) {
            const QByteArray text = v.toString().toUtf8();
            sqlite3_bind_text(st, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_double(st, i + 1, v.toDouble());
        }
    }
}

// Steps every row of the statement and reads every column; the milliseconds taken.
double plainRead(sqlite3* raw, const QString& sql, const QVariantList& params)
{
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, sql.toUtf8().constData(), -1, &st, nullptr);
    bind(st, params);
    long long cells = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            cells += sqlite3_column_type(st, c) == SQLITE_TEXT ? sqlite3_column_bytes(st, c) : sqlite3_column_int64(st, c) != 0;
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(cells);
    return t.nsecsElapsed() / 1e6;
}

void BM_RegisterEnter(benchmark::State& state)
{
    BenchFile f;
    if (!f.ok) {
        state.SkipWithError("the large data file could not be made");
        return;
    }
    gDBAccess = &f.db;
    double enterMs = 0;
    double plainMs = 0;
    {
        qm::transactions::frmUserTransactions page;
        page.setNotifier([](const QString&) {});
        page.SetDisplayedAccount(kAccount);
        auto* amount = page.findChild<QLineEdit*>(QStringLiteral("txtInputAmount"));
        auto* category = page.findChild<QComboBox*>(QStringLiteral("cmbInputCategory"));
        sqlite3* raw = openRaw(f.file);
        const QString insert = QStringLiteral("INSERT INTO tblTransactions (Amount, VAT, TransactionDate, Notes, Invoice, CounterpartyID, "
                                              "CategoryID, SubcategoryID, InformationOnly, UnConfirmed, Flagged, Type, AccountID, "
                                              "PaymentType, ProjectID, SpID) VALUES (?, 0, ?, '', ?, -1, 2, -1, 0, 0, 0, 3, ?, '', 0, 0)");
        const qint64 before = [&] {
            f.db.RunCommand(QStringLiteral("SELECT COUNT(*) FROM tblTransactions"));
            return f.db.RecordSet()->Fields(0).toLongLong();
        }();
        int n = 0;
        for (auto _ : state) {
            page.PrepForAdd();
            amount->setText(QStringLiteral("85"));
            category->setCurrentIndex(category->findData(2));
            QElapsedTimer t;
            t.start();
            page.cmdEnter_Click();
            enterMs += t.nsecsElapsed() / 1e6;
            state.PauseTiming();
            t.restart();
            sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(raw, insert.toUtf8().constData(), -1, &st, nullptr);
            bind(st, {85.0, qm::toOleDate(qm::Clock::today()), QStringLiteral("%1 ").arg(n), double(kAccount)});
            sqlite3_step(st);
            sqlite3_finalize(st);
            sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
            plainMs += t.nsecsElapsed() / 1e6;
            ++n;
            state.ResumeTiming();
        }
        sqlite3_close(raw);
        f.db.RunCommand(QStringLiteral("SELECT COUNT(*) FROM tblTransactions"));
        if (f.db.RecordSet()->Fields(0).toLongLong() != before + 2 * n)
            state.SkipWithError("an Enter did not store its row");
    }
    gDBAccess = nullptr;
    const double n = double(state.iterations());
    state.counters["enter_ms"] = enterMs / n;
    state.counters["plain_insert_ms"] = plainMs / n;
    state.counters["ratio_to_plain_write"] = plainMs > 0 ? enterMs / plainMs : 0;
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
    double chartMs = 0;
    double plainMs = 0;
    {
        qm::transactions::frmUserTransactions page;
        page.setNotifier([](const QString&) {});
        page.SetDisplayedAccount(kAccount);
        sqlite3* raw = openRaw(f.file);
        const QDate today = qm::Clock::today();
        const QDate first = QDate(today.year(), today.month(), 1).addMonths(-12);
        const QVariantList window = {double(kAccount), qm::toOleDate(first),
                                     qm::toOleDate(QDateTime(QDate(today.year(), today.month(), 1).addMonths(1).addDays(-1), QTime(23, 59, 59, 999)))};
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            page.UpdateChart();
            chartMs += t.nsecsElapsed() / 1e6;
            state.PauseTiming();
            plainMs += plainRead(raw, QStringLiteral("SELECT Type, Amount FROM tblTransactions WHERE AccountID=? AND SpID<=0 AND InformationOnly=0 "
                                                     "AND (Type=2 OR Type=3) AND TransactionDate>=? AND TransactionDate<=?"),
                                 window);
            state.ResumeTiming();
        }
        sqlite3_close(raw);
    }
    gDBAccess = nullptr;
    const double n = double(state.iterations());
    state.counters["chart_ms"] = chartMs / n;
    state.counters["ratio_to_plain_read"] = plainMs > 0 ? chartMs / plainMs : 0;
}
BENCHMARK(BM_RegisterChart)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_RegisterExport(benchmark::State& state)
{
    BenchFile f;
    if (!f.ok) {
        state.SkipWithError("the large data file could not be made");
        return;
    }
    sqlite3* raw = openRaw(f.file);
    const qm::transactions::RegisterQuery q = qm::transactions::ExportQuery(kAccount);
    const QString out = f.dir.filePath(QStringLiteral("export.csv"));
    double exportMs = 0;
    double plainMs = 0;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        rows = qm::transactions::WriteTransactionExport(f.db, kAccount, out);
        exportMs += t.nsecsElapsed() / 1e6;
        state.PauseTiming();
        plainMs += plainRead(raw, q.sql, q.params);
        state.ResumeTiming();
    }
    sqlite3_close(raw);
    const double n = double(state.iterations());
    state.counters["rows"] = rows;
    state.counters["export_ms"] = exportMs / n;
    state.counters["ratio_to_plain_read"] = plainMs > 0 ? exportMs / plainMs : 0;
}
BENCHMARK(BM_RegisterExport)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
