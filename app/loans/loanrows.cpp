// Deleting the rows of one loan (see loanrows.h).
#include "loanrows.h"

#include "clsadoaccess.h"
#include "errorlog.h"

namespace qm::loans {

namespace {

// Turns a nonzero result into a raised error, so a failed statement stops the deletions that
// follow it. The number falls back to 102 when CurrentError holds none, so the raised error never
// carries number 0.
void run(clsADOAccess& db, const QString& sql, const QVariantList& params)
{
    if (db.RunCommand(sql, params) != 0)
        qm::RaiseError(CurrentError().number ? CurrentError().number : 102,
                       QStringLiteral("The loan's rows could not be deleted: ") + CurrentError().description,
                       QStringLiteral("DeleteLoanRows"));
}

} // namespace

void DeleteLoanRows(clsADOAccess& db, int loanId)
{
    if (loanId <= 0)
        return;
    QVariant account;
    // The account has to be read before the loan row is deleted: the transactions and scheduled
    // items are found by it, and the row that names it is gone after the next statement.
    if (db.GetField(QStringLiteral("TransactionAccountID"), account, QStringLiteral("tblLoans"),
                    QStringLiteral("SELECT TransactionAccountID FROM tblLoans WHERE LoanID=?"), {loanId})
        != 0)
        account = 0;
    run(db, QStringLiteral("DELETE FROM tblLoans WHERE LoanID=?"), {loanId});
    run(db, QStringLiteral("DELETE FROM tblPortfolioContents WHERE LoanID=?"), {loanId});
    // Account 0 is "no account": rows there belong to nobody this loan owns.
    const int accountId = account.isNull() ? 0 : account.toInt();
    if (accountId > 0) {
        run(db, QStringLiteral("DELETE FROM tblTransactions WHERE AccountID=?"), {accountId});
        run(db, QStringLiteral("DELETE FROM tblScheduledItems WHERE AccountID=?"), {accountId});
    }
}

} // namespace qm::loans
