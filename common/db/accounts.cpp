// Account lookups and record chores (see accounts.h).
#include "accounts.h"

#include "clsadoaccess.h"
#include "errorlog.h"
#include "safepath.h"

#include <QFile>

#include <algorithm>

namespace {

// Runs `sql` in the current slot and answers whether it yielded rows. A statement that failed leaves the
// recordset closed; reading it throws, which is passed on to the caller.
bool hasRows(clsADOAccess& DB, const QString& sql, int id)
{
    DB.RunCommand(sql, {id});
    return DB.RecordSet()->RecordCount() > 0;
}

// A Null key or type reads as 0, the same number the look-ups here use for "none".
int toId(const QVariant& v)
{
    return v.isNull() ? 0 : v.toInt();
}

} // namespace

// Each query replaces the rows of the one before in the current slot, so the key is copied out
// before returning. AssetType is written only in the asset branch; for a property or a loan it
// keeps the caller's value.
void GetAccountHost(clsADOAccess& DB, int AccountID, QString& HostType, int& HostID, int& AssetType)
{
    // 0 and -1 mean "no account": owners without an account would match them.
    if (AccountID <= 0)
        return;
    if (hasRows(DB, QStringLiteral("SELECT PropertyID FROM tblProperties WHERE TransactionAccountID=?"), AccountID)) {
        HostType = kHostProperty;
        HostID = toId(DB.RecordSet()->Fields(QStringLiteral("PropertyID")));
        return;
    }
    if (hasRows(DB, QStringLiteral("SELECT AssetID,AssetType FROM tblAssets WHERE TransactionAccountID=?"), AccountID)) {
        clsRecordset* rs = DB.RecordSet();
        HostType = kHostAsset;
        HostID = toId(rs->Fields(QStringLiteral("AssetID")));
        AssetType = toId(rs->Fields(QStringLiteral("AssetType")));
        return;
    }
    if (hasRows(DB, QStringLiteral("SELECT LoanID FROM tblLoans WHERE TransactionAccountID=?"), AccountID)) {
        HostType = kHostLoan;
        HostID = toId(DB.RecordSet()->Fields(QStringLiteral("LoanID")));
    }
}

// Works in two steps: GetAccountHost finds the owner, then GetHostCurrency reads that owner's row.
// hostType starts empty because GetAccountHost leaves it alone when nothing matches, which is how
// an account without an owner is told apart.
int GetAccountCurrency(clsADOAccess& DB, int AccountID)
{
    QString hostType;
    int hostId = 0;
    int assetType = 0;
    GetAccountHost(DB, AccountID, hostType, hostId, assetType);
    if (hostType.isEmpty())
        qm::RaiseError(3021, QStringLiteral("Transaction account %1 has no owner").arg(AccountID),
                       QStringLiteral("GetAccountCurrency"));
    // The owner's row was just found, so it has a currency column to read (a Null one reads as 0).
    return std::max(0, GetHostCurrency(DB, hostType, hostId));
}

// The result -1 stands for "no currency known", which GetAccountCurrency turns into 0; callers
// that come here directly must expect it.
int GetHostCurrency(clsADOAccess& DB, const QString& HostType, int HostID)
{
    QString sql;
    if (HostType == kHostAsset)
        sql = QStringLiteral("SELECT Currency FROM tblAssets WHERE AssetID=?");
    else if (HostType == kHostProperty)
        sql = QStringLiteral("SELECT Currency FROM tblProperties WHERE PropertyID=?");
    else if (HostType == kHostLoan)
        sql = QStringLiteral("SELECT Currency FROM tblLoans WHERE LoanID=?");
    else
        return -1;
    // A failed query throws instead of returning -1, so it cannot be taken for a row without a
    // currency. The fixed text steps in when the current error has no description.
    if (DB.RunCommand(sql, {HostID}) != 0)
        qm::RaiseError(102, CurrentError().description.isEmpty() ? QStringLiteral("The currency could not be read")
                                                                  : CurrentError().description,
                       QStringLiteral("GetHostCurrency"));
    clsRecordset* rs = DB.RecordSet();
    if (rs->Eof())
        return -1;
    const QVariant currency = rs->Fields(QStringLiteral("Currency"));
    return currency.isNull() ? -1 : currency.toInt();
}

// The table and key names put into the SQL come only from the three fixed codes, never from the
// caller's text, while HostID goes in as a bound value. A result of 0 can be handed on to
// GetAccountHost, which treats it as no account.
int GetHostTransactionAccount(clsADOAccess& DB, const QString& HostType, int HostID)
{
    QString table;
    QString key;
    if (HostType == kHostProperty) {
        table = QStringLiteral("tblProperties");
        key = QStringLiteral("PropertyID");
    } else if (HostType == kHostAsset) {
        table = QStringLiteral("tblAssets");
        key = QStringLiteral("AssetID");
    } else if (HostType == kHostLoan) {
        table = QStringLiteral("tblLoans");
        key = QStringLiteral("LoanID");
    } else {
        return 0;
    }
    QVariant value;
    if (DB.GetField(QStringLiteral("TransactionAccountID"), value, table,
                    QStringLiteral("SELECT * FROM %1 WHERE %2=?").arg(table, key), {HostID}, DB.FileName(),
                    DB.FilePath()) != 0)
        return 0;
    return toId(value);
}

// Finds the owner first and reads the asset's row by its key. An account without an owner leaves
// hostType empty, so it gives -1 just as a property or a loan does. A Null AssetType gives 0.
int GetAccountAssetType(clsADOAccess& DB, int AccountID)
{
    QString hostType;
    int hostId = 0;
    int assetType = 0;
    GetAccountHost(DB, AccountID, hostType, hostId, assetType);
    if (hostType != kHostAsset)
        return -1;
    QVariant value;
    if (DB.GetField(QStringLiteral("AssetType"), value, QString(),
                    QStringLiteral("SELECT AssetType FROM tblAssets WHERE AssetID=?"), {hostId}) != 0)
        return 0;
    return toId(value);
}

namespace {
// Two categories may share a name (a file written before typed names were checked): the program's own
// reserved row wins, then the oldest (lowest id), so a name always means the same row.
const QString kCategoryNameOrder = QStringLiteral("ORDER BY CASE WHEN COALESCE(Reserved,0)<>0 THEN 0 ELSE 1 END, CategoryID");
} // namespace

// The order clause decides between rows of the same name: with an unreserved row 12 and a reserved
// row 430 the answer is 430, and with unreserved rows 12 and 40 it is 12. A failed read also gives
// 0, so 0 alone does not prove the name is missing.
int GetCategoryID(clsADOAccess& DB, const QString& Display)
{
    QVariant value;
    if (DB.GetField(QStringLiteral("CategoryID"), value, QStringLiteral("tblCategory"),
                    QStringLiteral("SELECT CategoryID FROM tblCategory WHERE Display=? ") + kCategoryNameOrder, {Display}) != 0)
        return 0;
    return toId(value);
}

int FindCategoryID(clsADOAccess& DB, const QString& Display)
{
    DB.RunCommand(QStringLiteral("SELECT * FROM tblCategory WHERE Display=? ") + kCategoryNameOrder, {Display});
    clsRecordset* rs = DB.RecordSet();
    // Only an open, empty recordset means the name is missing. After a failed statement the
    // recordset is closed, so this test is passed over and the read below throws instead, which
    // keeps the two errors apart.
    if (rs->isOpen() && rs->Eof())
        qm::RaiseError(3021, QStringLiteral("There is no category named '%1'").arg(Display),
                       QStringLiteral("FindCategoryID"));
    return toId(rs->Fields(QStringLiteral("CategoryID")));
}

// The order matters: the file names are read while the rows still exist, then the rows are
// deleted, and the files go last. A rollback thus leaves both the rows and their pictures in
// place.
int DeleteImages(clsADOAccess& DB, int AssociationType, int AssociationID)
{
    // An id is unique only within its type, so both values are needed: property 5 has the key (1,
    // 5) and asset 5 the key (2, 5).
    const QVariantList key{AssociationType, AssociationID};
    if (DB.RunCommand(QStringLiteral("SELECT * FROM tblImages WHERE AssociationType=? AND AssociationID=?"), key) != 0)
        return 0;
    QStringList names;
    try {
        clsRecordset* rs = DB.RecordSet();
        if (!rs->isOpen())
            return 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            // A row with a Null path adds no file name, but the DELETE below still removes it.
            const QVariant v = rs->Fields(QStringLiteral("ImageItemPath"));
            if (!v.isNull())
                names << v.toString();
        }
    } catch (const qm::QmError&) {
        // Nothing has been deleted yet, so giving up here leaves the record's pictures whole.
        return 0;
    }
    if (DB.RunCommand(QStringLiteral("DELETE FROM tblImages WHERE AssociationType=? AND AssociationID=?"), key) != 0)
        return 0;
    // The files go once the rows' deletion is committed (at once outside a transaction).
    const QString imagesFolder = qm::imagesFolderOf(DB.FilePath());
    // The folder and the names are captured by value because the action may run after this routine
    // has returned and its locals are gone.
    DB.RunAfterCommit([imagesFolder, names]() {
        for (const QString& name : names) {
            const QString file = qm::picturePath(imagesFolder, name);
            // An empty path means picturePath gave no file for the name. The result of remove() is
            // not looked at, so one file that stays does not hold up the others.
            if (!file.isEmpty())
                QFile::remove(file);
        }
    });
    return 0;
}
