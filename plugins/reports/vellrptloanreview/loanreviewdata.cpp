// The loan review's data (see loanreviewdata.h).
#include "loanreviewdata.h"

#include "clsadoaccess.h"
#include "errorlog.h"

#include <algorithm>

namespace qm::reports::loanreview {

namespace {

// Reads what the loan review lists: properties or assets, the loans tied to them, and loans chosen
// on their own. The kind of holding picks a table and its column names, so one piece of SQL
// building serves both kinds. Each query goes through run, which raises an error instead of
// returning a failed recordset, and the two loan queries share a column list and a row reader.
// Each reader copies the rows into its own result and closes the recordset before returning.
struct KindTable {
    QString table;
    QString idColumn;
    QString nameColumn;
};

// The names go straight into the SQL text, which is possible because they are constants from here
// and not input; values are bound as parameters instead. Any kind other than Property is treated
// as an asset.
KindTable tableOf(HoldingKind kind)
{
    if (kind == HoldingKind::Property)
        return {QStringLiteral("tblProperties"), QStringLiteral("PropertyID"), QStringLiteral("PropertyName")};
    return {QStringLiteral("tblAssets"), QStringLiteral("AssetID"), QStringLiteral("AssetName")};
}

// Returns the database object's own recordset, not a copy, so a caller has to finish with it
// before running the next command. A command that reports success but leaves no open recordset
// counts as failed too.
clsRecordset& run(clsADOAccess& db, const QString& sql, const QVariantList& params)
{
    if (db.RunCommand(sql, params) != clsADOAccess::Done || !db.RecordSet() || !db.RecordSet()->isOpen()) {
        const CurrentErrorRecord error = CurrentError();
        // Keeps the number and description of the recorded error where there are any; 102 and the
        // general text fill in only what is missing.
        qm::RaiseError(error.number != 0 ? error.number : 102,
                       error.description.isEmpty() ? QStringLiteral("The data file could not be read") : error.description,
                       QStringLiteral("Display"));
    }
    return *db.RecordSet();
}

// Null becomes 0, which the tests for "greater than 0" in this code then treat as no id.
int whole(const QVariant& v)
{
    return v.isNull() ? 0 : v.toInt();
}

double number(const QVariant& v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

QString text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

const QString kLoanColumns = QStringLiteral(
    "LoanID, PropertyID, AssetID, Currency, AmountOutstanding, DisplayName, InterestNature, LoanStyle, InterestRate, Notes");

// The loans of a recordset over kLoanColumns; `each` gets the loan and its row.
template <typename Each>
void readLoans(clsRecordset& rs, Each each)
{
    // Columns are found once by name, before the loop, so the order within kLoanColumns does not
    // matter, but a name removed there must go here as well.
    const int cId = rs.FieldIndex(QStringLiteral("LoanID"));
    const int cCurrency = rs.FieldIndex(QStringLiteral("Currency"));
    const int cAmount = rs.FieldIndex(QStringLiteral("AmountOutstanding"));
    const int cName = rs.FieldIndex(QStringLiteral("DisplayName"));
    const int cNature = rs.FieldIndex(QStringLiteral("InterestNature"));
    const int cStyle = rs.FieldIndex(QStringLiteral("LoanStyle"));
    const int cRate = rs.FieldIndex(QStringLiteral("InterestRate"));
    const int cNotes = rs.FieldIndex(QStringLiteral("Notes"));
    for (int r = 0; r < rs.RecordCount(); ++r) {
        ReviewLoan loan;
        loan.id = whole(rs.value(r, cId));
        // A row with a Null, zero or negative LoanID is skipped, and the callback is not called
        // for it.
        if (loan.id <= 0)
            continue;
        loan.currency = whole(rs.value(r, cCurrency));
        loan.amountOutstanding = number(rs.value(r, cAmount));
        loan.displayName = text(rs.value(r, cName));
        loan.interestNature = whole(rs.value(r, cNature));
        loan.loanStyle = whole(rs.value(r, cStyle));
        loan.interestRate = number(rs.value(r, cRate));
        loan.notes = text(rs.value(r, cNotes));
        // The row number lets the callback read further columns of the same row, as
        // ReadHoldingLoans does for the holding's id.
        each(std::move(loan), r);
    }
}

} // namespace

std::vector<clsAbstractAsset> ReadHoldings(clsADOAccess& db, HoldingKind kind, const ReviewScope& scope)
{
    const KindTable t = tableOf(kind);
    // The aliases give properties and assets the same result names, so one loop reads both. Names
    // carry their table because, in the join below, the id column exists on both sides.
    const QString columns = t.table + QLatin1Char('.') + t.idColumn + QStringLiteral(" AS HoldingID, ") + t.table +
                            QLatin1Char('.') + t.nameColumn + QStringLiteral(" AS HoldingName, ") + t.table +
                            QStringLiteral(".Currency AS HoldingCurrency, ") + t.table +
                            QStringLiteral(".CurrentValue AS HoldingValue");
    QString sql;
    QVariantList params;
    if (scope.portfolioId <= 0) {
        sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + t.table + QStringLiteral(" WHERE ") + t.table +
              QStringLiteral(".Active<>0");
    } else {
        // A portfolio lists what it holds, active or not; a row naming a holding that is gone lists nothing.
        sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM tblPortfolioContents INNER JOIN ") + t.table +
              QStringLiteral(" ON tblPortfolioContents.") + t.idColumn + QLatin1Char('=') + t.table + QLatin1Char('.') +
              t.idColumn +
              QStringLiteral(" WHERE COALESCE(tblPortfolioContents.LoanID,0)<=0 AND tblPortfolioContents.PortfolioID=?");
        params << scope.portfolioId;
    }
    // Both branches already end in a WHERE clause, so this can simply add to it. Its value must
    // follow the portfolio's, as parameters are matched to the question marks in order.
    if (scope.ownerId > 0) {
        sql += QStringLiteral(" AND ") + t.table + QStringLiteral(".OwnerID=?");
        params << scope.ownerId;
    }
    // A portfolio keeps the order of its contents records; without one the holdings come by id.
    sql += scope.portfolioId <= 0 ? QStringLiteral(" ORDER BY ") + t.table + QLatin1Char('.') + t.idColumn
                                  : QStringLiteral(" ORDER BY tblPortfolioContents.RecordID");
    std::vector<clsAbstractAsset> holdings;
    clsRecordset& rs = run(db, sql, params);
    const int cId = rs.FieldIndex(QStringLiteral("HoldingID"));
    const int cName = rs.FieldIndex(QStringLiteral("HoldingName"));
    const int cCurrency = rs.FieldIndex(QStringLiteral("HoldingCurrency"));
    const int cValue = rs.FieldIndex(QStringLiteral("HoldingValue"));
    // A negative count would turn into a huge size when cast and make reserve throw; with 0 the
    // loop below just does not run.
    holdings.reserve(static_cast<size_t>(std::max(0, rs.RecordCount())));
    for (int r = 0; r < rs.RecordCount(); ++r) {
        clsAbstractAsset holding;
        holding.setID(whole(rs.value(r, cId)));
        holding.setAssetName(text(rs.value(r, cName)));
        holding.setAssetCurrency(whole(rs.value(r, cCurrency)));
        holding.setAssetValue(number(rs.value(r, cValue)));
        holdings.push_back(std::move(holding));
    }
    rs.Close();
    return holdings;
}

// Fetches the loans of all holdings of the kind in one query, so a caller need not query per
// holding. Neither activity, owner nor portfolio is filtered here. A holding without loans has no
// entry in the result.
QHash<int, std::vector<ReviewLoan>> ReadHoldingLoans(clsADOAccess& db, HoldingKind kind)
{
    const KindTable t = tableOf(kind);
    // The comparison drops Null ids as well as 0. Sorting by LoanID carries over to each holding's
    // list, since rows are appended as they come.
    clsRecordset& rs = run(db,
                           QStringLiteral("SELECT ") + kLoanColumns + QStringLiteral(" FROM tblLoans WHERE ") + t.idColumn +
                               QStringLiteral(">0 ORDER BY LoanID"),
                           {});
    // The column is PropertyID or AssetID, which is why kLoanColumns has both although readLoans
    // uses neither.
    const int cHolding = rs.FieldIndex(t.idColumn);
    QHash<int, std::vector<ReviewLoan>> loans;
    readLoans(rs, [&](ReviewLoan&& loan, int r) { loans[whole(rs.value(r, cHolding))].push_back(std::move(loan)); });
    rs.Close();
    return loans;
}

std::vector<ReviewLoan> ReadOtherLoans(clsADOAccess& db, const ReviewScope& scope)
{
    QString sql = QStringLiteral("SELECT ") + kLoanColumns + QStringLiteral(" FROM tblLoans WHERE Active<>0");
    QVariantList params;
    if (scope.portfolioId <= 0) {
        // Without a portfolio, only loans tied to no portfolio, property or asset count. A loan
        // with PropertyID 7 is left out here, and ReadHoldingLoans returns it under property 7.
        sql += QStringLiteral(" AND COALESCE(PortfolioID,0)<=0 AND COALESCE(PropertyID,0)<=0 AND COALESCE(AssetID,0)<=0");
    } else {
        // With a portfolio, its id alone decides; a property or asset on the loan does not exclude
        // it.
        sql += QStringLiteral(" AND PortfolioID=?");
        params << scope.portfolioId;
    }
    if (scope.ownerId > 0) {
        sql += QStringLiteral(" AND OwnerID=?");
        params << scope.ownerId;
    }
    sql += QStringLiteral(" ORDER BY LoanID");
    std::vector<ReviewLoan> loans;
    clsRecordset& rs = run(db, sql, params);
    readLoans(rs, [&](ReviewLoan&& loan, int) { loans.push_back(std::move(loan)); });
    rs.Close();
    return loans;
}

} // namespace qm::reports::loanreview
