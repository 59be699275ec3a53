// The installation's own settings in the store (see registrydefaults.h).
#include "settings/registrydefaults.h"

#include "settings/appstate.h"

#include "qmglobal.h"
#include "registry.h"

// These variables are filled by LoadRegistryDefaults and then shared; TemplatesFolder, for one,
// looks at gDefaultDBPath before it falls back to the open file's folder.
bool gDefaultShowSplash = false;
QString gDefaultDBPath;
QString gDefaultDBName;
QString gDefaultLocalisation;
QString gDefaultExRatesProviderName;
QString gDefaultExRatesProviderURL;
QString gSMSProvider;
QString gWelcomeTarget;

namespace {

QString readText(const QString& name)
{
    return GetRegString(HKEY_LOCAL_MACHINE, qm::kProgramRegistryKey, name);
}

void writeText(const QString& name, const QString& value)
{
    SaveRegValue(qm::kProgramRegistryKey, name, value, REG_SZ, HKEY_LOCAL_MACHINE);
}

} // namespace

void LoadRegistryDefaults()
{
    // False is set first because the conversion below assigns only on success. A stored -1 reads
    // as true and 0 as false, while a text such as "yes" leaves the splash off.
    gDefaultShowSplash = false;
    {
        bool ok = false;
        const double number = readText(QStringLiteral("DefaultShowSplash")).trimmed().toDouble(&ok);
        if (ok)
            gDefaultShowSplash = number != 0;
    }
    gDefaultDBPath = readText(QStringLiteral("DefaultDBPath"));
    gDefaultDBName = readText(QStringLiteral("DefaultDBName"));
    gDefaultLocalisation = readText(QStringLiteral("DefaultLocalisation"));
    // A fixed text, not a stored setting, so SaveRegistryDefaults has nothing to write for it.
    gWelcomeTarget = QStringLiteral("<welcome>");
    gDefaultExRatesProviderName = readText(QStringLiteral("DefaultExRatesProviderName"));
    gDefaultExRatesProviderURL = readText(QStringLiteral("DefaultExRatesProviderURL"));
    gSMSProvider = readText(QStringLiteral("SMSProvider"));
}

void SaveRegistryDefaults()
{
    // Make sure the program key exists, one level at a time.
    QString path;
    // For a key A\B\C this creates A, then A\B, then A\B\C, so each parent is requested before its
    // child and before any value is written.
    for (const QString& part : qm::kProgramRegistryKey.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        path = path.isEmpty() ? part : path + QLatin1Char('\\') + part;
        CreateRegKey(path, HKEY_LOCAL_MACHINE);
    }
    SaveRegValue(qm::kProgramRegistryKey, QStringLiteral("DefaultShowSplash"), gDefaultShowSplash ? -1 : 0, REG_DWORD,
                 HKEY_LOCAL_MACHINE);
    // The sample file is never remembered as the default file.
    if (gDataFileName != QLatin1String("sample.mdb")) {
        // The open file's folder and name are written, not gDefaultDBPath and gDefaultDBName,
        // which keep what was loaded. With the sample file open, both stored values stay
        // untouched.
        writeText(QStringLiteral("DefaultDBPath"), gDataFilePath);
        writeText(QStringLiteral("DefaultDBName"), gDataFileName);
    }
    writeText(QStringLiteral("DefaultLocalisation"), gDefaultLocalisation);
    writeText(QStringLiteral("DefaultExRatesProviderName"), gDefaultExRatesProviderName);
    writeText(QStringLiteral("DefaultExRatesProviderURL"), gDefaultExRatesProviderURL);
}

void ApplyDBHotFix()
{
    // Only the key is created; no value is put in it.
    CreateRegKey(qm::kProgramRegistryKey + QStringLiteral("\\Hotfix"), HKEY_LOCAL_MACHINE);
}
