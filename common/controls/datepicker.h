// Date pickers that may hold no date: a QDateTimeEdit whose minimum date (30 December 1899, the data file's
// date 0) stands for "no date" and shows blank. The same convention as the register's and the task page's
// pickers, so a picker's dateTime() can be copied from one form to another as it stands.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QLocale>

namespace qm {

// A picker with the calendar popup in the locale's short date format, holding no date.
inline QDateTimeEdit* NewDatePicker(QWidget* parent = nullptr)
{
    auto* d = new QDateTimeEdit(parent);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    d->setMinimumDate(QDate(1899, 12, 30));
    d->setSpecialValueText(QStringLiteral(" "));
    d->setDateTime(d->minimumDateTime());
    return d;
}

inline bool PickerHasDate(const QDateTimeEdit* d)
{
    return d && d->dateTime() != d->minimumDateTime();
}

// The picker's day; invalid when it holds no date.
inline QDate PickerDate(const QDateTimeEdit* d)
{
    return PickerHasDate(d) ? d->date() : QDate();
}

// Sets the day; an invalid date empties the picker.
inline void SetPickerDate(QDateTimeEdit* d, const QDate& day)
{
    if (d)
        d->setDateTime(day.isValid() ? day.startOfDay() : d->minimumDateTime());
}

} // namespace qm
