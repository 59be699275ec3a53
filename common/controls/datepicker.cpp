// Date pickers and how a typed date is kept (see datepicker.h).
#include "datepicker.h"

#include "clock.h"
#include "dialogs/entrykeys.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include <algorithm>

namespace qm {

namespace {

// The typing of one picker. Day and month are typed here, digit by digit, so that a day is any day 1 to 31
// whatever month is shown (the picker itself would end a "3" in February at once); the other parts are typed
// by the picker, started again when they are full.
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
        AddLeaveCheck(picker, [this] { keepWantedDay(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::FocusOut:
            restart();
            break;
        case QEvent::KeyPress:
            if (watched == m_picker)
                return key(static_cast<QKeyEvent*>(event));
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

    bool key(QKeyEvent* event)
    {
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
            restart();
            return false;
        }
        const QString text = event->text();
        const QChar c = text.size() == 1 ? text.at(0) : QChar();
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
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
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
        if (blank()) {
            // Typing into an empty picker starts from today, at its first part.
            m_picker->setDateTime(QDateTime(qm::Clock::today(), QTime(0, 0)));
            m_picker->setCurrentSectionIndex(0);
            m_picker->setSelectedSection(m_picker->sectionAt(0));
            restart();
        }
        const Section section = m_picker->currentSection();
        if (section != m_partIn)
            m_part.clear();
        const QString shown = m_picker->sectionText(section);
        m_lastDigitIn = section;
        bool numeric = false; // a part shown as a number, not as a name ("Mar", "Monday")
        shown.toUInt(&numeric);
        if (!numeric)
            return false;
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
