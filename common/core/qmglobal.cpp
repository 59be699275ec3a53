// The installation-wide values: program folder and the data-file password setting.
#include "qmglobal.h"
#include "registry.h"

#include <QCoreApplication>
#include <QDir>

namespace qm {

namespace {
QString& programFolderOverride()
{
    static QString folder;
    return folder;
}
// The one default of the data-file password; installations may set "DataFilePassword" in their store file.
const char* const kDefaultDataFilePassword = "Kq7vTzR2mWx9BnPe4HsL";
} // namespace

QString dataFilePassword()
{
    const QByteArray env = qgetenv("QM_DATAFILE_PASSWORD");
    if (!env.isEmpty())
        return QString::fromUtf8(env);
    const QString configured = GetRegString(HKEY_LOCAL_MACHINE, kProgramRegistryKey, QStringLiteral("DataFilePassword"));
    if (!configured.isEmpty())
        return configured;
    return QString::fromLatin1(kDefaultDataFilePassword);
}

QString programFolder()
{
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void setProgramFolder(const QString& folder)
{
    programFolderOverride() = folder;
}

} // namespace qm
