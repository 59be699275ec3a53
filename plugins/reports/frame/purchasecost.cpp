// The qualifying capital spend (see purchasecost.h).
#include "purchasecost.h"

#include "clsadoaccess.h"
#include "reportquery.h"

namespace qm::reports {

namespace {
// SpID -1 marks a split parent: its parts carry the amounts and their own categories. A row kept for
// information only was never spent.
constexpr const char* kQualifying = "FROM tblTransactions "
                                    "LEFT JOIN tblCategory ON tblTransactions.CategoryID = tblCategory.CategoryID "
                                    "WHERE tblTransactions.SpID<>-1 AND tblCategory.PurchaseCostAdj<>0 "
                                    "AND COALESCE(tblTransactions.InformationOnly,0)=0";
} // namespace

// An aggregate query without GROUP BY gives one row even when nothing matches, and its sum is then
// null, so the null test decides the 0 result, not the row count. Stored signs are kept: amounts
// of -1200 and -300 give -1500. Transactions without a category drop out, because the joined
// PurchaseCostAdj is null.
double SumPurchaseCostAdjustments(clsADOAccess& db, int AccountID)
{
    clsRecordset& rs = RunQuery(db,
                                QStringLiteral("SELECT Sum(tblTransactions.Amount) AS SumOfAmount ") +
                                    QString::fromLatin1(kQualifying) + QStringLiteral(" AND tblTransactions.AccountID=?"),
                                {AccountID}, QStringLiteral("SumPurchaseCostAdjustments"));
    const QVariant sum = rs.RecordCount() > 0 ? rs.value(0, rs.FieldIndex(QStringLiteral("SumofAmount"))) : QVariant();
    // The sum has been copied into a variant of its own by now, so nothing is read from the
    // recordset after Close.
    rs.Close();
    return sum.isNull() ? 0.0 : sum.toDouble();
}

// Grouping by account yields one row per account, so no insert overwrites an earlier sum. Callers
// should read it with value(id), which gives 0 for an absent account.
QHash<int, double> SumPurchaseCostAdjustmentsByAccount(clsADOAccess& db)
{
    clsRecordset& rs = RunQuery(db,
                                QStringLiteral("SELECT tblTransactions.AccountID AS AccountID, Sum(tblTransactions.Amount) AS SumOfAmount ") +
                                    QString::fromLatin1(kQualifying) + QStringLiteral(" GROUP BY tblTransactions.AccountID"),
                                {}, QStringLiteral("SumPurchaseCostAdjustments"));
    QHash<int, double> sums;
    // The field positions are the same for all rows, so they are looked up once before the loop.
    const int account = rs.FieldIndex(QStringLiteral("AccountID"));
    const int sum = rs.FieldIndex(QStringLiteral("SumOfAmount"));
    for (int row = 0; row < rs.RecordCount(); ++row)
        sums.insert(rs.value(row, account).toInt(), rs.value(row, sum).toDouble());
    rs.Close();
    return sums;
}

} // namespace qm::reports
