// Transaction sums and the account balance (see modanalysis.h).
#include "modanalysis.h"

#include "accounts.h"
#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "errorlog.h"
#include "oledate.h"

namespace {

const QString kModule = QStringLiteral("modAnalysis");

// Logs a trapped failure of `routine` in the module's words and fills the carrier when one is given.
void reportFailure(const QString& routine, long number, const QString& description, clsError* ErrObj)
{
    SetCurrentError(number, description, routine);
    if (ErrObj) {
        ErrObj->setNumber(number);
        ErrObj->setDescription(description);
        ErrObj->setSource(routine);
    }
    LogCurrentError(QStringLiteral("Error %1 (%2) in procedure %3 of Module %4").arg(number).arg(description, routine, kModule),
                    -2);
}

// A date bound: an invalid date and the date 0 mean "no bound".
bool dateBound(const QDateTime& when, double* ole)
{
    if (!when.isValid())
        return false;
    *ole = qm::toOleDate(when);
    return *ole != 0.0;
}

// Runs the statement in the selected slot; a statement that failed throws the data layer's error.
clsRecordset& runQuery(clsADOAccess& db, const QString& sql, const QVariantList& params)
{
    if (db.RunCommand(sql, params) != 0) {
        const CurrentErrorRecord e = CurrentError();
        qm::RaiseError(e.number != 0 ? e.number : 3704, e.description.isEmpty() ? QStringLiteral("The query failed.") : e.description,
                       e.source);
    }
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
    if (!ByType) {
        if (TransactionType == 6) {
            sql += QStringLiteral(" AND Type=? AND SpID<=0");
            params << 6;
        }
    } else if (TransactionType == 2 || TransactionType == 3 || TransactionType == 4) {
        sql += QStringLiteral(" AND Type=? AND SpID<=0");
        params << TransactionType;
    } else {
        sql += QStringLiteral(" AND (Type=? OR Type=?) AND SpID<=0");
        params << 2 << 3;
    }
    // Yes/No columns may hold -1 or 1 for Yes: only 0 is No.
    sql += QStringLiteral(" AND InformationOnly=0");
    if (!Subaccount.isEmpty()) {
        sql += QStringLiteral(" AND Subaccount=?");
        params << Subaccount;
    }
    double bound = 0.0;
    if (dateBound(FromDate, &bound)) {
        sql += QStringLiteral(" AND TransactionDate>=?");
        params << bound;
    }
    if (dateBound(ToDate, &bound)) {
        sql += QStringLiteral(" AND TransactionDate<=?");
        params << bound;
    }

    try {
        clsRecordset& rs = runQuery(db, sql, params);
        const int typeColumn = rs.FieldIndex(QStringLiteral("Type"));
        const int amountColumn = rs.FieldIndex(QStringLiteral("Amount"));
        const int rows = rs.RecordCount();
        double sum = 0.0;
        for (int row = 0; row < rows; ++row) {
            const double amount = rs.value(row, amountColumn).toDouble(); // an empty amount counts as 0
            if (rs.value(row, typeColumn).toInt() == 3)
                sum -= amount;
            else
                sum += amount;
        }
        return sum;
    } catch (const qm::QmError& e) {
        reportFailure(routine, e.number(), e.description(), ErrObj);
        return 0.0;
    }
}

double CalcAccountBalance(clsADOAccess& db, int AccountID, int AssetID, int PropertyID)
{
    const double sum = SumAllTransactions(db, AccountID, true, QString(), nullptr, 0, QString(), QString(), 0);

    QString table;
    QString sql;
    int ownerId = 0;
    if (AssetID != 0 || PropertyID != 0) {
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

    const QString key = table == QLatin1String("tblAssets")       ? QStringLiteral("AssetID")
                        : table == QLatin1String("tblProperties") ? QStringLiteral("PropertyID")
                                                                  : QStringLiteral("LoanID");
    QVariant opening;
    // A row that cannot be read leaves the opening balance at 0.
    db.GetField(QStringLiteral("OpeningBalance"), opening, table,
                QStringLiteral("SELECT OpeningBalance FROM ") + table + QStringLiteral(" WHERE ") + key + QStringLiteral("=?"),
                {ownerId});
    return sum + (opening.isNull() ? 0.0 : opening.toDouble());
}
