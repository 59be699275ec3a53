// The benchmark data generator: the size asked for, rows that reference each other, and the same file from
// the same seed.
#include "qmtest.h"
#include "rawdb.h"

#include "benchdata.h"
#include "qmglobal.h"

using qm::test::RawDb;

namespace {

// Has the generator write a data file of 12 properties and 1500 transactions, then checks it with
// plain SQL through RawDb. Two of the checks count the rows that break a reference, so they expect
// zero. Others compare figures that must agree across tables. A second file of the same size is
// written at the end and compared with the first by one total.
class BenchDataTest : public qm::test::QmTest {};

TEST_F(BenchDataTest, WritesTheSizeAskedForWithConsistentRows)
{
    const QString file = path(QStringLiteral("bench.mdb"));
    const std::string err = qm::bench::writeLargeDataFile(file.toStdString(), qm::dataFilePassword().toStdString(),
                                                          qm::bench::DataSize{12, 1500});
    ASSERT_TRUE(err.empty()) << err;
    RawDb db(file, qm::dataFilePassword());
    ASSERT_TRUE(db.isOpen()) << db.error().toStdString();
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM tblProperties")).toInt(), 12);
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM tblTransactions")).toInt(), 1500);
    // Counts the properties whose AgreementID does not lead to an agreement with Filed=0.
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM tblProperties p WHERE NOT EXISTS (SELECT 1 FROM "
                                      "tblAgreements a WHERE a.AgreementID=p.AgreementID AND a.Filed=0)")).toInt(), 0);
    EXPECT_EQ(db.value(QStringLiteral(
        "SELECT count(*) FROM tblTransactions WHERE AccountID NOT IN (SELECT TransactionAccountID FROM tblProperties "
        "UNION SELECT TransactionAccountID FROM tblAssets UNION SELECT TransactionAccountID FROM tblLoans)")).toInt(), 0);
    // A split is a parent with category -2, and its lines hold the parent's TransactionID in SpID.
    // The join drops parents without lines, so the check that follows makes sure there is
    // something to compare.
    const auto splits = db.rows(QStringLiteral(
        "SELECT p.Amount, total(c.Amount) FROM tblTransactions p JOIN tblTransactions c ON c.SpID=p.TransactionID "
        "WHERE p.CategoryID=-2 GROUP BY p.TransactionID, p.Amount"));
    EXPECT_FALSE(splits.isEmpty());
    for (const auto& s : splits)
        EXPECT_NEAR(s[0].toDouble(), s[1].toDouble(), 0.005);
    // The next account number has to lie past the highest one given to a loan, or a new holding
    // could be handed an account already in use.
    EXPECT_GT(db.value(QStringLiteral("SELECT NextTranAcc FROM tblSettings")).toInt(),
              db.value(QStringLiteral("SELECT max(TransactionAccountID) FROM tblLoans")).toInt());
    // Same seed, same rows.
    const QString again = path(QStringLiteral("again.mdb"));
    ASSERT_TRUE(qm::bench::writeLargeDataFile(again.toStdString(), qm::dataFilePassword().toStdString(),
                                              qm::bench::DataSize{12, 1500}).empty());
    RawDb db2(again, qm::dataFilePassword());
    // Weighting each amount by its date makes one number depend on both columns, so a change in
    // either one normally shows without comparing the files row by row.
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("SELECT total(Amount * TransactionDate) FROM tblTransactions")).toDouble(),
                     db2.value(QStringLiteral("SELECT total(Amount * TransactionDate) FROM tblTransactions")).toDouble());
}

} // namespace
