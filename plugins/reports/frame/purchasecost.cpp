// The qualifying capital spend (see purchasecost.h).
#include "purchasecost.h"

#include "clsadoaccess.h"
#include "reportquery.h"

namespace qm::reports {

double SumPurchaseCostAdjustments(clsADOAccess& db, int AccountID)
{
    // SpID -1 marks a split parent: its parts carry the amounts and their own categories.
    clsRecordset& rs = RunQuery(db,
                                QStringLiteral("SELECT Sum(tblTransactions.Amount) AS SumOfAmount FROM tblTransactions "
                                               "LEFT JOIN tblCategory ON tblTransactions.CategoryID = tblCategory.CategoryID "
                                               "WHERE tblTransactions.SpID<>-1 AND tblCategory.PurchaseCostAdj<>0 "
                                               "AND tblTransactions.AccountID=?"),
                                {AccountID}, QStringLiteral("SumPurchaseCostAdjustments"));
    const QVariant sum = rs.RecordCount() > 0 ? rs.value(0, rs.FieldIndex(QStringLiteral("SumofAmount"))) : QVariant();
    rs.Close();
    return sum.isNull() ? 0.0 : sum.toDouble();
}

} // namespace qm::reports
