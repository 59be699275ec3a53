// Named date ranges (see dateranges.h).
#include "dateranges.h"

#include "clock.h"
#include "controls/datepicker.h"

#include <QDateTimeEdit>

#include <algorithm>

namespace qm::reports {

// Turns preset names into date bounds and tells when a report's date boxes hold other dates than
// it was built for. GetDateRange switches on a name's position in this list, so the order here and
// its case numbers must change together. Its tax-year cases take their bounds from TaxYearBegin.
// BuiltDates works apart from the presets: Watch must come first, as Built and Differ read the
// boxes it stores, and Differ stays true until Built is called.
const QStringList& DateRangeNames()
{
    static const QStringList names = {
        QStringLiteral("Last week"),      QStringLiteral("Last month"),       QStringLiteral("Last six months"),
        QStringLiteral("Last twelve months"), QStringLiteral("Last year"),    QStringLiteral("Last tax year"),
        QStringLiteral("Current tax year"), QStringLiteral("Year to date"),   QStringLiteral("All to today"),
        QStringLiteral("Next week"),      QStringLiteral("Next month"),       QStringLiteral("Next 6 months"),
        QStringLiteral("Next year"),      QStringLiteral("No date restriction"), QStringLiteral("Custom..."),
    };
    return names;
}

QDate TaxYearBegin(const QDate& today, const QDate& taxYearStart)
{
    const int month = taxYearStart.isValid() ? taxYearStart.month() : 12;
    const int day = taxYearStart.isValid() ? taxYearStart.day() : 30;
    auto inYear = [&](int year) {
        // 29 February in a year without one: the month's last day.
        const QDate first(year, month, 1);
        return QDate(year, month, std::min(day, first.daysInMonth()));
    };
    const QDate thisYear = inYear(today.year());
    // With a 6 April start, 1 March 2024 gives 6 April 2023; 6 April 2024 itself already gives 6
    // April 2024.
    return thisYear > today ? inYear(today.year() - 1) : thisYear;
}

bool GetDateRange(const QString& name, const QDate& taxYearStart, QDate& from, QDate& to)
{
    const int which = DateRangeNames().indexOf(name);
    if (which < 0)
        return false;
    const QDate today = qm::Clock::today();
    const QDate yearStart(today.year(), 1, 1);
    switch (which) {
    case 0: from = today.addDays(-7); to = today; break;
    case 1: from = today.addMonths(-1); to = today; break;
    case 2: from = today.addMonths(-6); to = today; break;
    case 3: from = today.addMonths(-12); to = today; break;
    // On any day of 2024 this gives 1 January 2023 to 31 December 2023.
    case 4: from = yearStart.addYears(-1); to = yearStart.addDays(-1); break;
    case 5: {
        const QDate begin = TaxYearBegin(today, taxYearStart);
        // No start date lies after 31 December of its own year, so asking for that day gives the
        // start within the year before. A begin of 6 April 2024 gives 6 April 2023 to 5 April
        // 2024.
        from = TaxYearBegin(QDate(begin.year() - 1, 12, 31), taxYearStart);
        to = begin.addDays(-1);
        break;
    }
    case 6: {
        const QDate begin = TaxYearBegin(today, taxYearStart);
        from = begin;
        // The end is the day before the next start, not a fixed number of days on: a begin of 1
        // March 2023 ends on 29 February 2024.
        to = TaxYearBegin(QDate(begin.year() + 1, 12, 31), taxYearStart).addDays(-1);
        break;
    }
    case 7: from = yearStart; to = today; break;
    case 8: from = QDate(); to = today; break;
    case 9: from = today; to = today.addDays(7); break;
    case 10: from = today; to = today.addMonths(1); break;
    case 11: from = today; to = today.addMonths(6); break;
    case 12: from = today; to = today.addYears(1); break;
    case 13: from = QDate(); to = QDate(); break;
    default: from = today; to = QDate(); break;
    }
    return true;
}

void BuiltDates::Watch(QDateTimeEdit* from, QDateTimeEdit* to, QObject* context, std::function<void()> rebuild)
{
    m_from = from;
    m_to = to;
    // The check keeps a bare pointer to this object, so the object must live as long as the boxes
    // can still call it.
    const auto check = [this, rebuild] {
        if (Differ())
            rebuild();
    };
    for (QDateTimeEdit* box : {from, to}) {
        qm::OnDateTaken(box, context, check);
        QObject::connect(box, &QDateTimeEdit::editingFinished, context, check);
    }
}

void BuiltDates::Built()
{
    m_built = true;
    m_builtFrom = qm::PickerDate(m_from);
    m_builtTo = qm::PickerDate(m_to);
}

bool BuiltDates::Differ() const
{
    return !m_built || qm::PickerDate(m_from) != m_builtFrom || qm::PickerDate(m_to) != m_builtTo;
}

} // namespace qm::reports
