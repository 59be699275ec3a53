// The profit-and-loss report on the standard large data file: Display with scope "Everything", income and
// expense, no dates (reference: under 3 times the plain read), reported with the plain read of the transaction
// rows it sums (the rows the category sums count, with their account, category, sub-category, amount and tax) on
// a bare connection in the same run, and the ratio.
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "benchkit.h"
#include "bookrules.h"
#include "benchreport.h"
#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "reportcontrol.h"

namespace {

void BM_ProfLossDisplay(benchmark::State& state)
{
    clsADOAccess db;
    const QString file = qm::bench::attachLargeDataFile(state, db);
    if (file.isEmpty())
        return;
    db.setReadOnly(true);
    clsExchangeRates rates;
    rates.setWrkConn(&db);
    rates.LoadExchangeRates();
    rates.setHomeCurrency(24);
    std::unique_ptr<QWidget> made = qm::bench::makeReport(QStringLiteral("VellRptProfLoss.ProfLoss"), db, &rates);
    auto* report = qobject_cast<qm::reports::ReportControl*>(made.get());
    if (!report) {
        state.SkipWithError("the plug-in VellRptProfLoss is not staged");
        return;
    }
    QString failure;
    QObject::connect(report, &qm::reports::ReportControl::PluginError, report,
                     [&failure](int, const QString& description, const QString&, bool) { failure = description; });
    const qm::bench::StepTimes times = qm::bench::timeAgainstPlain(
        state, [&] { report->Display(); },
        [&] {
            return qm::bench::plainReadMs(file, QStringLiteral("SELECT AccountID, CategoryID, SubcategoryID, Amount, VAT FROM "
                                                               "tblTransactions WHERE ") +
                                                                qm::books::CategorySumCondition());
        });
    if (!failure.isEmpty()) {
        state.SkipWithError(failure.toStdString().c_str());
        return;
    }
    qm::bench::reportAgainstPlain(state, times, "display_ms", "plain_read_ms");
}
BENCHMARK(BM_ProfLossDisplay)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
