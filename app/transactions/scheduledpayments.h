// Scheduled items after they were entered: applying a payment to an item, the payment item of a loan whose
// payments the program manages, the loan-payment run, and the count of instances that passed unpaid.
//
// The schedule page offers ResetScheduledItem and SetupSchedLoan by name; the main window runs the loan
// run and then the count at start-up and after another data file was opened (modScheduled below).
#pragma once
#include <QString>
#include <functional>

class clsADOAccess;

namespace qm::transactions {

class TransactionServices;

// Scheduled item types.
inline constexpr int kScheduledLoanPayment = 9;
// Sub-categories of loan payments.
inline constexpr int kSubcategoryInterest = 291;
inline constexpr int kSubcategoryCapital = 292;

class ScheduleService {
public:
    // What the service tells the pages: the schedule page's stale mark (forced or not) and reload, the
    // register's and the loans page's stale marks, and the status-bar text.
    struct Hooks {
        std::function<void(bool force)> signalSchedule;
        std::function<void()> refreshSchedule;
        std::function<void()> signalRegisterAndLoans;
        std::function<void(const QString& text)> status;
    };

    ScheduleService(clsADOAccess* db, TransactionServices* transactions, Hooks hooks = {});

    // Applies a payment of TransAmount to the item; Outstanding is what is still owed after it (0: it settles
    // what was due). A part payment lowers the amount owed only; otherwise the due date moves on (once, or
    // once for each instance the payment settles), the remaining count drops by as many steps, and a
    // finished item (none remaining, or a one-off) is deleted. An unknown id changes nothing.
    void ResetScheduledItem(int ScheduledID, double Outstanding = 0, double TransAmount = 0);

    // Adds (AddNewItem) or rewrites in place the type 9 payment item of the loan on its account. Raises
    // when the loan is missing or, on a rewrite, the account has no payment item.
    void SetupSchedLoan(int TransAccID, int LoanID, bool AddNewItem);

    // Pays every loan payment item due today or earlier once; each payment is one transaction.
    void ProcessDueLoanPayments();
    // One payment of one loan payment item: the transaction rows, the loan's new balance and its
    // valuation. 0 done, 1 for an id below 1 (reported; nothing written).
    int ProcessLoanPayment(int ScheduleID);

    // Counts, for every other item due before today, the instances that passed unpaid and adds their
    // amounts to what is owed.
    void UpdateMissedInstances();

private:
    clsADOAccess* m_db;
    TransactionServices* m_transactions;
    Hooks m_hooks;
};

} // namespace qm::transactions

// The start-up and file-opening run, on the program's data file and pages.
namespace modScheduled {
// The service on the program's pages: the schedule page's marks and reload, the register's and the loans
// page's marks and the main window's status bar.
qm::transactions::ScheduleService ProgramService(clsADOAccess* db, qm::transactions::TransactionServices& transactions);
void ProcessDueLoanPayments();
int ProcessLoanPayment(int ScheduleID);
void UpdateMissedInstances(clsADOAccess* db);
} // namespace modScheduled
