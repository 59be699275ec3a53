// The profit-and-loss control (see proflosscontrol.h).
#include "proflosscontrol.h"

#include "convert/csvfile.h"

#include <QCheckBox>

namespace qm::reports {

namespace {

// Fills in the category report for profit and loss: an income section, an expense section and the
// net of the two. Categories are sorted into sections by these type numbers, both on screen and in
// the export. AddCategoryRows has each category work out its figures, and WriteExport later writes
// from the same category objects. The first date preset is set in the constructor and once more by
// the first build.
constexpr int kIncome = 2;
constexpr int kExpense = 3;

} // namespace

ProfLossControl::ProfLossControl(QWidget* parent, const ProfLossDesign& design)
    : CategoryReportControl(parent, design.title)
    , m_design(design)
{
    chkExcludeNonTax()->setChecked(design.onlyTaxRelated);
    if (!design.firstDateRange.isEmpty()) {
        ChooseDateRange(design.firstDateRange);
        m_firstDisplayPending = true;
    }
}

// Works once: the first build sets the preset again just before the scope is read, and later
// builds keep the dates the user has chosen.
void ProfLossControl::BeforeScopeRead()
{
    if (!m_firstDisplayPending)
        return;
    m_firstDisplayPending = false;
    ChooseDateRange(m_design.firstDateRange);
}

void ProfLossControl::AddCategoryRows()
{
    const bool taxOnly = TaxOnlyTicked();
    const bool hideUnused = HideUnusedTicked();
    bool hasData = false;
    struct Section {
        int type;
        const char* headingKey;
        const char* heading;
        const char* separatorKey;
        const char* subtotalKey;
        double total = 0;
        double tax = 0;
    };
    Section sections[] = {{kIncome, "TITLEINCOME", "INCOME", "SUBTOTALINCOMESEP", "VALUESUBTOTALINCOME"},
                          {kExpense, "TITLEEXPENSES", "EXPENSES", "SUBTOTALEXPENSESEP", "VALUESUBTOTALEXPENSE"}};
    for (Section& section : sections) {
        AddTitleRow(QString::fromLatin1(section.headingKey), QString::fromLatin1(section.heading), false, false);
        for (clsCategory& category : Categories()) {
            if (category.CategoryType != section.type)
                continue;
            // The figures must be worked out first, since the totals and the row below read them.
            category.GetSpendData(taxOnly);
            section.total += category.TotalSpend;
            section.tax += category.TotalSpendVAT;
            // Judged for each category and not on the total, so 100 and -100 count as data
            // although they add up to 0.
            if (HasAmount(category.TotalSpend) || HasAmount(category.TotalSpendVAT))
                hasData = true;
            // Hiding affects the row only; the amounts are already in the section's totals.
            category.OutputToListView(*Rows(), BlankRowCounter(), hideUnused);
        }
        AddSeparatorRow(QString::fromLatin1(section.separatorKey), Money(section.total), Money(section.tax));
        AddTotalRow(QString::fromLatin1(section.subtotalKey), QStringLiteral("Subtotal"), section.total, section.tax);
    }
    // The section headings and subtotals are already in the list here, so only the final total
    // gives way to this row.
    if (hideUnused && !hasData) {
        AddNoInformationRow();
        return;
    }
    // Relies on income being first in the array: 1000 in and 600 out give a net of 400.
    const double net = sections[0].total - sections[1].total;
    const double netTax = sections[0].tax - sections[1].tax;
    AddSeparatorRow(QStringLiteral("VALUETOTALSEP"), Money(net), Money(netTax));
    AddTotalRow(QStringLiteral("VALUETOTALTITLE"), m_design.totalCaption, net, netTax);
}

int ProfLossControl::WriteExport(qm::CsvFile& file)
{
    // Stops at the first line that cannot be written and answers false.
    auto lines = [&](const QStringList& texts) {
        for (const QString& text : texts)
            if (!file.WriteLine(text))
                return false;
        return true;
    };
    if (const int failed = WriteExportHeader(file))
        return failed;
    // The expense heading gets a blank line before it to part it from the income lines; the income
    // heading follows the header directly.
    for (const int type : {kIncome, kExpense}) {
        const bool written = type == kIncome ? lines({QStringLiteral("INCOME"), QString()})
                                             : lines({QString(), QStringLiteral("EXPENSES"), QString()});
        if (!written)
            return qm::kCsvWriteFailed;
        if (const int failed = WriteCategoryLines(file, [type](const clsCategory& category) { return category.CategoryType == type; }))
            return failed;
    }
    return 0;
}

} // namespace qm::reports
