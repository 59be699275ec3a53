// Scheduled items: applying payments, the loan payment item, the loan-payment run and missed instances.
#include "killharness.h"
#include "transactionsfixture.h"

#include "transactions/scheduledpayments.h"
#include "transactions/transactionservices.h"

using namespace qm::transactions;
using namespace qm::transactions::test;

namespace {

// Runs the schedule service on the test database. Its hooks write to sent instead of reaching a
// window, so tests can check which signals went out and in what order.
class ScheduleTest : public TransactionsTest {
protected:
    void SetUp() override
    {
        TransactionsTest::SetUp();
        transactions = std::make_unique<TransactionServices>(&db);
        ScheduleService::Hooks hooks;
        // The exclamation mark records a forced signal, so tests can tell it from an ordinary one.
        hooks.signalSchedule = [this](bool force) { sent << (force ? "schedule!" : "schedule"); };
        hooks.refreshSchedule = [this] { sent << "reload"; };
        hooks.signalRegisterAndLoans = [this] { sent << "register+loans"; };
        service = std::make_unique<ScheduleService>(&db, transactions.get(), hooks);
    }
    // A scheduled item; its ScheduleID.
    int item(int type, double amount, double outstanding, const QDate& due, int frequency, int remaining, int missed = 0,
             int account = kPropertyAccount)
    {
        // In these tests a frequency of 12 means monthly and -1 a one-off, and -2 remaining
        // instances means that the item has no end.
        exec("INSERT INTO tblScheduledItems (Type, AccountID, CounterpartyID, CategoryID, SubcategoryID, Amount, Outstanding, "
             "TransactionDate, Frequency, RemainingInstances, MissedInstances, Notes) VALUES (?, ?, 5, 12, -1, ?, ?, ?, ?, ?, ?, 'n')",
             {type, account, amount, outstanding, qm::toOleDate(due), frequency, remaining, missed});
        // The new item is taken to be the one with the highest ScheduleID.
        return scalar("SELECT MAX(ScheduleID) FROM tblScheduledItems").toInt();
    }
    // A repayment loan on the loan account (balance and basis 100000, 300 months, 6 %).
    void loan(int style = 2, double rate = 0.06, double balance = 100000)
    {
        // There is no WHERE, and the tests read tblLoans back without one, so they rely on the
        // table holding a single loan.
        exec("UPDATE tblLoans SET AmountOutstanding=?, CurrentPaymentBasis=100000, CurrentPaymentTerm=300, InterestRate=?, "
             "LoanStyle=?, LenderID=7, PaymentDayNumber=15, Currency=24",
             {balance, rate, style});
    }
    QVariantList itemRow(int id)
    {
        // The command must succeed before its recordset is read, hence the order of the two
        // conditions. A deleted item gives an empty list, which is how the tests recognise
        // deletion.
        if (db.RunCommand("SELECT Outstanding, MissedInstances, RemainingInstances, TransactionDate, LastPaid FROM tblScheduledItems "
                          "WHERE ScheduleID=?",
                          {id})
                != 0
            || db.RecordSet()->Eof())
            return {};
        clsRecordset* rs = db.RecordSet();
        // An unset date may be stored as null or as 0; both become an invalid QDate, which equals
        // the {} in the expected values.
        auto date = [](const QVariant& v) { return v.isNull() || v.toDouble() == 0 ? QDate() : qm::oleDateToDate(v.toDouble()); };
        return {rs->Fields(0).toDouble(), rs->Fields(1).toInt(), rs->Fields(2).toInt(), date(rs->Fields(3)), date(rs->Fields(4))};
    }
    std::unique_ptr<TransactionServices> transactions;
    // The service works with the raw pointer from transactions and does not own it. Declared after
    // it, the service is destroyed first.
    std::unique_ptr<ScheduleService> service;
    QStringList sent;
};

TEST_F(ScheduleTest, ApplyingPayments)
{
    const QDate due(2026, 2, 1);
    struct Case {
        const char* name;
        double outstanding, missed, remaining, frequency; // the item (Amount 100)
        // outstandingArg is what is still owed after the payment and paid is the sum received: 60
        // and 40 for a part payment of an item of 100.
        double outstandingArg, paid;
        // Expected: Outstanding, MissedInstances, RemainingInstances, due date, LastPaid; deleted when remainingAfter < -9.
        double outstandingAfter;
        int missedAfter, remainingAfter;
        QDate dueAfter, lastPaid;
    };
    // The qualified name is needed because the local variable hides the fixture's method from its
    // own initializer on.
    const QDate today = TransactionsTest::today();
    // The instalments covered decide the move. With 300 owed and 2 missed, paying 300 covers
    // three: 10 - 3 = 7 remain, the due date moves three months and 100 is owed next. Paying 200
    // covers two, so 8 remain, 100 is left and nothing is missed. Paying 40 of 100 covers none, so
    // the due date and LastPaid stay.
    const Case cases[] = {
        {"full, nothing missed", 100, 0, 5, 12, 0, 100, 100, 0, 4, due.addMonths(1), today},
        {"full, last instance", 100, 0, 1, 12, 0, 100, 0, 0, -99, {}, {}},
        {"full, no end", 100, 0, -2, 12, 0, 100, 100, 0, -2, due.addMonths(1), today},
        {"full, one-off", 100, 0, -2, -1, 0, 100, 0, 0, -99, {}, {}},
        {"all owed with 2 missed", 300, 2, 10, 12, 0, 300, 100, 0, 7, due.addMonths(3), today},
        {"part payment 40 of 100", 100, 0, 10, 12, 60, 40, 60, 0, 10, due, {}},
        {"200 of 300 with 2 missed", 300, 2, 10, 12, 100, 200, 100, 0, 8, due.addMonths(2), today},
    };
    for (const Case& c : cases) {
        const int id = item(3, 100, c.outstanding, due, int(c.frequency), int(c.remaining), int(c.missed));
        service->ResetScheduledItem(id, c.outstandingArg, c.paid);
        const QVariantList after = itemRow(id);
        // The value -99 marks an item expected to be deleted. The limit lies below -2 because that
        // is a real value, kept by an item without an end.
        if (c.remainingAfter < -9) {
            EXPECT_TRUE(after.isEmpty()) << c.name;
            continue;
        }
        ASSERT_FALSE(after.isEmpty()) << c.name;
        EXPECT_EQ(after, QVariantList({c.outstandingAfter, c.missedAfter, c.remainingAfter, c.dueAfter, c.lastPaid})) << c.name;
    }
}

TEST_F(ScheduleTest, APartPaymentThenTheRestMovesOnOnceAndKeepsTheItem)
{
    const int id = item(3, 100, 100, QDate(2026, 2, 1), 12, 2);
    service->ResetScheduledItem(id, 60, 40);
    // The second payment clears the 60 left over, and just then does the item move: remaining goes
    // from 2 to 1, the due date to 1 March and the amount owed back to 100.
    service->ResetScheduledItem(id, 0, 60);
    EXPECT_EQ(itemRow(id), QVariantList({100.0, 0, 1, QDate(2026, 3, 1), today()}));

    const QVariantList before = itemRow(id);
    service->ResetScheduledItem(id + 100, 0, 100);
    EXPECT_EQ(itemRow(id), before) << "an unknown id changes nothing";
}

TEST_F(ScheduleTest, TheLoanPaymentItem)
{
    loan();
    struct Case {
        QDate today;
        QDate due;
    };
    // With payment day 15, a setup on the 10th is due in the same month. On the 15th itself it is
    // already due in the next month, as it is on the 20th.
    const Case days[] = {{QDate(2026, 4, 10), QDate(2026, 4, 15)},
                         {QDate(2026, 4, 15), QDate(2026, 5, 15)},
                         {QDate(2026, 4, 20), QDate(2026, 5, 15)}};
    for (const Case& c : days) {
        setNow(QDateTime(c.today, QTime(9, 0)));
        // With the table emptied first, the query below reads the item that this call created.
        exec("DELETE FROM tblScheduledItems");
        service->SetupSchedLoan(kLoanAccount, 1, true);
        EXPECT_EQ(qm::oleDateToDate(scalar("SELECT TransactionDate FROM tblScheduledItems").toDouble()), c.due) << c.today.toString().toStdString();
    }
    ASSERT_EQ(db.RunCommand("SELECT * FROM tblScheduledItems"), 0);
    clsRecordset* rs = db.RecordSet();
    // The monthly rate is 0.06 / 12 = 0.005, so the payment is 100000 x 0.005 / (1 - 1.005^-300) =
    // 644.30, and the instances left are the loan's term of 300.
    EXPECT_DOUBLE_EQ(rs->Fields("Amount").toDouble(), 644.30);
    EXPECT_DOUBLE_EQ(rs->Fields("Outstanding").toDouble(), 644.30);
    EXPECT_EQ(rs->Fields("Frequency").toInt(), 12);
    EXPECT_EQ(rs->Fields("RemainingInstances").toInt(), 300);
    EXPECT_EQ(rs->Fields("Type").toInt(), 9);
    EXPECT_EQ(rs->Fields("Invoice").toString(), "") << "no reference, and no blank standing for one";
    EXPECT_EQ(rs->Fields("CategoryID").toInt(), 430);
    EXPECT_EQ(rs->Fields("SubcategoryID").toInt(), -1);
    EXPECT_EQ(rs->Fields("CounterpartyID").toInt(), 7);
    EXPECT_EQ(rs->Fields("AccountID").toInt(), kLoanAccount);
    EXPECT_TRUE(sent.contains("schedule!"));

    // A payment day the month lacks takes its last day.
    exec("UPDATE tblLoans SET PaymentDayNumber=31");
    // April has no 31st, so the payment falls on the 30th. When the 30th is today, the next one is
    // 31 May: the day number is kept as 31 and not lowered to 30.
    const Case lastDays[] = {{QDate(2026, 4, 10), QDate(2026, 4, 30)}, {QDate(2026, 4, 30), QDate(2026, 5, 31)}};
    for (const Case& c : lastDays) {
        setNow(QDateTime(c.today, QTime(9, 0)));
        // The item is not deleted before this call, so the expected date also shows that the
        // existing item is rewritten.
        service->SetupSchedLoan(kLoanAccount, 1, false);
        EXPECT_EQ(qm::oleDateToDate(scalar("SELECT TransactionDate FROM tblScheduledItems").toDouble()), c.due);
    }

    // Rewriting changes the type 9 item alone; style 4 pays like 2, styles 1 and 3 interest only.
    const int other = item(3, 55, 55, QDate(2026, 6, 1), 12, -2, 0, kLoanAccount);
    for (int style : {4, 1, 3}) {
        exec("UPDATE tblLoans SET LoanStyle=?", {style});
        service->SetupSchedLoan(kLoanAccount, 1, false);
        // Interest only is 100000 x 0.06 / 12 = 500; styles 2 and 4 also repay capital and come to
        // 644.30.
        EXPECT_DOUBLE_EQ(scalar("SELECT Amount FROM tblScheduledItems WHERE Type=9").toDouble(), style == 4 ? 644.30 : 500.0) << style;
    }
    // Repeated setups leave one loan item and do not add others; the ordinary item on the same
    // account keeps its 55.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tblScheduledItems WHERE Type=9").toInt(), 1);
    EXPECT_EQ(scalar("SELECT Amount FROM tblScheduledItems WHERE ScheduleID=?", {other}).toDouble(), 55);
}

TEST_F(ScheduleTest, ARepaymentIsThreeRowsAValuationAndTheNewBalance)
{
    loan();
    const int id = item(9, 644.30, 644.30, today(), 12, 300, 0, kLoanAccount);
    service->ProcessDueLoanPayments();

    // Type 6 is the valuation, checked separately below. Ordering by TransactionID gives the rows
    // in the order in which they were written, the payment before its parts.
    ASSERT_EQ(db.RunCommand("SELECT Amount, CategoryID, SubcategoryID, SpID, Type, TransactionDate, TransactionID FROM tblTransactions "
                            "WHERE AccountID=? AND Type<>6 ORDER BY TransactionID",
                            {kLoanAccount}),
              0);
    clsRecordset* rs = db.RecordSet();
    ASSERT_EQ(rs->RecordCount(), 3);
    // The id is read while the recordset still stands on the payment row, because both parts must
    // carry it in SpID.
    const int parent = rs->Fields(6).toInt();
    // The interest, subcategory 291, is 100000 x 0.005 = 500.00. The capital, subcategory 292, is
    // the rest: 644.30 - 500.00 = 144.30.
    const QVariantList expected[] = {{644.30, 430, -1, 0}, {144.30, 430, 292, parent}, {500.00, 430, 291, parent}};
    for (const QVariantList& e : expected) {
        EXPECT_NEAR(rs->Fields(0).toDouble(), e[0].toDouble(), 1e-9);
        EXPECT_EQ(rs->Fields(1).toInt(), e[1].toInt());
        EXPECT_EQ(rs->Fields(2).toInt(), e[2].toInt());
        EXPECT_EQ(rs->Fields(3).toInt(), e[3].toInt());
        EXPECT_EQ(rs->Fields(4).toInt(), 3);
        EXPECT_EQ(qm::oleDateToDate(rs->Fields(5).toDouble()), today());
        rs->MoveNext();
    }
    // The capital part alone lowers the debt: 100000 - 144.30 = 99855.70. The valuation row and
    // the loan must hold the same figure.
    EXPECT_NEAR(scalar("SELECT Amount FROM tblTransactions WHERE Type=6").toDouble(), 99855.70, 1e-9);
    EXPECT_NEAR(scalar("SELECT AmountOutstanding FROM tblLoans").toDouble(), 99855.70, 1e-9);
    EXPECT_EQ(itemRow(id)[3].toDate(), today().addMonths(1));
    // The whole list is compared, so an extra signal or another order fails as well.
    EXPECT_EQ(sent, QStringList({"register+loans", "reload"}));
}

// The parts of a payment add up to the payment. A loan of 116,236.00 over 300 months at 4.2 % (0.35 % a month)
// pays 116,236 x 0.0035 / (1 - 1.0035^-300) = 626.44499..., scheduled as 626.44. With 114,821.60 still owed the
// month's interest is 114,821.60 x 0.0035 = 401.8756, 401.88 in pence; the capital is the rest of the payment,
// 626.44 - 401.88 = 224.56, and the balance becomes 114,821.60 - 224.56 = 114,597.04. (Each part rounded alone
// gives 626.44499 - 401.8756 = 224.56939 -> 224.57 and a payment of 626.45, a penny more than scheduled.)
TEST_F(ScheduleTest, APaymentsPartsAddUpToTheScheduledPayment)
{
    exec("UPDATE tblLoans SET AmountOutstanding=114821.60, CurrentPaymentBasis=116236, CurrentPaymentTerm=300, InterestRate=0.042, "
         "LoanStyle=2, LenderID=7, PaymentDayNumber=15, Currency=24");
    item(9, 626.44, 626.44, today(), 12, 300, 0, kLoanAccount);
    service->ProcessDueLoanPayments();

    // SpID 0 with type 3 picks out the payment itself: its parts carry its id in SpID, and the
    // valuation is type 6.
    EXPECT_NEAR(scalar("SELECT Amount FROM tblTransactions WHERE AccountID=? AND SpID=0 AND Type=3", {kLoanAccount}).toDouble(), 626.44,
                1e-9);
    EXPECT_NEAR(scalar("SELECT Amount FROM tblTransactions WHERE SubcategoryID=291").toDouble(), 401.88, 1e-9);
    EXPECT_NEAR(scalar("SELECT Amount FROM tblTransactions WHERE SubcategoryID=292").toDouble(), 224.56, 1e-9);
    EXPECT_NEAR(scalar("SELECT Amount FROM tblTransactions WHERE Type=6").toDouble(), 114597.04, 1e-9);
    EXPECT_NEAR(scalar("SELECT AmountOutstanding FROM tblLoans").toDouble(), 114597.04, 1e-9);
}

TEST_F(ScheduleTest, LoanRunVariants)
{
    struct Case {
        const char* name;
        int style;
        double rate, balance;
        int rows;            // non-valuation rows written
        double lastBalance;  // AmountOutstanding afterwards
    };
    // With 100 owed, a payment based on 100000 would repay more than the debt, and the balance
    // stops at 0. At a zero rate the usual formula would divide by zero; the payment is 100000 /
    // 300 = 333.33 instead, and three rows are still written.
    const Case cases[] = {
        {"interest only (1)", 1, 0.06, 100000, 1, 100000},
        {"interest only (3)", 3, 0.06, 100000, 1, 100000},
        {"capital above the balance", 2, 0.06, 100, 3, 0},
        {"zero rate", 2, 0.0, 100000, 3, 100000 - 333.33},
    };
    for (const Case& c : cases) {
        // The counts below cover the whole table, so rows from the previous case have to go first.
        exec("DELETE FROM tblTransactions");
        exec("DELETE FROM tblScheduledItems");
        loan(c.style, c.rate, c.balance);
        // The item's amount is 0 while the interest-only cases expect a row of 500, so the payment
        // has to be worked out from the loan and not taken from the item.
        item(9, 0, 0, today(), 12, 300, 0, kLoanAccount);
        service->ProcessDueLoanPayments();
        EXPECT_EQ(count("Type<>6"), c.rows) << c.name;
        EXPECT_NEAR(scalar("SELECT AmountOutstanding FROM tblLoans").toDouble(), c.lastBalance, 1e-9) << c.name;
        // An interest-only payment is a single row without parts, and no valuation follows because
        // the balance does not change.
        if (c.style != 2) {
            EXPECT_EQ(count("Type=6"), 0) << c.name;
            EXPECT_EQ(scalar("SELECT SubcategoryID FROM tblTransactions").toInt(), 291);
            EXPECT_DOUBLE_EQ(scalar("SELECT Amount FROM tblTransactions").toDouble(), 500);
        }
    }
}

TEST_F(ScheduleTest, AnOverduePaymentIsTakenOncePerRun)
{
    loan();
    const int id = item(9, 644.30, 644.30, today().addMonths(-3), 12, 300, 0, kLoanAccount);
    service->ProcessDueLoanPayments();
    // Three months overdue, yet one run takes one instalment and moves the due date by one month;
    // a second run takes the next.
    EXPECT_EQ(count("SpID=0 AND Type=3"), 1);
    EXPECT_EQ(itemRow(id)[3].toDate(), today().addMonths(-2));
    service->ProcessDueLoanPayments();
    EXPECT_EQ(count("SpID=0 AND Type=3"), 2);
    // After two runs the item is still a month overdue, so a missed count of 0 comes from its
    // being a loan item and not from its being up to date.
    service->UpdateMissedInstances();
    EXPECT_EQ(itemRow(id)[1].toInt(), 0) << "loan items have no missed instances";
}

TEST_F(ScheduleTest, AFailedPaymentLeavesNothing)
{
    loan();
    const int id = item(9, 644.30, 644.30, today(), 12, 300, 0, kLoanAccount);
    // The data file refuses the capital row (the second row written).
    exec("CREATE TRIGGER refuseCapital BEFORE INSERT ON tblTransactions WHEN new.SubcategoryID=292 "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(service->ProcessDueLoanPayments(), qm::QmError);
    // The payment row had already been accepted when the capital row was refused, so an empty
    // table shows that it was rolled back too. The due date must not have moved either, or the
    // instalment would be lost.
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(itemRow(id)[3].toDate(), today());
    // Level 0 means that the failed run left no transaction open, in which later writes would be
    // caught.
    EXPECT_EQ(db.TransactionLevel(), 0);

    exec("DROP TRIGGER refuseCapital");
    service->ProcessDueLoanPayments();
    EXPECT_EQ(count("SpID=0 AND Type=3"), 1) << "the next run pays that instalment once";
}

TEST_F(ScheduleTest, AKillInsideAPaymentLeavesNothingOfIt)
{
    loan();
    const int id = item(9, 644.30, 644.30, today(), 12, 300, 0, kLoanAccount);
    // Between the payment row and its capital part; between the loan's rows and the item's move.
    for (const char* when : {"BEFORE INSERT ON tblTransactions WHEN new.SubcategoryID=292", "BEFORE UPDATE ON tblScheduledItems"}) {
        SCOPED_TRACE(when);
        // The text names the write at which the run is killed. What is read afterwards is what the
        // data file kept: no rows, the old due date and the old balance.
        ASSERT_TRUE(KilledBetweenWrites(db, QString::fromLatin1(when), [this] { service->ProcessDueLoanPayments(); }));
        EXPECT_EQ(count(), 0);
        EXPECT_EQ(itemRow(id)[3].toDate(), today());
        EXPECT_DOUBLE_EQ(scalar("SELECT AmountOutstanding FROM tblLoans").toDouble(), 100000);
    }
    // Neither kill moved the item, so a normal run finds it still due and pays it exactly once.
    service->ProcessDueLoanPayments();
    EXPECT_EQ(count("SpID=0 AND Type=3"), 1);
    EXPECT_EQ(itemRow(id)[3].toDate(), today().addMonths(1));
}

TEST_F(ScheduleTest, AnInvalidIdIsReportedAndWritesNothing)
{
    // The result 1 and the message with the id that was passed report the bad call; no row may
    // have been written on the way.
    EXPECT_EQ(service->ProcessLoanPayment(0), 1);
    EXPECT_EQ(dialogs->last().title, "An error has occurred");
    EXPECT_EQ(dialogs->last().text, "Attempted to process scheduled item, but the bill ID  was invalid. The ID passed was: 0. Try "
                                     "deleting and recreating this bill.");
    EXPECT_EQ(count(), 0);
}

TEST_F(ScheduleTest, MissedInstances)
{
    setNow(QDateTime(QDate(2026, 4, 10), QTime(8, 0)));
    // On 10 April the instalments of 1 March and 1 April have passed, so two are missed. The
    // amount owed is those two and the coming one: 3 x 100 = 300.
    const int monthly = item(2, 100, 100, QDate(2026, 3, 1), 12, -2);
    // A one-off has no coming instalment to add, so one missed leaves the amount owed at 100.
    const int oneOff = item(3, 100, 100, QDate(2026, 4, 9), -1, 1);
    // An item due today is not yet missed; it counts from the day after.
    const int dueToday = item(3, 100, 100, QDate(2026, 4, 10), 12, -2);
    const int loanItem = item(9, 100, 100, QDate(2026, 1, 10), 12, 300, 0, kLoanAccount);
    // A year overdue, but with three instances left the count stops at 3. No further instalment
    // follows them, so 300 is owed and not 400.
    const int ending = item(3, 100, 100, QDate(2025, 4, 10), 12, 3);
    service->UpdateMissedInstances();
    service->UpdateMissedInstances(); // again the same day: unchanged
    // The first two values of itemRow are the amount owed and the missed count.
    EXPECT_EQ(itemRow(monthly).mid(0, 2), QVariantList({300.0, 2}));
    EXPECT_EQ(itemRow(oneOff).mid(0, 2), QVariantList({100.0, 1}));
    EXPECT_EQ(itemRow(dueToday).mid(0, 2), QVariantList({100.0, 0}));
    EXPECT_EQ(itemRow(loanItem).mid(0, 2), QVariantList({100.0, 0}));
    EXPECT_EQ(itemRow(ending).mid(0, 2), QVariantList({300.0, 3})) << "never more than the instances left";
    EXPECT_EQ(itemRow(monthly)[3].toDate(), QDate(2026, 3, 1)) << "counting does not move the due date";
    EXPECT_TRUE(sent.contains("schedule"));
}

} // namespace
