// The income-tax report: the report frame's profit-and-loss control set up for a tax return. It opens on the
// last tax year (by the host's tax-year start), lists only tax-related categories until the user unticks
// "Only tax-related", and calls its bottom line "TOTAL PROFIT/LOSS".
#include "proflosscontrol.h"
#include "reportfactory.h"

#include <QObject>

namespace {

qm::reports::ProfLossDesign incomeTaxDesign()
{
    qm::reports::ProfLossDesign design;
    design.title = QStringLiteral("Income Tax Report");
    design.onlyTaxRelated = true;
    design.totalCaption = QStringLiteral("TOTAL PROFIT/LOSS");
    design.firstDateRange = QStringLiteral("Last tax year");
    return design;
}

} // namespace

class IncomeTax : public qm::reports::ProfLossControl {
    Q_OBJECT
public:
    explicit IncomeTax(QWidget* parent = nullptr) : ProfLossControl(parent, incomeTaxDesign()) {}
};

class VellRptIncomeTaxPlugin : public QObject, public qm::reports::ReportFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QM_REPORT_PLUGIN_IID FILE "vellrptincometax.json")
    Q_INTERFACES(ReportPluginFactory)
public:
    VellRptIncomeTaxPlugin() : ReportFactory({qm::reports::Offer<IncomeTax>("VellRptIncomeTax.IncomeTax")}) {}
};

#include "vellrptincometax.moc"
