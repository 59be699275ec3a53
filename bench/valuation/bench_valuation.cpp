// Speed of the valuation runs on a copy of the standard large data file, with 25,000 inventory items (5,000
// with QM_BENCH_SMALL=1) and every property and asset in a portfolio: depreciating every item (reference:
// under 1 s) and revaluing every portfolio (reference: under 2 s). Each reports its ratio to the plain SQL
// writes of the same rows in one transaction (plain time / run time). A third applies a list of 20 regional
// figures to the file's properties spread over 20 counties (reference: under 2 s; dialog and download left out).
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "benchdata.h"
#include "benchkit.h"
#include "clsadoaccess.h"
#include "clsinvdep.h"
#include "clsreval.h"
#include "oledate.h"
#include "regionrun.h"
#include "transactionguard.h"
#include "valuationrun.h"

namespace {

int itemCount() { return qm::bench::smallRun() ? 5000 : 25000; }

// The benchmark file: a copy of the large file, the inventory items, and every holding in one portfolio.
struct BenchFile {
    QTemporaryDir dir;
    QString path;
    BenchFile()
    {
        path = qm::bench::copyLargeDataFile(dir.path());
        clsADOAccess db;
        open(db);
        db.BeginTrans();
        db.RunCommand(QStringLiteral("UPDATE tblProperties SET County='County ' || (PropertyID % 20), Country=36"));
        db.RunCommand(QStringLiteral("DELETE FROM tblPortfolioContents"));
        db.RunCommand(QStringLiteral("INSERT INTO tblPortfolioContents (PortfolioID, PropertyID, AssetID, LoanID) "
                                     "SELECT 1, PropertyID, 0, 0 FROM tblProperties"));
        db.RunCommand(QStringLiteral("INSERT INTO tblPortfolioContents (PortfolioID, PropertyID, AssetID, LoanID) "
                                     "SELECT 1, 0, AssetID, 0 FROM tblAssets"));
        const int properties = qm::bench::standardSize().properties;
        for (int i = 0; i < itemCount(); ++i)
            db.RunCommand(QStringLiteral("INSERT INTO tblInventory (PropertyID, Description, Value, DepreciationType, Depreciator) "
                                         "VALUES (?,?,?,?,?)"),
                          {1 + i % properties, QStringLiteral("Item %1").arg(i), 50.0 + i % 900, 2 + i % 2, i % 2 ? 25.0 : 0.1});
        db.CommitTrans();
        db.Disconnect();
    }
    void open(clsADOAccess& db) const
    {
        qm::bench::attach(db, dir.filePath(QStringLiteral("qm.mdb")));
        db.Connect();
    }
};

BenchFile& benchFile()
{
    static BenchFile file;
    return file;
}

sqlite3* openRaw(const QString& path)
{
    return qm::bench::openPlain(path, {.flags = SQLITE_OPEN_READWRITE});
}

// The bare writes of a revaluation: each holding's new value by its key and one valuation row appended on its
// account, prepared once.
class PlainRevaluation {
public:
    explicit PlainRevaluation(sqlite3* db)
    {
        sqlite3_prepare_v2(db, "UPDATE tblProperties SET CurrentValue=? WHERE PropertyID=?", -1, &m_update, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO tblTransactions (AccountID, Amount, TransactionDate, Subaccount, CounterpartyID, "
                           "CategoryID, SubcategoryID, Type, Notes, InformationOnly, Invoice, SpID) VALUES (?,?,?,'',-1,435,-1,6,'',0,'',0)",
                           -1, &m_insert, nullptr);
    }
    ~PlainRevaluation()
    {
        sqlite3_finalize(m_update);
        sqlite3_finalize(m_insert);
    }
    PlainRevaluation(const PlainRevaluation&) = delete;
    PlainRevaluation& operator=(const PlainRevaluation&) = delete;

    // The row `read` stands on: PropertyID, CurrentValue, TransactionAccountID; the value becomes
    // CurrentValue * factor.
    void revalue(sqlite3_stmt* read, double factor)
    {
        const double value = sqlite3_column_double(read, 1) * factor;
        sqlite3_bind_double(m_update, 1, value);
        sqlite3_bind_int64(m_update, 2, sqlite3_column_int64(read, 0));
        sqlite3_step(m_update);
        sqlite3_reset(m_update);
        sqlite3_bind_int64(m_insert, 1, sqlite3_column_int64(read, 2));
        sqlite3_bind_double(m_insert, 2, value);
        sqlite3_bind_double(m_insert, 3, m_when);
        sqlite3_step(m_insert);
        sqlite3_reset(m_insert);
    }

private:
    sqlite3_stmt* m_update = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    const double m_when = qm::toOleDate(QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
};

// The bare SQL work of a depreciation: read the items, write each new value by its key, one transaction.
double plainDepreciationSeconds(const QString& path)
{
    sqlite3* db = openRaw(path);
    QElapsedTimer t;
    t.start();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    sqlite3_prepare_v2(db, "SELECT InventoryID, Value FROM tblInventory WHERE Value>0", -1, &read, nullptr);
    sqlite3_prepare_v2(db, "UPDATE tblInventory SET Value=? WHERE InventoryID=?", -1, &write, nullptr);
    while (sqlite3_step(read) == SQLITE_ROW) {
        sqlite3_bind_double(write, 1, sqlite3_column_double(read, 1));
        sqlite3_bind_int64(write, 2, sqlite3_column_int64(read, 0));
        sqlite3_step(write);
        sqlite3_reset(write);
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double seconds = t.nsecsElapsed() / 1e9;
    sqlite3_close(db);
    return seconds;
}

// The bare SQL work of a revaluation: each member's holding updated and one row appended, one transaction.
double plainRevaluationSeconds(const QString& path)
{
    sqlite3* db = openRaw(path);
    QElapsedTimer t;
    t.start();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT p.PropertyID, p.CurrentValue, p.TransactionAccountID FROM tblPortfolioContents c "
                       "JOIN tblProperties p ON p.PropertyID=c.PropertyID WHERE c.PortfolioID>0",
                       -1, &read, nullptr);
    {
        PlainRevaluation writes(db);
        while (sqlite3_step(read) == SQLITE_ROW)
            writes.revalue(read, 1.0);
    }
    sqlite3_finalize(read);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr); // leave the file as the run will find it
    const double seconds = t.nsecsElapsed() / 1e9;
    sqlite3_close(db);
    return seconds;
}

// Each iteration runs the plain work on the file, then `run` on a new connection to it: `run` times the
// program's run itself (its seconds are the iteration's time) and sets the count of rows it changed. Reports
// the count under `countName`, the plain seconds and the ratio plain / run.
template <typename Run>
void measureRun(benchmark::State& state, double (*plain)(const QString&), const char* countName, Run run)
{
    BenchFile& file = benchFile();
    double plainTotal = 0, runTotal = 0;
    int count = 0;
    for (auto _ : state) {
        plainTotal += plain(file.path);
        clsADOAccess db;
        file.open(db);
        const double seconds = run(db, count);
        state.SetIterationTime(seconds);
        runTotal += seconds;
    }
    state.counters[countName] = count;
    state.counters["plain_s"] = plainTotal / state.iterations();
    state.counters["ratio"] = plainTotal / runTotal;
}

void BM_DepreciateEveryItem(benchmark::State& state)
{
    measureRun(state, plainDepreciationSeconds, "items", [&](clsADOAccess& db, int& items) {
        clsInvDep dep;
        dep.setDBAccess(&db);
        QElapsedTimer t;
        t.start();
        const int status = dep.Start(-1, false, 0, 0, true);
        const double seconds = t.nsecsElapsed() / 1e9;
        items = dep.ItemsDepreciated();
        if (status != 0)
            state.SkipWithError("the depreciation run failed");
        return seconds;
    });
}
BENCHMARK(BM_DepreciateEveryItem)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RevalueEveryPortfolio(benchmark::State& state)
{
    measureRun(state, plainRevaluationSeconds, "holdings", [&](clsADOAccess& db, int& holdings) {
        clsReval reval;
        reval.setDBAccess(&db);
        QElapsedTimer t;
        t.start();
        const int status = reval.Start(0, 0.02, QDateTime(QDate(2027, 1, 1), QTime(0, 0)), true);
        const double seconds = t.nsecsElapsed() / 1e9;
        holdings = reval.ItemsRevalued();
        if (status != 0)
            state.SkipWithError("the revaluation run failed");
        return seconds;
    });
}
BENCHMARK(BM_RevalueEveryPortfolio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The bare SQL work of a regional revaluation: per county, its properties read by an indexed query, each one
// updated and one row appended, one transaction (rolled back, so the run finds the same file).
double plainRegionSeconds(const QString& path)
{
    sqlite3* db = openRaw(path);
    QElapsedTimer t;
    t.start();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db, "SELECT PropertyID, CurrentValue, TransactionAccountID FROM tblProperties WHERE County=? AND Country=?", -1,
                       &read, nullptr);
    {
        PlainRevaluation writes(db);
        for (int county = 0; county < 20; ++county) {
            const QByteArray name = "County " + QByteArray::number(county);
            sqlite3_bind_text(read, 1, name.constData(), name.size(), SQLITE_TRANSIENT);
            sqlite3_bind_int(read, 2, 36);
            while (sqlite3_step(read) == SQLITE_ROW)
                writes.revalue(read, 1.01);
            sqlite3_reset(read);
        }
    }
    sqlite3_finalize(read);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    const double seconds = t.nsecsElapsed() / 1e9;
    sqlite3_close(db);
    return seconds;
}

void BM_ApplyTwentyRegions(benchmark::State& state)
{
    QList<qm::valuation::clsRegion> regions;
    for (int county = 0; county < 20; ++county)
        regions.append({QStringLiteral("County %1").arg(county), QStringLiteral("36"), 0.01});
    measureRun(state, plainRegionSeconds, "properties", [&](clsADOAccess& db, int& revalued) {
        qm::valuation::RunProgress quiet(true, QString());
        double increase = 0;
        revalued = 0;
        QElapsedTimer t;
        t.start();
        try {
            qm::TransactionGuard transaction(&db, QStringLiteral("bench"));
            qm::valuation::ApplyRegions(&db, regions, QDateTime(QDate(2027, 1, 1), QTime(0, 0)), quiet, revalued, increase);
            transaction.commit(QStringLiteral("commit failed"));
        } catch (const qm::QmError& e) {
            state.SkipWithError(e.what());
        }
        return t.nsecsElapsed() / 1e9;
    });
}
BENCHMARK(BM_ApplyTwentyRegions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
