// The tasks, works and quotes of the data file (tblTasks) as the task page and other sections use them: the
// list's query under the page's filters, the rows it shows, completing a task from its tick box, moving a
// task's dates for another section and deleting a task.
//
// Search text, task numbers and dates are bound parameters; the order comes from a fixed set of names.
#pragma once
#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <vector>

class clsADOAccess;

namespace qm::tasks {

// Status codes the page relies on.
inline constexpr int kStatusNotStarted = 1;
inline constexpr int kStatusDeferred = 3;
inline constexpr int kStatusCancelled = 5;
inline constexpr int kStatusCompleted = 6;

struct TaskFilter {
    int refNum = 0;                 // a TaskID; 1 or more replaces the search
    QString search;                 // a part of the description
    bool includeCompleted = false;
    bool includeDeferred = true;
    int projectId = -1;             // -1: every project
    QDateTime from;                 // invalid: no lower bound
    QDate to;                       // invalid: no upper bound; the whole day counts
    QString orderBy;                // a tblTasks column (DueDateTime, Description, ...); empty: by due date
    bool ascending = true;
    int onlyTask = 0;               // 1 or more: that task alone, when it passes the other filters
};

struct TaskRow {
    int id = 0;
    int priority = 0;
    int status = 0;
    int completed = 0;
    int colour = 0;
    QString description;
    QString propertyName;
    // The stored dates (OLE dates) as the list's order compares them (Null comes before every number).
    double dueValue = 0;
    bool dueNull = true;
    double reminderValue = 0;
    bool reminderNull = true;
    // The dates in the local zone (invalid: none, Null or 0), made only when asked for: a date and time in
    // the local zone costs a zone look-up, and a list holds thousands of rows.
    QDateTime due() const;
    QDateTime reminder() const;
    QDate dueDay() const; // the day of due(), read without the local zone
};

// The task query of the filters that every view shares (search, completed, deferred, project).
QString TaskBaseQuery(const TaskFilter& filter, QVariantList& params);
// The list's query: the base query, the due-date window and the order.
QString TaskListQuery(const TaskFilter& filter, QVariantList& params);
bool LoadTasks(clsADOAccess& db, const TaskFilter& filter, std::vector<TaskRow>& rows);
// The list's row of one task under the filters: true when the query ran, with `found` telling whether the
// task passes the filters (and `row` holding it then).
bool LoadTaskRow(clsADOAccess& db, const TaskFilter& filter, int taskId, TaskRow& row, bool& found);
// True when the list's query puts `a` before `b` (its ORDER BY, as the data file compares the values).
bool TaskListBefore(const TaskFilter& filter, const TaskRow& a, const TaskRow& b);

// Ticked: Completed 100, Status 6 and no reminder; cleared: Completed 0, Status 1. 0 written, 1 not.
int CompleteTask(clsADOAccess& db, int taskId, bool done);
// The reminder and due dates of a task (and, with resetCompleted, Completed 0 and Status 1). 0 written, 1
// not written (no such task).
int UpdateDueAndReminder(clsADOAccess& db, int taskId, const QDateTime& reminder, const QDateTime& due, bool resetCompleted);
bool DeleteTaskRow(clsADOAccess& db, int taskId);

} // namespace qm::tasks
