// The figures of every project for one reload of the project overview: completion, budget, spend, task counts
// and dates. The task figures come from one pass over the tasks and the spend from one grouped query, read on
// slot 3 of the data-access object (the slot selected before is selected again), then looked up by ProjectID.
#pragma once
#include <QDate>
#include <QHash>
#include <QVariant>

class clsADOAccess;
class QObject;

namespace qm::planning {

// A task's length in days: 1 when Duration is empty, else Duration times its unit (days, weeks, hours,
// minutes, months, years for qualifiers 1 to 6); any other qualifier counts one day.
double taskLengthDays(const QVariant& duration, const QVariant& qualifier);

class ProjectReaders {
public:
    // Reads every figure. `projectCurrency` gives each project's currency; each paid-out amount is converted
    // from its account's currency into it through `exRate` (when there is one). Throws qm::QmError when a
    // query fails.
    void Load(clsADOAccess& db, QObject* exRate, const QHash<int, int>& projectCurrency);

    // Whole numbers, halves to even; a project with nothing to read gives 0.
    int GetProjectCompletion(int projectId) const { return m_completion.value(projectId); }
    int GetProjectBudget(int projectId) const { return m_budget.value(projectId); }
    int GetProjectSpend(int projectId) const { return m_spend.value(projectId); }
    int GetProjectTaskCount(int projectId) const { return m_taskCount.value(projectId); }
    int GetProjectTasksComplete(int projectId) const { return m_tasksComplete.value(projectId); }
    // The earliest task start and the latest task end; the zero date when there is none.
    void GetProjectDates(int projectId, QDate& start, QDate& end) const;

private:
    QHash<int, int> m_completion, m_budget, m_spend, m_taskCount, m_tasksComplete;
    QHash<int, double> m_start, m_end; // OLE dates
};

} // namespace qm::planning
