// Form validation by tag: each tag word and prefix with its titles and texts, the walk rules, Silent,
// Container and SingleControl.
#include "qmtest.h"

#include "validation/validateform.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {

// Fixture for the tests below. It fixes the clock so date rules give the same result on every run,
// and supplies the small builder that gives a line edit its rule.
class ValidateFormTest : public qm::test::QmTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the fixed time is applied on top of whatever state it
        // prepares.
        QmTest::SetUp();
        // The date rows depend on this day: with "+DATEINPUT", 14/06/2025 is yesterday and
        // refused, while 15/06/2025 is today and accepted. Moving the clock means moving those
        // rows too.
        setNow(QDateTime(QDate(2025, 6, 15), QTime(10, 30)));
    }

    // A new script (and history) for the next case.
    void freshDialogs() { dialogs = std::make_unique<qm::test::ScriptedDialogs>(); }

    // The parent owns the new edit, so the returned pointer is good only while the form lives. The
    // object name is what a failed validation hands back, and the dynamic "Tag" property selects
    // the rule.
    QLineEdit* field(QWidget* parent, const QString& name, const QString& tag, const QString& text)
    {
        auto* e = new QLineEdit(text, parent);
        e->setObjectName(name);
        e->setProperty("Tag", tag);
        return e;
    }
};

// This title is not only for empty fields: a past date under "+" and a negative number under ">"
// carry it too.
const QString kRequired = QStringLiteral("A required field was not specified");
const QString kInvalid = QStringLiteral("Invalid value entered");
const QString kLead = QStringLiteral("The value you entered is invalid. \r\n\r\n");
// Built from kLead, so it must stay below it; constants in one source file are initialised from
// top to bottom.
const QString kRange = kLead + QStringLiteral("Enter a value in the range -9999999999 to 9999999999");

// One row of the table: the input, the result code, and what the user is left with.
struct Case {
    QString tag;
    QString text;
    // 0 means accepted and 2 refused. The loop also derives the reported control name from it: any
    // non-zero value expects "txtField", zero expects an empty name.
    int expected;
    // Accepted input may be rewritten, as "2k" becomes "2000", but refused input stays as typed so
    // that the user can correct it.
    QString after;     // the control's text afterwards
    QString title;     // the message's title, empty for none
    QString message;
};

TEST_F(ValidateFormTest, EachTagWordAndPrefix)
{
    // Some rows pin the order of the steps. "#TEXTINPUT" with three spaces passes and ends up
    // empty, so emptiness is judged before trimming. "1.5k" is a valid integer because the suffix
    // is applied first, giving 1500, while plain "2.5" is refused. An INTEGERINPUT of
    // -100000000000000000000 gets the range message, not the integer one. Currency is rounded to
    // two decimals, so "1 234.567" becomes "1234.57". An empty VALUEINPUT becomes "0", but an
    // empty date stays empty.
    const QList<Case> cases = {
        {"#TEXTINPUT", "   ", 0, "", "", ""},
        {"#TEXTINPUT", "", 2, "", kRequired, "The indicated field cannot be empty."},
        {"TEXTINPUT", "  Flat 2 ", 0, "Flat 2", "", ""},
        {"PERCENTINPUT", "12.5%", 0, "12.5", "", ""},
        {"PERCENTINPUT", "999", 0, "999", "", ""},
        {"PERCENTINPUT", "-999", 0, "-999", "", ""},
        {"PERCENTINPUT", "1000", 2, "1000", kInvalid, kLead + "Enter a value in the range -999 to 999"},
        {"PERCENTINPUT", "ten", 2, "ten", kInvalid, kLead + "Enter a value in the range -999 to 999"},
        {"VALUEINPUT", "2k", 0, "2000", "", ""},
        {"VALUEINPUT", "", 0, "0", "", ""},
        {"VALUEINPUT", "1,250.5", 0, "1250.5", "", ""},
        {"VALUEINPUT", "9999999999", 0, "9999999999", "", ""},
        {"VALUEINPUT", "10000000000", 2, "10000000000", kInvalid, kRange},
        {"VALUEINPUT", "12O00", 2, "12O00", kInvalid, kRange},
        {"INTEGERINPUT", "2.5", 2, "2.5", kInvalid, "The field must be an integer number"},
        {"INTEGERINPUT", "3", 0, "3", "", ""},
        {"INTEGERINPUT", "1.5k", 0, "1500", "", ""},
        {"CURRENCYINPUT", "1 234.567", 0, "1234.57", "", ""},
        {"CURRENCYINPUT", "£1,000", 0, "1000", "", ""},
        {"CURRENCYINPUT", "250K", 0, "250000", "", ""},
        {"CURRENCYINPUT", "lots", 2, "lots", kInvalid, "The currency value you entered is invalid."},
        {"CURRENCYINPUT", "100000000000000000000", 2, "100000000000000000000", kInvalid, "The currency value you entered is invalid."},
        {"VALUEINPUT", "100000000000000000000", 2, "100000000000000000000", kInvalid, kRange},
        {"INTEGERINPUT", "-100000000000000000000", 2, "-100000000000000000000", kInvalid, kRange},
        {"DATEINPUT", "", 0, "", "", ""},
        {"DATEINPUT", "14/06/2025", 0, "14/06/2025", "", ""},
        {"DATEINPUT", "31/02/2025", 2, "31/02/2025", kInvalid, kLead + "Enter a valid date."},
        {"+DATEINPUT", "14/06/2025", 2, "14/06/2025", kRequired, "The indicated field must be a date in the future."},
        {"+DATEINPUT", "15/06/2025", 0, "15/06/2025", "", ""},
        {"+DATEINPUT", "", 0, "", "", ""},
        {">INTEGERINPUT", "-1", 2, "-1", kRequired, "The indicated field must be a positive number."},
        {">INTEGERINPUT", "0", 0, "0", "", ""},
        {">VALUEINPUT", "", 0, "0", "", ""},
        // After "#" the rest begins with "+", which is no type word: only emptiness is checked.
        {"#+DATEINPUT", "14/06/2020", 0, "14/06/2020", "", ""},
        // Tags are case-sensitive.
        {"valueinput", "abc", 0, "abc", "", ""},
        {"EMAILINPUT", "", 0, "", "", ""},
        {"EMAILINPUT", "tenant@example.com", 0, "tenant@example.com", "", ""},
        {"UNKNOWN", "x", 0, "x", "", ""},
    };
    for (const Case& c : cases) {
        // Without a new history, a message from an earlier row would be counted against this one.
        freshDialogs();
        QWidget form;
        QLineEdit* e = field(&form, QStringLiteral("txtField"), c.tag, c.text);
        // Starting from a non-empty name proves that a successful call clears the argument and
        // does not merely leave it alone.
        QString failed = QStringLiteral("stale");
        const int result = ValidateForm(&form, false, failed);
        // All rows share the same expectations, so the tag and text are added to the failure
        // output to show which row broke.
        const QString where = c.tag + QStringLiteral(" '") + c.text + QStringLiteral("'");
        EXPECT_EQ(result, c.expected) << where.toStdString();
        EXPECT_EQ(failed, c.expected ? QStringLiteral("txtField") : QString()) << where.toStdString();
        EXPECT_EQ(e->text(), c.after) << where.toStdString();
        if (c.title.isEmpty()) {
            EXPECT_EQ(dialogs->count(), 0) << where.toStdString();
        } else {
            // This has to be an ASSERT because last() below needs a recorded dialog. A failure
            // here ends the whole test, so later rows do not run.
            ASSERT_EQ(dialogs->count(), 1) << where.toStdString();
            EXPECT_EQ(dialogs->last().kind, QStringLiteral("frmMessageOK"));
            EXPECT_EQ(dialogs->last().title, c.title) << where.toStdString();
            EXPECT_EQ(dialogs->last().text, c.message) << where.toStdString();
        }
    }
    // A mistyped number is refused without a converter failure in the log.
    EXPECT_EQ(errorLogLines(), QStringList());
}

TEST_F(ValidateFormTest, InvalidEmailAsksAndTheAnswerDecides)
{
    // 6 accepts the doubtful address and gives result 0; 7 refuses it and gives 2 with the field's
    // name.
    for (int answer : {6, 7}) {
        freshDialogs();
        // The answer must be queued before the call, since the question is asked while
        // ValidateForm is running.
        dialogs->push(answer);
        QWidget form;
        field(&form, QStringLiteral("txtEmail"), QStringLiteral("EMAILINPUT"), QStringLiteral("ab@"));
        QString failed;
        EXPECT_EQ(ValidateForm(&form, false, failed), answer == 6 ? 0 : 2);
        EXPECT_EQ(failed, answer == 6 ? QString() : QStringLiteral("txtEmail"));
        ASSERT_EQ(dialogs->count(), 1);
        const qm::DialogRequest q = dialogs->last();
        EXPECT_EQ(q.kind, QStringLiteral("frmMessageYesNo"));
        EXPECT_EQ(q.title, QStringLiteral("Question"));
        EXPECT_EQ(q.text, QStringLiteral("The email you entered appears to be invalid. \r\n\r\nDo you want to use it anyway?"));
        // The preset answer is the refusing one, so keeping the address takes a deliberate choice.
        EXPECT_EQ(q.defaultAnswer.toInt(), 7);
        EXPECT_EQ(q.extra.value(QStringLiteral("icon")).toString(), QStringLiteral("information"));
    }
}

TEST_F(ValidateFormTest, OnlyTheFirstFailingControlIsReportedAndEarlierTidyingStays)
{
    QWidget form;
    QLineEdit* tidy = field(&form, QStringLiteral("txtName"), QStringLiteral("TEXTINPUT"), QStringLiteral("  Rose Cottage  "));
    field(&form, QStringLiteral("txtRent"), QStringLiteral("#CURRENCYINPUT"), QString());
    // 5000 is outside the percent range and would fail as well. It shows that the walk stops at
    // txtRent: one message appears and this field is not named.
    field(&form, QStringLiteral("txtRate"), QStringLiteral("PERCENTINPUT"), QStringLiteral("5000"));
    QString failed;
    EXPECT_EQ(ValidateForm(&form, false, failed), 2);
    EXPECT_EQ(failed, QStringLiteral("txtRent"));
    EXPECT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("The indicated field cannot be empty."));
    // The trimming done before the failure is not rolled back, so a refused form can already hold
    // changed text.
    EXPECT_EQ(tidy->text(), QStringLiteral("Rose Cottage"));
}

TEST_F(ValidateFormTest, SilentShowsNothing)
{
    {
        QWidget form;
        field(&form, QStringLiteral("txtName"), QStringLiteral("#TEXTINPUT"), QString());
        QString failed;
        // An empty required field gives 3 in silent mode, where the same failure with messages
        // gives 2. The other silent refusals below still give 2.
        EXPECT_EQ(ValidateForm(&form, true, failed), 3);
        EXPECT_EQ(failed, QStringLiteral("txtName"));
    }
    {
        QWidget form;
        QLineEdit* date = field(&form, QStringLiteral("txtDate"), QStringLiteral("DATEINPUT"), QStringLiteral("someday"));
        form.show();
        QString failed;
        EXPECT_EQ(ValidateForm(&form, true, failed), 2);
        EXPECT_EQ(failed, QStringLiteral("txtDate"));
        // Silent suppresses the message but not the selection: the failing text is still
        // highlighted.
        EXPECT_EQ(date->selectedText(), QStringLiteral("someday"));
    }
    {
        // An address that fails the check is accepted without the question.
        QWidget form;
        field(&form, QStringLiteral("txtEmail"), QStringLiteral("EMAILINPUT"), QStringLiteral("@@"));
        EXPECT_EQ(ValidateForm(&form, true), 0);
    }
    {
        QWidget form;
        field(&form, QStringLiteral("txtStart"), QStringLiteral("+DATEINPUT"), QStringLiteral("01/01/2020"));
        QString failed;
        EXPECT_EQ(ValidateForm(&form, true, failed), 2);
        EXPECT_EQ(failed, QStringLiteral("txtStart"));
    }
    // The four blocks share one dialog history, so this single count covers them all.
    EXPECT_EQ(dialogs->count(), 0);
}

TEST_F(ValidateFormTest, ContainerAndSingleControl)
{
    QWidget form;
    // Empty and required, this field would fail if visited. It sits outside the frame, so the
    // first call below must skip it to return 0.
    field(&form, QStringLiteral("txtOutside"), QStringLiteral("#TEXTINPUT"), QString());
    auto* frame = new QGroupBox(&form);
    frame->setObjectName(QStringLiteral("fraLoan"));
    QLineEdit* inside = field(frame, QStringLiteral("txtInside"), QStringLiteral("VALUEINPUT"), QStringLiteral("3k"));
    QString failed;
    EXPECT_EQ(ValidateForm(&form, false, failed, frame), 0);
    EXPECT_EQ(inside->text(), QStringLiteral("3000"));
    EXPECT_EQ(dialogs->count(), 0);

    QLineEdit* single = field(&form, QStringLiteral("txtSingle"), QStringLiteral("INTEGERINPUT"), QStringLiteral("4.5"));
    // Here the control itself is passed in place of the form, with no container and the last
    // argument true. The empty txtOutside is still there, yet only the given control is checked,
    // and 4.5 is refused as not whole.
    EXPECT_EQ(ValidateForm(single, false, failed, nullptr, true), 2);
    EXPECT_EQ(failed, QStringLiteral("txtSingle"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("The field must be an integer number"));
}

TEST_F(ValidateFormTest, FocusGoesToTheFailedControl)
{
    QWidget form;
    field(&form, QStringLiteral("txtFirst"), QStringLiteral("TEXTINPUT"), QStringLiteral("ok"));
    QLineEdit* bad = field(&form, QStringLiteral("txtAmount"), QStringLiteral("CURRENCYINPUT"), QStringLiteral("abc"));
    form.show();
    QApplication::setActiveWindow(&form);
    EXPECT_EQ(ValidateForm(&form), 2);
    // focusWidget() is asked of the form, so it tells which child holds the focus within that
    // window.
    EXPECT_EQ(form.focusWidget(), bad);
    // The whole entry is selected, so typing replaces it.
    EXPECT_EQ(bad->selectedText(), QStringLiteral("abc"));
}

// A refused field on a tab that is not showing (an inner tab too) comes forward with the focus in it.
TEST_F(ValidateFormTest, ARefusedFieldsTabComesForward)
{
    QTabWidget form;
    // The pages start without a parent; addTab() below hands them to the tab widgets, which then
    // destroy them.
    auto* first = new QWidget;
    field(first, QStringLiteral("txtName"), QStringLiteral("TEXTINPUT"), QStringLiteral("ok"));
    auto* second = new QWidget;
    auto* inner = new QTabWidget(second);
    // An empty first page keeps the inner tab at index 0, so the bad field starts hidden at both
    // levels.
    inner->addTab(new QWidget, QStringLiteral("Inner one"));
    auto* innerPage = new QWidget;
    QLineEdit* repairs = field(innerPage, QStringLiteral("txtCost"), QStringLiteral("CURRENCYINPUT"), QStringLiteral("abc"));
    inner->addTab(innerPage, QStringLiteral("Inner two"));
    form.addTab(first, QStringLiteral("One"));
    form.addTab(second, QStringLiteral("Two"));
    form.show();
    QApplication::setActiveWindow(&form);
    // If the second tab were already showing, the switch checked below would prove nothing.
    ASSERT_EQ(form.currentIndex(), 0);
    EXPECT_EQ(ValidateForm(&form), 2);
    EXPECT_EQ(form.currentIndex(), 1);
    EXPECT_EQ(inner->currentIndex(), 1);
    // A widget counts as visible only when its ancestors are too, so this needs both the outer and
    // the inner tab to have switched.
    EXPECT_TRUE(repairs->isVisible());
    EXPECT_EQ(form.focusWidget(), repairs);
    EXPECT_EQ(repairs->text(), QStringLiteral("abc"));
    EXPECT_EQ(dialogs->last().title, kInvalid);
}

TEST_F(ValidateFormTest, HourglassOnBothFormsAndBack)
{
    QWidget a;
    QWidget b;
    // One call changes both windows, the second being passed last; the flag in between turns the
    // wait cursor on or off.
    SetHourglass(&a, true, &b);
    EXPECT_EQ(a.cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(b.cursor().shape(), Qt::WaitCursor);
    SetHourglass(&a, false, &b);
    // An arrow is also what a window with no cursor of its own reports, so this holds whether the
    // cursor was unset or set to an arrow.
    EXPECT_EQ(a.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(b.cursor().shape(), Qt::ArrowCursor);
}

} // namespace
