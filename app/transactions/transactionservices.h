// The account services of the transaction register: new account numbers, adding rows (ordinary,
// valuation), the newest valuation of a holding and the copy of its current value into the holding, the
// invoice counter, and deleting or marking one row. Every other section reaches them through the register
// page ("Transactions") by member name; the loan-payment run and the register itself use this class.
//
// The services write inside a transaction their caller has open (the data-access object's transactions
// nest), so a holding added with its account and first rows is one write.
#pragma once
#include <QDateTime>
#include <QString>
#include <functional>

class clsADOAccess;

namespace qm::transactions {

// Row types of tblTransactions.
inline constexpr int kTypeReceived = 2;
inline constexpr int kTypePaid = 3;
inline constexpr int kTypeCapitalCost = 4;
inline constexpr int kTypeValuation = 6;
// Reserved categories.
inline constexpr int kCategoryAcquisitionCost = 414;
inline constexpr int kCategoryLoanPayment = 430;
inline constexpr int kCategoryValuationChange = 435;
inline const QString kAccountAdjustment = QStringLiteral("Account Adjustment");
inline const QString kValuationSubaccount = QStringLiteral("Reval");

class TransactionServices {
public:
    // What the services send out: the change code to the main window, the register's reload.
    struct Hooks {
        std::function<void(const QString& changeCode)> notify;
        std::function<void()> refreshRegister;
    };

    explicit TransactionServices(clsADOAccess* db, Hooks hooks = {});

    clsADOAccess* db() const { return m_db; }
    void setDb(clsADOAccess* db) { m_db = db; }
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // The next free transaction account number of tblSettings; the stored number moves one on. Raises when
    // the settings row cannot be read or written.
    int CreateTransAccount();

    // Appends one row. An empty InvoiceNumber takes the next invoice number while automatic numbering is on.
    // Sends "TRAN" unless SuppressNotifications and reloads the register unless DoNotRefresh. The new
    // TransactionID; raises when the data file refuses the row.
    int AddTransaction(int TransAccID, double Amount, const QDateTime& TransDate, const QString& SubAcc, int CpartyID,
                       int CatID, int SubcatID, int Direction, const QString& Notes, bool InfOnly = false,
                       bool SuppressNotifications = false, const QString& InvoiceNumber = QString(), int SplitID = 0,
                       bool DoNotRefresh = false);

    // Records a new value of the holding that owns the account: a valuation row (Type 6, category 435), or
    // for a cash or bank account an adjustment (Type 2, "Account Adjustment"). An invalid TransDate becomes
    // today (the caller's variable receives it). The register is not reloaded.
    int AddValuationTransaction(int TransAccID, double Amount, const QString& Notes, QDateTime& TransDate,
                                bool SuppressNotifications = false);

    // The newest valuation row of the account (newest date; of one date the highest TransactionID). 0 and the
    // two outputs, or 6 with the outputs untouched when the account has none.
    int GetLatestValuationData(int TranAcc, QDateTime& rTDate, double& rTVal);

    // Copies the current value of the account's holding into it: a property's or asset's CurrentValue and
    // CurrentValueDate, a loan's AmountOutstanding; a cash or bank account takes its balance, dated now.
    // An account no holding owns changes nothing.
    void UpdateHostCurrentValue(int AccountID);

    // Advances the invoice counter and stores it at once; with DoNotIncrement the counter as it stands. The
    // new number, or 0 (reported) when the data file refused the counter.
    int AllocateNextInvoiceNumber(bool DoNotIncrement = false);

    // Deletes a row with its split children, and recomputes the value of the holding of the row's account,
    // in one transaction. False when the data file refused (nothing deleted).
    bool DeleteTransactionRow(int TransactionID);

    // Sets ReconciledStatus ("", "C" or "R") of one row; false when the row could not be written.
    bool SetReconciledStatus(int TransactionID, const QString& newStatus);

    // The AccountID and Type of a row; false when there is no such row.
    bool ReadRow(int TransactionID, int& AccountID, int& Type);

private:
    clsADOAccess* m_db;
    Hooks m_hooks;
};

} // namespace qm::transactions
