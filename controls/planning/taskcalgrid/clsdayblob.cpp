// The model of one calendar day: its query and its state.
#include "clsdayblob.h"

#include <QWidget>

#include "calblob.h"
#include "clock.h"
#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "errorlog.h"
#include "oledate.h"

namespace qm::planning {

// Turns the host's query into rows and the rows into the text of a day cell. DayQuery supplies the
// statement and its values, runDayQuery runs it, itemLine formats the current row, and ShowRows
// joins the lines for the control. RefreshData takes this path for a single day, while a caller
// that has read a longer span can hand ShowRows the row positions directly. RefreshDisplay reads
// no rows; it needs the date, displayed month and edges set beforehand.
QString DayQuery::text() const
{
    QString sql = sqlCall;
    // The host's text decides the joining word; its values are bound, so they cannot change it.
    sql += sqlCall.contains(QLatin1String("WHERE"), Qt::CaseInsensitive) ? QStringLiteral(" AND ")
                                                                          : QStringLiteral(" WHERE ");
    // The upper bound is exclusive so that times of day count: 45000.75 lies within 45000 to
    // 45001.
    sql += dateField + QStringLiteral(" >= ? AND ") + dateField + QStringLiteral(" < ?");
    return sql;
}

QVariantList DayQuery::boundValues(const QDate& first, const QDate& end) const
{
    QVariantList values = params;
    // The two placeholders for the dates stand last in the statement, so their values must come
    // last too.
    values << qm::toOleDate(first) << qm::toOleDate(end);
    return values;
}

QStringList DayQuery::displayColumns() const
{
    QStringList columns;
    // Splitting an empty text would give one empty column name, which itemLine would then look up.
    if (displayField.isEmpty())
        return columns;
    for (const QString& part : displayField.split(QLatin1Char(',')))
        columns << part.trimmed();
    return columns;
}

QString itemLine(const clsRecordset& rs, const QStringList& displayColumns, const QString& currencyField,
                 QObject* exRate)
{
    QString line;
    for (const QString& column : displayColumns) {
        const QVariant value = rs.Fields(column);
        if (!value.isNull())
            line += value.toString();
        line += QLatin1Char(' ');
    }
    if (!currencyField.isEmpty()) {
        const double amount = rs.Fields(currencyField).toDouble();
        const int currency = rs.Fields(QStringLiteral("Currency")).toInt();
        // The cast gives null for a missing object as well as for another class; the line then
        // ends after the display columns.
        if (auto* rates = qobject_cast<clsExchangeRates*>(exRate))
            line += rates->FormatInCurrency(amount, currency, 2);
    }
    return line;
}

clsRecordset* runDayQuery(clsADOAccess& db, const DayQuery& query, const QDate& first, const QDate& end)
{
    const int previous = db.CurrentRecordset();
    db.setCurrentRecordset(3);
    const int status = db.RunCommand(query.text(), query.boundValues(first, end));
    clsRecordset* rs = db.RecordSet();
    // Restored before the status is tested, so the caller's slot is selected again when the error
    // below is raised. The recordset has to be fetched before this, while slot 3 is current.
    db.setCurrentRecordset(previous);
    if (status != 0) {
        const QString why = CurrentError().description;
        qm::RaiseError(status, why.isEmpty() ? QStringLiteral("The calendar could not read its items.") : why,
                       QStringLiteral("TaskCalGrid"));
    }
    return rs;
}

} // namespace qm::planning

CalBlob* clsDayBlob::Control() const
{
    // The guarded pointer turns null when the control is destroyed; the search by Index among the
    // canvas's direct children then takes over.
    if (Blob)
        return Blob.data();
    if (!CanvasRef)
        return nullptr;
    for (CalBlob* blob : CanvasRef->findChildren<CalBlob*>(QString(), Qt::FindDirectChildrenOnly))
        if (blob->property("Index").toInt() == BlobID)
            return blob;
    return nullptr;
}

void clsDayBlob::setIsSelected(bool selected)
{
    m_selected = selected;
    if (CalBlob* blob = Control())
        blob->SetSelectedState(selected);
}

void clsDayBlob::RefreshData()
{
    CalBlob* blob = Control();
    // Cleared first, so a missing connection or a failed query leaves an empty cell instead of old
    // lines.
    if (blob)
        blob->ClearBlobItems();
    auto* access = qobject_cast<clsADOAccess*>(db.data());
    if (!access)
        return;
    clsRecordset* rs = qm::planning::runDayQuery(*access, Query, BlobDate, BlobDate.addDays(1));
    QList<int> rows;
    for (int i = 1; i <= rs->RecordCount(); ++i)
        rows << i;
    ShowRows(*rs, rows);
}

void clsDayBlob::ShowRows(clsRecordset& rs, const QList<int>& rows)
{
    CalBlob* blob = Control();
    if (!blob)
        return;
    const QStringList columns = Query.displayColumns();
    QStringList lines;
    for (int position : rows) {
        // itemLine reads the current row, so the recordset must be moved first; it stays on the
        // last row shown.
        rs.setAbsolutePosition(position);
        lines << qm::planning::itemLine(rs, columns, Query.currencyField, ExRate.data());
    }
    blob->SetItems(lines.join(QStringLiteral("\r\n")));
}

void clsDayBlob::RefreshDisplay(double xScale, double yScale)
{
    CalBlob* blob = Control();
    if (!blob)
        return;
    const QDate monthStart(DisplayedYear, DisplayedMonth, 1);
    const QDate nextStart = monthStart.addMonths(1);
    // Edges are rounded, not sizes, so neighbours meet. At scale 0.1 a cell at 713, 714 wide, runs
    // from 71 to 143, where the next one (1426) starts; a rounded width of 71 would leave a gap.
    const int left = qRound(LeftEdge * xScale), top = qRound(TopEdge * yScale);
    blob->setGeometry(left, top, qRound((LeftEdge + BlobWidth) * xScale) - left,
                      qRound((TopEdge + BlobHeight) * yScale) - top);
    // Set before the other flags, whose setters recompute the colours and so pick it up.
    blob->setIsWeekendDay(IsWeekendDay);
    blob->setIsToday(false);
    blob->setIsNextMonth(false);
    blob->setIsInPast(false);
    // Past and next are measured against the displayed month, not today. With June shown, 31 May
    // is marked as past even when it is today.
    if (BlobDate >= nextStart)
        blob->setIsNextMonth(true);
    else if (BlobDate < monthStart)
        blob->setIsInPast(true);
    else if (BlobDate == qm::Clock::today())
        blob->setIsToday(true);
    blob->setBlobID(BlobID);
    blob->setBlobDate(BlobDate);
    blob->SetDay(QString::number(BlobDate.day()));
}
