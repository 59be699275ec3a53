// Date pickers as a user types into them: every typed part of a date is kept, whatever the picker showed.
#include "qmtest.h"

#include "controls/datepicker.h"
#include "userinput.h"

#include <QApplication>
#include <QLineEdit>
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
    EXPECT_EQ(qm::PickerDate(picker), QDate(2027, 3, 15));
}

} // namespace
