// The plug-in VellRptPropSum: it offers the property summary "VellRptPropSum.PropSum".
#include "propsum.h"
#include "reportfactory.h"

class VellRptPropSumPlugin : public QObject, public qm::reports::ReportFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QM_REPORT_PLUGIN_IID FILE "vellrptpropsum.json")
    Q_INTERFACES(ReportPluginFactory)
public:
    VellRptPropSumPlugin() : ReportFactory({qm::reports::Offer<PropSum>("VellRptPropSum.PropSum")}) {}
};

#include "vellrptpropsum.moc"
