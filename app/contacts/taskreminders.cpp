// Due task reminders (see taskreminders.h).
#include "taskreminders.h"

#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "oledate.h"

namespace qm::tasks {

namespace {

// Selects the reminder slot and gives the caller's slot back on leaving.
class SlotScope {
public:
    explicit SlotScope(clsADOAccess& db)
        : m_db(db)
        , m_previous(db.CurrentRecordset())
    {
        m_db.setCurrentRecordset(kReminderSlot);
    }
    ~SlotScope() { m_db.setCurrentRecordset(m_previous); }
    SlotScope(const SlotScope&) = delete;
    SlotScope& operator=(const SlotScope&) = delete;

private:
    clsADOAccess& m_db;
    int m_previous;
};

} // namespace

bool LoadDueReminders(clsADOAccess& db, const QDateTime& now, std::vector<DueReminder>& rows)
{
    rows.clear();
    const SlotScope slot(db);
    // Null compares as unknown and never matches; 0 means no reminder. Answered reminders pile up as 0 over
    // the years, so the two ranges either side of it are read through the reminder index and 0 never is.
    if (db.RunCommand(QStringLiteral("SELECT TaskID, ReminderDateTime, Description FROM tblTasks WHERE ReminderDateTime < 0 "
                                     "UNION ALL SELECT TaskID, ReminderDateTime, Description FROM tblTasks "
                                     "WHERE ReminderDateTime > 0 AND ReminderDateTime <= ? ORDER BY 2, 1"),
                      {qm::toOleDate(now)}) != 0)
        return false;
    clsRecordset* rs = db.RecordSet();
    if (!rs)
        return false;
    for (; !rs->Eof(); rs->MoveNext()) {
        DueReminder r;
        r.taskId = rs->Fields(0).toInt();
        const QVariant when = rs->Fields(1);
        r.when = when.typeId() == QMetaType::QDateTime ? when.toDateTime() : qm::fromOleDate(when.toDouble());
        r.description = rs->Fields(2).toString();
        rows.push_back(std::move(r));
    }
    return true;
}

bool WriteReminder(clsADOAccess& db, int taskId, const QDateTime& next)
{
    const SlotScope slot(db);
    return db.RunCommand(QStringLiteral("UPDATE tblTasks SET ReminderDateTime=? WHERE TaskID=?"),
                         {next.isValid() ? qm::toOleDate(next) : 0.0, taskId}) == 0;
}

} // namespace qm::tasks
