// Geometry and dates of the month calendar.
#include "calgridlayout.h"

#include <algorithm>

#include "convert/conversions.h"

namespace qm::planning {

namespace {
// Computes the calendar's places and dates from its arguments alone, keeping no state.
// layoutCalendar stacks the year line, month line, headings and six rows, each starting where the
// one above ends. gridStart and headingWeekday fold the week start in the same way, so headings
// match the days below them.
int wholeUnits(double value)
{
    return static_cast<int>(qm::roundHalfEven(value, 0));
}
// A week start outside 1 to 7 counts round the week, as a weekday number does.
int normalWeekday(int weekday)
{
    // The remainder of a negative number is negative, hence the added 7: 0 gives 7 and 8 gives 1.
    return ((weekday - 1) % 7 + 7) % 7 + 1;
}
} // namespace

CalendarLayout layoutCalendar(double widthTwips, double heightTwips)
{
    CalendarLayout l;
    l.scaleWidth = std::max(wholeUnits(widthTwips), kMinimumScale);
    l.scaleHeight = std::max(wholeUnits(heightTwips), kMinimumScale);
    l.centre = wholeUnits(l.scaleWidth / 2.0);

    l.year = {0, 0, l.scaleWidth, kYearLineHeight};
    l.month = {0, l.year.height, l.scaleWidth, kMonthLineHeight};

    const int arrowTop = 100;
    l.monthLeft = {l.centre - 500 - kArrowSize, arrowTop, kArrowSize, kArrowSize};
    l.monthRight = {l.centre + 500, arrowTop, kArrowSize, kArrowSize};
    l.yearAdvance = {l.monthRight.left + 1000, arrowTop, kArrowSize, kArrowSize};
    l.yearBack = {l.monthLeft.left - 1000 - kArrowSize, arrowTop, kArrowSize, kArrowSize};

    l.cellWidth = wholeUnits(l.scaleWidth / 7.0);
    const int headingTop = l.month.top + l.month.height;
    // Each column moves one unit further left so that neighbours share a border: with cells 714
    // wide, column 1 starts at 713.
    for (int j = 0; j < 7; ++j)
        l.headings[j] = {j * l.cellWidth - j, headingTop, l.cellWidth, kHeadingHeight};

    l.gridTop = headingTop + kHeadingHeight;
    l.cellHeight = wholeUnits((l.scaleHeight - l.gridTop) / 6.0);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c)
            l.cells[7 * r + c] = {c * l.cellWidth - c, l.gridTop + r * l.cellHeight - r, l.cellWidth, l.cellHeight};
    return l;
}

int weekdayNumber(const QDate& day)
{
    return day.dayOfWeek() % 7 + 1; // Qt: 1 = Monday .. 7 = Sunday
}

QDate gridStart(int month, int year, int weekStart)
{
    const QDate first(year, month, 1);
    // At most 7 days precede the 1st, so even a month of 31 days ends by cell 38 of 42.
    int back = (weekdayNumber(first) - normalWeekday(weekStart) + 7) % 7;
    if (back == 0)
        back = 7;
    return first.addDays(-back);
}

int headingWeekday(int weekStart, int column)
{
    return (normalWeekday(weekStart) - 1 + column) % 7 + 1;
}

void stepMonth(int& month, int& year, int months)
{
    // Counting in months carries the year: January 2024 less one is 24287, giving year 2023 and
    // month 12. The negative branch rounds down, so the month stays within 1 to 12.
    int index = year * 12 + (month - 1) + months;
    year = index >= 0 ? index / 12 : -((-index + 11) / 12);
    month = index - year * 12 + 1;
}

} // namespace qm::planning
