// Inventory depreciation (see clsinvdep.h).
#include "clsinvdep.h"

#include <cmath>
#include <optional>

#include "clsadoaccess.h"
#include "convert/conversions.h"
#include "factory.h"
#include "frminputdep.h"
#include "transactionguard.h"
#include "valuationrun.h"

// Lowers the stored value of inventory items in one pass over tblInventory, by a yearly rate or
// amount cut down to the share of a single run. The longest Start does the work and the shorter
// ones forward to it. It takes the run lock, opens a transaction, reads the rows worth more than
// 0, writes each changed value and commits; a raised qm::QmError undoes the run and comes back as
// a status and the error trio. The counters build up in the object and are not reset at the start,
// so a second run on the same object would add to them.
QM_REGISTER_COMPONENT("qm_invdep.clsInvDep", clsInvDep)

namespace {

const QString kSource = QStringLiteral("clsInvDep");
constexpr int kRuleNone = 1;
constexpr int kRuleRate = 2;
constexpr int kRuleAmount = 3;

// The share of the value a run keeps when the yearly rate `rate` is spread over `periods` runs.
double keptPerRun(double rate, int periods)
{
    const double keptPerYear = 1 - rate;
    if (periods == 1)
        return keptPerYear;
    // The root makes the runs of a year multiply back to the yearly share: rate 0.19 over 2 runs
    // keeps 0.81 a year and 0.9 a run, and 0.9 * 0.9 = 0.81. A rate of 1 or more gives 0 here,
    // since a fractional power of a negative number is NaN.
    return keptPerYear <= 0 ? 0.0 : std::pow(keptPerYear, 1.0 / periods);
}

} // namespace

int clsInvDep::Start(int PropertyID, bool OverrideSettings, int OvrDepType, double OvrDepAmt, bool Quiet, int& ErrRetVal,
                     QString& ErrRetSrc, QString& ErrRetDesc, int PeriodsPerYear)
{
    using namespace qm::valuation;
    // An override that changes nothing: no window, no read, no write.
    if (OverrideSettings && (OvrDepType == kRuleNone || OvrDepAmt == 0))
        return RunDone;
    // Held until the function returns, so it outlasts the transaction and the progress window.
    RunLock lock;
    if (!lock.acquired()) {
        ErrRetVal = 10;
        ErrRetSrc = kSource;
        ErrRetDesc = RunLock::busyText();
        return RunFailed;
    }
    // Keeps both the root in keptPerRun and the division of a yearly amount away from a zero or
    // negative divisor.
    const int periods = PeriodsPerYear < 1 ? 1 : PeriodsPerYear;
    int status = RunDone;
    {
        // Both live outside the try so that the catch can still reach the transaction, and inside
        // this block so that they end before m_db is released.
        std::optional<RunProgress> progress;
        std::optional<qm::TransactionGuard> transaction;
        try {
            clsADOAccess* db = requireDataAccess(m_db, kSource);
            progress.emplace(Quiet, QStringLiteral("Depreciating inventory..."));
            transaction.emplace(db, kSource);
            if (PropertyID > 0)
                runQuery(db, QStringLiteral("SELECT * FROM tblInventory WHERE Value>0 AND PropertyID=? ORDER BY InventoryID"),
                         {PropertyID}, kSource);
            else
                runQuery(db, QStringLiteral("SELECT * FROM tblInventory WHERE Value>0 ORDER BY InventoryID"), {}, kSource);
            clsRecordset* rs = db->RecordSet();
            const int count = rs->RecordCount();
            const int valueField = rs->FieldIndex(QStringLiteral("Value"));
            const int typeField = rs->FieldIndex(QStringLiteral("DepreciationType"));
            const int figureField = rs->FieldIndex(QStringLiteral("Depreciator"));
            int position = 0;
            while (!rs->Eof()) {
                // Cancel is seen during a progress update; the item then shown is still finished.
                if (progress->cancelled()) {
                    status = RunCancelled;
                    break;
                }
                progress->item(++position, count);
                const double v = rs->Fields(valueField).toDouble();
                // An override replaces the item's rule and its figure together; the two are never
                // mixed.
                const int rule = OverrideSettings ? OvrDepType : rs->Fields(typeField).toInt();
                const double figure = OverrideSettings ? OvrDepAmt : rs->Fields(figureField).toDouble();
                double n = v;
                if (rule == kRuleRate || rule == kRuleAmount) {
                    // An amount of 120 a year over 12 runs takes 10, so 100 becomes 90. Items with
                    // any other rule keep n equal to v and are not counted.
                    n = newValue(rule == kRuleRate ? keptPerRun(figure, periods) * v : v - figure / periods);
                    ++m_depreciated;
                    m_totalDepreciated = qm::roundHalfEven(m_totalDepreciated + (v - n), 2);
                }
                // The query leaves out items already at 0, so this counts only those that this run
                // brought there.
                if (n == 0)
                    ++m_reducedToZero;
                if (n != v)
                    rs->setFields(valueField, n);
                rs->MoveNext(); // saves the changed row
            }
            // Reached after a cancel too, which is how the items already done are kept.
            transaction->commit(QStringLiteral("The new values of the inventory items could not be saved to the data file."));
            if (status == RunDone)
                m_itemToBeRefreshed = QStringLiteral("Inventory");
        } catch (const qm::QmError& e) {
            transaction.reset(); // nothing of the run stays
            m_depreciated = 0;
            m_reducedToZero = 0;
            m_totalDepreciated = 0;
            fillTrio(e, ErrRetVal, ErrRetSrc, ErrRetDesc);
            m_itemToBeRefreshed = QStringLiteral("Inventory");
            status = RunFailed;
        }
    }
    m_db = nullptr;
    return status;
}

int clsInvDep::Start(int PropertyID, bool OverrideSettings, int OvrDepType, double OvrDepAmt, bool Quiet, int& ErrRetVal,
                     QString& ErrRetSrc, QString& ErrRetDesc)
{
    // One run a year: each call takes the full yearly figure.
    return Start(PropertyID, OverrideSettings, OvrDepType, OvrDepAmt, Quiet, ErrRetVal, ErrRetSrc, ErrRetDesc, 1);
}

int clsInvDep::Start(int PropertyID, bool OverrideSettings, int OvrDepType, double OvrDepAmt, bool Quiet, int PeriodsPerYear)
{
    // The error details end in these locals; this caller learns only the status.
    int number = 0;
    QString source, description;
    return Start(PropertyID, OverrideSettings, OvrDepType, OvrDepAmt, Quiet, number, source, description, PeriodsPerYear);
}

int clsInvDep::DisplayInput(int AutoTaskID, int& ErrRetVal, QString& ErrRetSrc, QString& ErrRetDesc)
{
    Q_UNUSED(ErrRetVal)
    Q_UNUSED(ErrRetSrc)
    Q_UNUSED(ErrRetDesc)
    frmInputDep form;
    return qm::valuation::runAutoTaskDialog(form, m_db, AutoTaskID);
}

int clsInvDep::DisplayInput(int AutoTaskID)
{
    frmInputDep form;
    return qm::valuation::runAutoTaskDialog(form, m_db, AutoTaskID);
}
