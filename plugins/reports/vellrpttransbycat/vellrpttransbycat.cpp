// The transactions-by-category report: for the scope and dates chosen, every income and expense category in
// one alphabetical sequence of names, with its sub-categories in the data file's order, the amount and tax of
// each in the base currency, and one grand total that adds up every listed category as it stands (income and
// expenses alike, no change of sign). Every category and sub-category row is bold. "Custom..." keeps the end
// date. The export holds the header and the category lines only.
#include "categoryreport.h"
#include "reportfactory.h"

#include <QObject>

class TransByCat : public qm::reports::CategoryReportControl {
    Q_OBJECT
public:
    explicit TransByCat(QWidget* parent = nullptr) : CategoryReportControl(parent, QStringLiteral("Transactions by category")) {}

protected:
    // By name alone: income and expense categories come mixed.
    QString CategoryOrderBy() const override { return QStringLiteral("Display"); }
    qm::reports::CategoryModelForm ModelForm() const override
    {
        return {/*orderSubcategories*/ false, /*boldRows*/ true, /*categoryType*/ false};
    }
    bool CustomKeepsEndDate() const override { return true; }

    void AddCategoryRows() override
    {
        const bool taxOnly = TaxOnlyTicked();
        const bool hideUnused = HideUnusedTicked();
        double total = 0;
        double tax = 0;
        bool hasData = false;
        for (qm::reports::clsCategory& category : Categories()) {
            category.GetSpendData(taxOnly);
            total += category.TotalSpend;
            tax += category.TotalSpendVAT;
            // Once the running totals were not 0 the report holds data, whatever later categories bring.
            if (qm::reports::HasAmount(total) || qm::reports::HasAmount(tax))
                hasData = true;
            category.OutputToListView(*Rows(), BlankRowCounter(), hideUnused);
        }
        if (hideUnused && !hasData) {
            AddNoInformationRow();
            return;
        }
        AddSeparatorRow(QStringLiteral("VALUETOTALSEP"), Money(total), Money(tax));
        AddTotalRow(QStringLiteral("VALUETOTALTITLE"), QStringLiteral("GRAND TOTAL"), total, tax);
    }

    // The header and the category lines: no section headings, no total.
    int WriteExport(qm::CsvFile& file) override
    {
        if (const int failed = WriteExportHeader(file))
            return failed;
        return WriteCategoryLines(file);
    }
};

class VellRptTransByCatPlugin : public QObject, public qm::reports::ReportFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QM_REPORT_PLUGIN_IID FILE "vellrpttransbycat.json")
    Q_INTERFACES(ReportPluginFactory)
public:
    VellRptTransByCatPlugin() : ReportFactory({qm::reports::Offer<TransByCat>("VellRptTransByCat.TransByCat")}) {}
};

#include "vellrpttransbycat.moc"
