// The home page in the loaded main window: title, panel layout, valuation, task and statistics panels, the
// net-worth chart, click-through and the member-area view.
#include "mainwindowfixture.h"

#include "charts/qmchart.h"
#include "home/frmuserhome.h"
#include "home/homepage.h"
#include "home/webbrowsercontrol.h"

#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "clsrecordset.h"
#include "oledate.h"
#include "picturefiles.h"
#include "qmdatatest.h"
#include "qmglobal.h"
#include "registry.h"
#include "settings/appstate.h"
#include "settings/registrydefaults.h"
#include "settings/settings.h"
#include "visual.h"
#include "web/shellcommands.h"

#include <QAction>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <QDialog>
#include <QSignalSpy>
#include <QTcpServer>
#include <QToolBar>
#include <QTreeView>
#include <QUrlQuery>

#include <memory>
#include <optional>

namespace qm::home::test {
namespace {

using qm::shell::SectionPage;
using qm::shell::test::calls;

// Tests the home page, from its text and layout helpers up to the page inside the loaded main
// window. HomePageTest attaches a data file, fixes the clock and the currency rates, and leaves
// the page due for a reload; tests then write rows, show the page and read its list models, its
// chart and the calls other sections received. HomeWebTest adds local servers and checks both what
// the web view shows and what was sent. Rows written after the page has been shown stay invisible
// until a refresh is signalled.
constexpr int kGBP = 24;
constexpr int kEUR = 5;

// A name made of spaces counts as no name and gives "My". The two asterisks at the end mark the
// sample file.
TEST(HomePageText, TitleNamesTheOwnerAndMarksTheSampleFile)
{
    const QDate day(2026, 12, 17);
    EXPECT_EQ(HomePageTitle("Ann Lee", day, false), "Ann Lee's Home Page: 17 Dec 2026");
    EXPECT_EQ(HomePageTitle("   ", day, false), "My Home Page: 17 Dec 2026");
    EXPECT_EQ(HomePageTitle("", day, true), "My Home Page: 17 Dec 2026 **");
    EXPECT_TRUE(HomePageSubtitle(true).startsWith("Welcome to the Quillmoor example file! This is a typical homepage"));
    EXPECT_TRUE(HomePageSubtitle(false).startsWith("This is your personal Quillmoor home page."));
}

// Zero years means no goals are set and a negative number means they cannot be reached. Otherwise
// the year is 2026 + 18 = 2044, and the age 40 + 18 = 58 is added when the current age is known.
TEST(HomePageText, RetirementLineForEachOutcome)
{
    const QDate day(2026, 6, 1);
    struct Case {
        int years;
        int age;
        const char* text;
        const char* value;
    };
    for (const Case& c : {Case{0, 40, "<Click to set up retirement goals>", ""},
                          Case{-4, 40, "<Retirement goals not possible!>", ""},
                          Case{18, 0, "Your projected retirement date is", "2044"},
                          Case{18, 40, "Your projected retirement age is", "58 (2044)"}}) {
        const HomeRow row = RetirementRow(c.years, c.age, day);
        // The key stays the same for each outcome, because a click on the row is recognised by it
        // and opens the options.
        EXPECT_EQ(row.key, "STAT:RETIREMENTAGE");
        EXPECT_EQ(row.text, c.text) << c.years;
        EXPECT_EQ(row.value, c.value) << c.years;
    }
}

// Panels are 4600 wide and start 4700 apart. Two need 4700 + 4600 = 9300 and three need 9400 +
// 4600 = 14000, so one unit less drops a panel from the row.
TEST(HomePageLayout, PanelsARowFollowTheWidth)
{
    struct Case {
        int W;
        int perRow;
    };
    for (const Case c : {Case{9299, 1}, Case{9300, 2}, Case{13999, 2}, Case{14000, 3}}) {
        const PanelLayout layout = LayoutPanels(c.W);
        ASSERT_EQ(layout.places.size(), 6);
        for (int i = 0; i < 6; ++i) {
            // Panel 5 in a layout of three a row lands in column 2 and row 1, at x 9400 and y
            // 2395.
            EXPECT_EQ(layout.places[i].x(), (i % c.perRow) * 4700) << c.W << " panel " << i;
            EXPECT_EQ(layout.places[i].y(), (i / c.perRow) * 2395) << c.W << " panel " << i;
        }
        // The last panel's row decides the height. With three a row that is row 1: 2395 + 2295 +
        // 100 = 4790. With one a row it is row 5, giving 14370.
        EXPECT_EQ(layout.innerHeight, ((5 / c.perRow) * 2395) + 2295 + 100);
        EXPECT_EQ(layout.innerWidth, (c.perRow - 1) * 4700 + 4600);
    }
}

// Runs the real home page in the main window over the test's own data file. The program reaches
// its database and rates through globals, so the fixture swaps in its own objects and puts the
// earlier ones back afterwards.
class HomePageTest : public qm::shell::test::MainWindowTest {
protected:
    void SetUp() override
    {
        // The maker is set before the base SetUp, which loads the window and needs it by then. It
        // returns null for the other sections, whose calls the tests read from calls().
        pageMaker = [](const QString& key) -> SectionPage* {
            return key == QLatin1String("Home") ? new frmUserHome : nullptr;
        };
        MainWindowTest::SetUp();
        setNow(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
        ASSERT_FALSE(freshDataFile().isEmpty());
        qm::test::attachDataFile(db, folder());
        // With the table emptied and two rows put back, the conversions have known results, and an
        // id such as 999 is certain to be unknown.
        ASSERT_EQ(db.RunCommand("DELETE FROM lutISOCurrency"), 0);
        // Both rates are per dollar, so an amount in euros becomes pounds by dividing by 0.9 and
        // multiplying by 0.8. The villa's 9000 euros show as £8,000.
        for (const auto& [id, iso, rate] : {std::tuple{kGBP, "GBP", 0.8}, std::tuple{kEUR, "EUR", 0.9}})
            ASSERT_EQ(db.RunCommand("INSERT INTO lutISOCurrency (Value, Display, Description, Symbol, DollarRate) VALUES (?,?,?,?,?)",
                                    {id, iso, iso, id == kGBP ? "£" : "€", rate}),
                      0);
        m_previousDb = gDBAccess;
        m_previousRates = gExRate;
        gDBAccess = &db;
        // The connection has to be set before the rates are loaded through it.
        rates.setWrkConn(&db);
        rates.LoadExchangeRates();
        rates.setHomeCurrency(kGBP);
        gExRate = &rates;
        // These settings are globals that outlive a test, so each one the page depends on is put
        // back to a known value.
        gDefaultHomeCurrency = kGBP;
        gDefaultOwnerName.clear();
        gSampleFile = false;
        gDefaultDesiredRetirementIncome = 0;
        gDefaultRetirementCurrentAge = 0;
        gDefaultBrowserInNewWindow = false;
        gOnlineUsername.clear();
        gOnlinePassword.clear();
        // Whatever the start-up showed, the page reads this file when it is next shown.
        show("Contacts");
        ASSERT_NE(page(), nullptr);
        // False marks the page's data as out of date without reloading it now. The next showing
        // then picks up the rows the test has written by that time.
        page()->SignalRefreshRequired(false);
        // Calls made while the window started are dropped, so the tests see those they caused.
        calls().clear();
    }
    void TearDown() override
    {
        // The base teardown runs while the globals still point at this fixture's objects, so page
        // code that runs during it finds its database and rates. The pointers are restored before
        // db and rates go away with the fixture.
        MainWindowTest::TearDown();
        gDBAccess = m_previousDb;
        gExRate = m_previousRates;
        db.Disconnect();
    }
    frmUserHome* page() const { return qobject_cast<frmUserHome*>(window->UserForm("Home")); }
    // Reads one column of a list panel from its model, top to bottom, so the comparisons cover the
    // order of the rows too.
    QStringList texts(const QString& list, int column = 0) const
    {
        QStringList out;
        QStandardItemModel* m = page()->ListModel(list);
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->item(r, column)->text();
        return out;
    }
    // A failed assertion here ends this helper and not the calling test, which goes on with the
    // failure recorded.
    void exec(const QString& sql, const QVariantList& params = {}) { ASSERT_EQ(db.RunCommand(sql, params), 0) << sql.toStdString(); }
    void addProperty(const QString& name, double value, double growth = 0, int currency = kGBP, bool active = true, double income = 0)
    {
        exec("INSERT INTO tblProperties (PropertyName,CurrentValue,CapitalAppreciation,Currency,Active,EstimatedIncome) "
             "VALUES (?,?,?,?,?,?)",
             {name, value, growth, currency, active ? 1 : 0, income});
    }
    // Returns the new task's id, which the tests use in row keys such as TASK1. The due time is
    // stored as a day number whose fraction is the time of day.
    int task(const QString& description, const QDateTime& due, int status = 1, int priority = 2, int completed = 0)
    {
        return db.AddRecord({"Description", "DueDateTime", "Status", "Priority", "Completed"},
                            {description, qm::toOleDate(due), status, priority, completed}, "tblTasks", "TaskID");
    }
    // Reads the table and not the page, so the tests see what was really written. The result is
    // the status followed by the completion percentage.
    QVariantList taskState(int id)
    {
        db.RunCommand("SELECT Status, Completed FROM tblTasks WHERE TaskID=?", {id});
        return {db.RecordSet()->Fields("Status").toInt(), db.RecordSet()->Fields("Completed").toInt()};
    }

    clsADOAccess db;
    clsExchangeRates rates;
    clsADOAccess* m_previousDb = nullptr;
    QObject* m_previousRates = nullptr;
};

// With an empty file the four list panels show their "no items" text, the sums read £0 and the
// ratios stay blank. The chart still has its eleven rows, this year and the ten after it.
TEST_F(HomePageTest, EmptyFileShowsNoItemsZerosAndTheOwnersTitle)
{
    window->MenuAction("mnuViewHome")->trigger();
    ASSERT_TRUE(page()->isVisible());
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(page()->NoItems(i)->isVisible()) << i;
        EXPECT_EQ(page()->NoItems(i)->text(), "There are no items to show.");
    }
    EXPECT_EQ(page()->findChild<QLabel*>("lblPageTitle")->text(), "My Home Page: 10 Mar 2026");
    for (const char* name : {"imgLogo", "lblSubtitle", "fraPageContainer", "fraFormContainer", "scrFormContainer",
                             "lvwPortfolioTotals", "lvwPropertyTotals", "lvwAssetTotals", "lvwForthcomingTasks", "lvwStats",
                             "cmdManagePortfolios", "cmdViewForecasts", "cmdViewReports", "lblCalculating", "chtNetWorth",
                             "toolViewSelector", "WebBrowser", "ClickTimer"})
        EXPECT_NE(page()->findChild<QObject*>(name), nullptr) << name;
    EXPECT_EQ(page()->findChildren<QFrame*>("fraObjectContainer").size(), 6);

    EXPECT_EQ(texts("lvwStats", 1), QStringList({"£0", "£0", "£0", "", "", "", ""}));
    EXPECT_EQ(texts("lvwStats").last(), "<Click to set up retirement goals>");
    qm::QmChart* chart = page()->chtNetWorth();
    EXPECT_TRUE(chart->isVisible());
    ASSERT_EQ(chart->RowCount(), 11);
    EXPECT_EQ(chart->RowLabels().first(), "'26");
    EXPECT_EQ(chart->RowLabels().last(), "'36");
    for (int r = 0; r < 11; ++r)
        EXPECT_EQ(chart->Value(r), 0.0) << r;

    // A second activation without a change reloads nothing but rewrites the title.
    gDefaultOwnerName = "Ann Lee";
    // Written without telling the page, so the next showing must still present the old, empty
    // list.
    addProperty("Later", 1000);
    show("Contacts");
    show("Home");
    EXPECT_EQ(page()->findChild<QLabel*>("lblPageTitle")->text(), "Ann Lee's Home Page: 10 Mar 2026");
    EXPECT_TRUE(texts("lvwPropertyTotals").isEmpty());
    // True reloads the page at once while it is on show, unlike the false used in SetUp.
    page()->SignalRefreshRequired(true);
    EXPECT_EQ(texts("lvwPropertyTotals"), QStringList({"Later"}));
    EXPECT_FALSE(page()->NoItems(1)->isVisible());
}

// Active properties sum to 200,000 + 100,000 and assets to 50,000. The loan of 175,000 is 50.0% of
// that 350,000, and the income of 15,000 is 5.0% of the 300,000 in property. The inactive villa
// would change these figures if it were counted.
TEST_F(HomePageTest, ValuationsStatisticsAndRowClicks)
{
    addProperty("Home Farm", 200000, 0, kGBP, true, 15000);
    addProperty("Mill", 100000);
    addProperty("Villa", 9000, 0, kEUR, false, 99999); // inactive: listed, not counted
    exec("INSERT INTO tblAssets (AssetName,CurrentValue,Currency,Active) VALUES ('Bond',50000,?,1)", {kGBP});
    exec("INSERT INTO tblLoans (DisplayName,InitialLoanAmount,AmountOutstanding,InterestRate,Term,StartDate,LoanStyle,Currency,Active) "
         "VALUES ('Mortgage',175000,175000,0.05,300,?,1,?,1)",
         {qm::toOleDate(QDate(2026, 3, 1)), kGBP});
    exec("INSERT INTO tblPortfolioList (PortfolioName) VALUES ('Loans only')");
    // The portfolio holds nothing but the loan. Ids 1 are right because these are the first rows
    // the test adds to their tables.
    exec("INSERT INTO tblPortfolioContents (PortfolioID,PropertyID,AssetID,LoanID) VALUES (1,0,0,1)");
    show("Home");

    EXPECT_EQ(texts("lvwPropertyTotals"), QStringList({"Home Farm", "Mill", "Villa"}));
    EXPECT_EQ(texts("lvwPropertyTotals", 1), QStringList({"£200,000", "£100,000", "£8,000"}));
    EXPECT_EQ(texts("lvwAssetTotals", 1), QStringList({"£50,000"}));
    EXPECT_EQ(texts("lvwPortfolioTotals"), QStringList({"Loans only"}));
    // A loan alone gives £0, so the portfolio total is not pulled below zero by what is owed.
    EXPECT_EQ(texts("lvwPortfolioTotals", 1), QStringList({"£0"}));
    EXPECT_EQ(texts("lvwStats", 1), QStringList({"£300,000", "£50,000", "£175,000", "50.0%", "5.0%", "0.0%", ""}));

    // A row key is a four-letter kind followed by the record's id. PROP1 is passed on as
    // SetSelectedItem(1,PROP), and the kind also decides which section opens.
    page()->ListRowClicked("lvwPropertyTotals", "PROP1");
    EXPECT_EQ(window->GetActiveUserForm(), "Properties and Assets");
    EXPECT_TRUE(calls().contains("Properties and Assets:SetSelectedItem(1,PROP)"));
    page()->ListRowClicked("lvwAssetTotals", "ASSE1");
    EXPECT_TRUE(calls().contains("Properties and Assets:SetSelectedItem(1,ASSE)"));
    page()->ListRowClicked("lvwPortfolioTotals", "PORT1");
    EXPECT_EQ(window->GetActiveUserForm(), "Property Overview");
    EXPECT_TRUE(calls().contains("Property Overview:SetSelectedItem(1,PORT)"));
    page()->ListRowClicked("lvwPropertyTotals", QString());
    EXPECT_EQ(window->GetActiveUserForm(), "Property Overview") << "a click between rows does nothing";

    // Only the retirement line opens the options.
    show("Home");
    calls().clear();
    page()->ListRowClicked("lvwStats", "STAT0");
    EXPECT_FALSE(calls().contains("hook:showOptions"));
    page()->ListRowClicked("lvwStats", "STAT:RETIREMENTAGE");
    EXPECT_TRUE(calls().contains("hook:showOptions"));
}

// Currency 999 has no row, so the second property cannot be converted. The load stops there
// instead of skipping it: "Good" stays, "After" is never reached, and the error names the step.
TEST_F(HomePageTest, AFailingRowIsReportedWithItsStepAndTheRowsBeforeItStay)
{
    addProperty("Good", 1000);
    addProperty("Unknown currency", 500, 0, 999);
    addProperty("After", 700);
    show("Home");
    EXPECT_EQ(texts("lvwPropertyTotals"), QStringList({"Good"}));
    bool reported = false;
    // Other messages may have been raised too, so all requests are searched and not just the last
    // one.
    for (const auto& r : dialogs->requests())
        if (r.title == "A problem has occurred" &&
            r.text.contains("A problem occurred in reloadpropertytotals form frmUserHomeERL 150"))
            reported = true;
    EXPECT_TRUE(reported);
    // The other panels still load.
    EXPECT_EQ(page()->chtNetWorth()->RowCount(), 11);
}

// The list reaches 14 days ahead, to the start of 24 March. "Edge" falls due at that midnight and
// is in, "Too late" at 09:00 the same day is out. Overdue tasks stay listed however old they are,
// while statuses 5 and 6 and a due date of 0 are left out. Rows are ordered by due date.
TEST_F(HomePageTest, ForthcomingTasksAndTheirCheckBoxes)
{
    const QDate today(2026, 3, 10);
    task("Today", QDateTime(today, QTime(8, 0)));
    task("Year ago", QDateTime(today.addYears(-1), QTime(8, 0)), 1, 3);
    const int edge = task("Edge", QDateTime(today.addDays(14), QTime(0, 0)), 3, 2, 40);
    task("Too late", QDateTime(today.addDays(14), QTime(9, 0)));
    task("Done", QDateTime(today, QTime(8, 0)), 6);
    task("Abandoned", QDateTime(today, QTime(8, 0)), 5);
    exec("INSERT INTO tblTasks (Description, DueDateTime, Status) VALUES ('No date', 0, 1)");
    show("Home");
    EXPECT_EQ(texts("lvwForthcomingTasks"),
              QStringList({"  Year ago - Due: 10/03/2025", "  Today - Due: 10/03/2026", "  Edge - Due: 24/03/2026"}));
    QStandardItemModel* m = page()->ListModel("lvwForthcomingTasks");
    // Priority 3 puts "HIGH" in the item's data; the normal priority 2 leaves the value unset.
    EXPECT_EQ(m->item(0)->data(Qt::UserRole + 2).toString(), "HIGH");
    EXPECT_FALSE(m->item(1)->data(Qt::UserRole + 2).isValid());

    calls().clear();
    // Changing the check state in the model sets off the page's own handler, as a click on the box
    // would. It stores status 6 and 100 percent.
    m->item(2)->setCheckState(Qt::Checked);
    EXPECT_EQ(taskState(edge), QVariantList({6, 100}));
    EXPECT_EQ(m->item(2)->foreground().color(), qm::colorFromVb(0xE0E0E0));
    // The flag marks that a box has just changed. The mouse-up of that click arrives as a row
    // click, and the flag makes the page ignore it once.
    EXPECT_TRUE(page()->CheckChangeFlag());
    EXPECT_TRUE(calls().contains("Tasks:Signal(0)"));
    // The mouse-up of the same click does not open the task.
    page()->ListRowClicked("lvwForthcomingTasks", QString("TASK%1").arg(edge));
    EXPECT_EQ(window->GetActiveUserForm(), "Home");
    m->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(taskState(edge), QVariantList({3, 40})) << "the values read with the list come back";
    EXPECT_EQ(m->item(2)->foreground().color(), qm::colorFromVb(0x800000));

    // The timer clears a flag no mouse-up consumed; then a click on a ticked row opens the task.
    m->item(2)->setCheckState(Qt::Checked);
    // No mouse-up follows this change, so the flag would swallow the user's next real click if the
    // timer did not clear it.
    EXPECT_TRUE(qm::test::waitFor([&] { return !page()->CheckChangeFlag(); }, 2000));
    page()->ListRowClicked("lvwForthcomingTasks", QString("TASK%1").arg(edge));
    EXPECT_EQ(window->GetActiveUserForm(), "Tasks");
    EXPECT_TRUE(calls().contains(QString("Tasks:SetSelectedItem(%1,)").arg(edge)));
}

// When the write fails, the tick must not stay, because the list would then show a task as done
// that the table still has as open.
TEST_F(HomePageTest, FailedTaskWriteUnticksReportsAndSignalsNothing)
{
    const int id = task("Locked", QDateTime(QDate(2026, 3, 10), QTime(8, 0)));
    show("Home");
    // The trigger makes every update of the task table fail while reads still work. It is created
    // after the page has loaded its list.
    exec("CREATE TRIGGER noTaskWrites BEFORE UPDATE ON tblTasks BEGIN SELECT RAISE(ABORT, 'locked'); END");
    calls().clear();
    QStandardItemModel* m = page()->ListModel("lvwForthcomingTasks");
    m->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(m->item(0)->checkState(), Qt::Unchecked);
    // Status 1 and completion 0 are the values the task was added with, so the failed write left
    // nothing behind.
    EXPECT_EQ(taskState(id), QVariantList({1, 0}));
    // Nothing changed in the table, so the other sections have no reason to reload.
    EXPECT_FALSE(calls().join(' ').contains("Signal"));
    EXPECT_EQ(dialogs->last().title, "A problem has occurred");
}

TEST_F(HomePageTest, PanelsFollowThePageWidthAndScroll)
{
    show("Home");
    // The scroll bar takes its width from the page, so it is added to the 9300 that two panels
    // need. The extra 30 twips leave a little room.
    const int scrollTwips = int(qm::pixelsToTwipsX(page()->scrFormContainer()->sizeHint().width()));
    page()->resize(qm::twipsToPixelsX(9300 + scrollTwips + 30), qm::twipsToPixelsY(5000));
    // Panels count from 0. With two a row, panel 1 is still in the first row and panel 2 opens the
    // second.
    EXPECT_EQ(page()->Panel(1)->y(), 0);
    EXPECT_EQ(page()->Panel(2)->y(), qm::twipsToPixelsY(2395));
    // Three rows need 2 x 2395 + 2295 + 100 = 7185 twips, more than the 5000 given here and less
    // than the 9000 further down.
    EXPECT_GT(page()->scrFormContainer()->maximum(), 0);
    page()->scrFormContainer()->setValue(1200);
    // The bar counts in twips, and its value moves the inner frame up by the same distance in
    // pixels.
    EXPECT_EQ(page()->findChild<QFrame*>("fraFormContainer")->y(), -qm::twipsToPixelsY(1200));
    // Tall enough for every row: nothing to scroll.
    page()->resize(qm::twipsToPixelsX(9300 + scrollTwips + 30), qm::twipsToPixelsY(9000));
    EXPECT_EQ(page()->scrFormContainer()->maximum(), 0);
}

// Growth of 5% a year is applied in monthly steps: 100,000 x (1 + 0.05 / 12)^12 is 105,116, where
// one yearly step would give 105,000. After ten years the same steps give 164,701.
TEST_F(HomePageTest, NetWorthForecastGrowsAndShowsTheValueUnderThePointer)
{
    addProperty("Growing", 100000, 0.05);
    window->resize(1200, 900);
    show("Home");
    page()->resize(1100, 800);
    qm::QmChart* chart = page()->chtNetWorth();
    ASSERT_TRUE(chart->isVisible());
    ASSERT_EQ(chart->RowCount(), 11);
    EXPECT_EQ(chart->Value(0), 100000.0);
    EXPECT_EQ(chart->Value(1), 105116.0);
    EXPECT_EQ(chart->Value(10), 164701.0);
    // Pending resize and layout events are handled first, so the point positions belong to the
    // size the chart really has.
    QCoreApplication::processEvents();
    chart->PointerMovedTo(chart->PointPosition(0, 1));
    EXPECT_EQ(chart->toolTip(), "£105,116");
    EXPECT_EQ(chart->SelectedRow(), 1);
    // A spot in the corner, away from any point, must clear both the tip and the selection.
    chart->PointerMovedTo(QPoint(1, 1));
    EXPECT_TRUE(chart->toolTip().isEmpty());
    EXPECT_EQ(chart->SelectedRow(), -1);

    // Labels roll over the century.
    setNow(QDateTime(QDate(2095, 2, 1), QTime(12, 0)));
    page()->ReloadNetWorth();
    // The year is cut to two digits with the leading zero kept: 2095 gives '95 and 2105 gives '05.
    EXPECT_EQ(chart->RowLabels().first(), "'95");
    EXPECT_EQ(chart->RowLabels().last(), "'05");
}

// The member-area view against two local servers: the member area over https (its password goes over https
// only; the engine trusts the test certificate) and other pages over http.
class HomeWebTest : public HomePageTest {
protected:
    using Server = qm::test::LocalHttpServer;
    static constexpr int kWait = 20000; // the engine's first start included

    void SetUp() override
    {
        HomePageTest::SetUp();
        gWelcomeTarget = "<welcome>"; // as the program's start loads it
        ASSERT_EQ(CreateRegKey(qm::kProgramRegistryKey), 0);
        // The program reads the member area's address from the registry, so this entry sends it to
        // the local server. Tests that need another address overwrite it before navigating.
        ASSERT_EQ(SaveRegValue(qm::kProgramRegistryKey, "MemberAreaBaseAddress", member.baseUrl() + "/red_members.php", REG_SZ), 0);
        // The view's first page is read from this file, so it has to exist before the engine
        // starts.
        ASSERT_TRUE(qm::test::WriteFile(path("preload.htm"), html("preload", "starting")));
        show("Home");
    }
    qm::home::WebBrowserControl* web() const { return page()->WebBrowser(); }
    // The last member-area request's query value.
    QString lastQuery(const QString& key) const
    {
        // Later requests overwrite earlier ones, so the last value wins. It is fully decoded,
        // which lets a test compare it with the text as typed. Without a member-area request the
        // result is empty.
        QString value;
        for (const auto& r : member.requests())
            if (r.target.startsWith("/red_members.php"))
                value = QUrlQuery(QUrl(r.target)).queryItemValue(key, QUrl::FullyDecoded);
        return value;
    }
    // Counts requests for the member page alone, so others the engine makes on its own account do
    // not disturb the number.
    int memberRequests() const
    {
        int n = 0;
        for (const auto& r : member.requests())
            n += r.target.startsWith("/red_members.php") ? 1 : 0;
        return n;
    }
    // The title serves as the sign that a page has arrived, which is why the test pages carry
    // distinct ones.
    bool waitForTitle(const QString& title) const
    {
        return qm::test::waitFor([this, title] { return web()->LocationName() == title; }, kWait);
    }
    // A script's answer in the shown page.
    QString runScriptText(const QString& script) const
    {
        // The answer is shared with the callback. If the script replies after the wait has given
        // up, it still writes into memory that exists.
        auto answer = std::make_shared<std::optional<QString>>();
        web()->RunScript(script, [answer](const QVariant& v) { *answer = v.toString(); });
        qm::test::waitFor([answer] { return answer->has_value(); }, kWait);
        // The marker tells a script that never answered from one that answered with an empty text.
        return answer->value_or("<no answer>");
    }
    // The shown page's text.
    QString shownText() const { return runScriptText("document.body ? document.body.innerText : ''"); }
    // The shown address is kept separately from the title and may follow it later, so tests that
    // go on to use the address wait for this as well.
    bool waitForShown(const QString& prefix) const
    {
        return qm::test::waitFor([this, prefix] { return page()->ShownWebAddress().startsWith(prefix); }, kWait);
    }
    // Looks for real dialog windows. Messages that go through the dialogs object are counted there
    // and open no window.
    bool dialogShown() const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && qobject_cast<QDialog*>(w))
                return true;
        return false;
    }
    // Clicks the tool bar's own button, so the whole path from the mouse to the change of view is
    // tested.
    void clickSelector(int button)
    {
        QWidget* w = page()->toolViewSelector()->widgetForAction(page()->ViewSelectorButton(button));
        ASSERT_TRUE(w);
        QTest::mouseClick(w, Qt::LeftButton);
    }
    // From here on each dialog gets this account as its answer, whatever its kind, until another
    // handler is set.
    void answerAccount(const QString& username, const QString& password)
    {
        dialogs->setHandler([username, password](const qm::DialogRequest&) {
            qm::DialogAnswer a;
            a.value = QVariantMap{{"username", username}, {"password", password}};
            return a;
        });
    }

    static QByteArray html(const QString& title, const QString& body)
    {
        return ("<html><head><title>" + title + "</title></head><body>" + body + "</body></html>").toUtf8();
    }
    // A server that answers every request with the same page.
    static std::unique_ptr<Server> onePageServer(const QString& title, const QString& body, Server::Mode mode)
    {
        // Built once and copied into the handler, which keeps running after this function has
        // returned.
        const QByteArray page = html(title, body);
        return std::make_unique<Server>(
            [page](const Server::Request&) {
                Server::Reply reply;
                reply.contentType = "text/html";
                reply.body = page;
                return reply;
            },
            mode);
    }
    Server member{[](const Server::Request& r) {
                      Server::Reply reply;
                      reply.contentType = "text/html";
                      if (r.target.startsWith("/signin")) {
                          reply.body = html("signed in", "welcome back");
                          return reply;
                      }
                      // Other paths get a 404, so a request to a wrong address cannot pass for the
                      // member area.
                      if (!r.target.startsWith("/red_members.php")) {
                          reply.status = 404;
                          return reply;
                      }
                      reply.body = html("member area",
                                        "member area <form method=post action=/signin><input name=username id=user>"
                                        "<input type=password name=password id=pw><input type=submit></form>");
                      return reply;
                  },
                  Server::Mode::Tls};
    Server pages{[](const Server::Request& r) {
        Server::Reply reply;
        reply.contentType = "text/html";
        // The title is joined from two pieces inside the script. The full text "changed by the
        // script" therefore appears only if the script has run.
        if (r.target == "/script")
            reply.body = html("before", "scripted<script>document.title = 'changed by ' + 'the script';</script>");
        else if (r.target == "/error")
            reply.body = html("error page", "errors<script>notDefinedAnywhere();</script><script>document.title = 'went on';</script>");
        else if (r.target.startsWith("/agent"))
            reply.body = html("agent", "page " + r.target);
        else if (r.target == "/boxes")
            // A page that raises message boxes in a loop, then goes on.
            reply.body = html("boxes", "boxes<script>for (let i = 0; i < 200; i++) alert('box ' + i);"
                                       "let yes = 0; for (let i = 0; i < 50; i++) yes += confirm('sure ' + i) ? 1 : 0;"
                                       "document.title = 'after the boxes ' + yes;</script>");
        else
            reply.status = 404;
        return reply;
    }};
};

// The browser engine is costly to start, so the dashboard must not start it. The first switch to
// the member area does, even when the account prompt is cancelled.
TEST_F(HomeWebTest, TheSelectorSwitchesViewsAndTheEngineStartsOnFirstUse)
{
    QLabel* logo = page()->findChild<QLabel*>("imgLogo");
    QLabel* title = page()->findChild<QLabel*>("lblPageTitle");
    EXPECT_TRUE(web()->isHidden());
    EXPECT_FALSE(web()->EngineStarted()) << "the dashboard alone starts no browser engine";
    EXPECT_EQ(page()->ViewSelectorButton(1)->text(), "My Homepage  ");
    EXPECT_EQ(page()->ViewSelectorButton(2)->text(), "Member Area");

    // No account: the prompt; cancelling leaves the web view in front with its first page.
    dialogs->setHandler([](const qm::DialogRequest& r) {
        qm::DialogAnswer a;
        // Only the account prompt is cancelled; any other dialog gets a plain default answer.
        a.cancelled = r.kind == QLatin1String("frmLogin");
        return a;
    });
    clickSelector(2);
    EXPECT_EQ(dialogs->last().kind, "frmLogin");
    EXPECT_TRUE(web()->isVisible());
    EXPECT_FALSE(logo->isVisible());
    EXPECT_FALSE(title->isVisible());
    EXPECT_TRUE(page()->ViewSelectorButton(2)->isChecked());
    EXPECT_FALSE(page()->ViewSelectorButton(1)->isChecked());
    ASSERT_TRUE(web()->EngineStarted()) << web()->EngineFailure().toStdString();
    ASSERT_TRUE(waitForTitle("preload")) << "the first page is the program folder's preload.htm";
    // After a cancelled prompt nothing may be requested, and no user name is kept.
    EXPECT_EQ(memberRequests(), 0);
    EXPECT_TRUE(gOnlineUsername.isEmpty());

    // The dashboard again, then the member area with the account typed: the welcome target.
    clickSelector(1);
    EXPECT_TRUE(web()->isHidden());
    EXPECT_TRUE(logo->isVisible());
    EXPECT_TRUE(title->isVisible());
    EXPECT_TRUE(page()->ViewSelectorButton(1)->isChecked());
    // The cancelled account was not remembered, so the second click prompts again and this answer
    // is used.
    answerAccount("bob", "pw");
    clickSelector(2);
    ASSERT_TRUE(waitForTitle("member area"));
    EXPECT_EQ(lastQuery("username"), "bob");
    EXPECT_EQ(lastQuery("target"), "<welcome>");
    EXPECT_EQ(gOnlineUsername, "bob");
    EXPECT_TRUE(waitForShown(member.baseUrl() + "/red_members.php?")) << "navigation complete keeps the document";
}

TEST_F(HomeWebTest, TheAccountArrivesWholeAndTheSignInFormPostsThePasswordWhole)
{
    // The member area's address carries the account typed at the prompt, every character of it.
    answerAccount("me&you", "p&w#1 +x");
    // An ampersand or a hash sign would cut the query short, and a plus sign could be read as a
    // space. Each has to be encoded to arrive as typed.
    page()->NavigateToWeb("<community>");
    ASSERT_TRUE(waitForTitle("member area"));
    EXPECT_EQ(lastQuery("username"), "me&you");
    EXPECT_EQ(lastQuery("password"), "p&w#1 +x");
    EXPECT_EQ(lastQuery("target"), "<community>");
    ASSERT_TRUE(waitForShown(member.baseUrl() + "/red_members.php?"));

    // The page's own sign-in form, filled in and sent: the password it posts arrives whole.
    web()->RunScript("document.getElementById('pw').value = 'a&b #c'; document.forms[0].submit();", {});
    ASSERT_TRUE(waitForTitle("signed in"));
    Server::Request posted;
    for (const auto& r : member.requests())
        if (r.target == "/signin")
            posted = r;
    EXPECT_EQ(posted.method, "POST");
    // Form encoding writes a space as a plus and a real plus as %2B. Turning plus signs into
    // spaces before decoding therefore gives back the original text.
    const QUrlQuery form(QString::fromUtf8(posted.body).replace('+', ' '));
    EXPECT_EQ(form.queryItemValue("password", QUrl::FullyDecoded), "a&b #c");
}

TEST_F(HomeWebTest, ScriptsRunAndAFailedNavigationKeepsThePageShown)
{
    // A page given by address opens without any prompt, even with no account; its script runs.
    page()->NavigateToWeb(QString(), pages.baseUrl() + "/script");
    ASSERT_TRUE(waitForTitle("changed by the script"));
    ASSERT_TRUE(waitForShown(pages.baseUrl() + "/script"));
    EXPECT_EQ(dialogs->count(), 0);
    EXPECT_TRUE(page()->ViewSelectorButton(2)->isChecked());
    const QString shown = page()->ShownWebAddress();
    EXPECT_EQ(shown, pages.baseUrl() + "/script");

    // A closed port: no error page; the page shown before stays, text and address.
    quint16 closedPort = 0;
    {
        // Listening on port 0 gets a free port from the system. The probe closes at the end of the
        // block, leaving a port where a connection is refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    // The spy is attached before the navigation starts, so an early failure is not missed.
    QSignalSpy failed(web(), &qm::home::WebBrowserControl::NavigateError);
    page()->NavigateToWeb(QString(), QStringLiteral("http://127.0.0.1:%1/away").arg(closedPort));
    ASSERT_TRUE(qm::test::waitFor([&failed] { return !failed.isEmpty(); }, kWait));
    // The view says why, above the page that stays.
    ASSERT_TRUE(qm::test::waitFor([this] { return !web()->NotShownMessage().isEmpty(); }, kWait));
    EXPECT_TRUE(web()->NotShownMessage().startsWith(QStringLiteral("The page http://127.0.0.1:%1/away could not be shown: ").arg(closedPort)))
        << web()->NotShownMessage().toStdString();
    // Text, title and both addresses must all still belong to the earlier page; a half-replaced
    // view would show one page under another's address.
    EXPECT_EQ(shownText(), "scripted");
    EXPECT_EQ(web()->LocationName(), "changed by the script");
    EXPECT_EQ(web()->LocationURL().toString(), shown);
    EXPECT_EQ(page()->ShownWebAddress(), shown);

    // Other schemes open nothing.
    page()->NavigateToWeb(QString(), "file:///etc/passwd");
    // The file address is refused, so the view keeps the page it had.
    EXPECT_EQ(web()->LocationURL().toString(), shown);
}

TEST_F(HomeWebTest, AScriptErrorRaisesNoDialogAndThePageGoesOn)
{
    // Attached before the page opens, because the error is raised while it loads.
    QSignalSpy errors(web(), &qm::home::WebBrowserControl::ScriptError);
    page()->NavigateToWeb(QString(), pages.baseUrl() + "/error");
    // The error and the title change sit in separate script elements. A failed element ends alone,
    // and the next one still runs.
    ASSERT_TRUE(waitForTitle("went on")) << "the script after the failing one ran";
    ASSERT_TRUE(qm::test::waitFor([&errors] { return !errors.isEmpty(); }, kWait));
    EXPECT_TRUE(errors.first().at(0).toString().contains("notDefinedAnywhere")) << errors.first().at(0).toString().toStdString();
    EXPECT_EQ(errors.first().at(1).toString(), pages.baseUrl() + "/error");
    EXPECT_EQ(dialogs->count(), 0);
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(shownText(), "errors");
}

// A page that raises 200 alerts and 50 questions in a loop: the first few reach the user, each naming the
// page's address, the rest are dropped (a dropped question answers as Cancel), and the page and the program go
// on. A page the program opens anew gets its few again.
TEST_F(HomeWebTest, APageRaisingMessagesInALoopGetsAFewEachNamingItsAddressAndTheProgramGoesOn)
{
    page()->NavigateToWeb(QString(), pages.baseUrl() + "/boxes");
    ASSERT_TRUE(qm::test::waitFor([this] { return web()->LocationName().startsWith("after the boxes"); }, kWait))
        << web()->LocationName().toStdString() << " after " << dialogs->count() << " boxes";
    // All 50 questions come after the 200 alerts, when the allowance is already used up. Each is
    // answered as Cancel, so the count of yes answers stays 0.
    EXPECT_EQ(web()->LocationName(), "after the boxes 0");
    // Three boxes get through, numbered 0 to 2; the other 197 alerts and the questions never reach
    // the user.
    ASSERT_EQ(dialogs->count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dialogs->requests().at(i).kind, "frmMessageOK");
        EXPECT_EQ(dialogs->requests().at(i).text, QStringLiteral("The web page %1/boxes says:\n\nbox %2").arg(pages.baseUrl()).arg(i));
    }
    EXPECT_FALSE(dialogShown());

    // The program answers the user: the dashboard, then another page in the view.
    clickSelector(1);
    EXPECT_TRUE(web()->isHidden());
    page()->NavigateToWeb(QString(), pages.baseUrl() + "/script");
    ASSERT_TRUE(waitForTitle("changed by the script"));
    EXPECT_TRUE(web()->isVisible());

    page()->NavigateToWeb(QString(), pages.baseUrl() + "/boxes");
    ASSERT_TRUE(qm::test::waitFor([this] { return web()->LocationName().startsWith("after the boxes"); }, kWait));
    // Opening the page again starts a new allowance, so three more boxes come on top of the first
    // three.
    EXPECT_EQ(dialogs->count(), 6);
}

// The member area redirecting to an http page: the page is not shown (nothing is asked of the http server),
// and the view says why, naming the page without the account.
TEST_F(HomeWebTest, AMemberAreaPageThatLeavesHttpsIsNotShown)
{
    // The landing server speaks plain http and records its requests, which is how the test can
    // tell that nothing was asked of it.
    const auto plainServer = onePageServer("plain", "not secure", Server::Mode::Plain);
    Server& plain = *plainServer;
    const QString landing = plain.baseUrl() + "/landed";
    Server leaving{[landing](const Server::Request& r) {
                       Server::Reply reply;
                       reply.contentType = "text/html";
                       if (r.target.startsWith("/red_members.php")) {
                           reply.status = 302;
                           // The redirect carries a query, and the expected message names the
                           // address without it. What follows the question mark could hold account
                           // data.
                           reply.location = landing.toUtf8() + "?from=member";
                       } else {
                           reply.body = html("secure", "still https");
                       }
                       return reply;
                   },
                   Server::Mode::Tls};
    ASSERT_EQ(SaveRegValue(qm::kProgramRegistryKey, "MemberAreaBaseAddress", leaving.baseUrl() + "/red_members.php", REG_SZ), 0);
    answerAccount("ann", "s3cret");
    page()->NavigateToWeb("<community>");
    ASSERT_TRUE(qm::test::waitFor([this] { return !web()->NotShownMessage().isEmpty(); }, kWait));
    EXPECT_EQ(web()->NotShownMessage(), QStringLiteral("The page %1 was not shown: it leaves the secure https connection of the member "
                                                       "area, and member-area pages are shown over https only.")
                                            .arg(landing));
    EXPECT_EQ(leaving.requests().size(), 1);
    // A short pause gives a late request time to arrive, so the empty list means that none was
    // made.
    QTest::qWait(300);
    EXPECT_TRUE(plain.requests().isEmpty()) << "the http page was never asked for";
    EXPECT_FALSE(page()->ShownWebAddress().startsWith("http:")) << page()->ShownWebAddress().toStdString();
    EXPECT_FALSE(web()->LocationURL().toString().startsWith(plain.baseUrl()));
    // The refused navigation began from an address holding the password, so the log is searched
    // for it as well.
    for (const QString& line : errorLogLines())
        EXPECT_FALSE(line.contains("s3cret")) << line.toStdString();

    // A page given by address (a contact's web site) may be http.
    page()->NavigateToWeb(QString(), landing);
    ASSERT_TRUE(waitForTitle("plain"));
    // Opening another page clears the earlier message.
    EXPECT_TRUE(web()->NotShownMessage().isEmpty());
}

// A page that never answers is stopped after the view's time and the view says so; the page shown before stays.
// A page the server refuses is said as such.
TEST_F(HomeWebTest, APageThatNeverAnswersIsStoppedWithAMessage)
{
    QTcpServer silent; // takes connections and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    // A limit of 1500 milliseconds keeps the test short. The message gives it in whole seconds,
    // rounded to 2.
    web()->SetLoadTimeout(1500);
    page()->NavigateToWeb(QString(), pages.baseUrl() + "/script");
    ASSERT_TRUE(waitForTitle("changed by the script"));
    // The earlier page has to be fully in place first, since the test then checks that it is the
    // one that stays.
    ASSERT_TRUE(waitForShown(pages.baseUrl() + "/script"));
    const QString address = QStringLiteral("http://127.0.0.1:%1/silent").arg(silent.serverPort());
    page()->NavigateToWeb(QString(), address + "?q=1");
    ASSERT_TRUE(qm::test::waitFor([this] { return !web()->NotShownMessage().isEmpty(); }, kWait));
    EXPECT_EQ(web()->NotShownMessage(), QStringLiteral("The page %1 was not shown: it did not answer within 2 seconds.").arg(address));
    EXPECT_EQ(page()->ShownWebAddress(), pages.baseUrl() + "/script");
    EXPECT_EQ(shownText(), "scripted");

    // A server that answers with an error status: said as such.
    page()->NavigateToWeb(QString(), pages.baseUrl() + "/nothing-here");
    // Waits for the new address and not just for any message, because the one about the silent
    // server may still be there.
    ASSERT_TRUE(qm::test::waitFor([this] { return web()->NotShownMessage().contains("/nothing-here"); }, kWait))
        << web()->NotShownMessage().toStdString();
    EXPECT_EQ(web()->NotShownMessage(), QStringLiteral("The page %1/nothing-here answered with an error (HTTP status 404).").arg(pages.baseUrl()));
}

// A page whose certificate the engine does not trust: refused, and the view says why instead of staying empty.
TEST_F(HomeWebTest, APageWithAnUntrustedCertificateIsNotShownWithAMessage)
{
    const auto untrustedServer = onePageServer("untrusted", "should not show", Server::Mode::UntrustedTls);
    Server& untrusted = *untrustedServer;
    page()->NavigateToWeb(QString(), untrusted.baseUrl() + "/site?id=1");
    ASSERT_TRUE(qm::test::waitFor([this] { return !web()->NotShownMessage().isEmpty(); }, kWait));
    // Only the start of the message is compared; the reason in the brackets comes from the engine.
    EXPECT_TRUE(web()->NotShownMessage().startsWith(
        QStringLiteral("The page %1/site was not shown: its certificate is not trusted (").arg(untrusted.baseUrl())))
        << web()->NotShownMessage().toStdString();
    // The certificate is checked while the connection is set up, before a request is sent, so the
    // server never sees the address asked for.
    EXPECT_TRUE(untrusted.requests().isEmpty());
    EXPECT_NE(web()->LocationName(), "untrusted");
}

// With the user's own browser, the member-area address goes to xdg-open (a stand-in that records its command
// line) without the password; the program's own view still sends it, over https.
TEST_F(HomeWebTest, TheUsersOwnBrowserGetsTheMemberAreaWithoutThePassword)
{
    const QString opened = path("opened.txt");
    QDir().mkpath(path("bin"));
    QFile opener(path("bin/xdg-open"));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    // The script appends its own path and each argument to the file named in QM_TEST_OPENED, one
    // per line.
    opener.write("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" >> \"$QM_TEST_OPENED\"\n");
    opener.close();
    opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    const QByteArray oldBrowser = qgetenv("BROWSER");
    // The test's folder comes first in the search path, so its xdg-open is found before the
    // system's. BROWSER is removed as well, because it could select another program.
    qputenv("PATH", path("bin").toLocal8Bit() + ':' + oldPath);
    qunsetenv("BROWSER");
    qputenv("QM_TEST_OPENED", opened.toLocal8Bit());
    dialogs->setHandler([](const qm::DialogRequest& r) {
        qm::DialogAnswer a;
        // For the open-url request this answer lets the address go on to the desktop, so the
        // command is really started. Any other dialog is taken as the account prompt.
        if (r.kind == QLatin1String("open-url"))
            a.showWindow = true; // handed to the desktop as without a seam
        else
            a.value = QVariantMap{{"username", "ann"}, {"password", "s3cret pw&x"}};
        return a;
    });
    gDefaultBrowserInNewWindow = true;
    page()->NavigateToWeb("<suppliers>");
    // The environment is put back before the first assertion, since one that fails leaves the test
    // at once and would hand the changed values to later tests.
    qputenv("PATH", oldPath);
    if (!oldBrowser.isEmpty())
        qputenv("BROWSER", oldBrowser);
    QFile record(opened);
    ASSERT_TRUE(record.open(QIODevice::ReadOnly)) << "xdg-open was started";
    const QString commandLine = QString::fromUtf8(record.readAll());
    // The password parameter is present but empty, while the user name and the target are filled
    // in.
    EXPECT_TRUE(commandLine.contains(member.baseUrl() + "/red_members.php?username=ann&password=&target=%3Csuppliers%3E"))
        << commandLine.toStdString();
    // The password is looked for as typed and with its space encoded in either of the two usual
    // ways.
    for (const char* secret : {"s3cret", "s3cret%20pw", "s3cret+pw"})
        EXPECT_FALSE(commandLine.contains(secret)) << commandLine.toStdString();
    for (const auto& r : dialogs->requests())
        EXPECT_FALSE(r.text.contains("s3cret")) << r.text.toStdString();
    EXPECT_TRUE(member.requests().isEmpty());
    EXPECT_EQ(gOnlinePassword, "s3cret pw&x") << "kept for the program's own view";

    gDefaultBrowserInNewWindow = false;
    page()->NavigateToWeb("<suppliers>");
    ASSERT_TRUE(waitForTitle("member area"));
    EXPECT_EQ(lastQuery("password"), "s3cret pw&x");
}

TEST_F(HomeWebTest, EmptyUserNameIsSentAsNoneAndAskedAgain)
{
    answerAccount("", "x");
    page()->NavigateToWeb("<research>");
    ASSERT_TRUE(qm::test::waitFor([this] { return memberRequests() > 0; }, kWait));
    EXPECT_EQ(lastQuery("username"), "<none>");
    EXPECT_TRUE(gOnlineUsername.isEmpty());
    const int prompts = dialogs->count();
    page()->NavigateToWeb("<research>");
    EXPECT_GT(dialogs->count(), prompts);
}

TEST_F(HomeWebTest, TheShellsMenuCommandsShowThePagesHere)
{
    // A remembered user name is enough to skip the prompt, even though the password is empty here.
    gOnlineUsername = "ann";
    show("Contacts");
    // Called while Contacts is in front, so the command has to bring up the web view on the home
    // page itself.
    qm::shell::NavigateToWeb("<SMSsupport>");
    EXPECT_FALSE(web()->isHidden());
    ASSERT_TRUE(qm::test::waitFor([this] { return lastQuery("target") == "<SMSsupport>"; }, kWait));
    EXPECT_EQ(lastQuery("username"), "ann");
    EXPECT_EQ(dialogs->count(), 0);
}

// With this setting the address goes to the open-url request and the home page stays on its
// dashboard. The engine is not started and neither server is contacted.
TEST_F(HomeWebTest, DefaultBrowserSettingHandsTheAddressOver)
{
    gDefaultBrowserInNewWindow = true;
    gOnlineUsername = "ann";
    page()->NavigateToWeb("<suppliers>");
    EXPECT_EQ(dialogs->last().kind, "open-url");
    EXPECT_TRUE(dialogs->last().text.startsWith(member.baseUrl() + "/red_members.php?"));
    EXPECT_TRUE(dialogs->last().text.contains("target=%3Csuppliers%3E"));
    page()->NavigateToWeb(QString(), pages.baseUrl() + "/agent");
    EXPECT_EQ(dialogs->last().text, pages.baseUrl() + "/agent");
    EXPECT_TRUE(page()->ViewSelectorButton(1)->isChecked());
    EXPECT_TRUE(web()->isHidden());
    EXPECT_FALSE(web()->EngineStarted());
    EXPECT_TRUE(member.requests().isEmpty());
    EXPECT_TRUE(pages.requests().isEmpty());
}

TEST_F(HomeWebTest, AMemberAreaNotSetUpOrNotHttpsSaysSoAndSendsNothing)
{
    gOnlineUsername = "ann";
    // Filled in so that the later search of the message for it means something.
    gOnlinePassword = "secret";
    // An http address: said, nothing asked or sent, the view unchanged.
    ASSERT_EQ(SaveRegValue(qm::kProgramRegistryKey, "MemberAreaBaseAddress", pages.baseUrl() + "/red_members.php", REG_SZ), 0);
    // Without a user name the prompt would normally come first. The address has to be checked
    // before that, so that nobody types a password for a member area that cannot be used.
    gOnlineUsername.clear();
    page()->NavigateToWeb("<community>");
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_NE(dialogs->last().kind, "frmLogin");
    EXPECT_TRUE(dialogs->last().text.contains("(" + pages.baseUrl() + "/red_members.php) is not a secure https address"))
        << dialogs->last().text.toStdString();
    EXPECT_FALSE(dialogs->last().text.contains("secret"));
    EXPECT_TRUE(page()->ViewSelectorButton(1)->isChecked());
    EXPECT_FALSE(web()->EngineStarted());

    // No address at all: the member area is not set up, and the message names the settings that set it.
    ASSERT_EQ(SaveRegValue(qm::kProgramRegistryKey, "MemberAreaBaseAddress", QString(), REG_SZ), 0);
    gOnlineUsername = "ann";
    page()->NavigateToWeb("<research>");
    // The user name is set again here, so the second dialog can only be the message about the
    // settings.
    ASSERT_EQ(dialogs->count(), 2);
    EXPECT_TRUE(dialogs->last().text.startsWith("The member area is not set up")) << dialogs->last().text.toStdString();
    EXPECT_TRUE(dialogs->last().text.contains("\"MemberAreaBaseAddress\""));
    EXPECT_TRUE(dialogs->last().text.contains("\"WebServiceBaseAddress\""));
    // A page given by address needs no member area.
    page()->NavigateToWeb(QString(), pages.baseUrl() + "/agent");
    ASSERT_TRUE(waitForTitle("agent"));
    EXPECT_TRUE(pages.requests().size() >= 1);
    EXPECT_TRUE(member.requests().isEmpty());
}

} // namespace
} // namespace qm::home::test
