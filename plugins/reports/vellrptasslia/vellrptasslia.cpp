// The plug-in VellRptAssLia: it offers the assets and liabilities statement "VellRptAssLia.AssLia".
#include "asslia.h"
#include "reportfactory.h"

class VellRptAssLiaPlugin : public QObject, public qm::reports::ReportFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QM_REPORT_PLUGIN_IID FILE "vellrptasslia.json")
    Q_INTERFACES(ReportPluginFactory)
public:
    VellRptAssLiaPlugin() : ReportFactory({qm::reports::Offer<AssLia>("VellRptAssLia.AssLia")}) {}
};

#include "vellrptasslia.moc"
