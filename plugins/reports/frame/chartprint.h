// Printing the chart reports (asset allocation, price history): the page set-up they share and their print
// job, from the printer dialog to the end of the job.
#pragma once
#include <functional>

class CPage;
class CText;
class QWidget;

namespace qm {
class PrintCanvas;
}

namespace qm::reports {

// 2 cm margins all round, the footer "Page <pag>" centred in Tahoma 8, the title bold Tahoma 10 centred.
void SetUpChartReportPage(CPage& page, CText& title);

// The printer dialog (cancelled: nothing printed), then `print` on the program's printer, then the end of the
// job. When `print` gives false or anything raises an error, the job is dropped (nothing of it printed), the
// error is logged and the user is told. 0 when printed or cancelled, else the error's number.
int RunReportPrintJob(QWidget* parent, const std::function<bool(qm::PrintCanvas&)>& print);

} // namespace qm::reports
