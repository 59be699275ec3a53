// The register's writing commands in a loaded main window on a copy of the standard large data file, the
// register on show: adding a property and updating it, each with its reloads (reference: under 400 ms), and
// deleting a property with 2 loans and 2,000 transactions (reference: under 100 ms). Each is reported with the
// plain SQL write of the same rows in the same run, and the ratio.
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "benchkit.h"
#include "clsadoaccess.h"
#include "dialogseam.h"
#include "errorlog.h"
#include "mainwindow/frmmain.h"
#include "oledate.h"
#include "properties/frmuserassets.h"
#include "qmglobal.h"
#include "registry.h"
#include "settings/appstate.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// One key opens the section, shows its form and finds the page again, so all three uses must
// agree.
const QString kSection = QStringLiteral("Properties and Assets");

// The main window on a copy of the large file, questions answered Yes.
struct Window {
    // Declared first and so destroyed last: the folder holding the data file outlives the
    // connection to it.
    QTemporaryDir dir;
    clsADOAccess db;
    std::unique_ptr<qm::shell::frmMain> main;
    bool ready = false;
    // Holds the reason for the step about to be tried, so an early return leaves the right message
    // for SkipWithError. It means nothing once ready is true.
    std::string why = "the large data file could not be made";

    Window()
    {
        // The registry is pointed at the temporary folder and reloaded before the main window
        // exists, so the window starts from this run's own settings and not from the user's.
        qputenv("QM_REGISTRY_DIR", dir.path().toLocal8Bit());
        qm::RegistryStore::instance().reload();
        // The staged program folder holds the toolbar pictures the window loads.
        qm::setProgramFolder(QStringLiteral(QM_STAGE_DIR));
        qm::SetErrorLogFolderOverride(dir.path());
        // Installed before the window loads, so questions raised during loading are answered too.
        // Any other kind of dialog gets its own default answer.
        qm::DialogSeam::setAnswerer([](const qm::DialogRequest& r) {
            qm::DialogAnswer a;
            a.value = r.kind == QLatin1String("frmMessageYesNo") ? QVariant(6) : r.defaultAnswer;
            return a;
        });
        const QString file = qm::bench::copyLargeDataFile(dir.path());
        // Returning early still leaves a constructed object, so the destructor runs and undoes the
        // overrides set above.
        if (file.isEmpty())
            return;
        qm::bench::attach(db, file);
        gDBAccess = &db;
        main = std::make_unique<qm::shell::frmMain>();
        main->SetDataFileName(QFileInfo(file).fileName());
        why = "the main window could not be loaded";
        if (!main->Form_Load())
            return;
        why = "the asset register is not registered";
        main->SetNavBarForm(kSection);
        main->SetUserForm(kSection, false);
        // The page counts as ready only if the section's form exists and really is a
        // frmUserAssets; the benchmarks then use page() without testing it again.
        ready = page() != nullptr;
    }
    ~Window()
    {
        // The window goes first, while the global connection, the answerer and the folders it was
        // made with are still in place.
        main.reset();
        gDBAccess = nullptr;
        qm::DialogSeam::setAnswerer({});
        qm::SetErrorLogFolderOverride(QString());
        qm::setProgramFolder(QString());
    }
    // Looked up afresh on each call, and null when the form is of another type. It needs main, so
    // it cannot be called before the window is made.
    frmUserAssets* page() const { return qobject_cast<frmUserAssets*>(main->UserForm(kSection)); }
    // Fills a line edit by its control name. A name that matches no line edit is passed over
    // silently, so a renamed box would leave its value out of the measured command.
    void text(const char* name, const QString& value) const
    {
        if (auto* e = qobject_cast<QLineEdit*>(FindControl(QString::fromLatin1(name), page())))
            e->setText(value);
    }
    // Gives the first column of the first row, or 0 when the command fails or finds no row. A
    // caller cannot tell that from a stored 0.
    int scalar(const QString& sql, const QVariantList& params = {})
    {
        return db.RunCommand(sql, params) == 0 && !db.RecordSet()->Eof() ? db.RecordSet()->Fields(0).toInt() : 0;
    }
};

// The plain write of a property: its row, its agreement, two transactions, in one transaction, then the
// holdings read again as the list does.
double plainAddMs(clsADOAccess& db)
{
    QElapsedTimer t;
    t.start();
    db.BeginTrans();
    const int id = db.AddRecord({QStringLiteral("PropertyName"), QStringLiteral("PurchaseCost")}, {QStringLiteral("Plain"), 1000},
                                QStringLiteral("tblProperties"), QStringLiteral("PropertyID"));
    db.AddRecord({QStringLiteral("PropertyID")}, {id}, QStringLiteral("tblAgreements"), QStringLiteral("AgreementID"));
    for (int type : {6, 4})
        db.AddRecord({QStringLiteral("AccountID"), QStringLiteral("Type"), QStringLiteral("Amount")}, {-1, type, 1000},
                     QStringLiteral("tblTransactions"), QStringLiteral("TransactionID"));
    // The rollback takes the four rows out again, so repeated runs do not pile them up and the
    // read below, still on the clock, covers the holdings without them.
    db.RollbackTrans();
    benchmark::DoNotOptimize(qm::bench::recordCounts(db, {"SELECT * FROM tblAssets", "SELECT * FROM tblProperties"}));
    return t.nsecsElapsed() / 1e6;
}

void BM_AddAndUpdateProperty(benchmark::State& state)
{
    // Each run builds its own window on a fresh copy, so the add and update runs do not see each
    // other's properties.
    Window w;
    if (!w.ready) {
        state.SkipWithError(w.why.c_str());
        return;
    }
    const bool update = state.range(0) == 1;
    double stepMs = 0;
    double plainMs = 0;
    for (auto _ : state) {
        // The whole body runs with the framework's clock paused. The reported figures come from
        // the two sums, which the elapsed timers feed.
        state.PauseTiming();
        w.page()->PrepareForAdd();
        w.text("txtInputName", QStringLiteral("Bench house"));
        w.text("txtInputPurchaseCost", QStringLiteral("150000"));
        w.text("txtInputCashCost", QStringLiteral("20000"));
        // For an update, the property is first added and selected off the clock, then its rent is
        // changed, so that the timed click has something to save.
        if (update) {
            w.page()->cmdEnter_Click(0);
            w.page()->SetSelectedItem(w.page()->LastItemIDAdded(), QStringLiteral("PROP"));
            w.text("txtInputRentalAmount", QStringLiteral("650"));
        }
        QElapsedTimer t;
        t.start();
        if (update)
            w.page()->cmdUpdate_Click(0);
        else
            w.page()->cmdEnter_Click(0);
        stepMs += t.nsecsElapsed() / 1e6;
        // The plain write follows each step directly, so both sides work on a file of the same
        // size as properties build up.
        plainMs += plainAddMs(w.db);
        state.ResumeTiming();
    }
    qm::bench::reportAgainstPlain(state, {stepMs, plainMs}, "step_ms", "plain_write_ms");
}
// Argument 0 times the add, 1 the update.
BENCHMARK(BM_AddAndUpdateProperty)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// A property with 2 loans and `count` transactions shared out over its account and the loans' accounts.
int addLoadedProperty(Window& w, int count)
{
    // With NextTranAcc at 5000, the property gets account 105000 and its loans 105001 and 105002,
    // well away from numbers near the counter. The counter is not moved here, so a second call can
    // get the same accounts; delete the first property's rows before making another.
    const int base = w.scalar(QStringLiteral("SELECT NextTranAcc FROM tblSettings")) + 100000;
    w.db.BeginTrans();
    const int id = w.db.AddRecord({QStringLiteral("PropertyName"), QStringLiteral("TransactionAccountID")}, {QStringLiteral("Doomed"), base},
                                  QStringLiteral("tblProperties"), QStringLiteral("PropertyID"));
    w.db.AddRecord({QStringLiteral("PropertyID")}, {id}, QStringLiteral("tblAgreements"), QStringLiteral("AgreementID"));
    for (int l = 1; l <= 2; ++l) {
        w.db.AddRecord({QStringLiteral("DisplayName"), QStringLiteral("TransactionAccountID"), QStringLiteral("PropertyID")},
                       {QStringLiteral("Loan"), base + l, id}, QStringLiteral("tblLoans"), QStringLiteral("LoanID"));
        w.db.AddRecord({QStringLiteral("AccountID"), QStringLiteral("Amount")}, {base + l, 100}, QStringLiteral("tblScheduledItems"),
                       QStringLiteral("ScheduleID"));
    }
    // The remainder deals the rows over the three accounts: 2,000 give 667, 667 and 666. Dates
    // repeat every 365 rows, from 1 January to 30 December 2024.
    for (int i = 0; i < count; ++i)
        w.db.RunCommand(QStringLiteral("INSERT INTO tblTransactions (AccountID, Type, Amount, TransactionDate) VALUES (?, 3, 10, ?)"),
                        {base + i % 3, qm::toOleDate(QDate(2024, 1, 1).addDays(i % 365))});
    w.db.CommitTrans();
    return id;
}

void BM_DeleteLoadedProperty(benchmark::State& state)
{
    Window w;
    if (!w.ready) {
        state.SkipWithError(w.why.c_str());
        return;
    }
    const int transactions = qm::bench::smallRun() ? 200 : 2000;
    double stepMs = 0;
    double plainMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The plain deletion of the same rows, by their ids, in one transaction.
        int id = addLoadedProperty(w, transactions);
        // Read before the deletion, since the property's row is what holds the account number.
        const int account = w.scalar(QStringLiteral("SELECT TransactionAccountID FROM tblProperties WHERE PropertyID=?"), {id});
        QElapsedTimer plain;
        plain.start();
        w.db.BeginTrans();
        w.db.RunCommand(QStringLiteral("DELETE FROM tblProperties WHERE PropertyID=?"), {id});
        w.db.RunCommand(QStringLiteral("DELETE FROM tblAgreements WHERE PropertyID=?"), {id});
        w.db.RunCommand(QStringLiteral("DELETE FROM tblLoans WHERE PropertyID=?"), {id});
        // Covers the property's account and the two after it, matching the numbering in
        // addLoadedProperty. A change in the number of loans there must be made here too.
        for (int a = account; a <= account + 2; ++a) {
            w.db.RunCommand(QStringLiteral("DELETE FROM tblTransactions WHERE AccountID=?"), {a});
            w.db.RunCommand(QStringLiteral("DELETE FROM tblScheduledItems WHERE AccountID=?"), {a});
        }
        w.db.CommitTrans();
        plainMs += plain.nsecsElapsed() / 1e6;

        // A second property of the same shape takes the place of the one just deleted, so the
        // register's command removes as many rows as the plain one did.
        id = addLoadedProperty(w, transactions);
        QElapsedTimer t;
        t.start();
        const int result = w.page()->DeleteProperty(id, QStringLiteral("PROP"));
        stepMs += t.nsecsElapsed() / 1e6;
        // Zero means success. Anything else marks the run as failed, so that a deletion that did
        // not go through is not reported as a timing.
        if (result != 0)
            state.SkipWithError("the deletion failed");
        state.ResumeTiming();
    }
    qm::bench::reportAgainstPlain(state, {stepMs, plainMs}, "step_ms", "plain_write_ms");
}
BENCHMARK(BM_DeleteLoadedProperty)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
