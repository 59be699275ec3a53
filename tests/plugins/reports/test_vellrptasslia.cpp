// The assets and liabilities statement "VellRptAssLia.AssLia", opened from the report browser in the loaded
// main window: the holdings with their total, the loans against them with theirs, the net value and its
// colours, the portfolio and owner filters, the double-click that shows a holding or loan, and its print in the
// main window at 1024x700.
#include "reportpagefixture.h"

#include "clock.h"
#include "reportrowmodel.h"
#include "visual.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTreeView>

namespace qm::reports::test {
namespace {

// Drives the assets and liabilities statement from database rows to its cells on screen and on
// paper. A test adds its holdings, loans, contacts and portfolios first, because the statement is
// built from the tables when its node is clicked or a filter changes; rows added afterwards show
// after reopen(). The ids returned by the add helpers make up the row keys (PROP, ASSE or LOAN
// followed by the number), and cells() and colour() look rows up by these keys in the report's row
// model. The database, the main window and the current report come from the base fixture.
class AssLiaTest : public ReportPageTest {
protected:
    // The returned PropertyID is what a test appends to PROP to get the row's key. Active is
    // stored as -1 for true and 0 for false, and owner 0 leaves the property without an owner.
    int addProperty(const QString& name, double value, int owner = 0, bool active = true)
    {
        return db.AddRecord({"PropertyName", "CurrentValue", "Currency", "Active", "OwnerID"}, {name, value, kPounds, active ? -1 : 0, owner},
                            "tblProperties", "PropertyID");
    }
    int addAsset(const QString& name, double value, int owner = 0)
    {
        return db.AddRecord({"AssetName", "AssetType", "CurrentValue", "Currency", "Active", "OwnerID"}, {name, 2, value, kPounds, -1, owner},
                            "tblAssets", "AssetID");
    }
    // A loan stands against a holding through propertyId or assetId; with both 0 it stands on its
    // own, as the overdraft does in the first test. The owner is stored separately, so a loan can
    // belong to a contact without being tied to a holding.
    int addLoan(const QString& name, double outstanding, int propertyId = 0, int assetId = 0, int owner = 0, bool active = true)
    {
        return db.AddRecord({"DisplayName", "AmountOutstanding", "PropertyID", "AssetID", "Currency", "Active", "OwnerID"},
                            {name, outstanding, propertyId, assetId, kPounds, active ? -1 : 0, owner}, "tblLoans", "LoanID");
    }
    int addContact(const QString& name) { return db.AddRecord({"DisplayName"}, {name}, "tblContacts", "ContactID"); }
    QWidget* open() { return clickBrowserNode(QStringLiteral("VellRptAssLia")); }
    // Going to another section first makes the following click open the statement afresh, so that
    // it reads rows added since the last build.
    QWidget* reopen()
    {
        show(QStringLiteral("Properties and Assets"));
        return open();
    }
    // Joins the three cells with "|", so a test can tell an empty cell from one holding a single
    // space: "ASSETS|| " has an empty ITEM and a space in VALUE.
    QString cells(const QString& key) const { return reportRowCells(key, {"TITLE", "ITEM", "VALUE"}); }
    // The colour is invalid when the row sets none of its own, which is how a test checks that a
    // cell keeps the list's normal colour.
    QColor colour(const QString& key, const char* column) const
    {
        return reportRows()->Colour(reportRows()->Find(key), QString::fromLatin1(column));
    }
    // The keys of the rows that are not spacers.
    QStringList keys() const
    {
        // Spacer rows are numbered through the whole list, so one more row group would shift their
        // keys. Leaving them out keeps the expected lists down to titles, holdings, loans and
        // totals; the test of the empty statement checks the spacers themselves.
        QStringList out;
        for (const QString& key : reportRows()->Keys())
            if (!key.startsWith(QLatin1String("BLANK")))
                out << key;
        return out;
    }
};

// The sums leave out inactive rows: 300,000 + 200,000 + 0 gives 500,000 of holdings, 100,000 +
// 50,000 gives 150,000 of loans, and the net is 350,000. The sold flat (90,000) and the repaid
// loan (70,000) appear neither as rows nor in the totals.
TEST_F(AssLiaTest, TheStatementTotalsTheHoldingsAndTheActiveLoans)
{
    const int house = addProperty("2024", 300000); // named with digits only: still a property
    const int shares = addAsset("Shares", 200000);
    const int plot = addProperty("Plot", 0);
    addProperty("Sold flat", 90000, 0, false);
    const int mortgage = addLoan("Mortgage", 100000, house);
    const int overdraft = addLoan("Overdraft", 50000);
    addLoan("Repaid loan", 70000, house, 0, 0, false);
    show(QStringLiteral("Reports"));
    QStandardItem* node = reportBrowser()->Node(QStringLiteral("VellRptAssLia"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(), "Asset & Liability Summary");
    EXPECT_EQ(node->parent()->text(), "Valuation, loan and list reports");

    QWidget* report = open();
    ASSERT_NE(report, nullptr);
    EXPECT_STREQ(report->metaObject()->className(), "AssLia");
    for (const char* name : {"lblTitle", "cmbAssets", "cmbContacts", "lvwReport", "lblWorking", "cmdPrint"})
        EXPECT_NE(reportChild<QWidget>(name), nullptr) << name;
    EXPECT_EQ(reportChild<QComboBox>("cmbAssets")->currentText(), "[All assets & properties]");
    EXPECT_EQ(reportChild<QComboBox>("cmbContacts")->currentText(), "[Any]");

    const QString houseKey = QStringLiteral("PROP%1").arg(house);
    const QString plotKey = QStringLiteral("PROP%1").arg(plot);
    // The asset comes before both properties although it was added between them, and the loans
    // follow in one list whether or not they stand against a holding.
    EXPECT_EQ(keys(), QStringList({"ASSTITLE", QStringLiteral("ASSE%1").arg(shares), houseKey, plotKey, "ASSTOTALTITLE", "LIATITLE",
                                   QStringLiteral("LOAN%1").arg(mortgage), QStringLiteral("LOAN%1").arg(overdraft),
                                   "LIABILITYTOTALTITLE", "TOTTITLE"}));
    EXPECT_EQ(cells("ASSTITLE"), "ASSETS|| ");
    EXPECT_EQ(cells(houseKey), "|2024|£300,000");
    // A holding valued at 0 stays in the list with a text in place of the amount, and both its
    // cells take the same colour to set it apart from valued holdings.
    EXPECT_EQ(cells(plotKey), "|Plot|<no valuation>");
    EXPECT_EQ(colour(plotKey, "ITEM"), qm::colorFromVb(0x8000000F));
    EXPECT_EQ(colour(plotKey, "VALUE"), qm::colorFromVb(0x8000000F));
    EXPECT_EQ(cells("ASSTOTALTITLE"), " |Total Current Value:|£500,000");
    // These colour numbers hold red in the lowest byte and blue in the highest of three, so
    // 0xFF0000 is blue and 0x80 a dark red.
    EXPECT_EQ(colour("ASSTOTALTITLE", "VALUE"), qm::colorFromVb(0xFF0000));
    EXPECT_EQ(cells(QStringLiteral("LOAN%1").arg(mortgage)), "|Mortgage|£100,000");
    EXPECT_EQ(cells("LIABILITYTOTALTITLE"), " |Total Outstanding Liabilities:|£150,000");
    EXPECT_EQ(colour("LIABILITYTOTALTITLE", "ITEM"), qm::colorFromVb(0x80));
    EXPECT_EQ(colour("LIABILITYTOTALTITLE", "VALUE"), qm::colorFromVb(0x80));
    EXPECT_EQ(cells("TOTTITLE"), "NET VALUE| |£350,000");
    EXPECT_TRUE(reportRows()->Bold(reportRows()->Find("TOTTITLE"), "VALUE"));
    // A positive net value is bold but has no colour of its own; the colour appears once the value
    // turns negative, as checked next.
    EXPECT_FALSE(colour("TOTTITLE", "VALUE").isValid());

    // Loans above the value: the net value negative, dark red and bold.
    addLoan("Bridging loan", 600000);
    // The open statement does not know of the new loan, so it is opened again. Loans are now
    // 150,000 + 600,000 = 750,000 against 500,000 of holdings, which gives -250,000.
    ASSERT_NE(reopen(), nullptr);
    EXPECT_EQ(cells("TOTTITLE"), "NET VALUE| |-£250,000");
    EXPECT_EQ(colour("TOTTITLE", "VALUE"), qm::colorFromVb(0x80));
    EXPECT_TRUE(reportRows()->Bold(reportRows()->Find("TOTTITLE"), "VALUE"));
}

// With empty tables the headings, totals and all ten spacers still appear, so the full key list is
// compared here instead of the one filtered by keys().
TEST_F(AssLiaTest, WithoutHoldingsOrLoansEveryTotalIsZero)
{
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(reportRows()->Keys(), QStringList({"BLANK1", "ASSTITLE", "BLANK2", "BLANK3", "ASSTOTALTITLE", "BLANK4", "BLANK5",
                                                 "LIATITLE", "BLANK6", "BLANK7", "LIABILITYTOTALTITLE", "BLANK8", "BLANK9",
                                                 "TOTTITLE", "BLANK10"}));
    // A total of zero is written as an amount, "£0", unlike a holding of value 0, which gets the
    // "<no valuation>" text.
    EXPECT_EQ(cells("ASSTOTALTITLE"), " |Total Current Value:|£0");
    EXPECT_EQ(cells("LIABILITYTOTALTITLE"), " |Total Outstanding Liabilities:|£0");
    EXPECT_EQ(cells("TOTTITLE"), "NET VALUE| |£0");
}

// A loan can enter a portfolio's statement in two ways: through a holding in the portfolio that it
// stands against, or as a member of the portfolio itself. The two groups are listed apart, with a
// sub-title between them, and both count in the total.
TEST_F(AssLiaTest, APortfolioListsTheLoansOfItsHoldingsAndItsOwnLoansOnce)
{
    const int house = addProperty("House", 300000);
    const int flat = addProperty("Flat", 200000);
    const int mortgage = addLoan("Mortgage", 100000, house);
    const int facility = addLoan("Facility", 40000);
    const int old = addLoan("Old facility", 5000, 0, 0, 0, false);
    addLoan("Flat mortgage", 80000, flat); // the flat is not in either portfolio
    // The mortgage qualifies both ways, through the house and as a member, and must be listed and
    // counted once. The old facility is a member too, but it is inactive and so drops out.
    addPortfolio("Buy to let", {{"PROP", house}, {"LOAN", facility}, {"LOAN", mortgage}, {"LOAN", old}});
    addPortfolio("Unfinanced", {{"PROP", house}});
    ASSERT_NE(open(), nullptr);

    chooseInReportCombo("cmbAssets", "Buy to let");
    // The mortgage takes its place among the loans of the holdings, above the sub-title, which
    // leaves the facility alone below it. The total is 100,000 + 40,000 = 140,000, and 300,000
    // less that is 160,000.
    EXPECT_EQ(keys(), QStringList({"ASSTITLE", QStringLiteral("PROP%1").arg(house), "ASSTOTALTITLE", "LIATITLE",
                                   QStringLiteral("LOAN%1").arg(mortgage), "PORTFOLIOLIABILITYTITLE",
                                   QStringLiteral("LOAN%1").arg(facility), "LIABILITYTOTALTITLE", "TOTTITLE"}));
    EXPECT_EQ(cells("PORTFOLIOLIABILITYTITLE"), " |Liabilities associated with this portfolio:| ");
    EXPECT_EQ(cells("LIABILITYTOTALTITLE"), " |Total Outstanding Liabilities:|£140,000");
    EXPECT_EQ(cells("TOTTITLE"), "NET VALUE| |£160,000");

    // The house still brings its mortgage although this portfolio has no loan as a member. With no
    // loans of its own to list, the sub-title is left out as well.
    chooseInReportCombo("cmbAssets", "Unfinanced");
    EXPECT_EQ(reportRows()->Find("PORTFOLIOLIABILITYTITLE"), -1);
    EXPECT_EQ(cells("LIABILITYTOTALTITLE"), " |Total Outstanding Liabilities:|£100,000");
}

TEST_F(AssLiaTest, AnOwnerSeesHisHoldingsAndOnlyTheLoansThatStandAgainstThem)
{
    const int ann = addContact("Ann Owner");
    const int bob = addContact("Bob Other");
    const int annHouse = addProperty("Ann's house", 300000, ann);
    const int bobFlat = addProperty("Bob's flat", 200000, bob);
    const int annMortgage = addLoan("Ann's mortgage", 100000, annHouse, 0, ann);
    const int bobMortgage = addLoan("Bob's mortgage", 150000, bobFlat, 0, bob);
    const int annCard = addLoan("Ann's card", 2000, 0, 0, ann);
    const int bobCard = addLoan("Bob's card", 3000, 0, 0, bob);
    addPortfolio("Joint", {{"PROP", annHouse}, {"PROP", bobFlat}, {"LOAN", bobCard}});
    ASSERT_NE(open(), nullptr);
    // Three entries: "[Any]" and the two contacts.
    EXPECT_EQ(reportChild<QComboBox>("cmbContacts")->count(), 3);

    chooseInReportCombo("cmbContacts", "Ann Owner");
    // Without a portfolio, Ann's card is listed through its owner although it stands against no
    // holding. The net is 300,000 - 100,000 - 2,000 = 198,000.
    EXPECT_EQ(keys(), QStringList({"ASSTITLE", QStringLiteral("PROP%1").arg(annHouse), "ASSTOTALTITLE", "LIATITLE",
                                   QStringLiteral("LOAN%1").arg(annMortgage), QStringLiteral("LOAN%1").arg(annCard),
                                   "LIABILITYTOTALTITLE", "TOTTITLE"}));
    EXPECT_EQ(cells("TOTTITLE"), "NET VALUE| |£198,000");

    // One portfolio: the owner's holdings with their loans, and the portfolio's own loans.
    chooseInReportCombo("cmbAssets", "Joint");
    // With a portfolio chosen, Ann's card disappears because it is not a member, while Bob's card
    // appears because it is: the owner filter narrows the holdings and their loans, but not the
    // portfolio's own loans. Bob's mortgage stays out along with his flat.
    EXPECT_EQ(keys(), QStringList({"ASSTITLE", QStringLiteral("PROP%1").arg(annHouse), "ASSTOTALTITLE", "LIATITLE",
                                   QStringLiteral("LOAN%1").arg(annMortgage), "PORTFOLIOLIABILITYTITLE",
                                   QStringLiteral("LOAN%1").arg(bobCard), "LIABILITYTOTALTITLE", "TOTTITLE"}));
    EXPECT_EQ(reportRows()->Find(QStringLiteral("LOAN%1").arg(bobMortgage)), -1);

    // The portfolio stays chosen, so both holdings count: 500,000 - 100,000 - 150,000 - 3,000 =
    // 247,000. Ann's card is still left out of that sum.
    chooseInReportCombo("cmbContacts", "[Any]");
    EXPECT_NE(reportRows()->Find(QStringLiteral("LOAN%1").arg(bobMortgage)), -1);
    EXPECT_EQ(cells("TOTTITLE"), "NET VALUE| |£247,000");
}

TEST_F(AssLiaTest, AFailedBuildRaisesPluginErrorAndLeavesTheListHidden)
{
    addProperty("House", 300000);
    addPortfolio("Buy to let", {});
    ASSERT_NE(open(), nullptr);
    QWidget* shown = report();
    // The table goes after a first successful build, so the failure comes from the rebuild that
    // the portfolio choice starts. The spies are attached after opening for the same reason: they
    // count that rebuild alone.
    ASSERT_EQ(db.RunCommand("DROP TABLE tblLoans"), 0);
    // The report is held as a plain QWidget, so its signals are named by text and looked up at run
    // time.
    QSignalSpy complete(shown, SIGNAL(TaskComplete()));
    QSignalSpy error(shown, SIGNAL(PluginError(int, QString, QString, bool)));
    chooseInReportCombo("cmbAssets", "Buy to let");
    // A failed build reports exactly one error and no completion, and its third argument names the
    // place where it happened. The list must not come back with the rows of the earlier build.
    EXPECT_EQ(complete.count(), 0);
    ASSERT_EQ(error.count(), 1);
    EXPECT_EQ(error.first().at(2).toString(), "Sub: Display");
    EXPECT_FALSE(reportChild<QWidget>("lvwReport")->isVisible());
}

TEST_F(AssLiaTest, ADoubleClickShowsTheHoldingOrLoanAndNothingForTitles)
{
    const int house = addProperty("House", 300000);
    const int shares = addAsset("Shares", 1000);
    const int mortgage = addLoan("Mortgage", 100000, house);
    // The window is shown and exposed before the double-clicks, since rows have usable positions
    // in the list only once it is laid out on screen.
    window->resize(1024, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Each entry gives a row key, the section expected to be active after the double-click, and
    // the call that section should have received, empty for none. Holdings pass their kind along
    // with the id, while a loan passes an empty second argument. The function at the end opens the
    // statement again, as a double-click on a holding or loan leaves it.
    expectRowNavigation(
        {
            {"ASSTITLE", "Reports", QString()},
            {"LIABILITYTOTALTITLE", "Reports", QString()},
            {"BLANK", "Reports", QString()},
            {QStringLiteral("PROP%1").arg(house), "Properties and Assets", QStringLiteral("Properties and Assets:SetSelectedItem(%1,PROP)").arg(house)},
            {QStringLiteral("ASSE%1").arg(shares), "Properties and Assets", QStringLiteral("Properties and Assets:SetSelectedItem(%1,ASSE)").arg(shares)},
            {QStringLiteral("LOAN%1").arg(mortgage), "Loans", QStringLiteral("Loans:SetSelectedItem(%1,)").arg(mortgage)},
        },
        [this] { ASSERT_NE(reopen(), nullptr); });
}

TEST_F(AssLiaTest, InTheMainWindowAt1024x700ItShowsWholeAndPrintsTheStatement)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    const int house = addProperty("Elm Cottage", 300000);
    addAsset("Shares", 200000);
    addLoan("Mortgage", 150000, house);
    // A fatal assertion inside a helper ends that helper alone; this wrapper ends the test too, so
    // the report is not opened in a window that failed to get ready.
    ASSERT_NO_FATAL_FAILURE(openReportsByToolbar());
    QWidget* report = open();
    ASSERT_NE(report, nullptr);
    // Lets pending layout and show events run before positions and sizes are measured.
    QCoreApplication::processEvents();

    expectShownWhole({"lblTitle", "cmbAssets", "cmbContacts", "cmdPrint", "lvwReport"});

    const QStringList pages = printReportToPdf();
    ASSERT_GE(pages.size(), 1);
    // The text taken from the PDF has line breaks and runs of spaces between columns; reducing
    // them to single spaces lets whole phrases be searched for.
    const QString text = pages.join(' ').simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Asset & Liability Summary as at ") +
                              QLocale().toString(qm::Clock::today(), QLocale::LongFormat) +
                              QStringLiteral(": [All assets & properties]")))
        << text.toStdString();
    for (const char* expected : {"ASSETS", "Elm Cottage", "£300,000", "Total Current Value:", "£500,000", "LIABILITIES", "Mortgage",
                                 "Total Outstanding Liabilities:", "£150,000", "NET VALUE", "£350,000"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

} // namespace
} // namespace qm::reports::test
