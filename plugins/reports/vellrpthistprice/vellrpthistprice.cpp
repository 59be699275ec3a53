// The plug-in VellRptHistPrice: it offers the price history "VellRptHistPrice.HistPrice".
#include "histprice.h"
#include "reportfactory.h"

class VellRptHistPricePlugin : public QObject, public qm::reports::ReportFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QM_REPORT_PLUGIN_IID FILE "vellrpthistprice.json")
    Q_INTERFACES(ReportPluginFactory)
public:
    VellRptHistPricePlugin() : ReportFactory({qm::reports::Offer<HistPrice>("VellRptHistPrice.HistPrice")}) {}
};

#include "vellrpthistprice.moc"
