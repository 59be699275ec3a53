// Revaluation by portfolio ("qm_invdep.clsReval"): raises or lowers the current value of every property and
// asset of one portfolio (or of every portfolio) by one percentage and records each new value as a valuation
// row of the holding's account. DisplayInput opens the settings dialog of a revaluation action.
//
// The run conventions are those of clsInvDep (status 0, 1 or 4, the error trio, the quiet flag, DBAccess
// released at the end, halves rounded to the even cent, never below 0). The run works on the data-access
// object's slots 3 (the portfolio contents) and 4 (the holding and its new row) and leaves it on slot 0.
#pragma once
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class clsADOAccess;

namespace qm {
class TransactionGuard;
}

namespace qm::valuation {

class RunProgress;

// What both revaluation runs offer their callers: the counters of the last run, the data-access object and
// the row writer.
class RevaluationRun : public QObject {
    Q_OBJECT
    Q_PROPERTY(int ItemsRevalued READ ItemsRevalued WRITE setItemsRevalued)
    Q_PROPERTY(double TotalValueIncrease READ TotalValueIncrease)
    Q_PROPERTY(QObject* DBAccess READ DBAccess WRITE setDBAccess)

public:
    int ItemsRevalued() const { return m_revalued; }
    void setItemsRevalued(int v) { m_revalued = v; }
    double TotalValueIncrease() const { return m_totalIncrease; }
    QObject* DBAccess() const { return m_db; }
    void setDBAccess(QObject* db) { m_db = db; }

    // Appends one tblTransactions row on DBAccess (its current slot). Returns 0; a failure is raised
    // (qm::QmError) to the caller. SuppressNotifications and InvoiceNumber have no effect.
    Q_INVOKABLE int AddTransaction(int TransAccID, double Amount, const QDateTime& TransDate, const QString& SubAcc, int CpartyID,
                                   int CatID, int SubcatID, int Direction, const QString& Notes, bool InfOnly = false,
                                   bool SuppressNotifications = false, const QString& InvoiceNumber = QString(), int SplitID = 0);

protected:
    RevaluationRun(const QString& source, QObject* parent) : QObject(parent), m_source(source) {}

    // The frame of one run: one run at a time (a refused run fills the trio and fails), then `body` with the
    // data-access object (null when none was handed in: the body checks first), the run's progress window and
    // its transaction, both made by the body. A raised error undoes the transaction, clears the counters, fills
    // the trio and fails the run. The data-access object is left on slot 0 and released. Returns the body's
    // status (RunDone, RunFailed or RunCancelled).
    using RunBody = std::function<int(clsADOAccess* db, std::optional<RunProgress>& progress,
                                      std::optional<qm::TransactionGuard>& transaction)>;
    int guardedRun(int& ErrRetVal, QString& ErrRetSrc, QString& ErrRetDesc, const RunBody& body);

    const QString m_source;
    QPointer<QObject> m_db;
    int m_revalued = 0;
    double m_totalIncrease = 0;
};

} // namespace qm::valuation

class clsReval : public qm::valuation::RevaluationRun {
    Q_OBJECT

public:
    explicit clsReval(QObject* parent = nullptr) : RevaluationRun(QStringLiteral("clsReval"), parent) {}

    // PortfolioID 0 or below: the members of every portfolio. CngAmt 0.05 raises by 5 %, -0.1 lowers by 10 %.
    Q_INVOKABLE int Start(int PortfolioID, double CngAmt, const QDateTime& SetRunTime, bool Quiet, int& ErrRetVal,
                          QString& ErrRetSrc, QString& ErrRetDesc);
    Q_INVOKABLE int Start(int PortfolioID, double CngAmt, const QDateTime& SetRunTime, bool Quiet = false);

    Q_INVOKABLE int DisplayInput(int AutoTaskID, int& ErrRetVal, QString& ErrRetSrc, QString& ErrRetDesc);
    Q_INVOKABLE int DisplayInput(int AutoTaskID = 0);
};

namespace qm::valuation {

// Appends one tblTransactions row through AddRecord on db's current slot; raises when the row is refused.
void AppendTransaction(clsADOAccess* db, int TransAccID, double Amount, const QDateTime& TransDate, const QString& SubAcc,
                       int CpartyID, int CatID, int SubcatID, int Direction, const QString& Notes, bool InfOnly, int SplitID);
// The valuation row of a holding: type 6 in category 435, counterparty and sub-category -1, no sub-account.
void AddValuationRow(clsADOAccess* db, int accountId, double value, const QDateTime& when);

} // namespace qm::valuation
