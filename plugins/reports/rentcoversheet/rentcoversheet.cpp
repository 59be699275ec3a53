// The plug-in RentCoverSheet: it offers the rent cover worksheet "RentCoverSheet.RentCover".
#include "rentcover.h"
#include "reportfactory.h"

class RentCoverSheetPlugin : public QObject, public qm::reports::ReportFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QM_REPORT_PLUGIN_IID FILE "rentcoversheet.json")
    Q_INTERFACES(ReportPluginFactory)
public:
    RentCoverSheetPlugin() : ReportFactory({qm::reports::Offer<RentCover>("RentCoverSheet.RentCover")}) {}
};

#include "rentcoversheet.moc"
