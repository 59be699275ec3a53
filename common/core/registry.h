// The program's registry: a typed key/value store in two files, with the six access routines.
//
// Values the program writes live in a per-user file; installation data (plug-in entries, service addresses)
// in a read-only file of the installation. Reads look in the per-user file first, then the installation's.
// QM_REGISTRY_DIR moves the whole store ("user-registry.json" and "installation-registry.json" in it); a folder
// without an installation file reads the program folder's until a value is written to the moved one.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

// Predefined roots.
constexpr long HKEY_CLASSES_ROOT = static_cast<long>(0x80000000L);
constexpr long HKEY_CURRENT_USER = static_cast<long>(0x80000001L);
constexpr long HKEY_LOCAL_MACHINE = static_cast<long>(0x80000002L);
constexpr long HKEY_USERS = static_cast<long>(0x80000003L);

// Value types.
constexpr long REG_SZ = 1;
constexpr long REG_EXPAND_SZ = 2;
constexpr long REG_BINARY = 3;
constexpr long REG_DWORD = 4;
constexpr long REG_MULTI_SZ = 7;

// Status codes.
constexpr long ERROR_SUCCESS = 0;
constexpr long ERROR_FILE_NOT_FOUND = 2;
constexpr long ERROR_ACCESS_DENIED = 5;
constexpr long ERROR_INVALID_HANDLE = 6;
constexpr long ERROR_NO_MORE_ITEMS = 259;

// Access masks, kept for callers that name them.
constexpr long KEY_ALL_ACCESS_QM = 0x3F;
constexpr long KEY_ENUMERATE_SUB_KEYS = 0x8;

// Opening and closing keys (handles are small positive numbers, valid until closed).
long RegOpenKeyEx(long hive, const QString& subKey, long access, long& hKey);
long RegCloseKey(long hKey);

// The six routines.
long SetRegValue(long hKey, const QString& valueName, long valueType, const QVariant& value);
long QueryRegValue(long hKey, const QString& valueName, QVariant& value);
QString GetRegString(long hive, const QString& subKey, const QString& valueName);
long SaveRegValue(const QString& subKey, const QString& valueName, const QVariant& value, long valueType,
                  long hive = HKEY_LOCAL_MACHINE);
long CreateRegKey(const QString& subKey, long hive = HKEY_LOCAL_MACHINE);
// Names of the direct sub-keys, then one empty element (upper bound = number of names).
QStringList GetRegSubKeys(long hive, const QString& subKey);

namespace qm {

// Where a read may look.
enum class RegistryLayer { Both, UserOnly, InstallationOnly };

class RegistryStore {
public:
    static RegistryStore& instance();

    // Files in use (the installation file read); reload() reads them again (tests call it after moving the store).
    QString userFile() const;
    QString installationFile() const;
    void reload();

    bool keyExists(long hive, const QString& subKey, RegistryLayer layer = RegistryLayer::Both) const;
    bool createKey(long hive, const QString& subKey);
    // Reads a value's type and data; false when key or value is missing.
    bool readValue(long hive, const QString& subKey, const QString& name, long& type, QVariant& data,
                   RegistryLayer layer = RegistryLayer::Both) const;
    // Writes to the per-user file; false when the key does not exist or the file cannot be written.
    bool writeValue(long hive, const QString& subKey, const QString& name, long type, const QVariant& data);
    bool deleteValue(long hive, const QString& subKey, const QString& name);
    QStringList subKeys(long hive, const QString& subKey, RegistryLayer layer = RegistryLayer::Both) const;

    // Writes into the installation file: the build's generator and tests only.
    bool writeInstallationValue(long hive, const QString& subKey, const QString& name, long type, const QVariant& data);

private:
    RegistryStore();
    struct Impl;
    Impl* d;
};

} // namespace qm
