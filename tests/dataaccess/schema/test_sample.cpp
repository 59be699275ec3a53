// The sample portfolio: it opens like any data file, and its rows hang together the way the program writes
// them (accounts, current agreements, valuations, splits, balances, references).
#include "qmtest.h"
#include "rawdb.h"

#include "clsadoaccess.h"
#include "oledate.h"
#include "qmglobal.h"
#include "qmschema.h"
#include "sampledata.h"

#include <QFile>
#include <cmath>
#include <sqlite3.h>

using qm::test::RawDb;

namespace {

// Checks the sample portfolio in two forms: SampleTest has a new sample written for a fixed day,
// while StagedSample opens a copy of the one in the stage directory. Both read the rows through
// RawDb and compare figures that are held in more than one place, such as a current value and the
// newest valuation, or a split and its lines. The reference checks count rows that point at
// nothing and expect zero. One test opens the staged copy through clsADOAccess instead, to show
// that the program's own data access can read it.
class SampleTest : public qm::test::QmTest {
protected:
    void SetUp() override
    {
        QmTest::SetUp();
        m_file = path(QStringLiteral("sample.mdb"));
        const std::string err = qm::sample::writeSampleFile(m_file.toStdString(),
                                                             qm::dataFilePassword().toStdString(), kToday);
        ASSERT_TRUE(err.empty()) << err;
        db = std::make_unique<RawDb>(m_file, qm::dataFilePassword());
        ASSERT_TRUE(db->isOpen()) << db->error().toStdString();
    }
    int count(const QString& sql) { return db->value(sql).toInt(); }

    // A fixed day keeps the date windows and the counts that depend on them the same on every run.
    static inline const QDate kToday{2026, 3, 15};
    QString m_file;
    std::unique_ptr<RawDb> db;
};

TEST_F(SampleTest, HoldsAPortfolioWithAYearOfMoney)
{
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblProperties")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblAssets")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblLoans")), 1);
    EXPECT_GE(count(QStringLiteral("SELECT count(*) FROM tblContacts")), 8);
    EXPECT_GE(count(QStringLiteral("SELECT count(*) FROM tblTasks")), 5);
    EXPECT_GE(count(QStringLiteral("SELECT count(*) FROM tblJournal")), 3);
    EXPECT_GE(count(QStringLiteral("SELECT count(*) FROM tblScheduledItems")), 3);
    // Twelve months of rent for each of the three lets, all in the year up to the sample's day.
    const double yearAgo = qm::toOleDate(kToday.addYears(-1));
    // The window leaves out its first day and includes its last, so it runs from 16 March 2025 to
    // 15 March 2026. A rent paid on the same day each month then falls in it exactly twelve times,
    // and three lets make 36.
    EXPECT_EQ(db->value(QStringLiteral("SELECT count(*) FROM tblTransactions WHERE Type=2 AND CategoryID=12 AND "
                                       "TransactionDate>? AND TransactionDate<=?"),
                        {yearAgo, qm::toOleDate(kToday)}).toInt(), 36);
    // SpID<=0 leaves out the lines of a split, so a split payment counts once, through its parent.
    EXPECT_GE(count(QStringLiteral("SELECT count(*) FROM tblTransactions WHERE Type=3 AND SpID<=0")), 20);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tblTransactions WHERE TransactionDate>%1").arg(qm::toOleDate(kToday))), 0);
}

TEST_F(SampleTest, AccountsAreUniqueAndOwned)
{
    const int next = count(QStringLiteral("SELECT NextTranAcc FROM tblSettings"));
    // UNION ALL keeps duplicates. A plain UNION would merge two holdings that share an account,
    // and the check for repeats below could never fail.
    const auto accounts = db->rows(QStringLiteral(
        "SELECT TransactionAccountID FROM tblProperties UNION ALL SELECT TransactionAccountID FROM tblAssets "
        "UNION ALL SELECT TransactionAccountID FROM tblLoans"));
    QSet<int> seen;
    for (const auto& r : accounts) {
        const int account = r[0].toInt();
        EXPECT_GT(account, 0);
        EXPECT_LT(account, next) << "the counter is past every account in use";
        EXPECT_FALSE(seen.contains(account)) << account;
        seen.insert(account);
    }
    // Properties, assets and loans draw on one range of account numbers, so a transaction is owned
    // when its account appears in any of the three tables. Here the UNION may drop duplicates, as
    // only membership counts.
    EXPECT_EQ(count(QStringLiteral(
        "SELECT count(*) FROM tblTransactions WHERE AccountID NOT IN (SELECT TransactionAccountID FROM tblProperties "
        "UNION SELECT TransactionAccountID FROM tblAssets UNION SELECT TransactionAccountID FROM tblLoans)")), 0);
    EXPECT_EQ(count(QStringLiteral(
        "SELECT count(*) FROM tblScheduledItems WHERE AccountID NOT IN (SELECT TransactionAccountID FROM tblProperties "
        "UNION SELECT TransactionAccountID FROM tblAssets UNION SELECT TransactionAccountID FROM tblLoans)")), 0);
}

TEST_F(SampleTest, ReferencesPointAtRows)
{
    // Each query counts the rows that break one rule, and what names that rule in the failure
    // message.
    struct Case { const char* what; const char* sql; };
    // Category -2 is exempt because it marks the parent of a split and has no row in tblCategory.
    // A subcategory must exist and also belong to the transaction's own category. In the portfolio
    // query each comparison yields 1 or 0, so the sum tells how many of the three references are
    // set: (5, 0, 0) gives 1 and is fine, while (5, 0, 2) gives 2 and (0, 0, 0) gives 0, and both
    // are counted as wrong.
    const Case cases[] = {
        {"current agreement", "SELECT count(*) FROM tblProperties p WHERE NOT EXISTS (SELECT 1 FROM tblAgreements a "
                              "WHERE a.AgreementID=p.AgreementID AND a.PropertyID=p.PropertyID AND a.Filed=0)"},
        {"category", "SELECT count(*) FROM tblTransactions WHERE CategoryID NOT IN (-2) AND CategoryID NOT IN "
                     "(SELECT CategoryID FROM tblCategory)"},
        {"subcategory", "SELECT count(*) FROM tblTransactions WHERE SubcategoryID>0 AND NOT EXISTS (SELECT 1 FROM "
                        "tblSubcategory s WHERE s.SubcategoryID=tblTransactions.SubcategoryID AND "
                        "s.CategoryID=tblTransactions.CategoryID)"},
        {"counterparty", "SELECT count(*) FROM tblTransactions WHERE CounterpartyID>0 AND CounterpartyID NOT IN "
                         "(SELECT ContactID FROM tblContacts)"},
        {"contact type", "SELECT count(*) FROM tblContacts WHERE ContactType NOT IN (SELECT CategoryID FROM "
                         "tblCategory WHERE CategoryType=7)"},
        {"lender", "SELECT count(*) FROM tblLoans l WHERE NOT EXISTS (SELECT 1 FROM tblContacts c JOIN tblCategory k "
                   "ON c.ContactType=k.CategoryID WHERE c.ContactID=l.LenderID AND k.Display='Lender')"},
        {"reminder", "SELECT count(*) FROM tblProperties WHERE GasCompliantReminderID NOT IN (SELECT TaskID FROM tblTasks)"},
        {"journal category", "SELECT count(*) FROM tblJournal WHERE CategoryID NOT IN (SELECT CategoryID FROM "
                             "tblCategory WHERE CategoryType=1)"},
        {"task status", "SELECT count(*) FROM tblTasks WHERE Status NOT IN (SELECT Value FROM lutSelectionLookup WHERE Type=6)"},
        {"owner", "SELECT count(*) FROM tblSettings WHERE DefaultOwnerID NOT IN (SELECT ContactID FROM tblContacts)"},
        {"portfolio item", "SELECT count(*) FROM tblPortfolioContents WHERE (PropertyID<>0) + (AssetID<>0) + (LoanID<>0) <> 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(count(QString::fromLatin1(c.sql)), 0) << c.what << ": " << db->error().toStdString();
}

TEST_F(SampleTest, ValuesFollowTheirTransactions)
{
    // A holding's current value is its newest valuation; a loan's balance likewise.
    const auto props = db->rows(QStringLiteral("SELECT TransactionAccountID, CurrentValue FROM tblProperties"));
    for (const auto& p : props) {
        // Rows of type 6 hold a valuation, not a movement of money, so the newest one is taken by
        // date and nothing is added up.
        const double newest = db->value(QStringLiteral(
            "SELECT Amount FROM tblTransactions WHERE AccountID=? AND Type=6 ORDER BY TransactionDate DESC LIMIT 1"),
            {p[0]}).toDouble();
        EXPECT_DOUBLE_EQ(p[1].toDouble(), newest);
    }
    const auto loan = db->rows(QStringLiteral("SELECT TransactionAccountID, AmountOutstanding, InitialLoanAmount FROM tblLoans"));
    ASSERT_EQ(loan.size(), 1);
    EXPECT_DOUBLE_EQ(loan[0][1].toDouble(), db->value(QStringLiteral(
        "SELECT Amount FROM tblTransactions WHERE AccountID=? AND Type=6 ORDER BY TransactionDate DESC LIMIT 1"),
        {loan[0][0]}).toDouble());
    // Equal balances would satisfy the check above even if nothing had been repaid, so the amount
    // owed must also be below the initial loan.
    EXPECT_LT(loan[0][1].toDouble(), loan[0][2].toDouble());

    // A cash account's value is its balance: opening balance, plus money in, less money out.
    const auto cash = db->rows(QStringLiteral(
        "SELECT TransactionAccountID, OpeningBalance, CurrentValue FROM tblAssets WHERE AssetType=4"));
    ASSERT_EQ(cash.size(), 1);
    // Only rows that move money count. The lines of a split are left out because their parent
    // already carries the whole amount, and other types add 0. With an opening balance of 1000,
    // 500 in and 200 out, moves is 300 and the expected value 1300.
    const double moves = db->value(QStringLiteral(
        "SELECT total(CASE WHEN Type=2 THEN Amount WHEN Type=3 THEN -Amount ELSE 0 END) FROM tblTransactions "
        "WHERE AccountID=? AND SpID<=0 AND InformationOnly=0"), {cash[0][0]}).toDouble();
    // Adding many doubles leaves small rounding errors, so the two may differ by up to half a
    // penny.
    EXPECT_NEAR(cash[0][2].toDouble(), cash[0][1].toDouble() + moves, 0.005);

    // Split lines add up to their parent; parents carry category -2 and SpID -1 or lines of the loan run.
    const auto parents = db->rows(QStringLiteral(
        "SELECT p.TransactionID, p.Amount, total(c.Amount) FROM tblTransactions p JOIN tblTransactions c "
        "ON c.SpID=p.TransactionID GROUP BY p.TransactionID, p.Amount"));
    // The join only returns parents that have lines, so without this minimum the loop could pass
    // with nothing to compare.
    EXPECT_GE(parents.size(), 12);
    for (const auto& p : parents)
        EXPECT_NEAR(p[1].toDouble(), p[2].toDouble(), 0.005) << p[0].toInt();
}

TEST_F(SampleTest, StagedSampleOpensThroughTheDataAccessObject)
{
    const QString staged = qm::test::stageDir() + QStringLiteral("/sample.mdb");
    ASSERT_TRUE(QFile::exists(staged));
    // The test works on a copy in its own folder, so that opening it cannot change the staged file
    // for other tests.
    ASSERT_TRUE(QFile::copy(staged, path(QStringLiteral("copy.mdb"))));
    QFile f(path(QStringLiteral("copy.mdb")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A plain SQLite file begins with this text. SQLCipher leaves no such header in an encrypted
    // file, so finding it would mean that the sample was written without a key.
    EXPECT_FALSE(f.read(16).startsWith("SQLite format 3"));
    // The file is released before the data access object opens it.
    f.close();

    clsADOAccess access;
    // The file name and its folder are passed separately, the folder with its closing slash.
    // Connect and RunCommand are both expected to return 0.
    ASSERT_EQ(access.Connect(QStringLiteral("copy.mdb"), folder() + QLatin1Char('/'), false, QString(),
                             qm::dataFilePassword()), 0);
    ASSERT_EQ(access.RunCommand(QStringLiteral("SELECT Version FROM System")), 0);
    // Only the leading 2 is checked, so the rest of the version may change without touching the
    // test.
    EXPECT_TRUE(access.RecordSet()->Fields(QStringLiteral("Version")).toString().startsWith(QLatin1Char('2')));
    ASSERT_EQ(access.RunCommand(QStringLiteral("SELECT PropertyName FROM tblProperties ORDER BY PropertyName")), 0);
    EXPECT_EQ(access.RecordSet()->RecordCount(), 3);
    access.Disconnect();
}

// What a new user judges the program by: the shipped sample holds its figures the way the program stores and
// works them out, so that opening a holding and pressing Update changes nothing.
class StagedSample : public qm::test::QmTest {
protected:
    // Copies the staged sample into the test's folder and opens the copy, so the figures checked
    // are those of the staged file and not of one written for the test.
    void SetUp() override
    {
        QmTest::SetUp();
        const QString staged = qm::test::stageDir() + QStringLiteral("/sample.mdb");
        ASSERT_TRUE(QFile::exists(staged));
        ASSERT_TRUE(QFile::copy(staged, path(QStringLiteral("sample.mdb"))));
        db = std::make_unique<RawDb>(path(QStringLiteral("sample.mdb")), qm::dataFilePassword());
        ASSERT_TRUE(db->isOpen()) << db->error().toStdString();
    }
    std::unique_ptr<RawDb> db;
};

TEST_F(StagedSample, RatesAreFractionsAndEstimatesAreTheSumOfTheirParts)
{
    // Both tables have the same rate, income and cost columns, so one query serves for both.
    for (const char* table : {"tblProperties", "tblAssets"}) {
        SCOPED_TRACE(table);
        // total() turns a NULL part into 0.0, where a plain sum of columns would become NULL as a
        // whole. It is an aggregate, so GROUP BY rowid is needed to keep one result row per
        // holding.
        const auto rows = db->rows(QStringLiteral(
            "SELECT AgencySaleFee, CapitalAppreciation, IncomeAppreciation, EstimatedIncome, "
            "total(RentalIncome) + total(DividendIncome) + total(InterestIncome) + total(OtherIncome), EstimatedCosts, "
            "total(ServiceExpense) + total(RepairExpense) + total(LegalAdminExpense) + total(OtherExpense) FROM %1 GROUP BY rowid")
                                       .arg(QLatin1String(table)));
        // A misspelt column would give an empty list and an idle loop, so an empty result stops
        // the test and shows the SQL error.
        ASSERT_FALSE(rows.isEmpty()) << db->error().toStdString();
        for (const auto& r : rows) {
            // 3 % is stored as 0.03: the forms show the fraction times 100.
            for (int c = 0; c < 3; ++c) {
                // The upper bound catches a rate stored as a percentage: 3 fails, 0.03 passes.
                EXPECT_GE(r[c].toDouble(), 0.0) << c;
                EXPECT_LT(r[c].toDouble(), 0.25) << c;
            }
            EXPECT_NEAR(r[3].toDouble(), r[4].toDouble(), 0.005) << "yearly income";
            EXPECT_NEAR(r[5].toDouble(), r[6].toDouble(), 0.005) << "yearly costs";
        }
    }
    // The range above also admits rates of 0, so this pins down one real figure: the highest
    // appreciation among the properties is 0.03.
    EXPECT_DOUBLE_EQ(db->value(QStringLiteral("SELECT max(CapitalAppreciation) FROM tblProperties WHERE CapitalAppreciation>0")).toDouble(),
                     0.03);
}

// The mortgage was entered a year ago as a running loan: its payment is its balance then over the months
// left of its term, the payments since follow from it, and the scheduled payment counts down from it.
TEST_F(StagedSample, TheMortgageAgreesWithItsPaymentsAndSchedule)
{
    const auto loans = db->rows(QStringLiteral("SELECT TransactionAccountID, Term, StartDate, CurrentPaymentTerm, CurrentPaymentBasis, "
                                               "InterestRate, AmountOutstanding, OpeningBalance FROM tblLoans"));
    ASSERT_EQ(loans.size(), 1);
    const auto& loan = loans[0];
    const QVariant account = loan[0];
    // term is the number of months left when the payment was fixed, and basis the balance at that
    // time. The yearly interest rate is divided by 12 because the payments are monthly.
    const int term = loan[3].toInt();
    const double basis = loan[4].toDouble(), rate = loan[5].toDouble() / 12, owed = loan[6].toDouble();
    EXPECT_EQ(loan[7].toDouble(), 0.0) << "the program keeps no opening balance on a loan";

    // The opening valuation is the basis, on the day the loan was entered, with the months then left.
    const auto first = db->rows(QStringLiteral("SELECT Amount, TransactionDate FROM tblTransactions WHERE AccountID=? AND Type=6 "
                                               "ORDER BY TransactionDate LIMIT 1"),
                                {account});
    ASSERT_EQ(first.size(), 1);
    // The query sorts by date ascending, so this is the oldest valuation, whereas the balance owed
    // follows the newest.
    EXPECT_DOUBLE_EQ(first[0][0].toDouble(), basis);
    const QDate start = qm::oleDateToDate(loan[2].toDouble()), entered = qm::oleDateToDate(first[0][1].toDouble());
    // Months are counted by calendar month, without regard to the day. A loan started in November
    // 2020 and entered in March 2025 has run 5 * 12 + 3 - 11 = 52 months, so a term of 300 leaves
    // 248.
    EXPECT_EQ(term, loan[1].toInt() - ((entered.year() - start.year()) * 12 + entered.month() - start.month()));

    // This is the level payment that clears the basis in term months, rounded to pence. For
    // example, 1000 at 12 % a year over 12 months gives 1000 * 0.01 / (1 - 1.01^-12) = 88.849,
    // stored as 88.85. The rate must not be 0, as the formula would then divide zero by zero.
    const double payment = std::round(basis * rate / (1 - std::pow(1 + rate, -term)) * 100) / 100;
    // Subcategory 292 picks out the line that carries the capital, so each row holds the whole
    // payment and the part of it that reduces the loan. Splits on this account without such a line
    // are left out.
    const auto payments = db->rows(QStringLiteral("SELECT p.Amount, total(c.Amount) FROM tblTransactions p JOIN tblTransactions c "
                                                  "ON c.SpID=p.TransactionID AND c.SubcategoryID=292 WHERE p.AccountID=? "
                                                  "GROUP BY p.TransactionID, p.Amount"),
                                  {account});
    // At least a year of monthly payments is required, which also keeps the loop below from
    // running empty.
    ASSERT_GE(payments.size(), 12);
    double repaid = 0;
    // Stored as the loan-payment run stores them: the interest rounded to pence and the capital the rest, so
    // each whole payment is the lender's to the penny.
    for (const auto& p : payments) {
        EXPECT_NEAR(p[0].toDouble(), payment, 0.0001);
        // Only the capital is added up, since the interest part of a payment does not lower the
        // balance.
        repaid += p[1].toDouble();
    }
    EXPECT_NEAR(basis - repaid, owed, 0.005) << "the balance is the basis less the capital repaid since";

    const auto item = db->rows(QStringLiteral("SELECT Amount, RemainingInstances, Invoice FROM tblScheduledItems WHERE Type=9 AND AccountID=?"),
                               {account});
    // The loan must have exactly one scheduled payment, as a second one would charge it twice.
    ASSERT_EQ(item.size(), 1);
    EXPECT_DOUBLE_EQ(item[0][0].toDouble(), payment);
    // Both figures count from the day the loan was entered, so each payment made since takes one
    // off: with 248 months left then and 12 payments made, 236 remain.
    EXPECT_EQ(item[0][1].toInt(), term - int(payments.size()));
    // A null and an empty string compare equal in Qt, so either passes, but a single space does
    // not.
    EXPECT_EQ(item[0][2].toString(), QString()) << "no blank stands in for a reference";
}

} // namespace
