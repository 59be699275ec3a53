// The program itself, started as the user starts it: on a copy of the template and on a copy of the sample
// file under another name, offscreen and under a virtual X server, ending with exit code 0 and no log line.
#include "qmtest.h"

#include "factory.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Taken when the libraries are loaded, before any test registers a stand-in.
const bool kCurrencyBuilt = qm::ComponentFactory::isRegistered(QStringLiteral("VellQMServices.clsExchangeRates"));

class ProgramTest : public qm::test::QmTest {
protected:
    // Runs the staged program on `dataFile`; returns its exit code (-1 when it did not end in time).
    void SetUp() override
    {
        QmTest::SetUp();
        if (!kCurrencyBuilt)
            GTEST_SKIP() << "the currency library is not part of this build yet";
    }
    int runProgram(const QString& dataFile, const QStringList& wrapper = {}, const QString& platform = QStringLiteral("offscreen"))
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QM_REGISTRY_DIR"), folder());
        env.insert(QStringLiteral("QM_UNATTENDED"), QStringLiteral("1"));
        env.insert(QStringLiteral("QM_EXIT_AFTER_START"), QStringLiteral("200"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        const QString program = qm::test::stageDir() + QStringLiteral("/QM_Vell");
        QStringList args = {dataFile, QStringLiteral("-ns")};
        if (wrapper.isEmpty()) {
            p.start(program, args);
        } else {
            p.start(wrapper.first(), wrapper.mid(1) + QStringList{program} + args);
        }
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        output = p.readAll();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    }
    int stageLogLines() const
    {
        QFile log(qm::test::stageDir() + QStringLiteral("/errorlog.txt"));
        if (!log.open(QIODevice::ReadOnly))
            return 0;
        return log.readAll().count('\n');
    }
    QByteArray output;
};

TEST_F(ProgramTest, StartsOnACopyOfTheTemplateAndExitsCleanly)
{
    const QString file = qm::test::copyTemplate(folder(), QStringLiteral("copy of template.mdb"));
    const int logBefore = stageLogLines();
    EXPECT_EQ(runProgram(file), 0) << output.toStdString();
    EXPECT_EQ(stageLogLines(), logBefore);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("instance.lock")))) << "the lock goes with the program";
}

TEST_F(ProgramTest, StartsOnACopyOfTheSampleUnderAnotherName)
{
    const QString file = path(QStringLiteral("my sample.mdb"));
    ASSERT_TRUE(QFile::copy(qm::test::stageDir() + QStringLiteral("/sample.mdb"), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    const int logBefore = stageLogLines();
    EXPECT_EQ(runProgram(file), 0) << output.toStdString();
    EXPECT_EQ(stageLogLines(), logBefore);
}

TEST_F(ProgramTest, StartsUnderAVirtualXServer)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed";
    const QString file = qm::test::copyTemplate(folder(), QStringLiteral("x.mdb"));
    const int logBefore = stageLogLines();
    EXPECT_EQ(runProgram(file, {xvfb, QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24")},
                         QStringLiteral("xcb")),
              0)
        << output.toStdString();
    EXPECT_EQ(stageLogLines(), logBefore);
}

} // namespace
