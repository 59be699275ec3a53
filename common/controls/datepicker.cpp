// Date pickers and how a typed date is kept (see datepicker.h).
#include "datepicker.h"

#include "clock.h"
#include "convert/conversions.h"
#include "convert/dateorder.h"
#include "dialogs/entrykeys.h"
#include "dialogs/messagedialogs.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTimer>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QLocale>

#include <algorithm>
#include <memory>

namespace qm {

namespace {

// The message of a typed date the picker cannot read.
void refuseTypedDate()
{
    MessageOK(QStringLiteral("Invalid value entered"), QStringLiteral("The value you entered is invalid. \r\n\r\nEnter a valid date."));
}

// A whole date typed as digits alone ("15032027", "150327"), or one or two numbers of the shown month
// ("15", "1503"), in the locale's order; an invalid date when the digits read as none.
QDate digitsAsDate(const QString& digits, const QDate& shown)
{
    const QString order = regionalDateOrder(QLocale());
    int day = shown.day();
    int month = shown.month();
    int year = shown.year();
    const qsizetype n = digits.size();
    if (n <= 2)
        return QDate(year, month, digits.toInt());
    if (n == 4) {
        const int first = digits.left(2).toInt();
        const int second = digits.mid(2).toInt();
        if (order == QLatin1String("mdy") || order == QLatin1String("ymd"))
            return QDate(year, first, second);
        return QDate(year, second, first);
    }
    if (n != 6 && n != 8)
        return QDate();
    const int yearDigits = static_cast<int>(n) - 4;
    qsizetype at = 0;
    for (QChar part : order) {
        const int width = part == QLatin1Char('y') ? yearDigits : 2;
        const int value = digits.mid(at, width).toInt();
        at += width;
        if (part == QLatin1Char('d'))
            day = value;
        else if (part == QLatin1Char('m'))
            month = value;
        else
            year = yearDigits == 2 ? (value < 30 ? 2000 + value : 1900 + value) : value;
    }
    return QDate(year, month, day);
}

// The typing of one picker.
//
// Typed from its first part (the box reached by Tab, a click into its first part, a blank box), a picker
// takes a whole date as text: the locale's numeric order with "/", "." or "-" (or digits alone), two- or
// four-digit years, month names, a time where the picker shows one. The text is read when the box is left,
// on Return or Tab, and on any other key; a text that is no date is refused with a message and the box keeps
// the date it had.
//
// Typed into a later part (after a click or the arrows), a part is typed alone: day and month digit by digit,
// so that a day is any day 1 to 31 whatever month is shown (the picker itself would end a "3" in February at
// once); the other parts by the picker, started again when they are full.
//
// The box is one Tab stop: Tab and Shift+Tab leave it; the arrows and a separator move between its parts.
class DateTyping : public QObject {
public:
    explicit DateTyping(QDateTimeEdit* picker)
        : QObject(picker)
        , m_picker(picker)
        , m_edit(picker->findChild<QLineEdit*>())
    {
        picker->installEventFilter(this);
        if (m_edit)
            m_edit->installEventFilter(this);
        AddLeaveCheck(picker, [this] {
            if (!takeTyped(true))
                return false;
            keepWantedDay();
            return true;
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            takeTyped(false);
            restart();
            m_fresh = false;
            break;
        case QEvent::FocusIn:
            if (watched == m_picker && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
                restart();
                m_fresh = true;
            }
            break;
        case QEvent::FocusOut:
            if (watched == m_picker && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
                if (takeTyped(true))
                    takeCleared();
                restart();
            }
            break;
        case QEvent::KeyPress:
            if (watched == m_picker)
                return key(static_cast<QKeyEvent*>(event));
            break;
        case QEvent::ShortcutOverride:
            // Ctrl+PgUp / Ctrl+PgDn belong to the window (the next or previous tab), never to the date.
            if (watched == m_picker) {
                auto* k = static_cast<QKeyEvent*>(event);
                if ((k->key() == Qt::Key_PageUp || k->key() == Qt::Key_PageDown) && (k->modifiers() & Qt::ControlModifier))
                    return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    using Section = QDateTimeEdit::Section;

    void restart()
    {
        m_part.clear();
        m_lastDigitIn = QDateTimeEdit::NoSection;
        m_wantedDay = 0;
    }

    bool blank() const
    {
        return !m_picker->specialValueText().isEmpty() && m_picker->dateTime() == m_picker->minimumDateTime();
    }

    int digitsOf(Section section) const
    {
        if (section == QDateTimeEdit::YearSection)
            return m_picker->displayFormat().contains(QLatin1String("yyyy")) ? 4 : 2;
        return section == QDateTimeEdit::MSecSection ? 3 : 2;
    }

    bool typing() const { return !m_typed.isEmpty(); }

    static bool textlessModifier(int key)
    {
        switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_Mode_switch:
            return true;
        default:
            // A dead key (an accent) waits for the letter it goes on.
            return key >= Qt::Key_Dead_Grave && key <= Qt::Key_Dead_Longsolidusoverlay;
        }
    }

    // The box emptied by the user (all selected and deleted), not typed into since.
    bool cleared() const
    {
        return !typing() && m_edit && m_edit->text().trimmed().isEmpty() && !blank();
    }

    // An emptied box holds no date where it may be blank; elsewhere it shows its date again.
    void takeCleared()
    {
        if (!cleared())
            return;
        showValue();
        if (!m_picker->specialValueText().isEmpty())
            m_picker->setDateTime(m_picker->minimumDateTime());
    }

    // The calendar pop-up, opened where the pointer opens it (the box's arrow).
    void openCalendar()
    {
        if (!m_picker->calendarPopup() || !m_picker->isEnabled() || m_picker->isReadOnly())
            return;
        QStyleOptionComboBox option;
        option.initFrom(m_picker);
        option.editable = true;
        option.subControls = QStyle::SC_All;
        const QPoint arrow =
            m_picker->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, m_picker).center();
        QMouseEvent press(QEvent::MouseButtonPress, arrow, m_picker->mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(m_picker, &press);
        // A blank box opens on this month, not on the day that stands for "no date".
        if (blank())
            if (QCalendarWidget* calendar = m_picker->calendarWidget())
                calendar->setCurrentPage(qm::Clock::today().year(), qm::Clock::today().month());
    }

    void showTyped()
    {
        if (!m_edit)
            return;
        const QSignalBlocker quiet(m_edit);
        m_edit->setText(m_typed);
        m_edit->setCursorPosition(static_cast<int>(m_typed.size()));
    }

    // Shows the picker's own value again in its box.
    void showValue()
    {
        const QSignalBlocker quiet(m_picker);
        const QDateTime value = m_picker->dateTime();
        m_picker->setDateTime(value == m_picker->minimumDateTime() ? m_picker->maximumDateTime() : m_picker->minimumDateTime());
        m_picker->setDateTime(value);
    }

    // The typed text as a date and time; invalid when it reads as none.
    QDateTime readTyped() const
    {
        const QString text = m_typed.trimmed();
        const QDate shown = blank() ? qm::Clock::today() : m_picker->date();
        const QTime shownTime = m_picker->time();
        bool digitsOnly = !text.isEmpty();
        for (QChar c : text)
            digitsOnly = digitsOnly && c.isDigit();
        if (digitsOnly) {
            const QDate d = digitsAsDate(text, shown);
            return d.isValid() ? QDateTime(d, shownTime) : QDateTime();
        }
        const QDateTime read = StrToDate(text, true);
        if (!read.isValid() || read.date() == QDate(1899, 12, 30))
            return QDateTime();
        const bool timeTyped = text.contains(QLatin1Char(':')) || text.contains(QLatin1String("am"), Qt::CaseInsensitive)
                               || text.contains(QLatin1String("pm"), Qt::CaseInsensitive);
        if (!dayTyped(text))
            return QDateTime();
        return QDateTime(read.date(), timeTyped ? read.time() : shownTime);
    }

    // False for a month and year without a day ("June 2025"): a box takes a whole day or nothing, never
    // the 1st in its place.
    static bool dayTyped(const QString& text)
    {
        static const QRegularExpression time(QStringLiteral("\\d{1,2}:\\d{1,2}(:\\d{1,2})?|\\d{1,2}\\s*[AaPp]\\.?[Mm]\\.?(?=$|\\s)"));
        static const QRegularExpression number(QStringLiteral("\\d+"));
        QString date = text;
        date.remove(time);
        bool letters = false;
        for (QChar c : date)
            letters = letters || c.isLetter();
        QStringList numbers;
        for (auto it = number.globalMatch(date); it.hasNext();)
            numbers << it.next().captured();
        return !(letters && numbers.size() == 1 && (numbers.first().size() > 2 || numbers.first().toInt() > 31));
    }

    // Takes the typed text into the picker; false (after the message) when it is no date the picker can
    // hold. With leaving, a refused text brings the focus back to the picker.
    bool takeTyped(bool leaving)
    {
        if (!typing())
            return true;
        const QDateTime when = readTyped();
        m_typed.clear();
        if (when.isValid() && when >= m_picker->minimumDateTime() && when <= m_picker->maximumDateTime()
            && when != m_picker->minimumDateTime()) {
            showValue();
            m_picker->setDateTime(when);
            return true;
        }
        showValue();
        refuseTypedDate();
        if (leaving) {
            QPointer<QDateTimeEdit> picker = m_picker;
            QTimer::singleShot(0, m_picker, [picker] {
                if (picker && picker->isVisible() && picker->isEnabled())
                    picker->setFocus(Qt::OtherFocusReason);
            });
        }
        m_picker->selectAll();
        return false;
    }

    // Tab and Shift+Tab leave the box from whatever part: the picker moves on as it does from its last part.
    bool tab(bool forward)
    {
        if (!takeTyped(false))
            return true;
        takeCleared();
        // A box without a date shows its blank text, where the picker itself would keep Tab: the window moves on.
        if (blank()) {
            if (QWidget* up = m_picker->parentWidget()) {
                QKeyEvent move(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
                QCoreApplication::sendEvent(up, &move);
            }
            return true;
        }
        if (m_picker->sectionCount() > 0)
            m_picker->setCurrentSectionIndex(forward ? m_picker->sectionCount() - 1 : 0);
        return false;
    }

    bool key(QKeyEvent* event)
    {
        // Shift before a capital, Ctrl or Alt before a shortcut, Caps Lock: nothing typed yet, so nothing read.
        if (textlessModifier(event->key()))
            return typing();
        const Qt::KeyboardModifiers chord = event->modifiers() & ~Qt::KeypadModifier;
        if ((event->key() == Qt::Key_F4 && chord == Qt::NoModifier)
            || ((event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) && chord == Qt::AltModifier)) {
            // Alt+Down and F4 open the calendar as they open a list; neither steps the date.
            restart();
            if (takeTyped(false) && event->key() != Qt::Key_Up) {
                takeCleared();
                openCalendar();
            }
            return true;
        }
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
            // Ctrl+PgUp, Ctrl+PgDn and Ctrl+Tab belong to the window (its tabs), never to the date.
            const bool windowKey = event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown || event->key() == Qt::Key_Tab
                                   || event->key() == Qt::Key_Backtab;
            if (windowKey && (event->modifiers() & Qt::ControlModifier)) {
                takeTyped(false);
                event->ignore();
                if (QWidget* up = m_picker->parentWidget()) {
                    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
                    QCoreApplication::sendEvent(up, &copy);
                }
                return true;
            }
            takeTyped(false);
            restart();
            return false;
        }
        const bool shift = event->modifiers() & Qt::ShiftModifier;
        switch (event->key()) {
        case Qt::Key_Tab:
            restart();
            return tab(!shift);
        case Qt::Key_Backtab:
            restart();
            return tab(false);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            restart();
            takeCleared();
            return !takeTyped(false);
        case Qt::Key_Escape:
            if (typing() || cleared()) {
                m_typed.clear();
                showValue();
                m_picker->selectAll();
                return true;
            }
            return false;
        case Qt::Key_Backspace:
            if (typing()) {
                m_typed.chop(1);
                if (typing())
                    showTyped();
                else
                    showValue();
                return true;
            }
            break;
        default:
            break;
        }
        const QString text = event->text();
        const QChar c = text.size() == 1 ? text.at(0) : QChar();
        if (typing() && c.isPrint()) {
            m_typed += c;
            showTyped();
            return true;
        }
        if (m_fresh || m_picker->currentSectionIndex() == 0 || blank()) {
            if (c.isLetterOrNumber()) {
                m_typed = c;
                showTyped();
                return true;
            }
        }
        if (!c.isPrint()) {
            // Any other key (the arrows, Home, Up, Down) reads what was typed and works on the parts.
            takeTyped(false);
            m_fresh = false;
        }
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return digit(c);
        const Section lastDigitIn = m_lastDigitIn;
        m_part.clear();
        m_lastDigitIn = QDateTimeEdit::NoSection;
        if (c.isPrint() && !c.isLetterOrNumber()) {
            // A separator right after a digit that filled its part and moved on would skip the next part.
            return lastDigitIn != QDateTimeEdit::NoSection && m_picker->currentSection() != lastDigitIn;
        }
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            break; // moving between parts keeps a typed day for the month typed next
        default:
            m_wantedDay = 0;
            break;
        }
        return false;
    }

    bool digit(QChar c)
    {
        const Section section = m_picker->currentSection();
        if (section != m_partIn)
            m_part.clear();
        const QString shown = m_picker->sectionText(section);
        m_lastDigitIn = section;
        bool numeric = false; // a part shown as a number, not as a name ("Mar", "Monday")
        shown.toUInt(&numeric);
        if (!numeric) {
            // A digit typed into a part shown as a name starts a whole date there.
            m_typed = c;
            showTyped();
            return true;
        }
        if (section == QDateTimeEdit::DaySection || section == QDateTimeEdit::MonthSection) {
            typeDayOrMonth(section, c);
            return true;
        }
        // A full part takes no further digit: the digit starts it again.
        if (m_edit && !m_edit->hasSelectedText() && shown.size() >= digitsOf(section))
            m_picker->setSelectedSection(section);
        return false;
    }

    void typeDayOrMonth(Section section, QChar c)
    {
        const bool day = section == QDateTimeEdit::DaySection;
        const int most = day ? 31 : 12;
        QString part = m_part + c;
        if (part.toInt() > most)
            part = QString(c);
        const int value = part.toInt();
        if (value == 0 && part.size() > 1)
            return; // "00" is no day or month
        m_part = part;
        m_partIn = section;
        const int index = m_picker->currentSectionIndex();
        if (value > 0) {
            const QDate shown = m_picker->date();
            if (day)
                m_wantedDay = value;
            setDay(shown.year(), day ? shown.month() : value, m_wantedDay ? m_wantedDay : shown.day());
        }
        const bool complete = part.size() >= 2 || value * 10 > most;
        int select = index;
        if (complete) {
            m_part.clear();
            if (index + 1 < m_picker->sectionCount())
                select = index + 1;
        }
        m_picker->setCurrentSectionIndex(select);
        m_picker->setSelectedSection(m_picker->sectionAt(select));
    }

    // The day as near to `day` as the month allows.
    void setDay(int year, int month, int day)
    {
        const QDate date(year, month, std::min(day, QDate(year, month, 1).daysInMonth()));
        if (date.isValid() && date != m_picker->date())
            m_picker->setDateTime(QDateTime(date, m_picker->time()));
    }

    // Leaving the picker: a typed day that the month shown then had no room for is kept where it has now.
    void keepWantedDay()
    {
        if (m_wantedDay > 0 && !blank()) {
            const QDate shown = m_picker->date();
            setDay(shown.year(), shown.month(), m_wantedDay);
        }
        m_wantedDay = 0;
    }

    QDateTimeEdit* m_picker;
    QLineEdit* m_edit;
    QString m_part;                                      // the digits typed into the day or month so far
    Section m_partIn = QDateTimeEdit::NoSection;         // the part m_part belongs to
    Section m_lastDigitIn = QDateTimeEdit::NoSection;    // the part the last key (a digit) went to
    int m_wantedDay = 0;                                 // the day typed in this run
    QString m_typed;                                     // a whole date being typed, not yet read
    bool m_fresh = false;                                // the box entered and not yet moved in by key or click
};

} // namespace

void KeepTypedDateParts(QDateTimeEdit* picker)
{
    if (!picker)
        return;
    QString format = picker->displayFormat();
    if (format.contains(QLatin1String("yy")) && !format.contains(QLatin1String("yyyy"))) {
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
        picker->setDisplayFormat(format);
    }
    new DateTyping(picker);
}

void OnDateTaken(QDateTimeEdit* picker, QObject* context, std::function<void()> taken)
{
    if (!picker || !taken)
        return;
    auto last = std::make_shared<QDateTime>(picker->dateTime());
    auto take = [picker, last, taken] {
        if (picker->dateTime() == *last)
            return;
        *last = picker->dateTime();
        taken();
    };
    // While the box has the focus a change waits for the box to be left or Return; the calendar pop-up and
    // the program change it without the focus in the box.
    QObject::connect(picker, &QDateTimeEdit::dateTimeChanged, context, [picker, take] {
        if (!picker->hasFocus())
            take();
    });
    QObject::connect(picker, &QDateTimeEdit::editingFinished, context, take);
}

QDateTimeEdit* NewDatePicker(QWidget* parent)
{
    auto* d = new QDateTimeEdit(parent);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    d->setMinimumDate(QDate(1899, 12, 30));
    d->setSpecialValueText(QStringLiteral(" "));
    d->setDateTime(d->minimumDateTime());
    KeepTypedDateParts(d);
    return d;
}

} // namespace qm
