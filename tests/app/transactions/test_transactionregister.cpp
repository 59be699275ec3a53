// The register's listing without widgets: the query with its filters, the rows, the totals and the balance.
#include "transactionsfixture.h"

#include "transactions/transactionregister.h"

using namespace qm::transactions;
using namespace qm::transactions::test;

namespace {

// Checks the register's listing against rows stored in a database and, apart from any widget, the
// query builder and the date window arithmetic. The fixture builds a TransactionRegister on the
// database its base class prepares, so the base SetUp has to run first. A typical test stores
// rows, sets filters, calls Load and then reads the totals, the balance and the model's cells.
// Filters take effect at the next Load, and they stay set on the register between loads. The last
// two tests need no fixture and call free functions directly.
class RegisterTest : public TransactionsTest {
protected:
    void SetUp() override
    {
        TransactionsTest::SetUp();
        listing = std::make_unique<TransactionRegister>(&db);
    }
    // Reads the display text of one column from top to bottom. It counts with transactionCount()
    // and not rowCount(), because an empty listing still has one row in the model that holds no
    // transaction.
    QStringList column(int col)
    {
        QStringList out;
        auto* m = listing->model();
        for (int r = 0; r < m->transactionCount(); ++r)
            out << m->data(m->index(r, col)).toString();
        return out;
    }
    std::unique_ptr<TransactionRegister> listing;
};

TEST_F(RegisterTest, TotalsAndBalanceCountTheOpeningBalanceAndLeaveValuationsOutUnlessSpecial)
{
    row(kPropertyAccount, 2, 500, QDate(2025, 3, 1));
    row(kPropertyAccount, 3, 120.40, QDate(2025, 3, 2));
    // Type 6 with category 435 is a valuation: it states what the holding is worth and moves no
    // money, so the first Load lists two rows and not three.
    row(kPropertyAccount, 6, 250000, QDate(2025, 3, 3), 435);
    row(kAssetAccount, 2, 77, QDate(2025, 3, 3)); // another account

    listing->Load(kPropertyAccount, "TransactionDate", true);
    EXPECT_EQ(listing->model()->transactionCount(), 2);
    EXPECT_DOUBLE_EQ(listing->totalIn(), 500);
    EXPECT_DOUBLE_EQ(listing->totalOut(), 120.40);
    // The holding opens at 1,000, so 1000 + 500 - 120.40 = 1379.60. The comparison allows for
    // rounding in the binary fractions.
    EXPECT_NEAR(listing->balance(), 1379.60, 1e-9);
    EXPECT_EQ(listing->displayedCurrency(), 24);
    EXPECT_EQ(column(TransactionListModel::ColIn), QStringList({"500.00", ""}));
    EXPECT_EQ(column(TransactionListModel::ColOut), QStringList({"", "120.40"}));

    // The filter alone changes nothing that is already loaded; the second Load brings in the
    // valuation, which sorts last by date.
    listing->filters().special = true;
    listing->Load(kPropertyAccount, "TransactionDate", true);
    EXPECT_EQ(column(TransactionListModel::ColIn), QStringList({"500.00", "", "250,000.00"}));
    EXPECT_EQ(column(TransactionListModel::ColCategory).last(), "Valuation change[special]");
}

TEST_F(RegisterTest, ANegativeValuationIsListedOutAndLowersTheOutTotal)
{
    listing->filters().special = true;
    row(kPropertyAccount, 6, -2000, QDate(2025, 3, 3), 435);
    listing->Load(kPropertyAccount, "", false);
    EXPECT_EQ(column(TransactionListModel::ColOut), QStringList({"-2,000.00"}));
    EXPECT_DOUBLE_EQ(listing->totalOut(), -2000);
    // Out amounts are subtracted, so a negative one raises the balance: 1000 - (-2000) = 3000.
    EXPECT_DOUBLE_EQ(listing->balance(), 3000);
}

TEST_F(RegisterTest, FiltersAndTheDateWindow)
{
    // The amounts are powers of two, so a sum can come from only one set of rows: 39 is 1 + 2 + 4
    // + 32 and nothing else. A new row here should take the next power, 64.
    row(kPropertyAccount, 2, 1, QDate(2025, 1, 10));
    row(kPropertyAccount, 3, 2, QDate(2025, 2, 10));
    row(kPropertyAccount, 3, 4, QDate(2025, 3, 10), 3, 0, "UnConfirmed", {1});
    row(kPropertyAccount, 4, 8, QDate(2025, 4, 10), 414);
    row(kPropertyAccount, 6, 16, QDate(2025, 5, 10), 435);
    row(kPropertyAccount, 9, 32, QDate(2025, 6, 10));

    struct Case {
        const char* name;
        std::function<void(RegisterFilters&)> set;
        double sum; // in plus out of what is listed
    };
    // The rows of 8 (type 4) and 16 (type 6) appear only under "special", which lists all six and
    // gives 63. The type 9 row of 32 is neither money in nor money out, so it survives both being
    // switched off. The "from" and "to" cases both keep the row of 2 dated on the boundary day, so
    // the window includes both ends.
    const Case cases[] = {
        {"defaults", [](RegisterFilters&) {}, 1 + 2 + 4 + 32},
        {"special", [](RegisterFilters& f) { f.special = true; }, 63},
        {"no unconfirmed", [](RegisterFilters& f) { f.unconfirmed = false; }, 1 + 2 + 32},
        {"neither in nor out", [](RegisterFilters& f) { f.moneyIn = f.moneyOut = false; }, 32},
        {"from", [](RegisterFilters& f) { f.from = QDateTime(QDate(2025, 2, 10), QTime()); }, 2 + 4 + 32},
        {"to", [](RegisterFilters& f) { f.to = QDateTime(QDate(2025, 2, 10), QTime()); }, 1 + 2},
    };
    for (const Case& c : cases) {
        // Starting from default filters keeps one case's setting from leaking into the next.
        listing->filters() = RegisterFilters();
        c.set(listing->filters());
        listing->Load(kPropertyAccount, "", false);
        EXPECT_DOUBLE_EQ(listing->totalIn() + listing->totalOut(), c.sum) << c.name;
    }
}

TEST_F(RegisterTest, SplitParentsShowOnceAndEveryAccountIsListedWithoutOne)
{
    // A split parent carries category -2 and SpID -1, and its parts carry the parent's id in SpID.
    // Only the parent is listed, so the out total is 300 and not 600.
    const int parent = row(kPropertyAccount, 3, 300, QDate(2025, 3, 1), -2, -1);
    row(kPropertyAccount, 3, 100, QDate(2025, 3, 1), 3, parent);
    row(kPropertyAccount, 3, 200, QDate(2025, 3, 1), 3, parent);
    row(kAssetAccount, 2, 50, QDate(2025, 3, 2));
    listing->Load(kPropertyAccount, "TransactionDate", true);
    EXPECT_EQ(column(TransactionListModel::ColCategory), QStringList({"Multiple categories..."}));
    EXPECT_EQ(column(TransactionListModel::ColRef), QStringList({QString::number(parent)}));
    EXPECT_DOUBLE_EQ(listing->totalOut(), 300);

    // Without one, every account's rows are listed and add up in the home currency, each holding's opening
    // balance included.
    exec("UPDATE tblAssets SET Currency=14 WHERE TransactionAccountID=?", {kAssetAccount});
    // The converter doubles currency 14 and leaves the others as they are, so the asset's 50 must
    // arrive in the total as 100.
    listing->setHomeCurrency(24, [](double amount, int currency) { return currency == 14 ? amount * 2 : amount; });
    // Account 0 stands for no particular account. The count of 2 is the split parent and the
    // asset's row; the parts stay hidden here too.
    listing->Load(0, "TransactionDate", true);
    EXPECT_EQ(listing->model()->transactionCount(), 2);
    EXPECT_DOUBLE_EQ(listing->totalIn(), 100) << "the asset's 50 in its own currency";
    EXPECT_DOUBLE_EQ(listing->totalOut(), 300);
    EXPECT_DOUBLE_EQ(listing->openingBalance(), 1000 + 200);
    EXPECT_EQ(listing->displayedCurrency(), 24);

    // An account no holding owns keeps the currency shown before.
    listing->Load(kOrphanAccount, "", false);
    EXPECT_DOUBLE_EQ(listing->openingBalance(), 0);
    EXPECT_EQ(listing->displayedCurrency(), 24) << "an account without owner keeps the currency";
}

TEST_F(RegisterTest, AnEmptyWindowKeepsOneShadedRowAndTheOpeningBalance)
{
    listing->Load(kPropertyAccount, "", false);
    EXPECT_TRUE(listing->isEmpty());
    // The model never reports zero rows here, so code that needs to know whether there are
    // transactions must ask isEmpty() or transactionCount().
    EXPECT_EQ(listing->model()->rowCount(), 1);
    EXPECT_DOUBLE_EQ(listing->balance(), 1000);
    EXPECT_TRUE(listing->model()->data(listing->model()->index(0, 3), Qt::BackgroundRole).isValid());
}

TEST_F(RegisterTest, StatusPictureTakesTheFirstMatch)
{
    // The statuses overlap on purpose: each row drops the strongest one of the row before, which
    // shows the order flagged, unconfirmed, information only.
    row(kPropertyAccount, 2, 1, QDate(2025, 1, 1), 3, 0, "Flagged, UnConfirmed, InformationOnly", {1, 1, 1});
    row(kPropertyAccount, 2, 1, QDate(2025, 1, 2), 3, 0, "UnConfirmed, InformationOnly", {1, 1});
    row(kPropertyAccount, 2, 1, QDate(2025, 1, 3), 3, 0, "InformationOnly", {1});
    row(kPropertyAccount, 2, 1, QDate(2025, 1, 4));
    listing->Load(kPropertyAccount, "TransactionDate", true);
    QStringList keys;
    for (int r = 0; r < 4; ++r)
        keys << listing->model()->data(listing->model()->index(r, 1), TransactionListModel::StatusKeyRole).toString();
    EXPECT_EQ(keys, QStringList({"FLAGGED", "TOBECONFIRMED", "INFO", ""}));
    // Every row is listed; the three kept for information only count in no total.
    EXPECT_DOUBLE_EQ(listing->totalIn(), 1);
    EXPECT_DOUBLE_EQ(listing->balance(), 1001) << "the opening 1,000 and the one row that moved money";
}

// A sort column cannot be bound as a parameter, so it is matched against known names, and an
// unknown one yields a query without ORDER BY. The account and the start date travel as the two
// bound values.
TEST(RegisterQueryTest, SortOrdersComeFromAFixedListAndValuesAreBound)
{
    RegisterFilters f;
    f.from = QDateTime(QDate(2025, 1, 1), QTime());
    const RegisterQuery byCategory = BuildRegisterQuery(5, f, "tblTransactions.CategoryID", false);
    EXPECT_TRUE(byCategory.sql.endsWith(" ORDER BY tblTransactions.CategoryID DESC"));
    EXPECT_EQ(byCategory.params.size(), 2);
    EXPECT_FALSE(BuildRegisterQuery(5, f, "Amount; DROP TABLE tblTransactions", true).sql.contains("ORDER BY"));
}

TEST(DateWindowTest, CalendarSteps)
{
    // The 31st is chosen because February has no such day: one month forward ends on 28 February.
    // Step 0 is today at midnight, 1 a week, 2 a month, 3 six months and 4 a year, with the flag
    // choosing forward or back; 5 gives an invalid date.
    qm::Clock::setNow(QDateTime(QDate(2026, 1, 31), QTime(9, 0)));
    EXPECT_EQ(DateWindowDate(2, true).date(), QDate(2026, 2, 28));
    EXPECT_EQ(DateWindowDate(0, false), QDateTime(QDate(2026, 1, 31), QTime(0, 0)));
    EXPECT_EQ(DateWindowDate(1, false).date(), QDate(2026, 1, 24));
    EXPECT_EQ(DateWindowDate(3, false).date(), QDate(2025, 7, 31));
    EXPECT_EQ(DateWindowDate(4, true).date(), QDate(2027, 1, 31));
    EXPECT_FALSE(DateWindowDate(5, true).isValid());
    // The set time outlives this test, so it is given back for the tests that run after it.
    qm::Clock::reset();
}

} // namespace
