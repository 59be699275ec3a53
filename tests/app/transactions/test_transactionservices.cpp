// The account services: account numbers, rows, valuations, the holding's current value, the invoice
// counter, deleting and marking rows.
#include "transactionsfixture.h"

#include "transactions/transactionservices.h"

using namespace qm::transactions;
using namespace qm::transactions::test;

namespace {

// Drives TransactionServices against a database and reads the outcome back with SQL, so what
// counts is what was stored and not only what was returned. Two hooks stand in for the rest of the
// program: one collects the notification codes and the other counts register reloads. The base
// SetUp must run before the services are built on its database. The invoice counter lives both in
// a global and in tblSettings, so tests that use it set their own start value.
class ServicesTest : public TransactionsTest {
protected:
    void SetUp() override
    {
        TransactionsTest::SetUp();
        // The hooks are given by position, the notification first and the reload second. They
        // write into this fixture, which is new for each test, so both records start empty.
        services = std::make_unique<TransactionServices>(
            &db, TransactionServices::Hooks{[this](const QString& code) { notified << code; }, [this] { ++refreshes; }});
    }
    std::unique_ptr<TransactionServices> services;
    QStringList notified;
    int refreshes = 0;
};

TEST_F(ServicesTest, AccountNumbersAreConsecutiveAndTheStoredNumberEndsAboveTheLast)
{
    // The stored value is the next free number, not the last one used: 41 and 42 are handed out
    // and 43 is left.
    exec("UPDATE tblSettings SET NextTranAcc=41");
    EXPECT_EQ(services->CreateTransAccount(), 41);
    EXPECT_EQ(services->CreateTransAccount(), 42);
    EXPECT_EQ(scalar("SELECT NextTranAcc FROM tblSettings").toInt(), 43);
}

TEST_F(ServicesTest, InvoiceNumbersOfAddedRows)
{
    struct Case {
        bool autoNumber;
        QString given;
        QString stored;
        int counterAfter;
    };
    // Only a blank number with automatic numbering on draws from the counter, taking 100 to 101. A
    // number the caller gives is stored as it is and leaves the counter alone, and with numbering
    // off a blank stays blank.
    const Case cases[] = {
        {true, "", "101", 101},
        {true, "A7", "A7", 100},
        {false, "", "", 100},
    };
    for (const Case& c : cases) {
        // Table and global are both put back to 100, since the first case moves them to 101 and
        // the later ones expect 100.
        exec("UPDATE tblSettings SET DefaultLastInvoiceNumber=100");
        gDefaultLastInvoiceNumber = 100;
        gDefaultAutoInvoiceNumber = c.autoNumber;
        const int id = services->AddTransaction(kPropertyAccount, 50, QDateTime(today(), QTime()), "", -1, 3, -1, 3, "note", false,
                                                false, c.given);
        ASSERT_GT(id, 0);
        EXPECT_EQ(scalar("SELECT Invoice FROM tblTransactions WHERE TransactionID=?", {id}).toString(), c.stored) << c.given.toStdString();
        EXPECT_EQ(gDefaultLastInvoiceNumber, c.counterAfter);
        EXPECT_EQ(scalar("SELECT DefaultLastInvoiceNumber FROM tblSettings").toInt(), c.counterAfter);
    }
    // Each add sent "TRAN" and reloaded the register.
    EXPECT_EQ(notified, QStringList({"TRAN", "TRAN", "TRAN"}));
    EXPECT_EQ(refreshes, 3);
}

TEST_F(ServicesTest, AddTransactionWritesTheTwelveColumnsAndHonoursTheQuietFlags)
{
    // Both calls pass true just before the invoice text and again as the last argument, and
    // neither hook fires. The invoice test passes false and leaves the last one out, and there
    // both hooks fire for each row.
    const int parent = services->AddTransaction(kLoanAccount, 644.30, QDateTime(today(), QTime()), "", 7, 430, -1, 3, "n", true,
                                                true, "", 0, true);
    // The argument after the invoice text becomes SpID, which ties this row to the parent stored
    // above; the parent itself passed 0.
    const int child = services->AddTransaction(kLoanAccount, 144.30, QDateTime(today(), QTime()), "", 7, 430, 292, 3, "", false,
                                               true, "", parent, true);
    EXPECT_TRUE(notified.isEmpty());
    EXPECT_EQ(refreshes, 0);
    ASSERT_EQ(db.RunCommand("SELECT * FROM tblTransactions WHERE TransactionID=?", {child}), 0);
    clsRecordset* rs = db.RecordSet();
    EXPECT_EQ(rs->Fields("AccountID").toInt(), kLoanAccount);
    EXPECT_DOUBLE_EQ(rs->Fields("Amount").toDouble(), 144.30);
    // Dates are stored as OLE day numbers, so they are converted before being compared with a
    // calendar date.
    EXPECT_EQ(qm::oleDateToDate(rs->Fields("TransactionDate").toDouble()), today());
    EXPECT_EQ(rs->Fields("CounterpartyID").toInt(), 7);
    EXPECT_EQ(rs->Fields("SubcategoryID").toInt(), 292);
    EXPECT_EQ(rs->Fields("SpID").toInt(), parent);
    EXPECT_EQ(scalar("SELECT InformationOnly FROM tblTransactions WHERE TransactionID=?", {parent}).toInt(), 1);
}

TEST_F(ServicesTest, AValuationIsATypeSixRowOrACashAdjustment)
{
    struct Case {
        int account;
        int type;
        int category;
    };
    // Property, asset and loan accounts get a type 6 row in category 435. A cash account gets a
    // type 2 row in category 436 instead, which counts as income, because its value is worked out
    // from its movements.
    const Case cases[] = {{kPropertyAccount, 6, 435}, {kAssetAccount, 6, 435}, {kLoanAccount, 6, 435}, {kCashAccount, 2, 436}};
    for (const Case& c : cases) {
        // The date is passed by reference and an empty one is filled in with today. It is declared
        // inside the loop so that each account starts without a date.
        QDateTime date; // no date: today
        const int id = services->AddValuationTransaction(c.account, 250000, "", date, false);
        ASSERT_GT(id, 0);
        EXPECT_EQ(date.date(), today());
        ASSERT_EQ(db.RunCommand("SELECT * FROM tblTransactions WHERE TransactionID=?", {id}), 0);
        clsRecordset* rs = db.RecordSet();
        EXPECT_EQ(rs->Fields("Type").toInt(), c.type) << c.account;
        EXPECT_EQ(rs->Fields("CategoryID").toInt(), c.category) << c.account;
        EXPECT_EQ(rs->Fields("Subaccount").toString(), "Reval");
        EXPECT_EQ(rs->Fields("CounterpartyID").toInt(), -1);
        EXPECT_EQ(rs->Fields("SubcategoryID").toInt(), -1);
        EXPECT_EQ(qm::oleDateToDate(rs->Fields("TransactionDate").toDouble()), today());
    }
    EXPECT_EQ(refreshes, 0) << "a valuation does not reload the register";
    // One notification per valuation still goes out, four in all, though no reload follows.
    EXPECT_EQ(notified.size(), 4);
}

TEST_F(ServicesTest, LatestValuationIsTheNewestDateThenTheHighestId)
{
    // Recognisable start values show that a lookup which finds no valuation returns 6 and leaves
    // both outputs untouched; 0 means one was found.
    QDateTime date(QDate(2000, 1, 1), QTime());
    double value = -5;
    EXPECT_EQ(services->GetLatestValuationData(kPropertyAccount, date, value), 6);
    EXPECT_EQ(date, QDateTime(QDate(2000, 1, 1), QTime()));
    EXPECT_EQ(value, -5);

    row(kPropertyAccount, 6, 100000, QDate(2025, 6, 1), 435);
    // Two valuations share 1 September, so the date alone cannot decide; the row stored later has
    // the higher id and its 125,000 wins.
    row(kPropertyAccount, 6, 120000, QDate(2025, 9, 1), 435);
    row(kPropertyAccount, 6, 125000, QDate(2025, 9, 1), 435);
    // This row is newer and larger than the valuations, so it would be picked if the lookup did
    // not check the type.
    row(kPropertyAccount, 2, 999999, QDate(2025, 12, 1), 436); // not a valuation
    EXPECT_EQ(services->GetLatestValuationData(kPropertyAccount, date, value), 0);
    EXPECT_EQ(date.date(), QDate(2025, 9, 1));
    EXPECT_EQ(value, 125000);
}

TEST_F(ServicesTest, HoldingsTakeTheirCurrentValue)
{
    // Values other than zero are put in first, so that the zeros below can only come from the
    // update.
    exec("UPDATE tblProperties SET CurrentValue=5, CurrentValueDate=40000");
    services->UpdateHostCurrentValue(kPropertyAccount);
    EXPECT_EQ(scalar("SELECT CurrentValue FROM tblProperties").toDouble(), 0) << "no valuation: 0";
    EXPECT_EQ(scalar("SELECT CurrentValueDate FROM tblProperties").toDouble(), 0) << "and no date";

    row(kPropertyAccount, 6, 180000, QDate(2025, 3, 1), 435);
    row(kLoanAccount, 6, 99855.70, QDate(2025, 3, 1), 435);
    row(kAssetAccount, 6, 3200, QDate(2025, 4, 1), 435);
    // The account decides where the value goes: CurrentValue of the property or the asset, but
    // AmountOutstanding for a loan.
    services->UpdateHostCurrentValue(kPropertyAccount);
    services->UpdateHostCurrentValue(kLoanAccount);
    services->UpdateHostCurrentValue(kAssetAccount);
    EXPECT_EQ(scalar("SELECT CurrentValue FROM tblProperties").toDouble(), 180000);
    EXPECT_EQ(qm::oleDateToDate(scalar("SELECT CurrentValueDate FROM tblProperties").toDouble()), QDate(2025, 3, 1));
    EXPECT_DOUBLE_EQ(scalar("SELECT AmountOutstanding FROM tblLoans").toDouble(), 99855.70);
    EXPECT_EQ(scalar("SELECT CurrentValue FROM tblAssets WHERE AssetID=1").toDouble(), 3200);

    // A cash or bank account is worth its opening balance plus its income less its expenses, dated now.
    row(kCashAccount, 2, 500, QDate(2025, 4, 1), 436);
    row(kCashAccount, 3, 120.40, QDate(2025, 4, 2), 436);
    services->UpdateHostCurrentValue(kCashAccount);
    // The account opens at 200, so 200 + 500 - 120.40 = 579.60. The date is today's and not that
    // of the last movement, 2 April.
    EXPECT_DOUBLE_EQ(scalar("SELECT CurrentValue FROM tblAssets WHERE AssetID=2").toDouble(), 579.60);
    EXPECT_EQ(qm::oleDateToDate(scalar("SELECT CurrentValueDate FROM tblAssets WHERE AssetID=2").toDouble()), today());

    // An account nobody owns changes nothing.
    row(kOrphanAccount, 6, 1, QDate(2025, 5, 3), 435);
    services->UpdateHostCurrentValue(kOrphanAccount);
    EXPECT_EQ(scalar("SELECT CurrentValue FROM tblProperties").toDouble(), 180000);
}

TEST_F(ServicesTest, InvoiceCounter)
{
    gDefaultLastInvoiceNumber = 7;
    // With true the call only reads the counter: it returns 7 and leaves it at 7. Without it the
    // counter advances first and the new number is returned, so 8 follows.
    EXPECT_EQ(services->AllocateNextInvoiceNumber(true), 7);
    EXPECT_EQ(gDefaultLastInvoiceNumber, 7);
    EXPECT_EQ(services->AllocateNextInvoiceNumber(), 8);
    EXPECT_EQ(scalar("SELECT DefaultLastInvoiceNumber FROM tblSettings").toInt(), 8);

    // A counter the data file refuses: reported, 0, the counter in memory stays advanced.
    exec("CREATE TRIGGER refuseCounter BEFORE UPDATE ON tblSettings BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_EQ(services->AllocateNextInvoiceNumber(), 0);
    // Memory has moved from 8 to 9 while the refused update leaves 8 in the table, so the two
    // differ after a failure. The caller must take 0 as no number allocated.
    EXPECT_EQ(gDefaultLastInvoiceNumber, 9);
    // Stops the test here if no dialog was shown, because last() needs one to read.
    ASSERT_GE(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, "Could not write invoice counter value to database.");
}

TEST_F(ServicesTest, DeletingASplitParentTakesItsChildrenAndRecomputesTheHolding)
{
    const int older = row(kPropertyAccount, 6, 150000, QDate(2025, 1, 1), 435);
    const int newer = row(kPropertyAccount, 6, 175000, QDate(2025, 8, 1), 435);
    const int parent = row(kPropertyAccount, 3, 300, QDate(2025, 8, 2), -2, -1);
    row(kPropertyAccount, 3, 100, QDate(2025, 8, 2), 3, parent);
    row(kPropertyAccount, 3, 200, QDate(2025, 8, 2), 3, parent);
    const int other = row(kPropertyAccount, 3, 40, QDate(2025, 8, 3));

    EXPECT_TRUE(services->DeleteTransactionRow(parent));
    // Looks for the parent by its own id and for the parts by SpID, so a part left behind without
    // its parent would be counted.
    EXPECT_EQ(count("TransactionID=? OR SpID=?", {parent, parent}), 0);
    EXPECT_EQ(count("TransactionID=?", {other}), 1);

    // With the 175,000 valuation gone the older one is the latest again, so the property falls
    // back to 150,000 without a separate update call.
    EXPECT_TRUE(services->DeleteTransactionRow(newer));
    EXPECT_EQ(scalar("SELECT CurrentValue FROM tblProperties").toDouble(), 150000);
    EXPECT_EQ(count("TransactionID=?", {older}), 1);
}

TEST_F(ServicesTest, ARefusedDeleteKeepsEveryRow)
{
    const int parent = row(kPropertyAccount, 3, 300, QDate(2025, 8, 2), -2, -1);
    row(kPropertyAccount, 3, 300, QDate(2025, 8, 2), 3, parent);
    // The trigger refuses only rows with a positive SpID, which are the parts; the parent has -1
    // and could be deleted on its own. Both rows must still be there afterwards, so the delete
    // works as a whole or not at all.
    exec("CREATE TRIGGER refuseDelete BEFORE DELETE ON tblTransactions WHEN old.SpID > 0 BEGIN SELECT RAISE(ABORT, 'no'); END");
    EXPECT_FALSE(services->DeleteTransactionRow(parent));
    EXPECT_EQ(count(), 2);
    // A level of 0 shows that the failed delete closed its database transaction; one left open
    // would take in the statements that follow.
    EXPECT_EQ(db.TransactionLevel(), 0);
}

} // namespace
