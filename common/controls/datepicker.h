// Date pickers that may hold no date: a QDateTimeEdit whose minimum date (30 December 1899, the data file's
// date 0) stands for "no date" and shows blank (also when emptied with Ctrl+A, Backspace and left). The same
// convention as the register's and the task page's pickers, so a picker's dateTime() copies as it stands.
//
// Typing into a picker keeps what was typed or refuses it, never another date: typed from its first part (as
// the box is reached by Tab) a picker takes a whole date as text, in the locale's numeric order with "/", "."
// or "-", two- or four-digit years or month names, read when the box is left or on Return, and refused with
// a message when it is no date (a month and year without a day too); keys that type nothing (Shift, Ctrl,
// Alt, Caps Lock) leave the typing alone. Typed into a later part (after a click or the arrows) a part is typed
// alone: a digit in a full part starts it again; a day is any day 1 to 31 whatever month is shown, kept when
// the month typed next has room for it; a separator right after a part that filled itself skips no part. A
// year shows four digits. The box is one Tab stop; Alt+Down and F4 open its calendar, never step the date.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QDateTimeEdit>

#include <functional>

namespace qm {

// A picker with the calendar popup in the locale's short date format (four-digit year), holding no date,
// typed as above.
QDateTimeEdit* NewDatePicker(QWidget* parent = nullptr);

// Gives a picker made elsewhere (a QDateEdit, a date and time) the typing above; a two-digit year in its
// display format becomes four digits. Call once, after the display format is set.
void KeepTypedDateParts(QDateTimeEdit* picker);

// Calls taken when the picker's date is taken: a date typed or stepped with the keys when the box is left
// or Return is pressed, a date chosen in the calendar pop-up or set by the program at once.
void OnDateTaken(QDateTimeEdit* picker, QObject* context, std::function<void()> taken);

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
