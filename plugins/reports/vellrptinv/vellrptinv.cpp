// The plug-in VellRptInv: it offers the inventory valuation report "VellRptInv.Inv".
#include "inv.h"
#include "reportfactory.h"

class VellRptInvPlugin : public QObject, public qm::reports::ReportFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QM_REPORT_PLUGIN_IID FILE "vellrptinv.json")
    Q_INTERFACES(ReportPluginFactory)
public:
    VellRptInvPlugin() : ReportFactory({qm::reports::Offer<Inv>("VellRptInv.Inv")}) {}
};

#include "vellrptinv.moc"
