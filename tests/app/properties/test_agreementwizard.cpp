// The tenancy agreement wizard in a loaded main window on a fresh data file: its steps and controls, the
// rules on entering a step, the field checks, and the commit read back from the data file.
#include "wizardfixture.h"

#include "controls/datepicker.h"
#include "lists/controlroutines.h"
#include "lists/listroutines.h"
#include "oledate.h"
#include "properties/agreementwizard.h"
#include "properties/frmwizardaddagreement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

using namespace qm::properties::test;

namespace {

// Fixture with two properties, their agreements and two contacts, but no open wizard: each test
// opens its own, from the menu at step 0 or through openFor at step 1, since some change the data
// first. fillAndRun then leads to the last step, and the results are read back from the tables.
class AgreementWizard : public WizardTest {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first, as the inserts need its data file.
        WizardTest::SetUp();
        // Property 5 with a current agreement (1) and two filed ones; property 6 without a current one.
        run(QStringLiteral("INSERT INTO tblProperties (PropertyID, PropertyName, Active, TransactionAccountID, EstimatedIncome, "
                           "DividendIncome) VALUES (5, '51 The Avenue', 1, 41, 777, 0), (6, 'Mill Cottage', 1, 42, 0, 0)"));
        // Filed = 0 is what makes an agreement current, not AgreementActive: agreement 4 is active
        // but filed, so property 6 has no current one. The filed rents add up to 300 + 350 + 400 =
        // 1050, which a later test relies on.
        run(QStringLiteral("INSERT INTO tblAgreements (AgreementID, PropertyID, Filed, AgreementActive, RentalAmount, StartDate) VALUES "
                           "(1, 5, 0, 0, 0, 0), (2, 5, 1, 1, 300, ?), (3, 5, 1, 0, 350, ?), (4, 6, 1, 1, 400, ?)"),
            {qm::toOleDate(QDate(2020, 1, 1)), qm::toOleDate(QDate(2021, 1, 1)), qm::toOleDate(QDate(2021, 1, 1))});
        run(QStringLiteral("INSERT INTO tblContacts (ContactID, DisplayName) VALUES (9, 'Jane Tenant'), (10, 'Bob Guarantor')"));
    }
    template <typename T = QWidget> T* ctl(QWidget* w, const char* name, int index = -1)
    {
        return qobject_cast<T*>(FindControl(QString::fromLatin1(name), w, index));
    }
    // Opens the wizard with a given property, which makes it start at step 1. The pending events
    // are handled before it is returned. The result is null if the form could not be opened, so
    // callers assert it.
    frmWizardAddAgreement* openFor(int propertyId)
    {
        auto* w = qobject_cast<frmWizardAddAgreement*>(
            window->ShowNamedForm(QStringLiteral("frmWizardAddAgreement"), {{QStringLiteral("PropertyID"), propertyId}}));
        QCoreApplication::processEvents();
        return w;
    }
    // From step 1 to step 6 with a start date, length, rent, frequency and deposit; signatory 1 by id.
    void fillAndRun(frmWizardAddAgreement* w, const QString& rent, int frequency, const QString& deposit = QString(),
                    int signatory = 0)
    {
        // The caller must have brought the wizard to step 1. A failed assertion in this helper
        // ends the helper only; the test itself goes on.
        ASSERT_EQ(w->CurrentStep(), 1);
        next(w);
        ASSERT_EQ(w->CurrentStep(), 2);
        // Twelve months from 1 June 2024 give the end date of 1 June 2025 that the tests compare
        // with.
        ctl<QDateTimeEdit>(w, "txtInputStartDate")->setDate(QDate(2024, 6, 1));
        ctl<QLineEdit>(w, "txtInputAgreementLength")->setText(QStringLiteral("12"));
        // With 0 the list keeps its empty selection, and no signatory is entered.
        if (signatory) {
            auto* s = ctl<QComboBox>(w, "cmbInputSignatory", 1);
            s->setCurrentIndex(FindComboItemData(s, signatory));
        }
        next(w);
        ASSERT_EQ(w->CurrentStep(), 3);
        ctl<QLineEdit>(w, "txtInputRentalAmount")->setText(rent);
        ctl<QLineEdit>(w, "txtInputDeposit")->setText(deposit);
        auto* f = ctl<QComboBox>(w, "cmbInputPaymentsPerYear");
        // Chosen by item data, which is not the number of payments in every case: 3 stands for
        // every two months and -1 for a one-off payment.
        f->setCurrentIndex(FindComboItemData(f, frequency));
        next(w);
        next(w);
        next(w);
        ASSERT_EQ(w->CurrentStep(), 6);
    }
    // Counts the whole transactions table. That equals the deposits because the data file is fresh
    // and no test here inserts a transaction of its own.
    int depositRows() { return value(QStringLiteral("SELECT Count(*) AS v FROM tblTransactions")).toInt(); }
};

} // namespace

TEST_F(AgreementWizard, EveryStepHasItsCaptionAndControls)
{
    auto* w = fromMenu<frmWizardAddAgreement>("mnuWizardsAddAgreements", "frmWizardAddAgreement");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->StepCount(), 7);
    const QStringList captions{"Agreement Applies To Which Property?", "The Type of Agreement", "Basic Agreement Details",
                               "The Rental Amounts", "Services", "Agreement Notes", "Finished"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(w->StepCaption(i), captions.at(i));
    // An index of -1 means the control has none, and a maxLength of 0 means its length is not
    // checked.
    struct Row {
        int step;
        const char* name;
        int index;
        const char* tag;
        int maxLength;
    };
    const Row rows[] = {
        {0, "cmbInputPropertyID", -1, "", 0},
        {1, "cmbInputAgreementType", -1, "", 0},
        {2, "txtInputStartDate", -1, "", 0},
        {2, "txtInputAgreementLength", -1, "INTEGERINPUT", 3},
        {2, "chkInputNoEndDate", -1, "", 0},
        {2, "cmbInputSignatory", 1, "", 0},
        {2, "cmbInputSignatory", 2, "", 0},
        {3, "txtInputDeposit", -1, "CURRENCYINPUT", 12},
        {3, "txtInputRentalAmount", -1, "CURRENCYINPUT", 12},
        {3, "cmbInputPaymentsPerYear", -1, "", 0},
        {3, "chkInputRentInAdvance", -1, "", 0},
        {3, "txtInputNextPaymentDate", -1, "", 0},
        {4, "txtInputGasReading", -1, "VALUEINPUT", 12},
        {4, "txtInputElectricityNormal", -1, "VALUEINPUT", 12},
        {4, "txtInputOtherMeter", -1, "VALUEINPUT", 12},
        {5, "txtInputNotes", -1, "TEXTINPUT", 200},
        {6, "optInputRepeat", 1, "", 0},
        {6, "optInputRepeat", 2, "", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QWidget* c = ctl(w, r.name, r.index);
        ASSERT_TRUE(c);
        EXPECT_EQ(ControlContainer(c), w->StepFrame(r.step));
        EXPECT_EQ(c->property("Tag").toString(), QString::fromLatin1(r.tag));
        if (auto* e = qobject_cast<QLineEdit*>(c); e && r.maxLength) {
            EXPECT_EQ(e->maxLength(), r.maxLength);
        }
        // Controls of a group also have to carry their index themselves, as code may read it from
        // the Index property.
        if (r.index >= 0) {
            EXPECT_EQ(c->property("Index").toInt(), r.index);
        }
    }
    // Lists: the properties in table order, agreement type 1 and monthly payments chosen.
    EXPECT_EQ(ctl<QComboBox>(w, "cmbInputPropertyID")->currentText(), QStringLiteral("51 The Avenue"));
    EXPECT_EQ(GetComboItemData(ctl<QComboBox>(w, "cmbInputAgreementType")), 1);
    EXPECT_EQ(GetComboItemData(ctl<QComboBox>(w, "cmbInputPaymentsPerYear")), 12);
    // The two contacts from SetUp; neither is preselected as signatory, which the -1 below
    // confirms.
    EXPECT_EQ(ctl<QComboBox>(w, "cmbInputSignatory", 2)->count(), 2);
    EXPECT_EQ(ctl<QComboBox>(w, "cmbInputSignatory", 1)->currentIndex(), -1);
    EXPECT_EQ(ctl<QDateTimeEdit>(w, "txtInputStartDate")->date(), QDate(2024, 6, 10));
}

TEST_F(AgreementWizard, TheYearlyRentIsTheRentTimesThePaymentsAYear)
{
    // One run: the item data of the frequency, the property's other income, and the yearly rent
    // and estimate expected for a rent of 500.
    struct Case {
        int frequency;
        double dividends;
        double rental;
        double estimated;
    };
    // Monthly, every two months (6 a year), monthly beside other income, and "One-off" (no estimate).
    const Case cases[] = {{12, 0, 6000, 6000}, {3, 0, 3000, 3000}, {12, 100, 6000, 6100}, {-1, 0, 0, 777}};
    // With a rent of 500, 12 payments give 6000 and six give 3000. Dividends of 100 raise the
    // estimate to 6100 but not the rental income. A one-off payment gives a rental income of 0 and
    // leaves the estimate at 777.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        // Puts the incomes back before each case, so a result cannot come from the case before,
        // and 777 shows an estimate that was not touched.
        run(QStringLiteral("UPDATE tblProperties SET EstimatedIncome=777, RentalIncome=0, DividendIncome=? WHERE PropertyID=5"), {c.dividends});
        auto* w = fromMenu<frmWizardAddAgreement>("mnuWizardsAddAgreements", "frmWizardAddAgreement");
        ASSERT_TRUE(w);
        EXPECT_EQ(w->CurrentStep(), 0);
        // Accepts the preselected first property, which is number 5, and reaches step 1, where
        // fillAndRun has to start.
        next(w);
        fillAndRun(w, QStringLiteral("500"), c.frequency);
        w->cmdNav_Click(WizardFrame::NavFinish);
        // The closed wizard must be really gone before the next pass opens a new one under the
        // same form name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(window->NamedForm(QStringLiteral("frmWizardAddAgreement")));
        EXPECT_EQ(value(QStringLiteral("SELECT RentalIncome AS v FROM tblProperties WHERE PropertyID=5")).toDouble(), c.rental);
        EXPECT_EQ(value(QStringLiteral("SELECT EstimatedIncome AS v FROM tblProperties WHERE PropertyID=5")).toDouble(), c.estimated);
        EXPECT_EQ(value(QStringLiteral("SELECT AgreementActive AS v FROM tblAgreements WHERE AgreementID=1")).toInt(), 1);
        EXPECT_EQ(value(QStringLiteral("SELECT RentalAmount AS v FROM tblAgreements WHERE AgreementID=1")).toDouble(), 500);
        // The item data is stored as it is: 3 for every two months, not the 6 payments used in the
        // calculation.
        EXPECT_EQ(value(QStringLiteral("SELECT PaymentsPerYear AS v FROM tblAgreements WHERE AgreementID=1")).toInt(), c.frequency);
    }
    // The filed agreements keep what they held.
    EXPECT_EQ(value(QStringLiteral("SELECT Sum(RentalAmount) AS v FROM tblAgreements WHERE Filed<>0")).toDouble(), 1050);
    // Agreements 2 and 4 stay active, so activating agreement 1 does not change the flags of filed
    // ones.
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) AS v FROM tblAgreements WHERE AgreementActive<>0 AND Filed<>0")).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT EndDate AS v FROM tblAgreements WHERE AgreementID=1")).toDouble(),
              qm::toOleDate(QDate(2025, 6, 1)));
    EXPECT_TRUE(window->isEnabled());
    // fillAndRun was given no deposit, so no transaction may appear.
    EXPECT_EQ(depositRows(), 0);
}

TEST_F(AgreementWizard, ADepositIsRecordedAsInformationReceivedFromTheFirstSignatory)
{
    frmWizardAddAgreement* w = openFor(5);
    ASSERT_TRUE(w);
    // A property passed in by the caller cannot be changed in the wizard.
    EXPECT_FALSE(ctl(w, "cmbInputPropertyID")->isEnabled());
    // Taken before the run, so the comparison after Finish shows that entering a deposit raises no
    // dialog.
    const int asked = dialogs->count();
    fillAndRun(w, QStringLiteral("500"), 12, QStringLiteral("950"), 9);
    w->cmdNav_Click(WizardFrame::NavFinish);
    EXPECT_EQ(dialogs->count(), asked);
    ASSERT_EQ(depositRows(), 1);
    // Needs no WHERE clause, because the assertion above guarantees a single row; the column name
    // is put in for each check.
    const QString row = QStringLiteral("SELECT %1 AS v FROM tblTransactions");
    // Account 41 is the TransactionAccountID of property 5 in the test data, so the deposit
    // follows the property.
    EXPECT_EQ(value(row.arg("AccountID")).toInt(), 41);
    EXPECT_EQ(value(row.arg("Type")).toInt(), 2);
    EXPECT_EQ(value(row.arg("Amount")).toDouble(), 950);
    // The deposit carries the start date of the agreement, not the day on which the wizard ran.
    EXPECT_EQ(value(row.arg("TransactionDate")).toDouble(), qm::toOleDate(QDate(2024, 6, 1)));
    EXPECT_EQ(value(row.arg("CounterpartyID")).toInt(), 9);
    EXPECT_EQ(value(row.arg("CategoryID")).toInt(), 315);
    EXPECT_EQ(value(row.arg("SubcategoryID")).toInt(), -1);
    EXPECT_EQ(value(row.arg("Notes")).toString(), QStringLiteral("Refundable deposit received"));
    EXPECT_EQ(value(row.arg("InformationOnly")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT Signatory1ContactID AS v FROM tblAgreements WHERE AgreementID=1")).toInt(), 9);
    // The second signatory was left unselected and is stored as 0.
    EXPECT_EQ(value(QStringLiteral("SELECT Signatory2ContactID AS v FROM tblAgreements WHERE AgreementID=1")).toInt(), 0);
}

TEST_F(AgreementWizard, APropertyWithoutACurrentAgreementGetsTheErrorAndNothingIsWritten)
{
    frmWizardAddAgreement* w = openFor(6);
    ASSERT_TRUE(w);
    // The wizard deletes itself after the error, so a guarded pointer is needed to look at it
    // afterwards.
    QPointer<frmWizardAddAgreement> alive = w;
    // The steps themselves raise no objection; the absent current agreement shows up on Finish.
    fillAndRun(w, QStringLiteral("500"), 12, QStringLiteral("950"), 9);
    w->cmdNav_Click(WizardFrame::NavFinish);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Error"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("There was a problem completing your request, and the wizard will now close. "
                                                   "Please contact support for further assistance."));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
    // A deposit of 950 was entered, yet it must not be recorded when there is no agreement to go
    // with it.
    EXPECT_EQ(depositRows(), 0);
    // The filed agreement of property 6 must not be used in place of a current one.
    EXPECT_EQ(value(QStringLiteral("SELECT RentalAmount AS v FROM tblAgreements WHERE AgreementID=4")).toDouble(), 400);
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(AgreementWizard, WithNoPropertyItOffersTheAddPropertyWizardInstead)
{
    run(QStringLiteral("DELETE FROM tblProperties"));
    for (int answer : {7, 6}) {
        SCOPED_TRACE(answer);
        // Queued before the menu call, because the question comes up while the wizard is opening.
        dialogs->push(answer);
        auto* w = fromMenu<frmWizardAddAgreement>("mnuWizardsAddAgreements", "frmWizardAddAgreement");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(window->NamedForm(QStringLiteral("frmWizardAddAgreement")));
        (void)w;
        EXPECT_EQ(dialogs->requests().at(dialogs->count() - 1).title, QStringLiteral("Cannot start wizard"));
        EXPECT_TRUE(dialogs->last().text.endsWith(QStringLiteral("\n\nDo you want to do this now?")));
        QWidget* add = window->NamedForm(QStringLiteral("frmWizardAddProperty"));
        // Only Yes, 6, opens the other wizard; No leaves neither of them open.
        EXPECT_EQ(add != nullptr, answer == 6);
        if (add) {
            EXPECT_FALSE(window->isEnabled());
            // Closing it gives the main window back, which the check after this block expects for
            // both answers.
            add->close();
        }
        EXPECT_TRUE(window->isEnabled());
    }
}

TEST_F(AgreementWizard, TheStepRulesAndFieldChecks)
{
    frmWizardAddAgreement* w = openFor(5);
    ASSERT_TRUE(w);
    auto* length = ctl<QLineEdit>(w, "txtInputAgreementLength");
    // Entering step 2 with the first agreement type and no length gives six months.
    next(w);
    EXPECT_EQ(length->text(), QStringLiteral("6"));
    // A length of 0 is refused and becomes 1.
    length->setText(QStringLiteral("0"));
    // Called directly, so the check runs without moving the focus out of the field.
    EXPECT_FALSE(w->txtInputAgreementLength_Validate());
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Invalid value entered"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("The length of the agreement must be at least 1 month. If this agreement has no "
                                                   "specified end date, check the box below this field."));
    EXPECT_EQ(length->text(), QStringLiteral("1"));

    // Six months from two years ago: the expiry question; No goes back to step 2, Yes goes on.
    ctl<QDateTimeEdit>(w, "txtInputStartDate")->setDate(QDate(2022, 6, 1));
    // Six months from 1 June 2022 end on 1 December 2022, well before the test's current day of 10
    // June 2024.
    length->setText(QStringLiteral("6"));
    dialogs->push(7);
    next(w);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("The start date and duration of the contract indicate that this it has already "
                                                   "expired.\n\nIs this correct?"));
    EXPECT_EQ(w->CurrentStep(), 2);
    // The refused step kept its entries, so the same question comes again and is now answered with
    // Yes.
    dialogs->push(6);
    next(w);
    EXPECT_EQ(w->CurrentStep(), 3);

    // A deposit above the limit is refused and stays as typed; "Next >" stays on the step.
    auto* deposit = ctl<QLineEdit>(w, "txtInputDeposit");
    // One above the limit of 9999999999. Its 11 digits still fit the field's length of 12, so it
    // is the value check that refuses it.
    deposit->setText(QStringLiteral("10000000000"));
    next(w);
    EXPECT_EQ(w->CurrentStep(), 3);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("The value you entered is not valid. Enter a value between 0 and 9999999999"));
    EXPECT_EQ(deposit->text(), QStringLiteral("10000000000"));
    // Back to a valid amount; otherwise "Next >" would go on being refused.
    deposit->setText(QStringLiteral("0"));

    // Step 4 moves a next payment on the start date one payment on.
    auto* nextPayment = ctl<QDateTimeEdit>(w, "txtInputNextPaymentDate");
    // Equal to the start date. With the preset monthly payments the date moves on by one month, to
    // 1 July 2022.
    qm::SetPickerDate(nextPayment, QDate(2022, 6, 1));
    next(w);
    EXPECT_EQ(w->CurrentStep(), 4);
    EXPECT_EQ(qm::PickerDate(nextPayment), QDate(2022, 7, 1));

    // "No end date" empties and locks the length, is never asked about and writes no end date.
    w->cmdNav_Click(WizardFrame::NavBack);
    w->cmdNav_Click(WizardFrame::NavBack);
    ASSERT_EQ(w->CurrentStep(), 2);
    ctl<QCheckBox>(w, "chkInputNoEndDate")->click();
    EXPECT_TRUE(length->text().isEmpty());
    EXPECT_FALSE(length->isEnabled());
    // Counted after ticking the box. The start date still lies two years back, so a question about
    // the expiry would show up in this count.
    const int asked = dialogs->count();
    next(w);
    EXPECT_EQ(w->CurrentStep(), 3);
    EXPECT_EQ(dialogs->count(), asked);
    // Three presses lead through steps 4 and 5 to the last one, where Finish commits.
    next(w);
    next(w);
    next(w);
    w->cmdNav_Click(WizardFrame::NavFinish);
    // The column has to be null, and not a date worked out from an empty length.
    EXPECT_TRUE(value(QStringLiteral("SELECT EndDate AS v FROM tblAgreements WHERE AgreementID=1")).isNull());
    EXPECT_EQ(value(QStringLiteral("SELECT StartDate AS v FROM tblAgreements WHERE AgreementID=1")).toDouble(),
              qm::toOleDate(QDate(2022, 6, 1)));
}

TEST_F(AgreementWizard, IntegratedNextOnTheNotesStepCommitsAndCloses)
{
    QPointer<frmWizardAddAgreement> w = qobject_cast<frmWizardAddAgreement*>(window->ShowNamedForm(
        QStringLiteral("frmWizardAddAgreement"), {{QStringLiteral("PropertyID"), 5}, {QStringLiteral("Integrated"), true}}));
    QCoreApplication::processEvents();
    ASSERT_TRUE(w);
    // Two presses lead from step 1 to the rent on step 3. The preset start date and length end in
    // the future, so no expiry question comes between.
    next(w);
    next(w);
    ctl<QLineEdit>(w, "txtInputRentalAmount")->setText(QStringLiteral("450"));
    next(w);
    next(w);
    ASSERT_EQ(w->CurrentStep(), 5);
    // In an integrated run this press does the work of Finish, so step 6 never appears.
    next(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_EQ(value(QStringLiteral("SELECT RentalAmount AS v FROM tblAgreements WHERE AgreementID=1")).toDouble(), 450);
    // No other wizard is waiting behind this one, so the main window is given back at once.
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(AgreementWizard, EnterMoreRecordsStartsAgainWithEmptyTextsAndCancelWritesNothing)
{
    auto* w = fromMenu<frmWizardAddAgreement>("mnuWizardsAddAgreements", "frmWizardAddAgreement");
    ASSERT_TRUE(w);
    EXPECT_FALSE(window->isEnabled());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(calls(), QStringList{"Tasks:TimerEnabled(0)"});
    next(w);
    fillAndRun(w, QStringLiteral("500"), 12, QStringLiteral("100"), 9);
    ctl<QRadioButton>(w, "optInputRepeat", 2)->setChecked(true);
    // Finish writes the agreement and the deposit first and then returns to step 0 in the same
    // form.
    w->cmdNav_Click(WizardFrame::NavFinish);
    EXPECT_EQ(depositRows(), 1);
    EXPECT_EQ(w->CurrentStep(), 0);
    // Opened from the menu, so the property can be chosen anew for the next record.
    EXPECT_TRUE(ctl(w, "cmbInputPropertyID")->isEnabled());
    EXPECT_TRUE(ctl<QLineEdit>(w, "txtInputRentalAmount")->text().isEmpty());
    EXPECT_TRUE(ctl<QLineEdit>(w, "txtInputDeposit")->text().isEmpty());
    EXPECT_FALSE(w->FinishAllowed());

    // Esc closes without a write and gives the main window and the timer back.
    next(w);
    next(w);
    // A changed length, so that a write on closing would show: it would replace the end date saved
    // by the first run.
    ctl<QLineEdit>(w, "txtInputAgreementLength")->setText(QStringLiteral("3"));
    QTest::keyClick(w, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window->NamedForm(QStringLiteral("frmWizardAddAgreement")));
    EXPECT_TRUE(window->isEnabled());
    // Exactly one stop and one start: beginning again for another record must not switch the timer
    // in between.
    EXPECT_EQ(calls().filter(QStringLiteral("TimerEnabled")), (QStringList{"Tasks:TimerEnabled(0)", "Tasks:TimerEnabled(1)"}));
    // Still the end date of the first run, 12 months from 1 June 2024.
    EXPECT_EQ(value(QStringLiteral("SELECT EndDate AS v FROM tblAgreements WHERE AgreementID=1")).toDouble(),
              qm::toOleDate(QDate(2025, 6, 1)));
}

