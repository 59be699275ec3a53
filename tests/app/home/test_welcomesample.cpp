// The started program: its first page is the welcome page, and the sample button opens the sample file,
// after which the home page's title marks it.
#include "startedprogram.h"

#include "home/frmuserwelcome.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

namespace {

// Runs the question and the file switch through the started program, so the result is read from
// the program's globals and the home page and not from a call log.
class StartedWelcome : public qm::test::StartedProgramTest {
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        // The copy comes after the base SetUp and before start(), so the sample file is already in
        // the folder when the button looks for it.
        ASSERT_FALSE(qm::test::copyTemplate(folder(), QStringLiteral("sample.mdb")).isEmpty());
    }
};

TEST_F(StartedWelcome, SampleButtonOpensTheSampleFileAndTheHomeTitleMarksIt)
{
    start();
    auto* welcome = qobject_cast<frmUserWelcome*>(main->GetActiveDynamicForm());
    ASSERT_NE(welcome, nullptr) << "the first page is the welcome page";
    EXPECT_EQ(main->GetActiveNavBarForm(), "Welcome");

    // Yes is queued beforehand, since the question comes up while the release event below is still
    // being delivered.
    dialogs->push(6);
    QWidget* button = welcome->ButtonPicture("vbuTTBSample", 0);
    // Only the release is sent, without a press before it, so the button has to act on the release
    // alone.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &release);
    EXPECT_EQ(gDataFileName, "sample.mdb");
    EXPECT_TRUE(gSampleFile);
    EXPECT_EQ(main->GetActiveUserForm(), "Home");
    EXPECT_EQ(main->GetActiveNavBarForm(), "Home");
    QLabel* title = main->UserForm("Home")->findChild<QLabel*>("lblPageTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->text().endsWith(" **")) << title->text().toStdString();
}

} // namespace
