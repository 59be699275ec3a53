// The add-loan wizard through its real form and the real loans page: opening from the menu, the way through
// the steps, a typed lender, the loan it adds, cancelling, a refused commit and "Enter more records".
#include "loansfixture.h"

#include "controls/vbuflattextbutton.h"
#include "loans/addloanwizardsteps.h"
#include "loans/frmwizardaddloan.h"

#include <QAction>
#include <QCoreApplication>
#include <QRadioButton>

namespace qm::loans::test {
namespace {

using qm::shell::WizardFrame;

// The helpers take the wizard as an argument instead of keeping it in the fixture. It deletes
// itself on close, and a stored pointer would then dangle.
class AddLoanWizard : public LoansPageTest {
protected:
    // The form is looked up by name after the events have run. The result is null if the wizard
    // didn't open or has another type, so tests assert it before use.
    frmWizardAddLoan* open()
    {
        window->MenuAction(QStringLiteral("mnuWizardsAddLoan"))->trigger();
        QCoreApplication::processEvents();
        return qobject_cast<frmWizardAddLoan*>(window->NamedForm(QStringLiteral("frmWizardAddLoan")));
    }
    // Controls of one array share an object name and differ in their Index property. A negative
    // index takes the first match, which suits names that occur once; for the others the index is
    // needed, as the first match could be any of them.
    template <typename T> static T* in(frmWizardAddLoan* w, const char* name, int index = -1)
    {
        for (T* c : w->findChildren<T*>(QLatin1String(name)))
            if (index < 0 || c->property("Index").toInt() == index)
                return c;
        return nullptr;
    }
    // This calls the handler directly, so a disabled button doesn't stop it. Whether a button is
    // enabled has to be checked separately through NavButtonAt.
    static void press(frmWizardAddLoan* w, int button) { w->cmdNav_Click(button); }
    // Lets a closed wizard go (it deletes itself on close).
    static void settle()
    {
        QCoreApplication::processEvents();
        // Processing events from outside a running event loop doesn't reliably carry out deferred
        // deletions, so they are sent explicitly, for all objects. The wizard pointer must not be
        // used afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Fills the steps and goes to the last one.
    void fill(frmWizardAddLoan* w, const QString& name, int association, int itemId = 0)
    {
        // The wizard must be on step 0, because the presses below are counted from there. Without
        // an association the way is 0, 1, 5, 6, 7, 8, 9; otherwise one item step comes between 1
        // and 5.
        in<QLineEdit>(w, "txtDisplayName")->setText(name);
        press(w, WizardFrame::NavNext);
        in<QRadioButton>(w, "optInputAssociationWith", association)->setChecked(true);
        press(w, WizardFrame::NavNext);
        // Only a real association has a step for choosing its item. A press too many or too few
        // here would put all later entries out of step with the page shown.
        if (association != WizardNothing) {
            auto* items = in<QComboBox>(w, "cmbInputLoanAssociationID", association);
            items->setCurrentIndex(items->findData(itemId));
            press(w, WizardFrame::NavNext);
        }
        press(w, WizardFrame::NavNext); // lender
        press(w, WizardFrame::NavNext); // type
        // The amount and the rate are required to leave step 7. Everything else on the way may
        // keep its default.
        in<QLineEdit>(w, "txtInputAmountOutstanding")->setText(QStringLiteral("150000"));
        in<QLineEdit>(w, "txtInputInterestRate")->setText(QStringLiteral("4.75"));
        press(w, WizardFrame::NavNext);
        press(w, WizardFrame::NavNext); // notes
    }
    // The highest LoanID is taken for the newest loan, so rows inserted by hand need lower IDs
    // than the one to be found.
    int lastLoan() { return count(QStringLiteral("SELECT MAX(LoanID) FROM tblLoans")); }
};

TEST_F(AddLoanWizard, TheMenuOpensStepZeroAndFinishAddsTheLoan)
{
    frmWizardAddLoan* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->CurrentStep(), 0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Name This Loan Account"));
    // While the wizard is open the main window is locked and the task timer stopped. Both must be
    // undone when it closes, which the end of this test checks.
    EXPECT_FALSE(window->isEnabled());
    EXPECT_TRUE(calls().contains(QStringLiteral("Tasks:TimerEnabled(0)")));
    EXPECT_EQ(in<QRadioButton>(w, "optInputAssociationWith", WizardProperty)->isChecked(), true);
    const char* names[] = {"txtDisplayName", "cmbInputLender", "cmbInputLoanType", "cmbInputInterestType", "txtInputInitialAmount",
                           "txtInputAmountOutstanding", "txtInputInterestRate", "txtInputTerm", "txtInputStartDate",
                           "cmbInputInterestCalculationPeriod", "cmbInputCurrency", "txtInputNotes"};
    for (const char* n : names)
        EXPECT_TRUE(w->findChild<QWidget*>(QLatin1String(n))) << n;
    // There is one item list for each real association, at index 1 to 3, but four options, as
    // "nothing" needs no list.
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(in<QComboBox>(w, "cmbInputLoanAssociationID", i)) << i;
    EXPECT_EQ(w->findChildren<QRadioButton*>(QStringLiteral("optInputAssociationWith")).size(), 4);
    EXPECT_EQ(w->findChildren<QRadioButton*>(QStringLiteral("optInputRepeat")).size(), 2);

    fill(w, QStringLiteral("Wizard mortgage"), WizardNothing);
    EXPECT_EQ(w->CurrentStep(), 9);
    press(w, WizardFrame::NavFinish);
    const int id = lastLoan();
    ASSERT_GT(id, 0);
    EXPECT_EQ(loanField(id, QStringLiteral("DisplayName")).toString(), QStringLiteral("Wizard mortgage"));
    // The term was left alone, so the default of 300 is stored, and the current payment term
    // starts equal to it.
    EXPECT_EQ(loanField(id, QStringLiteral("Term")).toInt(), 300);
    EXPECT_EQ(loanField(id, QStringLiteral("CurrentPaymentTerm")).toInt(), 300);
    // The typed 4.75 is a percentage and is stored as the fraction 0.0475.
    EXPECT_DOUBLE_EQ(loanField(id, QStringLiteral("InterestRate")).toDouble(), 0.0475);
    EXPECT_EQ(loanField(id, QStringLiteral("Active")).toInt(), 1);
    for (const char* column : {"PropertyID", "AssetID", "PortfolioID"})
        EXPECT_EQ(loanField(id, QLatin1String(column)).toInt(), 0) << column;
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblPortfolioContents")), 0);
    // A loan from the wizard is managed without being asked for, so it gets its scheduled item at
    // once.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblScheduledItems WHERE Type=9 AND AccountID=?"),
                    {loanField(id, QStringLiteral("TransactionAccountID"))}),
              1);
    // The checks below need the wizard to be gone, and that happens only when its deferred
    // deletion has run.
    settle();
    EXPECT_FALSE(window->NamedForm(QStringLiteral("frmWizardAddLoan")));
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(calls().contains(QStringLiteral("Tasks:TimerEnabled(1)")));
    // The list is read again before counting, so the single row comes from the table.
    page->RefreshData(QString(), false, false);
    EXPECT_EQ(page->Model()->rowCount(), 1);
}

TEST_F(AddLoanWizard, NavigationFollowsTheAssociationAndFinishWaitsForTheLastStep)
{
    frmWizardAddLoan* w = open();
    ASSERT_TRUE(w);
    auto enabled = [w](int button) { return w->NavButtonAt(button)->isEnabled(); };
    EXPECT_FALSE(enabled(WizardFrame::NavBack));
    EXPECT_FALSE(enabled(WizardFrame::NavFinish));
    // The name is still empty, so Next must leave the wizard on step 0.
    press(w, WizardFrame::NavNext);
    EXPECT_EQ(w->CurrentStep(), 0) << "a loan needs its name";
    in<QLineEdit>(w, "txtDisplayName")->setText(QStringLiteral("Named"));
    press(w, WizardFrame::NavNext);
    for (int option : {WizardProperty, WizardAsset, WizardPortfolio, WizardNothing}) {
        in<QRadioButton>(w, "optInputAssociationWith", option)->setChecked(true);
        press(w, WizardFrame::NavNext);
        // The item lists for property, asset and portfolio are on steps 2, 3 and 4, which is
        // option + 1. Without an association these are skipped and step 5 follows. Back must
        // return to step 1 from each of them, from 5 as well.
        EXPECT_EQ(w->CurrentStep(), option == WizardNothing ? 5 : option + 1) << option;
        press(w, WizardFrame::NavBack);
        EXPECT_EQ(w->CurrentStep(), 1);
    }
    in<QRadioButton>(w, "optInputAssociationWith", WizardNothing)->setChecked(true);
    // Three presses lead from step 1 over 5 and 6 to 7. The fourth is already held there, because
    // the amount and the rate are empty.
    for (int i = 0; i < 4; ++i)
        press(w, WizardFrame::NavNext);
    EXPECT_EQ(w->CurrentStep(), 7);
    press(w, WizardFrame::NavNext);
    EXPECT_EQ(w->CurrentStep(), 7) << "the amount outstanding and the rate are required";
    in<QLineEdit>(w, "txtInputAmountOutstanding")->setText(QStringLiteral("1000"));
    in<QLineEdit>(w, "txtInputInterestRate")->setText(QStringLiteral("3"));
    press(w, WizardFrame::NavNext);
    press(w, WizardFrame::NavNext);
    EXPECT_EQ(w->CurrentStep(), 9);
    EXPECT_FALSE(enabled(WizardFrame::NavNext));
    EXPECT_TRUE(enabled(WizardFrame::NavFinish));
    // Finish stays available after going back, so the user can correct an earlier step without
    // walking to the end again.
    press(w, WizardFrame::NavBack);
    EXPECT_TRUE(enabled(WizardFrame::NavFinish)) << "once the last step was shown";

    // Cancel writes nothing and gives the main window back.
    press(w, WizardFrame::NavCancel);
    // The window is given back and the timer restarted as the wizard closes, so it is let go
    // before the checks.
    settle();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblLoans")), 0);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(calls().contains(QStringLiteral("Tasks:TimerEnabled(1)")));
}

TEST_F(AddLoanWizard, ATypedLenderBecomesAContactAndAPortfolioGetsItsMembership)
{
    frmWizardAddLoan* w = open();
    ASSERT_TRUE(w);
    // The steps are walked by hand instead of with fill, because the lender has to be typed on the
    // way and checked as soon as its step is left.
    in<QLineEdit>(w, "txtDisplayName")->setText(QStringLiteral("Lent"));
    press(w, WizardFrame::NavNext);
    in<QRadioButton>(w, "optInputAssociationWith", WizardPortfolio)->setChecked(true);
    press(w, WizardFrame::NavNext);
    auto* portfolios = in<QComboBox>(w, "cmbInputLoanAssociationID", WizardPortfolio);
    // The second portfolio is chosen by its ID, so the result can't come from a preselected first
    // item.
    portfolios->setCurrentIndex(portfolios->findData(kPortfolioB));
    press(w, WizardFrame::NavNext);
    EXPECT_EQ(w->CurrentStep(), 5);
    in<QComboBox>(w, "cmbInputLender")->setEditText(QStringLiteral("North Lending"));
    press(w, WizardFrame::NavNext);
    // The contact is looked up before Finish. Its ID must later appear as the loan's LenderID.
    const int lender = count(QStringLiteral("SELECT ContactID FROM tblContacts WHERE DisplayName='North Lending'"));
    EXPECT_GT(lender, 0) << "the lender is a contact on leaving its step";
    press(w, WizardFrame::NavNext);
    in<QLineEdit>(w, "txtInputAmountOutstanding")->setText(QStringLiteral("5000"));
    in<QLineEdit>(w, "txtInputInterestRate")->setText(QStringLiteral("6"));
    press(w, WizardFrame::NavNext);
    in<QTextEdit>(w, "txtInputNotes")->setPlainText(QStringLiteral("from the wizard"));
    press(w, WizardFrame::NavNext);

    // A loan loaded on the page lends the new one nothing.
    db.RunCommand(QStringLiteral("INSERT INTO tblLoans (LoanID, DisplayName, TransactionAccountID, DiscountRate, CapRate, TotalStartupFees, "
                                 "AccountNumber, Notes) VALUES (40, 'Loaded', 400, 0.01, 0.07, 900, 'ACC-9', 'old notes')"));
    // The page now holds a loan with a discount rate, a cap rate, fees and an account number, none
    // of which were entered in the wizard. The wizard adds its loan with this page present, so
    // leftovers would show up in the new row.
    load(40);
    press(w, WizardFrame::NavFinish);
    const int id = lastLoan();
    // If nothing had been added, the highest ID would still be 40 and the checks below would
    // examine the wrong loan.
    ASSERT_NE(id, 40);
    EXPECT_EQ(loanField(id, QStringLiteral("LenderID")).toInt(), lender);
    EXPECT_EQ(loanField(id, QStringLiteral("PortfolioID")).toInt(), kPortfolioB);
    // The link is kept in two places, the loan's PortfolioID and a row in tblPortfolioContents,
    // and both must name the same portfolio.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblPortfolioContents WHERE LoanID=? AND PortfolioID=?"), {id, kPortfolioB}), 1);
    EXPECT_EQ(loanField(id, QStringLiteral("Notes")).toString(), QStringLiteral("from the wizard"));
    EXPECT_DOUBLE_EQ(loanField(id, QStringLiteral("DiscountRate")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(loanField(id, QStringLiteral("CapRate")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(loanField(id, QStringLiteral("TotalStartupFees")).toDouble(), 0);
    EXPECT_EQ(loanField(id, QStringLiteral("AccountNumber")).toString(), QString());
}

TEST_F(AddLoanWizard, EnterMoreRecordsStartsAgainAndARefusedCommitCloses)
{
    frmWizardAddLoan* w = open();
    ASSERT_TRUE(w);
    fill(w, QStringLiteral("First"), WizardProperty, kCottage);
    // Option 2 of the repeat choice keeps the wizard open after Finish.
    in<QRadioButton>(w, "optInputRepeat", 2)->setChecked(true);
    press(w, WizardFrame::NavFinish);
    const int first = lastLoan();
    EXPECT_EQ(loanField(first, QStringLiteral("PropertyID")).toInt(), kCottage);
    EXPECT_EQ(w->CurrentStep(), 0);
    EXPECT_EQ(in<QLineEdit>(w, "txtDisplayName")->text(), QStringLiteral("First")) << "the entries stay";
    // Finish is off again although the last step was shown in the first round: the new round has
    // to be walked through once more.
    EXPECT_FALSE(w->NavButtonAt(WizardFrame::NavFinish)->isEnabled());

    // The register refuses a loan without a name: the wizard says so and closes.
    w->ShowStep(9);
    in<QLineEdit>(w, "txtDisplayName")->setText(QString());
    press(w, WizardFrame::NavFinish);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Error"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("There was a problem completing your request, and the wizard will now close. Please "
                                                   "contact support for further assistance."));
    // The highest ID is unchanged, so the refused commit left no loan behind.
    EXPECT_EQ(lastLoan(), first);
    settle();
    EXPECT_FALSE(window->NamedForm(QStringLiteral("frmWizardAddLoan")));
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(AddLoanWizard, WithoutHoldingsOnlyAnUnassociatedLoanIsOffered)
{
    db.RunCommand(QStringLiteral("DELETE FROM tblProperties"));
    db.RunCommand(QStringLiteral("DELETE FROM tblPortfolioList"));
    {
        frmWizardAddLoan* w = open();
        ASSERT_TRUE(w);
        // The option is asked relative to its step frame, because a plain isEnabled would also be
        // false if something above the frame were disabled, such as when another step is shown.
        EXPECT_FALSE(in<QRadioButton>(w, "optInputAssociationWith", WizardProperty)->isEnabledTo(w->StepFrame(1)));
        EXPECT_TRUE(in<QRadioButton>(w, "optInputAssociationWith", WizardAsset)->isEnabledTo(w->StepFrame(1))) << "the asset is still there";
        press(w, WizardFrame::NavCancel);
        settle();
    }
    // The last kind of holding goes before the wizard is opened anew, as the message and the
    // options are checked right after opening.
    db.RunCommand(QStringLiteral("DELETE FROM tblAssets"));
    frmWizardAddLoan* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("There are no assets, properties or portfolios to associate a new loan with! You can "
                                                   "only create an unassociated loan."));
    for (int o = WizardProperty; o <= WizardPortfolio; ++o)
        EXPECT_FALSE(in<QRadioButton>(w, "optInputAssociationWith", o)->isEnabledTo(w->StepFrame(1))) << o;
    // The default is the property option elsewhere. With none to choose from, the choice has to
    // move to "nothing", or a disabled option would stay selected.
    EXPECT_TRUE(in<QRadioButton>(w, "optInputAssociationWith", WizardNothing)->isChecked());
    in<QLineEdit>(w, "txtDisplayName")->setText(QStringLiteral("Alone"));
    press(w, WizardFrame::NavNext);
    // The preselected option is enough: the second press goes from step 1 straight to step 5.
    press(w, WizardFrame::NavNext);
    EXPECT_EQ(w->CurrentStep(), 5);
}

} // namespace
} // namespace qm::loans::test
