// The chart reports' printing (see chartprint.h).
#include "chartprint.h"

#include "dialogs/messagedialogs.h"
#include "errorlog.h"
#include "printing/cprintlistview.h"

#include <QWidget>

namespace qm::reports {

// Sets up the page and runs the print job that the chart reports share. SetUpChartReportPage only
// changes the page and title objects it is given. RunReportPrintJob hands the shared printer
// canvas to the caller's drawing function and closes the job itself. A false answer and a thrown
// QmError end in the same place: the job is killed, the user is told and the error's number is
// returned.
void SetUpChartReportPage(CPage& page, CText& title)
{
    page.setBottomMargin(2);
    page.setTopMargin(2);
    page.setLeftMargin(2);
    page.setRightMargin(2);
    page.Footer().setText(QStringLiteral("Page <pag>"));
    QFont footer(QStringLiteral("Tahoma"));
    footer.setPointSizeF(8);
    page.Footer().setFont(footer);
    page.Footer().setAlignment(2);
    QFont title10(QStringLiteral("Tahoma"));
    title10.setPointSizeF(10);
    title10.setBold(true);
    title10.setItalic(false);
    title.setFont(title10);
    title.setAlignment(2);
}

int RunReportPrintJob(QWidget* parent, const std::function<bool(qm::PrintCanvas&)>& print)
{
    qm::PrintCanvas& canvas = qm::Printer();
    qm::StandardPrintHost host(parent);
    int orientation = 1;
    if (!host.ShowPrinter(canvas, orientation))
        return 0;
    // After a false answer the number is read from this record, so an older error left in it would
    // be reported as this job's.
    ClearCurrentError();
    long number = 0;
    QString description;
    bool logged = false;
    try {
        if (print(canvas)) {
            canvas.EndDoc();
            return 0;
        }
        // The printer has logged its failure.
        number = CurrentError().number;
        description = CurrentError().description;
        logged = true;
    } catch (const qm::QmError& e) {
        number = e.number();
        description = e.description();
    }
    // Nothing of the job is printed.
    canvas.KillDoc();
    // 0 tells the caller the report was printed or cancelled, so a failure without a number must
    // get one.
    if (number == 0)
        number = 482;
    if (description.isEmpty())
        description = QStringLiteral("Printer error");
    if (!logged)
        LogError(number, QStringLiteral("Error %1 (%2) in procedure PrintControl of report %3")
                             .arg(number)
                             .arg(description, parent ? QString::fromLatin1(parent->metaObject()->className()) : QString()));
    qm::MessageOK(QStringLiteral("A problem has occurred"),
                  QStringLiteral("The report could not be printed. The details are: ") + description);
    return static_cast<int>(number);
}

} // namespace qm::reports
