// What the category reports share, without their screen: the named date ranges, the account objects of a
// scope and their currencies, the scope's accounts, and the category spend model with its rows and CSV lines.
#include "qmdatatest.h"

#include "categorymodel.h"
#include "dateranges.h"
#include "reportcontrol.h"
#include "reportrowmodel.h"
#include "reportscope.h"
#include "taccount.h"

#include "clsexchangerates.h"
#include "convert/csvfile.h"
#include "oledate.h"

#include <QFile>

namespace qm::reports::test {
namespace {

// ---- Named date ranges

using DateRangeTest = qm::test::QmTest;

// Each row of the table sets the clock to its day, asks for one named range and compares both
// ends. A range is worked out from the clock, the name and the day and month of the tax year's
// start, and the function returns true only for a name it knows.
TEST_F(DateRangeTest, PresetsAsOfTodayWithTheTaxYearStartsDayAndMonth)
{
    // With a start of 6 April, 5 April 2004 still belongs to the year begun on 6 April 2003, so
    // "Last tax year" on that day gives 2002 to 2003. One day later "Current tax year" already
    // runs from 6 April 2004.
    const QDate taxStart(2000, 4, 6);
    // A default QDate is invalid, which is how a range says that it has no bound on that side.
    const QDate open;
    // The rows near a month's end pin the clamping: one month back from 31 March 2004 is 29
    // February, and six months on from 31 August 2004 is 28 February 2005. The "Last" ranges
    // counted in weeks or months end today, while "Last year" is the whole calendar year before.
    const struct {
        QDate today;
        const char* name;
        QDate from;
        QDate to;
    } cases[] = {
        {{2004, 3, 1}, "Current tax year", {2003, 4, 6}, {2004, 4, 5}},
        {{2004, 3, 1}, "Last tax year", {2002, 4, 6}, {2003, 4, 5}},
        {{2004, 4, 6}, "Current tax year", {2004, 4, 6}, {2005, 4, 5}},
        {{2004, 6, 1}, "Current tax year", {2004, 4, 6}, {2005, 4, 5}},
        {{2004, 4, 5}, "Last tax year", {2002, 4, 6}, {2003, 4, 5}},
        {{2004, 3, 31}, "Last month", {2004, 2, 29}, {2004, 3, 31}},
        {{2004, 7, 15}, "Last year", {2003, 1, 1}, {2003, 12, 31}},
        {{2004, 1, 1}, "Last year", {2003, 1, 1}, {2003, 12, 31}},
        {{2004, 3, 10}, "Last week", {2004, 3, 3}, {2004, 3, 10}},
        {{2004, 8, 31}, "Last six months", {2004, 2, 29}, {2004, 8, 31}},
        {{2004, 2, 29}, "Last twelve months", {2003, 2, 28}, {2004, 2, 29}},
        {{2004, 7, 15}, "Year to date", {2004, 1, 1}, {2004, 7, 15}},
        {{2004, 7, 15}, "All to today", open, {2004, 7, 15}},
        {{2004, 7, 15}, "Next week", {2004, 7, 15}, {2004, 7, 22}},
        {{2004, 1, 31}, "Next month", {2004, 1, 31}, {2004, 2, 29}},
        {{2004, 8, 31}, "Next 6 months", {2004, 8, 31}, {2005, 2, 28}},
        {{2004, 2, 29}, "Next year", {2004, 2, 29}, {2005, 2, 28}},
        {{2004, 7, 15}, "No date restriction", open, open},
        {{2004, 7, 15}, "Custom...", {2004, 7, 15}, open},
    };
    for (const auto& c : cases) {
        setNow(QDateTime(c.today, QTime(14, 30)));
        // Both ends start as valid dates, so a range with an open side passes only if the function
        // clears that date instead of leaving it as it was.
        QDate from(1990, 1, 1);
        QDate to(1990, 1, 2);
        EXPECT_TRUE(GetDateRange(QString::fromLatin1(c.name), taxStart, from, to)) << c.name;
        EXPECT_EQ(from, c.from) << c.name << " on " << c.today.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(to, c.to) << c.name << " on " << c.today.toString(Qt::ISODate).toStdString();
        // The year stored with the setting makes no difference.
        QDate from2, to2;
        GetDateRange(QString::fromLatin1(c.name), QDate(1987, 4, 6), from2, to2);
        EXPECT_EQ(from2, from) << c.name;
        EXPECT_EQ(to2, to) << c.name;
    }
    // The table above uses 15 different names, one for each entry of the list. A preset added to
    // the list needs a row there as well as a new count here.
    EXPECT_EQ(DateRangeNames().size(), 15);

    // Names not in the table, compared exactly, change nothing.
    for (const char* name : {"bogus", "", "last month", "Last Month "}) {
        // One end starts valid and the other invalid, so a date wrongly set and a date wrongly
        // cleared would both be noticed.
        QDate from(1990, 1, 1);
        QDate to;
        EXPECT_FALSE(GetDateRange(QString::fromLatin1(name), taxStart, from, to)) << name;
        EXPECT_EQ(from, QDate(1990, 1, 1));
        EXPECT_FALSE(to.isValid());
    }
}

// In a year without 29 February the tax year starts on the 28th, and it ends on the day before the
// next start. The year that begins on 28 February 2005 therefore ends on 27 February 2006, and the
// one that begins on 29 February 2004 ends on 27 February 2005.
TEST_F(DateRangeTest, ATaxYearStartingOnTheTwentyNinthOfFebruary)
{
    const QDate leapStart(2000, 2, 29);
    QDate from, to;
    setNow(QDateTime(QDate(2005, 3, 1), QTime(9, 0)));
    GetDateRange(QStringLiteral("Current tax year"), leapStart, from, to);
    EXPECT_EQ(from, QDate(2005, 2, 28));
    EXPECT_EQ(to, QDate(2006, 2, 27));
    GetDateRange(QStringLiteral("Last tax year"), leapStart, from, to);
    EXPECT_EQ(from, QDate(2004, 2, 29));
    EXPECT_EQ(to, QDate(2005, 2, 27));
    // The last day of the year begun on 29 February 2004: it still counts as current, and the
    // range is the same one that was "Last tax year" two days later.
    setNow(QDateTime(QDate(2005, 2, 27), QTime(9, 0)));
    GetDateRange(QStringLiteral("Current tax year"), leapStart, from, to);
    EXPECT_EQ(from, QDate(2004, 2, 29));
    EXPECT_EQ(to, QDate(2005, 2, 27));
}

// ---- A small data file: owners, holdings, loans, a portfolio, categories and transactions

constexpr int kPounds = 24;
// The INSERT statements of the fixture write both currencies as plain numbers, 24 and 68, so these
// constants and that SQL must change together.
constexpr int kDollars = 68;

// Fills a data file with fixed holdings for the scope and spend tests. A test adds its own
// transactions with add(), sets `accounts` to the accounts in scope, and gets categories from
// category() that read both through pointers.
class CategoryDataTest : public qm::test::QmDataTest {
protected:
    void SetUp() override
    {
        QmDataTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be asked for
        // here before the database is used.
        if (HasFatalFailure())
            return;
        exec("INSERT INTO tblContacts (ContactID, DisplayName) VALUES (1, 'Alice'), (2, 'Bob')");
        // Elm Cottage (account 100, Alice's) with two loans; Oak Flat (200, Bob's) with one; Alice's shares in
        // dollars (300); a loan of the portfolio (500) whose currency was never set.
        exec("INSERT INTO tblProperties (PropertyID, PropertyName, TransactionAccountID, Currency, OwnerID) VALUES "
             "(1, 'Elm Cottage', 100, 24, 1), (2, 'Oak Flat', 200, 24, 2)");
        exec("INSERT INTO tblAssets (AssetID, AssetName, TransactionAccountID, Currency, OwnerID) VALUES (1, 'Shares', 300, 68, 1)");
        // A loan names its holder in one of the three id columns and has 0 in the others. Loan 4
        // hangs on the portfolio alone, so no owner can be found for it through a property or
        // asset.
        exec("INSERT INTO tblLoans (LoanID, TransactionAccountID, PropertyID, AssetID, PortfolioID, Currency) VALUES "
             "(1, 110, 1, 0, 0, 24), (2, 120, 1, 0, 0, 24), (3, 210, 2, 0, 0, 24), (4, 500, 0, 0, 7, NULL)");
        exec("INSERT INTO tblPortfolioList (PortfolioID, PortfolioName) VALUES (7, 'Lettings'), (8, 'Empty')");
        exec("INSERT INTO tblPortfolioContents (PortfolioID, PropertyID, AssetID, LoanID) VALUES (7, 1, 0, 0), (7, 2, 0, 0), "
             "(7, 0, 0, 4)");
        // TaxDeductable is -1 for yes and 0 for no. Plumbing and Roofing differ in it below, which
        // is what the tax-related filter is tested on.
        exec("INSERT INTO tblCategory (CategoryID, Display, CategoryType, TaxDeductable) VALUES (900, 'Repairs', 3, -1), "
             "(901, 'Refunds', 3, 0), (902, 'Split A', 3, 0), (903, 'Split B', 3, 0)");
        exec("INSERT INTO tblSubcategory (SubcategoryID, CategoryID, Display, TaxDeductable) VALUES (950, 900, 'Plumbing', -1), "
             "(951, 900, 'Roofing', 0)");
        rates.setWrkConn(&db);
        rates.LoadExchangeRates();
        rates.setHomeCurrency(kPounds);
        // Half a pound to the dollar.
        rates.SetDollarRate(kPounds, 0.5);
    }
    // The ASSERT ends only this helper: the test is marked as failed, but its caller goes on with
    // the next statement.
    void exec(const char* sql, const QVariantList& params = {})
    {
        ASSERT_EQ(db.RunCommand(QString::fromUtf8(sql), params), 0) << sql;
    }
    // Adds one transaction of type 3 and returns its id, which a split's parts need as their
    // `spId`. An `spId` of -1 marks the parent of a split and 0 a plain transaction. `timeOfDay`
    // is a fraction of a day added to the date, so 0.6 means 14:24.
    int add(int account, int category, int subcategory, double amount, double vat, const QDate& date = QDate(2004, 5, 1),
            int spId = 0, double timeOfDay = 0)
    {
        db.RunCommand(QStringLiteral("INSERT INTO tblTransactions (AccountID, Type, Amount, VAT, TransactionDate, CategoryID, "
                                     "SubcategoryID, SpID) VALUES (?, 3, ?, ?, ?, ?, ?, ?)"),
                      {account, amount, vat, qm::toOleDate(date) + timeOfDay, category, subcategory, spId});
        // The highest id is that of the row just added, as long as ids rise with each insert and
        // nothing else writes to the file.
        db.RunCommand(QStringLiteral("SELECT MAX(TransactionID) FROM tblTransactions"));
        return db.RecordSet()->Fields(0).toInt();
    }
    // The category holds addresses of the fixture's members, not copies, so a later change to
    // `accounts` or `rates` reaches it. Its dates are left unset, which means no bounds until a
    // test sets them.
    clsCategory category(int id, const QString& name)
    {
        clsCategory c;
        c.CategoryID = id;
        c.CategoryName = name;
        c.BaseCurrency = kPounds;
        c.ExRate = &rates;
        c.db = &db;
        c.TAccountList = &accounts;
        return c;
    }

    clsExchangeRates rates;
    AccountList accounts;
};

// The result has one entry for each id asked for, in the same order, even for an account nobody
// holds (999) or the id 0. Those get an empty type, id 0 and currency -1, so positions in the two
// lists stay matched.
TEST_F(CategoryDataTest, AccountObjectsCarryTheirOwnerAndItsCurrency)
{
    accounts = MakeAccountCollection(db, {100, 300, 110, 500, 999, 0});
    ASSERT_EQ(accounts.size(), 6);
    const struct {
        const char* type;
        int id;
        int currency;
    } expected[] = {{"PROP", 1, kPounds}, {"ASSE", 1, kDollars}, {"LOAN", 1, kPounds},
                    {"LOAN", 4, -1}, // a currency never set
                    {"", 0, -1},     // nobody's account counts nowhere, never with the account before it
                    {"", 0, -1}};
    for (int i = 0; i < accounts.size(); ++i) {
        EXPECT_EQ(accounts[i].HostType, QLatin1String(expected[i].type)) << i;
        EXPECT_EQ(accounts[i].HostID, expected[i].id) << i;
        EXPECT_EQ(accounts[i].CurrencyID, expected[i].currency) << i;
    }
    EXPECT_EQ(accounts[0].TAccountID, 100);
    EXPECT_EQ(FindAccountCurrency(accounts, 300), kDollars);
    EXPECT_EQ(FindAccountCurrency(accounts, 12345), -1);
    // Two records of one account: the first one's currency.
    AccountList twice{{QStringLiteral("PROP"), 1, 5, 40}, {QStringLiteral("ASSE"), 2, 9, 40}};
    // The two lookups have to agree: both the search and the map keep the first record's 5 for
    // account 40, not the later 9.
    EXPECT_EQ(FindAccountCurrency(twice, 40), 5);
    EXPECT_EQ(AccountCurrencies(twice).value(40), 5);
    twice.clear();
    EXPECT_EQ(FindAccountCurrency(twice, 40), -1);
}

// A scope chooses accounts in one of three ways: everything or one owner, a single holding, or a
// portfolio. Each way has its own rule about loans, and the expected lists pin those rules.
TEST_F(CategoryDataTest, TheAccountsOfEachScope)
{
    // Loan accounts 120 and 210 get no transaction. They are therefore missing from the scope of
    // everything, yet still appear below where loans are found through their property.
    for (int account : {100, 110, 200, 300, 500, 999})
        add(account, 900, 0, 10, 0);
    auto accountsOf = [&](const ScopeChoice& choice) {
        QList<int> list;
        ScopeAccounts(db, choice, list);
        return list;
    };
    ScopeChoice everything;
    QList<int> all = accountsOf(everything);
    // Sorted because the order is not part of what is checked here; the holding and portfolio
    // lists below are compared in their exact order.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, QList<int>({100, 110, 200, 300, 500, 999})) << "every account with a transaction, loans too";

    ScopeChoice alice;
    alice.anyOwner = false;
    alice.ownerId = 1;
    QList<int> hers = accountsOf(alice);
    std::sort(hers.begin(), hers.end());
    EXPECT_EQ(hers, QList<int>({100, 300})) << "her property and asset, not their loans";

    ScopeChoice elm;
    elm.optIndex = ScopeHolding;
    elm.holdingAccount = 100;
    EXPECT_EQ(accountsOf(elm), QList<int>({100, 110, 120})) << "the property first, then its two loans";
    elm.holdingAccount = 300;
    EXPECT_EQ(accountsOf(elm), QList<int>({300}));

    ScopeChoice lettings;
    lettings.optIndex = ScopePortfolio;
    lettings.portfolioId = 7;
    // The portfolio's own contents come first (two properties and loan 4's account), followed by
    // the loans of those properties.
    EXPECT_EQ(accountsOf(lettings), QList<int>({100, 200, 500, 110, 120, 210}));
    lettings.anyOwner = false;
    lettings.ownerId = 1;
    // The owner filter drops Oak Flat and with it loan 210, and also account 500, whose loan has
    // no owner.
    EXPECT_EQ(accountsOf(lettings), QList<int>({100, 110, 120}));
    lettings.anyOwner = true;
    lettings.portfolioId = 8;
    EXPECT_TRUE(accountsOf(lettings).isEmpty()) << "a portfolio without contents";

    // A typed owner that is no contact, or a list without a chosen entry, is a failure of the scope.
    ScopeChoice nobody;
    nobody.anyOwner = false;
    EXPECT_THROW(accountsOf(nobody), qm::QmError);
    ScopeChoice noHolding;
    noHolding.optIndex = ScopeHolding;
    EXPECT_THROW(accountsOf(noHolding), qm::QmError);
}

// The category's own money is 150 + 7 = 157 with tax 26.25 + 1 = 27.25. Plumbing has 100 + 200 ×
// 0.5 = 200 with tax 17.5, so the totals are 357 and 44.75. The other three transactions must stay
// out for these sums to hold.
TEST_F(CategoryDataTest, ACategoryWithItsSubcategoriesRowsAndCsvLines)
{
    accounts = MakeAccountCollection(db, {100, 300, 500});
    add(100, 900, 0, 150, 26.25);
    add(100, 900, 950, 100, 17.5);
    add(300, 900, 950, 200, 0);   // $200 on the dollar asset: £100
    add(999, 900, 950, 1000, 0);  // outside the scope
    add(500, 900, 0, 1000, 0);    // a loan without a currency
    add(100, 900, 0, 5000, 0, QDate(2004, 6, 1)); // after the range
    // The time is 14:24 on 31 May, so comparing the stored value with midnight at the start of
    // ToDate would lose this transaction.
    add(100, 900, 0, 7, 1, QDate(2004, 5, 31), 0, 0.6); // late on the last day: counts

    clsCategory repairs = category(900, QStringLiteral("Repairs"));
    repairs.FromDate = QDate(2004, 5, 1);
    repairs.ToDate = QDate(2004, 5, 31);
    repairs.GetSpendData(false);
    ASSERT_EQ(repairs.GetNumSubcategories(), 2);
    EXPECT_EQ(repairs.SubCatCollection[0].SubCategoryName, "Plumbing");
    EXPECT_DOUBLE_EQ(repairs.CategorySpend, 157);
    EXPECT_DOUBLE_EQ(repairs.CategorySpendVAT, 27.25);
    EXPECT_DOUBLE_EQ(repairs.SubCatCollection[0].CategorySpend, 200);
    EXPECT_TRUE(repairs.SubCatCollection[0].DataExists);
    // Roofing has no transactions but keeps its entry; only the flag tells it apart, and the
    // output can then hide it or show it.
    EXPECT_FALSE(repairs.SubCatCollection[1].DataExists);
    EXPECT_DOUBLE_EQ(repairs.TotalSpend, 357);
    EXPECT_DOUBLE_EQ(repairs.TotalSpendVAT, 44.75);
    EXPECT_TRUE(repairs.DataExists);
    // Reading the sums has to leave the database's recordset position where it was, at 0.
    EXPECT_EQ(db.CurrentRecordset(), 0);

    // Only tax-related sub-categories; the money on the category itself still counts.
    repairs.GetSpendData(true);
    // A second call on the same object starts afresh: one sub-category instead of three, and a
    // total of 357 that has not doubled. Roofing, the one dropped, had no money in it.
    EXPECT_EQ(repairs.GetNumSubcategories(), 1);
    EXPECT_DOUBLE_EQ(repairs.TotalSpend, 357);

    // No bounds: the later 5000 counts too.
    repairs.FromDate = QDate();
    repairs.ToDate = QDate();
    repairs.GetSpendData(false);
    // 157 from before plus the 5000 of 1 June.
    EXPECT_DOUBLE_EQ(repairs.CategorySpend, 5157);
}

TEST_F(CategoryDataTest, CsvLinesOfACategoryAndItsSubcategories)
{
    accounts = MakeAccountCollection(db, {100});
    add(100, 900, 0, 150, 26.25);
    add(100, 900, 950, 100, 17.5);
    clsCategory repairs = category(900, QStringLiteral("Repairs"));
    repairs.GetSpendData(false);
    EXPECT_DOUBLE_EQ(repairs.TotalSpend, 250);
    EXPECT_DOUBLE_EQ(repairs.TotalSpendVAT, 43.75);

    // Writes the category to a new file and returns its bytes. The file is read back only after
    // Commit, so the comparison sees what really reached the disk.
    auto written = [&](bool hideUnused, const QString& name) {
        qm::CsvFile csv(path(name));
        EXPECT_TRUE(csv.Open());
        EXPECT_EQ(repairs.ExportToCSV(csv, hideUnused), 0);
        EXPECT_TRUE(csv.Commit());
        QFile f(path(name));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    // Hiding unused rows leaves out Roofing, which has no transactions; the second file has it
    // with zeros. Every field is quoted, numbers too, and lines end in CR LF.
    EXPECT_EQ(written(true, QStringLiteral("hide.csv")), QByteArray("\"Repairs\",\"\",\"150\",\"26.25\"\r\n\"\",\"Plumbing\",\"100\",\"17.5\"\r\n"));
    EXPECT_EQ(written(false, QStringLiteral("all.csv")), QByteArray("\"Repairs\",\"\",\"150\",\"26.25\"\r\n\"\",\"Plumbing\",\"100\",\"17.5\"\r\n"
                                                                    "\"\",\"Roofing\",\"0\",\"0\"\r\n"));
    repairs.CategoryName = QStringLiteral("Say \"hi\"");
    repairs.SubCatCollection[0].SubCategoryName = QStringLiteral("=SUM(A1)");
    // A quote inside a name is doubled, and a name that begins with an equals sign gets an
    // apostrophe in front, so that a spreadsheet takes it as text and not as a formula.
    EXPECT_EQ(written(true, QStringLiteral("quoted.csv")),
              QByteArray("\"Say \"\"hi\"\"\",\"\",\"150\",\"26.25\"\r\n\"\",\"'=SUM(A1)\",\"100\",\"17.5\"\r\n"));

    // A file that fails on the way gives its error number.
    qm::CsvFile broken(path("never.csv"));
    // The file was never opened, so the write fails and the number comes back as the return value.
    EXPECT_EQ(repairs.ExportToCSV(broken, true), qm::kCsvWriteFailed);
}

TEST_F(CategoryDataTest, SplitsRefundsAndCategoriesWithNothing)
{
    accounts = MakeAccountCollection(db, {100});
    // The parent carries the whole 100 under category -2, and its parts of 60 and 40 carry the
    // parent's id. Counting the parent as well would enter the same money twice.
    const int parent = add(100, -2, -1, 100, 0, QDate(2004, 5, 1), -1);
    add(100, 902, 0, 60, 0, QDate(2004, 5, 1), parent);
    add(100, 903, 0, 40, 0, QDate(2004, 5, 1), parent);
    add(100, 901, 0, -50, 0);

    // One sums object is shared by all five categories, and each must still end up with only its
    // own money.
    const auto sums = std::make_shared<CategorySpendSums>();
    QList<clsCategory> cats{category(902, QStringLiteral("Split A")), category(903, QStringLiteral("Split B")),
                            category(901, QStringLiteral("Refunds")), category(-2, QStringLiteral("Parents")),
                            category(18, QStringLiteral("Other income"))};
    // The loop takes references because the sums are stored in the category itself; a copy would
    // lose them.
    for (clsCategory& c : cats) {
        c.Sums = sums;
        c.GetSpendData(false);
    }
    EXPECT_DOUBLE_EQ(cats[0].TotalSpend, 60);
    EXPECT_DOUBLE_EQ(cats[1].TotalSpend, 40);
    EXPECT_DOUBLE_EQ(cats[3].TotalSpend, 0) << "the split's parent counts nowhere";
    // Refunds alone still show: their amount enters every total.
    EXPECT_DOUBLE_EQ(cats[2].TotalSpend, -50);
    EXPECT_TRUE(cats[2].DataExists);
    EXPECT_FALSE(cats[4].DataExists);
    EXPECT_EQ(cats[4].TotalSpend, 0);

    ReportRowModel list;
    list.AddColumn(QStringLiteral("TITLE"), QStringLiteral("Category"), 2500);
    list.AddColumn(QStringLiteral("ITEM"), QStringLiteral("Item"), 2600);
    list.AddColumn(QStringLiteral("VALUE"), QStringLiteral("Value"), 1800);
    list.AddColumn(QStringLiteral("VAT"), QStringLiteral("VAT"), 1400);
    long counter = 0;
    cats[2].OutputToListView(list, counter, true);
    cats[4].OutputToListView(list, counter, true);
    // The hidden category added neither a title nor a spacer. The counter numbers the spacers and
    // is passed on from call to call, which keeps their keys unique within one list.
    ASSERT_EQ(list.Keys(), QStringList({"BLANK1", "CATTITLE901"}));
    EXPECT_EQ(list.Text(1, "VALUE"), QStringLiteral("-£50.00"));
    EXPECT_EQ(list.Text(1, "VAT"), QStringLiteral("£0.00"));
    EXPECT_FALSE(list.Bold(1, "TITLE"));
    EXPECT_EQ(list.Colour(1, "TITLE"), QColor(0, 0, 255));
    // Not hiding: the category with nothing, its title without amounts.
    cats[4].OutputToListView(list, counter, false);
    // Row 2 is the new spacer and row 3 the title. Its amount is a single space, not an empty text
    // and not £0.00.
    EXPECT_EQ(list.Text(3, "TITLE"), "Other income");
    EXPECT_EQ(list.Text(3, "VALUE"), " ");
}

// Joining the plain ids would give 412 both for category 4 with sub-category 12 and for category
// 41 with sub-category 2, so the key needs something that keeps the two ids apart.
TEST(CategoryRows, SubcategoryKeysStayUniqueAndTheByCategoryFormIsBold)
{
    ReportRowModel list;
    for (const char* key : {"TITLE", "ITEM", "VALUE", "VAT"})
        list.AddColumn(QString::fromLatin1(key), QString::fromLatin1(key), 1000);
    // Builds a category by hand with its results already filled in, so the rows can be tested
    // without a database. Its own amount is 0 and the 12.50 sits on the sub-category.
    auto withSub = [](int id, int subId, bool bold) {
        clsCategory c;
        c.CategoryID = id;
        c.CategoryName = QStringLiteral("Cat %1").arg(id);
        c.DataExists = true;
        c.CategorySpend = 0;
        c.Form.boldRows = bold;
        clsSubCategory s;
        s.SubcategoryID = subId;
        s.SubCategoryName = QStringLiteral("Sub %1").arg(subId);
        s.DataExists = true;
        s.CategorySpend = 12.5;
        c.SubCatCollection << s;
        return c;
    };
    long counter = 0;
    withSub(4, 12, false).OutputToListView(list, counter);
    withSub(41, 2, true).OutputToListView(list, counter);
    // Each category gives a spacer, a title and one sub-category row, so the first takes rows 0 to
    // 2 and the second rows 3 to 5.
    EXPECT_EQ(list.Count(), 6);
    EXPECT_NE(list.Key(2), list.Key(5));
    EXPECT_EQ(list.Text(2, "ITEM"), "Sub 12");
    // Only the last five characters are compared, which leaves the currency sign out of the check,
    // as no currency was set on these categories.
    EXPECT_EQ(list.Text(2, "VALUE").right(5), "12.50");
    EXPECT_EQ(list.Text(1, "VALUE"), " ") << "no amount on a title whose own amount is 0";
    EXPECT_FALSE(list.Bold(2, "TITLE"));
    EXPECT_TRUE(list.Bold(4, "TITLE"));
    EXPECT_TRUE(list.Bold(5, "TITLE"));
}

} // namespace
} // namespace qm::reports::test
