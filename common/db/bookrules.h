// How the category sums read the books, shared by the category reports and the check every data file gets
// when it is opened:
// - rows marked information only count in no sum of money received or paid;
// - a payment stored as a top-level row with parts under it (a loan payment: the whole payment, then its
//   capital and interest rows pointing at it through SpID) counts once, by its parts; a split parent (SpID -1)
//   never counts;
// - the capital repayment of a loan payment is no income and no expense;
// - category type 6 is "special": rows the program writes itself (acquisition cost, valuation change,
//   balance adjustment), which no category report lists and no one picks by hand; files whose reserved rows
//   could not be given that type are still read right by the rows' ids;
// - a transfer (category type 8, "Account Transfer") moves the owner's own money between accounts: it is
//   neither income nor cost, though it moves money in and out of the account that holds it.
#pragma once

#include <QString>

class clsADOAccess;

namespace qm::books {

inline constexpr int kCategoryTypeSpecial = 6;
inline constexpr int kCategoryTypeTransfer = 8;
inline constexpr int kSubcategoryLoanCapital = 292;
// The reserved special categories: acquisition cost, valuation change, "Account Adjustment".
inline constexpr int kSpecialCategoryIds[] = {414, 435, 436};

// The condition (on tblTransactions, unqualified column names) of the rows a category sum counts.
QString CategorySumCondition();

// The condition (on tblCategory, unqualified column names) of the categories a category report may list:
// neither of the special type nor one of the reserved special ids.
QString ReportedCategoryCondition();

// The condition (on tblTransactions, unqualified column names) that leaves out transfers between the owner's
// own accounts, for sums of income or costs.
QString NotTransferCondition();

// Files made by earlier builds kept the reserved rows as plain income and expense: acquisition cost (414)
// and valuation change (435) as expenses, the first with the capital-spend flag, "Account Adjustment" as
// income, and the loan payment (430) not tax-related. While 435 still has its old type, they get the types and
// flags every new file has (one time: afterwards nothing matches); user categories are never changed. Returns
// true when the file was mended or needed nothing, false when it could not be written (a read-only file): the
// reports then read it as it is.
bool MendReservedCategories(clsADOAccess& db);

} // namespace qm::books
