// The "Analysis" and "Projections" sections in the loaded main window: their pages and side bars, every
// link to its calculator, planner or report, and the change signals.
#include "sectionlinksfixture.h"

#include "controls/vbutranstextbox.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>

namespace {

using qm::shell::test::SectionLinksTest;
using qm::shell::test::calls;

class AnalysisSections : public SectionLinksTest {
protected:
    // Controls of one array share an object name and differ in their Index property. A negative
    // index takes the first control with the name. A control without that property reads as index
    // 0, so asking for 0 finds it too. The result is null when nothing matches.
    QWidget* pageControl(const QString& section, const QString& name, int index = -1) const
    {
        QWidget* page = window->UserForm(section);
        for (QWidget* w : page->findChildren<QWidget*>(name))
            if (index < 0 || w->property("Index").toInt() == index)
                return w;
        return nullptr;
    }
    // Captions sit in two kinds of widget, so both casts are tried. A null pointer fails both and
    // gives the marker text, so a missing control shows up as a failed comparison and not as a
    // crash.
    QString text(QWidget* w) const
    {
        if (auto* l = qobject_cast<QLabel*>(w))
            return l->text();
        if (auto* t = qobject_cast<vbuTransTextBox*>(w))
            return t->Caption();
        return QStringLiteral("<none>");
    }
    // Emits the link's signal directly, without a mouse event, so the position and size of the
    // link play no part. A failed assertion leaves only this helper; the calling test runs on.
    void clickPageLink(const QString& section, const QString& name)
    {
        auto* link = qobject_cast<vbuTransTextBox*>(pageControl(section, name));
        ASSERT_NE(link, nullptr) << name.toStdString();
        emit link->Click();
    }
    // Gives an empty name when no calculator or planner is loaded, so it can be compared without a
    // null check.
    QString dynamicName() const { return dynamicPage() ? dynamicPage()->objectName() : QString(); }
};

TEST_F(AnalysisSections, ViewMenuShowsBothSectionsWithEveryNamedControl)
{
    // The menu action is the route under test here; the other tests go to a section with show().
    window->MenuAction("mnuViewAnalysis")->trigger();
    EXPECT_TRUE(window->UserForm("Analysis")->isVisible());
    EXPECT_EQ(window->GetActiveNavBarForm(), "Analysis");
    EXPECT_EQ(text(pageControl("Analysis", "Label12")), "Financial Analysis");
    const std::pair<const char*, const char*> analysis[] = {
        {"cmdLoanCalculator", "How much will a loan cost?"},
        {"cmdCompareLoans", "Is it worth remortgaging (loan comparison)?"},
        {"cmdDepositCalculator", "How much deposit will I need?"},
        {"cmdROI", "Calculate potential Return on Investment (ROI)"},
        {"cmdHowMuchCanIPay", "With rent of X, how much can I borrow?"}};
    for (const auto& [name, caption] : analysis)
        EXPECT_EQ(text(pageControl("Analysis", name)), caption) << name;
    // The three headings share one name, so the index is needed to tell them apart. Headings 0 and
    // 2 carry the same text.
    EXPECT_EQ(text(pageControl("Analysis", "txtObjectTitle", 0)), "Mortgage & Loan Calculations");
    EXPECT_EQ(text(pageControl("Analysis", "txtObjectTitle", 1)), "Property / Asset Investment");
    EXPECT_EQ(text(pageControl("Analysis", "txtObjectTitle", 2)), "Mortgage & Loan Calculations");
    qm::shell::NavBarForm* bar = window->NavBar("Analysis");
    QStringList sections;
    // The outer loop runs over the index, so the headings are collected in index order whatever
    // order findChildren returns them in.
    for (int i : {0, 1})
        for (QLabel* l : bar->findChildren<QLabel*>("lblSection"))
            if (l->property("Index").toInt() == i)
                sections << l->text();
    // Captions are compared letter for letter, and the blank at the end of each heading is part of
    // the text.
    EXPECT_EQ(sections, QStringList({"Loans ", "Investments "}));
    EXPECT_NE(bar->findChild<QLabel*>("imgBackDrop"), nullptr);
    QStringList captions;
    for (QLabel* l : bar->lblSideBarActions())
        captions << l->text();
    // The position in this list is the index that the link test passes to sideBarLink.
    EXPECT_EQ(captions, QStringList({"Loan calculator", "Compare loans", "Deposit calculator", "Assess an investment",
                                     "Rental cover mortage calc"}));

    window->MenuAction("mnuViewProjections")->trigger();
    // Choosing the second section must hide the page of the first, since both share the page area.
    EXPECT_FALSE(window->UserForm("Analysis")->isVisible());
    EXPECT_TRUE(window->UserForm("Projections")->isVisible());
    EXPECT_EQ(text(pageControl("Projections", "Label12")), "Financial Projections");
    EXPECT_EQ(text(pageControl("Projections", "txtObjectTitle", 0)), "Question-Based Scenarios");
    EXPECT_EQ(text(pageControl("Projections", "txtObjectTitle", 1)), "Property & Asset Investment");
    // The image and Label1 are only checked for being there; their content is not compared.
    EXPECT_NE(pageControl("Projections", "Image1", 0), nullptr);
    EXPECT_NE(pageControl("Projections", "Label1"), nullptr);
    EXPECT_EQ(text(pageControl("Projections", "cmdWhenRetire")), "When can I retire?");
    EXPECT_EQ(text(pageControl("Projections", "cmdPensionPot")), "How much will my pension pot be at age X?");
    EXPECT_EQ(text(pageControl("Projections", "cmdValuePredictor")), "Find out what a property or asset might be worth in future");
    qm::shell::NavBarForm* planning = window->NavBar("Projections");
    EXPECT_EQ(planning->findChild<QLabel*>("Label1")->text(), "Retirement ");
    EXPECT_EQ(planning->lblSideBarActions().at(0)->text(), "Retirement planning");
    EXPECT_EQ(planning->lblSideBarActions().at(1)->text(), "Pension pot size / future asset worth");
}

// Every page link and side-bar entry reaches its target; the section's side bar stays.
TEST_F(AnalysisSections, EveryLinkAndSideBarEntryOpensItsTarget)
{
    // One table covers both ways in. A row with a link name clicks on the page and ignores its
    // index; a row with a null link clicks the side-bar entry at that index. Both ways must end at
    // the same target, so for example cmdROI and entry 3 both name the investment yield form.
    const struct {
        const char* section;
        const char* link; // a page link by name, or a side-bar index
        int index;
        const char* target; // the form shown in the page area, or "Reports" for the rent cover worksheet
    } cases[] = {
        {"Analysis", "cmdLoanCalculator", -1, "frmUserAnalysisLoanCalculator"},
        {"Analysis", "cmdCompareLoans", -1, "frmUserAnalysisCompareLoans"},
        {"Analysis", "cmdDepositCalculator", -1, "frmUserAnalysisDepositCalculator"},
        {"Analysis", "cmdROI", -1, "frmUserAnalysisInvestmentYield"},
        {"Analysis", "cmdHowMuchCanIPay", -1, "Reports"},
        {"Analysis", nullptr, 0, "frmUserAnalysisLoanCalculator"},
        {"Analysis", nullptr, 1, "frmUserAnalysisCompareLoans"},
        {"Analysis", nullptr, 2, "frmUserAnalysisDepositCalculator"},
        {"Analysis", nullptr, 3, "frmUserAnalysisInvestmentYield"},
        {"Analysis", nullptr, 4, "Reports"},
        {"Projections", "cmdWhenRetire", -1, "frmUserAnalysisRetirementAge"},
        {"Projections", "cmdPensionPot", -1, "frmUserAnalysisValueEstimator"},
        {"Projections", "cmdValuePredictor", -1, "frmUserAnalysisValueEstimator"},
        {"Projections", nullptr, 0, "frmUserAnalysisRetirementAge"},
        {"Projections", nullptr, 1, "frmUserAnalysisValueEstimator"},
    };
    for (const auto& c : cases) {
        const QString what = QStringLiteral("%1 %2").arg(c.section, c.link ? QString::fromLatin1(c.link) : QString::number(c.index));
        // Adds the section and link to any failure message; otherwise a failure in the loop would
        // not tell which row it came from.
        SCOPED_TRACE(what.toStdString());
        // Going to another section first means that each case starts from the section's own page,
        // not from the calculator which the previous case left open.
        show("Contacts");
        show(c.section);
        if (c.link)
            clickPageLink(c.section, c.link);
        else
            clickOn(sideBarLink(c.section, c.index));
        EXPECT_EQ(window->GetActiveNavBarForm(), c.section);
        // The cast makes this a comparison of text; comparing the two char pointers would compare
        // addresses.
        if (QLatin1String(c.target) == QLatin1String("Reports")) {
            // Reports is a page of the window itself and so becomes the active form, while the
            // side bar still belongs to the section the click came from.
            EXPECT_EQ(window->GetActiveUserForm(), "Reports");
            EXPECT_TRUE(reportPage()->isVisible());
            EXPECT_EQ(shownReport(), "RentCoverSheet");
        } else {
            EXPECT_EQ(dynamicName(), c.target);
            EXPECT_TRUE(dynamicPage() && dynamicPage()->isVisible());
            // A calculator covers the section's page without being a section form, so the page is
            // hidden and the name of the active form is empty.
            EXPECT_FALSE(window->UserForm(c.section)->isVisible());
            EXPECT_EQ(window->GetActiveUserForm(), "");
        }
    }
}

TEST_F(AnalysisSections, EachOpeningIsAFreshCalculatorAndAForcedSignalBringsThePageBack)
{
    show("Analysis");
    clickPageLink("Analysis", "cmdLoanCalculator");
    // A QPointer turns null when its widget is destroyed, so the test can see whether the old
    // calculator is really gone.
    QPointer<QWidget> first = dynamicPage();
    ASSERT_TRUE(first);
    auto* amount = first->findChild<QLineEdit*>("txtLoanAmount");
    ASSERT_NE(amount, nullptr);
    // The typed amount marks this calculator. If the second click reused it, the text would still
    // be there.
    amount->setText("150000");
    clickPageLink("Analysis", "cmdLoanCalculator");
    // Widgets released with deleteLater stay alive until their delete event is handled. No event
    // loop runs between these lines, so the event is delivered by hand; without it the next check
    // could still see the old widget.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(dynamicPage(), nullptr);
    EXPECT_EQ(dynamicPage()->findChild<QLineEdit*>("txtLoanAmount")->text(), "");

    QPointer<QWidget> second = dynamicPage();
    // A signal that is not forced leaves the open calculator in place, and so does the update
    // notice below. Comparing with the saved pointer shows that it is the same widget and not a
    // new one of the same kind.
    window->UserForm("Analysis")->SignalRefreshRequired(false);
    EXPECT_EQ(dynamicPage(), second.data());
    EXPECT_FALSE(window->UserForm("Analysis")->isVisible());
    window->NotifyOfUpdate("ALLI");
    EXPECT_EQ(dynamicPage(), second.data());

    // A forced signal closes the calculator and makes the section's page the active form again,
    // with the side bar unchanged.
    window->UserForm("Analysis")->SignalRefreshRequired(true);
    EXPECT_EQ(window->GetActiveUserForm(), "Analysis");
    EXPECT_TRUE(window->UserForm("Analysis")->isVisible());
    EXPECT_EQ(dynamicPage(), nullptr);
    EXPECT_EQ(window->GetActiveNavBarForm(), "Analysis");
}

TEST_F(AnalysisSections, RetirementPlanningReplacesTheShownPlannerAndSignalsChangeNothing)
{
    show("Projections");
    // Both signals are sent while the section's own page is shown, and even the forced one must
    // leave that page as it is.
    window->NotifyOfUpdate("ALLI");
    window->UserForm("Projections")->SignalRefreshRequired(true);
    EXPECT_TRUE(window->UserForm("Projections")->isVisible());
    EXPECT_EQ(window->GetActiveUserForm(), "Projections");

    clickOn(sideBarLink("Projections", 0));
    QPointer<QWidget> first = dynamicPage();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->objectName(), "frmUserAnalysisRetirementAge");
    // The entry is clicked while its planner is already open. The old planner must be replaced,
    // not kept or stacked below a new one.
    clickOn(sideBarLink("Projections", 0));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "the first planner is unloaded";
    ASSERT_NE(dynamicPage(), nullptr);
    EXPECT_EQ(dynamicPage()->objectName(), "frmUserAnalysisRetirementAge");
    EXPECT_EQ(window->GetActiveNavBarForm(), "Projections");
}

TEST_F(AnalysisSections, AFormNoSectionOffersSaysSoAndLeavesThePage)
{
    // The form registry is shared beyond this test, so its state is saved before one entry is
    // emptied.
    auto saved = qm::shell::SectionFactory::save();
    // A null factory makes the form unavailable, while its link stays on the page and can still be
    // clicked.
    qm::shell::SectionFactory::registerForm("frmUserAnalysisCompareLoans", nullptr);
    show("Analysis");
    clickPageLink("Analysis", "cmdCompareLoans");
    // Restored before the checks, so a failed expectation cannot leave the changed registry to
    // later tests.
    qm::shell::SectionFactory::restore(saved);
    EXPECT_EQ(dialogs->last().text, "This command is not available in this version.");
    // The refusal must come before the page is changed: the section stays visible and no empty
    // calculator page is left behind.
    EXPECT_TRUE(window->UserForm("Analysis")->isVisible());
    EXPECT_EQ(dynamicPage(), nullptr);
}

} // namespace
