// Transaction sums and the account balance (see modanalysis.h).
#include "modanalysis.h"

#include "accounts.h"
#include "bookrules.h"
#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "errorlog.h"
#include "oledate.h"

namespace {

// Adds up the transactions of an account and turns the sum into a balance. SumAllTransactions
// builds one query from its filters and signs the rows in memory; the property and asset sums
// first look up the holding's account and then go through it, while the loan interest has a query
// of its own. CalcAccountBalance adds the owner's opening balance to the sum. They share the
// recordset slot selected on the data-access object, so the slot must be chosen before a query
// runs. A failed statement becomes an exception, which the sums catch, log and answer with 0.
const QString kModule = QStringLiteral("modAnalysis");

// Logs a trapped failure of `routine` in the module's words and fills the carrier when one is given.
void reportFailure(const QString& routine, long number, const QString& description, clsError* ErrObj)
{
    // The routine that caught the failure is recorded as its source, in place of the source the
    // exception carried.
    SetCurrentError(number, description, routine);
    if (ErrObj) {
        ErrObj->setNumber(number);
        ErrObj->setDescription(description);
        ErrObj->setSource(routine);
    }
    // The three texts are filled in by one arg call, so a "%3" inside the error description is not
    // taken for a placeholder.
    LogCurrentError(QStringLiteral("Error %1 (%2) in procedure %3 of Module %4").arg(number).arg(description, routine, kModule),
                    -2);
}

// A date bound: an invalid date and the date 0 mean "no bound".
bool dateBound(const QDateTime& when, double* ole)
{
    // The output is left untouched here; callers may read it only when the answer is true.
    if (!when.isValid())
        return false;
    *ole = qm::toOleDate(when);
    // Day 0 of the OLE calendar is 30 December 1899, which an empty date field turns into, so it
    // cannot serve as a real bound.
    return *ole != 0.0;
}

// Adds the date bounds that are given (both include the moment given) to a query on tblTransactions.
void appendDateBounds(QString& sql, QVariantList& params, const QDateTime& FromDate, const QDateTime& ToDate)
{
    // Each condition and its value are appended together, because the placeholders are matched to
    // the values by position. The variable can serve both bounds, as the list keeps its own copy
    // of the value.
    double bound = 0.0;
    if (dateBound(FromDate, &bound)) {
        sql += QStringLiteral(" AND TransactionDate>=?");
        params << bound;
    }
    if (dateBound(ToDate, &bound)) {
        sql += QStringLiteral(" AND TransactionDate<=?");
        params << bound;
    }
}

// Runs the statement in the selected slot; a statement that failed throws the data layer's error.
clsRecordset& runQuery(clsADOAccess& db, const QString& sql, const QVariantList& params)
{
    if (db.RunCommand(sql, params) != 0) {
        const CurrentErrorRecord e = CurrentError();
        // The data layer's own number and text are passed on when it left them; 3704 and a general
        // text stand in otherwise, so the exception never carries the number 0.
        qm::RaiseError(e.number != 0 ? e.number : 3704, e.description.isEmpty() ? QStringLiteral("The query failed.") : e.description,
                       e.source);
    }
    // This refers to the recordset the data layer holds, not to a copy, so callers take out the
    // values they need before they close it or reuse the slot.
    return *db.RecordSet();
}

} // namespace

double SumAllTransactions(clsADOAccess& db, int AccountID, bool ByType, const QString& Subaccount, clsError* ErrObj,
                          int TransactionType, const QString& FileName, const QString& FilePath, int CurrentRecordset,
                          const QDateTime& FromDate, const QDateTime& ToDate)
{
    const QString routine = QStringLiteral("SumAllTransactions");
    if (!FileName.isEmpty())
        db.setFileName(FileName);
    if (!FilePath.isEmpty())
        db.setFilePath(FilePath);
    db.setCurrentRecordset(CurrentRecordset);

    QString sql = QStringLiteral("SELECT Type,Amount FROM tblTransactions WHERE AccountID=?");
    QVariantList params{AccountID};
    // Without ByType, a code other than 6 adds no condition on Type or SpID, so split parents and
    // their parts are both read.
    if (!ByType) {
        if (TransactionType == 6) {
            sql += QStringLiteral(" AND Type=? AND SpID<=0");
            params << 6;
        }
    } else if (TransactionType == 2 || TransactionType == 3 || TransactionType == 4) {
        // SpID is 0 on an ordinary row, -1 on a split's parent and above 0 on its parts. Keeping 0
        // and below counts a split once, through its parent.
        sql += QStringLiteral(" AND Type=? AND SpID<=0");
        params << TransactionType;
        // Money received (2) or paid (3) as income or cost: the owner's own money moved between accounts is
        // neither, though the balance (every other code) counts it.
        if (TransactionType != 4)
            sql += QStringLiteral(" AND ") + qm::books::NotTransferCondition();
    } else {
        // Code 0, which CalcAccountBalance passes, ends up here and takes both income and
        // expenses.
        sql += QStringLiteral(" AND (Type=? OR Type=?) AND SpID<=0");
        params << 2 << 3;
    }
    // Yes/No columns may hold -1 or 1 for Yes: only 0 is No.
    sql += QStringLiteral(" AND InformationOnly=0");
    if (!Subaccount.isEmpty()) {
        sql += QStringLiteral(" AND Subaccount=?");
        params << Subaccount;
    }
    appendDateBounds(sql, params, FromDate, ToDate);

    try {
        clsRecordset& rs = runQuery(db, sql, params);
        const int typeColumn = rs.FieldIndex(QStringLiteral("Type"));
        const int amountColumn = rs.FieldIndex(QStringLiteral("Amount"));
        const int rows = rs.RecordCount();
        double sum = 0.0;
        for (int row = 0; row < rows; ++row) {
            const double amount = rs.value(row, amountColumn).toDouble(); // an empty amount counts as 0
            // The sign comes from the row's type, also when one type is selected: receipts of 500
            // and payments of 120 give 380, but payments of 120 and 30 summed alone give -150.
            if (rs.value(row, typeColumn).toInt() == 3)
                sum -= amount;
            else
                sum += amount;
        }
        return sum;
    } catch (const qm::QmError& e) {
        reportFailure(routine, e.number(), e.description(), ErrObj);
        // The running sum lives inside the try block, so a failure halfway through the rows cannot
        // leak a partial figure.
        return 0.0;
    }
}

namespace {

// The TransactionAccountID of one row of `table` (in the selected slot); error 3021 when there is no such row.
int holdingAccount(clsADOAccess& db, const QString& table, const QString& key, int id)
{
    // Table and column names cannot be bound as parameters, so they are joined into the text; the
    // callers here pass fixed literals for them. Only the id is bound.
    clsRecordset& rs = runQuery(db, QStringLiteral("SELECT TransactionAccountID FROM ") + table + QStringLiteral(" WHERE ") + key +
                                        QStringLiteral("=?"),
                                {id});
    if (rs.RecordCount() < 1)
        qm::RaiseError(3021,
                       QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested operation "
                                      "requires a current record."),
                       table);
    // The account is copied out before Close, since the recordset belongs to the data layer.
    const int account = rs.value(0, 0).toInt();
    rs.Close();
    return account;
}

// Works in two steps: the holding's row gives the account, then SumAllTransactions does the sum.
// The table and key column are all that differs between properties and assets.
double sumHoldingTransactions(const QString& routine, const QString& table, const QString& key, clsADOAccess& db, int id,
                              bool ByType, const QString& Subaccount, clsError* ErrObj, int TransactionType,
                              const QString& FileName, const QString& FilePath, int CurrentRecordset,
                              const QDateTime& FromDate, const QDateTime& ToDate)
{
    int account = 0;
    try {
        db.setCurrentRecordset(CurrentRecordset);
        if (!FileName.isEmpty())
            db.setFileName(FileName);
        if (!FilePath.isEmpty())
            db.setFilePath(FilePath);
        account = holdingAccount(db, table, key, id);
    } catch (const qm::QmError& e) {
        // A failed look-up is only logged and leaves the caller's ErrObj as it was; ErrObj is
        // handed to the sum below, which fills it on a failure of its own.
        reportFailure(routine, e.number(), e.description(), nullptr);
        return 0.0;
    }
    // The sum runs in slot 0, so slot 0 is the selected one afterwards, not CurrentRecordset.
    return SumAllTransactions(db, account, ByType, Subaccount, ErrObj, TransactionType, FileName, FilePath, 0, FromDate, ToDate);
}

} // namespace

double SumPropertyTransactions(clsADOAccess& db, int PropertyID, bool ByType, const QString& Subaccount, clsError* ErrObj,
                               int TransactionType, const QString& FileName, const QString& FilePath, int CurrentRecordset,
                               const QDateTime& FromDate, const QDateTime& ToDate)
{
    return sumHoldingTransactions(QStringLiteral("SumPropertyTransactions"), QStringLiteral("tblProperties"),
                                  QStringLiteral("PropertyID"), db, PropertyID, ByType, Subaccount, ErrObj, TransactionType,
                                  FileName, FilePath, CurrentRecordset, FromDate, ToDate);
}

double SumAssetTransactions(clsADOAccess& db, int AssetID, bool ByType, const QString& Subaccount, clsError* ErrObj,
                            int TransactionType, const QString& FileName, const QString& FilePath, int CurrentRecordset,
                            const QDateTime& FromDate, const QDateTime& ToDate)
{
    return sumHoldingTransactions(QStringLiteral("SumAssetTransactions"), QStringLiteral("tblAssets"), QStringLiteral("AssetID"), db,
                                  AssetID, ByType, Subaccount, ErrObj, TransactionType, FileName, FilePath, CurrentRecordset,
                                  FromDate, ToDate);
}

// Unlike SumAllTransactions this adds the amounts as stored, whatever the row's type, so interest
// paid comes out positive when its rows hold positive amounts.
double SumLoanTransactions(clsADOAccess& db, int LoanID, clsError* ErrObj, int CurrentRecordset, const QDateTime& FromDate,
                           const QDateTime& ToDate)
{
    try {
        db.setCurrentRecordset(CurrentRecordset);
        const int account = holdingAccount(db, QStringLiteral("tblLoans"), QStringLiteral("LoanID"), LoanID);
        // Ordinary rows and the parts of splits (SpID above 0); a split's parent (-1) never counts.
        QString sql = QStringLiteral("SELECT SUM(Amount) AS SumOfAmount FROM tblTransactions WHERE AccountID=? AND "
                                     "InformationOnly=0 AND SubcategoryID=? AND SpID>=0");
        QVariantList params{account, 291};
        appendDateBounds(sql, params, FromDate, ToDate);
        // The look-up above has already closed its recordset and handed back a plain number, so
        // the same slot can be used again.
        clsRecordset& rs = runQuery(db, sql, params);
        const double sum = rs.RecordCount() > 0 ? rs.value(0, 0).toDouble() : 0.0; // no row: a Null sum, 0
        rs.Close();
        return sum;
    } catch (const qm::QmError& e) {
        reportFailure(QStringLiteral("SumLoanTransactions"), e.number(), e.description(), ErrObj);
        return 0.0;
    }
}

double CalcAccountBalance(clsADOAccess& db, int AccountID, int AssetID, int PropertyID)
{
    // No error carrier is passed: a sum that fails is logged, counts as 0, and the opening balance
    // is still added.
    const double sum = SumAllTransactions(db, AccountID, true, QString(), nullptr, 0, QString(), QString(), 0);

    QString table;
    QString sql;
    int ownerId = 0;
    if (AssetID != 0 || PropertyID != 0) {
        // The asset wins when both ids are above 0. If neither is above 0 although one is not 0,
        // no table is chosen and the sum is returned alone.
        if (AssetID > 0) {
            table = QStringLiteral("tblAssets");
            ownerId = AssetID;
        } else if (PropertyID > 0) {
            table = QStringLiteral("tblProperties");
            ownerId = PropertyID;
        }
    } else {
        QString hostType;
        int hostId = 0;
        int assetType = 0;
        // Fills the three variables passed to it; a host type that is none of the three below
        // leaves the table empty.
        GetAccountHost(db, AccountID, hostType, hostId, assetType);
        ownerId = hostId;
        if (hostType == kHostAsset)
            table = QStringLiteral("tblAssets");
        else if (hostType == kHostProperty)
            table = QStringLiteral("tblProperties");
        else if (hostType == kHostLoan)
            table = QStringLiteral("tblLoans");
    }
    if (table.isEmpty())
        return sum;

    // Must name the key column of the table chosen above. The last case can only be tblLoans,
    // since an empty table has already returned.
    const QString key = table == QLatin1String("tblAssets")       ? QStringLiteral("AssetID")
                        : table == QLatin1String("tblProperties") ? QStringLiteral("PropertyID")
                                                                  : QStringLiteral("LoanID");
    QVariant opening;
    // A row that cannot be read leaves the opening balance at 0.
    db.GetField(QStringLiteral("OpeningBalance"), opening, table,
                QStringLiteral("SELECT OpeningBalance FROM ") + table + QStringLiteral(" WHERE ") + key + QStringLiteral("=?"),
                {ownerId});
    // An opening balance of 1000 and a transaction sum of 380 give 1380.
    return sum + (opening.isNull() ? 0.0 : opening.toDouble());
}
