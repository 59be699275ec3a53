// The plug-in VellRptCapGain: it offers the capital gains report "VellRptCapGain.CapGain".
#include "capgain.h"
#include "reportfactory.h"

class VellRptCapGainPlugin : public QObject, public qm::reports::ReportFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QM_REPORT_PLUGIN_IID FILE "vellrptcapgain.json")
    Q_INTERFACES(ReportPluginFactory)
public:
    VellRptCapGainPlugin() : ReportFactory({qm::reports::Offer<CapGain>("VellRptCapGain.CapGain")}) {}
};

#include "vellrptcapgain.moc"
