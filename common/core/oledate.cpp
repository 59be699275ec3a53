// Conversion between QDateTime and OLE automation dates.
#include "oledate.h"

#include <cmath>

namespace qm {

namespace {
const QDate kOleEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;

// The dates a data file can hold and the program can show: 1 January 100 (-657434) to 31 December 9999
// (2958465, up to its last moment). A number outside is no date, in every reader below: a damaged or foreign
// value such as 1e300 cannot be turned into a day count at all.
bool inDateRange(double value)
{
    return value > -657435.0 && value < 2958466.0;
}
} // namespace

double toOleDate(const QDateTime& when)
{
    if (!when.isValid())
        return 0.0;
    const qint64 days = kOleEpoch.daysTo(when.date());
    const double fraction = when.time().msecsSinceStartOfDay() / kMsPerDay;
    // Before the epoch the integer part counts backwards while the fraction still counts forwards.
    return days >= 0 ? days + fraction : days - fraction;
}

double toOleDate(const QDate& day)
{
    return day.isValid() ? static_cast<double>(kOleEpoch.daysTo(day)) : 0.0;
}

QDateTime fromOleDate(double value)
{
    if (!inDateRange(value))
        return QDateTime();
    const double whole = std::trunc(value);
    const double fraction = std::fabs(value - whole);
    qint64 ms = std::llround(fraction * kMsPerDay);
    qint64 days = static_cast<qint64>(whole);
    if (ms >= static_cast<qint64>(kMsPerDay)) {
        ms -= static_cast<qint64>(kMsPerDay);
        days += value >= 0 ? 1 : -1;
    }
    return QDateTime(kOleEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

QDate oleDateToDate(double value)
{
    if (value == 0.0 || !inDateRange(value))
        return QDate();
    // As fromOleDate(value).date(), without making a date and time in the local zone (lists read thousands).
    const double whole = std::trunc(value);
    qint64 days = static_cast<qint64>(whole);
    if (std::llround(std::fabs(value - whole) * kMsPerDay) >= static_cast<qint64>(kMsPerDay))
        days += value >= 0 ? 1 : -1;
    return kOleEpoch.addDays(days);
}

QDateTime dateFromField(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return QDateTime();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok || d == 0.0)
        return QDateTime();
    return fromOleDate(d);
}

} // namespace qm
