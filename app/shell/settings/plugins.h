// The plug-in records of the installation: one `clsPlugin` per entry under the program's "Plugins" key, kept in
// the keyed collection `gPlugins` that the report gallery lists.
#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

// One plug-in entry. A new record holds empty texts, type 0 and an empty property list.
class clsPlugin {
public:
    QString PluginName;
    QString LinkedObject;
    QString GroupName;
    QString Display;
    int PluginType = 0;
    QString Description;

    // A free list of named values, in the order they were added; the plug-in scan leaves it empty. Names
    // compare without regard to case, as the record's keys do.
    // 0 when added; 2 when the name is already there (nothing is added then).
    int AddProperty(const QString& PropertyName, const QString& PropertyValue);
    int PropertyCount() const { return static_cast<int>(m_properties.size()); }
    // Index from 1, as the list is counted; an index outside the list gives an empty name.
    QString GetPropertyName(int PropertyIndex) const;
    // The value stored under the name; a name that is not there raises error 5.
    QVariant GetPropertyData(const QString& PropertyName) const;

private:
    QList<QPair<QString, QVariant>> m_properties;
};

// A keyed collection of plug-in records in insertion order; keys compare without regard to case.
class clsPluginCollection {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    // False (and nothing added) when the key is taken.
    bool Add(std::shared_ptr<clsPlugin> plugin, const QString& key);
    // Index from 1; nullptr outside the list.
    std::shared_ptr<clsPlugin> Item(int index) const;
    // By key; nullptr when no record has it.
    std::shared_ptr<clsPlugin> Item(const QString& key) const;
    bool Contains(const QString& key) const { return Item(key) != nullptr; }
    void Clear() { m_items.clear(); }
    const QList<std::shared_ptr<clsPlugin>>& items() const { return m_items; }

private:
    QList<std::shared_ptr<clsPlugin>> m_items;
};

// The program's plug-in records, filled once at start-up.
extern clsPluginCollection gPlugins;

// Fills `gPlugins` (which must be empty) from the installation's "Plugins" entries. An entry whose
// "PluginType" is not a whole number is skipped and logged.
void LoadPluginRegistry();
