// The loans register on the standard large data file (100 loans): the page's full RefreshData (reference:
// under 100 ms) against the plain read of the same loan rows, and the deletion of a loan whose account holds
// 2,000 transactions (reference: under 200 ms) against the plain DELETE of the same rows, each with its ratio.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include "benchdata.h"
#include "benchkit.h"
#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "loans/frmuserloans.h"
#include "loans/loanregister.h"
#include "settings/appstate.h"

namespace {

constexpr int kRows = 2000;

bool attach(clsADOAccess& db, const QString& file)
{
    if (file.isEmpty())
        return false;
    qm::bench::attach(db, file);
    return db.RunCommand(QStringLiteral("SELECT COUNT(*) FROM tblLoans")) == 0;
}

void BM_RefreshData(benchmark::State& state)
{
    clsADOAccess db;
    if (!attach(db, qm::bench::largeDataFile())) {
        state.SkipWithError("the large data file could not be made");
        return;
    }
    gDBAccess = &db;
    qm::loans::frmUserLoans page;
    const qm::bench::StepTimes times = qm::bench::timeAgainstPlain(
        state, [&] { page.RefreshData(QString(), false, false); },
        [&] { return qm::bench::recordCountsMs(db, {"SELECT * FROM tblLoans"}); });
    gDBAccess = nullptr;
    qm::bench::reportAgainstPlain(state, times, "step_ms", "plain_read_ms");
}
BENCHMARK(BM_RefreshData)->Unit(benchmark::kMillisecond)->Iterations(5);

// A loan on account `account` with kRows transactions, in one write.
int addLoanWithRows(clsADOAccess& db, int account)
{
    db.BeginTrans();
    db.RunCommand(QStringLiteral("INSERT INTO tblLoans (DisplayName, TransactionAccountID) VALUES ('Bench loan', ?)"), {account});
    db.RunCommand(QStringLiteral("SELECT MAX(LoanID) FROM tblLoans"));
    const int id = db.RecordSet()->Fields(0).toInt();
    for (int i = 0; i < kRows; ++i)
        db.RunCommand(QStringLiteral("INSERT INTO tblTransactions (AccountID, Type, Amount, SpID) VALUES (?, 3, ?, 0)"), {account, 10.0 + i});
    db.CommitTrans();
    return id;
}

void BM_DeleteLoan(benchmark::State& state)
{
    QTemporaryDir dir;
    clsADOAccess db;
    if (!attach(db, qm::bench::copyLargeDataFile(dir.path()))) {
        state.SkipWithError("the large data file could not be copied");
        return;
    }
    qm::loans::LoanRegister loans(&db);
    const int account = 900000;
    double stepMs = 0;
    double plainMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int id = addLoanWithRows(db, account);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const bool deleted = loans.DeleteLoan(id);
        stepMs += t.nsecsElapsed() / 1e6;
        state.PauseTiming();
        if (!deleted)
            state.SkipWithError("the loan could not be deleted");
        const int again = addLoanWithRows(db, account);
        QElapsedTimer p;
        p.start();
        db.BeginTrans();
        db.RunCommand(QStringLiteral("DELETE FROM tblLoans WHERE LoanID=?"), {again});
        db.RunCommand(QStringLiteral("DELETE FROM tblTransactions WHERE AccountID=?"), {account});
        db.CommitTrans();
        plainMs += p.nsecsElapsed() / 1e6;
        state.ResumeTiming();
    }
    qm::bench::reportAgainstPlain(state, {stepMs, plainMs}, "step_ms", "plain_delete_ms");
}
BENCHMARK(BM_DeleteLoan)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
