// The figures of all the projects of a reload: one pass over the tasks, one grouped query for the spend.
#include "projectreaders.h"

#include <cmath>

#include "accounts.h"
#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "convert/conversions.h"
#include "errorlog.h"
#include "oledate.h"
#include "projectline.h"

namespace qm::planning {

namespace {

// Turns the task rows and the grouped payments of the database into numbers per project, which the
// lookups then take from hash tables by project number. Load gathers the raw task sums first,
// rounds them into the tables, and then turns to the spend. Both queries and the currency lookups
// share recordset slot 3, so one set of rows must be read to its end before the next statement
// runs there. A null number reads as 0 here, so rows without a project collect under project 0.
int idOf(const QVariant& v)
{
    return v.isNull() ? 0 : v.toInt();
}

// Runs `sql` on slot 3 and hands each row to `row`; the slot selected before is selected again.
template <typename RowFn>
void readRows(clsADOAccess& db, const QString& sql, RowFn row)
{
    // The selected slot is noted before the switch so that it can be put back on all three ways
    // out: a failed query, an exception from the row callback and the normal end.
    const int previous = db.CurrentRecordset();
    db.setCurrentRecordset(3);
    const int status = db.RunCommand(sql);
    if (status != 0) {
        // Going back to a valid slot does not touch the current error, so the description read
        // next is still that of the failed query.
        db.setCurrentRecordset(previous);
        const QString why = CurrentError().description;
        qm::RaiseError(status, why.isEmpty() ? QStringLiteral("The projects could not be read.") : why,
                       QStringLiteral("TaskLineViewer"));
    }
    // This pointer is the recordset of slot 3 itself. The callback must not run another statement
    // on that slot, since Execute closes the slot's recordset before refilling it.
    clsRecordset* rs = db.RecordSet();
    try {
        while (!rs->Eof()) {
            row(*rs);
            rs->MoveNext();
        }
    } catch (...) {
        db.setCurrentRecordset(previous);
        throw;
    }
    db.setCurrentRecordset(previous);
}

} // namespace

double taskLengthDays(const QVariant& duration, const QVariant& qualifier)
{
    if (duration.isNull() || !duration.isValid())
        return 1;
    const double amount = duration.toDouble();
    // A null qualifier becomes 0 and so takes the default branch: one day, whatever the amount.
    // For example, 2 with qualifier 2 gives 14 and 12 with qualifier 3 gives 0.5.
    switch (qualifier.isNull() ? 0 : qualifier.toInt()) {
    case 1: return amount;
    case 2: return amount * 7;
    case 3: return amount / 24;
    // The factor is slightly under 1/1440, so 1440 minutes give 0.99936 days, which the rounding
    // in Load makes 1.
    case 4: return amount * 0.000694;
    case 5: return amount * 30.4166;
    case 6: return amount * 365;
    default: return 1;
    }
}

void ProjectReaders::Load(clsADOAccess& db, QObject* exRate, const QHash<int, int>& projectCurrency)
{
    // The task figures of every project in one pass over the tasks (as Avg, Sum and Count would give them:
    // empty values are left out).
    struct TaskFigures {
        double completedSum = 0;
        // Counts the tasks that have a Completed value, so an empty one does not pull the mean
        // down: 50, empty and 100 give 75.
        int completedCount = 0;
        double costSum = 0;
        bool hasCost = false;
        int tasks = 0;
        int complete = 0;
    };
    QHash<int, TaskFigures> figures;
    m_start.clear();
    m_end.clear();
    readRows(db,
             QStringLiteral("SELECT ProjectID, Completed, EstimatedCost, Status, StartDateTime, Duration, DurationQualifier "
                            "FROM tblTasks"),
             [&](clsRecordset& rs) {
                 const int project = idOf(rs.Fields(0));
                 TaskFigures& f = figures[project];
                 ++f.tasks;
                 const QVariant completed = rs.Fields(1);
                 if (!completed.isNull() && completed.isValid()) {
                     f.completedSum += completed.toDouble();
                     ++f.completedCount;
                 }
                 const QVariant cost = rs.Fields(2);
                 if (!cost.isNull() && cost.isValid()) {
                     f.costSum += cost.toDouble();
                     f.hasCost = true;
                 }
                 const QVariant status = rs.Fields(3);
                 if (!status.isNull() && status.toInt() == 6)
                     ++f.complete;
                 // Dates: the earliest start above zero, and the latest end of start plus length.
                 const QVariant start = rs.Fields(4);
                 // An empty start becomes 0, which stands for no date in the rest of this
                 // callback.
                 const double startValue = start.isNull() || !start.isValid() ? 0.0 : start.toDouble();
                 if (startValue > 0 && (!m_start.contains(project) || startValue < m_start.value(project)))
                     m_start.insert(project, startValue);
                 double end = 0;
                 if (startValue != 0) {
                     // The length is rounded to whole days before it is added, halves to even: 12
                     // hours add 0 days and 36 hours (1.5) add 2. The time of day in the start is
                     // kept.
                     const double days = qm::roundHalfEven(taskLengthDays(rs.Fields(5), rs.Fields(6)), 0);
                     end = startValue + days;
                 }
                 // An undated task takes part with 0, so a project with nothing but undated tasks
                 // stores 0, which GetProjectDates shows as the zero date.
                 if (!m_end.contains(project) || end > m_end.value(project))
                     m_end.insert(project, end);
             });
    m_completion.clear();
    m_budget.clear();
    m_taskCount.clear();
    m_tasksComplete.clear();
    for (auto it = figures.cbegin(); it != figures.cend(); ++it) {
        const TaskFigures& f = it.value();
        // The count is tested first to avoid a division by zero. A mean of 32.5 gives 32, one of
        // 33.5 gives 34.
        m_completion.insert(it.key(), f.completedCount > 0 ? int(qm::roundHalfEven(f.completedSum / f.completedCount, 0)) : 0);
        m_budget.insert(it.key(), f.hasCost ? int(qm::roundHalfEven(f.costSum, 0)) : 0);
        m_taskCount.insert(it.key(), f.tasks);
        if (f.complete > 0)
            m_tasksComplete.insert(it.key(), f.complete);
    }
    // Spend: paid-out amounts per project and account, each account's sum converted from the account's
    // currency into the project's before they are added up.
    struct AccountSum {
        int project;
        int account;
        double amount;
    };
    // The sums are copied out before any conversion, because the currency lookup below runs with
    // slot 3 selected and could close the rows still being read.
    QList<AccountSum> sums;
    readRows(db,
             QStringLiteral("SELECT ProjectID, AccountID, Sum(Amount) AS SumOfAmount FROM tblTransactions "
                            "WHERE Type=3 AND ProjectID>0 GROUP BY ProjectID, AccountID"),
             [&](clsRecordset& rs) {
                 const QVariant amount = rs.Fields(QStringLiteral("SumOfAmount"));
                 sums.append({idOf(rs.Fields(QStringLiteral("ProjectID"))), idOf(rs.Fields(QStringLiteral("AccountID"))),
                              amount.isNull() ? 0.0 : amount.toDouble()});
             });
    auto* rates = qobject_cast<clsExchangeRates*>(exRate);
    QHash<int, int> accountCurrency;
    QHash<int, double> spend;
    for (const AccountSum& s : sums) {
        double amount = s.amount;
        // A project missing from the map gives 0, and its amounts are then added unconverted.
        const int target = projectCurrency.value(s.project);
        if (rates && target > 0 && s.account > 0) {
            try {
                // The currency is looked up once per account, and a 0 from a failed lookup is
                // remembered as well.
                if (!accountCurrency.contains(s.account)) {
                    const int previous = db.CurrentRecordset();
                    db.setCurrentRecordset(3);
                    int currency = 0;
                    try {
                        currency = GetAccountCurrency(db, s.account);
                    } catch (const qm::QmError&) {
                        currency = 0; // an account without an owner: its amounts count as they stand
                    }
                    db.setCurrentRecordset(previous);
                    accountCurrency.insert(s.account, currency);
                }
                const int from = accountCurrency.value(s.account);
                if (from > 0)
                    amount = rates->ConvertToCurrency(amount, from, target);
            } catch (const qm::QmError& e) {
                // The assignment did not take place when the conversion threw, so the account's
                // own amount is still added below.
                LogError(e.number(), QStringLiteral("Project spend not converted: ") + e.description());
            }
        }
        spend[s.project] += amount;
    }
    m_spend.clear();
    // Rounding waits until the accounts are added up: 10.4 and 10.4 give 21, where rounding them
    // singly would give 20.
    for (auto it = spend.cbegin(); it != spend.cend(); ++it)
        m_spend.insert(it.key(), int(qm::roundHalfEven(it.value(), 0)));
}

void ProjectReaders::GetProjectDates(int projectId, QDate& start, QDate& end) const
{
    auto toDay = [](double ole) {
        // Zero is tested before the conversion because 0 is a real OLE date, 30 December 1899. A
        // project without tasks also arrives here as 0.
        const QDate day = ole == 0 ? QDate() : qm::oleDateToDate(ole);
        return day.isValid() ? day : kZeroDate;
    };
    start = toDay(m_start.value(projectId));
    end = toDay(m_end.value(projectId));
}

} // namespace qm::planning
