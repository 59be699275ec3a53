// The splash screen, the about box, the tip of the day and the busy box.
#include "qmtest.h"

#include "settings/settings.h"
#include "splash/frmabout.h"
#include "splash/frmbusy.h"
#include "splash/frmsplash.h"
#include "splash/frmtip.h"
#include "splash/tiplist.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

namespace {

// Checks the small windows by building each one directly and reading its named child widgets,
// without starting the program. QmTest supplies the folder behind path() and the dialogs record,
// whose last entry tells which window Display showed.
class SmallWindowsTest : public qm::test::QmTest {
protected:
    // Writes the bytes unchanged, with no text mode, so the "\r\n" in a test reaches the reader as
    // given. The QFile closes on return, which flushes the text before a dialog opens the file.
    QString writeTips(const QByteArray& text)
    {
        const QString file = path(QStringLiteral("TIPOFDAY.TXT"));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return file;
    }
};

TEST_F(SmallWindowsTest, TipStepsWrapAroundBothEnds)
{
    qm::shell::TipList tips([](int) { return 3; }); // the random pick is the last tip: +1 wraps to 1
    tips.setTips({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    tips.NextTip();
    EXPECT_EQ(tips.currentIndex(), 1);
    tips.PreviousTip();
    EXPECT_EQ(tips.currentTip(), QStringLiteral("three"));
    tips.PreviousTip();
    EXPECT_EQ(tips.currentTip(), QStringLiteral("two"));

    // With one tip, both steps have to wrap onto the tip they started from.
    qm::shell::TipList single([](int n) { return n; });
    single.setTips({QStringLiteral("only")});
    single.NextTip();
    EXPECT_EQ(single.currentTip(), QStringLiteral("only"));
    single.PreviousTip();
    EXPECT_EQ(single.currentTip(), QStringLiteral("only"));
}

TEST_F(SmallWindowsTest, TipDialogReadsTheFileKeepsEmptyLinesAndSetsTheStartupSetting)
{
    const QString file = writeTips("first tip\r\n\r\nthird tip\n");
    // Cleared first, so that finding it true below can only come from loading the dialog.
    gDefaultShowTips = false;
    // The pick is stepped on by one: 2 gives tip 3, the last line, and a step back gives the blank
    // second line.
    frmTip tip(nullptr, file, [](int) { return 2; });
    EXPECT_TRUE(gDefaultShowTips) << "loading ticks the box, which switches the tips on";
    EXPECT_EQ(tip.tips().count(), 3);
    auto* text = tip.findChild<QLabel*>(QStringLiteral("lblTipText"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), QStringLiteral("third tip"));
    tip.cmdPreviousTip_Click();
    EXPECT_EQ(text->text(), QString());
    // The box is ticked by now, so this is a real change and its toggled signal fires.
    tip.findChild<QCheckBox*>(QStringLiteral("chkLoadTipsAtStartup"))->setChecked(false);
    EXPECT_FALSE(gDefaultShowTips);
}

TEST_F(SmallWindowsTest, TipDialogWithoutAFileShowsNothing)
{
    frmTip tip(nullptr, path(QStringLiteral("missing.txt")));
    auto* text = tip.findChild<QLabel*>(QStringLiteral("lblTipText"));
    tip.cmdNextTip_Click();
    tip.cmdPreviousTip_Click();
    EXPECT_TRUE(text->text().isEmpty());
    tip.Display();
    EXPECT_EQ(dialogs->last().kind, QStringLiteral("frmTip"));
}

TEST_F(SmallWindowsTest, AboutBoxAndSplashShowTitleVersionAndUser)
{
    // The name is a global that an earlier test may have filled; with it cleared, the label ends
    // after its prefix.
    gOnlineUsername.clear();
    frmAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Quillmoor 2.0"));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("lblUsername"))->text(), QStringLiteral("Username: "));
    EXPECT_TRUE(about.findChild<QLabel*>(QStringLiteral("lblVersion"))->text().startsWith(QStringLiteral("Version 2.0.")));
    EXPECT_TRUE(about.findChild<QLabel*>(QStringLiteral("lblVersion"))->text().endsWith(QStringLiteral(" SP2")));
    about.Display();
    EXPECT_EQ(dialogs->last().kind, QStringLiteral("frmAbout"));

    frmSplash splash;
    EXPECT_EQ(splash.lblProductName()->text(), QStringLiteral("Quillmoor 2.0"));
    EXPECT_TRUE(splash.lblVersion()->text().startsWith(QStringLiteral("version 2.0.")));
}

TEST_F(SmallWindowsTest, BusyBoxBlocksTheMainWindowUntilClosed)
{
    QMainWindow main;
    main.show();
    auto* busy = new frmBusy(&main);
    busy->Display();
    // Display has returned with the box still open, so the caller can work on while the main
    // window is disabled.
    EXPECT_FALSE(main.isEnabled());
    EXPECT_TRUE(busy->isVisible());
    busy->CloseForm();
    EXPECT_TRUE(main.isEnabled());
}

} // namespace
