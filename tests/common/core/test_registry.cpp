// The registry routines over the typed key/value store.
#include "qmtest.h"

#include "errorlog.h"
#include "qmglobal.h"
#include "registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace qm::test;

// Exercises the registry routines and the store beneath them, which keeps an installation layer
// and a user layer in two JSON files. SaveRegValue writes to the user's layer, reads look there
// first and then in the installation's, and writeInstallationValue changes the lower layer. The
// store is one shared instance, so tests that need to see what reached the files, or that move the
// store by QM_REGISTRY_DIR, call reload before they read again. Some checks go to the store
// directly, because GetRegString answers an empty string for several different cases.
class RegistryTest : public QmTest {
protected:
    // The name alone creates nothing. SaveRegValue refuses a missing key, so a test first calls
    // CreateRegKey or relies on an installation value that already stands under the key.
    const QString key = QStringLiteral("SOFTWARE\\Brackenfold Software\\Quillmoor 2.0");
};

TEST_F(RegistryTest, MissingKeyIsRefusedUntilCreated)
{
    EXPECT_NE(SaveRegValue(key, QStringLiteral("Name"), QStringLiteral("abc"), REG_SZ), 0);
    // The list ends with one empty element, so a size of 1 means no sub-keys: the refused write
    // left no part of the key behind.
    EXPECT_TRUE(GetRegSubKeys(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE")).size() == 1);
    EXPECT_EQ(CreateRegKey(key), 0);
    EXPECT_EQ(SaveRegValue(key, QStringLiteral("Name"), QStringLiteral("abc"), REG_SZ), 0);
    EXPECT_EQ(GetRegString(HKEY_LOCAL_MACHINE, key, QStringLiteral("Name")), QStringLiteral("abc"));
    // Names ignore case, as the registry's do.
    EXPECT_EQ(GetRegString(HKEY_LOCAL_MACHINE, key.toUpper(), QStringLiteral("NAME")), QStringLiteral("abc"));
}

TEST_F(RegistryTest, TypesReadBackAsTheRoutinesSay)
{
    ASSERT_EQ(CreateRegKey(key), 0);
    // A REG_DWORD may be given as text or, as with "One" below, as a number; GetRegString answers
    // text for both.
    EXPECT_EQ(SaveRegValue(key, QStringLiteral("Count"), QStringLiteral("12"), REG_DWORD), 0);
    EXPECT_EQ(GetRegString(HKEY_LOCAL_MACHINE, key, QStringLiteral("Count")), QStringLiteral("12"));
    EXPECT_EQ(SaveRegValue(key, QStringLiteral("One"), 1, REG_DWORD), 0);
    EXPECT_EQ(GetRegString(HKEY_LOCAL_MACHINE, key, QStringLiteral("One")), QStringLiteral("1"));
    // The write succeeds, yet GetRegString answers an empty string for this type, neither the raw
    // text nor an expanded one.
    EXPECT_EQ(SaveRegValue(key, QStringLiteral("Expand"), QStringLiteral("%PATH%"), REG_EXPAND_SZ), 0);
    EXPECT_EQ(GetRegString(HKEY_LOCAL_MACHINE, key, QStringLiteral("Expand")), QString());
    // Type 5 writes nothing and answers 0.
    EXPECT_EQ(SaveRegValue(key, QStringLiteral("Odd"), QStringLiteral("x"), 5), 0);
    long type = 0;
    QVariant data;
    // Asked of the store itself, since an empty answer from GetRegString could also mean a type it
    // does not read.
    EXPECT_FALSE(qm::RegistryStore::instance().readValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("Odd"), type, data));
    // A number that is not a number is a type error, and nothing is written.
    EXPECT_THROW(SaveRegValue(key, QStringLiteral("Bad"), QStringLiteral("twelve"), REG_DWORD), qm::QmError);
    // The throw also leaves its number in the current error.
    EXPECT_EQ(CurrentError().number, 13);
    EXPECT_EQ(GetRegString(HKEY_LOCAL_MACHINE, key, QStringLiteral("Bad")), QString());
}

TEST_F(RegistryTest, QueryOfAMissingValueAnswersTwoAndKeepsTheValue)
{
    ASSERT_EQ(CreateRegKey(key), 0);
    long h = 0;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, KEY_ALL_ACCESS_QM, h), 0);
    // A known text in the output variable shows whether a failed query touches it.
    QVariant value = QStringLiteral("before");
    EXPECT_EQ(QueryRegValue(h, QStringLiteral("Nothing"), value), 2);
    EXPECT_EQ(value.toString(), QStringLiteral("before"));
    ASSERT_EQ(SetRegValue(h, QStringLiteral("Multi"), REG_MULTI_SZ, QStringLiteral("a")), 0);
    // A value that exists but has a type the query does not read answers -1, which keeps it apart
    // from the 2 for a missing value.
    EXPECT_EQ(QueryRegValue(h, QStringLiteral("Multi"), value), -1);
    EXPECT_EQ(value.toString(), QStringLiteral("before"));
    EXPECT_EQ(RegCloseKey(h), 0);
}

TEST_F(RegistryTest, SubKeysEndWithOneEmptyElement)
{
    // "Plugins" is not created by itself: creating a deeper key creates the keys above it.
    ASSERT_EQ(CreateRegKey(key + QStringLiteral("\\Plugins\\A")), 0);
    ASSERT_EQ(CreateRegKey(key + QStringLiteral("\\Plugins\\B")), 0);
    EXPECT_EQ(GetRegSubKeys(HKEY_LOCAL_MACHINE, key + QStringLiteral("\\Plugins")),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QString()}));
    EXPECT_EQ(GetRegSubKeys(HKEY_LOCAL_MACHINE, key + QStringLiteral("\\Plugins\\A")), QStringList{QString()});
    // A missing key answers the same list as a key without sub-keys, so the list cannot tell a
    // caller whether the key exists.
    EXPECT_EQ(GetRegSubKeys(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Missing")), QStringList{QString()});
}

TEST_F(RegistryTest, UserValuesShadowTheInstallationAndPersist)
{
    auto& store = qm::RegistryStore::instance();
    // No CreateRegKey comes first: writing an installation value brings its key into being.
    ASSERT_TRUE(store.writeInstallationValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("Splash"), REG_SZ, QStringLiteral("1")));
    EXPECT_EQ(GetRegString(HKEY_LOCAL_MACHINE, key, QStringLiteral("Splash")), QStringLiteral("1"));
    // The installation's key counts as existing: a write goes to the user's file.
    EXPECT_EQ(SaveRegValue(key, QStringLiteral("Splash"), QStringLiteral("0"), REG_SZ), 0);
    store.reload();
    EXPECT_EQ(GetRegString(HKEY_LOCAL_MACHINE, key, QStringLiteral("Splash")), QStringLiteral("0"));
    long type = 0;
    QVariant data;
    // InstallationOnly passes over the user's "0" and shows that the installation's "1" still lies
    // beneath it.
    ASSERT_TRUE(store.readValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("Splash"), type, data, qm::RegistryLayer::InstallationOnly));
    EXPECT_EQ(data.toString(), QStringLiteral("1"));
}

TEST_F(RegistryTest, AMovedStoreWithoutItsInstallationFileReadsTheProgramFolders)
{
    // The installed program's own store: its plug-in entries and values stay in view with the store moved to
    // an empty folder.
    const QString store = path(QStringLiteral("moved"));
    ASSERT_TRUE(QDir().mkpath(store));
    // The variable and the program folder are both set before the reload, so that the store reads
    // its files with both in place.
    qputenv("QM_REGISTRY_DIR", store.toLocal8Bit());
    qm::setProgramFolder(stageDir());
    auto& registry = qm::RegistryStore::instance();
    registry.reload();
    // The moved folder is still empty, so the installation file is the program folder's.
    EXPECT_EQ(registry.installationFile(), stageDir() + QStringLiteral("/installation-registry.json"));
    const QStringList plugins = registry.subKeys(HKEY_LOCAL_MACHINE, key + QStringLiteral("\\Plugins"), qm::RegistryLayer::InstallationOnly);
    EXPECT_TRUE(plugins.contains(QStringLiteral("VellRptAssAlloc"))) << plugins.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(GetRegString(HKEY_LOCAL_MACHINE, key + QStringLiteral("\\Plugins\\VellRptAssAlloc"), QStringLiteral("Display")),
              QStringLiteral("Asset Allocation"));
    // The user's values go to the moved folder, never beside the program.
    EXPECT_EQ(SaveRegValue(key, QStringLiteral("DefaultDBName"), QStringLiteral("mine.mdb"), REG_SZ), 0);
    EXPECT_TRUE(QFileInfo::exists(store + QStringLiteral("/user-registry.json")));

    // Writing an installation value makes the moved folder's own copy; the program folder's file stays as it was.
    QFile shipped(stageDir() + QStringLiteral("/installation-registry.json"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray before = shipped.readAll();
    shipped.close();
    ASSERT_TRUE(registry.writeInstallationValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("WebServiceBaseAddress"), REG_SZ,
                                                QStringLiteral("https://127.0.0.1:1")));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    // Comparing the bytes would also catch a file that was written again with equal values.
    EXPECT_EQ(shipped.readAll(), before);
    shipped.close();
    registry.reload();
    // From here the copy is the installation file in use, so it has to hold the old entries as
    // well as the new address.
    EXPECT_EQ(registry.installationFile(), store + QStringLiteral("/installation-registry.json"));
    EXPECT_EQ(GetRegString(HKEY_LOCAL_MACHINE, key, QStringLiteral("WebServiceBaseAddress")), QStringLiteral("https://127.0.0.1:1"));
    EXPECT_EQ(GetRegString(HKEY_LOCAL_MACHINE, key + QStringLiteral("\\Plugins\\VellRptAssAlloc"), QStringLiteral("Display")),
              QStringLiteral("Asset Allocation"))
        << "the copy holds the installation's values";

    // A moved folder that holds an installation file of its own reads only that one.
    const QString other = path(QStringLiteral("own"));
    ASSERT_TRUE(QDir().mkpath(other));
    QFile own(other + QStringLiteral("/installation-registry.json"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    // An empty JSON object is enough. The choice is made by file, not by value: once the folder
    // has a file, nothing is filled in from the program folder.
    own.write("{}");
    own.close();
    qputenv("QM_REGISTRY_DIR", other.toLocal8Bit());
    registry.reload();
    // The store's own subKeys adds no empty last element, unlike GetRegSubKeys, so the list is
    // really empty.
    EXPECT_TRUE(registry.subKeys(HKEY_LOCAL_MACHINE, key + QStringLiteral("\\Plugins"), qm::RegistryLayer::InstallationOnly).isEmpty());
    // "mine.mdb" was saved in the first moved folder's user file, and user values do not follow to
    // another folder.
    EXPECT_EQ(GetRegString(HKEY_LOCAL_MACHINE, key, QStringLiteral("DefaultDBName")), QString());
}
