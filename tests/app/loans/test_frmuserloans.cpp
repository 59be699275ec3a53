// The loans page through its real forms: controls, adding and updating loans with the user's answers, the
// rate and balance commands, deleting, loading, clearing, sorting, the side bar and printing.
#include "loansfixture.h"

#include "lists/controlroutines.h"
#include "lists/listroutines.h"
#include "oledate.h"
#include "sections/sectionfactory.h"

#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTreeView>

namespace qm::loans::test {
namespace {

// The revaluation dialog as far as the balance command needs it: it records a new amount owed.
class StandInRevaluation : public QWidget {
    Q_OBJECT
public:
    // Q_INVOKABLE makes the method callable by name through the meta-object, so a caller needs no
    // knowledge of this class. The name, the parameter types and their order are therefore part of
    // the contract: a change here compiles and only fails when the call is made.
    Q_INVOKABLE void Display(int AssetID, const QString& AssetType, int TransactionAccount, const QString& AssetName)
    {
        calls() << QStringLiteral("frmRevaluation:Display(%1,%2,%3,%4)").arg(AssetID).arg(AssetType).arg(TransactionAccount).arg(AssetName);
        // AssetID serves as the LoanID. Only AmountOutstanding is written, so a changed
        // CurrentPaymentBasis in a test can't come from here and must be the page's doing.
        gDBAccess->RunCommand(QStringLiteral("UPDATE tblLoans SET AmountOutstanding=? WHERE LoanID=?"), {newAmount, AssetID});
    }
    // Static because the form is created by the factory during the command, when the test has no
    // object in hand. The value outlives the test, so set it before each use.
    static inline double newAmount = 0;
};

// Answers to dialogs are queued with dialogs->push before the command that asks, since the command
// runs to its end before the test continues. In these tests 6 agrees to a question and 7 refuses
// it.
class LoansPage : public LoansPageTest {
protected:
    // A loan entered through the page; its LoanID.
    int enter(const QString& name, const QString& outstanding = QStringLiteral("1000"), bool managed = false)
    {
        // The rate is typed as a percentage and stored as a fraction: "5" becomes 0.05, the figure
        // the rate test starts from.
        newLoan(name, outstanding, QStringLiteral("5"));
        // Set in both directions, because the page's own default differs: ticked after a clear,
        // unticked for a new loan started from the side bar.
        ctl<QCheckBox>("chkAutoManageLoan")->setChecked(managed);
        page->cmdEnter_Click(0);
        // This is 0 when the page refused the loan, so a test that depends on the addition should
        // check it.
        return page->LastItemIDAdded();
    }
    // The loan's account has an ID of its own. Scheduled items and the register go by this one,
    // not by the LoanID.
    int account(int loanId) { return loanField(loanId, QStringLiteral("TransactionAccountID")).toInt(); }
};

TEST_F(LoansPage, TheMenuShowsThePageWithEveryNamedControl)
{
    // Starting on another form makes the menu action the reason why Loans is in front.
    window->SetUserForm(QStringLiteral("Home"));
    window->MenuAction(QStringLiteral("mnuViewLoans"))->trigger();
    EXPECT_EQ(window->GetActiveUserForm(), QStringLiteral("Loans"));
    EXPECT_EQ(window->GetActiveNavBarForm(), QStringLiteral("Loans"));
    const char* names[] = {"lblPageTitle", "fraDateFilter", "cmbFilterProperty", "chkAutoUpdate", "cmdRefresh", "lstLoans",
                           "tabInputSelection", "txtDisplayName", "cmbInputLender", "cmbInputAssociationType",
                           "cmbInputAssetAssociation", "cmbInputCurrency", "cmbInputLoanType", "cmbInputInterestType",
                           "txtInputInitialAmount", "txtInputAmountOutstanding", "txtInputInterestRate", "txtInputTerm",
                           "txtInputStartDate", "txtInputAccountNumber", "chkInputActive", "chkAutoManageLoan",
                           "txtInputDiscountPeriod", "txtInputDiscountAmount", "txtInputEndDate", "txtInputLowerLimitRate",
                           "txtInputCapRate", "txtRedemptionData", "cmdEnterRedemptionData", "cmbInputPaymentDay",
                           "cmbInputInterestCalculationPeriod", "chkInputCanUnderpay", "chkInputCanOverpay", "txtInputStartupFees",
                           "txtInputTotalOtherFees", "txtInputBalloonAmount", "txtInputNotes", "cmdRevalue", "cmdUpdateRate"};
    for (const char* n : names)
        EXPECT_TRUE(page->findChild<QWidget*>(QLatin1String(n))) << n;
    // These controls come in threes, one for each input tab, and share an object name. FindControl
    // tells them apart by index 0 to 2, so both the number and the indexes are checked.
    for (const char* array : {"fraInputHolder", "fraInputObscurer", "cmdEnter", "cmdUpdate", "cmdCancel"}) {
        EXPECT_EQ(page->findChildren<QWidget*>(QLatin1String(array)).size(), 3) << array;
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(FindControl(QLatin1String(array), page, i)) << array << i;
    }
    EXPECT_EQ(page->findChildren<QLabel*>(QStringLiteral("lblRequiredField")).size(), 2);
    EXPECT_EQ(page->List()->model()->columnCount(), 10);
    EXPECT_EQ(bar->lblSideBarActions().size(), 6);
    EXPECT_EQ(bar->lblSideBarViewActions().size(), 4);
    EXPECT_TRUE(bar->findChild<QLabel*>(QStringLiteral("imgPrint")));
    // With no loan loaded there is nothing to delete or edit: the delete action and the tabs are
    // off and the inputs are covered.
    EXPECT_FALSE(bar->lblSideBarActions()[1]->isEnabled()) << "Delete selected loan starts disabled";
    EXPECT_FALSE(ctl<QTabWidget>("tabInputSelection")->isEnabled());
    EXPECT_TRUE(page->InputCovered());
}

// In the smallest main window the input tabs keep the height of their controls and buttons.
TEST_F(LoansPage, TheInputTabsKeepTheirHeightInASmallWindow)
{
    window->MenuAction(QStringLiteral("mnuViewLoans"))->trigger();
    window->resize(800, 600);
    // Layouts give widgets their real sizes only once the window is shown and its events have run.
    // Without these two lines the heights below would say nothing about the 800 by 600 window.
    window->show();
    QCoreApplication::processEvents();
    for (int i = 0; i < 3; ++i) {
        auto* holder = qobject_cast<QWidget*>(FindControl(QStringLiteral("fraInputHolder"), page, i));
        ASSERT_TRUE(holder);
        // A tab's page is laid out when it becomes the current one, so each tab is brought forward
        // and the events run again before its holder is measured.
        ctl<QTabWidget>("tabInputSelection")->setCurrentIndex(i);
        QCoreApplication::processEvents();
        // The size hint is what the layout asks for its contents. A smaller height would mean
        // squeezed or cut off controls.
        EXPECT_GE(holder->height(), holder->sizeHint().height()) << i;
        auto* enter = qobject_cast<QWidget*>(FindControl(QStringLiteral("cmdEnter"), page, i));
        EXPECT_GT(enter->height(), 0) << i;
    }
    window->hide();
}

TEST_F(LoansPage, EnterAddsTheLoanWithANewLenderAndClearsTheTabs)
{
    newLoan(QStringLiteral("Mortgage 1"), QStringLiteral("250K"), QStringLiteral("5.25"));
    // The text is typed rather than picked from the list, so the page has to create the contact
    // and link the loan to its new ID.
    ctl<QComboBox>("cmbInputLender")->setEditText(QStringLiteral("North Lending"));
    // The type comes before the item: the item list is disabled while no association is chosen,
    // and index 0 means the first portfolio only once portfolios are listed.
    choose("cmbInputAssociationType", PortfolioAssociation);
    choose("cmbInputAssetAssociation", 0);
    ctl<QCheckBox>("chkAutoManageLoan")->setChecked(true);
    page->cmdEnter_Click(0);
    const int id = page->LastItemIDAdded();
    ASSERT_GT(id, 0);
    const int lender = count(QStringLiteral("SELECT ContactID FROM tblContacts WHERE DisplayName='North Lending'"));
    EXPECT_GT(lender, 0);
    EXPECT_EQ(loanField(id, QStringLiteral("LenderID")).toInt(), lender);
    EXPECT_EQ(loanField(id, QStringLiteral("PortfolioID")).toInt(), kPortfolioA);
    // Management was ticked, so exactly one scheduled item of type 9 must hang on the loan's
    // account.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblScheduledItems WHERE AccountID=? AND Type=9"), {account(id)}), 1);
    EXPECT_TRUE(calls().contains(QStringLiteral("Transactions:SetDisplayedAccount(%1)").arg(account(id))));
    EXPECT_TRUE(calls().contains(QStringLiteral("Transactions:Signal(0)"))) << "LOAN and TRAN reach the register";
    EXPECT_EQ(page->Model()->rowCount(), 1);
    // A successful addition ends in the cleared state: inputs covered, the name empty and the term
    // back at its default of 300.
    EXPECT_TRUE(page->InputCovered());
    EXPECT_EQ(ctl<QLineEdit>("txtInputTerm")->text(), QStringLiteral("300"));
    EXPECT_EQ(ctl<QLineEdit>("txtDisplayName")->text(), QString());

    // An association without its item is refused, and the last addition no longer counts.
    newLoan(QStringLiteral("Second"), QStringLiteral("10"), QStringLiteral("3"));
    // The type is set but no item is chosen. The refusal must also reset LastItemIDAdded to 0, or
    // a caller would take the first loan's ID for the result of this attempt.
    choose("cmbInputAssociationType", PropertyAssociation);
    page->cmdEnter_Click(0);
    EXPECT_EQ(page->LastItemIDAdded(), 0);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Missing information"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblLoans")), 1);
}

TEST_F(LoansPage, UpdateQueriesLongTermsAndRefusesDiscountPeriodsAsLongAsTheLoan)
{
    const int id = enter(QStringLiteral("Mortgage"));
    // Each row is typed into the same loan in turn. The limits are tested on both sides: 360
    // months is accepted silently and 361 raises the question; with a term of 120, a discount
    // period of 120 is refused and 119 is taken. In the last row the missing term is what stops
    // the update.
    struct Case {
        const char* term;
        const char* period;
        QVariant answer; // to "Querying unusual data"; invalid: no question expected
        bool written;
        const char* message;
    } cases[] = {{"361", "", 7, false, "Querying unusual data"},
                 {"361", "", 6, true, "Querying unusual data"},
                 {"360", "", QVariant(), true, nullptr},
                 {"120", "120", QVariant(), false, "Invalid input"},
                 {"120", "119", QVariant(), true, nullptr},
                 {"", "500", QVariant(), false, "Invalid value entered"}}; // a loan has a term of a month at least
    for (const Case& c : cases) {
        // Loading again discards what a refused row left in the boxes, so each row starts from the
        // stored loan.
        load(id);
        // The tag goes into the account number and shows whether the whole update was written. The
        // first two rows share the tag "ACC-361-", so the refused one has to come first: after the
        // accepted one the tag would be stored already and the refusal would look like a write.
        const QString tag = QStringLiteral("ACC-%1-%2").arg(QLatin1String(c.term), QLatin1String(c.period));
        type("txtInputTerm", QString::fromLatin1(c.term));
        type("txtInputDiscountPeriod", QString::fromLatin1(c.period));
        type("txtInputAccountNumber", tag);
        const int before = dialogs->count();
        // An answer is queued only where a question is expected. A spare one would stay in the
        // queue and answer a later dialog.
        if (c.answer.isValid())
            dialogs->push(c.answer);
        page->cmdUpdate_Click(0);
        EXPECT_EQ(loanField(id, QStringLiteral("AccountNumber")).toString() == tag, c.written) << tag.toStdString();
        if (c.message) {
            // The assertion guards the index below: at(before) exists only if a dialog was added.
            // It is the first dialog of this update, even if others followed.
            ASSERT_GT(dialogs->count(), before) << tag.toStdString();
            EXPECT_EQ(dialogs->requests().at(before).title, QLatin1String(c.message));
        } else {
            EXPECT_EQ(dialogs->count(), before) << tag.toStdString();
        }
    }
    load(id);
    type("txtInputTerm", QStringLiteral("361"));
    dialogs->push(7);
    page->cmdUpdate_Click(0);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("You entered a loan term greater than 30 years, which is unusual. \r\nIs this correct?"));
    EXPECT_EQ(page->GetActiveSelection(), id) << "a refusal keeps the loan loaded";

    // No load is needed here, since the refusal left the loan and its edits in place. The typed
    // 361 is simply replaced.
    type("txtInputTerm", QStringLiteral("300"));
    type("txtInputDiscountPeriod", QStringLiteral("24"));
    // The sign is dropped and the percentage becomes a fraction: "-1.5" is stored as 0.015 and
    // comes back as "1.5" after loading.
    type("txtInputDiscountAmount", QStringLiteral("-1.5"));
    page->cmdUpdate_Click(0);
    EXPECT_DOUBLE_EQ(loanField(id, QStringLiteral("DiscountRate")).toDouble(), 0.015);
    load(id);
    EXPECT_EQ(ctl<QLineEdit>("txtInputDiscountAmount")->text(), QStringLiteral("1.5"));
}

TEST_F(LoansPage, SwitchingManagementOffAsksFirst)
{
    // The loan starts managed, so it has one scheduled item to lose.
    const int id = enter(QStringLiteral("Managed"), QStringLiteral("1000"), true);
    // The account ID is read once here and used for the counts before and after management stops.
    const int acc = account(id);
    load(id);
    ctl<QCheckBox>("chkAutoManageLoan")->setChecked(false);
    dialogs->push(7);
    page->cmdUpdate_Click(0);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Stop automatic loan management?"));
    EXPECT_EQ(loanField(id, QStringLiteral("AutoEnterPaymentsFlag")).toInt(), 1);
    // Loading brings back the ticked box, so this update changes nothing about management. The
    // count of 1 shows that the scheduled item was neither removed after the refusal nor added a
    // second time.
    load(id);
    page->cmdUpdate_Click(0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblScheduledItems WHERE AccountID=?"), {acc}), 1);

    load(id);
    ctl<QCheckBox>("chkAutoManageLoan")->setChecked(false);
    // Agreeing removes the scheduled item and clears the flag together. One without the other
    // would leave a payment for an unmanaged loan or a managed loan with none.
    dialogs->push(6);
    page->cmdUpdate_Click(0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblScheduledItems WHERE AccountID=?"), {acc}), 0);
    EXPECT_EQ(loanField(id, QStringLiteral("AutoEnterPaymentsFlag")).toInt(), 0);
}

TEST_F(LoansPage, TheRateChangeWritesOnlyANumber)
{
    const int id = enter(QStringLiteral("Rated"));
    // Zero and an empty answer are both confirmed rather than cancelled, yet neither may replace
    // the stored 0.05.
    for (const QVariant& answer : {QVariant(QStringLiteral("0")), QVariant(QString())}) {
        load(id);
        dialogs->push(answer);
        page->cmdUpdateRate_Click();
        EXPECT_DOUBLE_EQ(loanField(id, QStringLiteral("InterestRate")).toDouble(), 0.05);
    }
    load(id);
    dialogs->pushCancel();
    page->cmdUpdateRate_Click();
    EXPECT_DOUBLE_EQ(loanField(id, QStringLiteral("InterestRate")).toDouble(), 0.05);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Update loan rate"));
    // The question offers the current rate as a percentage: 0.05 is shown as "5".
    EXPECT_EQ(dialogs->last().defaultText, QStringLiteral("5"));

    // The loan is still loaded after the cancelled question, so the command runs again without a
    // load. The answer "4.5" is stored as 0.045.
    dialogs->push(QStringLiteral("4.5"));
    page->cmdUpdateRate_Click();
    EXPECT_DOUBLE_EQ(loanField(id, QStringLiteral("InterestRate")).toDouble(), 0.045);
    EXPECT_EQ(ctl<QLineEdit>("txtInputInterestRate")->text(), QStringLiteral("4.5"));
    EXPECT_EQ(page->GetActiveSelection(), id) << "the loan stays loaded";
}

TEST_F(LoansPage, TheBalanceCommandUsesTheRevaluationDialogAndAsksAboutTheBasis)
{
    const int id = enter(QStringLiteral("Revalued"));
    load(id);
    // The revaluation dialog is the form of that name; a stand-in takes its place here.
    qm::shell::SectionFactory::registerForm(QStringLiteral("frmRevaluation"), [] { return new StandInRevaluation; });
    StandInRevaluation::newAmount = 800.5;
    // This answers the question about the basis, not the revaluation itself. The new amount of
    // 800.5 is kept either way, while the refusal leaves the basis at the 1000 the loan was
    // entered with.
    dialogs->push(7);
    page->cmdRevalue_Click();
    EXPECT_TRUE(calls().contains(QStringLiteral("frmRevaluation:Display(%1,LOAN,%2,Revalued)").arg(id).arg(account(id))));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Is this new balance the amount that your regular interest repayment is based on?"));
    EXPECT_EQ(ctl<QLineEdit>("txtInputAmountOutstanding")->text(), QStringLiteral("800.5"));
    EXPECT_DOUBLE_EQ(loanField(id, QStringLiteral("CurrentPaymentBasis")).toDouble(), 1000);
    // The second run writes the same 800.5, so the amount doesn't change. The question still
    // comes, and agreeing now moves the basis from 1000 to 800.5.
    dialogs->push(6);
    page->cmdRevalue_Click();
    EXPECT_DOUBLE_EQ(loanField(id, QStringLiteral("CurrentPaymentBasis")).toDouble(), 800.5);
    EXPECT_EQ(page->GetActiveSelection(), id);
}

TEST_F(LoansPage, DeleteLoanAsksAndAnswers)
{
    // The return value tells the outcomes apart: 2 when no loan is loaded, 4 when the user
    // refuses.
    EXPECT_EQ(page->DeleteLoan(), 2);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Please select the loan to delete first!"));
    // The loan is managed so that there is a scheduled item for the deletion to take along.
    const int id = enter(QStringLiteral("Doomed"), QStringLiteral("1000"), true);
    load(id);
    EXPECT_TRUE(bar->lblSideBarActions()[1]->isEnabled());
    dialogs->push(7);
    EXPECT_EQ(page->DeleteLoan(), 4);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Are you sure you want to delete this loan?"));
    calls().clear();
    dialogs->push(6);
    // The confirmed deletion goes through the side bar, which shows that action 1 leads to the
    // same code. Loan, transactions and scheduled items must all go, or rows would be left that
    // refer to a missing account.
    bar->lblSideBarActions_Click(1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblLoans")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblTransactions")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblScheduledItems")), 0);
    EXPECT_FALSE(bar->lblSideBarActions()[1]->isEnabled());
    EXPECT_EQ(page->GetActiveSelection(), 0);
    EXPECT_EQ(page->Model()->rowCount(), 0);
}

TEST_F(LoansPage, LoadingShowsTheStoredFiguresAndClearingShowsTheDefaults)
{
    // The rows go straight into the table to set up states the page wouldn't enter itself. Loan 7
    // has both a property and an asset, and loan 8 has no discount period. The three dates fill
    // the start and discount end of loan 7, then the start of loan 8.
    db.RunCommand(QStringLiteral("INSERT INTO tblLoans (LoanID, DisplayName, TransactionAccountID, InterestRate, AmountOutstanding, "
                                 "Term, StartDate, DiscountPeriodEnds, PropertyID, AssetID, Currency, PaymentDayNumber) "
                                 "VALUES (7, 'Loaded', 70, 0.055, 1234.567, 240, ?, ?, 1, 1, 24, 15), (8, 'Plain', 80, 0.02, 5, 12, ?, "
                                 "NULL, 0, 0, 24, 1)"),
                 {qm::toOleDate(QDate(2024, 3, 20)), qm::toOleDate(QDate(2025, 9, 1)), qm::toOleDate(QDate(2024, 3, 20))});
    load(7);
    EXPECT_EQ(ctl<QLineEdit>("txtInputInterestRate")->text(), QStringLiteral("5.5"));
    // Amounts are shown with two decimals, so 1234.567 appears as 1234.57.
    EXPECT_EQ(ctl<QLineEdit>("txtInputAmountOutstanding")->text(), QStringLiteral("1234.57"));
    // The period counts calendar months and ignores the days: March 2024 to September 2025 is 18,
    // although only 17 full months lie between the 20th and the 1st.
    EXPECT_EQ(ctl<QLineEdit>("txtInputDiscountPeriod")->text(), QStringLiteral("18"));
    EXPECT_EQ(ctl<QComboBox>("cmbInputAssociationType")->currentText(), QStringLiteral("Property")) << "property wins over asset";
    EXPECT_EQ(ctl<QComboBox>("cmbInputAssetAssociation")->currentText(), QStringLiteral("Mill Cottage"));
    EXPECT_EQ(ctl<QComboBox>("cmbInputPaymentDay")->currentText(), QStringLiteral("15"));
    EXPECT_EQ(page->GetActiveSelectionTransactionAccount(), 70);
    EXPECT_EQ(page->GetSelectedAssetDisplayName(), QStringLiteral("Loaded"));
    // The rate of a loaded loan is locked in the tabs. It is changed through cmdUpdateRate, which
    // writes it by itself.
    EXPECT_FALSE(ctl<QLineEdit>("txtInputInterestRate")->isEnabled());
    EXPECT_FALSE(page->InputCovered());
    // Loan 8 has NULL where loan 7 had a date, so a box that is only filled when there is a value
    // would still show 18.
    load(8);
    EXPECT_EQ(ctl<QLineEdit>("txtInputDiscountPeriod")->text(), QString()) << "nothing of the last loan stays";

    // Double click: the register on the loan's account.
    page->lstLoans_DblClick();
    EXPECT_TRUE(calls().contains(QStringLiteral("Transactions:SetDisplayedAccount(80)")));
    EXPECT_EQ(window->GetActiveUserForm(), QStringLiteral("Transactions"));
    // The double click left the register in front, so the loans page is brought back before the
    // clearing is tested.
    show(QStringLiteral("Loans"));

    // The index -1 belongs to none of the three Cancel buttons. The call clears the page all the
    // same.
    page->cmdCancel_Click(-1);
    EXPECT_EQ(page->GetActiveSelection(), 0);
    EXPECT_EQ(page->GetActiveSelectionTransactionAccount(), 0);
    EXPECT_EQ(page->GetSelectedAssetDisplayName(), QString());
    EXPECT_EQ(ctl<QLineEdit>("txtInputTerm")->text(), QStringLiteral("300"));
    EXPECT_EQ(ctl<QComboBox>("cmbInputPaymentDay")->currentText(), QStringLiteral("1"));
    EXPECT_EQ(GetComboItemData(ctl<QComboBox>("cmbInputCurrency")), 24);
    EXPECT_EQ(GetComboItemData(ctl<QComboBox>("cmbInputInterestCalculationPeriod")), 12);
    EXPECT_TRUE(ctl<QCheckBox>("chkInputActive")->isChecked());
    EXPECT_TRUE(ctl<QCheckBox>("chkAutoManageLoan")->isChecked());
    // The start date defaults to the tests' fixed current day, which is also the day in the
    // printed title.
    EXPECT_EQ(ctl<QDateEdit>("txtInputStartDate")->date(), QDate(2026, 1, 31));
    EXPECT_FALSE(ctl<QComboBox>("cmbInputAssetAssociation")->isEnabled());
    EXPECT_TRUE(page->InputCovered());
    // Action 0 starts a new loan. Unlike the clear above it uncovers the inputs, frees the rate
    // and unticks management.
    bar->lblSideBarActions_Click(0);
    EXPECT_FALSE(ctl<QCheckBox>("chkAutoManageLoan")->isChecked()) << "a new loan starts unmanaged";
    EXPECT_TRUE(ctl<QLineEdit>("txtInputInterestRate")->isEnabled());
    EXPECT_FALSE(page->InputCovered());
}

TEST_F(LoansPage, TheFilterAndArrangeByBalance)
{
    db.RunCommand(QStringLiteral("INSERT INTO tblLoans (LoanID, DisplayName, AmountOutstanding, Currency, PropertyID, PortfolioID) VALUES "
                                 "(1, 'Big', 1000, 24, 1, 0), (2, 'Small', 900, 24, 2, 0), (3, 'Pooled', 5, 24, 0, 1)"));
    // The rows were inserted behind the page's back, so the list has to be read again before it
    // can be sorted or filtered.
    page->RefreshData(QString(), false, false);
    // The names are read from the view's own model, not from page->Model(), so they come in the
    // order and selection the user sees. Column 1 holds the name.
    auto names = [this] {
        QStringList n;
        auto* m = page->List()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            n << m->data(m->index(r, 1)).toString();
        return n;
    };
    bar->lblSideBarViewActions_Click(2);
    // The balances 5, 900 and 1000 show that the order is numeric: as text, "1000" would come
    // first.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Pooled"), QStringLiteral("Small"), QStringLiteral("Big")}));
    bar->lblSideBarViewActions_Click(2);
    EXPECT_EQ(names().first(), QStringLiteral("Big")) << "a second click reverses";

    auto* filter = ctl<QComboBox>("cmbFilterProperty");
    EXPECT_EQ(filter->currentText(), QStringLiteral("[Show all items]"));
    filter->setCurrentIndex(filter->findText(QStringLiteral("Mill Cottage")));
    page->cmbFilterProperty_Click();
    EXPECT_EQ(names(), QStringList{QStringLiteral("Big")});
    // With the box unticked the choice alone changes nothing, so the list keeps its one filtered
    // row until RefreshData applies the wider filter.
    ctl<QCheckBox>("chkAutoUpdate")->setChecked(false);
    filter->setCurrentIndex(filter->findText(QStringLiteral("[Show all items]")));
    page->cmbFilterProperty_Click();
    EXPECT_EQ(names().size(), 1) << "without (Auto) the filter waits for Refresh";
    page->RefreshData(QString(), false, false);
    EXPECT_EQ(names().size(), 3);
}

TEST_F(LoansPage, PrintsTheListInLandscapeUnderItsDatedTitle)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    enter(QStringLiteral("Printed loan"));
    const QString pdf = path(QStringLiteral("loans.pdf"));
    // The answer to the print dialog names an output file, so the pages land in a PDF that can be
    // examined.
    dialogs->push(QVariantMap{{QStringLiteral("outputFile"), pdf}});
    EXPECT_EQ(page->PrintUserForm(), 0);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished());
    // The "-" above sends the text to standard output. Simplifying turns line breaks and runs of
    // spaces into single spaces, so a title broken over lines is still found.
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    // The date is formatted with the default locale, so the expected text follows the machine's
    // settings instead of one language.
    EXPECT_TRUE(text.contains(QStringLiteral("Loans as at ") + QLocale().toString(QDate(2026, 1, 31), QLocale::LongFormat)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Printed loan")));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished());
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    // The two captures are width and height in points. An A4 sheet on its side gives about 842 by
    // 595, so the first must be the larger.
    const QRegularExpression size(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)"));
    const auto m = size.match(out);
    ASSERT_TRUE(m.hasMatch()) << out.toStdString();
    EXPECT_GT(m.captured(1).toDouble(), m.captured(2).toDouble()) << "landscape";
}

} // namespace
} // namespace qm::loans::test

#include "test_frmuserloans.moc"
