// The profit-and-loss control: for the scope and dates chosen, every income category and then every expense
// category with its sub-categories, the amount and tax of each in the base currency, a subtotal per section
// and a grand total (income less expenses); printed through the list print and exported to CSV. It is the
// control of two plug-ins: VellRptProfLoss ("VellRptProfLoss.ProfLoss") with the default design, and
// VellRptIncomeTax, which passes its own design and adds nothing else:
//
//   class IncomeTax : public qm::reports::ProfLossControl {
//       Q_OBJECT
//   public:
//       explicit IncomeTax(QWidget* parent = nullptr)
//           : ProfLossControl(parent, {QStringLiteral("Income Tax Report"), true, QStringLiteral("TOTAL PROFIT/LOSS"),
//                                      QStringLiteral("Last tax year")}) {}
//   };
//
// The design's first date range is chosen when the control is made (the pickers then follow the tax-year
// start the control holds, which the host has not set yet) and chosen again at the first Display, after the
// list is emptied and before the scope is read, now with the host's tax-year start; later displays keep the
// range the user set. The screen, filters, events, export and printing are those of CategoryReportControl.
#pragma once
#include "categoryreport.h"

namespace qm::reports {

struct ProfLossDesign {
    QString title = QStringLiteral("Profit & Loss Sheet"); // lblTitle, and the print title before " as at "
    bool onlyTaxRelated = false;                          // chkExcludeNonTax at creation
    QString totalCaption = QStringLiteral("GRAND TOTAL");  // column "ITEM" of the last row of a report with data
    QString firstDateRange;                               // a preset of cmbDateRange (dateranges.h), or none
};

class ProfLossControl : public CategoryReportControl {
    Q_OBJECT
public:
    explicit ProfLossControl(QWidget* parent = nullptr, const ProfLossDesign& design = ProfLossDesign());
    const ProfLossDesign& Design() const { return m_design; }

protected:
    // Income before expense, each by name.
    QString CategoryOrderBy() const override { return QStringLiteral("CategoryType,Display"); }
    void BeforeScopeRead() override;
    // "INCOME" with its categories, separator and "Subtotal"; "EXPENSES" likewise; then the total separator
    // and the total row, or "No information to display." when unused categories are hidden and no category
    // has a non-zero amount or tax.
    void AddCategoryRows() override;
    // The header, "INCOME", an empty line, the income categories with data (all when not hiding), an empty
    // line, "EXPENSES", an empty line, the expense categories likewise. No totals.
    int WriteExport(qm::CsvFile& file) override;

private:
    ProfLossDesign m_design;
    bool m_firstDisplayPending = false;
};

} // namespace qm::reports
