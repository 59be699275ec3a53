// The welcome page, the welcome and home side bars and the base bar in the loaded main window: every entry
// to its target, the holding count of the home side bar, the picture buttons and their questions.
#include "sectionlinksfixture.h"

#include "home/frmnavbarhome.h"
#include "home/frmuserwelcome.h"
#include "options/frmoptions.h"

#include <QAction>

namespace {

using qm::shell::test::SectionLinksTest;
using qm::shell::test::StandInAssetsPage;
using qm::shell::test::calls;

// Clicks entries and judges them by three traces: the section and bar the window reports as
// active, the calls() log of what was invoked, and the recorded dialogs. The number of holdings
// comes from StandInAssetsPage and decides what entry 2 of the home bar does.
class WelcomeAndHome : public SectionLinksTest {
protected:
    // The welcome page is a page of its own and not a section, so it is reached through
    // dynamicPage() and not by a section key. The result is null while another page is shown.
    frmUserWelcome* welcome() const { return qobject_cast<frmUserWelcome*>(dynamicPage()); }
    frmNavbarHome* homeBar() const { return qobject_cast<frmNavbarHome*>(window->NavBar("Home")); }
    // Accepts a null widget and passes the null on, so a missing bar or page gives a failed
    // expectation instead of a crash.
    QLabel* child(QWidget* w, const char* name) const { return w ? w->findChild<QLabel*>(name) : nullptr; }
    // Compares against whole log entries, so the text must match in full, including any arguments
    // in brackets.
    bool called(const QString& call) const { return calls().contains(call); }
    // Brings the home side bar forward again, as a switch from another section does.
    void activateHomeBar()
    {
        // Going by way of another bar makes "Home" a real change. The home bar counts the holdings
        // when it comes forward, so a changed number only shows after such a switch.
        window->SetNavBarForm("Tasks");
        window->SetNavBarForm("Home");
    }
};

TEST_F(WelcomeAndHome, ViewWelcomePageShowsThePageAndEveryBarWithItsControls)
{
    show("Contacts");
    window->MenuAction("mnuViewWelcome")->trigger();
    ASSERT_NE(welcome(), nullptr);
    EXPECT_TRUE(welcome()->isVisible());
    EXPECT_EQ(window->GetActiveNavBarForm(), "Welcome");
    for (const char* name : {"imgLogo", "lblDescLearn", "lblDescWizard", "lblDescCharts"})
        EXPECT_NE(child(welcome(), name), nullptr) << name;
    for (const char* name : {"vbuTTBLearnAbout", "vbuTTBRunWizard", "vbuTTBSample"}) {
        // Each button is a pair of pictures, 0 for the normal state and 1 for the lit one, and
        // only one of them is visible at a time.
        ASSERT_NE(welcome()->ButtonPicture(name, 0), nullptr) << name;
        EXPECT_TRUE(welcome()->ButtonPicture(name, 0)->isVisible()) << name;
        EXPECT_FALSE(welcome()->ButtonPicture(name, 1)->isVisible()) << name;
    }
    EXPECT_EQ(child(welcome(), "lblDescWizard")->text(),
              "Get started the easy way by letting Quillmoor Vellmark walk you through setting up key parts of your data file.");

    qm::shell::NavBarForm* bar = window->NavBar("Welcome");
    EXPECT_EQ(child(bar, "Image1")->toolTip(), "This is the action bar - it contains commands relevant to this screen only.");
    const struct {
        const char* caption;
        const char* tip;
        const char* globe;
        const char* globeTip;
    } welcomeLinks[] = {{"Online Community", "Open community website", "imgOnlineCommunity", "Open community website"},
                        {"Market Research", "Open research website", "imgOnlineResearch", "Open research website"},
                        {"Go Shopping", "Help find suppliers online", "imgOnlineShopping", "Open suppliers website"}};
    // The links of the welcome bar count from 0, so the table index is the link's index. Those of
    // the home bar count from 1.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bar->lblSideBarActions().at(i)->text(), welcomeLinks[i].caption);
        EXPECT_EQ(bar->lblSideBarActions().at(i)->toolTip(), welcomeLinks[i].tip);
        EXPECT_EQ(child(bar, welcomeLinks[i].globe)->toolTip(), welcomeLinks[i].globeTip);
    }

    // The empty first entry keeps the position equal to the link number, which runs from 1 to 12.
    // Entry 2 has the caption it shows while there are no holdings.
    const char* const homeCaptions[] = {"",
                                        "Set retirement goals",
                                        "Enter your assets",
                                        "See overdue payments",
                                        "View tasks",
                                        "Evaluate a loan",
                                        "View income & expenses",
                                        "Evaluate a new purchase",
                                        "When can you retire?",
                                        "Find future asset worth",
                                        "Online community",
                                        "Market research",
                                        "Supplies & equipment"};
    show("Home");
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(sideBarLink("Home", i)->text(), homeCaptions[i]) << i;
        EXPECT_EQ(sideBarLink("Home", i)->property("Index").toInt(), i);
    }
    for (const char* globe : {"imgOnlineCommunity", "imgOnlineResearch", "imgOnlineShopping"})
        EXPECT_NE(child(homeBar(), globe), nullptr) << globe;
    EXPECT_EQ(window->BaseBars().Find("WELCOME")->objectName(), "frmBase");
}

TEST_F(WelcomeAndHome, MemberAreaLinksAndTheirGlobesShowHomeAndNavigate)
{
    // Both bars lead to the same three targets, as links 0 to 2 on the welcome bar and 10 to 12 on
    // the home bar.
    const struct {
        const char* bar;
        int index;
        const char* globe;
        const char* target;
    } cases[] = {{"Welcome", 0, "imgOnlineCommunity", "<community>"}, {"Welcome", 1, "imgOnlineResearch", "<research>"},
                 {"Welcome", 2, "imgOnlineShopping", "<suppliers>"},  {"Home", 10, "imgOnlineCommunity", "<community>"},
                 {"Home", 11, "imgOnlineResearch", "<research>"},     {"Home", 12, "imgOnlineShopping", "<suppliers>"}};
    for (const auto& c : cases) {
        // Every row is clicked twice, once on the link and once on its globe picture, which makes
        // twelve clicks in all.
        for (bool byGlobe : {false, true}) {
            SCOPED_TRACE(std::string(c.bar) + " " + std::to_string(c.index) + (byGlobe ? " globe" : " link"));
            // Each round starts from another section with the bar under test in front, so ending
            // up on Home can only be the work of the click.
            show("Contacts");
            window->SetNavBarForm(c.bar);
            // Cleared after the preparation, so an entry left by an earlier round cannot satisfy
            // the check below.
            calls().clear();
            clickOn(byGlobe ? child(window->NavBar(c.bar), c.globe) : sideBarLink(c.bar, c.index));
            EXPECT_EQ(window->GetActiveUserForm(), "Home");
            EXPECT_EQ(window->GetActiveNavBarForm(), "Home");
            EXPECT_TRUE(called(QStringLiteral("Home:NavigateToWeb(%1)").arg(c.target))) << calls().join(", ").toStdString();
        }
    }
}

TEST_F(WelcomeAndHome, HomeEntriesReachTheirSectionsPagesReportsAndOptions)
{
    // With holdings present, entry 2 leads to the transactions. With none it would start the
    // wizard for adding a property.
    StandInAssetsPage::holdings = 3;
    // The hook connects the shell to the real options dialog and opens it on tab 0, which the last
    // check of this test reads back from the recorded request.
    qm::shell::mainWindowHooks().showOptions = [](qm::shell::frmMain& m) { ShowOptionsDialog(&m, 0); };
    const struct {
        int index;
        const char* section; // the section shown afterwards ("" for a page of its own)
        const char* bar;
        const char* page; // the page shown in the page area, or the report shown
    } cases[] = {
        {2, "Transactions", "Transactions", ""},
        {3, "Schedule", "Schedule", ""},
        {4, "Tasks", "Tasks", ""},
        {5, "", "Analysis", "frmUserAnalysisLoanCalculator"},
        {6, "Reports", "Reports", "VellRptTransByCat"},
        {7, "", "Analysis", "frmUserAnalysisInvestmentYield"},
        {8, "", "Analysis", "frmUserAnalysisRetirementAge"},
        {9, "", "Analysis", "frmUserAnalysisValueEstimator"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        show("Home");
        activateHomeBar();
        clickOn(sideBarLink("Home", c.index));
        // Entries 5, 7, 8 and 9 show a page of their own. No section is active then and the key is
        // empty, although the Analysis bar is in front.
        EXPECT_EQ(window->GetActiveUserForm(), c.section);
        EXPECT_EQ(window->GetActiveNavBarForm(), c.bar);
        // The last column has two meanings: a report name for the Reports section, otherwise the
        // object name of the page. Where it is empty, section and bar say enough.
        if (QLatin1String(c.section) == QLatin1String("Reports")) {
            EXPECT_EQ(shownReport(), c.page);
        } else if (*c.page) {
            EXPECT_EQ(dynamicPage() ? dynamicPage()->objectName() : QString(), c.page);
        }
    }

    show("Home");
    // The count is taken before the click, so the test can demand exactly one new dialog and not
    // just some dialog.
    const int asked = dialogs->count();
    clickOn(sideBarLink("Home", 1));
    ASSERT_EQ(dialogs->count(), asked + 1);
    EXPECT_EQ(dialogs->last().kind, "frmOptions");
    EXPECT_EQ(dialogs->last().extra.value("tab").toInt(), 0);
}

TEST_F(WelcomeAndHome, WithoutHoldingsEntryTwoStartsTheAddPropertyWizardUntilOneIsAdded)
{
    show("Home");
    EXPECT_TRUE(homeBar()->NoAssets());
    EXPECT_EQ(sideBarLink("Home", 2)->text(), "Enter your assets");
    clickOn(sideBarLink("Home", 2));
    EXPECT_EQ(window->GetActiveUserForm(), "Properties and Assets");
    EXPECT_EQ(window->GetActiveNavBarForm(), "Properties and Assets");
    EXPECT_TRUE(window->NamedForm("frmWizardAddProperty") != nullptr);

    StandInAssetsPage::holdings = 1; // the holding the wizard added
    // Changing the number alone does not alter the bar. The switch makes it count again, and entry
    // 2 then changes both its caption and its target.
    activateHomeBar();
    EXPECT_FALSE(homeBar()->NoAssets());
    EXPECT_EQ(sideBarLink("Home", 2)->text(), "Enter a bill or receipt");
    clickOn(sideBarLink("Home", 2));
    EXPECT_EQ(window->GetActiveUserForm(), "Transactions");
    EXPECT_EQ(window->GetActiveNavBarForm(), "Transactions");
}

TEST_F(WelcomeAndHome, HomeBarLoadsARegisterNeverShownBeforeCountingIt)
{
    // Emptied first so that both calls found below belong to showing Home. They show that the bar
    // activates and refreshes the register by itself, without the user having opened that section.
    calls().clear();
    show("Home");
    EXPECT_TRUE(called("Properties and Assets:Form_Activate"));
    EXPECT_TRUE(called("Properties and Assets:RefreshData"));
}

TEST_F(WelcomeAndHome, SampleQuestionNoKeepsTheFileYesOpensTheSample)
{
    window->MenuAction("mnuViewWelcome")->trigger();
    ASSERT_NE(welcome(), nullptr);
    calls().clear();
    // Answers are queued before the click because the question is asked while the click is being
    // handled. 7 stands for No and 6 for Yes, and Yes is also the default checked below.
    dialogs->push(7);
    clickOn(welcome()->ButtonPicture("vbuTTBSample", 0));
    const qm::DialogRequest asked = dialogs->last();
    EXPECT_EQ(asked.kind, "frmMessageYesNo");
    EXPECT_EQ(asked.title, "Open Sample Database");
    EXPECT_EQ(asked.text, "You are about to open the sample database. To return to your normal working file, close and restart "
                          "the application.\n\nContinue?");
    EXPECT_EQ(asked.defaultAnswer.toInt(), 6);
    EXPECT_EQ(asked.extra.value("icon").toString(), "information");
    // After No the hook that opens a file must not have been reached at all, whatever path it
    // might have been given.
    EXPECT_FALSE(calls().join('\n').contains("hook:openExisting"));

    dialogs->push(6);
    clickOn(welcome()->ButtonPicture("vbuTTBSample", 0));
    EXPECT_TRUE(called(QStringLiteral("hook:openExisting(%1/sample.mdb)").arg(folder()))) << calls().join(", ").toStdString();
}

TEST_F(WelcomeAndHome, PictureButtonsLightUpHelpAndWizard)
{
    window->MenuAction("mnuViewWelcome")->trigger();
    frmUserWelcome* page = welcome();
    ASSERT_NE(page, nullptr);
    QLabel* normal = page->ButtonPicture("vbuTTBLearnAbout", 0);
    QLabel* lit = page->ButtonPicture("vbuTTBLearnAbout", 1);
    QEvent enter(QEvent::Enter);
    // Entering the normal picture swaps it for the lit one. The leave event therefore goes to the
    // lit picture, which is the one under the pointer by then.
    QCoreApplication::sendEvent(normal, &enter);
    EXPECT_TRUE(lit->isVisible());
    EXPECT_FALSE(normal->isVisible());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(lit, &leave);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(lit->isVisible());
    // Onto the page background.
    QCoreApplication::sendEvent(page->ButtonPicture("vbuTTBSample", 0), &enter);
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), page->mapToGlobal(QPointF(1, 1)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // The lit picture gets no leave event this time. A mouse move over the page itself must be
    // enough to put the button back to normal.
    QCoreApplication::sendEvent(page, &move);
    EXPECT_TRUE(page->ButtonPicture("vbuTTBSample", 0)->isVisible());
    EXPECT_FALSE(page->ButtonPicture("vbuTTBSample", 1)->isVisible());

    // Help opens the welcome topic of the program's help pages.
    QDir().mkpath(path("help/QM_Vell/Topics"));
    // An empty file is enough, since the test only looks at the address handed over for opening
    // and not at the content.
    QFile topic(path("help/QM_Vell/Topics/welcome.htm"));
    ASSERT_TRUE(topic.open(QIODevice::WriteOnly));
    topic.close();
    // The button is lit again first, because in use the pointer is over it when it is clicked. The
    // click has to return it to the normal picture.
    QCoreApplication::sendEvent(normal, &enter);
    clickOn(lit);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_EQ(dialogs->last().kind, "open-url");
    EXPECT_TRUE(dialogs->last().text.endsWith("help/QM_Vell/Topics/welcome.htm")) << dialogs->last().text.toStdString();

    calls().clear();
    clickOn(page->ButtonPicture("vbuTTBRunWizard", 0));
    EXPECT_TRUE(called("form:frmWizardGettingStarted"));
    // The first wizard is closed and its deferred deletion carried out, so the click on the
    // description below has to open a new one and leave a new log entry.
    window->NamedForm("frmWizardGettingStarted")->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    calls().clear();
    clickOn(child(page, "lblDescWizard"));
    EXPECT_TRUE(called("form:frmWizardGettingStarted"));
}

} // namespace
