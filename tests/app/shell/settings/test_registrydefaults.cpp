// The installation's settings in the store and the plug-in entries.
#include "errorlog.h"
#include "qmtest.h"

#include "settings/appstate.h"
#include "settings/plugins.h"
#include "settings/registrydefaults.h"
#include "settings/templatesfolder.h"

#include "qmglobal.h"
#include "registry.h"

#include <QDir>
#include <QFile>

namespace {

// Tests how the program-wide variables and the plug-in list are filled from a two-layer settings
// store, and how the variables are written back. The installation layer holds what was set up with
// the program, and the user layer takes what the program saves. The helpers reach one layer at a
// time, so a test can tell where a value came from. Extra plug-in properties and the choice of the
// templates folder are tested without this fixture.
class RegistryDefaultsTest : public qm::test::QmTest {
protected:
    void SetUp() override
    {
        QmTest::SetUp();
        // These variables outlive a single test. A file name or plug-in left over from an earlier
        // one would be saved or counted here, so they are emptied after the base class has set up.
        gDataFileName.clear();
        gDataFilePath.clear();
        gPlugins.Clear();
    }
    // Reads a value from the user layer alone, so a value of the installation cannot pass for a
    // saved one. A missing value gives an invalid QVariant and leaves the type untouched.
    QVariant userValue(const QString& name, long* type = nullptr)
    {
        long t = 0;
        QVariant data;
        if (!qm::RegistryStore::instance().readValue(HKEY_LOCAL_MACHINE, qm::kProgramRegistryKey, name, t, data,
                                                     qm::RegistryLayer::UserOnly))
            return QVariant();
        if (type)
            *type = t;
        return data;
    }
    // Writes a plug-in entry to the installation layer, the one LoadPluginRegistry accepts. The
    // linked object and the display text are derived from the name: "Good" gives "Good.Ctl" and
    // "Shown Good".
    void installPlugin(const QString& name, const QString& type, const QString& group = QStringLiteral("Finance"))
    {
        const QString key = qm::kProgramRegistryKey + QStringLiteral("\\Plugins\\") + name;
        auto& store = qm::RegistryStore::instance();
        store.writeInstallationValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("LinkedObject"), REG_SZ, name + QStringLiteral(".Ctl"));
        store.writeInstallationValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("GroupName"), REG_SZ, group);
        store.writeInstallationValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("Display"), REG_SZ, QStringLiteral("Shown ") + name);
        // A null type leaves the PluginType value out entirely, which is how the entry without a
        // type is made.
        if (!type.isNull())
            store.writeInstallationValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("PluginType"), REG_SZ, type);
    }
};

TEST_F(RegistryDefaultsTest, NoProgramKeyGivesDefaultsAndExitCreatesTheKeyAndValues)
{
    // Set to true first, so that false afterwards proves that loading assigned the default.
    gDefaultShowSplash = true;
    LoadRegistryDefaults();
    EXPECT_FALSE(gDefaultShowSplash);
    EXPECT_TRUE(gDefaultDBPath.isEmpty());
    EXPECT_TRUE(gDefaultDBName.isEmpty());
    EXPECT_EQ(gWelcomeTarget, QStringLiteral("<welcome>"));

    // Saving takes the open file's name and path as the next defaults, and it has to work although
    // no program key has been created yet.
    gDataFileName = QStringLiteral("mine.mdb");
    gDataFilePath = QStringLiteral("/data/books/");
    SaveRegistryDefaults();
    long type = 0;
    EXPECT_EQ(userValue(QStringLiteral("DefaultShowSplash"), &type).toInt(), 0);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(userValue(QStringLiteral("DefaultDBPath")).toString(), QStringLiteral("/data/books/"));
    EXPECT_EQ(userValue(QStringLiteral("DefaultDBName")).toString(), QStringLiteral("mine.mdb"));
}

TEST_F(RegistryDefaultsTest, ShowSplashReadsAnyNonZeroNumberAndIsWrittenBackAsAllBitsSet)
{
    struct Case {
        QVariant value;
        long type;
        bool expected;
    };
    // Number and text forms are both accepted. "yes" is no number and counts as false, while -1
    // counts as true like other non-zero numbers.
    const Case cases[] = {{QStringLiteral("1"), REG_SZ, true},  {1, REG_DWORD, true},
                          {QStringLiteral("0"), REG_SZ, false}, {QStringLiteral("yes"), REG_SZ, false},
                          {-1, REG_DWORD, true}};
    for (const Case& c : cases) {
        CreateRegKey(qm::kProgramRegistryKey);
        SaveRegValue(qm::kProgramRegistryKey, QStringLiteral("DefaultShowSplash"), c.value, c.type);
        LoadRegistryDefaults();
        EXPECT_EQ(gDefaultShowSplash, c.expected) << c.value.toString().toStdString();
    }
    gDefaultShowSplash = true;
    SaveRegistryDefaults();
    // True is written as -1, not 1, and the row with -1 above shows that it reads back as true.
    EXPECT_EQ(userValue(QStringLiteral("DefaultShowSplash")).toInt(), -1);
    EXPECT_EQ(GetRegString(HKEY_LOCAL_MACHINE, qm::kProgramRegistryKey, QStringLiteral("DefaultShowSplash")), QStringLiteral("-1"));
}

TEST_F(RegistryDefaultsTest, TheSampleFileIsNeverRememberedAsTheDefault)
{
    gDataFileName = QStringLiteral("before.mdb");
    gDataFilePath = QStringLiteral("/books/");
    SaveRegistryDefaults();
    // The second save happens with the sample file open. It must leave the first save's name and
    // path in place, so the load below still finds before.mdb in /books/.
    gDataFileName = QStringLiteral("sample.mdb");
    gDataFilePath = QStringLiteral("/opt/quillmoor/");
    SaveRegistryDefaults();
    LoadRegistryDefaults();
    EXPECT_EQ(gDefaultDBName, QStringLiteral("before.mdb"));
    EXPECT_EQ(gDefaultDBPath, QStringLiteral("/books/"));
}

TEST_F(RegistryDefaultsTest, LocalisationIsKeptAsStored)
{
    CreateRegKey(qm::kProgramRegistryKey);
    // The lower-case text must survive both loading and saving without being changed to another
    // spelling.
    SaveRegValue(qm::kProgramRegistryKey, QStringLiteral("DefaultLocalisation"), QStringLiteral("uk"), REG_SZ);
    LoadRegistryDefaults();
    EXPECT_EQ(gDefaultLocalisation, QStringLiteral("uk"));
    SaveRegistryDefaults();
    EXPECT_EQ(userValue(QStringLiteral("DefaultLocalisation")).toString(), QStringLiteral("uk"));
}

TEST_F(RegistryDefaultsTest, HotfixKeyIsCreatedWithoutValues)
{
    ApplyDBHotFix();
    // The second call meets a key that already exists and must leave it in place.
    ApplyDBHotFix();
    EXPECT_TRUE(qm::RegistryStore::instance().keyExists(HKEY_LOCAL_MACHINE, qm::kProgramRegistryKey + QStringLiteral("\\Hotfix")));
}

TEST_F(RegistryDefaultsTest, PluginEntriesBecomeRecordsKeyedWithoutCase)
{
    installPlugin(QStringLiteral("VellRptTransByCat"), QStringLiteral("1"));
    installPlugin(QStringLiteral("VellRptAST"), QStringLiteral("2"), QStringLiteral("Documents"));
    LoadPluginRegistry();
    ASSERT_EQ(gPlugins.Count(), 2);
    // The lookup uses lower case on purpose: the key ignores case, while PluginName keeps the
    // spelling of the entry.
    const auto p = gPlugins.Item(QStringLiteral("vellrpttransbycat"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->PluginName, QStringLiteral("VellRptTransByCat"));
    EXPECT_EQ(p->LinkedObject, QStringLiteral("VellRptTransByCat.Ctl"));
    EXPECT_EQ(p->GroupName, QStringLiteral("Finance"));
    EXPECT_EQ(p->Display, QStringLiteral("Shown VellRptTransByCat"));
    EXPECT_EQ(p->PluginType, 1);
    // installPlugin writes no description, and a missing value must load as an empty text without
    // an error in the log.
    EXPECT_TRUE(p->Description.isEmpty());
    EXPECT_EQ(gPlugins.Item(QStringLiteral("VellRptAST"))->PluginType, 2);
    EXPECT_TRUE(errorLogLines().isEmpty());
}

TEST_F(RegistryDefaultsTest, PluginWithoutAWholeNumberTypeIsSkippedAndLogged)
{
    // One good entry stands beside two bad ones to show that a bad entry is passed over without
    // stopping the load. "one" is no whole number and NoType has no value at all, so each adds one
    // line to the log.
    installPlugin(QStringLiteral("Good"), QStringLiteral("1"));
    installPlugin(QStringLiteral("Broken"), QStringLiteral("one"));
    installPlugin(QStringLiteral("NoType"), QString());
    LoadPluginRegistry();
    EXPECT_EQ(gPlugins.Count(), 1);
    EXPECT_TRUE(gPlugins.Contains(QStringLiteral("Good")));
    const QStringList log = errorLogLines();
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log.join(QLatin1Char('\n')).contains(QStringLiteral("Broken")));
}

TEST_F(RegistryDefaultsTest, PluginEntriesInTheUserStoreAreNotLoaded)
{
    const QString key = qm::kProgramRegistryKey + QStringLiteral("\\Plugins\\Sneaky");
    // CreateRegKey and SaveRegValue write to the user layer. The entry is complete otherwise, so
    // its place is the sole reason for leaving it out; a user's own store must not be able to add
    // plug-ins.
    CreateRegKey(key);
    SaveRegValue(key, QStringLiteral("LinkedObject"), QStringLiteral("Evil.Ctl"), REG_SZ);
    SaveRegValue(key, QStringLiteral("PluginType"), QStringLiteral("1"), REG_SZ);
    LoadPluginRegistry();
    EXPECT_EQ(gPlugins.Count(), 0);
}

} // namespace

TEST(PluginRecordTest, ExtraPropertiesKeepOrderRefuseRepeatsAndRaiseForUnknownNames)
{
    clsPlugin p;
    EXPECT_EQ(p.AddProperty(QStringLiteral("Width"), QStringLiteral("800")), 0);
    EXPECT_EQ(p.AddProperty(QStringLiteral("Colour"), QStringLiteral("blue")), 0);
    // Names are compared without case, so "width" repeats "Width". The call returns 2, the count
    // stays at 2 and the first value, 800, is kept.
    EXPECT_EQ(p.AddProperty(QStringLiteral("width"), QStringLiteral("900")), 2);
    EXPECT_EQ(p.PropertyCount(), 2);
    // Positions count from 1, in the order in which the properties were added.
    EXPECT_EQ(p.GetPropertyName(1), QStringLiteral("Width"));
    EXPECT_EQ(p.GetPropertyName(2), QStringLiteral("Colour"));
    EXPECT_EQ(p.GetPropertyData(QStringLiteral("WIDTH")).toString(), QStringLiteral("800"));
    // An unknown name raises an error and does not return an empty value, so a caller can tell it
    // from a property that is empty.
    EXPECT_THROW(p.GetPropertyData(QStringLiteral("Height")), qm::QmError);
}

// The letter templates' folder: the default data folder's "Templates/", the open file's while no default
// folder has been saved yet, the working folder's for a bare file name.
TEST(TemplatesFolderTest, FollowsTheDefaultFolderElseTheOpenFile)
{
    // This test has no fixture to reset the variables, so it keeps their values and puts them back
    // at the end.
    const QString savedDefault = gDefaultDBPath;
    const QString savedPath = gDataFilePath;
    const struct {
        const char* defaultPath;
        const char* filePath;
        // A QString and not a plain literal, because the last row's folder depends on the working
        // folder at run time.
        QString folder;
    } cases[] = {
        {"/home/me/Quillmoor/", "/media/stick/", QStringLiteral("/home/me/Quillmoor/Templates/")},
        {"", "/media/stick/", QStringLiteral("/media/stick/Templates/")},
        {"/home/me/Quillmoor", "", QStringLiteral("/home/me/Quillmoor/Templates/")},
        {"", "", QDir::currentPath() + QStringLiteral("/Templates/")},
    };
    for (const auto& c : cases) {
        gDefaultDBPath = QString::fromLatin1(c.defaultPath);
        gDataFilePath = QString::fromLatin1(c.filePath);
        // The third row's default folder lacks its closing slash, which must be added before
        // "Templates/". An EXPECT lets the loop go on after a mismatch, so the variables are still
        // restored.
        EXPECT_EQ(qm::shell::TemplatesFolder(), c.folder) << c.defaultPath << " " << c.filePath;
    }
    gDefaultDBPath = savedDefault;
    gDataFilePath = savedPath;
}
