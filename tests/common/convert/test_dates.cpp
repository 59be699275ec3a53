// Dates: SQL-style texts for display, regional date texts, frequency steps, due counts and date windows.
#include "qmtest.h"

#include "clock.h"
#include "convert/conversions.h"
#include "oledate.h"

using qm::test::QmTest;

// Checks how dates are written and read as text, how a frequency code moves a date on, and how the
// same codes give the number of due instances. Results that depend on the present use a clock
// fixed with setNow, and texts are read day first until a test changes the default locale. Month
// ends and leap days serve as start dates because there a step can meet a day that does not exist.
class Dates : public QmTest {};

namespace {
// Builds a local time; parts of the time left out are zero, so a bare date means midnight.
QDateTime dt(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi, s));
}
} // namespace

TEST_F(Dates, FormatSqlDateIsMonthFirstWithDelimiters)
{
    EXPECT_EQ(FormatSqlDate(dt(2024, 3, 15, 14, 5, 9), false), QStringLiteral("03/15/2024 14:05:09"));
    EXPECT_EQ(FormatSqlDate(dt(2024, 3, 15, 14, 5, 9), true), QStringLiteral("#03/15/2024 14:05:09#"));
    // An invalid date is written as the present moment, so the clock is fixed before the call.
    setNow(dt(2025, 12, 1, 8, 30, 0));
    EXPECT_EQ(FormatSqlDate(QDateTime(), true), QStringLiteral("#12/01/2025 08:30:00#"));
}

TEST_F(Dates, DateToStrShowsTheTimeOnlyWhenNotMidnight)
{
    // Here an invalid date gives an empty text, unlike in FormatSqlDate.
    EXPECT_EQ(DateToStr(QDateTime()), QString());
    EXPECT_EQ(DateToStr(dt(2024, 3, 5)), QStringLiteral("05/03/2024"));
    EXPECT_EQ(DateToStr(dt(2024, 3, 5, 14, 5, 9)), QStringLiteral("05/03/2024 14:05:09"));
}

TEST_F(Dates, StrToDateReadsRegionalTexts)
{
    // The year missing from "15/03" comes from this clock, which makes it 2025.
    setNow(dt(2025, 6, 1, 12));
    const struct {
        const char* text;
        QDateTime withTime;
    } cases[] = {
        {"15/03/2024", dt(2024, 3, 15)},
        {"15/3/24", dt(2024, 3, 15)},
        {"1/2/95", dt(1995, 2, 1)},
        {"15-03-2024 14:05:09", dt(2024, 3, 15, 14, 5, 9)},
        {"15/03/2024 2:05 PM", dt(2024, 3, 15, 14, 5)},
        {"15 March 2024", dt(2024, 3, 15)},
        {"15 Mar 2024 09:30", dt(2024, 3, 15, 9, 30)},
        {"Friday, 15 March 2024", dt(2024, 3, 15)},
        {"2024-03-15", dt(2024, 3, 15)},
        {"2024-03-15T14:05:09", dt(2024, 3, 15, 14, 5, 9)},
        {"15/03", dt(2025, 3, 15)},
        {"29/02/2024", dt(2024, 2, 29)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StrToDate(QString::fromUtf8(c.text), true), c.withTime) << c.text;
        // Without the time wanted, the same text gives midnight of its day: "15-03-2024 14:05:09"
        // becomes 15 March 2024 00:00.
        EXPECT_EQ(StrToDate(QString::fromUtf8(c.text), false), QDateTime(c.withTime.date(), QTime(0, 0))) << c.text;
    }
    // Impossible days are refused and not rolled over, so 31/02/2024 does not turn into a day in
    // March. A lone number such as "12" is no date either.
    for (const char* bad : {"", "abc", "31/02/2024", "15/13/2024", "12", "25:00", "1.5k"})
        EXPECT_FALSE(StrToDate(QString::fromUtf8(bad), true).isValid()) << bad;
    EXPECT_FALSE(StrToDate(QStringLiteral("14:05"), false).isValid()) << "a time alone has no date part";
    // Unreadable dates leave no line in the error log; callers learn of them from the invalid
    // result alone.
    EXPECT_TRUE(errorLogLines().isEmpty());

    // This changes the default for the whole process, so it has to follow the day-first cases
    // above.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(StrToDate(QStringLiteral("3/15/2024")), dt(2024, 3, 15)) << "month first in US settings";
}

TEST_F(Dates, GetNextDateStepsEachFrequency)
{
    const QDateTime start = dt(2024, 1, 31, 10, 15);
    // Code 1 adds a year, 2 six months, 3 two months, 7 two weeks, 12 one month, 13 four weeks, 52
    // a week and 365 a day. Month steps fall back to the last day of a short month, so 31 January
    // plus one month is 29 February 2024, while four weeks give the 28th. The time of day is kept.
    // Codes without a step give an invalid date.
    const struct {
        int code;
        QDateTime next;
    } cases[] = {
        {1, dt(2025, 1, 31, 10, 15)},  {2, dt(2024, 7, 31, 10, 15)}, {3, dt(2024, 3, 31, 10, 15)},
        {7, dt(2024, 2, 14, 10, 15)},  {12, dt(2024, 2, 29, 10, 15)}, {13, dt(2024, 2, 28, 10, 15)},
        {52, dt(2024, 2, 7, 10, 15)},  {365, dt(2024, 2, 1, 10, 15)}, {4, QDateTime()},
        {5, QDateTime()},              {6, QDateTime()},              {0, QDateTime()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetNextDate(start, c.code), c.next) << c.code;

    EXPECT_EQ(GetNextDate(dt(2024, 2, 29), 1), dt(2025, 2, 28));
    EXPECT_EQ(GetNextDate(dt(2024, 8, 31), 2), dt(2025, 2, 28));
    // Plain dates, stored numbers and regional texts are accepted as well; without a time they
    // start at midnight.
    EXPECT_EQ(GetNextDate(QDate(2024, 1, 31), 12), dt(2024, 2, 29));
    EXPECT_EQ(GetNextDate(qm::toOleDate(dt(2024, 1, 31)), 12), dt(2024, 2, 29)) << "stored OLE dates";
    EXPECT_EQ(GetNextDate(QStringLiteral("31/01/2024"), 12), dt(2024, 2, 29));
    EXPECT_FALSE(GetNextDate(QVariant(), 12).isValid());
    EXPECT_FALSE(GetNextDate(QVariant::fromValue(nullptr), 12).isValid());
    EXPECT_FALSE(GetNextDate(QStringLiteral("no date"), 12).isValid());
    EXPECT_FALSE(GetNextDate(0.0, 12).isValid()) << "0 is no date";

    // Several steps at once are counted from the start: the 31st comes back after a short month.
    EXPECT_EQ(GetNextDate(dt(2024, 1, 31), 12, 2), dt(2024, 3, 31));
    // Three single steps would pass through 29 February and end on 29 April; counting from the
    // start gives 30 April.
    EXPECT_EQ(GetNextDate(dt(2024, 1, 31), 12, 3), dt(2024, 4, 30));
    // For the same reason 29 February comes back after four years instead of staying on the 28th.
    EXPECT_EQ(GetNextDate(dt(2024, 2, 29), 1, 4), dt(2028, 2, 29));
    EXPECT_EQ(GetNextDate(dt(2024, 1, 1), 52, 10), dt(2024, 3, 11));
    EXPECT_FALSE(GetNextDate(dt(2024, 1, 1), 4, 3).isValid());
}

TEST_F(Dates, CountInstancesDueStopsAtTodayOrAfterMaxCount)
{
    setNow(dt(2024, 6, 15, 16, 0));
    // The count is the number of steps needed to reach or pass today. From 10 March the monthly
    // steps are 10 April, May, June and July, so 4; from 15 March the third step lands on 15 June
    // and ends the count at 3. The limit lets one more through, so 10 gives at most 11.
    const struct {
        QDateTime start;
        int code;
        int maxCount;
        int count;
        int maxAfter;
    } cases[] = {
        {dt(2024, 3, 15), 12, 10, 3, 10},   // reaches today exactly
        {dt(2024, 3, 10), 12, 10, 4, 10},   // three months and five days back
        {dt(2024, 6, 15), 12, 10, 1, 10},   // the first step is already ahead
        {dt(2020, 1, 1), 52, 10, 11, 10},   // capped at MaxCount + 1
        {dt(2020, 1, 1), 52, 0, 1, 0},
        {dt(2020, 1, 1), 365, -2, 1000, 999},
        {dt(2024, 3, 15), 4, -2, 1, 999},   // no step: the start date once
        {dt(2024, 3, 15), 4, 10, 1, 10},
    };
    for (const auto& c : cases) {
        // The call writes to its third argument: -2 comes back as 999, which caps the count at
        // 1000. The table is const, so a copy is passed.
        int maxCount = c.maxCount;
        EXPECT_EQ(CountInstancesDue(c.start, c.code, maxCount), c.count) << c.start.toString().toStdString() << " code " << c.code;
        EXPECT_EQ(maxCount, c.maxAfter);
    }
}

TEST_F(Dates, GetPeriodStartWindows)
{
    // The last day of March shows the fallback going backwards: a month earlier is 29 February,
    // six months earlier 30 September.
    const QDateTime end = dt(2024, 3, 31, 9, 0);
    EXPECT_EQ(GetPeriodStart(end, 0).toDateTime(), end);
    EXPECT_EQ(GetPeriodStart(end, 1).toDateTime(), dt(2024, 3, 24, 9, 0));
    EXPECT_EQ(GetPeriodStart(end, 2).toDateTime(), dt(2024, 2, 29, 9, 0));
    EXPECT_EQ(GetPeriodStart(end, 3).toDateTime(), dt(2023, 9, 30, 9, 0));
    EXPECT_EQ(GetPeriodStart(end, 4).toDateTime(), dt(2023, 3, 31, 9, 0));
    // Code 5 gives a valid variant holding null, an unknown code an invalid one, so a caller can
    // tell "no start" from "no such code".
    const QVariant none = GetPeriodStart(end, 5);
    EXPECT_TRUE(none.isValid() && none.isNull()) << "null: no start";
    EXPECT_FALSE(GetPeriodStart(end, 9).isValid()) << "empty for an unknown code";
}
