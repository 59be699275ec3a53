// The register page over every account of the standard large data file (200,000 rows), as a user meets it:
// its first opening (the page made, shown at 1024x700 and activated with no account chosen, its rows read,
// totalled, listed and charted, and the window's pending events run so the grid is drawn) and "Arrange by
// category" on the open page. Each is reported with its ratio to one plain SQL read of the rows the page then
// shows, in the same run; the goal is a ratio within 2.
#include <benchmark/benchmark.h>

#include "benchkit.h"
#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "settings/appstate.h"
#include "settings/settings.h"
#include "transactions/frmusertransactions.h"
#include "transactions/transactionregister.h"

#include <QApplication>
#include <QCheckBox>

#include <memory>

namespace {

using qm::transactions::frmUserTransactions;

// The program's objects on the large file: its data-access object and exchange rates, as start-up makes them.
struct RegisterSetup {
    clsADOAccess db;
    clsExchangeRates rates;
    QString file;
    explicit RegisterSetup(benchmark::State& state)
    {
        file = qm::bench::attachLargeDataFile(state, db);
        if (file.isEmpty())
            return;
        rates.setWrkConn(&db);
        rates.LoadExchangeRates();
        gDBAccess = &db;
        gExRate = &rates;
        gDefaultHomeCurrency = rates.HomeCurrency() > 0 ? rates.HomeCurrency() : 24;
        gDefaultLastTransAcc = 0; // no account chosen before: the register opens over every account
    }
    ~RegisterSetup()
    {
        gDBAccess = nullptr;
        gExRate = nullptr;
    }
};

// The register's filters as the page's boxes stand.
qm::transactions::RegisterFilters pageFilters(const QWidget& page)
{
    qm::transactions::RegisterFilters f;
    auto checked = [&page](const char* name) {
        const auto* box = page.findChild<QCheckBox*>(QLatin1String(name));
        return box && box->isChecked();
    };
    f.moneyIn = checked("chkIncludeMoneyIn");
    f.moneyOut = checked("chkIncludeMoneyOut");
    f.unconfirmed = checked("chkIncludeUnconfirmed");
    f.special = checked("chkIncludeSpecial");
    return f;
}

// The plain read of the page's rows: a bare connection with the plain page cache, its key derived beforehand
// (the program's own connection is open already), every column of every row stepped and read.
double plainReadMs(const QString& file, const qm::transactions::RegisterQuery& q)
{
    sqlite3* raw = qm::bench::openPlain(file, {.cacheKiB = qm::bench::kPlainCacheKiB, .readSchema = true});
    const double ms = qm::bench::readAllMs(raw, q.sql, q.params);
    sqlite3_close(raw);
    return ms;
}

// The page as the main window opens it for the first time.
std::unique_ptr<frmUserTransactions> openPage()
{
    auto page = std::make_unique<frmUserTransactions>();
    page->resize(1024, 700);
    page->show();
    page->Form_Activate();
    QApplication::processEvents();
    return page;
}

void BM_RegisterFirstOpeningEveryAccount(benchmark::State& state)
{
    RegisterSetup setup(state);
    if (setup.file.isEmpty())
        return;
    openPage(); // warm the file's pages, as the plain read finds them warm
    qm::transactions::RegisterFilters filters;
    std::unique_ptr<frmUserTransactions> page;
    qm::bench::StepTimes times;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        page = openPage();
        times.stepMs += t.nsecsElapsed() / 1e6;
        state.PauseTiming();
        filters = pageFilters(*page);
        page.reset();
        const auto q = qm::transactions::BuildRegisterQuery(0, filters, QStringLiteral("TransactionDate"), true);
        times.plainMs += plainReadMs(setup.file, q);
        state.ResumeTiming();
    }
    qm::bench::reportAgainstPlain(state, times, "open_ms", "plain_read_ms", "ratio_to_plain_read");
}
BENCHMARK(BM_RegisterFirstOpeningEveryAccount)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RegisterArrangeByCategoryEveryAccount(benchmark::State& state)
{
    RegisterSetup setup(state);
    if (setup.file.isEmpty())
        return;
    const std::unique_ptr<frmUserTransactions> page = openPage();
    bool ascending = false;
    const qm::bench::StepTimes times = qm::bench::timeAgainstPlain(
        state,
        [&] {
            // The side bar's link: each click turns the order over.
            QMetaObject::invokeMethod(page.get(), "SortEntries", Qt::DirectConnection, Q_ARG(QString, QStringLiteral("CATEGORY")));
            QApplication::processEvents();
            ascending = !ascending;
        },
        [&] {
            const auto q = qm::transactions::BuildRegisterQuery(0, pageFilters(*page), QStringLiteral("tblTransactions.CategoryID"), ascending);
            return plainReadMs(setup.file, q);
        });
    qm::bench::reportAgainstPlain(state, times, "arrange_ms", "plain_read_ms", "ratio_to_plain_read");
}
BENCHMARK(BM_RegisterArrangeByCategoryEveryAccount)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
