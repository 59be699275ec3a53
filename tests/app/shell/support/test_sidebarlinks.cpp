// Side-bar links: colours, underline under the pointer, and switching links on and off.
#include "supportfixture.h"

#include "support/sidebarlinks.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>

namespace qm::shell::test {
namespace {

using SideBarLinksTest = SupportTest;

// Checks how side-bar links look and react, on labels taken from the window's real navigation
// bars. The highlight is driven in two ways, by calling HoverSideBarLinks with a point and by
// sending enter and leave events to a label, and both must give the same colours. SetLinkEnabled
// decides whether a link takes part: a disabled one keeps its own colour, gets no underline and
// passes no click on.
TEST_F(SideBarLinksTest, PointerOnALinkHighlightsItEdgesIncluded)
{
    NavBarForm* bar = window->NavBar(QStringLiteral("Loans"));
    QLabel* first = bar->lblSideBarActions().at(0); // 10,10 120x20
    QLabel* second = bar->lblSideBarActions().at(1);
    // The label covers 10 to 130 across and 10 to 30 down with both ends counted, so its two
    // corners and its centre all hit. The point at x 131 further down is the first one outside.
    for (const QPoint& p : {QPoint(10, 10), QPoint(130, 30), QPoint(70, 20)}) {
        HoverSideBarLinks(bar, p);
        EXPECT_EQ(LinkColour(first), kLinkHoverColour) << p.x() << "," << p.y();
        EXPECT_TRUE(first->font().underline());
        EXPECT_EQ(LinkColour(second), kLinkColour);
        EXPECT_FALSE(second->font().underline());
    }
    // Off the link, onto the side bar's background: back to normal at once.
    HoverSideBarLinks(bar, QPoint(131, 20));
    EXPECT_EQ(LinkColour(first), kLinkColour);
    EXPECT_FALSE(first->font().underline());
}

TEST_F(SideBarLinksTest, DisabledLinkKeepsItsLook)
{
    NavBarForm* bar = window->NavBar(QStringLiteral("Loans"));
    QLabel* link = bar->lblSideBarActions().at(2);
    SetLinkEnabled(link, 0);
    EXPECT_FALSE(link->isEnabled());
    // The same link is compared with kLinkDisabledColour below, so the two checks together pin
    // that constant to this number.
    EXPECT_EQ(LinkColour(link), 14737632);
    HoverSideBarLinks(bar, link->geometry().center());
    EXPECT_EQ(LinkColour(link), kLinkDisabledColour);
    EXPECT_FALSE(link->font().underline());

    SetLinkEnabled(link, -1);
    EXPECT_TRUE(link->isEnabled());
    EXPECT_EQ(LinkColour(link), 15200239);
}

TEST_F(SideBarLinksTest, HoverEventsDriveTheHighlightAndClicksReachTheSideBar)
{
    NavBarForm* bar = window->NavBar(QStringLiteral("Property Overview"));
    QLabel* link = bar->lblSideBarActions().at(2);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(link, &enter);
    EXPECT_EQ(LinkColour(link), kLinkHoverColour);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(link, &leave);
    EXPECT_EQ(LinkColour(link), kLinkColour);

    calls().clear();
    // The release alone counts as the click; no press is sent before it.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(link, &release);
    EXPECT_EQ(calls(), QStringList{"Property Overview:lblSideBarActions_Click(2)"});
    SetLinkEnabled(link, 0);
    calls().clear();
    QCoreApplication::sendEvent(link, &release);
    EXPECT_TRUE(calls().isEmpty());
}

} // namespace
} // namespace qm::shell::test
