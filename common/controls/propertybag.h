// The saved properties of a custom control: entries by key in the order they were written. A control writes
// each property with its default and the bag leaves it out when the value equals that default, so a control
// that keeps its defaults saves nothing; reading a missing key answers the default.
#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace qm {

class PropertyBag {
public:
    // Stores Value under Key unless it equals Default (an absent default means "no value": a null or invalid
    // value then writes nothing).
    void WriteProperty(const QString& key, const QVariant& value, const QVariant& defaultValue = QVariant());
    // The value stored under Key, else Default.
    QVariant ReadProperty(const QString& key, const QVariant& defaultValue = QVariant()) const;

    bool contains(const QString& key) const;
    QStringList keys() const;
    int count() const { return static_cast<int>(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    void clear() { m_entries.clear(); }

    // A plain map for storing the bag elsewhere (a settings value, a file) and back; entries keep key order.
    QVariantMap toMap() const;
    static PropertyBag fromMap(const QVariantMap& map);

    // True when two values count as the same for a default comparison (numbers by value, fonts and pictures
    // by content, "nothing" equals "nothing").
    static bool sameValue(const QVariant& a, const QVariant& b);

private:
    QList<QPair<QString, QVariant>> m_entries;
};

} // namespace qm
