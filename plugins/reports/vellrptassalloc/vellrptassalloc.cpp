// The plug-in VellRptAssAlloc: it offers the asset allocation "VellRptAssAlloc.AssAlloc".
#include "assalloc.h"
#include "reportfactory.h"

class VellRptAssAllocPlugin : public QObject, public qm::reports::ReportFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QM_REPORT_PLUGIN_IID FILE "vellrptassalloc.json")
    Q_INTERFACES(ReportPluginFactory)
public:
    VellRptAssAllocPlugin() : ReportFactory({qm::reports::Offer<AssAlloc>("VellRptAssAlloc.AssAlloc")}) {}
};

#include "vellrptassalloc.moc"
