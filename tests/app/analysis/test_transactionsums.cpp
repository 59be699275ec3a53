// Sums of one transaction account and the account balance with its owner's opening balance.
#include "modanalysis.h"

#include "clsadoaccess.h"
#include "errorlog.h"
#include "oledate.h"
#include "qmdatatest.h"

using qm::test::QmDataTest;

namespace {

// The account with the mixed rows; its neighbour, kAccount + 1, holds one row that must stay out
// of the sums.
constexpr int kAccount = 7;

class TransactionSums : public QmDataTest {
protected:
    // Amounts are stored positive even for expenses (type 3); the sum applies the sign. spId is 0
    // for an ordinary row, -1 for a split's parent and otherwise the id of the parent row. An
    // information-only row is stored with -1, not 1.
    void addRow(int id, int account, int type, double amount, const QDateTime& when, int spId = 0, int infoOnly = 0,
                const QString& subaccount = QString())
    {
        ASSERT_EQ(db.RunCommand(QStringLiteral("INSERT INTO tblTransactions (TransactionID,AccountID,Type,Amount,TransactionDate,"
                                               "SpID,InformationOnly,Subaccount) VALUES (?,?,?,?,?,?,?,?)"),
                                {id, account, type, amount, qm::toOleDate(when), spId, infoOnly, subaccount}),
                  0);
    }

    // Incomes 100 and 50, an expense of 30, a split income of 200 (120 + 80), an information-only income
    // of 1000 (stored as -1), a valuation of 90000 and a capital cost of 40.
    void addAccountRows()
    {
        const QDateTime march(QDate(2026, 3, 10), QTime(9, 0));
        addRow(1, kAccount, 2, 100, march, 0, 0, "Flat 1");
        addRow(2, kAccount, 2, 50, march, -1, 0, "Flat 2");
        addRow(3, kAccount, 3, 30, march, 0, 0, "Flat 1");
        addRow(4, kAccount, 2, 200, march);
        addRow(5, kAccount, 2, 120, march, 4);
        addRow(6, kAccount, 2, 80, march, 4);
        addRow(7, kAccount, 2, 1000, march, 0, -1);
        addRow(8, kAccount, 6, 90000, march);
        addRow(9, kAccount, 4, 40, march);
        addRow(10, kAccount + 1, 2, 5000, march); // another account
    }

    // Shortens the call for kAccount: no error carrier, no file name and recordset slot 2.
    // Date-times left out are invalid and set no bound.
    double sum(bool byType, int type, const QString& subaccount = QString(), const QDateTime& from = QDateTime(),
               const QDateTime& to = QDateTime())
    {
        return SumAllTransactions(db, kAccount, byType, subaccount, nullptr, type, QString(), QString(), 2, from, to);
    }
};

} // namespace

TEST_F(TransactionSums, SelectsRowsByTypeAndLeavesTheSlotSelected)
{
    addAccountRows();
    struct Case {
        bool byType;
        int type;
        double expected;
    };
    // By type with 0 gives 100 + 50 - 30 + 200 = 320; the capital cost of 40 is left out as well.
    // With type 2 the expense drops out, which gives 350. Without the type rule, 0 adds the
    // children (200), the valuation (90000) and the cost (40) to 320, which is 90560.
    const std::vector<Case> cases = {
        {true, 0, 320},      // split parent once, children, information-only and valuation not at all
        {true, 2, 350},      {true, 3, -30},    {true, 4, 40},
        {true, 6, 320},      // income and expenses, not valuations
        {false, 6, 90000},   // the valuation rows
        {false, 0, 90560},   // every row that is not information-only, split children included
    };
    for (const Case& c : cases) {
        // Slot 0 is selected before each call, so finding slot 2 afterwards shows that the call
        // itself selected it.
        db.setCurrentRecordset(0);
        EXPECT_DOUBLE_EQ(sum(c.byType, c.type), c.expected) << c.byType << " type " << c.type;
        EXPECT_EQ(db.CurrentRecordset(), 2);
    }
    // Flat 1 has an income of 100 and an expense of 30.
    EXPECT_DOUBLE_EQ(sum(true, 0, "Flat 1"), 70);
    EXPECT_DOUBLE_EQ(sum(true, 0, "flat 2"), 50); // text compares without case
    // The quotes count as part of the name looked for. No subaccount is called that, so the sum is
    // 0 and no error is logged.
    EXPECT_DOUBLE_EQ(sum(true, 0, "x' OR '1'='1"), 0);
    // An account without rows is not an error: the sum is 0, and the log checked below stays
    // empty.
    EXPECT_DOUBLE_EQ(SumAllTransactions(db, 99, true, QString(), nullptr, 0, QString(), QString(), 0), 0);
    EXPECT_TRUE(errorLogLines().isEmpty());
}

TEST_F(TransactionSums, DateBoundsIncludeTheMomentGiven)
{
    // Each amount is twice the one before, so a total shows exactly which rows were counted: 60
    // can only be 20 + 40.
    addRow(1, kAccount, 2, 10, QDateTime(QDate(2026, 2, 28), QTime(23, 59)));
    addRow(2, kAccount, 2, 20, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    addRow(3, kAccount, 2, 40, QDateTime(QDate(2026, 3, 31), QTime(0, 0)));
    addRow(4, kAccount, 2, 80, QDateTime(QDate(2026, 3, 31), QTime(15, 0)));
    const QDateTime from(QDate(2026, 3, 1), QTime(0, 0));
    // The upper bound is a moment, not a whole day. The row at midnight on the 31st counts and the
    // one at 15:00 on the same day does not. A caller who wants the full day must pass its end.
    const QDateTime to(QDate(2026, 3, 31), QTime(0, 0));
    EXPECT_DOUBLE_EQ(sum(true, 2, QString(), from, to), 60);
    // With only a lower bound the afternoon row counts too: 20 + 40 + 80. With only the upper
    // bound it is 10 + 20 + 40.
    EXPECT_DOUBLE_EQ(sum(true, 2, QString(), from), 140);
    EXPECT_DOUBLE_EQ(sum(true, 2, QString(), QDateTime(), to), 70);
    EXPECT_DOUBLE_EQ(sum(true, 2, QString(), qm::fromOleDate(0), qm::fromOleDate(0)), 150); // date 0: no bound
}

TEST_F(TransactionSums, FailureFillsTheCarrierAndGivesZero)
{
    addAccountRows();
    db.setFileName("other.mdb"); // a file name that is given is handed on
    clsError err;
    // A good call returns the sum, leaves the carrier's number at 0 and puts the given file name
    // on the connection. The later call passes an empty name.
    EXPECT_EQ(SumAllTransactions(db, kAccount, true, QString(), &err, 0, "qm.mdb", QString(), 1), 320);
    EXPECT_EQ(db.FileName(), "qm.mdb");
    EXPECT_EQ(err.Number(), 0);

    // Renaming the table makes the next query fail while the connection itself stays usable.
    ASSERT_EQ(db.RunCommand("ALTER TABLE tblTransactions RENAME TO tblGone"), 0);
    // The caller gets 0, the same value as for an account without rows, so only the carrier and
    // the log tell a failure from an empty sum.
    EXPECT_EQ(SumAllTransactions(db, kAccount, true, QString(), &err, 0, QString(), QString(), 1), 0);
    EXPECT_NE(err.Number(), 0);
    EXPECT_EQ(err.Source(), "SumAllTransactions");
    EXPECT_FALSE(err.Description().isEmpty());
    const QStringList lines = errorLogLines();
    // Stops the test when nothing was logged, because last() must not be called on an empty list.
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().contains(") in procedure SumAllTransactions of Module modAnalysis")) << lines.last().toStdString();
}

TEST_F(TransactionSums, AccountBalanceAddsTheOwnersOpeningBalance)
{
    // Assets, properties and loans each have their own table with an account and an opening
    // balance. One owner of each kind is stored, with different balances, so the result shows
    // which table was read.
    ASSERT_EQ(db.RunCommand("INSERT INTO tblAssets (AssetID,AssetName,TransactionAccountID,OpeningBalance) VALUES (3,'Cash',9,500)"), 0);
    ASSERT_EQ(db.RunCommand("INSERT INTO tblProperties (PropertyID,PropertyName,TransactionAccountID,OpeningBalance) "
                            "VALUES (4,'Flat',11,70)"),
              0);
    ASSERT_EQ(db.RunCommand("INSERT INTO tblLoans (LoanID,DisplayName,TransactionAccountID,OpeningBalance) VALUES (5,'Loan',12,-900)"), 0);
    const QDateTime when(QDate(2026, 1, 5), QTime(12, 0));
    // Account 9 comes to 200 - 50 = 150 before its opening balance. Account 12 gets no rows, so
    // its balance is the opening balance alone.
    addRow(1, 9, 2, 200, when);
    addRow(2, 9, 3, 50, when);
    addRow(3, 11, 2, 5, when);

    struct Case {
        int account, asset, property;
        double expected;
    };
    // With both ids 0 the owner is found through the account: 150 + 500 = 650 for the asset, 5 +
    // 70 = 75 for the property and -900 for the loan. An id of -1 leaves the opening balance out,
    // which gives 150. Account 13 has neither rows nor owner and gives 0.
    const std::vector<Case> cases = {
        {9, 3, 0, 650},  {9, 0, 0, 650},     {9, -1, 0, 150}, {9, 0, -1, 150},
        {11, 0, 4, 75},  {11, 0, 0, 75},     {12, 0, 0, -900}, {13, 0, 0, 0},
        {9, 99, 0, 150}, // an owner that is not there has no opening balance
    };
    for (const Case& c : cases) {
        // Slot 3 is selected first to show that the balance call ends on slot 0, unlike
        // SumAllTransactions, which stays on the slot it was given.
        db.setCurrentRecordset(3);
        EXPECT_DOUBLE_EQ(CalcAccountBalance(db, c.account, c.asset, c.property), c.expected)
            << c.account << "/" << c.asset << "/" << c.property;
        EXPECT_EQ(db.CurrentRecordset(), 0);
    }

    // A failed sum counts as 0; the opening balance is still added.
    ASSERT_EQ(db.RunCommand("ALTER TABLE tblTransactions RENAME TO tblGone"), 0);
    // Only the opening balance of 500 remains, so a failed sum looks like an account without
    // movements.
    EXPECT_DOUBLE_EQ(CalcAccountBalance(db, 9, 3, 0), 500);
}

// ---- Period sums of a holding and the interest paid on a loan

class HoldingPeriodSums : public TransactionSums {
protected:
    // Stores an expense (type 3) with a positive amount and a subcategory; 291 is the one
    // SumLoanTransactions counts. The subaccount is not set.
    void addInterest(int id, int account, double amount, const QDateTime& when, int spId = 0, int infoOnly = 0,
                     int subcategory = 291)
    {
        ASSERT_EQ(db.RunCommand(QStringLiteral("INSERT INTO tblTransactions (TransactionID,AccountID,Type,Amount,TransactionDate,"
                                               "SpID,InformationOnly,SubcategoryID) VALUES (?,?,3,?,?,?,?,?)"),
                                {id, account, amount, qm::toOleDate(when), spId, infoOnly, subcategory}),
                  0);
    }
};

TEST_F(HoldingPeriodSums, PropertyAndAssetSumsReadTheHoldingsAccount)
{
    addAccountRows();
    // Property and asset share the id 4 but have different accounts, 7 and 8. Reading the wrong
    // table would give 5000 in place of 350, or the reverse.
    ASSERT_EQ(db.RunCommand("INSERT INTO tblProperties (PropertyID,PropertyName,TransactionAccountID) VALUES (4,'Flat',7)"), 0);
    ASSERT_EQ(db.RunCommand("INSERT INTO tblAssets (AssetID,AssetName,TransactionAccountID) VALUES (4,'Bond',8)"), 0);
    const QDateTime from(QDate(2026, 3, 1), QTime(0, 0));
    const QDateTime to(QDate(2026, 3, 31), QTime(0, 0));
    db.setCurrentRecordset(2);
    EXPECT_DOUBLE_EQ(SumPropertyTransactions(db, 4, true, QString(), nullptr, 2, QString(), QString(), 1), 350);
    // The call was given slot 1 and slot 2 was selected before it, yet slot 0 is selected at the
    // end.
    EXPECT_EQ(db.CurrentRecordset(), 0);
    EXPECT_DOUBLE_EQ(SumPropertyTransactions(db, 4, true, QString(), nullptr, 3, QString(), QString(), 1), -30);
    EXPECT_DOUBLE_EQ(SumPropertyTransactions(db, 4, true, QString(), nullptr, 4, QString(), QString(), 1), 40);
    // The subaccount and the type both apply: of the two Flat 1 rows only the income of 100
    // counts, not the expense.
    EXPECT_DOUBLE_EQ(SumPropertyTransactions(db, 4, true, "Flat 1", nullptr, 2, QString(), QString(), 1), 100);
    EXPECT_DOUBLE_EQ(SumPropertyTransactions(db, 4, true, QString(), nullptr, 2, QString(), QString(), 1, from, to), 350);
    // The rows are dated 10 March, so a lower bound of 1 April excludes them all.
    EXPECT_DOUBLE_EQ(SumPropertyTransactions(db, 4, true, QString(), nullptr, 2, QString(), QString(), 1, to.addDays(1)), 0);
    EXPECT_DOUBLE_EQ(SumAssetTransactions(db, 4, true, QString(), nullptr, 2, QString(), QString(), 1), 5000);
    EXPECT_DOUBLE_EQ(SumAssetTransactions(db, 4, true, QString(), nullptr, 2, "qm.mdb", QString(), 1), 5000);
    EXPECT_EQ(db.FileName(), "qm.mdb");
    EXPECT_TRUE(errorLogLines().isEmpty());

    // A holding id without a row: 0 and one line naming the routine.
    struct Case {
        bool asset;
        const char* routine;
    };
    for (const Case& c : {Case{false, "SumPropertyTransactions"}, Case{true, "SumAssetTransactions"}}) {
        // The log keeps growing over the loop, so the count before the call is needed to check
        // that exactly one line is added.
        const qsizetype before = errorLogLines().size();
        const double sum = c.asset ? SumAssetTransactions(db, 99, true, QString(), nullptr, 2, QString(), QString(), 0)
                                   : SumPropertyTransactions(db, 99, true, QString(), nullptr, 2, QString(), QString(), 0);
        EXPECT_DOUBLE_EQ(sum, 0);
        const QStringList lines = errorLogLines();
        ASSERT_EQ(lines.size(), before + 1) << c.routine;
        EXPECT_TRUE(lines.last().contains(QStringLiteral(") in procedure %1 of Module modAnalysis").arg(c.routine)))
            << lines.last().toStdString();
    }
}

TEST_F(HoldingPeriodSums, LoanInterestCountsPartsAndOrdinaryRowsOfSubcategory291Only)
{
    ASSERT_EQ(db.RunCommand("INSERT INTO tblLoans (LoanID,DisplayName,TransactionAccountID) VALUES (5,'Mortgage',12)"), 0);
    // This loan exists but has no rows. It must give 0 without a log line, while the unknown loan
    // 99 below gives 0 with one.
    ASSERT_EQ(db.RunCommand("INSERT INTO tblLoans (LoanID,DisplayName,TransactionAccountID) VALUES (6,'Quiet',13)"), 0);
    const QDateTime jan(QDate(2026, 1, 5), QTime(12, 0));
    const QDateTime feb(QDate(2026, 2, 5), QTime(12, 0));
    addInterest(1, 12, 500, jan);
    addInterest(2, 12, 500, feb);
    addInterest(3, 12, 500, feb, 0, -1);    // information only
    // The parent is left out here, while SumAllTransactions by type counts the parent and leaves
    // out the parts. Changing one rule to match the other would change the totals.
    addInterest(4, 12, 500, feb, -1);       // a split's parent
    addInterest(5, 12, 70, feb, 0, 0, 292); // capital, not interest
    addInterest(6, 14, 900, feb);           // another loan's account
    // Only rows 1 and 2 pass all conditions, 500 + 500. The result is positive although the rows
    // are expenses, which SumAllTransactions by type would subtract.
    EXPECT_DOUBLE_EQ(SumLoanTransactions(db, 5, nullptr, 2), 1000);
    EXPECT_EQ(db.CurrentRecordset(), 2);
    EXPECT_DOUBLE_EQ(SumLoanTransactions(db, 5, nullptr, 0, QDateTime(QDate(2026, 2, 1), QTime(0, 0))), 500);
    // The upper bound equals the time of the January row exactly, and that row still counts.
    EXPECT_DOUBLE_EQ(SumLoanTransactions(db, 5, nullptr, 0, QDateTime(), QDateTime(QDate(2026, 1, 5), QTime(12, 0))), 500);
    EXPECT_DOUBLE_EQ(SumLoanTransactions(db, 6, nullptr, 0), 0);
    EXPECT_TRUE(errorLogLines().isEmpty());

    clsError err;
    // The error carrier and the log both name this routine, and the log has a single line, so the
    // failed loan lookup is reported once.
    EXPECT_DOUBLE_EQ(SumLoanTransactions(db, 99, &err, 0), 0);
    EXPECT_EQ(err.Source(), "SumLoanTransactions");
    EXPECT_NE(err.Number(), 0);
    const QStringList lines = errorLogLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.last().contains(") in procedure SumLoanTransactions of Module modAnalysis")) << lines.last().toStdString();
}
