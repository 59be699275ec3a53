// The arithmetic of the asset allocation, apart from its form: the age of a valuation in calendar months,
// whether a holding belongs under "points to note", and the label of a slice.
#pragma once
#include <QDate>
#include <QString>

namespace qm::reports::assalloc {

// 12 x the difference of the years plus the difference of the months; the days are ignored.
int MonthsBetween(const QDate& from, const QDate& to);

// A holding is to be noted when it has an id and either no value, no valuation date, or a valuation more than
// six calendar months before today.
bool NeedsValuation(int id, double convertedValue, const QDate& valuationDate, const QDate& today);

// "<type> (37.5%)": the share of the total with one decimal in the regional percent format.
QString SliceLabel(const QString& type, double value, double total);

} // namespace qm::reports::assalloc
