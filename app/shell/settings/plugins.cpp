// The plug-in records of the installation (see plugins.h).
#include "settings/plugins.h"

#include "errorlog.h"
#include "qmglobal.h"
#include "registry.h"

// The one program-wide collection. LoadPluginRegistry fills it through Add, and a later run
// without Clear would find every earlier name taken and log each such entry as a duplicate.
clsPluginCollection gPlugins;

// A linear search guards the list, so names stay unique whatever their case. After "Path" is
// added, adding "PATH" returns 2 and the first value stays as it was.
int clsPlugin::AddProperty(const QString& PropertyName, const QString& PropertyValue)
{
    for (const auto& p : m_properties)
        if (p.first.compare(PropertyName, Qt::CaseInsensitive) == 0)
            return 2;
    m_properties.append({PropertyName, PropertyValue});
    return 0;
}

QString clsPlugin::GetPropertyName(int PropertyIndex) const
{
    // With three properties, index 3 reads position 2 of the list, while 0 and 4 give the empty
    // name.
    if (PropertyIndex < 1 || PropertyIndex > m_properties.size())
        return QString();
    return m_properties.at(PropertyIndex - 1).first;
}

QVariant clsPlugin::GetPropertyData(const QString& PropertyName) const
{
    for (const auto& p : m_properties)
        if (p.first.compare(PropertyName, Qt::CaseInsensitive) == 0)
            return p.second;
    // This call must not return, as the function has no value to give after it. Raising the error
    // also tells a missing name from one stored with an empty value.
    qm::RaiseError(5, QStringLiteral("Invalid procedure call or argument"), QStringLiteral("clsPlugin.GetPropertyData"));
}

// The key is only checked, not stored: Contains goes through Item, which compares PluginName. The
// caller must therefore set PluginName before adding and pass that same name as the key, or later
// lookups by the key will miss the record.
bool clsPluginCollection::Add(std::shared_ptr<clsPlugin> plugin, const QString& key)
{
    if (!plugin || Contains(key))
        return false;
    m_items.append(std::move(plugin));
    return true;
}

std::shared_ptr<clsPlugin> clsPluginCollection::Item(int index) const
{
    if (index < 1 || index > m_items.size())
        return nullptr;
    return m_items.at(index - 1);
}

std::shared_ptr<clsPlugin> clsPluginCollection::Item(const QString& key) const
{
    // The records are used without a null test because Add refuses a null pointer.
    for (const auto& p : m_items)
        if (p->PluginName.compare(key, Qt::CaseInsensitive) == 0)
            return p;
    return nullptr;
}

namespace {

// Plug-in entries are installation data: they are read from the installation's part of the store only, so a
// user-writable file can never name a component for the program to load.
QString installationText(const QString& key, const QString& name)
{
    long type = 0;
    QVariant data;
    if (!qm::RegistryStore::instance().readValue(HKEY_LOCAL_MACHINE, key, name, type, data,
                                                 qm::RegistryLayer::InstallationOnly))
        return QString();
    if (!data.isValid() || data.isNull())
        return QString();
    return data.toString();
}

} // namespace

void LoadPluginRegistry()
{
    const QString pluginsKey = qm::kProgramRegistryKey + QStringLiteral("\\Plugins");
    const QStringList names =
        qm::RegistryStore::instance().subKeys(HKEY_LOCAL_MACHINE, pluginsKey, qm::RegistryLayer::InstallationOnly);
    for (const QString& name : names) {
        // An empty or overlong name ends the whole scan, so the names after it are not read
        // either.
        if (name.isEmpty() || name.size() > 254)
            break;
        const QString key = pluginsKey + QLatin1Char('\\') + name;
        auto plugin = std::make_shared<clsPlugin>();
        plugin->PluginName = name;
        plugin->LinkedObject = installationText(key, QStringLiteral("LinkedObject"));
        plugin->GroupName = installationText(key, QStringLiteral("GroupName"));
        plugin->Display = installationText(key, QStringLiteral("Display"));
        const QString typeText = installationText(key, QStringLiteral("PluginType")).trimmed();
        bool ok = false;
        // The entire trimmed text must be a decimal integer: "2" passes, while "2.5" and the empty
        // text of a missing value both fail. The test stands before Add, so a rejected entry never
        // reaches the collection.
        const int type = typeText.toInt(&ok);
        if (!ok) {
            LogError(13, QStringLiteral("Plug-in entry \"%1\" skipped: its PluginType \"%2\" is not a whole number")
                             .arg(name, typeText));
            continue;
        }
        plugin->PluginType = type;
        plugin->Description = installationText(key, QStringLiteral("Description"));
        // The first of two names that differ only in case wins; the second record is dropped when
        // this pass ends.
        if (!gPlugins.Add(plugin, name))
            LogError(457, QStringLiteral("Plug-in entry \"%1\" skipped: another entry has the same name").arg(name));
    }
}
