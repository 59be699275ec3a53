// The loan, deposit and investment calculators, opened on the loaded main window and driven through their
// controls.
#include "mainwindowfixture.h"

#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "frmuseranalysisinvestmentyield.h"
#include "frmuseranalysisloancalculator.h"
#include "oledate.h"
#include "qmdatatest.h"
#include "settings/appstate.h"
#include "settings/settings.h"
#include "controls/vbuflattextbutton.h"
#include "controls/vbutranstextbox.h"
#include "visual.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

using qm::shell::test::MainWindowTest;

namespace {

class CalculatorPages : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_FALSE(freshDataFile("calc.mdb").isEmpty());
        qm::test::attachDataFile(db, folder(), "calc.mdb");
        rates.setWrkConn(&db);
        rates.LoadExchangeRates();
        m_saved = {gDBAccess, gExRate, gDefaultHomeCurrency, gDefaultInflation};
        gDBAccess = &db;
        gExRate = &rates;
        gDefaultHomeCurrency = 24; // pounds
        gDefaultInflation = 0.025;
    }
    void TearDown() override
    {
        window.reset();
        std::tie(gDBAccess, gExRate, gDefaultHomeCurrency, gDefaultInflation) = m_saved;
        db.Disconnect();
        MainWindowTest::TearDown();
    }

    QWidget* open(const QString& name)
    {
        QWidget* page = qm::shell::SectionFactory::createForm(name);
        EXPECT_NE(page, nullptr) << name.toStdString();
        window->DisplayDynamicLoadUserForm(page);
        m_page = page;
        return page;
    }
    template <typename T = QLineEdit>
    T* ctl(const QString& name, int index = -1) const
    {
        for (T* w : m_page->findChildren<T*>(name))
            if (index < 0 || w->property("Index").toInt() == index)
                return w;
        ADD_FAILURE() << "no control " << name.toStdString();
        return nullptr;
    }
    void type(const QString& name, const QString& text)
    {
        QLineEdit* e = ctl(name);
        e->clear();
        QTest::keyClicks(e, text);
    }
    QString text(const QString& name) const { return ctl(name)->text(); }
    void click(const QString& name, int index = -1) { emit ctl<vbuFlatTextButton>(name, index)->Click(); }
    void enter(const QString& inField) { QTest::keyClick(ctl(inField), Qt::Key_Return); }

    clsADOAccess db;
    clsExchangeRates rates;
    QPointer<QWidget> m_page;

private:
    std::tuple<clsADOAccess*, QObject*, int, double> m_saved;
};

// ---- Loan calculator ----

class LoanCalculatorPage : public CalculatorPages {
protected:
    void SetUp() override
    {
        CalculatorPages::SetUp();
        open("frmUserAnalysisLoanCalculator");
        ctl<QRadioButton>("optSelector1", 1)->click();
    }
    QAbstractItemModel* list() const { return ctl<QTreeView>("lvwAmortization")->model(); }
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
    ctl<QRadioButton>("optSelector1", 0)->click();
    EXPECT_FALSE(ctl("txtLoanAmount")->isEnabled());
    type("txtPurchasePrice", "800");
    type("txtLTV", "75");
    EXPECT_EQ(text("txtLoanAmount"), "600");
    ctl<QRadioButton>("optSelector1", 1)->click();
    EXPECT_TRUE(ctl("txtLoanAmount")->isEnabled());
    EXPECT_FALSE(ctl("txtPurchasePrice")->isEnabled());
    EXPECT_FALSE(ctl("txtLTV")->isEnabled());
}

TEST_F(LoanCalculatorPage, RepaymentLoanShowsPaymentListingCostAndApr)
{
    loan("100000", "6", "25");
    enter("txtLoanLength");
    EXPECT_EQ(text("txtMonPayment"), "£644.30");
    ASSERT_EQ(list()->rowCount(), 301);
    EXPECT_EQ(list()->index(0, 0).data(Qt::UserRole).toString(), "I0");
    EXPECT_EQ(list()->index(300, 0).data(Qt::UserRole).toString(), "I300");
    EXPECT_EQ(cell(0, "OUTSTANDING"), "£100,000");
    EXPECT_EQ(cell(0, "PRINCIPAL"), "-");
    EXPECT_EQ(cell(0, "INTEREST"), "-");
    EXPECT_EQ(cell(300, "OUTSTANDING"), "£0");
    EXPECT_EQ(cell(1, "INTEREST"), "£500");
    EXPECT_EQ(text("txtTotalCost"), "£143,659");
    EXPECT_EQ(text("txtAPR"), "6.01%");
    EXPECT_FALSE(ctl<QFrame>("fraResults")->isHidden());

    click("cmdAdvanced");
    EXPECT_EQ(ctl<vbuFlatTextButton>("cmdAdvanced")->ButtonText(), "<< Advanced");
    type("txtSetupFee", "1000");
    click("cmdCalculate");
    EXPECT_EQ(text("txtTotalCost"), "£144,659");
    EXPECT_EQ(text("txtAPR"), "6.12%");

    type("txtSetupFee", "");
    type("txtInputDiscountAmount", "1");
    type("txtInputDiscountPeriod", "12");
    click("cmdCalculate");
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
    EXPECT_EQ(ctl<vbuFlatTextButton>("cmdAdvanced")->ButtonText(), "Advanced>>");
    loan("100000", "6", "2.5");
    click("cmdCalculate");
    EXPECT_EQ(list()->rowCount(), 31);
    loan("100000", "6", "0");
    click("cmdCalculate");
    EXPECT_EQ(list()->rowCount(), 1);
    EXPECT_EQ(text("txtMonPayment"), "£0.00");

    loan("100000", "0", "25");
    click("cmdCalculate");
    EXPECT_EQ(text("txtMonPayment"), "£333.33");

    type("txtLoanLength", "-1");
    click("cmdCalculate");
    EXPECT_EQ(dialogs->last().title, "Invalid value entered");
    EXPECT_EQ(dialogs->last().text, "The indicated field must be a positive number.");
    EXPECT_EQ(m_page->focusWidget(), ctl("txtLoanLength"));
    EXPECT_EQ(text("txtMonPayment"), "£333.33");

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
    EXPECT_EQ(text("txtMonPayment"), "£500.00");
    EXPECT_EQ(list()->rowCount(), 0);
    EXPECT_FALSE(ctl<QFrame>("fraAmortization")->isHidden());
    EXPECT_FALSE(text("txtRealValueEndowmentPayment").isEmpty());
}

TEST_F(CalculatorPages, EachOpeningIsAFreshInstanceAndTheLastIsUnloaded)
{
    for (const char* raw : {"frmUserAnalysisLoanCalculator", "frmUserAnalysisDepositCalculator", "frmUserAnalysisInvestmentYield"}) {
        const QString name = QString::fromLatin1(raw);
        QPointer<QWidget> first = open(name);
        ctl(name == QLatin1String("frmUserAnalysisDepositCalculator") ? "txtFirstIncome" : "txtInterestRate")->setText("7");
        QPointer<QWidget> second = open(name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(first.isNull()) << name.toStdString();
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
    EXPECT_EQ(text("txtPossibleLoanLow"), "£97,500");
    EXPECT_EQ(text("txtPossibleLoanHigh"), "£120,000");
    EXPECT_EQ(text("txtFirstMultipleLow"), "3.25");
    // Empty amount fields of the other panels now read "0".
    EXPECT_EQ(text("txtDepositPropertyValue"), "0");
    EXPECT_EQ(text("txtPerMonthMonthlyPayment"), "0");
    EXPECT_EQ(text("txtDepositPercent"), "");
    type("txtSecondIncome", "20000");
    click("cmdCalculateAfford");
    EXPECT_EQ(text("txtPossibleLoanLow"), "£130,000");
    EXPECT_EQ(text("txtPossibleLoanHigh"), "£145,000");

    type("txtDepositPropertyValue", "250000");
    type("txtDepositPercent", "5");
    click("cmdCalculateDeposit");
    EXPECT_EQ(text("txtDepositCash"), "£12,500");

    type("txtPerMonthPropertyValue", "100000");
    type("txtPerMonthMonthlyPayment", "500");
    type("txtPerMonthMortgageRate", "6");
    click("cmdCalculatePerMonth");
    EXPECT_EQ(text("txtPerMonthDepositRequired"), "£22,397");
    EXPECT_EQ(text("txtPerMonthDepositPercentage"), "22%");
    EXPECT_EQ(dialogs->count(), 0);
}

TEST_F(DepositCalculatorPage, MissingValuesAreRefused)
{
    type("txtPerMonthPropertyValue", "100000");
    type("txtPerMonthMonthlyPayment", "500");
    type("txtPerMonthMortgageRate", "0");
    click("cmdCalculatePerMonth");
    EXPECT_EQ(dialogs->last().title, "Missing or invalid information");
    EXPECT_EQ(dialogs->last().text, "One or more of the values you entered was invalid");
    EXPECT_EQ(m_page->focusWidget(), ctl("txtPerMonthPropertyValue"));
    EXPECT_TRUE(ctl<QFrame>("fraResults", 3)->isHidden());

    type("txtFirstIncome", "0");
    type("txtSecondIncome", "20000");
    click("cmdCalculateAfford");
    EXPECT_EQ(dialogs->last().title, "Missing information");
    EXPECT_EQ(dialogs->last().text, "You must enter a value in the 'first income' field");
    EXPECT_EQ(m_page->focusWidget(), ctl("txtFirstIncome"));
}

TEST_F(DepositCalculatorPage, NotesPushTheLaterPanelsDown)
{
    auto top = [this](int i) { return qm::pixelsToTwipsY(ctl<QFrame>("fraHolder", i)->y()); };
    const double before2 = top(2), before3 = top(3);
    click("cmdNotes", 1);
    EXPECT_EQ(ctl<vbuFlatTextButton>("cmdNotes", 1)->ButtonText(), "Hide help notes");
    const double notes = qm::pixelsToTwipsY(ctl<QFrame>("fraNotes", 1)->height());
    // Positions are whole pixels: within one pixel (15 twips at 96 dpi).
    EXPECT_NEAR(top(2) - before2, notes + 40, 16);
    EXPECT_NEAR(top(3) - before3, notes + 40, 16);
    EXPECT_FALSE(ctl<QFrame>("fraNotes", 1)->isHidden());
    click("cmdNotes", 1);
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
    EXPECT_EQ(ctl<QLabel>("lblBorrowed")->text(), "£78,750");
    EXPECT_EQ(text("txtCashInvested"), "£26,250");
    ctl<QRadioButton>("optPercentOrLoan", 1)->click();
    borrow("60000");
    EXPECT_EQ(text("txtCashInvested"), "£45,000");

    ctl<QRadioButton>("optPercentOrLoan", 0)->click();
    borrow("");
    type("txtAnnualIncome", "12000");
    type("txtAnnualExpenses", "2400");
    enter("txtAnnualExpenses");
    EXPECT_EQ(dialogs->count(), 0);
    EXPECT_EQ(text("txtRstMonIncome"), "£1,000");
    EXPECT_EQ(text("txtRstMonExpenses"), "£200");
    EXPECT_EQ(text("txtRstLoanPayment"), "£0.00");
    EXPECT_EQ(text("txtRstCashflowNormalMon"), "£800");
    EXPECT_EQ(text("txtRstCashflowInterestMon"), "£800");
    EXPECT_EQ(text("txtRstCashflowNormalAnnual"), "£9,600");
    EXPECT_EQ(text("txtRstCashflowInterestAnnual"), "£9,600");
    EXPECT_EQ(text("txtRstGrossYield"), "11.4%");
    EXPECT_EQ(text("txtRstRoCIncome"), "9.1%");
    EXPECT_EQ(textColour("txtRstCashflowNormalMon"), QColor(0, 0, 0));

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
    EXPECT_EQ(text("txtTotalCost"), "£0");
}

TEST_F(InvestmentYieldPage, LoanDetailsAreChecked)
{
    open("frmUserAnalysisInvestmentYield");
    worksheet("100000", "5000");
    borrow("120");
    click("cmdCalculate");
    EXPECT_EQ(dialogs->last().text, "You are borrowing money, but have not entered the loan details.");
    type("txtInterestRate", "5");
    type("txtLoanLength", "25");
    click("cmdCalculate");
    EXPECT_EQ(dialogs->last().title, "Invalid value entered");
    EXPECT_EQ(dialogs->last().text, "Maximum percentage borrowing is 100% !");
    EXPECT_EQ(m_page->focusWidget(), ctl("txtBorrowed"));

    type("txtInterestRate", "");
    borrow("50");
    click("cmdCalculate");
    EXPECT_EQ(dialogs->last().text, "You are borrowing money, but have not entered the loan details.");
    EXPECT_EQ(m_page->focusWidget(), ctl("txtInterestRate"));
    EXPECT_TRUE(ctl<QFrame>("fraResults")->isHidden());
}

TEST_F(InvestmentYieldPage, HoldingsLoadTheirOwnRecordsAndFirstLoan)
{
    auto exec = [this](const QString& sql, const QVariantList& params) { ASSERT_EQ(db.RunCommand(sql, params), 0) << sql.toStdString(); };
    exec("INSERT INTO tblProperties (PropertyID,PropertyName,CurrentValue,EstimatedIncome,EstimatedCosts,CapitalAppreciation) "
         "VALUES (1,'Beech House',150000,9000,1200,0.03)",
         {});
    exec("INSERT INTO tblProperties (PropertyID,PropertyName,CurrentValue) VALUES (2,'Dale Flat',80000)", {});
    exec("INSERT INTO tblAssets (AssetID,AssetName,CurrentValue,EstimatedIncome) VALUES (1,'Castle Bond',20000,700)", {});
    exec("INSERT INTO tblLoans (LoanID,PropertyID,AmountOutstanding,InterestRate,Term) VALUES (1,1,60000,0.055,300)", {});
    open("frmUserAnalysisInvestmentYield");
    auto* combo = ctl<QComboBox>("cmbAssets");
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(1), "Castle Bond");
    auto* page = qobject_cast<frmUserAnalysisInvestmentYield*>(m_page.data());

    page->LoadHolding(0);
    EXPECT_EQ(text("txtInvestmentValue"), "150000");
    EXPECT_EQ(text("txtAnnualIncome"), "9000");
    EXPECT_EQ(text("txtCapitalAppreciation"), "3");
    EXPECT_EQ(text("txtBorrowed"), "40");
    EXPECT_EQ(text("txtInterestRate"), "5.5");
    EXPECT_EQ(text("txtLoanLength"), "25");
    EXPECT_EQ(text("txtPurchaseCosts"), "0");

    page->LoadHolding(1);
    EXPECT_EQ(text("txtInvestmentValue"), "20000");
    EXPECT_EQ(text("txtAnnualIncome"), "700");
    EXPECT_EQ(text("txtInterestRate"), "");
    EXPECT_EQ(text("txtBorrowed"), "");

    page->LoadHolding(2);
    EXPECT_EQ(text("txtInvestmentValue"), "80000");
}

} // namespace
