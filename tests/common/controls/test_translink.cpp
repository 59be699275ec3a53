// The text link: hover colours, the current-page look, the rules of its layout and recolouring, clicks from
// the caption only, and saved properties.
#include "qmtest.h"
#include "controls/vbutranstextbox.h"
#include "visual.h"

#include <QCoreApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

// The fixture shows a host window with one link in a colour of its own, 0x804000, which differs
// from the red, white, black and grey that the tests expect in other states. Tests change state by
// setters, mouse events, resizes or font changes and then read the caption colour, since the same
// link may be coloured differently by a setter and by the layout after it.
class TransLinkTest : public qm::test::QmTest {
protected:
    void SetUp() override
    {
        QmTest::SetUp();
        host = std::make_unique<QWidget>();
        host->resize(400, 200);
        link = new vbuTransTextBox(host.get());
        link->setGeometry(20, 20, 160, 20);
        link->setForeColor(0x804000);
        link->setCaption(QStringLiteral("Clear fields"));
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        // A font or palette change posted while the window came up recolours the link when it arrives: let
        // it arrive now, not in the middle of a test's mouse move.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        host.reset();
        QmTest::TearDown();
    }
    QLabel* caption() const { return link->findChild<QLabel*>(QStringLiteral("lblButtonText")); }
    // In the link's coordinates; clicks sent to the caption itself use small offsets within the
    // label instead.
    QPoint captionCentre() const { return caption()->geometry().center(); }

    std::unique_ptr<QWidget> host;
    vbuTransTextBox* link = nullptr;
};

TEST_F(TransLinkTest, DynamicLinkTurnsRedWhileHoveredAndExitsOnce)
{
    QSignalSpy exits(link, &vbuTransTextBox::MouseExit);
    QTest::mouseMove(link, captionCentre());
    EXPECT_TRUE(link->IsLit());
    // Red sits in the lowest byte, so 0x0000FF is pure red.
    EXPECT_EQ(link->CaptionColour(), 0x0000FF);
    EXPECT_TRUE(link->CaptionUnderlined());

    QTest::mouseMove(host.get(), QPoint(350, 150));
    EXPECT_FALSE(link->IsLit());
    EXPECT_EQ(exits.count(), 1);
    EXPECT_EQ(link->CaptionColour(), 0x804000);
    EXPECT_FALSE(link->CaptionUnderlined());
}

TEST_F(TransLinkTest, CurrentPageLinkIsWhiteWithoutHoverAndStillClicks)
{
    link->setCurrentPage(true);
    EXPECT_EQ(link->CaptionColour(), 0xFFFFFF);
    // A layout puts the link's own colour back in other states, so the width is changed to show
    // that white survives one.
    link->resize(170, 20);
    EXPECT_EQ(link->CaptionColour(), 0xFFFFFF);

    QSignalSpy clicks(link, &vbuTransTextBox::Click);
    QTest::mouseMove(link, captionCentre());
    EXPECT_FALSE(link->IsLit());
    EXPECT_EQ(link->CaptionColour(), 0xFFFFFF);
    // Only the hover look is switched off for the current page; the click still gets through.
    QTest::mouseClick(caption(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(TransLinkTest, StaticLinkShowsNoHover)
{
    link->setDynamicColour(false);
    QTest::mouseMove(link, captionCentre());
    EXPECT_FALSE(link->IsLit());
    EXPECT_EQ(link->CaptionColour(), 0x804000);
}

TEST_F(TransLinkTest, OnlyTheCaptionClicks)
{
    QSignalSpy clicks(link, &vbuTransTextBox::Click);
    QSignalSpy downs(link, &vbuTransTextBox::MouseDown);
    // Right-aligned by default: the surface at the left is free of the caption.
    ASSERT_GT(caption()->x(), 5);
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 10));
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseClick(caption(), Qt::RightButton, {}, QPoint(5, 5));
    // The right button clicks as well as the left.
    EXPECT_EQ(clicks.count(), 1);
    // One in total, so the earlier press on the bare surface raised no MouseDown either.
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs.at(0).at(0).toInt(), 2);
}

// Writing false colours the caption black even though the link was not the current page. The
// resize from 160 to 150 then runs a layout, which restores 0x804000.
TEST_F(TransLinkTest, WritingCurrentPageFalseGivesBlackUntilTheNextLayout)
{
    link->setCurrentPage(false);
    EXPECT_EQ(link->CaptionColour(), 0);
    link->resize(150, 20);
    EXPECT_EQ(link->CaptionColour(), 0x804000);
}

TEST_F(TransLinkTest, AmbientChangeRecolours)
{
    // A dynamic link ends in its own colour, a static one in white.
    QFont f = host->font();
    f.setPointSize(f.pointSize() + 2);
    // The link has no font of its own set here, so it inherits the host's and receives the change.
    host->setFont(f);
    EXPECT_EQ(link->CaptionColour(), 0x804000);

    link->setDynamicColour(false);
    // One point larger again, because setting an equal font would bring no change event.
    f.setPointSize(f.pointSize() + 1);
    host->setFont(f);
    EXPECT_EQ(link->CaptionColour(), 0xFFFFFF);
}

TEST_F(TransLinkTest, DisablingADynamicLinkKeepsItsColourButDisablesTheCaption)
{
    QSignalSpy clicks(link, &vbuTransTextBox::Click);
    link->SetEnabledStatus(false);
    EXPECT_FALSE(caption()->isEnabled());
    EXPECT_EQ(link->CaptionColour(), 0x804000);
    QTest::mouseClick(caption(), Qt::LeftButton, {}, QPoint(5, 5));
    // The disabled caption takes no click, although its colour gives no sign of that.
    EXPECT_EQ(clicks.count(), 0);

    link->setDynamicColour(false);
    // Written again now that the link is static, and this time the caption does turn grey.
    link->SetEnabledStatus(false);
    EXPECT_EQ(link->CaptionColour(), 0xE0E0E0);
    link->SetEnabledStatus(true);
    EXPECT_TRUE(caption()->isEnabled());
}

TEST_F(TransLinkTest, SavesOnlyChangesAndLoadsRightAlignedByDefault)
{
    vbuTransTextBox fresh(host.get());
    qm::PropertyBag empty;
    fresh.WriteProperties(empty);
    EXPECT_TRUE(empty.isEmpty()) << empty.keys().join(',').toStdString();

    qm::PropertyBag bag;
    bag.WriteProperty(QStringLiteral("Caption"), QStringLiteral("View other reports..."), QStringLiteral("<text>"));
    // The cast keeps the bit pattern in a signed int, where it reads as -2147483640.
    bag.WriteProperty(QStringLiteral("ForeColor"), 0x00FF00, static_cast<int>(0x80000008u));
    vbuTransTextBox loaded(host.get());
    // Sized before loading, so the caption is laid out against a known width of 200.
    loaded.resize(200, 20);
    loaded.ReadProperties(bag);
    // The bag has no alignment entry, so this is the default, right-aligned.
    EXPECT_EQ(loaded.Alignment(), 1);
    EXPECT_EQ(loaded.ForeColor(), 0x00FF00);
    auto* cap = loaded.findChild<QLabel*>(QStringLiteral("lblButtonText"));
    const double rightGapTwips = qm::pixelsToTwipsX(loaded.width() - cap->x() - cap->width());
    // Accepts 4 to 36 twips. At 96 dots per inch a pixel is 15 twips, so a gap of 1 or 2 pixels
    // passes, while 0 or 3 fails.
    EXPECT_NEAR(rightGapTwips, 20, 16);

    qm::PropertyBag again;
    loaded.WriteProperties(again);
    // Caption went into the first bag before ForeColor, but the link saves in its own fixed order.
    EXPECT_EQ(again.keys(), (QStringList{"ForeColor", "Caption"}));
}

TEST_F(TransLinkTest, PropertyWritesAreAnnouncedByName)
{
    QSignalSpy changed(link, &vbuTransTextBox::PropertyChanged);
    link->setCurrentPage(true);
    link->setEnabledState(false);
    link->SetEnabledStatus(true); // a method, no property
    // Fatal on failure, because the lines below read both entries by index.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("CurrentPage"));
    EXPECT_EQ(changed.at(1).at(0).toString(), QStringLiteral("Enabled"));
}

} // namespace
