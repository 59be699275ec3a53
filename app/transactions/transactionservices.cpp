// The account services of the transaction register (see transactionservices.h).
#include "transactionservices.h"

#include "accounts.h"
#include "analysis/modanalysis.h"
#include "clock.h"
#include "clsadoaccess.h"
#include "errorlog.h"
#include "oledate.h"
#include "settings/settings.h"
#include "support/modqmspecific.h"
#include "transactionguard.h"


namespace qm::transactions {

namespace {
// Reads and writes the rows of tblTransactions and the two counters in tblSettings, and copies a
// holding's current value into its own table. Adding a valuation goes through the ordinary add,
// which may draw an invoice number first and then calls the hooks once the row is stored. Adding a
// row does not touch the holding, so its stored value changes only when the host update is called;
// deleting makes that call itself. The methods share one data-access pointer, while the invoice
// counter lives in a global outside the class.
const QString kSource = QStringLiteral("frmUserTransactions");

// Accepts either a real date-time or an OLE day number. Null, non-numeric text and the number 0
// all give an invalid QDateTime, so the 0.0 that AddTransaction stores for a missing date reads
// back as no date.
QDateTime dateFromField(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && d != 0 ? qm::fromOleDate(d) : QDateTime();
}
} // namespace

TransactionServices::TransactionServices(clsADOAccess* db, Hooks hooks)
    : m_db(db)
    , m_hooks(std::move(hooks))
{
}

// Hands out the stored number and writes back its successor: with 57 in the settings row, 58 is
// stored and 57 returned. A failed write raises before the return, so no number is given out
// without the counter having moved.
int TransactionServices::CreateTransAccount()
{
    QVariant next;
    if (m_db->GetField(QStringLiteral("NextTranAcc"), next, QStringLiteral("tblSettings"),
                       QStringLiteral("SELECT NextTranAcc FROM tblSettings LIMIT 1"))
        != 0)
        qm::RaiseError(3021, QStringLiteral("The next transaction account number could not be read."), kSource);
    const int account = next.toInt();
    if (m_db->UpdateField({QStringLiteral("NextTranAcc")}, {account + 1}, QStringLiteral("tblSettings"),
                          QStringLiteral("SELECT NextTranAcc FROM tblSettings LIMIT 1"))
        != 0)
        qm::RaiseError(3027, QStringLiteral("The next transaction account number could not be stored."), kSource);
    return account;
}

int TransactionServices::AddTransaction(int TransAccID, double Amount, const QDateTime& TransDate, const QString& SubAcc,
                                        int CpartyID, int CatID, int SubcatID, int Direction, const QString& Notes,
                                        bool InfOnly, bool SuppressNotifications, const QString& InvoiceNumber,
                                        int SplitID, bool DoNotRefresh)
{
    QString invoice = InvoiceNumber;
    // A number given by the caller wins and leaves the counter alone; only an empty one draws from
    // it.
    if (invoice.isEmpty() && gDefaultAutoInvoiceNumber)
        invoice = QString::number(AllocateNextInvoiceNumber(false));

    const QVariant date = TransDate.isValid() ? QVariant(TransDate) : QVariant(0.0);
    // Names and values pair up by position, so a new field must be inserted at the same place in
    // both lists.
    const int id = m_db->AddRecord(
        {QStringLiteral("AccountID"), QStringLiteral("Amount"), QStringLiteral("TransactionDate"), QStringLiteral("Subaccount"),
         QStringLiteral("CounterpartyID"), QStringLiteral("CategoryID"), QStringLiteral("SubcategoryID"), QStringLiteral("Type"),
         QStringLiteral("Notes"), QStringLiteral("InformationOnly"), QStringLiteral("Invoice"), QStringLiteral("SpID")},
        {TransAccID, Amount, date, SubAcc, CpartyID, CatID, SubcatID, Direction, Notes, InfOnly ? 1 : 0, invoice, SplitID},
        QStringLiteral("tblTransactions"), QStringLiteral("TransactionID"));

    // Hooks are optional and calling an empty std::function throws, hence the test. Both hooks run
    // after the row is stored, so a reload can find it.
    if (!SuppressNotifications && m_hooks.notify)
        m_hooks.notify(QStringLiteral("TRAN"));
    if (!DoNotRefresh && m_hooks.refreshRegister)
        m_hooks.refreshRegister();
    return id;
}

int TransactionServices::AddValuationTransaction(int TransAccID, double Amount, const QString& Notes, QDateTime& TransDate,
                                                 bool SuppressNotifications)
{
    if (!TransDate.isValid())
        TransDate = QDateTime(qm::Clock::today(), QTime(0, 0));
    int category = kCategoryValuationChange;
    int type = kTypeValuation;
    // An adjustment row is not of the valuation type, so GetLatestValuationData does not find it;
    // UpdateHostCurrentValue uses the balance for these accounts instead.
    if (GetAccountAssetType(*m_db, TransAccID) == 4) {
        category = GetCategoryID(*m_db, kAccountAdjustment);
        type = kTypeReceived;
    }
    // The empty invoice text means a valuation also takes the next invoice number while automatic
    // numbering is on. The final true holds back the register reload.
    return AddTransaction(TransAccID, Amount, TransDate, kValuationSubaccount, -1, category, -1, type, Notes, false,
                          SuppressNotifications, QString(), 0, true);
}

int TransactionServices::GetLatestValuationData(int TranAcc, QDateTime& rTDate, double& rTVal)
{
    const int status = m_db->RunCommand(
        QStringLiteral("SELECT TransactionDate, Amount FROM tblTransactions WHERE Type=? AND AccountID=? "
                       "ORDER BY TransactionDate DESC, TransactionID DESC LIMIT 1"),
        {kTypeValuation, TranAcc});
    // Keeps the number of the current error when there is one and falls back to 102, so the raised
    // error never carries 0.
    if (status != 0)
        qm::RaiseError(CurrentError().number ? CurrentError().number : 102,
                       QStringLiteral("The valuations of the account could not be read."), kSource);
    clsRecordset* rs = m_db->RecordSet();
    if (rs->Eof())
        return 6;
    rTDate = dateFromField(rs->Fields(0));
    rTVal = rs->Fields(1).toDouble();
    return 0;
}

void TransactionServices::UpdateHostCurrentValue(int AccountID)
{
    QString hostType;
    int hostId = 0;
    int assetType = 0;
    GetAccountHost(*m_db, AccountID, hostType, hostId, assetType);
    if (hostType.isEmpty())
        return;

    // These starting values stand when the account has no valuation row, because the lookup then
    // leaves its outputs alone. A property, loan or ordinary asset in that state gets the value 0,
    // and the first and last of these a date of 0.0.
    QDateTime date;
    double value = 0;
    GetLatestValuationData(AccountID, date, value);
    const QVariant dateValue = date.isValid() ? QVariant(date) : QVariant(0.0);

    if (hostType == kHostProperty) {
        m_db->UpdateField({QStringLiteral("CurrentValue"), QStringLiteral("CurrentValueDate")}, {value, dateValue},
                          QStringLiteral("tblProperties"),
                          QStringLiteral("SELECT CurrentValue,CurrentValueDate FROM tblProperties WHERE PropertyID=?"), {hostId});
    } else if (hostType == kHostAsset) {
        if (assetType == 4) {
            // A cash or bank account is worth its balance, dated now, as the asset register shows it.
            const double balance = CalcAccountBalance(*m_db, AccountID, hostId, 0);
            m_db->UpdateField({QStringLiteral("CurrentValue"), QStringLiteral("CurrentValueDate")},
                              {balance, QVariant(qm::Clock::now())}, QStringLiteral("tblAssets"),
                              QStringLiteral("SELECT CurrentValue,CurrentValueDate FROM tblAssets WHERE AssetID=?"), {hostId});
        } else {
            m_db->UpdateField({QStringLiteral("CurrentValue"), QStringLiteral("CurrentValueDate")}, {value, dateValue},
                              QStringLiteral("tblAssets"),
                              QStringLiteral("SELECT CurrentValue,CurrentValueDate FROM tblAssets WHERE AssetID=?"), {hostId});
        }
    } else if (hostType == kHostLoan) {
        // Only the amount is written for a loan; the valuation's date is dropped.
        m_db->UpdateField({QStringLiteral("AmountOutstanding")}, {value}, QStringLiteral("tblLoans"),
                          QStringLiteral("SELECT AmountOutstanding FROM tblLoans WHERE LoanID=?"), {hostId});
    }
}

// With the counter at 41, a normal call stores and returns 42, while DoNotIncrement returns 41 and
// writes nothing.
int TransactionServices::AllocateNextInvoiceNumber(bool DoNotIncrement)
{
    if (DoNotIncrement)
        return gDefaultLastInvoiceNumber;
    ++gDefaultLastInvoiceNumber;
    // A raised error and a non-zero status end in the same branch below, so a caller sees 0 rather
    // than an exception.
    int status = 1;
    try {
        status = m_db->UpdateField({QStringLiteral("DefaultLastInvoiceNumber")}, {gDefaultLastInvoiceNumber},
                                   QStringLiteral("tblSettings"),
                                   QStringLiteral("SELECT DefaultLastInvoiceNumber FROM tblSettings LIMIT 1"));
    } catch (const qm::QmError&) {
        status = 1;
    }
    if (status != 0) {
        qm::shell::ReportError(QStringLiteral("Could not write invoice counter value to database."), -1, true);
        return 0;
    }
    return gDefaultLastInvoiceNumber;
}

// The outputs are assigned only once a row is found, so on false they keep the caller's values.
bool TransactionServices::ReadRow(int TransactionID, int& AccountID, int& Type)
{
    if (m_db->RunCommand(QStringLiteral("SELECT AccountID, Type FROM tblTransactions WHERE TransactionID=?"), {TransactionID})
        != 0)
        return false;
    clsRecordset* rs = m_db->RecordSet();
    if (rs->Eof())
        return false;
    AccountID = rs->Fields(0).toInt();
    Type = rs->Fields(1).toInt();
    return true;
}

bool TransactionServices::DeleteTransactionRow(int TransactionID)
{
    try {
        int account = 0;
        int type = 0;
        // The account must be read before the delete, since afterwards the row that names it is
        // gone.
        if (!ReadRow(TransactionID, account, type))
            return false;
        qm::TransactionGuard transaction(m_db, kSource);
        // Split children carry their parent's TransactionID in SpID, so deleting row 12 also
        // removes rows whose SpID is 12.
        if (m_db->DeleteRecord(QString(), 0, QStringLiteral("tblTransactions"),
                               QStringLiteral("DELETE FROM tblTransactions WHERE TransactionID=? OR SpID=?"),
                               {TransactionID, TransactionID})
            != 0)
            return false;
        // Runs after the delete so the value comes from the remaining rows, and before the commit
        // so both changes are kept together.
        UpdateHostCurrentValue(account);
        transaction.commit(QStringLiteral("The transaction could not be deleted."));
        return true;
    } catch (const qm::QmError&) {
        return false;
    }
}

bool TransactionServices::SetReconciledStatus(int TransactionID, const QString& newStatus)
{
    try {
        return m_db->UpdateField({QStringLiteral("ReconciledStatus")}, {newStatus}, QStringLiteral("tblTransactions"),
                                 QStringLiteral("SELECT * FROM tblTransactions WHERE TransactionID=?"), {TransactionID})
            == 0;
    } catch (const qm::QmError&) {
        return false;
    }
}

} // namespace qm::transactions
