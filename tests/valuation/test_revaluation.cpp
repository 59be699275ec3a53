// Revaluation by portfolio: the change on one holding and its valuation row, which holdings a run visits,
// and a failure part-way through.
#include "valuationtest.h"

#include "clsreval.h"

using qm::test::ValuationTest;

namespace {
// The tests run clsReval against a fresh data file and judge it by what it leaves there: holding
// values, tblTransactions rows, the error log and the state of db. Each test stores portfolios,
// holdings and members through the fixture, hands db to a clsReval and calls Start with a
// portfolio, a fractional change, this run time and a flag. A portfolio of 0 takes in every
// portfolio. A failed run must restore everything, while a cancelled one keeps the holdings it had
// finished.
const QDateTime kRunTime(QDate(2027, 3, 1), QTime(9, 30));
}

TEST_F(ValuationTest, RevaluationChangesTheValueAndWritesOneValuationRow)
{
    // asset picks the table the holding is stored in and read back from; change is a fraction, so
    // 0.05 means 5 % up.
    struct Case {
        const char* name;
        bool asset;
        double value;
        double change;
        double expected;
        double increase;
    };
    // The second case gives 333.33 * 0.9 = 299.997, stored as 300. The third would reach -100 and
    // is held at 0, so its increase is -500, the value really lost, and not -600.
    const Case cases[] = {
        {"rise on a property", false, 200000, 0.05, 210000, 10000},
        {"fall on an asset rounds to the cent", true, 333.33, -0.1, 300, -33.33},
        {"fall beyond the value stops at 0", false, 500, -1.2, 0, -500},
    };
    addPortfolio(1, QStringLiteral("Lets"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses holding 4 and account 41 and expects a single transaction, so rows of
        // the case before must go first. The portfolio itself stays.
        exec(QStringLiteral("DELETE FROM tblProperties"));
        exec(QStringLiteral("DELETE FROM tblAssets"));
        exec(QStringLiteral("DELETE FROM tblPortfolioContents"));
        exec(QStringLiteral("DELETE FROM tblTransactions"));
        if (c.asset) {
            addAsset(4, QStringLiteral("ISA"), c.value, 41);
            addMember(1, 0, 4);
        } else {
            addProperty(4, QStringLiteral("Flat"), c.value, 41);
            addMember(1, 4, 0);
        }
        clsReval reval;
        reval.setDBAccess(&db);
        // Starting from recordset 2 makes the later check for 0 meaningful: the run has to set the
        // index itself.
        db.setCurrentRecordset(2);
        ASSERT_EQ(reval.Start(1, c.change, kRunTime, true), 0);
        EXPECT_EQ(db.CurrentRecordset(), 0);
        // A finished run has let go of its data access, so setDBAccess is needed again before the
        // same object could run once more.
        EXPECT_EQ(reval.DBAccess(), nullptr);
        EXPECT_EQ(reval.ItemsRevalued(), 1);
        EXPECT_DOUBLE_EQ(reval.TotalValueIncrease(), c.increase);
        EXPECT_DOUBLE_EQ(c.asset ? assetValue(4) : propertyValue(4), c.expected);

        ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM tblTransactions")), 0);
        clsRecordset* rs = db.RecordSet();
        ASSERT_EQ(rs->RecordCount(), 1);
        EXPECT_EQ(rs->Fields(QStringLiteral("AccountID")).toInt(), 41);
        // The row carries the new value of the holding, not the change: 210000 in the first case,
        // not 10000.
        EXPECT_DOUBLE_EQ(rs->Fields(QStringLiteral("Amount")).toDouble(), c.expected);
        EXPECT_EQ(qm::fromOleDate(rs->Fields(QStringLiteral("TransactionDate")).toDouble()), kRunTime);
        EXPECT_EQ(rs->Fields(QStringLiteral("Type")).toInt(), 6);
        EXPECT_EQ(rs->Fields(QStringLiteral("CategoryID")).toInt(), 435);
        EXPECT_EQ(rs->Fields(QStringLiteral("CounterpartyID")).toInt(), -1);
        EXPECT_EQ(rs->Fields(QStringLiteral("SubcategoryID")).toInt(), -1);
        EXPECT_EQ(rs->Fields(QStringLiteral("Subaccount")).toString(), QString());
        EXPECT_EQ(rs->Fields(QStringLiteral("InformationOnly")).toInt(), 0);
        EXPECT_EQ(rs->Fields(QStringLiteral("SpID")).toInt(), 0);
    }
}

// Two runs over the same data: first portfolio 1 alone, then all portfolios. The second starts
// from the values the first one left.
TEST_F(ValuationTest, RevaluationVisitsPortfolioMembersOnly)
{
    addPortfolio(1, QStringLiteral("North"));
    addPortfolio(2, QStringLiteral("South"));
    addProperty(1, QStringLiteral("In one"), 1000, 11);
    addProperty(2, QStringLiteral("In two"), 2000, 12);
    addProperty(3, QStringLiteral("In none"), 3000, 13);
    addProperty(5, QStringLiteral("Row without portfolio"), 5000, 15);
    addAsset(1, QStringLiteral("Shares"), 400, 21);
    // Each member row fills one of the property, asset and loan ids and leaves the others 0.
    // Property 3 gets no row at all, so neither run may touch it.
    addMember(1, 1, 0);
    addMember(2, 2, 0);
    addMember(1, 0, 1);
    addMember(1, 0, 0, 9);   // a loan: never revalued
    addMember(0, 5, 0);      // belongs to no portfolio
    addMember(2, 99, 0);     // the property has gone

    clsReval one;
    one.setDBAccess(&db);
    ASSERT_EQ(one.Start(1, 0.1, kRunTime, true), 0);
    // The two items are property 1 and asset 1; the loan row of the same portfolio is not counted.
    EXPECT_EQ(one.ItemsRevalued(), 2);
    EXPECT_DOUBLE_EQ(propertyValue(1), 1100);
    EXPECT_DOUBLE_EQ(assetValue(1), 440);
    EXPECT_DOUBLE_EQ(propertyValue(2), 2000);

    clsReval all;
    all.setDBAccess(&db);
    ASSERT_EQ(all.Start(0, 0.1, kRunTime, true), 0);
    // Properties 1 and 2 and asset 1 count. The row under portfolio 0 and the missing property 99
    // do not, and the missing one does not make the run fail.
    EXPECT_EQ(all.ItemsRevalued(), 3);
    // The second rise builds on the first: 1000 to 1100 to 1210.
    EXPECT_DOUBLE_EQ(propertyValue(1), 1210);
    EXPECT_DOUBLE_EQ(propertyValue(2), 2200);
    EXPECT_DOUBLE_EQ(propertyValue(3), 3000);
    EXPECT_DOUBLE_EQ(propertyValue(5), 5000);
    // Two rows from the first run and three from the second.
    EXPECT_EQ(rowCount(QStringLiteral("tblTransactions")), 5);
    const QStringList log = errorLogLines();
    EXPECT_TRUE(log.filter(QStringLiteral("property 99 no longer exists")).size() == 1) << log.join('\n').toStdString();
    EXPECT_EQ(db.CurrentRecordset(), 0);
}

TEST_F(ValuationTest, RevaluationFailureLeavesEverythingAsItWas)
{
    addPortfolio(1, QStringLiteral("Lets"));
    for (int i = 1; i <= 4; ++i) {
        addProperty(i, QStringLiteral("Flat %1").arg(i), 1000 * i, 100 + i);
        addMember(1, i, 0);
    }
    // Account 103 belongs to property 3 (100 + i), so the insert of its valuation row is refused
    // while the other holdings could be written.
    exec(QStringLiteral("CREATE TRIGGER failThird BEFORE INSERT ON tblTransactions WHEN NEW.AccountID=103 "
                        "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    clsReval reval;
    reval.setDBAccess(&db);
    int number = 0;
    QString source, description;
    // This form of Start also hands back the error number, source and description. The result is 1
    // and, as checked below, no dialog is shown.
    EXPECT_EQ(reval.Start(0, 0.5, kRunTime, true, number, source, description), 1);
    EXPECT_FALSE(description.isEmpty());
    EXPECT_NE(number, 0);
    for (int i = 1; i <= 4; ++i)
        EXPECT_DOUBLE_EQ(propertyValue(i), 1000 * i) << i;
    EXPECT_EQ(rowCount(QStringLiteral("tblTransactions")), 0);
    EXPECT_EQ(dialogs->count(), 0);
    EXPECT_EQ(db.CurrentRecordset(), 0);
    // Level 0 shows that the failed run left no transaction open on the connection.
    EXPECT_EQ(db.TransactionLevel(), 0);
}

TEST_F(ValuationTest, RevaluationCancelKeepsTheHoldingsDone)
{
    addPortfolio(1, QStringLiteral("Lets"));
    for (int i = 1; i <= 4; ++i) {
        addProperty(i, QStringLiteral("Flat %1").arg(i), 1000, 100 + i);
        addMember(1, i, 0);
    }
    // With four holdings, 50 is reached after two of them, so the cancel falls in the middle of
    // the run. The watcher has to exist before Start and outlive it.
    qm::test::ProgressWatcher watcher([](frmProcessing* window) {
        if (window->complete() == 50)
            window->setCancel(true);
    });
    clsReval reval;
    reval.setDBAccess(&db);
    // The last argument is false here, unlike in the other tests, because the watcher needs a
    // visible progress window. A cancelled run returns 4.
    EXPECT_EQ(reval.Start(1, 0.1, kRunTime, false), 4);
    EXPECT_EQ(reval.ItemsRevalued(), 2);
    const QList<double> expected = {1100, 1100, 1000, 1000};
    for (int i = 1; i <= 4; ++i)
        EXPECT_DOUBLE_EQ(propertyValue(i), expected[i - 1]) << i;
    // One valuation row for each holding done; the two left at 1000 have none.
    EXPECT_EQ(rowCount(QStringLiteral("tblTransactions")), 2);
}
