// The rows of one loan, removed without a question: the loan row, its portfolio membership, every
// transaction of its account and its scheduled items. The loans register's delete and the delete of a
// holding both use it; it runs in the caller's transaction (it opens none of its own).
#pragma once

class clsADOAccess;

namespace qm::loans {

// Deletes the loan LoanID with its rows (see above). Raises qm::QmError when a statement fails, so the
// caller's transaction undoes the whole deletion. An id of 0 or below deletes nothing.
void DeleteLoanRows(clsADOAccess& db, int loanId);

} // namespace qm::loans
