// Revaluation by portfolio (see clsreval.h).
#include "clsreval.h"

#include <optional>

#include "clsadoaccess.h"
#include "convert/conversions.h"
#include "errorlog.h"
#include "factory.h"
#include "frminputrev.h"
#include "transactionguard.h"
#include "valuationrun.h"

// Changes the current value of portfolio holdings by one percentage and writes a transaction row
// with each new value. guardedRun is the shared frame of a run: it takes the lock, calls the body
// passed to it, and turns a raised qm::QmError into an undone transaction, cleared counters and a
// filled error trio. clsReval::Start supplies such a body, which walks the portfolio contents on
// one recordset slot and loads each property or asset on another. The body must select the right
// slot before each query, because results land in the current one.
QM_REGISTER_COMPONENT("qm_invdep.clsReval", clsReval)

namespace {
const QString kSource = QStringLiteral("clsReval");
// Two slots are needed because the contents are still being walked while each holding is loaded.
constexpr int kContentsSlot = 3;
constexpr int kHoldingSlot = 4;
} // namespace

namespace qm::valuation {

void AppendTransaction(clsADOAccess* db, int TransAccID, double Amount, const QDateTime& TransDate, const QString& SubAcc,
                       int CpartyID, int CatID, int SubcatID, int Direction, const QString& Notes, bool InfOnly, int SplitID)
{
    // Names and values are matched by position, so a change to one list needs the same change in
    // the other. Direction goes into Type, SplitID into SpID, and Invoice is stored empty.
    static const QStringList kColumns = {
        QStringLiteral("AccountID"),     QStringLiteral("Amount"),     QStringLiteral("TransactionDate"),
        QStringLiteral("Subaccount"),    QStringLiteral("CounterpartyID"), QStringLiteral("CategoryID"),
        QStringLiteral("SubcategoryID"), QStringLiteral("Type"),       QStringLiteral("Notes"),
        QStringLiteral("InformationOnly"), QStringLiteral("Invoice"),  QStringLiteral("SpID")};
    db->AddRecord(kColumns,
                  {TransAccID, Amount, TransDate, SubAcc, CpartyID, CatID, SubcatID, Direction, Notes, InfOnly ? 1 : 0,
                   QString(), SplitID},
                  QStringLiteral("tblTransactions"), QString());
}

void AddValuationRow(clsADOAccess* db, int accountId, double value, const QDateTime& when)
{
    // clsReval::Start writes the same category, type and -1 markers through AddTransaction; keep
    // the two in step.
    AppendTransaction(db, accountId, value, when, QString(), -1, 435, -1, 6, QString(), false, 0);
}

} // namespace qm::valuation

namespace qm::valuation {

int RevaluationRun::AddTransaction(int TransAccID, double Amount, const QDateTime& TransDate, const QString& SubAcc, int CpartyID,
                                   int CatID, int SubcatID, int Direction, const QString& Notes, bool InfOnly,
                                   bool SuppressNotifications, const QString& InvoiceNumber, int SplitID)
{
    Q_UNUSED(SuppressNotifications)
    Q_UNUSED(InvoiceNumber)
    clsADOAccess* db = requireDataAccess(m_db, m_source);
    // Uses whichever slot is current. During a run that is the holding's slot, and m_db is still
    // set because guardedRun releases it only after the body has returned.
    AppendTransaction(db, TransAccID, Amount, TransDate, SubAcc, CpartyID, CatID, SubcatID, Direction, Notes, InfOnly, SplitID);
    return 0;
}

int RevaluationRun::guardedRun(int& ErrRetVal, QString& ErrRetSrc, QString& ErrRetDesc, const RunBody& body)
{
    RunLock lock;
    // A refused run leaves before the counters, the slot and m_db are touched, so the caller can
    // try again with the same object.
    if (!lock.acquired()) {
        ErrRetVal = 10;
        ErrRetSrc = m_source;
        ErrRetDesc = RunLock::busyText();
        return RunFailed;
    }
    int status = RunDone;
    // Gives null when no object, or one of another type, was handed in. The body has to check this
    // before using db.
    clsADOAccess* db = qobject_cast<clsADOAccess*>(m_db.data());
    {
        // Empty until the body fills them. The frame owns them so that the catch can undo the
        // transaction after the body has been left by an exception.
        std::optional<RunProgress> progress;
        std::optional<qm::TransactionGuard> transaction;
        try {
            // A body may also return RunFailed without raising; the trio and the counters then
            // stay as they are.
            status = body(db, progress, transaction);
        } catch (const qm::QmError& e) {
            transaction.reset(); // nothing of the run stays
            m_revalued = 0;
            m_totalIncrease = 0;
            fillTrio(e, ErrRetVal, ErrRetSrc, ErrRetDesc);
            status = RunFailed;
        }
    }
    // Done after success, cancel and failure alike, so the caller does not find the object on a
    // slot used by the run.
    if (db)
        db->setCurrentRecordset(0);
    m_db = nullptr;
    return status;
}

} // namespace qm::valuation

int clsReval::Start(int PortfolioID, double CngAmt, const QDateTime& SetRunTime, bool Quiet, int& ErrRetVal, QString& ErrRetSrc,
                    QString& ErrRetDesc)
{
    using namespace qm::valuation;
    return guardedRun(ErrRetVal, ErrRetSrc, ErrRetDesc,
                      [&](clsADOAccess* db, std::optional<RunProgress>& progress, std::optional<qm::TransactionGuard>& transaction) {
        int status = RunDone;
        // Called for its check alone: it raises inside the frame's try when the data access is
        // unusable, before db is first used.
        requireDataAccess(m_db, kSource);
        progress.emplace(Quiet, QStringLiteral("Revaluing selected assets..."));
        transaction.emplace(db, kSource);
        db->setCurrentRecordset(kContentsSlot);
        // Loans are never revalued; "every portfolio" means the rows that belong to one.
        if (PortfolioID > 0)
            runQuery(db,
                     QStringLiteral("SELECT * FROM tblPortfolioContents WHERE COALESCE(LoanID,0)<=0 AND PortfolioID=? "
                                    "ORDER BY RecordID"),
                     {PortfolioID}, kSource);
        else
            runQuery(db,
                     QStringLiteral("SELECT * FROM tblPortfolioContents WHERE COALESCE(LoanID,0)<=0 AND PortfolioID>0 "
                                    "ORDER BY RecordID"),
                     {}, kSource);
        // The shared pointer keeps hold of the contents while the current slot changes inside the
        // loop.
        const std::shared_ptr<clsRecordset> contents = db->RecordSetShared();
        const int count = contents->RecordCount();
        int position = 0;
        while (!contents->Eof()) {
            if (progress->cancelled()) {
                status = RunCancelled;
                break;
            }
            progress->item(++position, count);
            const int recordId = contents->Fields(QStringLiteral("RecordID")).toInt();
            const int propertyId = contents->Fields(QStringLiteral("PropertyID")).toInt();
            const int assetId = contents->Fields(QStringLiteral("AssetID")).toInt();
            db->setCurrentRecordset(kHoldingSlot);
            bool found = false;
            // A row that names both is treated as a property; the asset is not looked at.
            if (propertyId > 0 || assetId > 0) {
                if (propertyId > 0)
                    runQuery(db, QStringLiteral("SELECT * FROM tblProperties WHERE PropertyID=?"), {propertyId}, kSource);
                else
                    runQuery(db, QStringLiteral("SELECT * FROM tblAssets WHERE AssetID=?"), {assetId}, kSource);
                // Set only after a query for this row. Without the flag, a row naming nothing
                // would go on to use the holding left in the slot by an earlier row.
                found = !db->RecordSet()->Eof();
            }
            if (!found) {
                // One broken row must not stop every later run of the action.
                LogError(0, QStringLiteral("Revaluation skipped portfolio contents row %1: %2")
                                .arg(recordId)
                                .arg(propertyId > 0 ? QStringLiteral("property %1 no longer exists").arg(propertyId)
                                     : assetId > 0  ? QStringLiteral("asset %1 no longer exists").arg(assetId)
                                                    : QStringLiteral("it names no property or asset")));
            } else {
                clsRecordset* holding = db->RecordSet();
                const double v = holding->Fields(QStringLiteral("CurrentValue")).toDouble();
                // With CngAmt 0.05 a value of 200 becomes 210 and adds 10 to the total; with -0.1
                // it becomes 180 and the total drops by 20, so the total can be negative.
                const double n = newValue((1 + CngAmt) * v);
                m_totalIncrease = qm::roundHalfEven(m_totalIncrease + (n - v), 2);
                ++m_revalued;
                holding->setFields(QStringLiteral("CurrentValue"), n);
                holding->Update();
                // Read before the append below, which works on the same slot.
                const int account = holding->Fields(QStringLiteral("TransactionAccountID")).toInt();
                // The row carries the new value, not the difference, and the caller's run time as
                // its date.
                AddTransaction(account, n, SetRunTime, QString(), -1, 435, -1, 6, QString(), false, true, QString(), 0);
            }
            // Skipped rows come through here as well, so the next row always starts from the
            // contents slot.
            db->setCurrentRecordset(kContentsSlot);
            contents->MoveNext();
        }
        // A cancelled run also commits, keeping the holdings finished before the cancel.
        transaction->commit(QStringLiteral("The new values could not be saved to the data file."));
        return status;
    });
}

int clsReval::Start(int PortfolioID, double CngAmt, const QDateTime& SetRunTime, bool Quiet)
{
    // Only the status reaches this caller; the error details are dropped.
    int number = 0;
    QString source, description;
    return Start(PortfolioID, CngAmt, SetRunTime, Quiet, number, source, description);
}

int clsReval::DisplayInput(int AutoTaskID, int& ErrRetVal, QString& ErrRetSrc, QString& ErrRetDesc)
{
    Q_UNUSED(ErrRetVal)
    Q_UNUSED(ErrRetSrc)
    Q_UNUSED(ErrRetDesc)
    return DisplayInput(AutoTaskID);
}

int clsReval::DisplayInput(int AutoTaskID)
{
    frmInputRev form;
    return qm::valuation::runAutoTaskDialog(form, m_db, AutoTaskID);
}
