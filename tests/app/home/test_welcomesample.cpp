// The started program: its first page is the welcome page, and the sample button opens the sample file,
// after which the home page's title marks it.
#include "qmtest.h"

#include "home/frmuserwelcome.h"
#include "mainwindow/frmmain.h"
#include "passwordhash.h"
#include "qmglobal.h"
#include "settings/appstate.h"
#include "settings/commandline.h"
#include "startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>

namespace {

class StartedWelcome : public qm::test::QmTest {
protected:
    void SetUp() override
    {
        QmTest::SetUp();
        QDir(folder()).mkpath(QStringLiteral("Data"));
        ASSERT_FALSE(qm::test::copyTemplate(folder() + QStringLiteral("/Data"), QStringLiteral("qm.mdb")).isEmpty());
        ASSERT_FALSE(qm::test::copyTemplate(folder(), QStringLiteral("ndb.mdb")).isEmpty());
        ASSERT_FALSE(qm::test::copyTemplate(folder(), QStringLiteral("sample.mdb")).isEmpty());
        const QString from = qm::test::stageDir() + QStringLiteral("/images");
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = folder() + QStringLiteral("/images/") + QDir(from).relativeFilePath(file);
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile::copy(file, target);
        }
        qm::shell::setCommandLineArguments({});
        qm::shell::setSplashMinimumMs(0);
        qm::setFilePasswordIterations(2000);
    }
    void TearDown() override
    {
        qm::shell::EndApplication();
        qm::shell::setSplashMinimumMs(4000);
        qm::setFilePasswordIterations(0);
        QmTest::TearDown();
    }
};

TEST_F(StartedWelcome, SampleButtonOpensTheSampleFileAndTheHomeTitleMarksIt)
{
    ASSERT_EQ(qm::shell::StartApplication(), qm::shell::StartResult::Running);
    qm::shell::frmMain* main = qm::shell::StartedMainWindow();
    ASSERT_NE(main, nullptr);
    auto* welcome = qobject_cast<frmUserWelcome*>(main->GetActiveDynamicForm());
    ASSERT_NE(welcome, nullptr) << "the first page is the welcome page";
    EXPECT_EQ(main->GetActiveNavBarForm(), "Welcome");

    dialogs->push(6);
    QWidget* button = welcome->ButtonPicture("vbuTTBSample", 0);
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
