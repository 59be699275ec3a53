// Speed of the QIF import: a generated bank file of 100,000 transactions (2,000 with QM_BENCH_SMALL=1) is
// imported into a fresh copy of the template, and the same rows are written by plain bound INSERTs in one
// transaction. The benchmark reports both rates, their ratio (import / plain) and the longest time the
// progress window went without processing events while the import ran.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "benchkit.h"
#include "clsadoaccess.h"
#include "qif/clsimportqif.h"
#include "errorlog.h"
#include "oledate.h"
#include "progress/frmprocessing.h"
#include "qmglobal.h"

namespace {

// Generates one set of transactions twice over, as QIF text and as plain rows, so that both sides
// write the same amounts, dates and memos. Each iteration times prepared INSERTs into one fresh
// copy of the template, then the importer on another, while a progress callback measures the time
// between its calls. The times are summed over the iterations and turned into counters at the end.
int rowCount() { return qEnvironmentVariableIntValue("QM_BENCH_SMALL") ? 2000 : 100000; }

struct Generated {
    QByteArray qif;
    struct Row {
        double amount;
        int type;
        QDate date;
        QString memo;
    };
    std::vector<Row> rows;
};

Generated generate(int count)
{
    Generated g;
    // A record takes at most 65 bytes at 100,000 rows, so 80 for each avoids growing the buffer.
    g.qif.reserve(count * 80);
    g.qif += "!Type:Bank\n";
    g.rows.reserve(count);
    const char* categories[] = {"Rent", "Repairs:Plumbing", "Repairs:Electrics", "Insurance", "Mortgage:Interest",
                                "Agent fees", "Utilities:Gas", "Utilities:Water", "[Savings]", "Council tax"};
    for (int i = 0; i < count; ++i) {
        const QDate d = QDate(2005, 1, 1).addDays(i % 7000);
        const bool income = i % 4 == 0;
        // For i = 1234 this is 10 + 237 + 0.34 = 247.34, and as 1234 % 4 is 2 it is not income, so
        // the text gets T-247.34.
        const double amount = 10 + (i % 997) + (i % 100) / 100.0;
        const QString memo = QStringLiteral("Ref %1").arg(i);
        g.qif += "D" + d.toString(QStringLiteral("dd/MM/yyyy")).toLatin1() + "\n";
        g.qif += QByteArray("T") + (income ? "" : "-") + QByteArray::number(amount, 'f', 2) + "\n";
        g.qif += "PPayee " + QByteArray::number(i % 250) + "\n";
        g.qif += QByteArray("L") + categories[i % 10] + "\n";
        g.qif += "M" + memo.toLatin1() + "\n^\n";
        // The row keeps the amount positive and shows the direction by its type, where the QIF
        // text uses the sign.
        g.rows.push_back({amount, income ? 2 : 3, d, memo});
    }
    return g;
}

QString freshCopy(const QTemporaryDir& dir, const QString& name)
{
    const QString target = dir.filePath(name);
    // QFile::copy refuses to overwrite, so a copy left by an earlier iteration has to go first.
    QFile::remove(target);
    QFile::copy(QStringLiteral(QM_STAGE_DIR "/ndb.mdb"), target);
    // The copy takes over the template's permissions, so a read-only template would otherwise give
    // a file that cannot be written.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return target;
}

// The bare SQLite work: one prepared INSERT, bound values, one transaction.
double plainInsertSeconds(const QString& file, const Generated& g)
{
    sqlite3* db = qm::bench::openPlain(file, {.flags = SQLITE_OPEN_READWRITE});
    // SQLite does not allow this setting to change inside a transaction, so it comes before BEGIN.
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    QElapsedTimer t;
    // Opening the file is not timed; preparing the statement and the final commit are.
    t.start();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO tblTransactions (AccountID, Amount, Subaccount, Type, TransactionDate, CategoryID, "
                       "SubcategoryID, InformationOnly, UnConfirmed, Flagged, Notes, Ref, CounterpartyID) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &s, nullptr);
    int i = 0;
    for (const auto& r : g.rows) {
        // The same account number is given to importFile below.
        sqlite3_bind_int(s, 1, 7);
        sqlite3_bind_double(s, 2, r.amount);
        sqlite3_bind_text(s, 3, "", 0, SQLITE_STATIC);
        sqlite3_bind_int(s, 4, r.type);
        sqlite3_bind_double(s, 5, qm::toOleDate(r.date));
        // Ten categories and, further down, 250 counterparties, as many as the generated text
        // names.
        sqlite3_bind_int(s, 6, 1 + i % 10);
        sqlite3_bind_int(s, 7, i % 3);
        sqlite3_bind_int(s, 8, 0);
        sqlite3_bind_int(s, 9, 0);
        sqlite3_bind_int(s, 10, 0);
        const QByteArray memo = r.memo.toUtf8();
        // SQLite takes its own copy, because memo is destroyed at the end of each pass while the
        // binding outlasts the reset.
        sqlite3_bind_text(s, 11, memo.constData(), memo.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 12, "", 0, SQLITE_STATIC);
        sqlite3_bind_int(s, 13, 1 + i % 250);
        sqlite3_step(s);
        // The statement must be reset before it can be bound again; old bindings stay, but all 13
        // are replaced on the next pass.
        sqlite3_reset(s);
        ++i;
    }
    sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double seconds = t.nsecsElapsed() / 1e9;
    sqlite3_close(db);
    return seconds;
}

void BM_QifImportAgainstPlainInserts(benchmark::State& state)
{
    const int count = rowCount();
    const Generated g = generate(count);
    QTemporaryDir dir;
    QFile qif(dir.filePath(QStringLiteral("bank.qif")));
    qif.open(QIODevice::WriteOnly);
    qif.write(g.qif);
    // Closing flushes the text to disk before the importer opens the file by name.
    qif.close();

    double plainTotal = 0, importTotal = 0, maxGapMs = 0;
    int imported = 0;
    for (auto _ : state) {
        plainTotal += plainInsertSeconds(freshCopy(dir, QStringLiteral("plain.mdb")), g);

        clsADOAccess db;
        qm::bench::attach(db, freshCopy(dir, QStringLiteral("qm.mdb")));
        db.Connect();
        clsImportQIF imp;
        imp.setDb(&db);
        frmProcessing dialog;
        dialog.Display(QStringLiteral("Importing..."), 0, true);
        const qm::ProgressCallback shown = dialog.progressCallback();
        QElapsedTimer gap;
        // Started before the import, so the wait for the first callback counts as a gap too.
        gap.start();
        double worst = 0;
        QElapsedTimer t;
        t.start();
        clsError error;
        const int result = imp.importFile(
            qif.fileName(), 7,
            [&](int percent) {
                worst = std::max(worst, gap.nsecsElapsed() / 1e6);
                // Restarted before the dialog is called, so the time the dialog takes falls into
                // the next gap.
                gap.restart();
                return shown(percent);
            },
            &error);
        const double seconds = t.nsecsElapsed() / 1e9;
        // Only the importFile call counts as the iteration's time; the plain inserts, file copies
        // and dialog set-up stay out.
        state.SetIterationTime(seconds);
        importTotal += seconds;
        maxGapMs = std::max(maxGapMs, worst);
        imported = imp.RecordsImported();
        if (result != 0)
            state.SkipWithError(error.Description().toUtf8().constData());
        dialog.close();
    }
    const double n = double(state.iterations());
    state.counters["rows"] = count;
    state.counters["imported"] = imported;
    state.counters["plain_rows_per_s"] = count * n / plainTotal;
    state.counters["import_rows_per_s"] = count * n / importTotal;
    // The row counts cancel out, so the ratio of the rates is the inverse ratio of the times: 2 s
    // plain against 8 s imported gives 0.25, and higher is better.
    state.counters["ratio"] = plainTotal / importTotal;
    state.counters["max_gap_between_records_ms"] = maxGapMs;
}
BENCHMARK(BM_QifImportAgainstPlainInserts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
