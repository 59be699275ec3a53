// What the job sheet shows, read from the data file: the chosen properties (or every one) in the file's order,
// each with its tasks, and the general tasks that belong to no property. Two queries, whatever the number of
// properties.
#pragma once
#include <QDate>
#include <QHash>
#include <QString>
#include <vector>

class clsADOAccess;

namespace qm::reports::todo {

inline constexpr int kCompletedStatus = 6;

struct JobTask {
    int id = 0;
    QString description;
    QDate due;          // invalid: no due date
    double completed = 0; // 0 to 100
    int priority = 0;   // 1 low, 2 normal, 3 high
};

struct JobSheetData {
    // The properties to list: id and name, in the file's order.
    std::vector<std::pair<int, QString>> properties;
    // Tasks by property id; general tasks (no property: 0, -1 or none) under 0.
    QHash<int, std::vector<JobTask>> tasks;
};

// Reads the properties (one, or all when propertyId is 0 or less) and their tasks whose status has a
// task-status name, leaving out completed ones unless showCompleted. Raises the data file's error.
JobSheetData ReadJobSheet(clsADOAccess& db, int propertyId, bool showCompleted);

// The cells of a task row.
QString DueText(const QDate& due);            // "05 Mar 2004", "[No due date]"
QString ProgressText(double completed);       // "50%"

} // namespace qm::reports::todo
