// The loans register's writes and reads without widgets: adding a loan with everything it owns, updating
// it (payment count, management, portfolio), a new rate, deleting, failures that keep nothing, and the list.
#include "loansfixture.h"

#include "loans/loanregister.h"
#include "oledate.h"

#include <QSortFilterProxyModel>

namespace qm::loans::test {
namespace {

// Drives LoanRegister against a real data file and checks the outcome with plain SQL, so each test
// sees what was stored and not only what a call returned. A test starts from the sample loan,
// changes a few of its typed fields and passes it to an add, update, rate change or delete; the
// account number the add gives back is then the key to the loan's transactions and scheduled
// items. Update codes sent by the register collect in one list, which shows whether a write was
// announced. Failures are forced with SQLite triggers that abort one kind of statement. The last
// test goes the other way, from inserted rows through the list model to shown and sorted cells.
class LoanRegisterTest : public LoanDataTest {
protected:
    // Each call builds a new register on the same database, so nothing a test sees can come from
    // state kept in an earlier register object; only the data file and the list of sent codes last
    // between calls.
    LoanRegister loans() { return LoanRegister(&db, {[this](const QString& code) { sent << code; }, {}}); }

    // Amounts, rate and term are texts, as typed into boxes: "250K" has to arrive as 250000 and
    // "5.25" as the fraction 0.0525. The tests' month counts rest on the start date, so changing
    // it here changes the expected 286 and the discount's end as well.
    LoanInput mortgage()
    {
        LoanInput in;
        in.displayName = QStringLiteral("Mortgage 1");
        in.amountOutstanding = QStringLiteral("250K");
        in.initialAmount = QStringLiteral("260000");
        in.interestRate = QStringLiteral("5.25");
        in.term = QStringLiteral("300");
        in.startDate = QDate(2024, 11, 15);
        in.association = PortfolioAssociation;
        in.associationItem = kPortfolioA;
        in.loanStyle = 2;
        in.interestNature = 1;
        in.interestCalculationPeriod = 12;
        in.paymentDay = 1;
        in.currency = 24;
        in.autoManage = true;
        in.active = true;
        return in;
    }
    // AddLoan reports the account through a reference, so a local takes it and is copied out only
    // when the caller asked for it.
    int add(const LoanInput& in, int* accountOut = nullptr)
    {
        int account = 0;
        const int id = loans().AddLoan(in, account);
        if (accountOut)
            *accountOut = account;
        return id;
    }
    // Counts only the items of Type 9, the loan's payment. Where a test must show that no
    // scheduled item of whatever type is left, it counts without this filter.
    int items(int account) { return count(QStringLiteral("SELECT COUNT(*) FROM tblScheduledItems WHERE AccountID=? AND Type=9"), {account}); }

    QStringList sent;
};

TEST_F(LoanRegisterTest, AddingWritesTheLoanItsAccountValuationMembershipAndPaymentItem)
{
    // Read before the add, because adding takes this number for the loan and moves the counter on
    // by one.
    const int nextAccount = count(QStringLiteral("SELECT NextTranAcc FROM tblSettings"));
    int account = 0;
    const int id = add(mortgage(), &account);
    ASSERT_GT(id, 0);
    EXPECT_EQ(account, nextAccount);
    EXPECT_EQ(count(QStringLiteral("SELECT NextTranAcc FROM tblSettings")), nextAccount + 1);
    EXPECT_EQ(loanField(id, QStringLiteral("TransactionAccountID")).toInt(), account);
    EXPECT_DOUBLE_EQ(loanField(id, QStringLiteral("AmountOutstanding")).toDouble(), 250000);
    EXPECT_DOUBLE_EQ(loanField(id, QStringLiteral("CurrentPaymentBasis")).toDouble(), 250000);
    EXPECT_DOUBLE_EQ(loanField(id, QStringLiteral("InterestRate")).toDouble(), 0.0525);
    EXPECT_EQ(loanField(id, QStringLiteral("Term")).toInt(), 300);
    // November 2024 to January 2026 is 14 months by year and month alone, and 300 - 14 = 286.
    EXPECT_EQ(loanField(id, QStringLiteral("CurrentPaymentTerm")).toInt(), 286) << "started 14 calendar months ago";
    EXPECT_EQ(loanField(id, QStringLiteral("PortfolioID")).toInt(), kPortfolioA);
    EXPECT_EQ(loanField(id, QStringLiteral("PropertyID")).toInt(), 0);
    EXPECT_EQ(loanField(id, QStringLiteral("AssetID")).toInt(), 0);
    EXPECT_EQ(loanField(id, QStringLiteral("LenderID")).toInt(), 0) << "no lender is stored as 0";
    EXPECT_EQ(loanField(id, QStringLiteral("AutoEnterPaymentsFlag")).toInt(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblPortfolioContents WHERE LoanID=? AND PortfolioID=?"), {id, kPortfolioA}), 1);
    // The opening balance becomes a valuation dated 31 January 2026, the day of the entry, and not
    // the loan's start in 2024.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblTransactions WHERE AccountID=? AND Type=6 AND Amount=250000 AND "
                                   "TransactionDate=?"),
                    {account, qm::toOleDate(QDate(2026, 1, 31))}),
              1);
    EXPECT_EQ(items(account), 1);
    // Asks only that this code is among those sent, so an add may announce more than the
    // transactions.
    EXPECT_TRUE(sent.contains(QStringLiteral("TRAN")));
}

TEST_F(LoanRegisterTest, ColumnsReadTheTypedTextsAsTheBoxesMeanThem)
{
    struct Case {
        // The rate is a percentage with or without its sign, so "5%" is stored as 0.05. Text that
        // is no number and an empty box both give 0 and do not stop the add.
        const char* rate;
        double stored;
    } cases[] = {{"5.25", 0.0525}, {"5%", 0.05}, {"abc", 0}, {"", 0}};
    for (const Case& c : cases) {
        LoanInput in = mortgage();
        in.interestRate = QString::fromLatin1(c.rate);
        in.association = NoAssociation;
        in.autoManage = false;
        const int id = add(in);
        EXPECT_DOUBLE_EQ(loanField(id, QStringLiteral("InterestRate")).toDouble(), c.stored) << c.rate;
    }
    LoanInput in = mortgage();
    in.amountOutstanding = QStringLiteral("0");
    // A discount may be negative: -1.5 percent is stored as -0.015.
    in.discountAmount = QStringLiteral("-1.5");
    in.discountPeriod = QStringLiteral("18");
    in.autoManage = false;
    int account = 0;
    const int id = add(in, &account);
    EXPECT_DOUBLE_EQ(loanField(id, QStringLiteral("DiscountRate")).toDouble(), -0.015);
    // The 18 months run from the loan's start and not from today: 15 November 2024 plus 18 months
    // is 15 May 2026.
    EXPECT_EQ(qm::oleDateToDate(loanField(id, QStringLiteral("DiscountPeriodEnds")).toDouble()), QDate(2026, 5, 15));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblTransactions WHERE AccountID=? AND Type=6 AND Amount=0"), {account}), 1)
        << "an opening balance of 0 is still a valuation";
    // Without automatic management the loan gets its account and valuation but no payment item.
    EXPECT_EQ(items(account), 0);
}

TEST_F(LoanRegisterTest, AFailingStepOfAnAdditionKeepsNothing)
{
    const int nextAccount = count(QStringLiteral("SELECT NextTranAcc FROM tblSettings"));
    // The trigger makes the insert of the payment item fail. The sample loan is managed, so its
    // add does reach that insert.
    ASSERT_EQ(db.RunCommand(QStringLiteral("CREATE TRIGGER refuseItems BEFORE INSERT ON tblScheduledItems BEGIN SELECT RAISE(ABORT, 'no'); END")), 0);
    int account = 0;
    EXPECT_THROW(loans().AddLoan(mortgage(), account), qm::QmError);
    // The add is all or nothing: the loan, its valuation and its membership are gone again after
    // the exception.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblLoans")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblTransactions")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblPortfolioContents")), 0);
    // The account counter goes back too, so the failed add uses up no number.
    EXPECT_EQ(count(QStringLiteral("SELECT NextTranAcc FROM tblSettings")), nextAccount);
    // Codes may go out only for an add that was kept; otherwise pages would reload for a loan that
    // does not exist.
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(LoanRegisterTest, TheRateChangeCountsCalendarMonthsAndTheUpdateKeepsTheCountUnlessTheTermChanges)
{
    int account = 0;
    LoanInput in = mortgage();
    in.startDate = QDate(2024, 11, 30); // 14 calendar months before 31 January 2026
    const int id = add(in, &account);
    // The payment run has lowered the balance.
    db.RunCommand(QStringLiteral("UPDATE tblLoans SET AmountOutstanding=240000 WHERE LoanID=?"), {id});
    // 290 differs on purpose from the 286 worked out for the loan, so an update that recalculated
    // the item would show up in the check below.
    db.RunCommand(QStringLiteral("UPDATE tblScheduledItems SET RemainingInstances=290 WHERE AccountID=?"), {account});
    // The new rate is given in percent, 4.5 for a stored 0.045. The change also restarts the
    // payment calculation: the basis becomes the balance still owed, 240000, and the term becomes
    // the months left on the given day.
    loans().ChangeRate(id, 4.5, QDate(2026, 1, 31));
    EXPECT_EQ(loanField(id, QStringLiteral("CurrentPaymentTerm")).toInt(), 286);
    EXPECT_DOUBLE_EQ(loanField(id, QStringLiteral("CurrentPaymentBasis")).toDouble(), 240000);
    EXPECT_DOUBLE_EQ(loanField(id, QStringLiteral("InterestRate")).toDouble(), 0.045);

    in.notes = QStringLiteral("remortgage next year");
    in.interestRate = QStringLiteral("4.5");
    // The third argument is the portfolio the loan was in before this update. The last one says
    // whether removing the payment item was agreed to, which matters only when management is
    // switched off.
    loans().UpdateLoan(id, account, kPortfolioA, in, false);
    // The term is still 300, so both counts stay as they were, the loan's 286 and the item's own
    // 290.
    EXPECT_EQ(loanField(id, QStringLiteral("CurrentPaymentTerm")).toInt(), 286);
    EXPECT_EQ(count(QStringLiteral("SELECT RemainingInstances FROM tblScheduledItems WHERE AccountID=?"), {account}), 290);
    EXPECT_EQ(items(account), 1);

    // A new term counts from the loan's start: 240 months less the 14 run.
    in.term = QStringLiteral("240");
    loans().UpdateLoan(id, account, kPortfolioA, in, false);
    EXPECT_EQ(loanField(id, QStringLiteral("CurrentPaymentTerm")).toInt(), 226);
    // With the term changed the item follows the loan, and the 290 is replaced by 240 - 14 = 226.
    EXPECT_EQ(count(QStringLiteral("SELECT RemainingInstances FROM tblScheduledItems WHERE AccountID=?"), {account}), 226);

    // A loan past its term still pays once.
    EXPECT_EQ(PaymentTermLeft(300, QDate(2026, 3, 1), QDate(2026, 1, 31)), 300) << "a loan that has not begun";
    EXPECT_EQ(PaymentTermLeft(300, QDate(), QDate(2026, 1, 31)), 300) << "no start date";
    // No term stays 0; the minimum of one payment applies only to a loan that has a term.
    EXPECT_EQ(PaymentTermLeft(0, QDate(2020, 1, 1), QDate(2026, 1, 31)), 0) << "no term";
    // 72 months have passed of a term of 12, so the difference is -60 and is raised to 1.
    EXPECT_EQ(PaymentTermLeft(12, QDate(2020, 1, 1), QDate(2026, 1, 31)), 1);
    // By January 2060 the loan has run 422 months of its 240, and the rate change keeps to the
    // same minimum of 1.
    loans().ChangeRate(id, 4, QDate(2060, 1, 1));
    EXPECT_EQ(loanField(id, QStringLiteral("CurrentPaymentTerm")).toInt(), 1);
}

TEST_F(LoanRegisterTest, SwitchingManagementOffOnAndKeepingIt)
{
    int account = 0;
    LoanInput in = mortgage();
    const int id = add(in, &account);
    ASSERT_EQ(items(account), 1);

    in.autoManage = false; // declined: the loan stays managed
    loans().UpdateLoan(id, account, kPortfolioA, in, false);
    EXPECT_EQ(items(account), 1);
    // The stored flag must agree with the item: a declined switch-off leaves both in place.
    EXPECT_TRUE(loans().StoredAutoManage(id));
    in.autoManage = true;
    // The loan is already managed and has its item, so asking for management again must not add a
    // second one.
    loans().UpdateLoan(id, account, kPortfolioA, in, false);
    EXPECT_EQ(items(account), 1);

    in.autoManage = false;
    // Agreed this time: the item goes and the flag is cleared together with it.
    loans().UpdateLoan(id, account, kPortfolioA, in, true);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblScheduledItems WHERE AccountID=?"), {account}), 0);
    EXPECT_FALSE(loans().StoredAutoManage(id));

    in.autoManage = true;
    // Switching on needs no agreement, so the item is made although the last argument is false.
    loans().UpdateLoan(id, account, kPortfolioA, in, false);
    EXPECT_EQ(items(account), 1);

    // The payment run removed the item after the last instalment: the update makes a new one.
    db.RunCommand(QStringLiteral("DELETE FROM tblScheduledItems WHERE AccountID=?"), {account});
    loans().UpdateLoan(id, account, kPortfolioA, in, false);
    EXPECT_EQ(items(account), 1);
}

TEST_F(LoanRegisterTest, TheMembershipFollowsTheAssociation)
{
    int account = 0;
    LoanInput in = mortgage();
    in.autoManage = false;
    const int id = add(in, &account);
    in.associationItem = kPortfolioB;
    // The old portfolio is passed apart from the new one in the input, so the row for A can be
    // replaced by one for B.
    loans().UpdateLoan(id, account, kPortfolioA, in, false);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblPortfolioContents WHERE LoanID=?"), {id}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT PortfolioID FROM tblPortfolioContents WHERE LoanID=?"), {id}), kPortfolioB);
    // Old and new portfolio are now the same, and the row already there must be kept as the only
    // one.
    loans().UpdateLoan(id, account, kPortfolioB, in, false);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblPortfolioContents WHERE LoanID=?"), {id}), 1) << "no second row";

    in.association = PropertyAssociation;
    in.associationItem = kCottage;
    loans().UpdateLoan(id, account, kPortfolioB, in, false);
    // A loan belongs to one kind of holding at a time: moving it to a property removes the
    // membership row and sets the loan's portfolio to 0.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblPortfolioContents WHERE LoanID=?"), {id}), 0);
    EXPECT_EQ(loanField(id, QStringLiteral("PropertyID")).toInt(), kCottage);
    EXPECT_EQ(loanField(id, QStringLiteral("PortfolioID")).toInt(), 0);
}

TEST_F(LoanRegisterTest, DeletingTakesEverythingTheLoanOwnsAndARefusalKeepsIt)
{
    int account = 0;
    const int id = add(mortgage(), &account);
    int other = 0;
    // A second complete loan, to show that the delete stops at the first one's rows.
    const int keep = add(mortgage(), &other);
    db.RunCommand(QStringLiteral("INSERT INTO tblTransactions (AccountID, Type, Amount, SpID) VALUES (?, 3, 10, 0)"), {account});
    // A loan without an account takes no one's rows with it.
    db.RunCommand(QStringLiteral("INSERT INTO tblTransactions (AccountID, Type, Amount) VALUES (0, 3, 10)"));
    // Account 0 means no account here. Deleting this loan by its account number would otherwise
    // also take the transaction stored under 0.
    db.RunCommand(QStringLiteral("INSERT INTO tblLoans (LoanID, DisplayName, TransactionAccountID) VALUES (50, 'Loose', 0)"));

    db.RunCommand(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON tblScheduledItems BEGIN SELECT RAISE(ABORT, 'no'); END"));
    // Clears the codes of the two adds, so the exact comparisons below see only what the deletes
    // send.
    sent.clear();
    // A refused delete answers false, where a failed add throws. The two transactions counted
    // below are the valuation and the one inserted above.
    EXPECT_FALSE(loans().DeleteLoan(id));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblLoans WHERE LoanID=?"), {id}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblTransactions WHERE AccountID=?"), {account}), 2);
    EXPECT_TRUE(sent.isEmpty());
    db.RunCommand(QStringLiteral("DROP TRIGGER refuse"));

    EXPECT_TRUE(loans().DeleteLoan(id));
    // The whole list is compared, so the order and the absence of further codes count as well.
    EXPECT_EQ(sent, (QStringList{QStringLiteral("LOAN"), QStringLiteral("SCHE")}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblLoans WHERE LoanID=?"), {id}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblPortfolioContents WHERE LoanID=?"), {id}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblTransactions WHERE AccountID=?"), {account}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblScheduledItems WHERE AccountID=?"), {account}), 0);
    EXPECT_EQ(items(other), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblLoans WHERE LoanID=?"), {keep}), 1);

    EXPECT_TRUE(loans().DeleteLoan(50));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblTransactions WHERE AccountID=0")), 1);
}

TEST_F(LoanRegisterTest, TheListShowsEveryLoanWithItsHoldingsAndSortsAmountsByValue)
{
    db.RunCommand(QStringLiteral(
        "INSERT INTO tblLoans (LoanID, DisplayName, PropertyID, AssetID, PortfolioID, AmountOutstanding, InitialLoanAmount, "
        "Currency, StartDate, Term, LoanStyle) VALUES "
        "(1, 'Cottage loan', 1, 0, 0, 1000, 1000, 24, ?, 12, 2), (2, 'Share loan', 0, 1, 0, 900, 900, 24, NULL, 0, 77), "
        "(3, 'Portfolio loan', 0, 0, 1, 50, NULL, 24, ?, 24, 2)"),
        {qm::toOleDate(QDate(2025, 1, 1)), qm::toOleDate(QDate(2022, 6, 1))});
    // 0 reads the loans of all holdings; another number limits the list to that property.
    const QList<LoanRow> all = loans().ReadLoans(0);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(loans().ReadLoans(kCottage).size(), 1);
    EXPECT_TRUE(loans().ReadLoans(2).isEmpty()) << "a portfolio loan never shows under a property";

    LoanListModel model;
    // The formatter ignores the currency and writes pounds. The expected "£1,000.00" also depends
    // on the default locale's separators.
    model.setFormatter([](double amount, int) { return QStringLiteral("£") + QLocale().toString(amount, 'f', 2); });
    model.setLookups({{2, QStringLiteral("Repayment")}}, {});
    model.setToday(QDate(2025, 12, 31));
    model.setRows(all);
    // Finds the column by its key, so the checks hold when columns are moved. Rows stand as 1, 2,
    // 3 by LoanID; by name the portfolio loan would come second.
    auto cell = [&model](int row, const char* key) {
        return model.data(model.index(row, LoanListModel::ColumnOfKey(QLatin1String(key)))).toString();
    };
    EXPECT_EQ(cell(0, "PROPERTY"), QStringLiteral("Mill Cottage"));
    EXPECT_EQ(cell(1, "ASSET"), QStringLiteral("Shares"));
    EXPECT_EQ(cell(2, "PROPERTY"), QString());
    // The figure is a difference of calendar years: 2026 - 2025 gives 1 with a single day left,
    // and the loan that ended in June 2024 gives -1.
    EXPECT_EQ(cell(0, "LIFEREMAINING"), QStringLiteral("1")) << "ends 1 January 2026, seen on 31 December 2025";
    EXPECT_EQ(cell(2, "LIFEREMAINING"), QStringLiteral("-1")) << "ended in an earlier year";
    EXPECT_EQ(cell(1, "LOANSTYLE"), QString()) << "a code without text";
    EXPECT_EQ(cell(0, "LOANSTYLE"), QStringLiteral("Repayment"));
    EXPECT_EQ(cell(2, "INITIALAMOUNT"), QString());
    EXPECT_EQ(cell(0, "AMOUNTOUTSTANDING"), QStringLiteral("£1,000.00"));

    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    // Sorted by the shown text, "£1,000.00" would come before "£50.00" and "£900.00"; the sort
    // role compares 50, 900 and 1000.
    proxy.setSortRole(LoanListModel::SortRole);
    proxy.sort(LoanListModel::ColumnOfKey(QStringLiteral("AMOUNTOUTSTANDING")), Qt::AscendingOrder);
    QStringList names;
    for (int r = 0; r < proxy.rowCount(); ++r)
        names << proxy.data(proxy.index(r, 1)).toString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Portfolio loan"), QStringLiteral("Share loan"), QStringLiteral("Cottage loan")}));
}

} // namespace
} // namespace qm::loans::test
