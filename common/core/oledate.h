// Dates as the data file holds them: OLE automation dates (days since 30 Dec 1899, fraction = time of day).
#pragma once
#include <QDate>
#include <QDateTime>
#include <QVariant>

namespace qm {

double toOleDate(const QDateTime& when);
double toOleDate(const QDate& day);
QDateTime fromOleDate(double value);
// The date part only; 0 (and values that are not dates) give an invalid QDate ("no date").
QDate oleDateToDate(double value);
// A date field's value as the recordset hands it (a QDateTime, a QDate or an OLE date number); Null, 0 and
// values that are not dates give the empty date.
QDateTime dateFromField(const QVariant& value);

} // namespace qm
