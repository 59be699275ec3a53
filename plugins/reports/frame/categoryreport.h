// The category reports' control: the screen, filters and behaviour that the profit-and-loss, income-tax and
// transactions-by-category reports share. Top to bottom: the title with the export button cmdExport; the
// scope frame fraItems (reportscope.h); the frame fraFilters with the owner box, chkIncome, chkExpense,
// chkExcludeNonTax, chkHideUnused, the links vbuRefresh and cmdPrint; the captions over the list; lvwReport
// (columns "TITLE", "ITEM", "VALUE", "VAT"); and, kept at the control's bottom edge, fraDateRange with the
// preset list cmbDateRange and the pickers dtFrom and dtTo (qm::NewDatePicker: no date is no bound).
//
// Behaviour: the scope and owner lists are loaded each time the control is shown (the first time clears the
// first-show flag; a later time rebuilds the report once); every filter event rebuilds the report unless
// the first-show flag is set (or the lists are being loaded, or a rebuild is running); a preset sets the
// pickers and rebuilds ("Custom..." moves the focus to dtFrom instead); a picker left holding other dates than
// the report was built for rebuilds it (BuiltDates). Display disables fraItems and the pickers while it runs
// (not the one that has the focus) and enables them again however it ends. BuildReport reads the scope into the account
// collection (Accounts()), runs the category query and makes one clsCategory per row (Categories()), in
// the order CategoryOrderBy gives, sharing one CategorySpendSums; the report then adds its rows in
// AddCategoryRows. The export asks for the file, has WriteExport write it through qm::CsvFile, and says
// "Finished" or "Error" with the reason.
//
// A report derives from it, passes its title, and fills in CategoryOrderBy, AddCategoryRows and WriteExport
// (and ModelForm or CustomKeepsEndDate where it departs); proflosscontrol.h is the example.
#pragma once
#include "categorymodel.h"
#include "dateranges.h"
#include "reportcontrol.h"

#include <QList>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QMFlButton;
class QMHLTxt;

namespace qm {
class CsvFile;
}

namespace qm::reports {

class ReportScope;

class CategoryReportControl : public ReportControl {
    Q_OBJECT
    Q_PROPERTY(QObject* ExRate READ ExRate WRITE setExRate)
    Q_PROPERTY(int BaseCurrency READ BaseCurrency WRITE setBaseCurrency)
    Q_PROPERTY(QDate TaxYearStart READ TaxYearStart WRITE setTaxYearStart)
    Q_PROPERTY(QObject* MainForm READ MainForm WRITE setMainForm)
public:
    CategoryReportControl(QWidget* parent, const QString& title);
    ~CategoryReportControl() override;

    // Rebuilds the report (see above); fraItems and the pickers are disabled meanwhile.
    Q_INVOKABLE void Display() override;
    // The accounts of the scope optIndex as the scope controls stand (ReportScope::GetTransAcc); db is the
    // report's data-access object.
    Q_INVOKABLE void GetTransAcc(QObject* db, QList<int>& TransAccList, int optIndex);

    // The working objects of the last Display (the last account and category made), for inspection.
    const clsTAccount* wrkTAcc() const { return m_accounts.isEmpty() ? nullptr : &m_accounts.last(); }
    const clsCategory* wrkCat() const { return m_categories.isEmpty() ? nullptr : &m_categories.last(); }

    // The CSV export of the figures of the last Display (cmdExport).
    void ExportToFile();

protected:
    // ---- What a category report fills in
    // The ORDER BY of the category query ("CategoryType,Display", "Display").
    virtual QString CategoryOrderBy() const = 0;
    // The rows of the report from Categories() (GetSpendData, OutputToListView, totals), or the "No
    // information" row.
    virtual void AddCategoryRows() = 0;
    // The lines of the export (header included); 0, or the error number of the write that failed.
    virtual int WriteExport(qm::CsvFile& file) = 0;
    // The form of the category objects.
    virtual CategoryModelForm ModelForm() const { return {}; }
    // "Custom..." leaves dtTo as it is (transactions by category) instead of emptying it.
    virtual bool CustomKeepsEndDate() const { return false; }
    // Called in BuildReport after the list and the collections were emptied, before the scope is read.
    virtual void BeforeScopeRead() {}

    // ---- What the reports build with
    QList<clsCategory>& Categories() { return m_categories; }
    const AccountList& Accounts() const { return m_accounts; }
    // The blank row, "No information to display." (bold, column "ITEM", key "VALUETOTALTITLE") and a blank row.
    void AddNoInformationRow();
    // A row under the amounts: one underscore per character of each amount's text (column "VALUE" and "VAT").
    ReportRow AddSeparatorRow(const QString& key, const QString& amountText, const QString& taxText);
    // A total row: caption in "ITEM", the amount and the tax, all bold, with blank rows before and after.
    ReportRow AddTotalRow(const QString& key, const QString& caption, double amount, double tax);
    QString Money(double amount) const { return FormatInCurrency(amount, BaseCurrency(), 2); }
    // Chooses a preset in cmbDateRange and sets the pickers by it, without rebuilding.
    void ChooseDateRange(const QString& name);
    // The export's header line "Category","Subcategory","Amount","Tax": 0, or the error number.
    static int WriteExportHeader(qm::CsvFile& file);
    // The lines of the categories of the last Display that `which` accepts (every one when it is empty), each
    // with data only while unused categories are hidden: 0, or the error number of the write that failed.
    int WriteCategoryLines(qm::CsvFile& file, const std::function<bool(const clsCategory&)>& which = {}) const;

    bool IncomeTicked() const;
    bool ExpenseTicked() const;
    bool TaxOnlyTicked() const;
    bool HideUnusedTicked() const;

    // ---- The controls
    ReportScope* Scope() const { return m_scope; }
    QCheckBox* chkExcludeNonTax() const { return m_taxOnly; }
    QComboBox* cmbDateRange() const { return m_dateRange; }
    QDateTimeEdit* dtFrom() const { return m_from; }
    QDateTimeEdit* dtTo() const { return m_to; }

    // ---- The frame's parts
    void LoadFilters() override;
    void FiltersLoadedOnShow(bool firstShowing) override;
    void BuildReport() override;
    QString PrintFilterText() const override { return QStringLiteral(":"); }
    void LayoutReport() override;
    double ListBottomLimitTwips() const override;

private:
    void requestRebuild();
    void presetChosen();
    // Sets the pickers by the preset `name` with their change events held back.
    void applyDateRange(const QString& name);

    ReportScope* m_scope = nullptr;
    QMFlButton* m_export = nullptr;
    QGroupBox* m_filters = nullptr;
    QCheckBox* m_income = nullptr;
    QCheckBox* m_expense = nullptr;
    QCheckBox* m_taxOnly = nullptr;
    QCheckBox* m_hideUnused = nullptr;
    QMHLTxt* m_refresh = nullptr;
    QMHLTxt* m_print = nullptr;
    QFrame* m_band = nullptr;
    QList<QLabel*> m_captions;
    QFrame* m_dateFrame = nullptr;
    QComboBox* m_dateRange = nullptr;
    QDateTimeEdit* m_from = nullptr;
    QDateTimeEdit* m_to = nullptr;
    BuiltDates m_dates;

    AccountList m_accounts;
    QList<clsCategory> m_categories;
    bool m_building = false;
};

} // namespace qm::reports
