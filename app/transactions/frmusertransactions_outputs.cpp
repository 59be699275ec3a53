// The register's outputs about the shown account: the income and outgoings chart, the export of its rows to
// a comma-separated file and the printed receipt for money received.
#include "frmusertransactions.h"

#include "charts/qmchart.h"
#include "chartformat.h"
#include "clock.h"
#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "controls/vbuflattextbutton.h"
#include "convert/csvfile.h"
#include "dialogs/messagedialogs.h"
#include "errorlog.h"
#include "printing/cprintlistview.h"
#include "printing/printcanvas.h"
#include "registeroutputs.h"
#include "settings/appstate.h"
#include "settings/settings.h"
#include "support/modqmspecific.h"

#include <QChart>
#include <QVBoxLayout>
#include <QLocale>

namespace qm::transactions {

// An ID of 0 stands for the account on show. The result is 3 when that still leaves no positive
// account. Cancelling the file dialog returns 0, and so does a failed export, whose reason has by
// then been shown to the user, so a caller cannot tell success from failure by the result.
int frmUserTransactions::Export(int TransactionAccID)
{
    const int account = TransactionAccID == 0 ? m_displayedAccountID : TransactionAccID;
    if (account <= 0)
        return 3;
    const QString fileName = qm::AskCsvExportFile(this);
    if (fileName.isEmpty())
        return 0;
    syncDb();
    frmMessageOK box;
    try {
        const int written = WriteTransactionExport(*gDBAccess, account, fileName);
        box.Display(QStringLiteral("Finished"), QStringLiteral("The export task completed successfully. ") + QString::number(written)
                                                    + QStringLiteral(" records were exported."));
    } catch (const qm::QmError& e) {
        qm::ShowCsvExportFailure(e.description());
    }
    return 0;
}

void frmUserTransactions::PrintReceipt()
{
    if (m_selectedTransactionID == 0 || !gDBAccess)
        return;
    qm::PrintCanvas& printer = qm::Printer();
    // The user picks the printer before the row is read. A refusal here leaves with nothing drawn,
    // so there is no document to end or drop.
    qm::StandardPrintHost host(this);
    int orientation = 0;
    if (!host.ShowPrinter(printer, orientation))
        return;
    syncDb();
    ReceiptData data;
    try {
        if (!ReadReceiptData(*gDBAccess, m_selectedTransactionID, data))
            return;
        // The regional currency format stands in when gExRate holds no clsExchangeRates; otherwise
        // the sum carries the displayed currency with two decimals.
        QString sum = QLocale().toCurrencyString(data.amount);
        if (auto* rates = qobject_cast<clsExchangeRates*>(gExRate))
            sum = rates->FormatInCurrency(data.amount, DisplayedCurrency(), 2);
        PrintReceiptLines(ReceiptLines(data, sum, gDefaultOwnerName), printer);
        // PrintReceiptLines leaves the document open, so it is ended here, and an error raised on
        // the way reaches KillDoc instead.
        printer.EndDoc();
    } catch (const qm::QmError& e) {
        // A receipt that cannot be finished ends silently; the log keeps why.
        printer.KillDoc();
        LogError(e.number(), QStringLiteral("Error %1 (%2) in procedure PrintReceipt of Form frmUserTransactions").arg(e.number()).arg(e.description()));
    }
}

void frmUserTransactions::cmdShowChart_Click()
{
    // The flag has to change before the calls below, because UpdateChart returns at once while it
    // is false. Hiding the chart therefore costs no database read.
    m_chartShown = !m_chartShown;
    cmdShowChart->setButtonText(m_chartShown ? QStringLiteral("Hide chart") : QStringLiteral("Show chart"));
    ArrangeControls();
    if (m_chartShown)
        UpdateChart();
}

void frmUserTransactions::buildChart()
{
    auto* box = new QVBoxLayout(fraChartContainer);
    box->setContentsMargins(0, 0, 0, 0);
    chtDetail = new qm::QmChart(fraChartContainer);
    chtDetail->setObjectName(QStringLiteral("chtDetail"));
    chtDetail->setMinimumHeight(120);
    chtDetail->setMaximumHeight(230);
    chtDetail->SetSwitchTypeOnDoubleClick(true);
    // The tip is worked out at hover time from m_chartMonths, so it follows whatever UpdateChart
    // stored last. The rates and the displayed currency are also looked up at that moment, and
    // amounts show no decimals because the chart's sums are whole.
    chtDetail->SetPointTip([this](int series, int row, double) {
        // The pointer is ignored while the split editor is open.
        if (SplitEditorOpen)
            return QString();
        auto* rates = qobject_cast<clsExchangeRates*>(gExRate);
        const int currency = DisplayedCurrency();
        return ChartPointTip(m_chartMonths, series, row, qm::Clock::today(), [rates, currency](double v) {
            return rates ? rates->FormatInCurrency(v, currency, 0) : QLocale().toCurrencyString(v, QString(), 0);
        });
    });
    box->addWidget(chtDetail);
}

void frmUserTransactions::UpdateChart()
{
    if (!m_chartShown || !chtDetail || !gDBAccess)
        return;
    // The chart is hidden and its repainting held while the data changes. If the read fails it
    // stays hidden, so old figures do not appear under a newly chosen account; the next successful
    // call shows it again.
    chtDetail->SetRepaint(false);
    chtDetail->hide();
    try {
        syncDb();
        // The months are kept in the member because the hover text indexes them by chart row. An
        // account ID of 0 or below asks for the sums of every account.
        m_chartMonths = ChartMonths(*gDBAccess, m_displayedAccountID, qm::Clock::today(), toHome());
        QStringList labels;
        QList<QList<qm::QmChart::Cell>> rows;
        for (const ChartMonth& m : m_chartMonths) {
            labels << m.label;
            // Income comes first and outgoings second, the order ChartPointTip relies on when it
            // takes series 0 as income and series 1 as outgoings.
            rows << QList<qm::QmChart::Cell>{m.income, m.outgoings};
        }
        chtDetail->SetData(labels, rows, {QStringLiteral("Income"), QStringLiteral("Outgoings")});
        if (auto* rates = qobject_cast<clsExchangeRates*>(gExRate))
            SetChartCurrencyFormat(*rates, chtDetail->chart(), 0, DisplayedCurrency());
    } catch (const qm::QmError&) {
        qm::shell::ReportError(QStringLiteral("A problem occurred in updatechart in form frmUserTransactions"), -1, true);
        return;
    }
    chtDetail->show();
    chtDetail->SetRepaint(true);
}

} // namespace qm::transactions
