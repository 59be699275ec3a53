// The qualifying capital spend of a holding: what was spent on it in categories that adjust its purchase cost
// (major repairs, improvements). The property summary and the capital-gains report both show it.
#pragma once
#include <QHash>

class clsADOAccess;

namespace qm::reports {

// The sum of the amounts, as stored, of the transactions of transaction account `AccountID` whose category
// is marked as adjusting the purchase cost (tblCategory.PurchaseCostAdj). Split parents never count; the
// parts of a split count by their own categories. The result is in the account's own currency: the caller
// converts it. 0 when nothing matches; a query that fails raises the data layer's error.
double SumPurchaseCostAdjustments(clsADOAccess& db, int AccountID);

// The same sums for every transaction account at once, in one query: account id -> sum. An account without
// qualifying transactions is not in the table (its sum is 0).
QHash<int, double> SumPurchaseCostAdjustmentsByAccount(clsADOAccess& db);

} // namespace qm::reports
