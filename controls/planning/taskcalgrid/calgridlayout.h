// The month calendar's geometry and dates, without widgets: where each line, arrow, heading and day cell goes
// in the control's scale units, and which day each of the 42 cells shows. The control maps units to pixels.
#pragma once
#include <QDate>
#include <array>

namespace qm::planning {

struct UnitRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const UnitRect&) const = default;
};

// Design sizes (scale units) of the lines above the grid and of the arrow pictures.
inline constexpr int kYearLineHeight = 300;
inline constexpr int kMonthLineHeight = 300;
inline constexpr int kHeadingHeight = 255;
inline constexpr int kArrowSize = 180;
// The smallest coordinate space the layout works in.
inline constexpr int kMinimumScale = 5000;
inline constexpr int kCellCount = 42;

struct CalendarLayout {
    int scaleWidth = 0;
    int scaleHeight = 0;
    int centre = 0;
    UnitRect year, month;
    UnitRect monthLeft, monthRight, yearBack, yearAdvance;
    std::array<UnitRect, 7> headings{};
    int gridTop = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    std::array<UnitRect, kCellCount> cells{};
};

// The layout of a control `widthTwips` x `heightTwips` large; a side below 5000 units counts as 5000.
CalendarLayout layoutCalendar(double widthTwips, double heightTwips);

// Weekday numbered 1 = Sunday to 7 = Saturday.
int weekdayNumber(const QDate& day);
// The first day of the grid for a month: the last day before the 1st that falls on `weekStart` (1 to 7 days
// before it, so a month starting on that weekday shows a whole week of the month before).
QDate gridStart(int month, int year, int weekStart);
// The weekday shown in heading `column` (0 to 6), numbered 1 = Sunday to 7 = Saturday.
int headingWeekday(int weekStart, int column);
// Month and year steps: `months` months on (negative: back).
void stepMonth(int& month, int& year, int months);

} // namespace qm::planning
