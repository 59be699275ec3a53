// clsDayBlob: the model of one calendar day. It knows the cell's day, place and query settings, reads the
// day's items and decides the state its CalBlob shows.
#pragma once
#include <QDate>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "calblob.h"
class clsADOAccess;
class clsRecordset;
class QObject;
class QWidget;

namespace qm::planning {

// The host's query and what the cells show of each row.
struct DayQuery {
    QString sqlCall;       // a SELECT with its FROM clause and optionally a WHERE clause, nothing after
    QVariantList params;   // the host's values for the "?" in sqlCall, in order
    QString displayField;  // one column, or several separated by commas
    QString dateField;
    QString currencyField; // empty, or the amount column shown as money in the row's Currency
    QString importanceField;

    // The SELECT for the days from `first` up to (not including) `end`, and its bound values (the host's,
    // then the two bounds as OLE dates).
    QString text() const;
    QVariantList boundValues(const QDate& first, const QDate& end) const;
    QStringList displayColumns() const;
};

// One item line of the current row: each display column's value (Null gives nothing) and a blank, then the
// money text of the currency column when there is one. Throws qm::QmError for a column the row lacks.
QString itemLine(const clsRecordset& rs, const QStringList& displayColumns, const QString& currencyField,
                 QObject* exRate);

// Runs a query for the days [first, end) on slot 3 of `db`, restoring the slot selected before; throws
// qm::QmError when it fails. The rows are left in slot 3's recordset.
clsRecordset* runDayQuery(clsADOAccess& db, const DayQuery& query, const QDate& first, const QDate& end);

} // namespace qm::planning

class clsDayBlob {
public:
    int BlobID = 0;
    QDate BlobDate;
    int DisplayedMonth = 0;
    int DisplayedYear = 0;
    int LeftEdge = 0;
    int TopEdge = 0;
    int BlobWidth = 0;
    int BlobHeight = 0;
    bool IsWeekendDay = false;
    QWidget* CanvasRef = nullptr;
    QPointer<CalBlob> Blob; // the control CalBlob(BlobID), once the calendar has placed it
    QPointer<QObject> db;
    QPointer<QObject> ExRate;
    qm::planning::DayQuery Query;

    bool IsSelected() const { return m_selected; }
    void setIsSelected(bool selected);

    // The cell's control, CalBlob(BlobID) on the calendar.
    CalBlob* Control() const;

    // Reads the day's rows and rebuilds the item lines; without a data-access object only clears them.
    // Throws qm::QmError when the query fails.
    void RefreshData();
    // Adds the lines of the rows `rows` (positions in `rs`, in the order returned) after clearing the lines.
    void ShowRows(clsRecordset& rs, const QList<int>& rows);
    // Moves and sizes the control and sets its state flags and day number; the scales map the calendar's
    // units to pixels.
    void RefreshDisplay(double xScale = 1.0, double yScale = 1.0);

private:
    bool m_selected = false;
};
