// The register in the started program, reached from the home page on a file whose settings name no account
// yet: every account is listed, the account selector names none, and the totals and the chart add up every
// holding in the home currency.
#include "startedprogram.h"

#include "charts/qmchart.h"
#include "oledate.h"
#include "transactions/frmusertransactions.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QValueAxis>

namespace {

using qm::transactions::frmUserTransactions;

class StartedRegister : public qm::test::StartedProgramTest {
protected:
    QString label(const char* name) const
    {
        auto* l = page()->findChild<QLabel*>(QLatin1String(name));
        return l ? l->text() : QStringLiteral("<none>");
    }
    frmUserTransactions* page() const { return qobject_cast<frmUserTransactions*>(main->UserForm(QStringLiteral("Transactions"))); }
    template <typename T = QWidget> T* in(const char* name) const { return page()->findChild<T*>(QLatin1String(name)); }
    QString invoiceOf(const QVariant& id) const
    {
        return value(QStringLiteral("SELECT Invoice FROM tblTransactions WHERE TransactionID=?"), {id}).toString();
    }
};

TEST_F(StartedRegister, WithNoLastAccountEveryAccountIsListedInTheHomeCurrency)
{
    setNow(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    // One US dollar buys £0.80 or €0.90, so €90 are £80.
    prepare(QStringLiteral("UPDATE lutISOCurrency SET DollarRate=0.8 WHERE Value=24"));
    prepare(QStringLiteral("UPDATE lutISOCurrency SET DollarRate=0.9 WHERE Value=14"));
    prepare(QStringLiteral("UPDATE tblSettings SET DefaultHomeCurrency=24, DefaultCurrency=24, DefaultLastTransAcc=0"));
    prepare(QStringLiteral("INSERT INTO tblProperties (PropertyID, PropertyName, TransactionAccountID, Currency, OpeningBalance) "
                           "VALUES (1, 'Mill House', 1, 24, 500), (2, 'Villa Rosa', 2, 14, 90)"));
    const struct {
        int account, type;
        double amount;
        QDate day;
    } rows[] = {{1, 2, 1000, QDate(2026, 3, 3)}, {1, 3, 200, QDate(2026, 2, 10)}, {2, 2, 900, QDate(2026, 3, 5)}};
    for (const auto& r : rows)
        prepare(QStringLiteral("INSERT INTO tblTransactions (AccountID, Type, Amount, TransactionDate, CategoryID, SubcategoryID, "
                               "CounterpartyID, SpID) VALUES (?, ?, ?, ?, 12, -1, -1, 0)"),
                {r.account, r.type, r.amount, qm::toOleDate(r.day)});
    start();
    toolbar(QStringLiteral("Home"));
    sideBarLink(2); // "Enter a bill or receipt"
    ASSERT_EQ(main->GetActiveUserForm(), QStringLiteral("Transactions"));
    ASSERT_TRUE(page());

    EXPECT_EQ(page()->GetDisplayedAccount(), 0);
    EXPECT_EQ(page()->listing().model()->transactionCount(), 3);
    auto* selector = page()->findChild<QComboBox*>(QStringLiteral("cmbFilterAccountName"));
    ASSERT_TRUE(selector);
    EXPECT_EQ(selector->currentIndex(), -1) << "no account is named while every account is listed";
    EXPECT_EQ(selector->currentText(), QString());
    // £1,000 and €900 (£800) in, £200 out; the balance adds both opening balances (£500 and €90, £80).
    EXPECT_EQ(label("lblTotalIn"), QStringLiteral("£1,800.00"));
    EXPECT_EQ(label("lblTotalOut"), QStringLiteral("£200.00"));
    EXPECT_EQ(label("lblTotalAmount"), QStringLiteral("£2,180.00"));

    qm::QmChart* chart = page()->Chart();
    ASSERT_TRUE(chart);
    ASSERT_EQ(chart->RowCount(), 13);
    EXPECT_EQ(chart->Value(12, 0).value_or(-1), 1800) << "this month's income, every account in pounds";
    EXPECT_EQ(chart->Value(11, 1).value_or(-1), 200) << "last month's outgoings";
    ASSERT_TRUE(chart->ValueAxis());
    EXPECT_TRUE(chart->ValueAxis()->labelFormat().startsWith(QStringLiteral("£"))) << chart->ValueAxis()->labelFormat().toStdString();

    // Choosing a holding shows its own rows and figures, in its own currency.
    type(selector, QStringLiteral("V"));
    EXPECT_EQ(page()->GetDisplayedAccount(), 2);
    EXPECT_EQ(page()->listing().model()->transactionCount(), 1);
    EXPECT_EQ(label("lblTotalIn"), QStringLiteral("€900.00"));
}

// A reference is stored as typed: no trailing blank on a new entry, and none put into a row without one by
// an Update.
TEST_F(StartedRegister, ReferencesAreStoredAsTyped)
{
    setNow(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    prepare(QStringLiteral("UPDATE tblSettings SET DefaultHomeCurrency=24, DefaultCurrency=24, DefaultLastTransAcc=1"));
    prepare(QStringLiteral("INSERT INTO tblProperties (PropertyID, PropertyName, TransactionAccountID, Currency) VALUES (1, 'Mill House', 1, 24)"));
    prepare(QStringLiteral("INSERT INTO tblTransactions (TransactionID, AccountID, Type, Amount, TransactionDate, CategoryID, SubcategoryID, "
                           "CounterpartyID, SpID, Invoice) VALUES (7, 1, 3, 40, ?, 12, -1, -1, 0, NULL)"),
            {qm::toOleDate(QDate(2026, 3, 2))});
    start();
    toolbar(QStringLiteral("Loans"));
    toolbar(QStringLiteral("Home"));
    sideBarLink(2); // "Enter a bill or receipt"
    ASSERT_TRUE(page());
    ASSERT_EQ(page()->GetDisplayedAccount(), 1);

    sideBarLink(0); // "Add new transaction"
    retype(in("txtInputInvoice"), QStringLiteral("1"));
    type(in("txtInputAmount"), QStringLiteral("85"));
    click(in("cmdEnter"));
    const QVariant entered = value(QStringLiteral("SELECT max(TransactionID) FROM tblTransactions"));
    ASSERT_NE(entered.toInt(), 7) << dialogs->last().text.toStdString();
    EXPECT_EQ(invoiceOf(entered), QStringLiteral("1"));

    // The row without a reference, chosen in the list and updated as it stands.
    auto* grid = in<QTableView>("flxTransactionGrid");
    ASSERT_TRUE(grid);
    int row = -1;
    for (int r = 0; r < page()->listing().model()->transactionCount(); ++r)
        if (page()->listing().model()->transactionId(r) == 7)
            row = r;
    ASSERT_GE(row, 0);
    grid->scrollTo(grid->model()->index(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(grid->model()->index(row, 1)).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(in<QLineEdit>("txtInputInvoice")->text(), QString());
    click(in("cmdUpdate"));
    EXPECT_EQ(invoiceOf(7), QString()) << "no blank stands in for a missing reference";
    EXPECT_EQ(value(QStringLiteral("SELECT Amount FROM tblTransactions WHERE TransactionID=7")).toDouble(), 40);
}

} // namespace
