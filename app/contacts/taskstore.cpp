// The task records (see taskstore.h).
#include "taskstore.h"

#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "likepattern.h"
#include "oledate.h"

#include <QStringList>

#include <algorithm>

namespace qm::tasks {

namespace {

// Turns a date into the value the task table stores: a valid one is bound as it is, an invalid one
// becomes 0, which the readers in this file take as no date, just like Null.
QVariant dateValue(const QDateTime& when)
{
    return when.isValid() ? QVariant(when) : QVariant(0.0);
}

// Appends one condition to the query. `open` tells whether a WHERE is already there and is set for
// the next call, so conditions can come in any combination. TaskID 12 with completed tasks hidden
// gives " WHERE tblTasks.TaskID=?", then " AND tblTasks.Status<>5 AND tblTasks.Status<>6". The
// condition goes in without brackets, so one holding an OR must bring its own.
void where(QString& sql, bool& open, const QString& condition)
{
    sql += open ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ");
    sql += condition;
    open = true;
}

} // namespace

// Each condition with a placeholder adds its value to `params` straight away, because the values
// are bound by position. A condition moved without its value would bind the wrong one. `params` is
// appended to, not cleared, so the caller passes an empty list.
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
    // 0 is a real filter value here; only a negative number leaves the project open.
    if (f.projectId >= 0) {
        where(sql, open, QStringLiteral("tblTasks.ProjectID=?"));
        params << f.projectId;
    }
    // Joined to the other conditions by AND, so a task that the page's filters hide yields no row
    // even when asked for by number.
    if (f.onlyTask >= 1) {
        where(sql, open, QStringLiteral("tblTasks.TaskID=?"));
        params << f.onlyTask;
    }
    return sql;
}

QString TaskListQuery(const TaskFilter& f, QVariantList& params)
{
    QString sql = TaskBaseQuery(f, params);
    // The base text has no WHERE of its own and the search text is a bound value, so finding the
    // word means that a condition was added.
    bool open = sql.contains(QStringLiteral(" WHERE "));
    if (f.from.isValid()) {
        where(sql, open, QStringLiteral("tblTasks.DueDateTime>=?"));
        params << f.from;
    }
    if (f.to.isValid()) {
        // The whole chosen day counts: due before the next day begins.
        where(sql, open, QStringLiteral("tblTasks.DueDateTime<?"));
        // With `to` at 14 March the bound is the start of 15 March, so a task due on the 14th at
        // 23:59 is still listed. A Null due date fails this comparison, as it does the lower
        // bound.
        params << f.to.addDays(1).startOfDay();
    }
    static const QStringList orderable = {QStringLiteral("DueDateTime"), QStringLiteral("Description"), QStringLiteral("Completed"),
                                          QStringLiteral("ReminderDateTime"), QStringLiteral("Priority"), QStringLiteral("TaskID")};
    QString order = QStringLiteral("tblTasks.DueDateTime");
    bool ascending = true;
    // A column name cannot be bound, so the text put into the query comes from the fixed list and
    // not from the filter. A name that matches nothing leaves the due date, ascending, even when
    // the filter asks for descending.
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

namespace {

// The columns of the list's query that the rows read.
struct TaskColumns {
    int id, priority, status, completed, colour, description, property, due, reminder;
    // Looks the positions up by name once per result, so that reading thousands of rows needs no
    // search by name. A negative position is read by taskRow as a column that is not there.
    explicit TaskColumns(const clsRecordset& rs)
    {
        auto col = [&rs](const char* name) { return rs.FieldIndex(QLatin1String(name)); };
        id = col("TaskID");
        priority = col("Priority");
        status = col("Status");
        completed = col("Completed");
        colour = col("TaskColour");
        description = col("Description");
        property = col("PropertyName");
        due = col("DueDateTime");
        reminder = col("ReminderDateTime");
    }
};

// Splits a stored date into a number and a Null mark. The field may arrive as a date and time or
// as a plain number; both end as an OLE date, so rows compare alike whichever form came.
void storedDate(const QVariant& v, double& value, bool& isNull)
{
    isNull = !v.isValid() || v.isNull();
    value = isNull ? 0 : v.typeId() == QMetaType::QDateTime ? qm::toOleDate(v.toDateTime()) : v.toDouble();
}

// A column missing from the result gives empty text, 0 or a Null date instead of a read at a
// negative position.
TaskRow taskRow(const clsRecordset& rs, const TaskColumns& c, int r)
{
    auto text = [&](int column) {
        const QVariant v = column >= 0 ? rs.value(r, column) : QVariant();
        return v.isNull() ? QString() : v.toString();
    };
    auto number = [&](int column) { return column >= 0 ? rs.value(r, column).toInt() : 0; };
    TaskRow row;
    row.id = number(c.id);
    row.priority = number(c.priority);
    row.status = number(c.status);
    row.completed = number(c.completed);
    row.colour = number(c.colour);
    row.description = text(c.description);
    row.propertyName = text(c.property);
    const QVariant due = c.due >= 0 ? rs.value(r, c.due) : QVariant();
    const QVariant reminder = c.reminder >= 0 ? rs.value(r, c.reminder) : QVariant();
    storedDate(due, row.dueValue, row.dueNull);
    storedDate(reminder, row.reminderValue, row.reminderNull);
    return row;
}

// The data file's NOCASE order: letters A to Z fold to lower case, everything else compares as it is.
int compareNoCase(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a.at(i).unicode();
        char16_t y = b.at(i).unicode();
        if (x >= u'A' && x <= u'Z')
            x = char16_t(x - u'A' + u'a');
        if (y >= u'A' && y <= u'Z')
            y = char16_t(y - u'A' + u'a');
        // The first differing character decides: "Flat 10" comes before "flat 2", because '1' is
        // less than '2'.
        if (x != y)
            return x < y ? -1 : 1;
    }
    // One text is the start of the other, so the shorter goes first: "Boiler" before "boiler
    // check".
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// Null sorts before every number, 0 included, and two Nulls are equal.
int compareStored(bool aNull, double a, bool bNull, double b)
{
    if (aNull || bNull)
        return aNull == bNull ? 0 : aNull ? -1 : 1;
    return a == b ? 0 : a < b ? -1 : 1;
}

template <typename T>
int compareValues(const T& a, const T& b)
{
    return a == b ? 0 : a < b ? -1 : 1;
}

} // namespace

QDateTime TaskRow::due() const
{
    return dueNull || dueValue == 0 ? QDateTime() : qm::fromOleDate(dueValue);
}

QDateTime TaskRow::reminder() const
{
    return reminderNull || reminderValue == 0 ? QDateTime() : qm::fromOleDate(reminderValue);
}

QDate TaskRow::dueDay() const
{
    return dueNull ? QDate() : qm::oleDateToDate(dueValue);
}

// The rows are emptied first, so a failed query leaves none from an earlier load.
bool LoadTasks(clsADOAccess& db, const TaskFilter& filter, std::vector<TaskRow>& rows)
{
    rows.clear();
    QVariantList params;
    if (db.RunCommand(TaskListQuery(filter, params), params) != 0 || !db.RecordSet())
        return false;
    clsRecordset& rs = *db.RecordSet();
    const TaskColumns columns(rs);
    const int count = rs.RecordCount();
    rows.reserve(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r)
        rows.push_back(taskRow(rs, columns, r));
    rs.Close();
    return true;
}

bool LoadTaskRow(clsADOAccess& db, const TaskFilter& filter, int taskId, TaskRow& row, bool& found)
{
    found = false;
    // Works on a copy of the filter, so the caller's stays as it was. `row` is written only when
    // the task is found.
    TaskFilter one = filter;
    one.onlyTask = taskId;
    QVariantList params;
    if (db.RunCommand(TaskListQuery(one, params), params) != 0 || !db.RecordSet())
        return false;
    clsRecordset& rs = *db.RecordSet();
    if (rs.RecordCount() > 0) {
        row = taskRow(rs, TaskColumns(rs), 0);
        found = true;
    }
    rs.Close();
    return true;
}

// Keep the names, their matching and the fallback in step with TaskListQuery, or a row placed by
// this comparison lands elsewhere than a reload would put it.
bool TaskListBefore(const TaskFilter& f, const TaskRow& a, const TaskRow& b)
{
    // The same choice of column and direction as TaskListQuery.
    static const QStringList orderable = {QStringLiteral("DueDateTime"), QStringLiteral("Description"), QStringLiteral("Completed"),
                                          QStringLiteral("ReminderDateTime"), QStringLiteral("Priority"), QStringLiteral("TaskID"),
                                          QStringLiteral("PropertyName")};
    int column = 0;
    bool ascending = true;
    for (int i = 0; i < orderable.size(); ++i)
        if (orderable[i].compare(f.orderBy, Qt::CaseInsensitive) == 0) {
            column = i;
            ascending = f.ascending;
        }
    int c = 0;
    switch (column) {
    case 0: c = compareStored(a.dueNull, a.dueValue, b.dueNull, b.dueValue); break;
    case 1: c = compareNoCase(a.description, b.description); break;
    case 2: c = compareValues(a.completed, b.completed); break;
    case 3: c = compareStored(a.reminderNull, a.reminderValue, b.reminderNull, b.reminderValue); break;
    case 4: c = compareValues(a.priority, b.priority); break;
    case 5: c = compareValues(a.id, b.id); break;
    default: c = compareNoCase(a.propertyName, b.propertyName); break;
    }
    // Equal values give false both ways round, descending too, which a sort's comparison requires;
    // negating the ascending result would break that.
    return ascending ? c < 0 : c > 0;
}

int CompleteTask(clsADOAccess& db, int taskId, bool done)
{
    const QString sql = QStringLiteral("SELECT * FROM tblTasks WHERE TaskID=?");
    if (done)
        return db.UpdateField({QStringLiteral("Completed"), QStringLiteral("Status"), QStringLiteral("ReminderDateTime")},
                              {100, kStatusCompleted, 0.0}, QStringLiteral("tblTasks"), sql, {taskId});
    // Clearing the tick leaves the reminder field alone, so a reminder removed by ticking does not
    // come back.
    return db.UpdateField({QStringLiteral("Completed"), QStringLiteral("Status")}, {0, kStatusNotStarted}, QStringLiteral("tblTasks"),
                          sql, {taskId});
}

int UpdateDueAndReminder(clsADOAccess& db, int taskId, const QDateTime& reminder, const QDateTime& due, bool resetCompleted)
{
    // Fields and values pair up by position, so whatever is added to one list must be added to the
    // other in the same order.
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
