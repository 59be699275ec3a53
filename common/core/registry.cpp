// The typed key/value store behind the registry routines (see registry.h).
#include "registry.h"
#include "errorlog.h"
#include "qmglobal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace qm {

namespace {

// A node of the tree is a JSON object with up to two members: "keys" maps sub-key names to further
// nodes, and "values" maps value names to objects holding "type" and "data".
const QString kKeys = QStringLiteral("keys");
const QString kValues = QStringLiteral("values");

// An empty result marks an unknown root; keyExists and createKey refuse such a hive on that
// ground.
QString hiveName(long hive)
{
    switch (hive) {
    case HKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER: return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY_USERS: return QStringLiteral("HKEY_USERS");
    default: return QString();
    }
}

// The root's name becomes the first step of the path, so both files hold all the roots in one
// tree. Empty parts are dropped: "A\\\\B\\" under HKEY_USERS gives HKEY_USERS, A, B.
QStringList splitPath(long hive, const QString& subKey)
{
    QStringList parts{hiveName(hive)};
    for (const QString& p : subKey.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        parts.append(p);
    return parts;
}

// Finds a member name case-insensitively (the registry ignores case in key and value names).
QString findName(const QJsonObject& obj, const QString& name)
{
    // An exact match wins over one that differs in case. A miss gives a null string, which
    // readValue tells apart from the empty but non-null name of an unnamed value.
    if (obj.contains(name))
        return name;
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.key();
    return QString();
}

// Walks to a node; returns false when any part is missing.
bool findNode(const QJsonObject& root, const QStringList& parts, QJsonObject& node)
{
    QJsonObject current = root;
    for (const QString& part : parts) {
        const QJsonObject children = current.value(kKeys).toObject();
        const QString name = findName(children, part);
        if (name.isEmpty())
            return false;
        current = children.value(name).toObject();
    }
    node = current;
    return true;
}

// Returns a copy of `node` with the path created below it and `edit` applied to the last node.
QJsonObject editPath(QJsonObject node, const QStringList& parts, int index, const std::function<void(QJsonObject&)>& edit)
{
    // Past the last part, `node` is the target itself. The recursion then rebuilds each parent
    // around its changed child, because QJsonObject holds its members by value.
    if (index == parts.size()) {
        edit(node);
        return node;
    }
    QJsonObject children = node.value(kKeys).toObject();
    QString name = findName(children, parts.at(index));
    if (name.isEmpty())
        name = parts.at(index);
    // A key that exists keeps its stored spelling; a missing one starts as an empty object under
    // the caller's spelling. The tree passed in stays unchanged, so callers can drop the result
    // when saving fails.
    children.insert(name, editPath(children.value(name).toObject(), parts, index + 1, edit));
    node.insert(kKeys, children);
    return node;
}

// A missing, unreadable or malformed file gives an empty object, so the layer simply has no keys.
QJsonObject readJson(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

bool writeJson(const QString& path, const QJsonObject& obj)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed save leaves
    // the earlier file. An error in write() also makes commit() return false, which is why its
    // result is not tested here.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QJsonDocument(obj).toJson(QJsonDocument::Indented));
    return f.commit();
}

QJsonValue encodeData(long type, const QVariant& data)
{
    switch (type) {
    // The number is reduced to a signed 32-bit value: 4294967295 is stored as -1, and decodeData
    // gives -1 back.
    case REG_DWORD: return static_cast<qint64>(static_cast<qint32>(data.toLongLong()));
    // JSON has no byte type, so bytes are stored as Base64 text; decodeData must reverse the same
    // encoding.
    case REG_BINARY: return QString::fromLatin1(data.toByteArray().toBase64());
    default: return data.toString();
    }
}

QVariant decodeData(long type, const QJsonValue& v)
{
    switch (type) {
    case REG_DWORD: return static_cast<qint32>(v.toInteger());
    case REG_BINARY: return QByteArray::fromBase64(v.toString().toLatin1());
    default: return v.toString();
    }
}

} // namespace

// Both files are held in memory and reads use these copies alone. The writers save a changed copy
// first and replace the member only after that succeeded, so memory and file stay in step.
struct RegistryStore::Impl {
    QJsonObject user;
    QJsonObject installation;
    QString userPath;
    QString installationPath;  // the file read
    QString installationWrite; // the file writeInstallationValue writes (the moved store's own)
};

RegistryStore::RegistryStore() : d(new Impl)
{
    reload();
}

RegistryStore& RegistryStore::instance()
{
    static RegistryStore store;
    return store;
}

QString RegistryStore::userFile() const
{
    return d->userPath;
}

QString RegistryStore::installationFile() const
{
    return d->installationPath;
}

// The paths are worked out only here, so a later setProgramFolder or change of the environment has
// no effect until reload() runs again. The first run happens while instance() is still building
// the store, so nothing called from here may go through instance().
void RegistryStore::reload()
{
    const QString programStore = programFolder() + QStringLiteral("/installation-registry.json");
    const QString dir = qEnvironmentVariable("QM_REGISTRY_DIR");
    if (!dir.isEmpty()) {
        d->userPath = dir + QStringLiteral("/user-registry.json");
        // A moved store without an installation file of its own reads the program folder's, so the
        // installation's values (the plug-ins among them) stay; a write makes the moved store's own copy.
        d->installationWrite = dir + QStringLiteral("/installation-registry.json");
        d->installationPath = QFileInfo::exists(d->installationWrite) ? d->installationWrite : programStore;
    } else {
        QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (config.isEmpty())
            config = QDir::homePath() + QStringLiteral("/.config");
        d->userPath = config + QStringLiteral("/quillmoor/user-registry.json");
        d->installationPath = programStore;
        d->installationWrite = programStore;
    }
    d->user = readJson(d->userPath);
    d->installation = readJson(d->installationPath);
}

bool RegistryStore::keyExists(long hive, const QString& subKey, RegistryLayer layer) const
{
    if (hiveName(hive).isEmpty())
        return false;
    const QStringList parts = splitPath(hive, subKey);
    QJsonObject node;
    if (layer != RegistryLayer::InstallationOnly && findNode(d->user, parts, node))
        return true;
    // The key may exist in either layer; a key known only to the installation counts too, which
    // lets writeValue accept it.
    return layer != RegistryLayer::UserOnly && findNode(d->installation, parts, node);
}

bool RegistryStore::createKey(long hive, const QString& subKey)
{
    if (hiveName(hive).isEmpty())
        return false;
    // The edit does nothing because editPath itself makes the missing keys. They go into the user
    // layer for every hive, HKEY_LOCAL_MACHINE included, and a key already there keeps its
    // content.
    QJsonObject updated = editPath(d->user, splitPath(hive, subKey), 0, [](QJsonObject&) {});
    if (!writeJson(d->userPath, updated))
        return false;
    d->user = updated;
    return true;
}

bool RegistryStore::readValue(long hive, const QString& subKey, const QString& name, long& type, QVariant& data,
                              RegistryLayer layer) const
{
    const QStringList parts = splitPath(hive, subKey);
    // `type` and `data` are set only when the value is found. The search falls back value by
    // value: a key present in the user layer does not hide installation values that it lacks
    // itself.
    auto lookIn = [&](const QJsonObject& root) {
        QJsonObject node;
        if (!findNode(root, parts, node))
            return false;
        const QJsonObject values = node.value(kValues).toObject();
        const QString found = findName(values, name);
        if (found.isNull())
            return false;
        const QJsonObject v = values.value(found).toObject();
        type = v.value(QStringLiteral("type")).toInt();
        data = decodeData(type, v.value(QStringLiteral("data")));
        return true;
    };
    if (layer != RegistryLayer::InstallationOnly && lookIn(d->user))
        return true;
    return layer != RegistryLayer::UserOnly && lookIn(d->installation);
}

bool RegistryStore::writeValue(long hive, const QString& subKey, const QString& name, long type, const QVariant& data)
{
    if (!keyExists(hive, subKey))
        return false;
    QJsonObject entry{{QStringLiteral("type"), static_cast<int>(type)}, {QStringLiteral("data"), encodeData(type, data)}};
    // The key may so far exist only in the installation layer; editPath then makes its path in the
    // user layer. From there the new value hides the installation's value of that name in later
    // reads.
    QJsonObject updated = editPath(d->user, splitPath(hive, subKey), 0, [&](QJsonObject& node) {
        QJsonObject values = node.value(kValues).toObject();
        const QString existing = findName(values, name);
        // A stored name that differs only in case is reused, so writing "path" over "Path"
        // replaces the entry instead of adding a second one.
        values.insert(existing.isEmpty() ? name : existing, entry);
        node.insert(kValues, values);
    });
    if (!writeJson(d->userPath, updated))
        return false;
    d->user = updated;
    return true;
}

// Only the user layer is changed. An installation value of the same name becomes visible again to
// a read of both layers.
bool RegistryStore::deleteValue(long hive, const QString& subKey, const QString& name)
{
    QJsonObject updated = editPath(d->user, splitPath(hive, subKey), 0, [&](QJsonObject& node) {
        QJsonObject values = node.value(kValues).toObject();
        values.remove(findName(values, name));
        node.insert(kValues, values);
    });
    if (!writeJson(d->userPath, updated))
        return false;
    d->user = updated;
    return true;
}

QStringList RegistryStore::subKeys(long hive, const QString& subKey, RegistryLayer layer) const
{
    QStringList names;
    const QStringList parts = splitPath(hive, subKey);
    auto collect = [&](const QJsonObject& root) {
        QJsonObject node;
        if (!findNode(root, parts, node))
            return;
        const QJsonObject children = node.value(kKeys).toObject();
        for (auto it = children.begin(); it != children.end(); ++it) {
            // User names come first, and an installation name differing only in case is left out:
            // "Hotfix" from the user with "HOTFIX" and "Plugins" from the installation gives
            // "Hotfix", "Plugins".
            if (!names.contains(it.key(), Qt::CaseInsensitive))
                names.append(it.key());
        }
    };
    if (layer != RegistryLayer::InstallationOnly)
        collect(d->user);
    if (layer != RegistryLayer::UserOnly)
        collect(d->installation);
    return names;
}

bool RegistryStore::writeInstallationValue(long hive, const QString& subKey, const QString& name, long type, const QVariant& data)
{
    QJsonObject entry{{QStringLiteral("type"), static_cast<int>(type)}, {QStringLiteral("data"), encodeData(type, data)}};
    // The edit starts from the installation tree in memory, so the first write to a moved store
    // carries over all the values read from the program folder's file.
    QJsonObject updated = editPath(d->installation, splitPath(hive, subKey), 0, [&](QJsonObject& node) {
        // A null name makes just the key, without a value.
        if (name.isNull())
            return;
        QJsonObject values = node.value(kValues).toObject();
        values.insert(name, entry);
        node.insert(kValues, values);
    });
    if (!writeJson(d->installationWrite, updated))
        return false;
    // From now on the written file is the one in use, as reload() would also choose it once it
    // exists.
    d->installationPath = d->installationWrite;
    d->installation = updated;
    return true;
}

} // namespace qm

using qm::RegistryStore;

namespace {
// A handle stands for a hive and path, not for a node, so reads through it see later writes and a
// reload.
struct OpenKey {
    long hive;
    QString subKey;
};
QHash<long, OpenKey>& openKeys()
{
    static QHash<long, OpenKey> keys;
    return keys;
}
long& nextHandle()
{
    // Counting starts at 1 and numbers are not reused, so 0 is no valid handle and a closed one
    // does not come to mean another key.
    static long h = 1;
    return h;
}
} // namespace

// `hKey` is left as it was when the key is missing. `access` has no effect: any open handle can
// read and write.
long RegOpenKeyEx(long hive, const QString& subKey, long access, long& hKey)
{
    (void)access;
    if (!RegistryStore::instance().keyExists(hive, subKey))
        return ERROR_FILE_NOT_FOUND;
    hKey = nextHandle()++;
    openKeys().insert(hKey, OpenKey{hive, subKey});
    return ERROR_SUCCESS;
}

long RegCloseKey(long hKey)
{
    return openKeys().remove(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// The value is converted before the handle is looked up. A type outside the list therefore answers
// 0 with nothing written, and an unsuitable number is reported as a type mismatch, even when the
// handle is not open.
long SetRegValue(long hKey, const QString& valueName, long valueType, const QVariant& value)
{
    QVariant data;
    switch (valueType) {
    case REG_SZ:
    case REG_EXPAND_SZ:
    case REG_BINARY:
    case REG_MULTI_SZ:
        data = value.toString();
        break;
    case REG_DWORD: {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        // A Bool's text is "true" or "false", which is no number, so it is let through here and
        // handled below. Empty text counts as a mismatch.
        if (!ok && value.typeId() != QMetaType::Bool)
            qm::RaiseError(13, QStringLiteral("Type mismatch"), QStringLiteral("SetRegValue"));
        // True is stored as -1 and false as 0. Other values are rounded to the nearest whole
        // number, halves away from zero: "12.5" becomes 13 and "-12.5" becomes -13.
        data = static_cast<qint32>(value.typeId() == QMetaType::Bool ? (value.toBool() ? -1 : 0) : qRound64(number));
        break;
    }
    default:
        return 0;
    }
    if (!openKeys().contains(hKey))
        return ERROR_INVALID_HANDLE;
    const OpenKey key = openKeys().value(hKey);
    // ERROR_ACCESS_DENIED covers both a file that could not be saved and a key that no longer
    // exists.
    return RegistryStore::instance().writeValue(key.hive, key.subKey, valueName, valueType, data) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

long QueryRegValue(long hKey, const QString& valueName, QVariant& value)
{
    if (!openKeys().contains(hKey))
        return ERROR_INVALID_HANDLE;
    const OpenKey key = openKeys().value(hKey);
    long type = 0;
    QVariant data;
    if (!RegistryStore::instance().readValue(key.hive, key.subKey, valueName, type, data))
        return ERROR_FILE_NOT_FOUND;
    if (type == REG_SZ) {
        value = data.toString();
        return ERROR_SUCCESS;
    }
    if (type == REG_DWORD) {
        value = static_cast<qint32>(data.toInt());
        return ERROR_SUCCESS;
    }
    // The value exists but is of another type, such as REG_BINARY or REG_EXPAND_SZ; `value` stays
    // untouched, and GetRegString turns this status into a null string.
    return -1;
}

// A missing key or value gives a null string, while a stored empty text is merely empty; isEmpty()
// is true for both. A REG_DWORD comes back as decimal text, so 5 reads as "5".
QString GetRegString(long hive, const QString& subKey, const QString& valueName)
{
    long hKey = 0;
    if (RegOpenKeyEx(hive, subKey, KEY_ALL_ACCESS_QM, hKey) != ERROR_SUCCESS)
        return QString();
    QVariant value;
    const long status = QueryRegValue(hKey, valueName, value);
    RegCloseKey(hKey);
    if (status != ERROR_SUCCESS || !value.isValid())
        return QString();
    return value.toString();
}

// The key must exist already, for instance through CreateRegKey; this routine does not make it.
long SaveRegValue(const QString& subKey, const QString& valueName, const QVariant& value, long valueType, long hive)
{
    long hKey = 0;
    if (RegOpenKeyEx(hive, subKey, KEY_ALL_ACCESS_QM, hKey) != ERROR_SUCCESS) {
        // The write is attempted on no key: it fails, but a bad type still writes nothing and answers 0.
        if (valueType != REG_SZ && valueType != REG_EXPAND_SZ && valueType != REG_BINARY && valueType != REG_DWORD &&
            valueType != REG_MULTI_SZ)
            return 0;
        return ERROR_INVALID_HANDLE;
    }
    long status = ERROR_SUCCESS;
    try {
        status = SetRegValue(hKey, valueName, valueType, value);
    } catch (...) {
        // An exception from SetRegValue would otherwise leave the handle in the table for good.
        RegCloseKey(hKey);
        throw;
    }
    RegCloseKey(hKey);
    return status;
}

long CreateRegKey(const QString& subKey, long hive)
{
    return RegistryStore::instance().createKey(hive, subKey) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

QStringList GetRegSubKeys(long hive, const QString& subKey)
{
    QStringList names = RegistryStore::instance().subKeys(hive, subKey);
    // Two names give a list of three, and a missing key gives one empty element, so callers must
    // leave out the last element.
    names.append(QString());
    return names;
}
