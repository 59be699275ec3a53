// The plug-in VellRptPerformance: it offers the performance summary "VellRptPerformance.Performance".
#include "performance.h"
#include "reportfactory.h"

// The constructor hands the factory base its single offer, pairing the report's public name with
// its class; moc's output is included below because this class lives in a .cpp.
class VellRptPerformancePlugin : public QObject, public qm::reports::ReportFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QM_REPORT_PLUGIN_IID FILE "vellrptperformance.json")
    Q_INTERFACES(ReportPluginFactory)
public:
    VellRptPerformancePlugin() : ReportFactory({qm::reports::Offer<Performance>("VellRptPerformance.Performance")}) {}
};

#include "vellrptperformance.moc"
