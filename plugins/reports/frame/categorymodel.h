// The category spend model of the category reports (profit and loss, income tax, transactions by category):
// per income or expense category, the money booked on the category itself and on each of its sub-categories
// within a date range, converted into the report's base currency, with the tax (VAT) beside each amount.
//
// A report builds one clsCategory per listed category at each rebuild: it sets CategoryID, CategoryName,
// BaseCurrency, ExRate, db, TAccountList (its account list, taccount.h), FromDate, ToDate and Sums (one
// CategorySpendSums shared by all the categories of the rebuild), then calls GetSpendData, reads TotalSpend,
// TotalSpendVAT and DataExists for its totals, writes the rows with OutputToListView and the CSV lines with
// ExportToCSV. Only transactions of accounts in the list with a currency count (-1 counts nowhere); the rows
// counted are those of qm::books::CategorySumCondition (bookrules.h): no information-only row, no split parent
// (SpID -1) and no top-level row of a payment stored with parts (a loan payment counts by its interest and
// capital rows), no loan capital repayment; parts count under their own category and sub-category.
//
// Form: the profit-and-loss form (the default) lists sub-categories by name and writes plain category and
// sub-category rows; the transactions-by-category report uses {false, true, false}: sub-categories in the data file's
// order and every cell of every category and sub-category row bold and blue. That report's objects get no
// CategoryType.
#pragma once
#include "taccount.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>

class clsADOAccess;
class clsExchangeRates;

namespace qm {
class CsvFile;
}

namespace qm::reports {

class ReportRowModel;

// An amount that is not 0 once rounded to 2 decimals (money is compared in whole pence).
bool HasAmount(double amount);

struct CategoryModelForm {
    bool orderSubcategories = true; // sub-categories by name; else in the data file's order (by their key)
    bool boldRows = false;          // every cell of the category and sub-category rows bold and blue
    bool categoryType = true;       // the report gives its category objects their CategoryType
};

// The money booked by category within one date range, read in one grouped query: per account, category and
// sub-category the sums of Amount and VAT (an empty value counts as 0) and the number of rows. Amounts stay in
// their account's currency; the categories convert them. One object serves every category of a rebuild.
class CategorySpendSums {
public:
    struct Group {
        int accountId = 0;
        double amount = 0;
        double vat = 0;
        int rows = 0;
    };

    // Reads the sums of the counted rows (bookrules.h) dated from `from` to the end of `to` (an invalid date: no
    // bound on that side); nothing when they were read for those dates already. Runs in DB's current slot.
    // Throws qm::QmError when the rows cannot be read.
    void Load(clsADOAccess& DB, const QDate& from, const QDate& to);
    bool IsLoaded(const QDate& from, const QDate& to) const { return m_loaded && m_from == from && m_to == to; }
    // The groups booked on the category itself (SubcategoryID 0 or less).
    QList<Group> Own(int categoryId) const { return m_own.value(categoryId); }
    // The groups booked on the sub-category (whatever their CategoryID).
    QList<Group> Sub(int subcategoryId) const { return m_sub.value(subcategoryId); }

private:
    bool m_loaded = false;
    QDate m_from;
    QDate m_to;
    QHash<int, QList<Group>> m_own;
    QHash<int, QList<Group>> m_sub;
};

class clsSubCategory {
public:
    int CategoryType = 0;   // kept for the report
    bool TaxRelated = false; // kept for the report
    QDate ToDate;           // last day counted; invalid: no upper bound
    QDate FromDate;         // first day counted; invalid: no lower bound
    bool DataExists = false; // at least one transaction was counted (also when its amounts are 0)
    int BaseCurrency = 0;
    clsExchangeRates* ExRate = nullptr;
    const AccountList* TAccountList = nullptr;
    clsADOAccess* db = nullptr;
    std::shared_ptr<CategorySpendSums> Sums;
    double CategorySpendVAT = 0; // base currency
    double CategorySpend = 0;    // base currency
    int SubcategoryID = 0;
    QString SubCategoryName;

    // Computes CategorySpend, CategorySpendVAT and DataExists (reading the sums when they are not read yet).
    void GetSpend();
    // The same with the account currencies already looked up (AccountCurrencies of TAccountList).
    void GetSpend(const QHash<int, int>& currencies);
    // Writes "", the name, the amount and the tax, each quoted (the name with the formula guard), amounts
    // rounded to 2 decimals. 0, or the error number when writing failed.
    int ExportToCSV(qm::CsvFile& fFile) const;
};

class clsCategory {
public:
    int CategoryType = 0;
    bool TaxRelated = false;
    QDate ToDate;
    QDate FromDate;
    bool DataExists = false;       // the category has something to show (see GetSpendData)
    double CategorySpendVAT = 0;   // tax booked on the category itself
    double CategorySpend = 0;      // amount booked on the category itself
    int BaseCurrency = 0;
    clsExchangeRates* ExRate = nullptr;
    const AccountList* TAccountList = nullptr;
    QList<clsSubCategory> SubCatCollection;
    clsADOAccess* db = nullptr;
    std::shared_ptr<CategorySpendSums> Sums;
    CategoryModelForm Form;
    int NumSubCategories = 0; // for the report; the class neither sets nor reads it
    QString CategoryName;
    double TotalSpendVAT = 0;  // tax of the category and all its sub-categories
    double TotalSpend = 0;     // amount of the category and all its sub-categories
    int CategoryID = 0;

    // Loads the sub-categories (only those marked TaxDeductable with TaxOnly) into SubCatCollection and
    // computes every amount. DataExists: a sub-category with transactions, or a non-zero own amount or tax
    // (a category of refunds only shows too). Selects slot 0 of db and leaves it selected. Throws
    // qm::QmError when a query or a conversion fails.
    void GetSpendData(bool TaxOnly);
    int GetNumSubcategories() const { return static_cast<int>(SubCatCollection.size()); }

    // Writes the category's rows into the report list (category, sub-category, amount and tax columns by
    // position), numbering spacer rows with blankCounter: nothing when HideUnusedSubcategories and no data;
    // else the title row "CATTITLE<id>" in blue after a spacer row, with its own amount and tax when its own
    // amount is not 0, then a row "CATESUB<id>_<sub id>" per sub-category with data (every one when not
    // hiding) with the name, amount and tax.
    void OutputToListView(ReportRowModel& lstView, long& blankCounter, bool HideUnusedSubcategories = true) const;
    // Writes the category's line (name, "", own amount, own tax) whatever DataExists says, then the line of
    // each sub-category with data (every one when not hiding). 0, or the error number when writing failed.
    int ExportToCSV(qm::CsvFile& fFile, bool HideUnusedSubcategories = true) const;
};

} // namespace qm::reports
