// The job sheet's data (see jobsheet.h).
#include "jobsheet.h"

#include "clsadoaccess.h"
#include "errorlog.h"
#include "oledate.h"
#include "reportquery.h"

#include <QLocale>

#include <algorithm>

#include <cmath>

namespace qm::reports::todo {

namespace {

// Both queries pass through here, so both hand RunQuery the same name, "ReadJobSheet"; params fill
// the question marks of the SQL in order.
clsRecordset& run(clsADOAccess& db, const QString& sql, const QVariantList& params)
{
    return qm::reports::RunQuery(db, sql, params, QStringLiteral("ReadJobSheet"));
}

// A due date is one after the data file's day 0; 0, none and earlier days are "no due date".
QDate dueDate(const QVariant& v)
{
    // A value typed as a date is checked by its OLE day number; anything else is taken as the day
    // number itself. Day 38051 gives 5 March 2004, while 0, NULL and text that is no number end as
    // an invalid date.
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
        const QDateTime when = qm::dateFromField(v);
        return when.isValid() && qm::toOleDate(when) > 0 ? when.date() : QDate();
    }
    const double day = v.isNull() ? 0.0 : v.toDouble();
    return day > 0 ? qm::oleDateToDate(day) : QDate();
}

int whole(const QVariant& v)
{
    // NULL counts as 0, which is how a task without a PropertyID reaches the general tasks.
    return v.isNull() ? 0 : v.toInt();
}

} // namespace

JobSheetData ReadJobSheet(clsADOAccess& db, int propertyId, bool showCompleted)
{
    JobSheetData data;
    const bool one = propertyId > 0;
    // The task query switches to recordset 1, so the caller's slot is kept here and put back on
    // both the normal and the failing way out.
    const int slot = db.CurrentRecordset();
    {
        clsRecordset& rs = run(db,
                               one ? QStringLiteral("SELECT PropertyName, PropertyID FROM tblProperties WHERE PropertyID=?")
                                   : QStringLiteral("SELECT PropertyName, PropertyID FROM tblProperties ORDER BY PropertyID"),
                               one ? QVariantList{propertyId} : QVariantList{});
        const int cName = rs.FieldIndex(QStringLiteral("PropertyName"));
        const int cId = rs.FieldIndex(QStringLiteral("PropertyID"));
        for (int r = 0; r < rs.RecordCount(); ++r) {
            const QVariant name = rs.value(r, cName);
            data.properties.emplace_back(whole(rs.value(r, cId)), name.isNull() ? QString() : name.toString());
        }
        rs.Close();
    }

    // A task is listed when its status has a task-status name; general tasks always come along.
    QString sql = QStringLiteral(
        "SELECT tblTasks.TaskID, tblTasks.PropertyID, tblTasks.Description, tblTasks.DueDateTime, tblTasks.Completed, "
        "tblTasks.Priority FROM tblTasks INNER JOIN lutSelectionLookup ON tblTasks.Status=lutSelectionLookup.Value "
        "WHERE lutSelectionLookup.Type=6");
    // Values must be appended in the order their question marks enter the SQL: property 7 without
    // completed tasks gives {7, 6}, the id first and then kCompletedStatus.
    QVariantList params;
    if (one) {
        sql += QStringLiteral(" AND (tblTasks.PropertyID=? OR tblTasks.PropertyID IN (0,-1) OR tblTasks.PropertyID IS NULL)");
        params << propertyId;
    }
    if (!showCompleted) {
        sql += QStringLiteral(" AND tblTasks.Status<>?");
        params << kCompletedStatus;
    }
    // Tasks are appended as they are read, so this order is also the order within each property's
    // list.
    sql += QStringLiteral(" ORDER BY tblTasks.TaskID");
    db.setCurrentRecordset(1);
    try {
        clsRecordset& rs = run(db, sql, params);
        const int cId = rs.FieldIndex(QStringLiteral("TaskID"));
        const int cProperty = rs.FieldIndex(QStringLiteral("PropertyID"));
        const int cDescription = rs.FieldIndex(QStringLiteral("Description"));
        const int cDue = rs.FieldIndex(QStringLiteral("DueDateTime"));
        const int cCompleted = rs.FieldIndex(QStringLiteral("Completed"));
        const int cPriority = rs.FieldIndex(QStringLiteral("Priority"));
        for (int r = 0; r < rs.RecordCount(); ++r) {
            JobTask task;
            task.id = whole(rs.value(r, cId));
            const QVariant description = rs.value(r, cDescription);
            task.description = description.isNull() ? QString() : description.toString();
            task.due = dueDate(rs.value(r, cDue));
            const QVariant completed = rs.value(r, cCompleted);
            task.completed = completed.isNull() ? 0.0 : completed.toDouble();
            task.priority = whole(rs.value(r, cPriority));
            // Brings -1, 0 and NULL together under key 0, the key that holds the general tasks.
            const int property = std::max(0, whole(rs.value(r, cProperty)));
            // The list for a key comes into being with its first task, so a property without tasks
            // has no key at all, and readers must allow for that.
            data.tasks[property].push_back(std::move(task));
        }
        rs.Close();
    } catch (...) {
        // The slot is restored before the error travels on, so a failed read does not leave the
        // caller on recordset 1.
        db.setCurrentRecordset(slot);
        throw;
    }
    db.setCurrentRecordset(slot);
    return data;
}

QString DueText(const QDate& due)
{
    return due.isValid() ? QLocale().toString(due, QStringLiteral("dd MMM yyyy")) : QStringLiteral("[No due date]");
}

QString ProgressText(double completed)
{
    // Rounds to the nearest whole percent, halves away from zero: 49.5 becomes "50%".
    return QString::number(std::lround(completed)) + QLatin1Char('%');
}

} // namespace qm::reports::todo
