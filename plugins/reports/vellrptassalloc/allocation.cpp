// The asset allocation's arithmetic (see allocation.h).
#include "allocation.h"

#include <QLocale>

namespace qm::reports::assalloc {

int MonthsBetween(const QDate& from, const QDate& to)
{
    return 12 * (to.year() - from.year()) + (to.month() - from.month());
}

bool NeedsValuation(int id, double convertedValue, const QDate& valuationDate, const QDate& today)
{
    if (id <= 0)
        return false;
    // Whole calendar months are compared: a valuation of 1 January still passes on 31 July (6) and
    // is noted from 1 August (7).
    return convertedValue == 0 || !valuationDate.isValid() || MonthsBetween(valuationDate, today) > 6;
}

QString SliceLabel(const QString& type, double value, double total)
{
    const QLocale locale;
    // A zero total gives a share of 0.0 instead of a division by zero; 30 of 80 gives 37.5.
    const double share = total != 0 ? value / total * 100.0 : 0.0;
    return type + QStringLiteral(" (") + locale.toString(share, 'f', 1) + locale.percent() + QStringLiteral(")");
}

} // namespace qm::reports::assalloc
