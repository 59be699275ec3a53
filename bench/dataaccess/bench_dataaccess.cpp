// Speed of the data-access object on the standard large case: 200,000 transaction rows added through
// AddRecord in one transaction, reported as a ratio to plain bound INSERTs of the same rows on the bare
// SQLCipher connection; and reading an account's rows back. QM_BENCH_SMALL=1 uses 2,000 rows.
#include <benchmark/benchmark.h>

#include "benchkit.h"
#include "clsadoaccess.h"
#include "qmglobal.h"

#include <sqlite3.h>

#include <QTemporaryDir>

namespace {

// Only the exact value 1 selects the small run; an unset variable or text that is not a number
// reads as 0 and gives the full 200,000 rows.
int rowCount()
{
    return qEnvironmentVariableIntValue("QM_BENCH_SMALL") == 1 ? 2000 : 200000;
}

// Both sides of the comparison fill this same table, so the upkeep of its four secondary indexes
// on each insert weighs on both alike. TransactionID is left for the database to assign.
const char* const kSchema =
    "CREATE TABLE tblTransactions (TransactionID INTEGER PRIMARY KEY AUTOINCREMENT, AccountID INTEGER DEFAULT 0,"
    " TransactionDate REAL, Amount REAL DEFAULT 0, Type INTEGER DEFAULT 0, CategoryID INTEGER DEFAULT 0,"
    " SubCategoryID INTEGER DEFAULT 0, SpID INTEGER DEFAULT 0, CounterpartyID INTEGER DEFAULT 0,"
    " Description VARCHAR(255) COLLATE NOCASE, Reference VARCHAR(50) COLLATE NOCASE, Reconciled INTEGER DEFAULT 0,"
    " CurrencyID INTEGER DEFAULT 0, Notes TEXT COLLATE NOCASE);"
    "CREATE INDEX idxTransAccount ON tblTransactions(AccountID);"
    "CREATE INDEX idxTransDate ON tblTransactions(TransactionDate);"
    "CREATE INDEX idxTransSp ON tblTransactions(SpID);"
    "CREATE INDEX idxTransCategory ON tblTransactions(CategoryID);";

// The order here must match the values in rowValues and the column list and bind positions in
// plainInserts; a change to one needs the same change in the others, or the two sides stop writing
// the same rows.
const QStringList kColumns = {QStringLiteral("AccountID"),   QStringLiteral("TransactionDate"),
                              QStringLiteral("Amount"),      QStringLiteral("Type"),
                              QStringLiteral("CategoryID"),  QStringLiteral("SpID"),
                              QStringLiteral("Description"), QStringLiteral("Reference"),
                              QStringLiteral("CurrencyID")};

// The values depend on i alone, so both sides write identical rows. For i = 1234: account 235,
// date 41234, amount 234 * 1.25 + 0.5 = 293, type 2, category 34, month 11 and reference REF1234.
// Accounts run from 1 to 500, which the read benchmark relies on.
QVariantList rowValues(int i)
{
    return {i % 500 + 1, 40000.0 + i % 3650, (i % 1000) * 1.25 + 0.5, 2 + i % 2, i % 40, 0,
            QStringLiteral("Rent received for month %1").arg(i % 12 + 1), QStringLiteral("REF%1").arg(i), 826};
}

// A new keyed data file holding the transactions table.
QString newFile(const QTemporaryDir& dir, const QString& name)
{
    const QString file = dir.filePath(name);
    clsADOAccess::CreateEmptyDataFile(file, qm::dataFilePassword());
    sqlite3* db = qm::bench::openPlain(file);
    sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return file;
}

// The bare work: one prepared INSERT with bound values, in one transaction.
double plainInserts(const QString& file, int rows)
{
    // The connection is opened before the clock starts and closed after it stops, so the time
    // covers the transaction alone, its commit included.
    sqlite3* db = qm::bench::openPlain(file, {.readSchema = true});
    const auto start = qm::bench::SteadyClock::now();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO tblTransactions (AccountID, TransactionDate, Amount, Type, CategoryID, SpID,"
                       " Description, Reference, CurrencyID) VALUES (?,?,?,?,?,?,?,?,?)",
                       -1, &st, nullptr);
    for (int i = 0; i < rows; ++i) {
        // Built inside the timed loop because addRecords does the same, which puts the cost of
        // making the values on both sides.
        const QVariantList v = rowValues(i);
        sqlite3_bind_int(st, 1, v[0].toInt());
        sqlite3_bind_double(st, 2, v[1].toDouble());
        sqlite3_bind_double(st, 3, v[2].toDouble());
        sqlite3_bind_int(st, 4, v[3].toInt());
        sqlite3_bind_int(st, 5, v[4].toInt());
        sqlite3_bind_int(st, 6, v[5].toInt());
        const QByteArray d = v[6].toString().toUtf8();
        const QByteArray r = v[7].toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so the byte arrays need not outlive
        // the bind call.
        sqlite3_bind_text(st, 7, d.constData(), int(d.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 8, r.constData(), int(r.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 9, v[8].toInt());
        sqlite3_step(st);
        // The statement must be reset before the next row can be bound; old bindings survive a
        // reset, but all nine are overwritten each time.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double s = qm::bench::secondsSince(start);
    sqlite3_close(db);
    return s;
}

// Times the same span as plainInserts: connecting comes before the clock starts, and one
// transaction holds all the rows.
double addRecords(const QString& file, int rows)
{
    clsADOAccess db;
    qm::bench::attach(db, file);
    db.Connect();
    const auto start = qm::bench::SteadyClock::now();
    db.BeginTrans();
    for (int i = 0; i < rows; ++i)
        benchmark::DoNotOptimize(
            db.AddRecord(kColumns, rowValues(i), QStringLiteral("tblTransactions"), QStringLiteral("TransactionID")));
    db.CommitTrans();
    return qm::bench::secondsSince(start);
}

// A data file holding `rows` transactions.
QString filledFile(const QTemporaryDir& dir, int rows)
{
    const QString file = newFile(dir, QStringLiteral("qm.mdb"));
    addRecords(file, rows);
    return file;
}

// AddRecord against plain bound INSERTs of the same rows; "ratio" is AddRecord's rate over the bare rate.
void BM_AddRecordAgainstPlainInserts(benchmark::State& state)
{
    const int rows = rowCount();
    for (auto _ : state) {
        // A new directory for each iteration gives both sides an empty file of their own, and it
        // is removed when the iteration ends.
        QTemporaryDir dir;
        const double plain = plainInserts(newFile(dir, QStringLiteral("plain.mdb")), rows);
        const double through = addRecords(newFile(dir, QStringLiteral("qm.mdb")), rows);
        state.SetIterationTime(through);
        state.counters["rows"] = rows;
        state.counters["plain_rows_per_s"] = rows / plain;
        state.counters["addrecord_rows_per_s"] = rows / through;
        // Both times cover the same number of rows, so plain seconds over our seconds equals our
        // rate over the plain rate: 2 s plain against 4 s here gives 0.5, and higher is better.
        state.counters["ratio"] = plain / through;
    }
}
BENCHMARK(BM_AddRecordAgainstPlainInserts)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// One account's rows (1/500 of the table) read into a recordset, as a register page does.
void BM_ReadOneAccount(benchmark::State& state)
{
    const int rows = rowCount();
    // Declared before the data-access object so that it is destroyed after it, and the directory
    // outlives the object using its file.
    QTemporaryDir dir;
    clsADOAccess db;
    qm::bench::attach(db, filledFile(dir, rows));
    int account = 1;
    for (auto _ : state) {
        db.RunCommand(QStringLiteral("SELECT * FROM tblTransactions WHERE AccountID=? ORDER BY TransactionDate"),
                      {account});
        benchmark::DoNotOptimize(db.RecordSet()->RecordCount());
        // Steps through accounts 1 to 500 and wraps back to 1, so successive reads fetch different
        // rows: 400 per account in the full run, 4 in the small one.
        account = account % 500 + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadOneAccount)->Unit(benchmark::kMicrosecond);

// The whole table read into one recordset.
void BM_ReadWholeTable(benchmark::State& state)
{
    const int rows = rowCount();
    QTemporaryDir dir;
    clsADOAccess db;
    qm::bench::attach(db, filledFile(dir, rows));
    for (auto _ : state) {
        db.RunCommand(QStringLiteral("SELECT * FROM tblTransactions"));
        benchmark::DoNotOptimize(db.RecordSet()->RecordCount());
    }
    // Items are rows here, while BM_ReadOneAccount counts whole queries, so their items-per-second
    // figures are not comparable.
    state.SetItemsProcessed(int64_t(state.iterations()) * rows);
}
BENCHMARK(BM_ReadWholeTable)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
