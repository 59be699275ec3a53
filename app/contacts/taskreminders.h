// The reminders of tasks that have come due: which tasks to remind now and the answer written back, each on
// a recordset slot of its own so a page's reload between two reminder windows cannot disturb the pass.
#pragma once
#include <QDateTime>
#include <QString>
#include <vector>

class clsADOAccess;

namespace qm::tasks {

// The slot the reminder pass reads and writes on; the caller's slot is given back afterwards.
inline constexpr int kReminderSlot = 3;

struct DueReminder {
    int taskId = 0;
    QDateTime when;
    QString description;
};

// Every task whose reminder is set (not 0, not Null) and not later than `now`, earliest first. False
// when the query failed (the rows are then empty).
bool LoadDueReminders(clsADOAccess& db, const QDateTime& now, std::vector<DueReminder>& rows);
// Writes the task's next reminder; an invalid `next` clears it (0). False when the write failed.
bool WriteReminder(clsADOAccess& db, int taskId, const QDateTime& next);

} // namespace qm::tasks
