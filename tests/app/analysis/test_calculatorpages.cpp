// The loan, deposit and investment calculators, opened on the loaded main window and driven through their
// controls.
#include "mainwindowfixture.h"

#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "charts/qmchart.h"
#include "frmuseranalysiscompareloans.h"
#include "frmuseranalysisinvestmentyield.h"
#include "frmuseranalysisvalueestimator.h"
#include "frmuseranalysisretirementage.h"
#include "frmuseranalysisloancalculator.h"
#include "oledate.h"
#include "qmdatatest.h"
#include "settings/appstate.h"
#include "settings/retirementincome.h"
#include "settings/settings.h"
#include "controls/vbuflattextbutton.h"
#include "controls/vbutranstextbox.h"
#include "visual.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

using qm::shell::test::MainWindowTest;

namespace {

// Drives the calculator pages the way a user would: a test opens a page in the main window, fills
// its boxes, triggers a calculation and reads back boxes, lists, charts and recorded dialogs. The
// base fixture attaches a fresh data file and points the application's globals at its own database
// and rates, then restores them afterwards. The helpers work on the page opened last, so a page
// must be opened before any control is looked up. Derived fixtures add page-specific input
// helpers, a fixed date or further saved globals.
class CalculatorPages : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_FALSE(freshDataFile("calc.mdb").isEmpty());
        qm::test::attachDataFile(db, folder(), "calc.mdb");
        rates.setWrkConn(&db);
        rates.LoadExchangeRates();
        // The old globals are captured before they are replaced below; the order of the values
        // must match the std::tie in TearDown.
        m_saved = {gDBAccess, gExRate, gDefaultHomeCurrency, gDefaultInflation};
        gDBAccess = &db;
        gExRate = &rates;
        gDefaultHomeCurrency = 24; // pounds
        gDefaultInflation = 0.025;
    }
    void TearDown() override
    {
        // The window goes first, while the globals still point at this fixture's live database and
        // rates. Restoring or disconnecting earlier would leave open pages without the objects
        // they were given.
        window.reset();
        std::tie(gDBAccess, gExRate, gDefaultHomeCurrency, gDefaultInflation) = m_saved;
        db.Disconnect();
        MainWindowTest::TearDown();
    }

    // A missing page is recorded as a failure but does not stop the test. The page is held in a
    // QPointer, so the pointer turns null by itself when the window deletes the page.
    QWidget* open(const QString& name)
    {
        QWidget* page = qm::shell::SectionFactory::createForm(name);
        EXPECT_NE(page, nullptr) << name.toStdString();
        window->DisplayDynamicLoadUserForm(page);
        m_page = page;
        return page;
    }
    // Finds a control of the current page by object name. A negative index takes the first match;
    // otherwise the "Index" property must agree, which tells the members of a control array apart.
    // A control without that property reads as index 0. A miss is a test failure and returns null,
    // so callers that use the result directly need the control to exist.
    template <typename T = QLineEdit>
    T* ctl(const QString& name, int index = -1) const
    {
        for (T* w : m_page->findChildren<T*>(name))
            if (index < 0 || w->property("Index").toInt() == index)
                return w;
        ADD_FAILURE() << "no control " << name.toStdString();
        return nullptr;
    }
    // Gives null when the page that was opened is of another class than the one asked for.
    template <typename Page>
    Page* openAs(const QString& name)
    {
        open(name);
        return qobject_cast<Page*>(m_page.data());
    }
    // Empties the box (a member of a control array when index >= 0) and types the text into it.
    void type(const QString& name, int index, const QString& text)
    {
        QLineEdit* e = ctl(name, index);
        e->clear();
        // Characters arrive as separate key events, so length limits, validators and change
        // handlers see them one by one, as they would from a keyboard.
        QTest::keyClicks(e, text);
    }
    void type(const QString& name, const QString& text) { type(name, -1, text); }
    QString text(const QString& name) const { return ctl(name)->text(); }
    // Emits the button's signal directly: no mouse event is made, and the button need be neither
    // visible nor enabled.
    void click(const QString& name, int index = -1) { emit ctl<vbuFlatTextButton>(name, index)->Click(); }
    void calculate() { click("cmdCalculate"); }
    void enter(const QString& inField) { QTest::keyClick(ctl(inField), Qt::Key_Return); }
    // Delivers a focus loss without the widget having had focus, which an unshown window could not
    // arrange reliably. sendEvent is synchronous, so the handlers have finished on return and the
    // event may live on the stack.
    static void leave(QWidget* w)
    {
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(w, &out);
    }
    // The main window on screen at a size that lays the page's chart out.
    void showLarge()
    {
        window->resize(1200, 900);
        window->show();
        m_page->resize(1000, 800);
        // Pending resize and layout events must be handled before a test asks the chart for point
        // positions.
        QCoreApplication::processEvents();
    }

    clsADOAccess db;
    clsExchangeRates rates;
    QPointer<QWidget> m_page;

private:
    // Holds the globals in the order database, exchange rates, home currency, inflation.
    std::tuple<clsADOAccess*, QObject*, int, double> m_saved;
};

// ---- Loan calculator ----

class LoanCalculatorPage : public CalculatorPages {
protected:
    void SetUp() override
    {
        CalculatorPages::SetUp();
        open("frmUserAnalysisLoanCalculator");
        // Option 1 is the mode in which the loan amount is typed; in option 0 the amount box is
        // disabled and the page fills it.
        ctl<QRadioButton>("optSelector1", 1)->click();
    }
    QAbstractItemModel* list() const { return ctl<QTreeView>("lvwAmortization")->model(); }
    // Finds the column by the key kept in the header's user role, so the tests do not depend on
    // column order or captions. An unknown key yields a text that shows up in the failed
    // comparison.
    QString cell(int row, const QString& columnKey) const
    {
        QAbstractItemModel* m = list();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal, Qt::UserRole).toString() == columnKey)
                return m->index(row, c).data().toString();
        return "no column " + columnKey;
    }
    void loan(const QString& amount, const QString& rate, const QString& years)
    {
        type("txtLoanAmount", amount);
        type("txtInterestRate", rate);
        type("txtLoanLength", years);
    }
};

TEST_F(LoanCalculatorPage, PriceAndPercentageGiveTheAmountInTheirOwnMode)
{
    // The fixture opens in amount mode, so this test switches to price mode first and back at the
    // end to check which boxes each mode enables.
    ctl<QRadioButton>("optSelector1", 0)->click();
    EXPECT_FALSE(ctl("txtLoanAmount")->isEnabled());
    type("txtPurchasePrice", "800");
    type("txtLTV", "75");
    // 75 percent of 800 is 600, and it appears while typing, without a press of the calculate
    // button.
    EXPECT_EQ(text("txtLoanAmount"), "600");
    ctl<QRadioButton>("optSelector1", 1)->click();
    EXPECT_TRUE(ctl("txtLoanAmount")->isEnabled());
    EXPECT_FALSE(ctl("txtPurchasePrice")->isEnabled());
    EXPECT_FALSE(ctl("txtLTV")->isEnabled());
}

TEST_F(LoanCalculatorPage, RepaymentLoanShowsPaymentListingCostAndApr)
{
    loan("100000", "6", "25");
    // Return in the last box must calculate just as the button does.
    enter("txtLoanLength");
    EXPECT_EQ(text("txtMonPayment"), "£644.30");
    // 25 years are 300 payments, and row 0 holds the opening balance before any payment, which
    // makes 301 rows with the keys I0 to I300.
    ASSERT_EQ(list()->rowCount(), 301);
    EXPECT_EQ(list()->index(0, 0).data(Qt::UserRole).toString(), "I0");
    EXPECT_EQ(list()->index(300, 0).data(Qt::UserRole).toString(), "I300");
    EXPECT_EQ(cell(0, "OUTSTANDING"), "£100,000");
    // No payment belongs to the opening row, so its principal and interest show a dash and not a
    // zero amount.
    EXPECT_EQ(cell(0, "PRINCIPAL"), "-");
    EXPECT_EQ(cell(0, "INTEREST"), "-");
    EXPECT_EQ(cell(300, "OUTSTANDING"), "£0");
    // The first month's interest is 100,000 x 6% / 12 = 500.
    EXPECT_EQ(cell(1, "INTEREST"), "£500");
    // Not the plain sum of the payments: 300 x 644.30 would be 193,290. The checks below rely on
    // how this figure moves when fees and discounts change.
    EXPECT_EQ(text("txtTotalCost"), "£143,659");
    EXPECT_EQ(text("txtAPR"), "6.01%");
    EXPECT_FALSE(ctl<QFrame>("fraResults")->isHidden());

    click("cmdAdvanced");
    EXPECT_EQ(ctl<vbuFlatTextButton>("cmdAdvanced")->ButtonText(), "<< Advanced");
    type("txtSetupFee", "1000");
    click("cmdCalculate");
    // A setup fee of 1,000 raises the total cost by exactly 1,000, from 143,659 to 144,659, and
    // lifts the APR with it.
    EXPECT_EQ(text("txtTotalCost"), "£144,659");
    EXPECT_EQ(text("txtAPR"), "6.12%");

    // The fee is emptied first so that the discount alone accounts for the next change.
    type("txtSetupFee", "");
    type("txtInputDiscountAmount", "1");
    type("txtInputDiscountPeriod", "12");
    click("cmdCalculate");
    // One percent off for 12 months lowers the cost and the APR, while the payment and the listing
    // below still show the undiscounted loan: 644.30 a month and 500 of interest in month 1.
    EXPECT_EQ(text("txtTotalCost"), "£142,952");
    EXPECT_EQ(text("txtAPR"), "5.94%");
    EXPECT_EQ(text("txtMonPayment"), "£644.30");
    EXPECT_EQ(list()->rowCount(), 301);
    EXPECT_EQ(cell(1, "INTEREST"), "£500");
    click("cmdAdvanced");
    EXPECT_EQ(ctl<vbuFlatTextButton>("cmdAdvanced")->ButtonText(), "Advanced >>");
    EXPECT_TRUE(ctl<QFrame>("fraAdvanced")->isHidden());
}

TEST_F(LoanCalculatorPage, LengthsRatesAndRefusals)
{
    // The caption at opening has no space before the arrows; after the panel has been opened and
    // closed it has one. Both spellings are checked as they stand.
    EXPECT_EQ(ctl<vbuFlatTextButton>("cmdAdvanced")->ButtonText(), "Advanced>>");
    loan("100000", "6", "2.5");
    click("cmdCalculate");
    // 2.5 years make 30 payments, plus the opening row.
    EXPECT_EQ(list()->rowCount(), 31);
    loan("100000", "6", "0");
    click("cmdCalculate");
    // A length of zero is accepted: the listing keeps just its opening row and the payment is 0
    // instead of a division by zero.
    EXPECT_EQ(list()->rowCount(), 1);
    EXPECT_EQ(text("txtMonPayment"), "£0.00");

    loan("100000", "0", "25");
    click("cmdCalculate");
    // Without interest the amount is spread evenly: 100,000 / 300 = 333.33.
    EXPECT_EQ(text("txtMonPayment"), "£333.33");

    type("txtLoanLength", "-1");
    click("cmdCalculate");
    EXPECT_EQ(dialogs->last().title, "Invalid value entered");
    EXPECT_EQ(dialogs->last().text, "The indicated field must be a positive number.");
    EXPECT_EQ(m_page->focusWidget(), ctl("txtLoanLength"));
    // A refused input leaves the previous results in place, so the payment is still that of the
    // zero-rate loan.
    EXPECT_EQ(text("txtMonPayment"), "£333.33");

    // An empty rate is refused although a rate of "0" was accepted above: the check separates
    // missing from zero.
    loan("100000", "", "25");
    click("cmdCalculate");
    EXPECT_EQ(dialogs->last().title, "A required field was not specified");
    EXPECT_EQ(dialogs->last().text, "The indicated field cannot be empty.");
    EXPECT_EQ(m_page->focusWidget(), ctl("txtInterestRate"));
    EXPECT_EQ(text("txtMonPayment"), "£333.33");
}

TEST_F(LoanCalculatorPage, InterestOnlyShowsTheRealValueOfTheFinalPayment)
{
    click("cmdAdvanced");
    ctl<QCheckBox>("chkInterestOnly")->setChecked(true);
    loan("100000", "6", "25");
    click("cmdCalculate");
    // Interest alone is 100,000 x 6% / 12 = 500 a month.
    EXPECT_EQ(text("txtMonPayment"), "£500.00");
    // An interest-only loan fills no repayment rows, yet the frame around the list stays visible,
    // since the real value of the final payment is what this test looks for next.
    EXPECT_EQ(list()->rowCount(), 0);
    EXPECT_FALSE(ctl<QFrame>("fraAmortization")->isHidden());
    EXPECT_FALSE(text("txtRealValueEndowmentPayment").isEmpty());
}

TEST_F(CalculatorPages, EachOpeningIsAFreshInstanceAndTheLastIsUnloaded)
{
    for (const char* raw : {"frmUserAnalysisLoanCalculator", "frmUserAnalysisDepositCalculator", "frmUserAnalysisInvestmentYield"}) {
        const QString name = QString::fromLatin1(raw);
        QPointer<QWidget> first = open(name);
        // Marks the first instance. If the second opening reused it, the 7 would still be there
        // when the box is checked for emptiness below. The deposit page is marked through its
        // first income box instead.
        ctl(name == QLatin1String("frmUserAnalysisDepositCalculator") ? "txtFirstIncome" : "txtInterestRate")->setText("7");
        QPointer<QWidget> second = open(name);
        // Deferred deletions wait for an event loop, which a test body does not run, so they are
        // delivered by hand before checking that the first page is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(first.isNull()) << name.toStdString();
        // An assertion and not an expectation, because the following checks dereference the second
        // page.
        ASSERT_FALSE(second.isNull());
        EXPECT_TRUE(text(name == QLatin1String("frmUserAnalysisDepositCalculator") ? "txtFirstIncome" : "txtInterestRate").isEmpty());
        EXPECT_NE(second->findChild<QWidget*>("fraFormContainer"), nullptr);
        EXPECT_NE(second->findChild<QWidget*>("scrFormContainer"), nullptr);
    }
}

// ---- Deposit calculator ----

class DepositCalculatorPage : public CalculatorPages {
protected:
    void SetUp() override
    {
        CalculatorPages::SetUp();
        open("frmUserAnalysisDepositCalculator");
    }
};

TEST_F(DepositCalculatorPage, ThreeCalculators)
{
    type("txtFirstIncome", "30000");
    click("cmdCalculateAfford");
    // 30,000 x 3.25 = 97,500 at the low end; the high end of 120,000 is four times the income.
    EXPECT_EQ(text("txtPossibleLoanLow"), "£97,500");
    EXPECT_EQ(text("txtPossibleLoanHigh"), "£120,000");
    EXPECT_EQ(text("txtFirstMultipleLow"), "3.25");
    // Empty amount fields of the other panels now read "0".
    EXPECT_EQ(text("txtDepositPropertyValue"), "0");
    EXPECT_EQ(text("txtPerMonthMonthlyPayment"), "0");
    // The percentage is not one of the amount fields that turn to "0", so it stays empty.
    EXPECT_EQ(text("txtDepositPercent"), "");
    type("txtSecondIncome", "20000");
    click("cmdCalculateAfford");
    // A second income of 20,000 does not get the first one's multiples: it adds 32,500 to the low
    // figure and 25,000 to the high one.
    EXPECT_EQ(text("txtPossibleLoanLow"), "£130,000");
    EXPECT_EQ(text("txtPossibleLoanHigh"), "£145,000");

    type("txtDepositPropertyValue", "250000");
    type("txtDepositPercent", "5");
    click("cmdCalculateDeposit");
    // 5 percent of 250,000.
    EXPECT_EQ(text("txtDepositCash"), "£12,500");

    type("txtPerMonthPropertyValue", "100000");
    type("txtPerMonthMonthlyPayment", "500");
    type("txtPerMonthMortgageRate", "6");
    click("cmdCalculatePerMonth");
    // 500 a month at 0.5% a month carries a loan of about 77,603 over 25 years, and 100,000 -
    // 77,603 leaves 22,397 to be paid as deposit. The percentage next to it is rounded to whole
    // numbers.
    EXPECT_EQ(text("txtPerMonthDepositRequired"), "£22,397");
    EXPECT_EQ(text("txtPerMonthDepositPercentage"), "22%");
    // All three panels calculated without a message.
    EXPECT_EQ(dialogs->count(), 0);
}

TEST_F(DepositCalculatorPage, MissingValuesAreRefused)
{
    type("txtPerMonthPropertyValue", "100000");
    type("txtPerMonthMonthlyPayment", "500");
    // A rate of zero counts as missing here, unlike in the loan calculator, where it is a valid
    // rate.
    type("txtPerMonthMortgageRate", "0");
    click("cmdCalculatePerMonth");
    EXPECT_EQ(dialogs->last().title, "Missing or invalid information");
    EXPECT_EQ(dialogs->last().text, "One or more of the values you entered was invalid");
    // The focus goes to the first box of the panel, not to the rate that caused the refusal.
    EXPECT_EQ(m_page->focusWidget(), ctl("txtPerMonthPropertyValue"));
    EXPECT_TRUE(ctl<QFrame>("fraResults", 3)->isHidden());

    // A second income cannot stand in for the first: zero in the first box is refused even with
    // 20,000 in the second.
    type("txtFirstIncome", "0");
    type("txtSecondIncome", "20000");
    click("cmdCalculateAfford");
    EXPECT_EQ(dialogs->last().title, "Missing information");
    EXPECT_EQ(dialogs->last().text, "You must enter a value in the 'first income' field");
    EXPECT_EQ(m_page->focusWidget(), ctl("txtFirstIncome"));
}

TEST_F(DepositCalculatorPage, NotesPushTheLaterPanelsDown)
{
    // Positions are converted to twips because the gap below the notes is given in that unit.
    auto top = [this](int i) { return qm::pixelsToTwipsY(ctl<QFrame>("fraHolder", i)->y()); };
    const double before2 = top(2), before3 = top(3);
    click("cmdNotes", 1);
    EXPECT_EQ(ctl<vbuFlatTextButton>("cmdNotes", 1)->ButtonText(), "Hide help notes");
    // The height is read after the notes have opened, and both later panels must move down by that
    // height plus 40 twips.
    const double notes = qm::pixelsToTwipsY(ctl<QFrame>("fraNotes", 1)->height());
    // Positions are whole pixels: within one pixel (15 twips at 96 dpi).
    EXPECT_NEAR(top(2) - before2, notes + 40, 16);
    EXPECT_NEAR(top(3) - before3, notes + 40, 16);
    EXPECT_FALSE(ctl<QFrame>("fraNotes", 1)->isHidden());
    click("cmdNotes", 1);
    // Closing the notes must undo the shift, so that repeated toggling does not push the panels
    // further down.
    EXPECT_NEAR(top(2), before2, 16);
}

// ---- Investment yield ----

class InvestmentYieldPage : public CalculatorPages {
protected:
    void worksheet(const QString& value, const QString& costs)
    {
        type("txtInvestmentValue", value);
        type("txtPurchaseCosts", costs);
    }
    void borrow(const QString& amount)
    {
        type("txtBorrowed", amount);
        // Typed keys alone do not finish the edit, so the signal is emitted by hand; the tests
        // read the borrowed sum and the cash invested straight afterwards.
        emit ctl("txtBorrowed")->editingFinished();
    }
    QColor textColour(const QString& name) const { return ctl(name)->palette().color(QPalette::Text); }
};

TEST_F(InvestmentYieldPage, TotalCostBorrowingAndResults)
{
    open("frmUserAnalysisInvestmentYield");
    worksheet("100000", "5000");
    EXPECT_EQ(text("txtTotalCost"), "£105,000");
    borrow("75");
    // The percentage applies to the total cost including purchase costs: 75% of 105,000 is 78,750,
    // which leaves 26,250 in cash.
    EXPECT_EQ(ctl<QLabel>("lblBorrowed")->text(), "£78,750");
    EXPECT_EQ(text("txtCashInvested"), "£26,250");
    // In option 1 the same box holds an amount: 105,000 - 60,000 = 45,000 in cash.
    ctl<QRadioButton>("optPercentOrLoan", 1)->click();
    borrow("60000");
    EXPECT_EQ(text("txtCashInvested"), "£45,000");

    ctl<QRadioButton>("optPercentOrLoan", 0)->click();
    // With nothing borrowed no loan details are needed and the loan payment is 0, so the normal
    // and the interest-only cash flow must agree.
    borrow("");
    type("txtAnnualIncome", "12000");
    type("txtAnnualExpenses", "2400");
    enter("txtAnnualExpenses");
    EXPECT_EQ(dialogs->count(), 0);
    EXPECT_EQ(text("txtRstMonIncome"), "£1,000");
    EXPECT_EQ(text("txtRstMonExpenses"), "£200");
    EXPECT_EQ(text("txtRstLoanPayment"), "£0.00");
    // 12,000 / 12 less 2,400 / 12 is 800 a month, or 9,600 a year.
    EXPECT_EQ(text("txtRstCashflowNormalMon"), "£800");
    EXPECT_EQ(text("txtRstCashflowInterestMon"), "£800");
    EXPECT_EQ(text("txtRstCashflowNormalAnnual"), "£9,600");
    EXPECT_EQ(text("txtRstCashflowInterestAnnual"), "£9,600");
    // Both yields are taken on the total cost of 105,000: 12,000 gives 11.4% before expenses and
    // 9,600 gives 9.1% after them.
    EXPECT_EQ(text("txtRstGrossYield"), "11.4%");
    EXPECT_EQ(text("txtRstRoCIncome"), "9.1%");
    EXPECT_EQ(textColour("txtRstCashflowNormalMon"), QColor(0, 0, 0));

    // Expenses above the income of 12,000 make the cash flow negative, which the page shows in
    // red.
    type("txtAnnualExpenses", "20000");
    click("cmdCalculate");
    EXPECT_EQ(textColour("txtRstCashflowNormalMon"), QColor(255, 0, 0));
    EXPECT_EQ(textColour("txtRstRoCIncome"), QColor(255, 0, 0));

    // Nothing to divide by: the boxes stay empty.
    worksheet("0", "0");
    click("cmdCalculate");
    EXPECT_EQ(text("txtRstGrossYield"), "");

    emit ctl<vbuTransTextBox>(QStringLiteral("cmdClearForm"))->Click();
    EXPECT_TRUE(ctl<QFrame>("fraResults")->isHidden());
    // Clearing recalculates the total from empty boxes, so it reads zero instead of being blank.
    EXPECT_EQ(text("txtTotalCost"), "£0");
}

TEST_F(InvestmentYieldPage, LoanDetailsAreChecked)
{
    open("frmUserAnalysisInvestmentYield");
    worksheet("100000", "5000");
    // This input breaks two rules at once, and the missing loan details must be reported before
    // the excessive percentage. The second message appears once rate and length are filled in.
    borrow("120");
    click("cmdCalculate");
    EXPECT_EQ(dialogs->last().text, "You are borrowing money, but have not entered the loan details.");
    type("txtInterestRate", "5");
    type("txtLoanLength", "25");
    click("cmdCalculate");
    EXPECT_EQ(dialogs->last().title, "Invalid value entered");
    EXPECT_EQ(dialogs->last().text, "Maximum percentage borrowing is 100% !");
    EXPECT_EQ(m_page->focusWidget(), ctl("txtBorrowed"));

    // One missing detail is enough: the length is still 25, yet the empty rate brings the message
    // back and takes the focus.
    type("txtInterestRate", "");
    borrow("50");
    click("cmdCalculate");
    EXPECT_EQ(dialogs->last().text, "You are borrowing money, but have not entered the loan details.");
    EXPECT_EQ(m_page->focusWidget(), ctl("txtInterestRate"));
    EXPECT_TRUE(ctl<QFrame>("fraResults")->isHidden());
}

TEST_F(InvestmentYieldPage, HoldingsLoadTheirOwnRecordsAndFirstLoan)
{
    // The assertion leaves just the lambda when a statement fails; the test itself goes on and
    // shows the SQL in its output.
    auto exec = [this](const QString& sql, const QVariantList& params) { ASSERT_EQ(db.RunCommand(sql, params), 0) << sql.toStdString(); };
    exec("INSERT INTO tblProperties (PropertyID,PropertyName,CurrentValue,EstimatedIncome,EstimatedCosts,CapitalAppreciation) "
         "VALUES (1,'Beech House',150000,9000,1200,0.03)",
         {});
    exec("INSERT INTO tblProperties (PropertyID,PropertyName,CurrentValue) VALUES (2,'Dale Flat',80000)", {});
    // The asset shares the id 1 with Beech House on purpose of the later check: the loan names
    // property 1, so it must not turn up when the asset is loaded.
    exec("INSERT INTO tblAssets (AssetID,AssetName,CurrentValue,EstimatedIncome) VALUES (1,'Castle Bond',20000,700)", {});
    exec("INSERT INTO tblLoans (LoanID,PropertyID,AmountOutstanding,InterestRate,Term) VALUES (1,1,60000,0.055,300)", {});
    open("frmUserAnalysisInvestmentYield");
    auto* combo = ctl<QComboBox>("cmbAssets");
    // Properties and assets share one list, here in the order Beech House, Castle Bond, Dale Flat.
    // LoadHolding takes positions in that list, not record ids.
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(1), "Castle Bond");
    auto* page = qobject_cast<frmUserAnalysisInvestmentYield*>(m_page.data());

    page->LoadHolding(0);
    EXPECT_EQ(text("txtInvestmentValue"), "150000");
    EXPECT_EQ(text("txtAnnualIncome"), "9000");
    // Stored fractions are shown as percentages, so 0.03 becomes 3 and 0.055 becomes 5.5.
    EXPECT_EQ(text("txtCapitalAppreciation"), "3");
    // The loan is turned into a share of the value: 60,000 / 150,000 is 40 percent. Its term of
    // 300 months becomes 25 years.
    EXPECT_EQ(text("txtBorrowed"), "40");
    EXPECT_EQ(text("txtInterestRate"), "5.5");
    EXPECT_EQ(text("txtLoanLength"), "25");
    EXPECT_EQ(text("txtPurchaseCosts"), "0");

    page->LoadHolding(1);
    EXPECT_EQ(text("txtInvestmentValue"), "20000");
    EXPECT_EQ(text("txtAnnualIncome"), "700");
    // The boxes filled from the property's loan must be emptied again, as the asset has none.
    EXPECT_EQ(text("txtInterestRate"), "");
    EXPECT_EQ(text("txtBorrowed"), "");

    page->LoadHolding(2);
    EXPECT_EQ(text("txtInvestmentValue"), "80000");
}

// The pages that read today's date: 15 June 2026 at noon.
class DatedCalculatorPages : public CalculatorPages {
protected:
    void SetUp() override
    {
        CalculatorPages::SetUp();
        // Pages are opened in the test bodies, after this, so they already see the fixed date.
        setNow(QDateTime(QDate(2026, 6, 15), QTime(12, 0)));
    }
};

// ---- Loan comparison ----

class CompareLoansPage : public DatedCalculatorPages {
protected:
    frmUserAnalysisCompareLoans* openPage() { return openAs<frmUserAnalysisCompareLoans>("frmUserAnalysisCompareLoans"); }
    void loan(int k, const QString& amount, const QString& rate, const QString& years)
    {
        type("txtLoanAmount", k, amount);
        type("txtInterestRate", k, rate);
        type("txtLoanLength", k, years);
    }
    // Adds a loan with fixed refinements: fees of 250, no balloon and a discount rate of 0.01.
    // Dates are stored as OLE date numbers, and without an end date the discount end is stored as
    // 0.
    void addLoan(const QString& name, double owed, double rate, int term, const QDate& start, int style,
                 const QVariant& discountEnds = QVariant())
    {
        ASSERT_EQ(db.RunCommand("INSERT INTO tblLoans (DisplayName,AmountOutstanding,InterestRate,Term,StartDate,LoanStyle,"
                                "TotalStartupFees,BalloonAmount,DiscountRate,DiscountPeriodEnds) VALUES (?,?,?,?,?,?,250,0,0.01,?)",
                                {name, owed, rate, term, qm::toOleDate(start), style,
                                 discountEnds.isValid() ? discountEnds : QVariant(0.0)}),
                  0);
    }
    QWidget* resultsFrame() const { return ctl<QFrame>("fraResults"); }
};

TEST_F(CompareLoansPage, OpensWithItsDefaultsAndEveryNamedControl)
{
    openPage();
    EXPECT_EQ(text("txtComparisonLength"), "7");
    // Controls with index 1 and 2 belong to the two loans; in the result boxes index 0 holds the
    // difference between them.
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(ctl<QComboBox>("cmbLoanSelector", k)->currentIndex(), -1);
        EXPECT_TRUE(ctl<QFrame>("fraAdvanced", k)->isHidden());
        EXPECT_EQ(ctl<vbuFlatTextButton>("cmdAdvanced", k)->ButtonText(), "Advanced >>");
        for (const char* name : {"fraLoan", "txtLoanAmount", "txtInterestRate", "txtLoanLength", "txtSetupFee", "txtClosureFee",
                                 "txtInputDiscountAmount", "txtInputDiscountPeriod", "chkInterestOnly", "cmdClearFields"})
            EXPECT_NE(m_page->findChild<QObject*>(name), nullptr) << name;
    }
    EXPECT_TRUE(resultsFrame()->isHidden());
    EXPECT_TRUE(ctl<QLabel>("lblResultNotes", 1)->isHidden());
    EXPECT_TRUE(ctl<QLabel>("lblGraphNotes", 1)->isHidden());
    for (const char* name : {"txtMonPayment", "txtTotalCost", "txtAPR", "chtLoanComparison", "cmdResultNotes", "cmdGraphNotes",
                             "shpResultsBullet", "fraComparisonTerm", "scrFormContainer", "fraFormContainer"})
        EXPECT_NE(m_page->findChild<QObject*>(name), nullptr) << name;
    // Opening loan 2's panel goes through the same toggle as in the loan calculator, but each loan
    // has its own.
    emit ctl<vbuFlatTextButton>("cmdAdvanced", 2)->Click();
    EXPECT_FALSE(ctl<QFrame>("fraAdvanced", 2)->isHidden());
    EXPECT_EQ(ctl<vbuFlatTextButton>("cmdAdvanced", 2)->ButtonText(), "<< Advanced");
}

TEST_F(CompareLoansPage, LengthsAndTermAreCheckedBeforeAnythingIsComputed)
{
    openPage();
    struct Case {
        const char* length1;
        const char* length2;
        const char* term;
        const char* title;
    };
    // The cases are a loan shorter than the comparison (7 years against 10), unequal lengths
    // without a term, and a term of zero.
    for (const Case& c : {Case{"25", "7", "10", "Invalid value"}, Case{"25", "20", "", "Invalid comparison"},
                          Case{"25", "25", "0", "Invalid value entered"}}) {
        loan(1, "100000", "6", c.length1);
        loan(2, "100000", "6", c.length2);
        ctl("txtComparisonLength")->setText(c.term);
        // The count is taken first so that a message left over from the previous case cannot pass
        // for a new one.
        const int before = dialogs->count();
        calculate();
        ASSERT_GT(dialogs->count(), before) << c.title;
        EXPECT_EQ(dialogs->last().title, c.title);
        EXPECT_TRUE(resultsFrame()->isHidden()) << c.title;
    }
    // Each of the three cases shows one message, so the third from the end belongs to the first
    // case. The double space is part of the expected text.
    EXPECT_EQ(dialogs->requests()[dialogs->count() - 3].text,
              "You have entered a loan length for one of the loans that is less  than the comparison length. Either change the "
              "comparison length, or the loan length.");

    // Equal lengths and no term: the whole loans; a term equal to both lengths passes.
    auto* page = qobject_cast<frmUserAnalysisCompareLoans*>(m_page.data());
    ctl("txtComparisonLength")->clear();
    calculate();
    EXPECT_FALSE(resultsFrame()->isHidden());
    // Without a term the comparison runs over the full 25 years, one row a month.
    EXPECT_EQ(page->chtLoanComparison()->RowCount(), 300);
    EXPECT_EQ(text("txtComparisonLength"), "");
    // One label every 30 rows puts ten labels along 300 months.
    EXPECT_EQ(page->LastResult().labelSpacing, 30);
    ctl("txtComparisonLength")->setText("25");
    calculate();
    EXPECT_EQ(page->chtLoanComparison()->RowCount(), 300);
}

TEST_F(CompareLoansPage, PaymentsBalancesSchedulesAndDifferences)
{
    auto* page = openPage();
    loan(1, "100000", "6", "25");
    loan(2, "100000", "6", "25");
    // Loan 2 pays interest only, so its balance must stay flat while loan 1 is repaid over the
    // default term of 7 years.
    ctl<QCheckBox>("chkInterestOnly", 2)->setChecked(true);
    type("txtInputDiscountAmount", 1, "1");
    type("txtInputDiscountPeriod", 1, "6");
    type("txtSetupFee", 1, "500");
    type("txtClosureFee", 1, "1000");
    calculate();
    ASSERT_FALSE(resultsFrame()->isHidden());
    EXPECT_EQ(ctl("txtMonPayment", 1)->text(), "£644"); // the payment at 6 %, the discount over
    // Index 0 is loan 1 minus loan 2: 644 - 500 = 144.
    EXPECT_EQ(ctl("txtMonPayment", 0)->text(), "£144");
    EXPECT_EQ(ctl("txtMonPayment", 2)->text(), "£500");
    qm::QmChart* chart = page->chtLoanComparison();
    // 7 years of 12 months. Value() takes the row first and the series second.
    ASSERT_EQ(chart->RowCount(), 84);
    EXPECT_EQ(chart->Value(0, 0), 100000.0);
    EXPECT_EQ(chart->Value(0, 1), 100000.0);
    EXPECT_EQ(chart->Value(83, 1), 100000.0) << "interest only stays flat";
    EXPECT_LT(*chart->Value(83, 0), 90000.0);

    const auto& r = page->LastResult().loans[0];
    // Rates and fees have one entry more than there are months, with the months counted from 1 and
    // index 0 standing for the start.
    ASSERT_EQ(r.rates.size(), 85u);
    EXPECT_DOUBLE_EQ(r.rates[1], 5.0 / 1200);
    // Month 6 is the last one at the discounted 5 percent; month 7 is back at 6.
    EXPECT_DOUBLE_EQ(r.rates[6], 5.0 / 1200);
    EXPECT_DOUBLE_EQ(r.rates[7], 6.0 / 1200);
    EXPECT_EQ(r.fees[0], 500.0);
    // The setup fee falls at the start, the closure fee in the last month of the comparison, and
    // nothing in between.
    EXPECT_EQ(r.fees[84], 1000.0);
    EXPECT_EQ(r.fees[42], 0.0);

    // Loan 2 costs more: every difference is negative.
    ctl<QCheckBox>("chkInterestOnly", 2)->setChecked(false);
    type("txtInterestRate", 2, "9");
    for (const char* name : {"txtInputDiscountAmount", "txtInputDiscountPeriod", "txtSetupFee", "txtClosureFee"})
        ctl(name, 1)->clear();
    type("txtInputDiscountPeriod", 1, "6"); // months without a discount: no discount
    calculate();
    // Loan 1 is now the cheaper one, and the minus sign is enough to show the direction of the
    // subtraction.
    for (const char* name : {"txtMonPayment", "txtTotalCost", "txtAPR"})
        EXPECT_TRUE(ctl(name, 0)->text().contains('-')) << name << " " << ctl(name, 0)->text().toStdString();
    EXPECT_DOUBLE_EQ(page->LastResult().loans[0].rates[1], 6.0 / 1200);

    // Clear fields of loan 2 leaves loan 1 and the term, empties and hides the results.
    emit ctl<vbuTransTextBox>("cmdClearFields", 2)->Click();
    EXPECT_EQ(ctl("txtLoanAmount", 2)->text(), "");
    EXPECT_EQ(ctl("txtLoanAmount", 1)->text(), "100000");
    EXPECT_EQ(text("txtComparisonLength"), "7");
    EXPECT_EQ(ctl("txtAPR", 1)->text(), "");
    EXPECT_TRUE(resultsFrame()->isHidden());
}

TEST_F(CompareLoansPage, LeavingLoanOnesAmountFillsOnlyAnEmptyLoanTwo)
{
    openPage();
    type("txtLoanAmount", 1, "120000");
    type("txtInterestRate", 1, "5");
    type("txtLoanLength", 1, "20");
    // Copying happens when a box loses focus, so each one is left explicitly after typing.
    leave(ctl("txtLoanAmount", 1));
    leave(ctl("txtInterestRate", 1));
    leave(ctl("txtLoanLength", 1));
    EXPECT_EQ(ctl("txtLoanAmount", 2)->text(), "120000");
    EXPECT_EQ(ctl("txtLoanLength", 2)->text(), "20");
    // Amount and length are carried over but the rate is not, as the rate is what normally differs
    // between two offers.
    EXPECT_EQ(ctl("txtInterestRate", 2)->text(), "");
    type("txtLoanAmount", 2, "90000");
    type("txtLoanAmount", 1, "130000");
    leave(ctl("txtLoanAmount", 1));
    // Loan 2 now has an amount of its own, so the new 130,000 in loan 1 must not replace it.
    EXPECT_EQ(ctl("txtLoanAmount", 2)->text(), "90000");
}

TEST_F(CompareLoansPage, ExistingLoanFillsTheRemainingTermAndItsRefinements)
{
    // By June 2026, 60 of the 300 months have passed, so 240 months or 20 years remain. The
    // discount ended in April 2026, two months back, which the page shows as -2.
    addLoan("Started five years ago", 85000, 0.06, 300, QDate(2021, 6, 1), 3, qm::toOleDate(QDate(2026, 4, 1)));
    addLoan("New", 50000, 0.05, 24, QDate(2026, 6, 1), 2);
    auto* page = openPage();
    auto* combo = ctl<QComboBox>("cmbLoanSelector", 1);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(ctl<QComboBox>("cmbLoanSelector", 2)->count(), 2);
    combo->setCurrentIndex(0);
    // The argument is the loan's side on the page, 1 or 2; the record comes from the selection in
    // that side's list.
    page->LoadExistingLoan(1);
    EXPECT_EQ(ctl("txtLoanAmount", 1)->text(), "85000");
    EXPECT_EQ(ctl("txtInterestRate", 1)->text(), "6");
    EXPECT_EQ(ctl("txtLoanLength", 1)->text(), "20");
    EXPECT_EQ(ctl("txtSetupFee", 1)->text(), "250");
    EXPECT_EQ(ctl("txtInputDiscountAmount", 1)->text(), "1");
    EXPECT_EQ(ctl("txtInputDiscountPeriod", 1)->text(), "-2");
    // Style 3 ticks the interest-only box. The advanced panel stays closed although its boxes were
    // filled.
    EXPECT_TRUE(ctl<QCheckBox>("chkInterestOnly", 1)->isChecked());
    EXPECT_TRUE(ctl<QFrame>("fraAdvanced", 1)->isHidden());

    // Two loans of 24 months: a label every 3 rows; the point tip names the month and the difference.
    combo->setCurrentIndex(1);
    page->LoadExistingLoan(1);
    // This loan has no discount end, so the period from the previous loan must be blanked.
    EXPECT_EQ(ctl("txtInputDiscountPeriod", 1)->text(), "");
    loan(2, "40000", "5", "2");
    ctl("txtComparisonLength")->setText("2");
    calculate();
    EXPECT_EQ(page->LastResult().labelSpacing, 3);
    // The chart has to be laid out before it can say where a point lies.
    showLarge();
    qm::QmChart* chart = page->chtLoanComparison();
    // PointPosition() takes the series first and the row second, the reverse of Value(). This is
    // loan 1 in the first month: 50,000 against 40,000, hence the difference of 10,000.
    const QPoint p = chart->PointPosition(0, 0);
    ASSERT_FALSE(p.isNull());
    chart->PointerMovedTo(p);
    EXPECT_EQ(chart->toolTip(), "Jun 2026: £50,000 (£10,000 difference)");
    chart->PointerMovedTo(QPoint(1, 1));
    EXPECT_TRUE(chart->toolTip().isEmpty());
    // Each double click switches the chart between the types 2 and 3.
    QTest::mouseDClick(chart->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(int(chart->Type()), 2);
    QTest::mouseDClick(chart->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(int(chart->Type()), 3);
}

// ---- Value estimator ----

class ValueEstimatorPage : public DatedCalculatorPages {
protected:
    frmUserAnalysisValueEstimator* openPage() { return openAs<frmUserAnalysisValueEstimator>("frmUserAnalysisValueEstimator"); }
};

TEST_F(ValueEstimatorPage, OpensResetAndRefusesWhatCannotBeForecast)
{
    openPage();
    EXPECT_EQ(text("txtYearsAhead"), "10");
    // The fixture's default of 0.025 shown as a percentage; the box is locked while the default is
    // in use.
    EXPECT_EQ(text("txtInflationEstimate"), "2.5");
    EXPECT_TRUE(ctl<QCheckBox>("chkUseDefaultInflation")->isChecked());
    EXPECT_FALSE(ctl("txtInflationEstimate")->isEnabled());
    EXPECT_FALSE(ctl<QCheckBox>("chkInclude", 1)->isChecked());
    EXPECT_FALSE(ctl<QCheckBox>("chkInclude", 2)->isChecked());
    EXPECT_TRUE(ctl<QFrame>("fraComparisonItem", 1)->isHidden());
    EXPECT_TRUE(ctl<QFrame>("fraResults")->isHidden());
    EXPECT_TRUE(ctl<QCheckBox>("chkInflationAdjusted")->isChecked());

    type("txtYearsAhead", "123");
    EXPECT_EQ(text("txtYearsAhead"), "12") << "the box takes no third character";
    // "1K" fits the two-character box but means 1,000 years, so the range must be checked on the
    // parsed number and not on the text length.
    ctl("txtYearsAhead")->setText("1K");
    calculate();
    EXPECT_EQ(dialogs->last().title, "Invalid value entered");
    EXPECT_EQ(dialogs->last().text, "Maximum forcast range is 99 years.");
    EXPECT_TRUE(ctl<QFrame>("fraResults")->isHidden());

    ctl("txtYearsAhead")->setText("5");
    ctl<QCheckBox>("chkInclude", 1)->setChecked(true);
    EXPECT_FALSE(ctl<QFrame>("fraComparisonItem", 1)->isHidden());
    // The second item asks for a single holding but none is selected, while the first needs no
    // selection. The message must therefore come from the second item.
    ctl<QRadioButton>("optItem2", 2)->click();
    ctl<QRadioButton>("optItem1", 3)->click(); // all assets needs no choice
    calculate();
    EXPECT_EQ(dialogs->last().title, "Incomplete input");
    EXPECT_EQ(dialogs->last().text, "Either don't include this item, or specify which item you want to plot");
    EXPECT_TRUE(ctl<QFrame>("fraResults")->isHidden());
}

TEST_F(ValueEstimatorPage, OnePropertyInTodaysMoneyAndNominally)
{
    ASSERT_EQ(db.RunCommand("INSERT INTO tblProperties (PropertyName,CurrentValue,CapitalAppreciation,Currency,Active) "
                            "VALUES ('Home Farm',100000,0.05,24,1)"),
              0);
    auto* page = openPage();
    auto* list = ctl<QComboBox>("cmbProperty", 0);
    ASSERT_EQ(list->count(), 1);
    list->setCurrentIndex(0);
    calculate();
    ASSERT_FALSE(ctl<QFrame>("fraResults")->isHidden());
    EXPECT_EQ(ctl("txtCurrentValue", 0)->text(), "£100,000");
    // Today's money is worked out by subtracting inflation from growth: 5% - 2.5% = 2.5%, and
    // 100,000 x 1.025^10 = 128,008. Dividing by the inflation factor would give 127,249 instead.
    EXPECT_EQ(ctl("txtFinalValue", 0)->text(), "£128,008");
    EXPECT_EQ(ctl<QLabel>("lblFinalDate")->text(), "Value at 06/2036");
    EXPECT_EQ(ctl("txtCurrentValue", 1)->text(), "");
    qm::QmChart* chart = page->chtForecast();
    // Ten years ahead plus today's value.
    EXPECT_EQ(chart->RowCount(), 11);
    // Items left out keep a named series with no values, so series positions stay the same
    // whatever is included.
    EXPECT_EQ(chart->SeriesNames(), QStringList({"Home Farm", "Item 2 [no selection]", "Item 3 [no selection]"}));
    EXPECT_FALSE(chart->Value(0, 1).has_value());

    ctl<QCheckBox>("chkInflationAdjusted")->click();
    // Unticking the box reruns the forecast at the full 5 percent: 100,000 x 1.05^10 = 162,889.
    EXPECT_EQ(ctl("txtFinalValue", 0)->text(), "£162,889");

    ctl("txtYearsAhead")->setText("0");
    ctl<QRadioButton>("optItem1", 3)->click();
    calculate();
    // Zero years leave today's row alone, so the final value equals the current one.
    EXPECT_EQ(chart->RowCount(), 1);
    EXPECT_EQ(chart->SeriesNames().first(), "All assets/properties");
    EXPECT_EQ(ctl("txtFinalValue", 0)->text(), ctl("txtCurrentValue", 0)->text());

    emit ctl<vbuTransTextBox>("cmdClearFields")->Click();
    EXPECT_TRUE(ctl<QFrame>("fraResults")->isHidden());
    EXPECT_EQ(text("txtYearsAhead"), "10");
    EXPECT_EQ(list->currentIndex(), -1);
}

// ---- Retirement planner ----

class RetirementPlannerPage : public DatedCalculatorPages {
protected:
    void SetUp() override
    {
        DatedCalculatorPages::SetUp();
        // These are further globals, kept in this class's own tuple, which hides the private one
        // of the base fixture. The retirement year is saved without being set here because the
        // page writes to it.
        m_saved = {gDefaultAnnuityRate, gDefaultDesiredRetirementIncome, gDefaultRetirementYear};
        gDefaultAnnuityRate = 0.05;
        gDefaultDesiredRetirementIncome = 0;
    }
    void TearDown() override
    {
        // Undone in reverse order of SetUp: this class's globals first, then those of the base
        // fixtures.
        std::tie(gDefaultAnnuityRate, gDefaultDesiredRetirementIncome, gDefaultRetirementYear) = m_saved;
        DatedCalculatorPages::TearDown();
    }
    frmUserAnalysisRetirementAge* openPage() { return openAs<frmUserAnalysisRetirementAge>("frmUserAnalysisRetirementAge"); }
    void addProperty(const char* name, bool active)
    {
        ASSERT_EQ(db.RunCommand("INSERT INTO tblProperties (PropertyName,CurrentValue,CapitalAppreciation,Currency,Active) "
                                "VALUES (?,100000,0.05,24,?)",
                                {QString(name), active ? 1 : 0}),
                  0);
    }
    QTabWidget* tabs() const { return ctl<QTabWidget>("tabResults"); }
    std::tuple<double, double, int> m_saved;
};

TEST_F(RetirementPlannerPage, AgesFollowEachOtherAndTheChecksRefuseBadInput)
{
    addProperty("Home Farm", true);
    addProperty("Old Mill", false);
    openPage();
    EXPECT_EQ(text("txtCurrentAge"), "18");
    EXPECT_EQ(text("txtRetirementAge"), "65");
    EXPECT_EQ(text("txtAnnuityEstimate"), "5");
    EXPECT_FALSE(ctl("txtIncomeRequirement")->isEnabled());
    EXPECT_TRUE(ctl<QRadioButton>("optItem", 3)->isChecked());
    EXPECT_TRUE(tabs()->isHidden());
    EXPECT_EQ(ctl<QComboBox>("cmbProperty")->count(), 1) << "inactive holdings are not offered";

    ctl("txtRetirementAge")->setText("30");
    type("txtCurrentAge", "40");
    // Raising the current age above the retirement age pushes the latter to one year more than the
    // current age.
    EXPECT_EQ(text("txtRetirementAge"), "41");
    EXPECT_EQ(ctl<QSlider>("sldCurrentAge")->value(), 40);
    ctl("txtRetirementAge")->setText("60");
    // Aged 40 in 2026, retirement at 60 falls in 2046; the page stores the year and not the age.
    EXPECT_EQ(gDefaultRetirementYear, 2046);

    // Setting the retirement age below the current one is not corrected, unlike the other way
    // round, and is refused on calculation.
    ctl("txtRetirementAge")->setText("30");
    enter("txtRetirementAge");
    EXPECT_EQ(dialogs->last().title, "Invalid input");
    EXPECT_EQ(dialogs->last().text, "Current age cannot be higher than retirement age");
    ctl("txtRetirementAge")->setText("65");
    ctl("txtCurrentAge")->setText("17");
    click("cmdCalculate");
    EXPECT_EQ(dialogs->last().text, "The age setting you entered is not valid. Enter a value between 18 and 100.");
    // The refused age stays in the box for the user to correct.
    EXPECT_EQ(text("txtCurrentAge"), "17");
    ctl<QSlider>("sldAgeDesired")->setValue(50);
    EXPECT_EQ(text("txtRetirementAge"), "50");

    ctl("txtCurrentAge")->setText("40");
    ctl<QRadioButton>("optDirectionToggle", 1)->click();
    EXPECT_TRUE(ctl("txtIncomeRequirement")->isEnabled());
    click("cmdCalculate");
    EXPECT_EQ(dialogs->last().title, "Invalid value entered");
    EXPECT_EQ(dialogs->last().text, "You need to enter a value for your required income, or change the selector to retirement age.");
    // The suffix K stands for thousands, and the default is updated when the box is left.
    type("txtIncomeRequirement", "30K");
    leave(ctl("txtIncomeRequirement"));
    EXPECT_EQ(gDefaultDesiredRetirementIncome, 30000.0);

    // The portfolio kind is chosen while the data file has no portfolio to select.
    ctl<QRadioButton>("optItem", 2)->click();
    click("cmdCalculate");
    EXPECT_EQ(dialogs->last().text, "You need to select an item of the type you selected!");

    // Resetting with today's money unticked and a portfolio kind without a portfolio shows no message.
    const auto shown = dialogs->count();
    ctl<QCheckBox>("chkInflationAdjusted")->setChecked(false);
    emit ctl<vbuTransTextBox>("cmdClearFields")->Click();
    EXPECT_EQ(dialogs->count(), shown);
    EXPECT_TRUE(ctl<QCheckBox>("chkInflationAdjusted")->isChecked());
    EXPECT_TRUE(ctl<QRadioButton>("optItem", 3)->isChecked());
}

TEST_F(RetirementPlannerPage, ForecastsByAgeAndByIncomeWithTheirComments)
{
    addProperty("Home Farm", true);
    auto* page = openPage();
    type("txtCurrentAge", "40");
    ctl("txtRetirementAge")->setText("65");
    click("cmdCalculate");
    ASSERT_FALSE(tabs()->isHidden());
    // From 40 to 65 are 25 yearly rows. The first is 2027, a year from now, so today's value has
    // no row of its own.
    EXPECT_EQ(page->chtForecast()->RowCount(), 25);
    EXPECT_EQ(text("txtCurrentValue"), "£100,000");
    EXPECT_EQ(ctl<QLabel>("lblComment", 4)->text(),
              "You asked what you'd have by age 65. The results of the analysis are outlined in the sections below.");
    // The comments are built when their tab is first shown, not during the calculation.
    EXPECT_FALSE(page->CommentsBuilt());
    tabs()->setCurrentIndex(1);
    ASSERT_TRUE(page->CommentsBuilt());
    EXPECT_FALSE(ctl<QLabel>("lblComment", 0)->isHidden());
    EXPECT_TRUE(ctl<QLabel>("lblComment", 1)->isHidden());
    EXPECT_TRUE(ctl<QLabel>("lblComment", 0)->text().contains("at an interest rate of 5%,"));
    EXPECT_EQ(page->chtForecast()->RowLabels().first(), "'27");

    // Unticking today's money reruns the forecast nominally.
    tabs()->setCurrentIndex(0);
    const QString real = text("txtFinalValue");
    ctl<QCheckBox>("chkInflationAdjusted")->click();
    EXPECT_NE(text("txtFinalValue"), real);
    // The last of the 25 rows is the final total; a missing value becomes -1 and fails the
    // comparison.
    EXPECT_EQ(page->FinalTotal(), page->chtForecast()->Value(24, 0).value_or(-1));

    showLarge();
    qm::QmChart* chart = page->chtForecast();
    const QPoint p = chart->PointPosition(0, 2);
    ASSERT_FALSE(p.isNull());
    chart->PointerMovedTo(p);
    // Row 2 counted from 2027 is 2029.
    EXPECT_TRUE(chart->toolTip().startsWith("2029: £")) << chart->toolTip().toStdString();
    chart->PointerMovedTo(QPoint(1, 1));
    EXPECT_TRUE(chart->toolTip().isEmpty());

    tabs()->setCurrentIndex(0);
    ctl<QRadioButton>("optDirectionToggle", 1)->click();
    type("txtIncomeRequirement", "10000000");
    click("cmdCalculate");
    // No forecast reaches an income of ten million, so it runs to its limit at age 90, 50 years
    // after 40.
    EXPECT_EQ(page->chtForecast()->RowCount(), 50);
    EXPECT_EQ(ctl<QLabel>("lblComment", 4)->text(),
              "It appears that you will not be able to meet your retirement goals. See the analysis below for more detail.");
    tabs()->setCurrentIndex(1);
    // Of the first two comments one is shown at a time: the first when the result is reached, the
    // second when it is not.
    EXPECT_TRUE(ctl<QLabel>("lblComment", 0)->isHidden());
    EXPECT_TRUE(ctl<QLabel>("lblComment", 1)->text().contains("by the age of 90 (the limit of the forecast) ."));

    // Equal ages give an empty chart and a final total of 0.
    ctl<QRadioButton>("optDirectionToggle", 0)->click();
    ctl("txtRetirementAge")->setText("40");
    click("cmdCalculate");
    EXPECT_EQ(page->chtForecast()->RowCount(), 0);
    EXPECT_EQ(page->FinalTotal(), 0.0);

    emit ctl<vbuFlatTextButton>("cmdGraphNotes")->Click();
    EXPECT_FALSE(ctl<QLabel>("lblGraphNotes", 2)->isHidden());
}

TEST_F(RetirementPlannerPage, PrefillsFromTheDefaultsAndTheChangedDefaultsAreSaved)
{
    ASSERT_EQ(db.RunCommand("INSERT INTO tblPortfolioList (PortfolioID,PortfolioName) VALUES (7,'Coast')"), 0);
    // These two globals are not covered by the fixture, so the test keeps them itself and puts
    // them back at its end.
    const auto saved = std::tuple{gRetirementIncomeRequirement, gDefaultRetirementCurrentAge};
    gRetirementIncomeRequirement = 25000;
    gDefaultRetirementCurrentAge = 40;
    // 2051 is 25 years after 2026, which at a current age of 40 gives the retirement age of 65
    // expected below.
    gDefaultRetirementYear = 2051;
    auto* page = openPage();
    page->SetPrePop("PORT", 7);
    EXPECT_TRUE(ctl<QRadioButton>("optItem", 2)->isChecked());
    EXPECT_EQ(ctl<QComboBox>("cmbPortfolio")->currentText(), "Coast");
    EXPECT_EQ(text("txtIncomeRequirement"), "25000");
    EXPECT_EQ(text("txtRetirementAge"), "65");
    // An unknown portfolio id clears the selection instead of keeping the previous one.
    page->SetPrePop("PORT", 99);
    EXPECT_EQ(ctl<QComboBox>("cmbPortfolio")->currentIndex(), -1);

    // A "Use default" box keeps what was typed until the form is reset.
    ctl<QCheckBox>("chkUseDefaultAnnuity")->click();
    EXPECT_TRUE(ctl("txtAnnuityEstimate")->isEnabled());
    ctl("txtAnnuityEstimate")->setText("6");
    ctl<QCheckBox>("chkUseDefaultAnnuity")->click();
    EXPECT_EQ(text("txtAnnuityEstimate"), "6");
    EXPECT_FALSE(ctl("txtAnnuityEstimate")->isEnabled());
    emit ctl<vbuTransTextBox>("cmdClearFields")->Click();
    // Resetting brings back the default of 0.05, shown as 5.
    EXPECT_EQ(text("txtAnnuityEstimate"), "5");

    ctl("txtRetirementAge")->setText("60");
    ctl("txtIncomeRequirement")->setText("30K");
    leave(ctl("txtIncomeRequirement"));
    ASSERT_TRUE(qm::shell::SaveSettingsTo(db, nullptr));
    // The globals are wiped between saving and loading, so the values checked next can come from
    // the data file alone.
    gDefaultRetirementYear = 0;
    gDefaultDesiredRetirementIncome = 0;
    qm::shell::LoadSettingsFrom(db, nullptr);
    EXPECT_EQ(gDefaultRetirementYear, 2046);
    EXPECT_EQ(gDefaultDesiredRetirementIncome, 30000.0);
    std::tie(gRetirementIncomeRequirement, gDefaultRetirementCurrentAge) = saved;
}

} // namespace
