// The plug-in VellRptLoanReview: it offers the loan review "RptVellLoanRpt.LoanRpt".
#include "loanrpt.h"
#include "reportfactory.h"

class VellRptLoanReviewPlugin : public QObject, public qm::reports::ReportFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QM_REPORT_PLUGIN_IID FILE "vellrptloanreview.json")
    Q_INTERFACES(ReportPluginFactory)
public:
    VellRptLoanReviewPlugin() : ReportFactory({qm::reports::Offer<LoanRpt>("RptVellLoanRpt.LoanRpt")}) {}
};

#include "vellrptloanreview.moc"
