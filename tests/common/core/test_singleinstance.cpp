// One running copy per user and lock name: the lock beside the settings store, and the check by name.
#include "qmtest.h"

#include "registry.h"
#include "singleinstance.h"

#include <QFileInfo>

using namespace qm::test;

// Checks the lock that allows one holder per name, using several SingleInstance objects within one
// process. acquire takes the lock, release gives it back, and isRunning asks by name without an
// object.
class SingleInstanceTest : public QmTest {};

TEST_F(SingleInstanceTest, TheLockLivesBesideTheUserStore)
{
    EXPECT_EQ(QFileInfo(qm::SingleInstance::lockFilePath(qm::kNotifierLockName)).absolutePath(),
              QFileInfo(qm::RegistryStore::instance().userFile()).absolutePath());
    EXPECT_NE(qm::SingleInstance::lockFilePath(qm::kNotifierLockName),
              qm::SingleInstance::lockFilePath(qm::kProgramLockName));
}

TEST_F(SingleInstanceTest, OneHolderPerNameAndTheCheckNeverTakesTheLock)
{
    EXPECT_FALSE(qm::SingleInstance::isRunning(qm::kNotifierLockName));
    qm::SingleInstance notifier(qm::kNotifierLockName);
    ASSERT_TRUE(notifier.acquire());
    EXPECT_TRUE(qm::SingleInstance::isRunning(qm::kNotifierLockName));
    EXPECT_FALSE(qm::SingleInstance::isRunning(qm::kProgramLockName));

    qm::SingleInstance second(qm::kNotifierLockName);
    // The refusal holds even between two objects of the same process, and the refused object must
    // not count itself as a holder.
    EXPECT_FALSE(second.acquire());
    EXPECT_FALSE(second.held());
    qm::SingleInstance program(qm::kProgramLockName);
    EXPECT_TRUE(program.acquire()) << "each program has its own lock";

    EXPECT_TRUE(qm::SingleInstance::isRunning(qm::kNotifierLockName)) << "asking twice changes nothing";
    EXPECT_TRUE(notifier.held());
    notifier.release();
    EXPECT_FALSE(qm::SingleInstance::isRunning(qm::kNotifierLockName));
    // A refused object can try again. Its success also shows that the isRunning call just before
    // did not keep the lock.
    EXPECT_TRUE(second.acquire());
}
