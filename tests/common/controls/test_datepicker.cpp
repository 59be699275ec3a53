// Date pickers as a user types into them: every typed part of a date is kept, whatever the picker showed; a
// whole date typed in the locale's order is read as typed or refused with a message, never replaced by
// another; the box is one Tab stop; a report's box takes a typed date when it is left.
#include "qmtest.h"

#include "controls/datepicker.h"
#include "keyboardtyping.h"
#include "userinput.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QSignalBlocker>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

class DatePickerTest : public qm::test::QmTest {
protected:
    void SetUp() override
    {
        QmTest::SetUp();
        setNow(QDateTime(QDate(2026, 1, 20), QTime(9, 0)));
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        QmTest::TearDown();
    }

    // A window with a box before the picker and one after it, shown and active.
    QDateTimeEdit* showPicker(QWidget& host, QDateTimeEdit* picker)
    {
        auto* layout = new QVBoxLayout(&host);
        before = new QLineEdit(&host);
        layout->addWidget(before);
        picker->setParent(&host);
        layout->addWidget(picker);
        after = new QLineEdit(&host);
        layout->addWidget(after);
        EXPECT_TRUE(qm::test::showActive(&host));
        before->setFocus();
        return picker;
    }

    QLineEdit* before = nullptr;
    QLineEdit* after = nullptr;
};

TEST_F(DatePickerTest, EveryTypedPartIsKept)
{
    struct Case {
        const char* name;
        QDateTime shown;     // invalid: the picker shows no date
        const char* format;  // empty: the picker's own
        const char* keys;
        QDateTime expected;
    };
    const QDateTime mar14(QDate(2026, 3, 14), QTime(0, 0));
    const QDateTime feb10(QDate(2026, 2, 10), QTime(0, 0));
    const Case cases[] = {
        {"digits only", mar14, "", "15032027", QDateTime(QDate(2027, 3, 15), QTime(0, 0))},
        {"with separators", mar14, "", "16/04/2028", QDateTime(QDate(2028, 4, 16), QTime(0, 0))},
        {"single-digit day and month", mar14, "", "1/5/2029", QDateTime(QDate(2029, 5, 1), QTime(0, 0))},
        {"a day February has no room for", feb10, "", "31/03/2027", QDateTime(QDate(2027, 3, 31), QTime(0, 0))},
        {"29 February of a leap year typed in a common year", feb10, "", "29/02/2028", QDateTime(QDate(2028, 2, 29), QTime(0, 0))},
        {"into an empty picker", QDateTime(), "", "15/03/2027", QDateTime(QDate(2027, 3, 15), QTime(0, 0))},
        {"date and time", QDateTime(QDate(2026, 3, 14), QTime(9, 30)), "dd/MM/yyyy hh:mm", "15/03/2027 17:45",
         QDateTime(QDate(2027, 3, 15), QTime(17, 45))},
    };
    for (const Case& c : cases) {
        QWidget host;
        QDateTimeEdit* picker = qm::NewDatePicker();
        if (*c.format)
            picker->setDisplayFormat(QString::fromLatin1(c.format));
        if (c.shown.isValid())
            picker->setDateTime(c.shown);
        showPicker(host, picker);
        qm::test::pressKey(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), picker) << c.name;
        qm::test::typeKeys(QString::fromLatin1(c.keys));
        qm::test::pressKey(Qt::Key_Tab); // on to the next box
        EXPECT_EQ(QApplication::focusWidget(), after) << c.name;
        EXPECT_EQ(picker->dateTime(), c.expected) << c.name;
    }
}

TEST_F(DatePickerTest, AYearTypedAfterAClickIntoItIsKept)
{
    QWidget host;
    QDateTimeEdit* picker = showPicker(host, qm::NewDatePicker());
    qm::SetPickerDate(picker, QDate(2026, 3, 14));
    auto* edit = picker->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    // The pointer lands in the middle of the year.
    const QPoint inYear(edit->fontMetrics().horizontalAdvance(QStringLiteral("14/03/20")) + 2, edit->height() / 2);
    qm::test::clickOn(edit, inYear);
    ASSERT_EQ(QApplication::focusWidget(), picker);
    ASSERT_EQ(picker->currentSection(), QDateTimeEdit::YearSection);
    qm::test::typeKeys(QStringLiteral("2027"));
    EXPECT_EQ(qm::PickerDate(picker), QDate(2027, 3, 14));
    // The same in a box made elsewhere and given the typing.
    QWidget host2;
    auto* own = new QDateEdit(QDate(2026, 3, 14));
    own->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    qm::KeepTypedDateParts(own);
    showPicker(host2, own);
    qm::test::clickOn(own->findChild<QLineEdit*>(), inYear);
    qm::test::typeKeys(QStringLiteral("2030"));
    EXPECT_EQ(own->date(), QDate(2030, 3, 14));
}

TEST_F(DatePickerTest, TwoDigitYearsOfTheLocaleShowFourDigits)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QWidget host;
    QDateTimeEdit* picker = showPicker(host, qm::NewDatePicker());
    EXPECT_TRUE(picker->displayFormat().contains(QStringLiteral("yyyy")));
    qm::test::pressKey(Qt::Key_Tab);
    qm::test::typeKeys(QStringLiteral("3/15/2027"));
    qm::test::pressKey(Qt::Key_Tab);
    EXPECT_EQ(qm::PickerDate(picker), QDate(2027, 3, 15));
}

// A whole date typed from the box's first part, in every kind of box (numeric, month shown as a name, date
// and time), in the UK, US and C locales: read as typed, or refused with the message and the date kept.
TEST_F(DatePickerTest, WholeDatesTypedAreReadAsTypedOrRefused)
{
    struct Case {
        const char* name;
        QLocale locale;
        const char* format; // empty: the picker's own
        const char* keys;
        QDateTime expected; // invalid: refused, the shown date stays
    };
    const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale c = QLocale::c();
    const QDateTime mar1(QDate(2024, 3, 1), QTime(0, 0));
    const Case cases[] = {
        {"UK numeric", uk, "", "01/03/2024", mar1},
        {"UK month as a name", uk, "d MMM yyyy", "01/03/2024", mar1},
        {"UK month as a name, single digits", uk, "d MMM yyyy", "1/3/2024", mar1},
        {"UK full stops, two-digit year", uk, "d MMM yyyy", "1.3.24", mar1},
        {"UK hyphens", uk, "", "01-03-2024", mar1},
        {"UK month name typed", uk, "d MMM yyyy", "1 Mar 2024", mar1},
        {"UK long month name typed", uk, "", "1 March 2024", mar1},
        {"C locale, month as a name", c, "", "01/03/2024", mar1},
        {"C locale, month name typed", c, "", "1 Mar 2024", mar1},
        {"US month first", us, "d MMM yyyy", "3/1/2024", mar1},
        {"US month name first", us, "", "March 1, 2024", mar1},
        {"year first", uk, "d MMM yyyy", "2024-03-01", mar1},
        {"date and time", uk, "dd/MM/yyyy hh:mm", "01/03/2024 17:45", QDateTime(QDate(2024, 3, 1), QTime(17, 45))},
        {"date alone keeps the time shown", uk, "dd/MM/yyyy hh:mm", "1/3/2024", QDateTime(QDate(2024, 3, 1), QTime(9, 30))},
        {"no such day", uk, "d MMM yyyy", "31/02/2024", QDateTime()},
        {"no date at all", uk, "", "abc", QDateTime()},
        {"a month beyond twelve", uk, "", "01/13/2024", QDateTime()},
    };
    const QDateTime shown(QDate(2026, 3, 14), QTime(9, 30));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QLocale::setDefault(k.locale);
        dialogs.reset();
        dialogs = std::make_unique<qm::test::ScriptedDialogs>();
        QWidget host;
        QDateTimeEdit* picker = qm::NewDatePicker();
        if (*k.format)
            picker->setDisplayFormat(QString::fromLatin1(k.format));
        picker->setDateTime(shown);
        showPicker(host, picker);
        qm::test::pressKey(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), picker);
        qm::test::typeKeys(QString::fromLatin1(k.keys));
        qm::test::pressKey(Qt::Key_Tab);
        if (k.expected.isValid()) {
            if (QString::fromLatin1(k.format).contains(QLatin1String("hh")))
                EXPECT_EQ(picker->dateTime(), k.expected);
            else
                EXPECT_EQ(picker->date(), k.expected.date());
            EXPECT_EQ(QApplication::focusWidget(), after);
            EXPECT_EQ(dialogs->count(), 0);
        } else {
            EXPECT_EQ(picker->dateTime(), shown) << "a date it cannot read replaced the date shown";
            ASSERT_EQ(dialogs->count(), 1);
            EXPECT_EQ(dialogs->last().title, QStringLiteral("Invalid value entered"));
            EXPECT_EQ(QApplication::focusWidget(), picker) << "a refused date keeps the focus in its box";
        }
    }
}

// Dates with month names typed as a keyboard types them: each capital comes after a press of Shift that
// carries no text. Every form is read whole, day included, or refused with the message; in the UK and C
// locales, into a numeric box (the register's), a box that shows the month by name and a blank one.
TEST_F(DatePickerTest, MonthNamesTypedOnTheKeyboardKeepTheirDay)
{
    struct Case {
        const char* keys;
        QDate expected; // invalid: refused, the shown date stays
    };
    const QDate jun4(2025, 6, 4);
    const QDate mar15(2024, 3, 15);
    const Case cases[] = {
        {"4 June 2025", jun4},
        {"4 Jun 2025", jun4},
        {"04-Jun-2025", jun4},
        {"04 JUN 2025", jun4},
        {"June 4, 2025", jun4},
        {"15 Mar 2024", mar15},
        {"15 Mar 24", mar15},   // a two-digit year is this century's below 30
        {"15-Mar-24", mar15},
        {"15 March 99", QDate(1999, 3, 15)},
        {"Sat 15 Mar 2025", QDate(2025, 3, 15)},
        {"June 2025", QDate()},  // no day: never the 1st in its place
        {"31 Jun 2025", QDate()},
        {"4 Jux 2025", QDate()},
    };
    struct Box {
        const char* name;
        const char* format; // empty: the picker's own
        bool blank;
    };
    const Box boxes[] = {{"numeric", "dd/MM/yyyy", false}, {"month by name", "d MMM yyyy", false}, {"blank", "", true}};
    const QDate shown(2026, 3, 14);
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale::c()}) {
        QLocale::setDefault(locale);
        for (const Box& box : boxes) {
            for (const Case& k : cases) {
                SCOPED_TRACE(locale.name().toStdString() + " " + box.name + " \"" + k.keys + "\"");
                dialogs.reset();
                dialogs = std::make_unique<qm::test::ScriptedDialogs>();
                QWidget host;
                QDateTimeEdit* picker = qm::NewDatePicker();
                if (*box.format)
                    picker->setDisplayFormat(QString::fromLatin1(box.format));
                if (!box.blank)
                    qm::SetPickerDate(picker, shown);
                showPicker(host, picker);
                qm::test::pressKey(Qt::Key_Tab);
                ASSERT_EQ(QApplication::focusWidget(), picker);
                qm::test::typeOnKeyboard(QString::fromLatin1(k.keys));
                qm::test::pressKey(Qt::Key_Tab);
                if (k.expected.isValid()) {
                    EXPECT_EQ(qm::PickerDate(picker), k.expected);
                    EXPECT_EQ(dialogs->count(), 0);
                    EXPECT_EQ(QApplication::focusWidget(), after);
                } else {
                    EXPECT_EQ(qm::PickerDate(picker), box.blank ? QDate() : shown) << "a date it cannot read replaced the one shown";
                    ASSERT_EQ(dialogs->count(), 1);
                    EXPECT_EQ(dialogs->last().title, QStringLiteral("Invalid value entered"));
                }
            }
        }
    }
}

// Keys that type nothing (Shift, Ctrl, Alt, AltGr, Caps Lock) pressed in the middle of a typed date change
// nothing of it; a time typed into a date-and-time box (the task's and the journal's) keeps its colon.
TEST_F(DatePickerTest, KeysWithoutTextLeaveTheTypedDateAlone)
{
    QWidget host;
    QDateTimeEdit* picker = showPicker(host, qm::NewDatePicker());
    qm::SetPickerDate(picker, QDate(2026, 3, 14));
    qm::test::pressKey(Qt::Key_Tab);
    qm::test::typeOnKeyboard(QStringLiteral("4 "));
    // As the keyboard sends them: a press and a release without text, the modifier held on its own press.
    const auto textless = [](Qt::Key key, Qt::KeyboardModifiers held) {
        QKeyEvent press(QEvent::KeyPress, key, held, QString());
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString());
        QApplication::sendEvent(QApplication::focusWidget(), &release);
    };
    textless(Qt::Key_Shift, Qt::ShiftModifier);
    textless(Qt::Key_Control, Qt::ControlModifier);
    textless(Qt::Key_Alt, Qt::AltModifier);
    textless(Qt::Key_AltGr, Qt::GroupSwitchModifier);
    textless(Qt::Key_Meta, Qt::MetaModifier);
    textless(Qt::Key_CapsLock, Qt::NoModifier);
    qm::test::typeOnKeyboard(QStringLiteral("Jun"));
    textless(Qt::Key_CapsLock, Qt::NoModifier);
    qm::test::typeOnKeyboard(QStringLiteral(" 2025"));
    qm::test::pressKey(Qt::Key_Return);
    EXPECT_EQ(qm::PickerDate(picker), QDate(2025, 6, 4));
    EXPECT_EQ(dialogs->count(), 0);

    struct Case {
        const char* format;
        const char* keys;
        QDateTime expected;
    };
    const Case cases[] = {
        {"dd/MM/yyyy hh:mm", "15/03/2027 17:45", QDateTime(QDate(2027, 3, 15), QTime(17, 45))},
        {"dd/MM/yyyy hh:mm", "15 Mar 2027 09:05", QDateTime(QDate(2027, 3, 15), QTime(9, 5))},
        {"dd/MM/yyyy hh:mm", "4 June 2025 5:30 PM", QDateTime(QDate(2025, 6, 4), QTime(17, 30))},
        {"dd/MM/yyyy hh:mm", "15/03/2027", QDateTime(QDate(2027, 3, 15), QTime(9, 30))}, // the time shown stays
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.keys);
        // Blank, as the task's boxes are made (qm::NewDatePicker), and holding a date and time, made as the
        // journal's is (its own box given the typing).
        for (bool blank : {true, false}) {
            QDateTimeEdit* box = nullptr;
            if (blank) {
                box = qm::NewDatePicker();
                box->setDisplayFormat(QString::fromLatin1(k.format));
            } else {
                box = new QDateTimeEdit(QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
                box->setDisplayFormat(QString::fromLatin1(k.format));
                box->setCalendarPopup(true);
                qm::KeepTypedDateParts(box);
            }
            QWidget window;
            showPicker(window, box);
            qm::test::pressKey(Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), box);
            qm::test::typeOnKeyboard(QString::fromLatin1(k.keys));
            qm::test::pressKey(Qt::Key_Tab);
            if (blank && k.expected.time() == QTime(9, 30))
                EXPECT_EQ(box->date(), k.expected.date());
            else
                EXPECT_EQ(box->dateTime(), k.expected) << (blank ? "blank box" : "box with a date");
            EXPECT_EQ(QApplication::focusWidget(), after);
        }
    }
    EXPECT_EQ(dialogs->count(), 0);
}

// Alt+Down and F4 open the calendar, as they open a list, and leave the date as it was; Esc closes it.
TEST_F(DatePickerTest, AltDownAndF4OpenTheCalendar)
{
    for (const QKeyCombination& key : {QKeyCombination(Qt::AltModifier, Qt::Key_Down), QKeyCombination(Qt::Key_F4)}) {
        QWidget host;
        QDateTimeEdit* picker = showPicker(host, qm::NewDatePicker());
        qm::SetPickerDate(picker, QDate(2027, 1, 5));
        qm::test::pressKey(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), picker);
        // From a later part too, where the old Alt+Down stepped the day.
        qm::test::pressKey(Qt::Key_Right);
        qm::test::pressKey(key.key(), key.keyboardModifiers());
        QCalendarWidget* calendar = picker->calendarWidget();
        ASSERT_NE(calendar, nullptr);
        EXPECT_TRUE(calendar->isVisible()) << "the calendar did not open";
        EXPECT_EQ(qm::PickerDate(picker), QDate(2027, 1, 5));
        EXPECT_EQ(calendar->selectedDate(), QDate(2027, 1, 5));
        qm::test::pressKey(Qt::Key_Escape);
        EXPECT_FALSE(calendar->isVisible());
        EXPECT_EQ(qm::PickerDate(picker), QDate(2027, 1, 5));
        // Alt+Up steps nothing either.
        picker->setFocus(Qt::TabFocusReason);
        qm::test::pressKey(Qt::Key_Up, Qt::AltModifier);
        EXPECT_EQ(qm::PickerDate(picker), QDate(2027, 1, 5));
    }
    // A day chosen in the calendar by keys is taken.
    QWidget host;
    QDateTimeEdit* picker = showPicker(host, qm::NewDatePicker());
    qm::SetPickerDate(picker, QDate(2027, 1, 5));
    QList<QDate> taken;
    qm::OnDateTaken(picker, &host, [&] { taken << qm::PickerDate(picker); });
    qm::test::pressKey(Qt::Key_Tab);
    qm::test::pressKey(Qt::Key_F4);
    ASSERT_TRUE(picker->calendarWidget()->isVisible());
    qm::test::pressKey(Qt::Key_Right);
    qm::test::pressKey(Qt::Key_Return);
    EXPECT_FALSE(picker->calendarWidget()->isVisible());
    EXPECT_EQ(qm::PickerDate(picker), QDate(2027, 1, 6));
    EXPECT_EQ(taken, QList<QDate>{QDate(2027, 1, 6)});
}

// A box emptied with Ctrl+A, Backspace lets Tab and Shift+Tab leave it and stays blank where it may hold no
// date; a box that must hold a date shows its date again.
TEST_F(DatePickerTest, AnEmptiedBoxIsLeftBlank)
{
    for (Qt::Key leave : {Qt::Key_Tab, Qt::Key_Backtab}) {
        QWidget host;
        QDateTimeEdit* picker = showPicker(host, qm::NewDatePicker());
        qm::SetPickerDate(picker, QDate(2027, 1, 5));
        qm::test::pressKey(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), picker);
        qm::test::pressKey(Qt::Key_A, Qt::ControlModifier);
        qm::test::pressKey(Qt::Key_Backspace);
        qm::test::pressKey(leave);
        EXPECT_EQ(QApplication::focusWidget(), leave == Qt::Key_Tab ? after : before);
        EXPECT_FALSE(qm::PickerHasDate(picker)) << "the old date came back";
        // Back through it: still blank.
        qm::test::pressKey(leave == Qt::Key_Tab ? Qt::Key_Backtab : Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), picker);
        qm::test::pressKey(leave == Qt::Key_Tab ? Qt::Key_Backtab : Qt::Key_Tab);
        EXPECT_FALSE(qm::PickerHasDate(picker));
    }
    // Emptied and Return: blank as well.
    {
        QWidget host;
        QDateTimeEdit* picker = showPicker(host, qm::NewDatePicker());
        qm::SetPickerDate(picker, QDate(2027, 1, 5));
        qm::test::pressKey(Qt::Key_Tab);
        qm::test::pressKey(Qt::Key_A, Qt::ControlModifier);
        qm::test::pressKey(Qt::Key_Backspace);
        qm::test::pressKey(Qt::Key_Return);
        EXPECT_FALSE(qm::PickerHasDate(picker));
    }
    // A box that must hold a date (the journal's) shows it again and lets Tab go on.
    QWidget host;
    auto* own = new QDateTimeEdit(QDateTime(QDate(2027, 1, 5), QTime(10, 0)));
    own->setDisplayFormat(QStringLiteral("dd/MM/yyyy hh:mm"));
    qm::KeepTypedDateParts(own);
    showPicker(host, own);
    qm::test::pressKey(Qt::Key_Tab);
    qm::test::pressKey(Qt::Key_A, Qt::ControlModifier);
    qm::test::pressKey(Qt::Key_Backspace);
    qm::test::pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    EXPECT_EQ(own->dateTime(), QDateTime(QDate(2027, 1, 5), QTime(10, 0)));
}

// Tab leaves the box from any part and Shift+Tab goes back; the arrows and a separator move between its parts;
// Ctrl+PgDn leaves the date alone.
TEST_F(DatePickerTest, TheBoxIsOneTabStop)
{
    QWidget host;
    QDateTimeEdit* picker = showPicker(host, qm::NewDatePicker());
    qm::SetPickerDate(picker, QDate(2026, 3, 14));
    qm::test::pressKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), picker);
    qm::test::pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    qm::test::pressKey(Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), picker);
    qm::test::pressKey(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), before);

    qm::test::pressKey(Qt::Key_Tab);
    const int first = picker->currentSectionIndex();
    qm::test::pressKey(Qt::Key_Right);
    qm::test::pressKey(Qt::Key_Right);
    qm::test::pressKey(Qt::Key_Right);
    EXPECT_GT(picker->currentSectionIndex(), first) << "the arrows move between the parts";
    qm::test::pressKey(Qt::Key_PageDown, Qt::ControlModifier);
    qm::test::pressKey(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(qm::PickerDate(picker), QDate(2026, 3, 14));
    qm::test::pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    EXPECT_EQ(qm::PickerDate(picker), QDate(2026, 3, 14));

    // A box without a date (its blank text shown) lets Tab and Shift+Tab through too.
    qm::SetPickerDate(picker, QDate());
    ASSERT_FALSE(qm::PickerHasDate(picker));
    qm::test::pressKey(Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), picker);
    qm::test::pressKey(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), before);
    qm::test::pressKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), picker);
    qm::test::pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    EXPECT_FALSE(qm::PickerHasDate(picker));

    // In a tabbed form Ctrl+PgDn turns the tabs, never the date.
    QTabWidget tabs;
    auto* page = new QWidget;
    auto* inTab = qm::NewDatePicker(page);
    qm::SetPickerDate(inTab, QDate(2026, 3, 14));
    tabs.addTab(page, QStringLiteral("One"));
    tabs.addTab(new QWidget, QStringLiteral("Two"));
    ASSERT_TRUE(qm::test::showActive(&tabs));
    inTab->setFocus(Qt::TabFocusReason);
    qm::test::pressKey(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(qm::PickerDate(inTab), QDate(2026, 3, 14));
}

// A report's date box takes a typed date when it is left or on Return, not at every key; the program's own
// change is taken at once.
TEST_F(DatePickerTest, AReportTakesATypedDateWhenTheBoxIsLeft)
{
    QWidget host;
    QDateTimeEdit* picker = showPicker(host, qm::NewDatePicker());
    qm::SetPickerDate(picker, QDate(2026, 1, 1));
    QList<QDate> taken;
    qm::OnDateTaken(picker, &host, [&] { taken << qm::PickerDate(picker); });
    qm::test::pressKey(Qt::Key_Tab);
    qm::test::typeKeys(QStringLiteral("31/12/2026"));
    EXPECT_TRUE(taken.isEmpty()) << "taken while typing";
    qm::test::pressKey(Qt::Key_Return);
    EXPECT_EQ(taken, QList<QDate>{QDate(2026, 12, 31)});
    // Stepped with the arrows: taken when the box is left.
    qm::test::pressKey(Qt::Key_Down);
    EXPECT_EQ(taken.size(), 1);
    qm::test::pressKey(Qt::Key_Tab);
    ASSERT_EQ(taken.size(), 2);
    EXPECT_NE(taken.last(), QDate(2026, 12, 31));
    qm::SetPickerDate(picker, QDate(2027, 5, 1));
    EXPECT_EQ(taken.last(), QDate(2027, 5, 1));
}

} // namespace
