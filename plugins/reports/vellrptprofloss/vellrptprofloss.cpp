// The profit-and-loss report: the report frame's profit-and-loss control with its own design (the title
// "Profit & Loss Sheet", every category, no preset range, "GRAND TOTAL").
#include "proflosscontrol.h"
#include "reportfactory.h"

#include <QObject>

class ProfLoss : public qm::reports::ProfLossControl {
    Q_OBJECT
public:
    explicit ProfLoss(QWidget* parent = nullptr) : ProfLossControl(parent, qm::reports::ProfLossDesign()) {}
};

class VellRptProfLossPlugin : public QObject, public qm::reports::ReportFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QM_REPORT_PLUGIN_IID FILE "vellrptprofloss.json")
    Q_INTERFACES(ReportPluginFactory)
public:
    VellRptProfLossPlugin() : ReportFactory({qm::reports::Offer<ProfLoss>("VellRptProfLoss.ProfLoss")}) {}
};

#include "vellrptprofloss.moc"
