// The task records (see taskstore.h).
#include "taskstore.h"

#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "likepattern.h"
#include "oledate.h"

#include <QStringList>

namespace qm::tasks {

namespace {

QDateTime dateOf(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return !ok || d == 0 ? QDateTime() : qm::fromOleDate(d);
}

QVariant dateValue(const QDateTime& when)
{
    return when.isValid() ? QVariant(when) : QVariant(0.0);
}

void where(QString& sql, bool& open, const QString& condition)
{
    sql += open ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ");
    sql += condition;
    open = true;
}

} // namespace

QString TaskBaseQuery(const TaskFilter& f, QVariantList& params)
{
    QString sql = QStringLiteral("SELECT tblProperties.PropertyName, tblTasks.* FROM tblTasks "
                                 "LEFT JOIN tblProperties ON tblProperties.PropertyID = tblTasks.PropertyID");
    bool open = false;
    if (f.refNum >= 1) {
        where(sql, open, QStringLiteral("tblTasks.TaskID=?"));
        params << f.refNum;
    } else if (!f.search.isEmpty()) {
        where(sql, open, QStringLiteral("tblTasks.Description LIKE ? ESCAPE '\\'"));
        params << qm::dcu::LikeContains(f.search);
    }
    if (!f.includeCompleted)
        where(sql, open, QStringLiteral("tblTasks.Status<>5 AND tblTasks.Status<>6"));
    if (!f.includeDeferred)
        where(sql, open, QStringLiteral("tblTasks.Status<>3"));
    if (f.projectId >= 0) {
        where(sql, open, QStringLiteral("tblTasks.ProjectID=?"));
        params << f.projectId;
    }
    return sql;
}

QString TaskListQuery(const TaskFilter& f, QVariantList& params)
{
    QString sql = TaskBaseQuery(f, params);
    bool open = sql.contains(QStringLiteral(" WHERE "));
    if (f.from.isValid()) {
        where(sql, open, QStringLiteral("tblTasks.DueDateTime>=?"));
        params << f.from;
    }
    if (f.to.isValid()) {
        // The whole chosen day counts: due before the next day begins.
        where(sql, open, QStringLiteral("tblTasks.DueDateTime<?"));
        params << f.to.addDays(1).startOfDay();
    }
    static const QStringList orderable = {QStringLiteral("DueDateTime"), QStringLiteral("Description"), QStringLiteral("Completed"),
                                          QStringLiteral("ReminderDateTime"), QStringLiteral("Priority"), QStringLiteral("TaskID")};
    QString order = QStringLiteral("tblTasks.DueDateTime");
    bool ascending = true;
    for (const QString& column : orderable)
        if (column.compare(f.orderBy, Qt::CaseInsensitive) == 0) {
            order = QStringLiteral("tblTasks.") + column;
            ascending = f.ascending;
        }
    if (f.orderBy.compare(QLatin1String("PropertyName"), Qt::CaseInsensitive) == 0) {
        order = QStringLiteral("tblProperties.PropertyName");
        ascending = f.ascending;
    }
    sql += QStringLiteral(" ORDER BY ") + order + (ascending ? QString() : QStringLiteral(" DESC"));
    return sql;
}

bool LoadTasks(clsADOAccess& db, const TaskFilter& filter, std::vector<TaskRow>& rows)
{
    rows.clear();
    QVariantList params;
    if (db.RunCommand(TaskListQuery(filter, params), params) != 0 || !db.RecordSet())
        return false;
    clsRecordset& rs = *db.RecordSet();
    auto col = [&rs](const char* name) { return rs.FieldIndex(QLatin1String(name)); };
    const int cId = col("TaskID"), cPriority = col("Priority"), cStatus = col("Status"), cCompleted = col("Completed"),
              cColour = col("TaskColour"), cDescription = col("Description"), cProperty = col("PropertyName"),
              cDue = col("DueDateTime"), cReminder = col("ReminderDateTime");
    const int count = rs.RecordCount();
    rows.reserve(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r) {
        auto text = [&](int c) {
            const QVariant v = c >= 0 ? rs.value(r, c) : QVariant();
            return v.isNull() ? QString() : v.toString();
        };
        auto number = [&](int c) { return c >= 0 ? rs.value(r, c).toInt() : 0; };
        TaskRow row;
        row.id = number(cId);
        row.priority = number(cPriority);
        row.status = number(cStatus);
        row.completed = number(cCompleted);
        row.colour = number(cColour);
        row.description = text(cDescription);
        row.propertyName = text(cProperty);
        row.due = dateOf(cDue >= 0 ? rs.value(r, cDue) : QVariant());
        row.reminder = dateOf(cReminder >= 0 ? rs.value(r, cReminder) : QVariant());
        rows.push_back(std::move(row));
    }
    rs.Close();
    return true;
}

int CompleteTask(clsADOAccess& db, int taskId, bool done)
{
    const QString sql = QStringLiteral("SELECT * FROM tblTasks WHERE TaskID=?");
    if (done)
        return db.UpdateField({QStringLiteral("Completed"), QStringLiteral("Status"), QStringLiteral("ReminderDateTime")},
                              {100, kStatusCompleted, 0.0}, QStringLiteral("tblTasks"), sql, {taskId});
    return db.UpdateField({QStringLiteral("Completed"), QStringLiteral("Status")}, {0, kStatusNotStarted}, QStringLiteral("tblTasks"),
                          sql, {taskId});
}

int UpdateDueAndReminder(clsADOAccess& db, int taskId, const QDateTime& reminder, const QDateTime& due, bool resetCompleted)
{
    QStringList fields = {QStringLiteral("ReminderDateTime"), QStringLiteral("DueDateTime")};
    QVariantList values = {dateValue(reminder), dateValue(due)};
    if (resetCompleted) {
        fields << QStringLiteral("Completed") << QStringLiteral("Status");
        values << 0 << kStatusNotStarted;
    }
    return db.UpdateField(fields, values, QStringLiteral("tblTasks"), QStringLiteral("SELECT * FROM tblTasks WHERE TaskID=?"), {taskId});
}

bool DeleteTaskRow(clsADOAccess& db, int taskId)
{
    return db.RunCommand(QStringLiteral("DELETE FROM tblTasks WHERE TaskID=?"), {taskId}) == 0;
}

} // namespace qm::tasks
