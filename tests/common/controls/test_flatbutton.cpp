// The flat text button: clicks from every mouse button, the grey look, hover and exit, layout rules, saved
// properties and property-change notices.
#include "qmtest.h"
#include "controls/vbuflattextbutton.h"
#include "factory.h"
#include "visual.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

// The fixture shows a host window with one flat button, which tests drive by public calls or
// simulated mouse events and then judge by getters, signal spies, child widgets found by object
// name, or a grabbed pixel. The host owns the button, so the raw pointer is good only between
// SetUp and TearDown. Some properties take effect at a layout, so a test of those has to cause one
// before it looks.
class FlatButtonTest : public qm::test::QmTest {
protected:
    void SetUp() override
    {
        QmTest::SetUp();
        host = std::make_unique<QWidget>();
        host->resize(400, 200);
        button = new vbuFlatTextButton(host.get());
        button->setGeometry(20, 20, 120, 30);
        button->setButtonText(QStringLiteral("OK"));
        host->show();
        // Visibility checks and grabs need a window that is really up. A failed assertion here
        // makes the test framework skip the test body, while TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }
    void TearDown() override
    {
        // Deletes the button too, as a child of the host.
        host.reset();
        QmTest::TearDown();
    }
    QLabel* caption() const { return button->findChild<QLabel*>(QStringLiteral("lblButtonText")); }
    // A label's geometry is given in its parent's coordinates, so this point suits events sent to
    // the button, not to the label itself.
    QPoint captionCentre() const { return caption()->geometry().center(); }
    // The grab renders the button as it looks now. The point (5, 5) lies inside even the 3 pixel
    // border and clear of the caption, so it shows plain background.
    QColor backgroundPixel() const { return button->grab().toImage().pixelColor(5, 5); }

    std::unique_ptr<QWidget> host;
    vbuFlatTextButton* button = nullptr;
};

TEST_F(FlatButtonTest, EveryMouseButtonReleasedOverTheButtonClicksOnce)
{
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        // A new spy for each mouse button, so the counts start from zero: 1 after the caption
        // click, 2 after the one near the corner.
        QSignalSpy clicks(button, &vbuFlatTextButton::Click);
        QTest::mouseClick(button, b, {}, captionCentre());
        EXPECT_EQ(clicks.count(), 1) << "button " << b;
        // Over the surface away from the caption as well.
        QTest::mouseClick(button, b, {}, QPoint(3, 3));
        EXPECT_EQ(clicks.count(), 2) << "button " << b;
    }
}

TEST_F(FlatButtonTest, DoubleClickGivesOneClickPerRelease)
{
    QSignalSpy clicks(button, &vbuFlatTextButton::Click);
    QSignalSpy dbl(button, &vbuFlatTextButton::DblClick);
    // A double click arrives as press, release, double click, release.
    QTest::mouseClick(button, Qt::LeftButton, {}, captionCentre());
    QTest::mouseDClick(button, Qt::LeftButton, {}, captionCentre());
    QTest::mouseRelease(button, Qt::LeftButton, {}, captionCentre());
    // One Click for the release in the plain click and one for the final release; the double click
    // event adds none and raises no DblClick.
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(dbl.count(), 0);
}

// Grey looks and being disabled are separate: one argument only greys, a second true also blocks
// clicks. A plain false undoes both, with no second argument needed.
TEST_F(FlatButtonTest, DisabledColourGreysAndStillClicksUnlessEventsAreDisabled)
{
    QSignalSpy clicks(button, &vbuFlatTextButton::Click);
    button->SetDisabledColor(true);
    EXPECT_EQ(button->CaptionColour(), 0xE0E0E0);
    EXPECT_EQ(button->BorderColour(), 0xE0E0E0);
    EXPECT_TRUE(button->DisabledColorEffect());
    // The getters report stored numbers; this checks that the label is really painted in the
    // colour. All three channels are equal, so byte order cannot matter here.
    EXPECT_EQ(caption()->palette().color(QPalette::WindowText), QColor(0xE0, 0xE0, 0xE0));
    QTest::mouseClick(button, Qt::LeftButton, {}, captionCentre());
    EXPECT_EQ(clicks.count(), 1);

    button->SetDisabledColor(true, true);
    EXPECT_FALSE(button->Enabled());
    QTest::mouseClick(button, Qt::LeftButton, {}, captionCentre());
    // The Enter key is refused as well as the mouse, so the count stays at 1.
    button->AccessKeyPress(13);
    EXPECT_EQ(clicks.count(), 1);

    button->SetDisabledColor(false);
    EXPECT_TRUE(button->Enabled());
    EXPECT_EQ(button->CaptionColour(), 0);
    EXPECT_EQ(button->BorderColour(), 0);
    QTest::mouseClick(button, Qt::LeftButton, {}, captionCentre());
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(FlatButtonTest, HoverBeginsOverTheCaptionAndLeavingRestoresAndRaisesOneExit)
{
    // Taken before any mouse move, as the look that leaving must bring back.
    const QColor normal = backgroundPixel();
    QSignalSpy exits(button, &vbuFlatTextButton::MouseExit);

    // Over the background but away from the caption: no hover look.
    QTest::mouseMove(button, QPoint(4, 4));
    EXPECT_FALSE(button->IsLit());
    EXPECT_EQ(backgroundPixel(), normal);

    QTest::mouseMove(button, captionCentre());
    EXPECT_TRUE(button->IsLit());
    // Colour numbers hold red in the lowest byte: 0xE6 is 230, 0xD4 is 212 and 0xB7 is 183, which
    // gives the QColor(230, 212, 183) expected of the painted pixel.
    EXPECT_EQ(button->BackgroundColour(), 0xB7D4E6);
    EXPECT_EQ(backgroundPixel(), QColor(230, 212, 183));
    // Still lit anywhere over the button.
    QTest::mouseMove(button, QPoint(4, 4));
    EXPECT_TRUE(button->IsLit());

    // In host coordinates, where the button covers x 20 to 139 and y 20 to 49, so this point is
    // well outside it.
    QTest::mouseMove(host.get(), QPoint(300, 150));
    EXPECT_FALSE(button->IsLit());
    EXPECT_EQ(exits.count(), 1);
    EXPECT_EQ(backgroundPixel(), normal);
    // Moving on outside the button must not raise a second exit.
    QTest::mouseMove(host.get(), QPoint(310, 160));
    EXPECT_EQ(exits.count(), 1);
}

TEST_F(FlatButtonTest, EnterIsTheOnlyAccessKeyThatClicks)
{
    QSignalSpy clicks(button, &vbuFlatTextButton::Click);
    button->AccessKeyPress(32);
    button->AccessKeyPress(27);
    EXPECT_EQ(clicks.count(), 0);
    button->AccessKeyPress(13);
    EXPECT_EQ(clicks.count(), 1);
}

// The setters only store their values: the border stays 1 and the arrow hidden until a layout
// applies them. SetFocus brings that layout about here.
TEST_F(FlatButtonTest, DefaultBorderAndArrowsWaitForTheNextLayout)
{
    button->setIsDefault(true);
    button->setShowDownArrow(true);
    EXPECT_EQ(button->BorderWidth(), 1);
    EXPECT_FALSE(button->findChild<QLabel*>(QStringLiteral("imgDownArrow"))->isVisible());

    button->SetFocus(true);
    EXPECT_EQ(button->BorderWidth(), 3);
    EXPECT_TRUE(button->findChild<QLabel*>(QStringLiteral("imgDownArrow"))->isVisible());
    EXPECT_TRUE(button->findChild<QWidget*>(QStringLiteral("shpFocusRect"))->isVisible());
    EXPECT_TRUE(button->GetFocus());

    // Switching the default off again leaves the wide border until the control is made again.
    button->setIsDefault(false);
    // The width has to change from 120, because Qt sends no resize event for an unchanged size.
    button->resize(130, 30);
    EXPECT_EQ(button->BorderWidth(), 3);
    button->SetFocus(false);
    EXPECT_FALSE(button->findChild<QWidget*>(QStringLiteral("shpFocusRect"))->isVisible());
}

TEST_F(FlatButtonTest, PictureStandsBeforeALeftCaptionOnlyWhileEnabled)
{
    QPixmap pic(16, 16);
    pic.fill(Qt::red);
    button->setButtonPicture(pic);
    auto* image = button->findChild<QLabel*>(QStringLiteral("ButtonImage"));
    EXPECT_FALSE(image->isVisible()) << "a picture waits for the next layout";
    // Writing the text runs the layout that shows the picture.
    button->setButtonText(QStringLiteral("Print"));
    // Fatal on failure, since comparing positions means little while the picture is hidden.
    ASSERT_TRUE(image->isVisible());
    EXPECT_GT(caption()->x(), image->geometry().right());

    button->SetDisabledColor(true, true);
    button->setButtonText(QStringLiteral("Print"));
    EXPECT_FALSE(image->isVisible());
    // Centred caption: equal room on both sides, to a pixel.
    const int leftRoom = caption()->x();
    // right() is the last pixel inside the label, hence the extra 1. A caption 20 wide at x 50 in
    // a 120 wide button ends at 69, leaving 120 - 69 - 1 = 50, the same as on the left.
    const int rightRoom = button->width() - caption()->geometry().right() - 1;
    EXPECT_LE(std::abs(leftRoom - rightRoom), 2);
}

TEST_F(FlatButtonTest, SavesOnlyWhatDiffersFromTheDefaults)
{
    // A local with a parent is fine here: it is destroyed at the end of the test, before the host,
    // and takes itself off the host's child list.
    vbuFlatTextButton fresh(host.get());
    qm::PropertyBag bag;
    QSignalSpy written(&fresh, &vbuFlatTextButton::WritePropertiesRequested);
    fresh.WriteProperties(bag);
    // The request signal is raised even when there turns out to be nothing to save.
    EXPECT_EQ(written.count(), 1);
    EXPECT_TRUE(bag.isEmpty()) << bag.keys().join(',').toStdString();

    fresh.setButtonText(QStringLiteral("OK"));
    fresh.WriteProperties(bag);
    EXPECT_EQ(bag.keys(), QStringList{QStringLiteral("ButtonText")});
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("ButtonText")).toString(), QStringLiteral("OK"));

    // Everything set: the entries come in the saving order and load back.
    QFont f(QStringLiteral("Serif"), 14);
    QPixmap pic(8, 8);
    pic.fill(Qt::blue);
    fresh.setForeColor(0x123456);
    fresh.setIsDefault(true);
    fresh.setHighlightColour(0xFF);
    fresh.setCaptionFont(f);
    fresh.setToolTipText(QStringLiteral("Save the entry"));
    fresh.setEnabledState(false);
    fresh.setShowUpArrow(true);
    fresh.setButtonPicture(pic);
    qm::PropertyBag full;
    fresh.WriteProperties(full);
    // The order is that of saving, not of setting: ButtonText was set first but comes second,
    // after ForeColor.
    EXPECT_EQ(full.keys(), (QStringList{"ForeColor", "ButtonText", "IsDefault", "HighlightColour", "Font", "ToolTipText",
                                        "Enabled", "ShowUpArrow", "ButtonPicture"}));

    vbuFlatTextButton loaded(host.get());
    loaded.ReadProperties(full);
    EXPECT_EQ(loaded.ForeColor(), 0x123456);
    EXPECT_EQ(loaded.ButtonText(), QStringLiteral("OK"));
    EXPECT_TRUE(loaded.IsDefault());
    EXPECT_EQ(loaded.Font().family(), f.family());
    EXPECT_EQ(loaded.ToolTipText(), QStringLiteral("Save the entry"));
    EXPECT_FALSE(loaded.Enabled());
    EXPECT_TRUE(loaded.ShowUpArrow());
    EXPECT_TRUE(loaded.HasButtonPicture());
    qm::PropertyBag again;
    loaded.WriteProperties(again);
    // Saving the loaded button again yields the same keys, so loading neither loses an entry nor
    // adds one.
    EXPECT_EQ(again.keys(), full.keys());
}

// Loading sets the flag alone, while SetDisabledColor sets the flag and the colours together. A
// loaded button can therefore report the effect without showing it.
TEST_F(FlatButtonTest, LoadingTheGreyFlagDoesNotGreyTheButton)
{
    qm::PropertyBag bag;
    bag.WriteProperty(QStringLiteral("DisabledColorEffect"), true, false);
    vbuFlatTextButton loaded(host.get());
    loaded.ReadProperties(bag);
    EXPECT_TRUE(loaded.DisabledColorEffect());
    EXPECT_NE(loaded.CaptionColour(), 0xE0E0E0);
}

TEST_F(FlatButtonTest, PropertyWritesAreAnnouncedByName)
{
    QSignalSpy changed(button, &vbuFlatTextButton::PropertyChanged);
    button->setButtonText(QStringLiteral("Apply"));
    // Already true by default, yet the write is still announced: notices follow writes, not
    // changes of value.
    button->setEnabledState(true);
    button->setNormalColour(0xFFFFFF);
    button->SetFocus(true); // the focus mark is no property
    QStringList names;
    for (const auto& args : changed)
        names << args.at(0).toString();
    EXPECT_EQ(names, (QStringList{"ButtonText", "Enabled", "NormalColour"}));
}

TEST_F(FlatButtonTest, MadeByClassIdentifier)
{
    std::unique_ptr<QObject> o(qm::ComponentFactory::create(QStringLiteral("QM2003.vbuFlatTextButton")));
    // The cast gives null both for a wrong type and for a null object, so this one check covers a
    // failed creation too.
    EXPECT_NE(qobject_cast<vbuFlatTextButton*>(o.get()), nullptr);
}

} // namespace
