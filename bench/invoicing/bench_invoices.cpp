// The invoice register's refresh over 5,000 invoices (500 with QM_BENCH_SMALL=1) on a copy of the standard
// large data file: every invoice listed (paid ones too) with its recipient, money texts and the total in the
// home currency, reported as a ratio to reading the same joined rows with plain SQL in the same run.
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "benchkit.h"
#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "frminvoices.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QTreeView>

namespace {

void BM_InvoiceRegisterRefresh(benchmark::State& state)
{
    qm::bench::DataFileCopy copy;
    if (!copy.ok) {
        state.SkipWithError("the large data file could not be made");
        return;
    }
    clsADOAccess& db = copy.db;
    const int wanted = qm::bench::smallRun() ? 500 : 5000;
    qm::bench::addInvoices(db, wanted);

    clsExchangeRates rates;
    rates.setWrkConn(&db);
    rates.LoadExchangeRates();
    rates.setHomeCurrency(24);
    frmInvoices form;
    form.setDbObject(&db);
    form.setExRate(&rates);
    form.setProperty("DefaultHomeCurrency", 24);
    form.findChild<QCheckBox*>(QStringLiteral("chkShowPaid"))->setChecked(true);
    const QString plainSql = QStringLiteral(
        "SELECT tblInvoices.InvoiceID, tblInvoices.InvoiceDate, tblInvoices.PaymentTermsDays, tblContacts.DisplayName, "
        "tblContacts.Address1, tblInvoices.Amount, tblInvoices.Currency, tblInvoices.PaymentReceivedDate FROM tblInvoices "
        "LEFT JOIN tblContacts ON tblInvoices.SentToID = tblContacts.ContactID ORDER BY tblInvoices.InvoiceDate");
    const qm::bench::StepTimes times = qm::bench::timeAgainstPlain(
        state, [&] { form.RefreshData(); }, [&] { return qm::bench::recordsetReadMs(db, plainSql, 3); });
    if (form.findChild<QTreeView*>(QStringLiteral("lstInvoice"))->model()->rowCount() < wanted)
        state.SkipWithError("the register did not list every invoice");
    qm::bench::reportAgainstPlain(state, times, "refresh_ms", "plain_read_ms");
}
BENCHMARK(BM_InvoiceRegisterRefresh)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
