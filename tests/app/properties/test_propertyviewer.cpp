// The overview page in a loaded main window: both trees read from the data file, the node keys, the
// selection operations, the popup menu's enabling, deleting a portfolio and refilling only when shown.
#include "wizardfixture.h"

#include "convert/conversions.h"
#include "oledate.h"
#include "properties/frmuserpropertyviewer.h"
#include "properties/propertyviewer.h"
#include "settings/settings.h"
#include "support/frmpopups.h"

#include <QAction>
#include <QCheckBox>
#include <QTest>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTreeView>

using namespace qm::properties;
using namespace qm::properties::test;

namespace {

// Puts the real overview page into the main window, over a file without properties or portfolios.
// In the helpers view 0 is the property tree and view 1 the portfolio tree.
class Overview : public WizardTest {
protected:
    void SetUp() override
    {
        // Has to be set before the base SetUp, after which the page is fetched from the window.
        // Other page keys get nullptr here.
        pageMaker = [](const QString& key) -> SectionPage* {
            return key == QLatin1String("Property Overview") ? new frmUserPropertyViewer : nullptr;
        };
        WizardTest::SetUp();
        page = qobject_cast<frmUserPropertyViewer*>(window->UserForm(QStringLiteral("Property Overview")));
        ASSERT_TRUE(page);
    }
    // Texts of a node's children (the roots for an empty key), with their icon keys after a "|" when set.
    QStringList children(int view, const QString& key = QString())
    {
        QStandardItemModel* m = page->Model(view);
        QStandardItem* parent = key.isEmpty() ? m->invisibleRootItem() : FindNode(*m, key);
        QStringList out;
        // An unknown key gives a marker text instead of an empty list, so a missing node cannot
        // pass for a node without children and the failure message names the key.
        if (!parent)
            return {QStringLiteral("<no node ") + key + QLatin1Char('>')};
        for (int r = 0; r < parent->rowCount(); ++r) {
            // An entry reads key=text|icon, for example "PROP12=Oak Barn|PROPERTY". Without an
            // icon key the bar is dropped too, as in "CONT3=Ann Lee".
            const QString icon = parent->child(r)->data(IconKeyRole).toString();
            out << parent->child(r)->data(KeyRole).toString() + QLatin1Char('=') + parent->child(r)->text()
                    + (icon.isEmpty() ? QString() : QLatin1Char('|') + icon);
        }
        return out;
    }
    void select(int view, const QString& key)
    {
        // The page's selection calls read the current view, so the tree must be switched before
        // its node is made current.
        if (page->CurrentView() != view)
            page->ChangeView(view);
        QStandardItem* item = FindNode(*page->Model(view), key);
        // A fatal check in a helper leaves the helper, not the test: the caller goes on with the
        // earlier selection after the failure is reported.
        ASSERT_TRUE(item) << qPrintable(key);
        page->Tree(view)->setCurrentIndex(item->index());
    }
    // Rows written by SQL are not announced to the page, so tests that change the data directly
    // call this before reading the trees.
    void fill()
    {
        page->PopulateTreeView();
    }
    frmUserPropertyViewer* page = nullptr;
};

// Property 12 is tenanted and in portfolios 3 and 5; property 13 is let on a filed agreement only and in no
// portfolio; asset 17 is in portfolio 3; loan 15 (on property 12) is in portfolio 3, loan 16 belongs to
// nothing, loan 18 (US dollars) to asset 17.
class FilledOverview : public Overview {
protected:
    void SetUp() override
    {
        Overview::SetUp();
        // A fatal failure in the base SetUp just returns from there. Without this check fill()
        // could run on a null page.
        if (HasFatalFailure())
            return;
        run(QStringLiteral("INSERT INTO tblProperties (PropertyID, PropertyName, Currency) VALUES (12, 'Oak Barn', 24), (13, 'Mill Cottage', 68)"));
        run(QStringLiteral("INSERT INTO tblAssets (AssetID, AssetName) VALUES (17, 'ISA'), (19, 'Fund')"));
        // Agreement 1 is current and active, 2 is filed but active, 3 is current but inactive. The
        // zeros matter as well: the rent of 0 in agreement 2 gives the text for no income, and the
        // EndDate of 0 in agreement 3 gives "<no expiry set>" once a test activates it.
        run(QStringLiteral("INSERT INTO tblAgreements (AgreementID, PropertyID, Filed, AgreementActive, RentalAmount, EndDate) VALUES "
                           "(1, 12, 0, 1, 650, ?), (2, 13, 1, 1, 0, 0), (3, 13, 0, 0, 500, 0)"),
            {qm::toOleDate(QDate(2025, 3, 31))});
        // Each task covers one case: 40 has priority 3 and no due date, 41 and 42 have the
        // statuses 5 and 6 that the tree leaves out, 43 has a due date and no icon, and 44 belongs
        // to no property.
        run(QStringLiteral("INSERT INTO tblTasks (TaskID, Description, Priority, Status, DueDateTime, PropertyID) VALUES "
                           "(40, 'Gutters', 3, 1, NULL, 12), (41, 'Boiler', 1, 5, NULL, 12), (42, 'Fence', 1, 6, NULL, 12), "
                           "(43, 'Paint', 2, 0, ?, 12), (44, 'General', 1, 0, NULL, 0)"),
            {qm::toOleDate(QDate(2024, 7, 1))});
        // One contact without and one with a business phone, as the number is added to the name
        // just when there is one.
        run(QStringLiteral("INSERT INTO tblContacts (ContactID, DisplayName, BusinessPhone, PropertyID) VALUES "
                           "(3, 'Ann Lee', '', 12), (4, 'Bob Roe', '0113 4960000', 12)"));
        run(QStringLiteral("INSERT INTO tblJournal (JournalID, Timestamp, Notes, PropertyID) VALUES (9, ?, 'Keys handed over', 12)"),
            {qm::toOleDate(QDate(2004, 3, 5))});
        // Loan 15 names portfolio 3 here and also gets a row in tblPortfolioContents below. The
        // two places have to agree, since deleting and dropping are checked against both.
        run(QStringLiteral("INSERT INTO tblLoans (LoanID, DisplayName, AmountOutstanding, InterestRate, Currency, PropertyID, AssetID, PortfolioID) "
                           "VALUES (15, 'Mortgage', 90000, 0.055, 24, 12, 0, 3), (16, 'Bridging', 12500, 0.055, 24, 0, 0, 0), "
                           "(18, 'Margin', 2000, 0.04, 68, 0, 17, 0)"));
        run(QStringLiteral("INSERT INTO tblPortfolioList (PortfolioID, PortfolioName) VALUES (3, 'Yorkshire'), (5, 'Lakes')"));
        // Property 12 is put in two portfolios on purpose: its node must appear under both, and
        // deleting one portfolio must not make it unassociated.
        run(QStringLiteral("INSERT INTO tblPortfolioContents (PortfolioID, PropertyID, AssetID, LoanID) VALUES "
                           "(3, 12, 0, 0), (5, 12, 0, 0), (3, 0, 17, 0), (3, 0, 0, 15)"));
        fill();
    }
    QString gbp(double amount, int decimals) { return rates.FormatInCurrency(amount, 24, decimals); }
};

} // namespace

// The same key is read differently in each view. "LOAN3:15" is item 15 in portfolio 3 in view 1;
// in view 0 the number after the four letters ends at the colon, giving item 3 and no portfolio;
// view 2, which is neither tree, gives 0 for both. The type is the first four letters in every
// case, so "GROUPTASK12" becomes "GROU" and has no item number.
TEST(OverviewKeys, AreTakenApartByArrangement)
{
    struct Case {
        const char* key;
        int view;
        int itemId;
        int portfolioId;
        const char* type;
    };
    const Case cases[] = {
        {"PORT7", 1, 7, 0, "PORT"},       {"LOAN3:15", 1, 15, 3, "LOAN"}, {"PROP0:12", 1, 12, 0, "PROP"},
        {"ORPHANPROP", 1, 0, 0, "ORPH"},  {"PROP12", 0, 12, 0, "PROP"},   {"GROUPTASK12", 0, 0, 0, "GROU"},
        {"LOAN3:15", 0, 3, 0, "LOAN"},    {"PROP12", 2, 0, 0, "PROP"},    {"LOAN3:15", 2, 0, 0, "LOAN"},
    };
    for (const Case& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(KeyItemId(key, c.view), c.itemId) << c.key << " view " << c.view;
        EXPECT_EQ(KeyPortfolioId(key, c.view), c.portfolioId) << c.key << " view " << c.view;
        EXPECT_EQ(KeyItemType(key, c.view), QString::fromLatin1(c.type)) << c.key;
    }
}

TEST_F(Overview, AnEmptyFileShowsOnlyTheUnassociatedRootsAndEveryControlIsThere)
{
    window->MenuAction(QStringLiteral("mnuViewOverview"))->trigger();
    EXPECT_EQ(window->GetActiveUserForm(), QStringLiteral("Property Overview"));
    ASSERT_TRUE(window->NavBar(QStringLiteral("Property Overview")));
    EXPECT_EQ(window->NavBar(QStringLiteral("Property Overview"))->objectName(), QStringLiteral("frmNavbarPropertyViewer"));
    // Showing the page through the menu has filled it, so it no longer counts as stale.
    EXPECT_FALSE(page->IsStale());
    EXPECT_TRUE(children(0).isEmpty());
    EXPECT_EQ(children(1), (QStringList{"ORPHANPROP=Unassociated Properties|ORPHANPORTFOLIO", "ORPHANLOAN=Unassociated Loans|ORPHANLOAN",
                                        "ORPHANASSE=Unassociated Assets|ORPHANASSET"}));
    for (const char* name : {"Label12", "lblSubtitle", "tabViewSelector", "imgOLEAdd"})
        EXPECT_TRUE(page->findChild<QWidget*>(QString::fromLatin1(name))) << name;
    // The drop pointer's picture is there but never shown.
    auto* dropPicture = page->findChild<QLabel*>(QStringLiteral("imgOLEAdd"));
    EXPECT_TRUE(dropPicture->isHidden());
    EXPECT_FALSE(dropPicture->pixmap().isNull());
    // The two trees share one object name and are told apart by their Index property, which must
    // match the view number.
    const auto trees = page->findChildren<QTreeView*>(QStringLiteral("tvwProperties"));
    ASSERT_EQ(trees.size(), 2);
    EXPECT_EQ(trees.at(0)->property("Index").toInt(), 0);
    EXPECT_EQ(trees.at(1)->property("Index").toInt(), 1);
    // Nothing has been selected here, which gives -1. A selected node of another kind gives 0
    // instead, so callers can tell the two apart.
    EXPECT_EQ(page->GetSelectedItem(QStringLiteral("PROP")), -1);
    EXPECT_EQ(page->GetSelectedRootPropertyID(), 0);
}

// Property 13 shows "(no tenant)" and the empty icon although agreement 2 is active: that one is
// filed, and the current agreement 3 is inactive. Property 12 has agreement 1, which is both
// current and active.
TEST_F(FilledOverview, ThePropertyTreeHoldsEachPropertyWithItsFiveGroups)
{
    // Roots and the items of no portfolio are sorted by name.
    EXPECT_EQ(children(0), (QStringList{"PROP13=Mill Cottage (no tenant)|EMPTYPROPERTY", "PROP12=Oak Barn|PROPERTY"}));
    // The group keys end in the property's number, which keeps them unique within the tree and
    // lets the checks below look a group up directly.
    EXPECT_EQ(children(0, "PROP12"), (QStringList{"GROUPTASK12=Tasks|TASK", "GROUPCONTACT12=Contacts|CONTACT",
                                                  "GROUPJOURNAL12=Journal entries|JOURNAL", "GROUPAGREEMENT12=Current Agreement|AGREEMENT",
                                                  "GROUPLOAN12=Loans|LOAN"}));
    // Completed tasks and general items are left out.
    EXPECT_EQ(children(0, "GROUPTASK12"),
              (QStringList{"TASK40=Gutters  (Due [no due date])|TASK_HIGH",
                           "TASK43=Paint  (Due " + DateToStr(QDateTime(QDate(2024, 7, 1), QTime(0, 0))) + ")"}));
    EXPECT_EQ(children(0, "GROUPCONTACT12"), (QStringList{"CONT3=Ann Lee", "CONT4=Bob Roe (Business: 0113 4960000)"}));
    EXPECT_EQ(children(0, "GROUPJOURNAL12"), QStringList{"JOUR9=05 Mar 04: Keys handed over"});
    EXPECT_EQ(children(0, "GROUPAGREEMENT12"),
              QStringList{"AGRE1=Rent of " + gbp(650, 2) + ", agreement expires: " + DateToStr(QDateTime(QDate(2025, 3, 31), QTime(0, 0)))});
    // The filed agreement of property 13 is listed (active), its inactive current one is not.
    EXPECT_EQ(children(0, "GROUPAGREEMENT13"), QStringList{"AGRE2=<No income generating agreement>"});
    // The rate is stored as a fraction, so 0.055 reads 5.5%. Loan 15 is listed under its property
    // although it is in portfolio 3 as well.
    EXPECT_EQ(children(0, "GROUPLOAN12"), QStringList{"LOAN15=Loan - Mortgage (" + gbp(90000, 0) + " @ 5.5%)"});
}

// Lakes comes before Yorkshire despite its higher number, so portfolios are sorted by name; the
// three unassociated roots follow in a fixed order.
TEST_F(FilledOverview, ThePortfolioTreeHoldsMembersThenTheItemsOfNoPortfolio)
{
    EXPECT_EQ(children(1), (QStringList{"PORT5=Lakes|PORTFOLIO", "PORT3=Yorkshire|PORTFOLIO", "ORPHANPROP=Unassociated Properties|ORPHANPORTFOLIO",
                                        "ORPHANLOAN=Unassociated Loans|ORPHANLOAN", "ORPHANASSE=Unassociated Assets|ORPHANASSET"}));
    // Member keys hold the portfolio before the colon and the item after it, so property 12 can
    // appear as PROP3:12 here and as PROP5:12 under Lakes. A member loan's rate has two decimals,
    // 5.50%, while the unassociated loans and the property tree show 5.5%.
    EXPECT_EQ(children(1, "PORT3"), (QStringList{"PROP3:12=Oak Barn|PROPERTY", "ASSE3:17=ISA|ASSET",
                                                 "LOAN3:15=Loan - Mortgage (" + gbp(90000, 0) + " @ 5.50%)|LOAN"}));
    EXPECT_EQ(children(1, "PORT5"), QStringList{"PROP5:12=Oak Barn|PROPERTY"});
    // Items under the unassociated roots use portfolio number 0 in their keys.
    EXPECT_EQ(children(1, "ORPHANPROP"), QStringList{"PROP0:13=Mill Cottage|PROPERTY"});
    EXPECT_EQ(children(1, "ORPHANASSE"), QStringList{"ASSE0:19=Fund|ASSET"});
    // A loan tied to an asset is never unassociated.
    EXPECT_EQ(children(1, "ORPHANLOAN"), QStringList{"LOAN0:16=Loan - Bridging (" + gbp(12500, 0) + " @ 5.5%)|LOAN"});
}

TEST_F(FilledOverview, AmountsShowInTheirOwnCurrency)
{
    // Moves the dollar loan from asset 17 to property 13, so that it appears in the property tree.
    run(QStringLiteral("UPDATE tblLoans SET PropertyID = 13, AssetID = 0 WHERE LoanID = 18"));
    // Makes agreement 3 the current active one. Its row names no currency, so its 500 is expected
    // in that of property 13, which is 68.
    run(QStringLiteral("UPDATE tblAgreements SET AgreementActive = 1, Filed = 0 WHERE AgreementID = 3"));
    fill();
    const QString dollars = rates.FormatInCurrency(2000, 68, 0);
    // Expected and shown amounts may come from the same formatter. Without a dollar sign here, the
    // comparisons below would prove nothing about the currency.
    ASSERT_TRUE(dollars.contains(QLatin1Char('$')));
    EXPECT_EQ(children(0, "GROUPLOAN13"), QStringList{"LOAN18=Loan - Margin (" + dollars + " @ 4.0%)"});
    // Property 13 has no tasks, contacts or journal entries, yet its node keeps the five groups.
    EXPECT_EQ(children(0, "PROP13").size(), 5);
    EXPECT_TRUE(children(0, "GROUPAGREEMENT13").contains("AGRE3=Rent of " + rates.FormatInCurrency(500, 68, 2)
                                                         + ", agreement expires: <no expiry set>"));
}

TEST_F(FilledOverview, SelectionOperationsReadTheKeysOfTheCurrentTree)
{
    select(0, "PROP12");
    // The kind may be given in lower case.
    EXPECT_EQ(page->GetSelectedItem(QStringLiteral("prop")), 12);
    EXPECT_EQ(page->GetSelectedItemType(), QStringLiteral("PROP"));
    select(0, "GROUPTASK12");
    // The group's key ends in 12, but a group is not a property, so the answer is 0.
    EXPECT_EQ(page->GetSelectedItem(QStringLiteral("prop")), 0);
    // The task's own key does not name its property. The answer 12 comes from the root above it:
    // TASK40, GROUPTASK12, PROP12.
    select(0, "TASK40");
    EXPECT_EQ(page->GetSelectedRootPropertyID(), 12);
    select(1, "PROP3:12");
    EXPECT_EQ(page->GetSelectedRootPropertyID(), 12);
    EXPECT_EQ(page->GetSelectedItem(QStringLiteral("PROP")), 12);
    select(1, "PORT3");
    EXPECT_EQ(page->GetSelectedRootPropertyID(), 0);
    select(1, "ORPHANPROP");
    EXPECT_EQ(page->GetSelectedRootPropertyID(), 0);

    // The portfolio tree has no node PROP12, as the property stands there as PROP3:12 and
    // PROP5:12. The call throws, and the selection must stay where it was.
    EXPECT_THROW(page->SetSelectedItem(12, QStringLiteral("PROP")), qm::QmError);
    EXPECT_EQ(page->SelectedKey(), QStringLiteral("ORPHANPROP"));
    // Portfolio keys carry no colon, so kind and number are enough to find this node.
    page->SetSelectedItem(5, QStringLiteral("PORT"));
    EXPECT_EQ(page->SelectedKey(), QStringLiteral("PORT5"));
    page->ChangeView(0);
    page->SetSelectedItem(13, QStringLiteral("PROP"));
    EXPECT_EQ(page->GetSelectedItem(QStringLiteral("PROP")), 13);
    // Changing the view also updates this global setting, which must follow in both directions.
    EXPECT_EQ(gDefaultLastTreeView, 0);
    page->ChangeView(1);
    EXPECT_EQ(gDefaultLastTreeView, 1);
    EXPECT_EQ(page->findChild<QTabBar*>(QStringLiteral("tabViewSelector"))->currentIndex(), 1);
    EXPECT_TRUE(page->findChild<QLabel*>(QStringLiteral("lblSubtitle"))->text().startsWith(QStringLiteral("Manage existing portfolios")));
    // The tab strip switches back.
    page->findChild<QTabBar*>(QStringLiteral("tabViewSelector"))->setCurrentIndex(0);
    EXPECT_EQ(page->CurrentView(), 0);
}

TEST_F(FilledOverview, ThePopupMenuFollowsTheKindOfTheSelectedNode)
{
    const QStringList entries{"mnuPropertyViewerManageProperties", "mnuPropertyViewerManageAssets", "mnuPropertyViewerManageLoans",
                              "mnuPropertyViewerManageContacts",   "mnuPropertyViewerManageTasks",  "mnuPropertyViewerManageJournal",
                              "mnuPropertyViewerTransactions",     "mnuPropertyViewerDelete"};
    // Gives one digit per entry in the order of the list above: "10000010" means that the entries
    // for properties and transactions are enabled and the other six are not.
    auto enabled = [&] {
        QString bits;
        for (const QString& e : entries)
            bits += qm::shell::frmPopups::instance()->Item(e)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return bits;
    };
    struct Node {
        int view;
        const char* key;
        const char* on;
    };
    // The popup form is one shared instance, so its state carries over from node to node. TASK40
    // has to stay last, because the group check after the loop expects the state it leaves.
    const Node nodes[] = {
        {0, "PROP12", "10000010"}, {0, "AGRE1", "10000010"}, {1, "ASSE3:17", "01000000"}, {0, "LOAN15", "00100000"},
        {1, "PORT3", "00000001"},  {0, "JOUR9", "00000100"}, {0, "CONT3", "00010000"},    {0, "TASK40", "00001000"},
    };
    for (const Node& n : nodes) {
        select(n.view, QString::fromLatin1(n.key));
        page->EnableViewerMenuItems();
        EXPECT_EQ(enabled(), QString::fromLatin1(n.on)) << n.key;
    }
    // A group leaves the entries as they were.
    select(0, "GROUPTASK12");
    page->EnableViewerMenuItems();
    EXPECT_EQ(enabled(), QStringLiteral("00001000"));
}

// Membership has to go from three places: the portfolio's own row, its contents rows and the
// PortfolioID of its loans. The row of portfolio 5 must survive.
TEST_F(FilledOverview, DeletingAPortfolioLeavesItsItemsUnassociated)
{
    EXPECT_EQ(page->GetPortfolioCount(), 2);
    EXPECT_EQ(page->Delete(QStringLiteral("PORT"), 3), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) AS v FROM tblPortfolioList WHERE PortfolioID = 3")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) AS v FROM tblPortfolioContents WHERE PortfolioID = 3")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT PortfolioID AS v FROM tblLoans WHERE LoanID = 15")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) AS v FROM tblPortfolioContents WHERE PortfolioID = 5")).toInt(), 1);
    fill();
    // Asset 17 now stands next to asset 19 with portfolio number 0 in its key. Fund comes before
    // ISA, as the order goes by name.
    EXPECT_EQ(children(1, "ORPHANASSE"), (QStringList{"ASSE0:19=Fund|ASSET", "ASSE0:17=ISA|ASSET"}));
    // Property 12 is still in portfolio 5; the loan stays tied to its property.
    EXPECT_EQ(children(1, "ORPHANPROP"), QStringList{"PROP0:13=Mill Cottage|PROPERTY"});
    // Loan 16 was the one unassociated loan before; loan 15 does not join it, because it still has
    // a property.
    EXPECT_EQ(children(1, "ORPHANLOAN").size(), 1);
}

TEST_F(FilledOverview, AHiddenOverviewRefillsOnlyWhenShown)
{
    // Showing another page hides the overview, so the notifications below must do no more than
    // mark it stale.
    show(QStringLiteral("Loans"));
    // Counts refills through the model's reset signal, which relies on a refill resetting the
    // model exactly once.
    QSignalSpy refills(page->Model(0), &QStandardItemModel::modelReset);
    for (int i = 0; i < 1000; ++i)
        window->NotifyOfUpdate(QStringLiteral("TRAN"));
    EXPECT_EQ(refills.count(), 0);
    EXPECT_TRUE(page->IsStale());
    show(QStringLiteral("Property Overview"));
    // A thousand notifications end in a single refill when the page is shown.
    EXPECT_EQ(refills.count(), 1);
    EXPECT_FALSE(page->IsStale());
    // Shown, a change refills at once.
    run(QStringLiteral("INSERT INTO tblProperties (PropertyID, PropertyName) VALUES (20, 'Quay House')"));
    // The SQL insert alone changes nothing on screen; this notification triggers the second
    // refill.
    window->NotifyOfUpdate(QStringLiteral("PROP"));
    EXPECT_EQ(refills.count(), 2);
    EXPECT_TRUE(FindNode(*page->Model(0), QStringLiteral("PROP20")));
}

namespace {

// Adds the overview's side bar to the filled page. The page is shown first, so changes made
// through the bar refill the trees at once and the tests need no fill().
class OverviewSideBar : public FilledOverview {
protected:
    void SetUp() override
    {
        FilledOverview::SetUp();
        if (HasFatalFailure())
            return;
        show(QStringLiteral("Property Overview"));
        bar = window->NavBar(QStringLiteral("Property Overview"));
        ASSERT_TRUE(bar);
        ASSERT_EQ(bar->objectName(), QStringLiteral("frmNavbarPropertyViewer"));
    }
    // Gives an empty text once the portfolio's row is gone, which the delete test relies on.
    QString portfolioName(int id)
    {
        return value(QStringLiteral("SELECT PortfolioName AS v FROM tblPortfolioList WHERE PortfolioID = ?"), {id}).toString();
    }
    qm::shell::NavBarForm* bar = nullptr;
};

} // namespace

TEST_F(OverviewSideBar, DeletingTheSelectedPortfolioAsksFirst)
{
    select(1, "PORT3");
    // Answers are queued before the click that asks for them. Answer 7 declines and the portfolio
    // stays; answer 6 further down lets the deletion go ahead.
    dialogs->push(7);
    bar->lblSideBarActions_Click(5);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("This action will remove the container portfolio leaving all items contained unassociated with "
                                                   "any portfolio.\r\n\r\nAre you sure you want to delete this portfolio?"));
    EXPECT_EQ(portfolioName(3), QStringLiteral("Yorkshire"));
    dialogs->push(6);
    bar->lblSideBarActions_Click(5);
    EXPECT_TRUE(portfolioName(3).isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT PortfolioID AS v FROM tblLoans WHERE LoanID = 15")).toInt(), 0);
    // Shown, the overview has refilled at once.
    EXPECT_FALSE(FindNode(*page->Model(1), QStringLiteral("PORT3")));
    EXPECT_TRUE(FindNode(*page->Model(1), QStringLiteral("ASSE0:17")));
}

TEST_F(OverviewSideBar, RenamingTakesOnlyANewUniqueName)
{
    select(0, "PROP12");
    // In this bar action 4 renames a portfolio, 5 deletes one and 2 deletes a property. With a
    // property selected, renaming has nothing to work on and says so.
    bar->lblSideBarActions_Click(4);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("No portfolio selected"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Please select a portfolio to amend!"));
    bar->lblSideBarActions_Click(2);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Are you sure you want to delete this property?"));

    select(1, "PORT3");
    // An empty answer leaves the name as it is and brings no further message, since the rename
    // prompt is still the last dialog.
    dialogs->push(QString());
    bar->lblSideBarActions_Click(4);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Rename portfolio"));
    EXPECT_EQ(portfolioName(3), QStringLiteral("Yorkshire"));
    // Matches the other portfolio, Lakes, except for case, so it counts as taken.
    dialogs->push(QStringLiteral("lakes"));
    bar->lblSideBarActions_Click(4);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Invalid value entered"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("The name of the portfolio is not unique. Enter a unique portfolio name."));
    EXPECT_EQ(portfolioName(3), QStringLiteral("Yorkshire"));
    dialogs->push(QStringLiteral("Dales"));
    bar->lblSideBarActions_Click(4);
    EXPECT_EQ(portfolioName(3), QStringLiteral("Dales"));
    // The node keeps its key PORT3, which is built from the number, and takes the new text from
    // the refill.
    EXPECT_EQ(FindNode(*page->Model(1), QStringLiteral("PORT3"))->text(), QStringLiteral("Dales"));
}

TEST_F(OverviewSideBar, LinksFollowTheSelectionAndTheIconBoxTheSetting)
{
    auto enabled = [&](int i) { return bar->lblSideBarActions().at(i)->isEnabled(); };
    QTreeView* tree = page->Tree(0);
    tree->expandAll();
    const QRect property = tree->visualRect(FindNode(*page->Model(0), QStringLiteral("PROP12"))->index());
    // Uses a real mouse press instead of setting the current index, to cover the way from a click
    // to the links. Item views take mouse events on their viewport, and visualRect is in viewport
    // coordinates.
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, property.center());
    EXPECT_TRUE(enabled(1) && enabled(2));
    EXPECT_FALSE(enabled(4) || enabled(5));

    bar->lblSideBarViewActions_Click(1);
    EXPECT_EQ(page->CurrentView(), 1);
    // No node has been picked in the portfolio tree yet, so the links that need a property or a
    // portfolio are off, while link 3 stays on.
    EXPECT_FALSE(enabled(1) || enabled(2) || enabled(4) || enabled(5));
    EXPECT_TRUE(enabled(3));

    auto* box = bar->findChild<QCheckBox*>(QStringLiteral("chkLargeIcons"));
    ASSERT_TRUE(box);
    // The setting is global and may hold either value at this point. Checking the box first gives
    // a known start, so the click that follows turns large icons off.
    box->setChecked(true);
    box->click();
    EXPECT_FALSE(gDefaultViewerLargeIcons);
    EXPECT_EQ(page->Tree(0)->iconSize(), QSize(16, 16));
    // The size has to change in both trees, not just in the one on show.
    EXPECT_EQ(page->Tree(1)->iconSize(), QSize(16, 16));
}

TEST_F(FilledOverview, DropsOnThePortfolioTreeMoveItemsBetweenPortfolios)
{
    // A drag carries the key of the dragged node as plain text, so a drop can be tried without
    // mouse events. The recorded calls are cleared first, so portfolioSent sees those of the
    // latest drop.
    auto drop = [&](const QString& dragged, const QString& target) {
        QMimeData data;
        data.setText(dragged);
        calls().clear();
        return page->DropOnPortfolioNode(&data, target);
    };
    // Writes each record as portfolio/property/asset/loan, so "3/13/0/0" is property 13 in
    // portfolio 3. Records 1 to 10 are read one by one and gaps are skipped; a test that creates
    // higher numbers must raise the limit.
    auto contents = [&] {
        QStringList rows;
        for (int record = 1; record <= 10; ++record) {
            const QString row = value(QStringLiteral("SELECT PortfolioID || '/' || PropertyID || '/' || AssetID || '/' || LoanID AS v "
                                                     "FROM tblPortfolioContents WHERE RecordID = ?"),
                                      {record})
                                    .toString();
            if (!row.isEmpty())
                rows << row;
        }
        return rows;
    };
    // Exactly one signal is expected per drop, so a second one for the same change would fail as
    // well.
    auto portfolioSent = [] { return calls().filter(QStringLiteral("Home:Signal")).size() == 1; };
    const QStringList before = contents();

    // Nothing is written for a drop of another kind, of text from elsewhere, of a group, or on a member.
    EXPECT_FALSE(drop("PROP3:12", "ORPHANASSE"));
    EXPECT_FALSE(drop("Hello from another program", "PORT3"));
    EXPECT_FALSE(drop("ORPHANPROP", "PORT3"));
    EXPECT_FALSE(drop("PORT5", "PORT3"));
    EXPECT_FALSE(drop("PROP0:13", "ASSE3:17"));
    EXPECT_EQ(contents(), before);

    EXPECT_TRUE(drop("PROP0:13", "PORT3"));
    // The rows are listed by RecordID, so a new record comes last and the earlier ones must be
    // unchanged.
    EXPECT_EQ(contents(), before + QStringList{"3/13/0/0"});
    EXPECT_TRUE(portfolioSent());
    EXPECT_TRUE(FindNode(*page->Model(1), QStringLiteral("PROP3:13")));

    // Dropping a member on another portfolio moves it: the row for portfolio 5 appears and the one
    // for portfolio 3 goes.
    EXPECT_TRUE(drop("ASSE3:17", "PORT5"));
    EXPECT_TRUE(contents().contains(QStringLiteral("5/0/17/0")));
    EXPECT_FALSE(contents().contains(QStringLiteral("3/0/17/0")));

    // Dropping on the unassociated root of the same kind ends the membership, and for a loan its
    // own PortfolioID must return to 0 too.
    EXPECT_TRUE(drop("LOAN3:15", "ORPHANLOAN"));
    EXPECT_FALSE(contents().contains(QStringLiteral("3/0/0/15")));
    EXPECT_EQ(value(QStringLiteral("SELECT PortfolioID AS v FROM tblLoans WHERE LoanID = 15")).toInt(), 0);

    // A free loan dropped on a portfolio takes the portfolio in both places.
    EXPECT_TRUE(drop("LOAN0:16", "PORT5"));
    EXPECT_TRUE(contents().contains(QStringLiteral("5/0/0/16")));
    EXPECT_EQ(value(QStringLiteral("SELECT PortfolioID AS v FROM tblLoans WHERE LoanID = 16")).toInt(), 5);
}

TEST_F(FilledOverview, ADoubleClickOpensTheItemThroughThePopupHandlers)
{
    select(0, "PROP12");
    // Selecting may have left recorded calls, so they are cleared to leave just those of the
    // double click.
    calls().clear();
    page->tvwProperties_DblClick();
    EXPECT_TRUE(calls().contains(QStringLiteral("Properties and Assets:SetSelectedItem(12,PROP)"))) << qPrintable(calls().join(", "));
    select(1, "ASSE3:17");
    calls().clear();
    page->tvwProperties_DblClick();
    // The key ASSE3:17 is taken apart first: the other page receives item 17 and its kind, without
    // the portfolio number.
    EXPECT_TRUE(calls().contains(QStringLiteral("Properties and Assets:SetSelectedItem(17,ASSE)"))) << qPrintable(calls().join(", "));
    // Groups and portfolios open nothing.
    select(1, "PORT3");
    calls().clear();
    page->tvwProperties_DblClick();
    EXPECT_TRUE(calls().filter(QStringLiteral("SetSelectedItem")).isEmpty());
}
