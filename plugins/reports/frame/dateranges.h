// Named date ranges: the presets of the reports' date-range combos ("Last month", "Current tax year", ...)
// turned into a from date and a to date, each of which may be open (no bound). Today comes from qm::Clock.
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class QDateTimeEdit;
class QObject;

namespace qm::reports {

// The fifteen names, in the order the combos list them: "Last week", "Last month", "Last six months",
// "Last twelve months", "Last year", "Last tax year", "Current tax year", "Year to date", "All to today",
// "Next week", "Next month", "Next 6 months", "Next year", "No date restriction", "Custom...".
const QStringList& DateRangeNames();

// The first day of the tax year that `today` lies in: the day and month of taxYearStart (its year does not
// count) in today's year, or a year earlier when that lies after today. A 29 February start falls on
// 28 February in other years. An invalid taxYearStart counts as the data file's date 0 (30 December).
QDate TaxYearBegin(const QDate& today, const QDate& taxYearStart);

// Sets `from` and `to` for the range `name` (compared exactly) as of today; an open bound is an invalid
// (null) QDate. Month and year steps keep the day of the month or fall back to a shorter month's last day
// (31 March less one month is the last day of February). "Custom..." gives today and an open end. A name
// that is not one of the fifteen leaves both as they were and answers false.
bool GetDateRange(const QString& name, const QDate& taxYearStart, QDate& from, QDate& to);

// The dates a report was last built for, and its rebuild whenever its From and To boxes hold others: a date
// typed or stepped when its box is left or on Return, one chosen in the calendar or set by the program at once.
// Every leaving of a box compares again, since a preset sets both boxes without a word and builds once (or,
// "Custom...", not at all): a date typed back to one taken before still rebuilds.
class BuiltDates {
public:
    void Watch(QDateTimeEdit* from, QDateTimeEdit* to, QObject* context, std::function<void()> rebuild);
    // The boxes' dates, as the report is built for them now.
    void Built();
    // The boxes hold other dates than the report was last built for (or it never was).
    bool Differ() const;

private:
    QDateTimeEdit* m_from = nullptr;
    QDateTimeEdit* m_to = nullptr;
    bool m_built = false;
    QDate m_builtFrom;
    QDate m_builtTo;
};

} // namespace qm::reports
