// The category spend model (see categorymodel.h).
#include "categorymodel.h"

#include "bookrules.h"

#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "convert/conversions.h"
#include "convert/csvfile.h"
#include "errorlog.h"
#include "oledate.h"
#include "reportcontrol.h"


namespace qm::reports {

namespace {

// Adds up what was booked per category and sub-category in a date range, converts it to the base
// currency and writes it to report rows or a CSV file. CategorySpendSums runs one grouped query
// and keeps the sums by account. clsCategory::GetSpendData obtains such an object, shares it with
// its sub-categories and counts only accounts from the wanted list. OutputToListView and
// ExportToCSV read the fields this leaves behind, so GetSpendData has to run before them.
const QString kSource = QStringLiteral("clsCategory");

double toBase(const clsExchangeRates* rates, double amount, int currency, int baseCurrency)
{
    // Amounts already in the base currency need no rates, so a missing rates object is an error
    // only when something has to be converted.
    if (currency == baseCurrency)
        return amount;
    if (!rates)
        qm::RaiseError(91, QStringLiteral("Object variable or With block variable not set"), QStringLiteral("ExRate"));
    return rates->ConvertToCurrency(amount, currency, baseCurrency);
}


void requireDb(const clsADOAccess* db)
{
    if (!db)
        qm::RaiseError(91, QStringLiteral("Object variable or With block variable not set"), QStringLiteral("db"));
}

// Returns sums that cover the range, creating or loading them only when needed; the caller stores
// the result for the next call. An object loaded for another range is reloaded in place, so
// everyone sharing it sees the new range. A database is required only if a query must run.
std::shared_ptr<CategorySpendSums> loadedSums(std::shared_ptr<CategorySpendSums> sums, clsADOAccess* db, const QDate& from,
                                              const QDate& to)
{
    if (!sums)
        sums = std::make_shared<CategorySpendSums>();
    if (!sums->IsLoaded(from, to)) {
        requireDb(db);
        sums->Load(*db, from, to);
    }
    return sums;
}

} // namespace

// Tells whether an amount still shows at two decimals: 0.004 rounds to 0 and does not count, while
// 0.006 and -5 do.
bool HasAmount(double amount)
{
    return qm::roundHalfEven(amount, 2) != 0;
}

// ---- The sums of one rebuild

void CategorySpendSums::Load(clsADOAccess& DB, const QDate& from, const QDate& to)
{
    if (IsLoaded(from, to))
        return;
    QString sql = QStringLiteral("SELECT AccountID, CategoryID, SubcategoryID, SUM(Amount) AS Amount, SUM(VAT) AS VAT, COUNT(*) AS Rows "
                                 "FROM tblTransactions WHERE ")
        + qm::books::CategorySumCondition();
    QVariantList params;
    // An invalid date leaves its end of the range open. The values are appended in the order of
    // the question marks in the text.
    if (from.isValid()) {
        sql += QStringLiteral(" AND TransactionDate>=?");
        params << qm::toOleDate(from);
    }
    // For 31 March the limit is "before 1 April", so a row stamped 31 March 18:00 is included.
    if (to.isValid()) {
        // The whole last day, whatever time of day a row carries.
        sql += QStringLiteral(" AND TransactionDate<?");
        params << qm::toOleDate(to.addDays(1));
    }
    sql += QStringLiteral(" GROUP BY AccountID, CategoryID, SubcategoryID");
    // Marked as not loaded before the old sums go, so a failed query leaves an empty object that
    // the next call loads again.
    m_loaded = false;
    m_own.clear();
    m_sub.clear();
    if (DB.RunCommand(sql, params) != 0)
        qm::RaiseError(102, CurrentError().description.isEmpty() ? QStringLiteral("The transactions could not be read")
                                                                  : CurrentError().description,
                       kSource);
    clsRecordset* rs = DB.RecordSet();
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant account = rs->Fields(0);
        if (account.isNull())
            continue;
        const Group group{account.toInt(), rs->Fields(3).toDouble(), rs->Fields(4).toDouble(), rs->Fields(5).toInt()};
        // A null sub-category converts to 0 and so counts as none. Each group goes either to its
        // sub-category or to the category itself, so adding the two later counts nothing twice; a
        // group with neither is dropped.
        const int subcategory = rs->Fields(2).toInt();
        if (subcategory > 0) {
            // One sub-category can hold several groups, one for each account: bookings from
            // accounts 1 and 2 on sub-category 12 give two entries, each to be converted from its
            // own currency.
            m_sub[subcategory].append(group);
        } else {
            const QVariant category = rs->Fields(1);
            if (!category.isNull())
                m_own[category.toInt()].append(group);
        }
    }
    m_from = from;
    m_to = to;
    m_loaded = true;
}

// ---- Sub-categories

void clsSubCategory::GetSpend()
{
    // Without an account list the map is empty, so every group is skipped and the spend is zero.
    GetSpend(TAccountList ? AccountCurrencies(*TAccountList) : QHash<int, int>());
}

void clsSubCategory::GetSpend(const QHash<int, int>& currencies)
{
    CategorySpend = 0;
    CategorySpendVAT = 0;
    DataExists = false;
    Sums = loadedSums(Sums, db, FromDate, ToDate);
    for (const CategorySpendSums::Group& group : Sums->Sub(SubcategoryID)) {
        // -1 marks an account outside the wanted list.
        const int currency = currencies.value(group.accountId, -1);
        if (currency == -1)
            continue;
        CategorySpend += toBase(ExRate, group.amount, currency, BaseCurrency);
        CategorySpendVAT += toBase(ExRate, group.vat, currency, BaseCurrency);
        // A matching group is enough: bookings that cancel out to zero still count as data.
        DataExists = true;
    }
}

int clsSubCategory::ExportToCSV(qm::CsvFile& fFile) const
{
    // The empty first field puts the name in the second column, below the category names that
    // clsCategory::ExportToCSV writes into the first.
    return fFile.WriteFields({qm::CsvField(QString()), qm::CsvField(SubCategoryName), qm::CsvAmount(CategorySpend),
                              qm::CsvAmount(CategorySpendVAT)})
               ? 0
               : qm::kCsvWriteFailed;
}

// ---- Categories

void clsCategory::GetSpendData(bool TaxOnly)
{
    DataExists = false;
    requireDb(db);
    db->setCurrentRecordset(0);
    // A loan's capital repayment is no income and no expense: it is never listed.
    QString sql = QStringLiteral("SELECT SubcategoryID, Display FROM tblSubcategory WHERE CategoryID=? AND SubcategoryID<>?");
    // Sub-categories filtered out here never enter SubCatCollection, so their spend is absent from
    // TotalSpend as well. The category's own spend is added whatever TaxOnly says.
    if (TaxOnly)
        sql += QStringLiteral(" AND TaxDeductable<>0");
    // The data file's own order is that of the key: left unordered, the data layer would hand the rows over in
    // the order of its index on the category and name.
    sql += Form.orderSubcategories ? QStringLiteral(" ORDER BY Display") : QStringLiteral(" ORDER BY SubcategoryID");
    if (db->RunCommand(sql, {CategoryID, qm::books::kSubcategoryLoanCapital}) != 0)
        qm::RaiseError(102, CurrentError().description.isEmpty() ? QStringLiteral("The sub-categories could not be read")
                                                                  : CurrentError().description,
                       kSource);
    SubCatCollection.clear();
    // The rows are read to the end before loadedSums is called, as that may run a command of its
    // own on the same database object.
    for (clsRecordset* rs = db->RecordSet(); !rs->Eof(); rs->MoveNext()) {
        clsSubCategory sub;
        sub.BaseCurrency = BaseCurrency;
        sub.db = db;
        sub.ExRate = ExRate;
        sub.TAccountList = TAccountList;
        sub.FromDate = FromDate;
        sub.ToDate = ToDate;
        sub.SubcategoryID = rs->Fields(0).toInt();
        sub.SubCategoryName = rs->Fields(1).toString();
        SubCatCollection.append(sub);
    }

    Sums = loadedSums(Sums, db, FromDate, ToDate);
    const QHash<int, int> currencies = TAccountList ? AccountCurrencies(*TAccountList) : QHash<int, int>();
    TotalSpend = 0;
    TotalSpendVAT = 0;
    for (clsSubCategory& sub : SubCatCollection) {
        // Sharing the loaded sums spares each sub-category a query of its own; the range is the
        // same, so nothing is reloaded.
        sub.Sums = Sums;
        sub.GetSpend(currencies);
        if (sub.DataExists) {
            TotalSpend += sub.CategorySpend;
            TotalSpendVAT += sub.CategorySpendVAT;
            DataExists = true;
        }
    }

    CategorySpend = 0;
    CategorySpendVAT = 0;
    for (const CategorySpendSums::Group& group : Sums->Own(CategoryID)) {
        const int currency = currencies.value(group.accountId, -1);
        if (currency == -1)
            continue;
        CategorySpend += toBase(ExRate, group.amount, currency, BaseCurrency);
        CategorySpendVAT += toBase(ExRate, group.vat, currency, BaseCurrency);
    }
    // CategorySpend keeps only what is booked on the category itself. With 20 of its own and
    // sub-categories of 50 and -10 it stays 20, while TotalSpend becomes 60.
    TotalSpend += CategorySpend;
    TotalSpendVAT += CategorySpendVAT;
    // Refunds alone (a negative amount) are money booked too: they enter the totals, so they show.
    if (HasAmount(CategorySpend) || HasAmount(CategorySpendVAT))
        DataExists = true;
}

void clsCategory::OutputToListView(ReportRowModel& lstView, long& blankCounter, bool HideUnusedSubcategories) const
{
    if (HideUnusedSubcategories && !DataExists)
        return;
    const QString amountColumn = lstView.ColumnKey(2);
    const QString taxColumn = lstView.ColumnKey(3);
    const QString nameColumn = lstView.ColumnKey(1);
    // In the bold form every cell of the category's rows is bold and blue, not only the first column.
    auto highlight = [&](ReportRow& row) {
        if (!Form.boldRows)
            return;
        for (const QString& column : {nameColumn, amountColumn, taxColumn})
            row.Bold(column).Colour(column, kTitleRowColour);
    };
    ReportRow title = AddTitleRow(lstView, blankCounter, QStringLiteral("CATTITLE") + QString::number(CategoryID), CategoryName, true,
                                  false, Form.boldRows);
    // The title row shows the category's own spend, not TotalSpend; an amount that rounds to zero
    // leaves both cells empty.
    if (HasAmount(CategorySpend)) {
        title.Set(amountColumn, FormatReportMoney(ExRate, CategorySpend, BaseCurrency));
        title.Set(taxColumn, FormatReportMoney(ExRate, CategorySpendVAT, BaseCurrency));
    }
    highlight(title);
    for (const clsSubCategory& sub : SubCatCollection) {
        if (!sub.DataExists && HideUnusedSubcategories)
            continue;
        // The two ids apart, so that category 4 with sub-category 12 and category 41 with 2 differ.
        const QString key = QStringLiteral("CATESUB%1_%2").arg(CategoryID).arg(sub.SubcategoryID);
        ReportRow row = AddTitleRow(lstView, blankCounter, key, QString(), false, false, Form.boldRows)
                            .Set(nameColumn, sub.SubCategoryName)
                            .Set(amountColumn, FormatReportMoney(ExRate, sub.CategorySpend, BaseCurrency))
                            .Set(taxColumn, FormatReportMoney(ExRate, sub.CategorySpendVAT, BaseCurrency));
        highlight(row);
    }
}

int clsCategory::ExportToCSV(qm::CsvFile& fFile, bool HideUnusedSubcategories) const
{
    // The category's row is written whether or not it has data; HideUnusedSubcategories drops only
    // rows of sub-categories here.
    if (!fFile.WriteFields({qm::CsvField(CategoryName), qm::CsvField(QString()), qm::CsvAmount(CategorySpend),
                            qm::CsvAmount(CategorySpendVAT)}))
        return qm::kCsvWriteFailed;
    for (const clsSubCategory& sub : SubCatCollection) {
        if (!sub.DataExists && HideUnusedSubcategories)
            continue;
        // The first failure ends the export and its code is passed on; rows written before it are
        // not taken back.
        if (const int failed = sub.ExportToCSV(fFile))
            return failed;
    }
    return 0;
}

} // namespace qm::reports
