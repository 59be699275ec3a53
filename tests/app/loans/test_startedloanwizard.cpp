// The add-loan wizard in the started program, for a mortgage that has been running for years: the payment
// the program schedules is the lender's, worked out over the months left of the term.
#include "startedprogram.h"

#include "controls/vbuflattextbutton.h"
#include "wizard/wizardframe.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace {

using qm::shell::WizardFrame;

class StartedLoanWizard : public qm::test::StartedProgramTest {
protected:
    template <typename T = QWidget> T* in(const char* name) const { return wizard->findChild<T*>(QLatin1String(name)); }
    void next()
    {
        const int step = wizard->CurrentStep();
        click(wizard->NavButtonAt(WizardFrame::NavNext));
        ASSERT_NE(wizard->CurrentStep(), step) << "step " << step << " kept: " << dialogs->last().text.toStdString();
    }
    WizardFrame* wizard = nullptr;
};

TEST_F(StartedLoanWizard, ARunningMortgagePaysOverTheMonthsLeftOfItsTerm)
{
    setNow(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    start();
    toolbar(QStringLiteral("Loans"));
    menu(QStringLiteral("mnuWizardsAddLoan"));
    wizard = qobject_cast<WizardFrame*>(main->NamedForm(QStringLiteral("frmWizardAddLoan")));
    ASSERT_TRUE(wizard);

    type(in("txtDisplayName"), QStringLiteral("Harbour Road mortgage"));
    next();
    next(); // nothing to associate it with: "Nothing (no association)"
    type(in("cmbInputLender"), QStringLiteral("Coastal Building Society"));
    next();
    next(); // a repayment loan
    // 135,000 borrowed over 25 years at 4.5 %, started 81 months ago; 111,944 still owed.
    type(in("txtInputInitialAmount"), QStringLiteral("135000"));
    type(in("txtInputAmountOutstanding"), QStringLiteral("111944"));
    type(in("txtInputInterestRate"), QStringLiteral("4.5"));
    auto* start = in<QDateEdit>("txtInputStartDate");
    type(start, QString());
    key(start, Qt::Key_Home); // to the day
    type(start, QStringLiteral("20/06/2019"));
    key(start, Qt::Key_Tab); // a whole typed date is read when the box is left
    ASSERT_EQ(start->date(), QDate(2019, 6, 20));
    next();
    next(); // no notes
    click(wizard->NavButtonAt(WizardFrame::NavFinish));

    const QVariant loan = value(QStringLiteral("SELECT LoanID FROM tblLoans WHERE DisplayName='Harbour Road mortgage'"));
    ASSERT_TRUE(loan.isValid());
    EXPECT_EQ(value(QStringLiteral("SELECT Term FROM tblLoans WHERE LoanID=?"), {loan}).toInt(), 300);
    EXPECT_EQ(value(QStringLiteral("SELECT CurrentPaymentTerm FROM tblLoans WHERE LoanID=?"), {loan}).toInt(), 219);
    const QVariant account = value(QStringLiteral("SELECT TransactionAccountID FROM tblLoans WHERE LoanID=?"), {loan});
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Amount FROM tblScheduledItems WHERE Type=9 AND AccountID=?"), {account}).toDouble(),
                     750.37)
        << "what the lender asks, not the balance spread over all 300 months (622.22)";
    EXPECT_EQ(value(QStringLiteral("SELECT RemainingInstances FROM tblScheduledItems WHERE Type=9 AND AccountID=?"), {account}).toInt(),
              219);
}

} // namespace
