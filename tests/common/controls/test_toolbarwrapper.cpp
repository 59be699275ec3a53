// The transparent toolbar wrapper: takeover and give-back, styles applied only on change, and the band sized
// to the toolbar's buttons.
#include "qmtest.h"
#include "controls/transtbwrapper.h"

#include <QMainWindow>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>

namespace {

// The fixture builds a main window whose navigation band holds the wrapper, plus a separate
// toolbar with two actions for the wrapper to take over. Tests hand that toolbar over with
// setToolbar and give it back with a null pointer, then compare parent, style and size with what
// was set up here. The window owns all of it, so the raw pointers die with it.
class ToolbarWrapperTest : public qm::test::QmTest {
protected:
    void SetUp() override
    {
        QmTest::SetUp();
        window = std::make_unique<QMainWindow>();
        navBand = window->addToolBar(QStringLiteral("NavigationBand"));
        navBand->setObjectName(QStringLiteral("NavigationBand"));
        wrapper = new TransTBWrapper;
        wrapper->setObjectName(QStringLiteral("tbwNavWrapper"));
        // The band takes ownership of the wrapper, which was made without a parent.
        navBand->addWidget(wrapper);
        // Parented to the window but not docked in it, so a give-back can be recognised by the
        // parent.
        tbrNav = new QToolBar(window.get());
        tbrNav->setObjectName(QStringLiteral("tbrNav"));
        // A known style sheet, to be found again word for word after a give-back.
        tbrNav->setStyleSheet(QStringLiteral("QToolBar { spacing: 2px; }"));
        tbrNav->addAction(QStringLiteral("Home"));
        tbrNav->addAction(QStringLiteral("Properties"));
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        QmTest::TearDown();
    }
    // Asked for at the moment of the call, so the hint reflects the styles the toolbar has by
    // then.
    int buttonHeight() const { return tbrNav->widgetForAction(tbrNav->actions().first())->sizeHint().height(); }

    std::unique_ptr<QMainWindow> window;
    QToolBar* navBand = nullptr;
    QToolBar* tbrNav = nullptr;
    TransTBWrapper* wrapper = nullptr;
};

TEST_F(ToolbarWrapperTest, TransparentTakeoverSizesTheBandToTheButtons)
{
    wrapper->setTransparent(true); // before the takeover: applied at it
    wrapper->setToolbar(tbrNav);
    EXPECT_EQ(wrapper->hwnd(), tbrNav);
    EXPECT_EQ(tbrNav->parentWidget(), wrapper);
    EXPECT_TRUE(tbrNav->styleSheet().contains(QStringLiteral("transparent")));
    EXPECT_EQ(navBand->minimumHeight(), buttonHeight());
}

TEST_F(ToolbarWrapperTest, ListStyleAndGiveBack)
{
    wrapper->setToolbar(tbrNav);
    wrapper->setListStyle(true);
    EXPECT_EQ(tbrNav->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);

    wrapper->setToolbar(nullptr);
    // With no toolbar held, the wrapper reports itself.
    EXPECT_EQ(wrapper->hwnd(), wrapper);
    EXPECT_EQ(tbrNav->parentWidget(), window.get());
    EXPECT_EQ(tbrNav->styleSheet(), QStringLiteral("QToolBar { spacing: 2px; }"));
    // The style the toolbar had before ListStyle changed it.
    EXPECT_EQ(tbrNav->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // The toolbar comes back hidden; whoever wants it on screen has to show it.
    EXPECT_FALSE(tbrNav->isVisible());
}

TEST_F(ToolbarWrapperTest, WritingAnUnchangedValueDoesNothing)
{
    QSignalSpy changed(wrapper, &TransTBWrapper::PropertyChanged);
    wrapper->setListStyle(false);
    wrapper->setTransparent(false);
    // Both flags start false, so neither write counts as a change. No toolbar is held here, so
    // notices do not depend on one.
    EXPECT_EQ(changed.count(), 0);
    wrapper->setTransparent(true);
    EXPECT_EQ(changed.count(), 1);
}

// Takeovers are not counted: after two of the same toolbar, a single give-back restores the
// original sheet.
TEST_F(ToolbarWrapperTest, RetakingReadsTheStyleAfresh)
{
    wrapper->setToolbar(tbrNav);
    wrapper->setToolbar(tbrNav);
    wrapper->setToolbar(nullptr);
    EXPECT_EQ(tbrNav->styleSheet(), QStringLiteral("QToolBar { spacing: 2px; }"));
}

TEST_F(ToolbarWrapperTest, OnAFormItStylesAndFitsNothing)
{
    QWidget form;
    auto* onForm = new TransTBWrapper(&form);
    onForm->setTransparent(true);
    onForm->setToolbar(tbrNav);
    // Outside a toolbar there is no band to size, yet the held toolbar still gets its transparent
    // sheet.
    EXPECT_EQ(onForm->band(), nullptr);
    EXPECT_TRUE(tbrNav->styleSheet().contains(QStringLiteral("transparent")));
    // Given back before the local form is destroyed, so the toolbar is not left under a parent
    // about to go.
    onForm->setToolbar(nullptr);
}

TEST_F(ToolbarWrapperTest, SavesItsTwoFlags)
{
    qm::PropertyBag bag;
    wrapper->WriteProperties(bag);
    EXPECT_TRUE(bag.isEmpty());
    wrapper->setTransparent(true);
    wrapper->WriteProperties(bag);
    EXPECT_EQ(bag.keys(), QStringList{QStringLiteral("Transparent")});
    TransTBWrapper other;
    other.ReadProperties(bag);
    EXPECT_TRUE(other.Transparent());
    // ListStyle had no entry in the bag, so it loads as false.
    EXPECT_FALSE(other.ListStyle());
}

} // namespace
