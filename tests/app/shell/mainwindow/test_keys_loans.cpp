// Loans by keys in the real main window: a term no loan can have, typed in the add-loan wizard or on the Loans
// page, is refused with a message and nothing is stored; the wizard's association step opens on the property of
// a file that holds one; its options, and those of the loan calculator, are one Tab stop whose arrows choose.
#include "keysfixture.h"

#include "wizard/wizardframe.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QRadioButton>
#include <cmath>
#include <iterator>

namespace {

using qm::shell::WizardFrame;

const QString kTermRefused = QStringLiteral("A loan's term must be at least one month and at most 100 years (1200 months).");

// A term as typed, and the months stored for it (0: refused, nothing stored).
struct TermCase {
    const char* typed;
    int months;
};

class LoanKeys : public qm::test::KeysTest {
protected:
    QVariant loanField(const QString& name, const char* column)
    {
        return value(QStringLiteral("SELECT %1 AS v FROM tblLoans WHERE DisplayName=?").arg(QLatin1String(column)), {name});
    }
    int loansNamed(const QString& name)
    {
        return value(QStringLiteral("SELECT COUNT(*) AS v FROM tblLoans WHERE DisplayName=?"), {name}).toInt();
    }
    // The regular payment of a managed loan, as its payment item holds it; invalid when it has none.
    QVariant scheduledPayment(const QString& name)
    {
        return value(QStringLiteral("SELECT s.Amount AS v FROM tblScheduledItems s JOIN tblLoans l ON l.TransactionAccountID=s.AccountID "
                                    "WHERE s.Type=9 AND l.DisplayName=?"),
                     {name});
    }
    // In the open wizard, from its first step to the financial details: the name typed, Return through the
    // steps (the first property chosen with the arrow key where one is asked for).
    void wizardToFinancialStep(WizardFrame* wizard, const QString& name)
    {
        typeToWizard(name);
        for (int i = 0; i < 8 && wizard->CurrentStep() != 7; ++i) {
            if (wizard->CurrentStep() == 2)
                keyToWizard(Qt::Key_Down);
            keyToWizard(Qt::Key_Return);
        }
        ASSERT_EQ(wizard->CurrentStep(), 7);
        ASSERT_TRUE(wizardTabTo(QStringLiteral("txtInputAmountOutstanding")));
        typeToWizard(QStringLiteral("90000"));
        ASSERT_TRUE(wizardTabTo(QStringLiteral("txtInputInterestRate")));
        typeToWizard(QStringLiteral("4.5"));
    }
    // The term box reached by Tab, its text typed over.
    void typeTerm(const char* typed, bool inWizard)
    {
        if (inWizard) {
            ASSERT_TRUE(wizardTabTo(QStringLiteral("txtInputTerm")));
            keyToWizard(Qt::Key_A, Qt::ControlModifier);
            keyToWizard(Qt::Key_Backspace);
            typeToWizard(QLatin1String(typed));
        } else {
            ASSERT_TRUE(tabTo(QStringLiteral("txtInputTerm")));
            pressKey(Qt::Key_A, Qt::ControlModifier);
            pressKey(Qt::Key_Backspace);
            typeKeys(QLatin1String(typed));
        }
    }
    // The loan's row of the Loans list clicked, as the user picks a loan to change.
    void clickLoanRow(const QString& name)
    {
        auto* list = page()->findChild<QAbstractItemView*>(QStringLiteral("lstLoans"));
        ASSERT_NE(list, nullptr);
        QAbstractItemModel* model = list->model();
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c)
                if (model->index(r, c).data().toString() == name) {
                    list->scrollTo(model->index(r, c));
                    settle();
                    clickOn(list->viewport(), list->visualRect(model->index(r, c)).center());
                    return;
                }
        FAIL() << "the list shows no loan " << name.toStdString();
    }
    void expectTermRefused(int before, const char* typed)
    {
        ASSERT_GT(dialogs->count(), before) << typed << ": no message";
        EXPECT_EQ(dialogs->last().title, QStringLiteral("Invalid value entered")) << typed;
        EXPECT_EQ(dialogs->last().text, kTermRefused) << typed;
    }
};

// The wizard's term box takes years: 1 year is 12 months and 100 years (1,200 months) the longest term. A term
// out of range is refused at Next on its own step, the box keeping the focus; the wizard then goes no further
// and, cancelled, stores nothing. In range, the loan is stored with the term in months.
TEST_F(LoanKeys, WizardRefusesTermsNoLoanCanHave)
{
    const TermCase cases[] = {{"-5", 0}, {"0", 0}, {"0.04", 0}, {"1", 12}, {"100", 1200}, {"101", 0}, {"9999999999", 0}};
    const int loansBefore = value(QStringLiteral("SELECT COUNT(*) AS v FROM tblLoans")).toInt();
    int added = 0;
    for (const TermCase& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString name = QStringLiteral("Wizard term %1").arg(QLatin1String(c.typed));
        WizardFrame* wizard = openWizard("mnuWizardsAddLoan", "frmWizardAddLoan");
        ASSERT_NE(wizard, nullptr);
        wizardToFinancialStep(wizard, name);
        typeTerm(c.typed, true);
        const int before = dialogs->count();
        keyToWizard(Qt::Key_Return);
        if (c.months == 0) {
            expectTermRefused(before, c.typed);
            EXPECT_EQ(wizard->CurrentStep(), 7) << "the refused term stays on its step";
            EXPECT_EQ(wizardFocus(), QStringLiteral("txtInputTerm"));
            keyToWizard(Qt::Key_Escape);
            EXPECT_TRUE(gone("frmWizardAddLoan")) << "Esc cancels the wizard";
            EXPECT_EQ(loansNamed(name), 0);
            continue;
        }
        EXPECT_EQ(dialogs->count(), before) << "a term in range is taken without a word";
        ASSERT_EQ(wizard->CurrentStep(), 8);
        keyToWizard(Qt::Key_N, Qt::AltModifier); // on from the notes
        ASSERT_EQ(wizard->CurrentStep(), 9);
        keyToWizard(Qt::Key_Return);
        EXPECT_TRUE(gone("frmWizardAddLoan"));
        ++added;
        EXPECT_EQ(loansNamed(name), 1);
        EXPECT_EQ(loanField(name, "Term").toInt(), c.months);
        EXPECT_EQ(loanField(name, "CurrentPaymentTerm").toInt(), c.months) << "a loan that starts today pays over its whole term";
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) AS v FROM tblLoans")).toInt(), loansBefore + added);
}

// Finish stays open once the last step was shown: a term typed out of range on the way back is refused by
// Finish too, on the term's step, and nothing is stored.
TEST_F(LoanKeys, WizardFinishRefusesATermChangedOnTheWayBack)
{
    const QString name = QStringLiteral("Changed on the way back");
    WizardFrame* wizard = openWizard("mnuWizardsAddLoan", "frmWizardAddLoan");
    ASSERT_NE(wizard, nullptr);
    wizardToFinancialStep(wizard, name);
    keyToWizard(Qt::Key_Return);
    keyToWizard(Qt::Key_N, Qt::AltModifier);
    ASSERT_EQ(wizard->CurrentStep(), 9);
    keyToWizard(Qt::Key_B, Qt::AltModifier);
    keyToWizard(Qt::Key_B, Qt::AltModifier);
    ASSERT_EQ(wizard->CurrentStep(), 7);
    typeTerm("9999999999", true);
    const int before = dialogs->count();
    keyToWizard(Qt::Key_F, Qt::AltModifier);
    expectTermRefused(before, "9999999999");
    EXPECT_EQ(wizard->CurrentStep(), 7);
    EXPECT_EQ(wizardFocus(), QStringLiteral("txtInputTerm"));
    EXPECT_FALSE(gone("frmWizardAddLoan"));
    EXPECT_EQ(loansNamed(name), 0);
    keyToWizard(Qt::Key_Escape);
}

// The Loans page, reached by its toolbar button after Home: a new managed loan of 90,000 at 4.5 % entered by
// keys ("Add new loan", the boxes by Tab, Return). A term out of range is refused with the box keeping the
// focus and nothing stored: no loan and no payment item (a term of -5 used to schedule -29,763.44 a month).
// In range, the payment is the lender's: monthly rate r = 0.045 / 12 = 0.00375;
//   1 month:     90,000 x 1.00375 = 90,337.50 (the whole loan and one month's interest);
//   1,200 months: 90,000 x r / (1 - 1.00375^-1200) = 337.50 / (1 - 1 / 89.26...) = 341.32.
// An update of a loaded loan to a term out of range is refused the same way and keeps the stored term.
TEST_F(LoanKeys, LoansPageRefusesTermsNoLoanCanHave)
{
    const TermCase cases[] = {{"-5", 0}, {"0", 0}, {"", 0}, {"1", 1}, {"1200", 1200}, {"1201", 0}, {"9999999999", 0}};
    const double payments[] = {0, 0, 0, 90337.50, 341.32, 0, 0};
    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Loans"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TermCase& c = cases[i];
        SCOPED_TRACE(c.typed);
        const QString name = QStringLiteral("Page term %1").arg(QLatin1String(c.typed));
        clickSideBarLink(QStringLiteral("Add new loan"));
        ASSERT_EQ(focusName(), QStringLiteral("txtDisplayName"));
        typeKeys(name);
        ASSERT_TRUE(tabTo(QStringLiteral("txtInputAmountOutstanding")));
        typeKeys(QStringLiteral("90000"));
        ASSERT_TRUE(tabTo(QStringLiteral("txtInputInterestRate")));
        typeKeys(QStringLiteral("4.5"));
        typeTerm(c.typed, false);
        ASSERT_TRUE(tabTo(QStringLiteral("chkAutoManageLoan")));
        pressKey(Qt::Key_Space);
        const int before = dialogs->count();
        ASSERT_TRUE(tabTo(QStringLiteral("txtInputTerm")));
        pressKey(Qt::Key_Return);
        if (c.months == 0) {
            expectTermRefused(before, c.typed);
            EXPECT_EQ(focusName(), QStringLiteral("txtInputTerm"));
            EXPECT_EQ(loansNamed(name), 0);
            EXPECT_FALSE(scheduledPayment(name).isValid());
            pressKey(Qt::Key_Escape);
            continue;
        }
        ASSERT_EQ(loansNamed(name), 1) << (dialogs->count() > before ? dialogs->last().text.toStdString() : std::string());
        EXPECT_EQ(loanField(name, "Term").toInt(), c.months);
        EXPECT_NEAR(scheduledPayment(name).toDouble(), payments[i], 0.005);
    }

    // Update: the loan of 1,200 months loaded by a click on its row, its term typed over.
    const QString loaded = QStringLiteral("Page term 1200");
    for (const char* typed : {"-5", "0", "9999999999"}) {
        SCOPED_TRACE(typed);
        clickLoanRow(loaded);
        ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) AS v FROM tblLoans WHERE DisplayName=?"), {loaded}).toInt(), 1);
        typeTerm(typed, false);
        const int before = dialogs->count();
        pressKey(Qt::Key_Return);
        expectTermRefused(before, typed);
        EXPECT_EQ(focusName(), QStringLiteral("txtInputTerm"));
        EXPECT_EQ(loanField(loaded, "Term").toInt(), 1200);
        EXPECT_NEAR(scheduledPayment(loaded).toDouble(), 341.32, 0.005);
        pressKey(Qt::Key_Escape);
    }
}

// A file built through the wizards: a new data file, one property added with the add-property wizard by keys
// (its agreement left for later, chosen with the arrow key), then the add-loan wizard. With one property and no asset or portfolio, the association step opens on
// "A property" (the focus on it: the group is one Tab stop); the arrows pass the disabled options, choose
// "Nothing (no association)" and choose the property again; the mortgage then belongs to the property.
class LoanKeysOnNewFile : public LoanKeys {
protected:
    void SetUp() override
    {
        RealWindowTest::SetUp();
        startProgram({1024, 700}, qm::test::templateFile());
    }
};

TEST_F(LoanKeysOnNewFile, AMortgageAfterOnePropertyBelongsToIt)
{
    ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) AS v FROM tblProperties")).toInt(), 0);
    WizardFrame* property = openWizard("mnuWizardsAddProperty", "frmWizardAddProperty");
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(wizardFocus(), QStringLiteral("optInputBasicType")) << "\"Property or land\" is chosen";
    for (int i = 0; i < 20 && !gone("frmWizardAddProperty"); ++i) {
        const QString at = wizardFocus();
        if (at == QLatin1String("txtInputName"))
            typeToWizard(QStringLiteral("12 Harbour Row"));
        else if (at == QLatin1String("txtInputAquisitionDate"))
            typeToWizard(QStringLiteral("01/03/2024"));
        else if (at == QLatin1String("txtInputPurchaseCost"))
            typeToWizard(QStringLiteral("150000"));
        else if (at == QLatin1String("optInputAgreements"))
            keyToWizard(Qt::Key_Down); // the group opens on its chosen option: Down chooses "Leave this for later"
        if (at == QLatin1String("txtInputNotes"))
            keyToWizard(Qt::Key_N, Qt::AltModifier);
        else
            keyToWizard(Qt::Key_Return);
    }
    ASSERT_TRUE(gone("frmWizardAddProperty")) << "stopped on " << wizardFocus().toStdString();
    EXPECT_TRUE(gone("frmWizardAddAgreement")) << "the agreement was left for later";
    const int propertyId = value(QStringLiteral("SELECT PropertyID AS v FROM tblProperties WHERE PropertyName='12 Harbour Row'")).toInt();
    ASSERT_GT(propertyId, 0);
    ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) AS v FROM tblAssets")).toInt(), 0);
    ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) AS v FROM tblPortfolioList")).toInt(), 0);

    WizardFrame* wizard = openWizard("mnuWizardsAddLoan", "frmWizardAddLoan");
    ASSERT_NE(wizard, nullptr);
    typeToWizard(QStringLiteral("Harbour Row mortgage"));
    keyToWizard(Qt::Key_Return);
    ASSERT_EQ(wizard->CurrentStep(), 1);
    auto option = [&](int index) -> QRadioButton* {
        for (QRadioButton* o : wizard->findChildren<QRadioButton*>(QStringLiteral("optInputAssociationWith")))
            if (o->property("Index").toInt() == index)
                return o;
        return nullptr;
    };
    ASSERT_TRUE(option(1) && option(4));
    EXPECT_TRUE(option(1)->isChecked()) << "the file's one property is offered first";
    EXPECT_EQ(wizardFocus(), QStringLiteral("optInputAssociationWith"));
    EXPECT_EQ(qobject_cast<QWidget*>(option(1)), QApplication::focusWidget());
    EXPECT_FALSE(option(2)->isEnabled());
    EXPECT_FALSE(option(3)->isEnabled());
    // The group is one Tab stop: Tab leaves it, Shift+Tab comes back to the chosen option.
    keyToWizard(Qt::Key_Tab);
    EXPECT_NE(wizardFocus(), QStringLiteral("optInputAssociationWith"));
    keyToWizard(Qt::Key_Backtab);
    EXPECT_EQ(qobject_cast<QWidget*>(option(1)), QApplication::focusWidget());
    // The arrows choose, passing the disabled options.
    keyToWizard(Qt::Key_Down);
    EXPECT_TRUE(option(4)->isChecked()) << "Down chooses \"Nothing (no association)\"";
    keyToWizard(Qt::Key_Up);
    EXPECT_TRUE(option(1)->isChecked()) << "Up chooses \"A property\" again";
    EXPECT_EQ(qobject_cast<QWidget*>(option(1)), QApplication::focusWidget());

    keyToWizard(Qt::Key_Return);
    ASSERT_EQ(wizard->CurrentStep(), 2);
    keyToWizard(Qt::Key_Down); // the one property in its list
    keyToWizard(Qt::Key_Return);
    for (int i = 0; i < 4 && wizard->CurrentStep() != 7; ++i)
        keyToWizard(Qt::Key_Return);
    ASSERT_EQ(wizard->CurrentStep(), 7);
    ASSERT_TRUE(wizardTabTo(QStringLiteral("txtInputAmountOutstanding")));
    typeToWizard(QStringLiteral("120000"));
    ASSERT_TRUE(wizardTabTo(QStringLiteral("txtInputInterestRate")));
    typeToWizard(QStringLiteral("4"));
    keyToWizard(Qt::Key_Return);
    keyToWizard(Qt::Key_N, Qt::AltModifier);
    ASSERT_EQ(wizard->CurrentStep(), 9);
    keyToWizard(Qt::Key_Return);
    ASSERT_TRUE(gone("frmWizardAddLoan"));
    EXPECT_EQ(loanField(QStringLiteral("Harbour Row mortgage"), "PropertyID").toInt(), propertyId);
    EXPECT_EQ(loanField(QStringLiteral("Harbour Row mortgage"), "Term").toInt(), 300) << "the wizard's 25 years";
}

// The loan calculator, reached from the Analysis gallery: its two ways of giving the loan ("from the price" or
// the amount itself) are one Tab stop on the chosen one; Down chooses the other, Tab leaves the group and
// Shift+Tab comes back to the option now chosen.
TEST_F(LoanKeys, LoanCalculatorOptionsAreOneTabStop)
{
    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Analysis"));
    clickGallery(QStringLiteral("How much will a loan cost?"));
    ASSERT_NE(main()->GetActiveDynamicForm(), nullptr);
    QList<QRadioButton*> options;
    for (QRadioButton* o : page()->findChildren<QRadioButton*>(QStringLiteral("optSelector1")))
        options.insert(o->property("Index").toInt() == 0 ? 0 : options.size(), o);
    ASSERT_EQ(options.size(), 2);
    ASSERT_TRUE(options[0]->isChecked());
    page()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(tabTo(QStringLiteral("optSelector1")));
    EXPECT_EQ(QApplication::focusWidget(), options[0]) << "Tab reaches the chosen option";
    pressKey(Qt::Key_Down);
    EXPECT_TRUE(options[1]->isChecked()) << "Down chooses the other way";
    EXPECT_EQ(QApplication::focusWidget(), options[1]);
    pressKey(Qt::Key_Tab);
    EXPECT_NE(focusName(), QStringLiteral("optSelector1")) << "Tab leaves the group";
    pressKey(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), options[1]) << "Shift+Tab comes back to the option chosen";
    pressKey(Qt::Key_Up);
    EXPECT_TRUE(options[0]->isChecked()) << "Up chooses the first way again";
}

} // namespace
