// The main window's registries of child windows: entries keyed by text, kept in registration order. Keys
// compare exactly (characters and case); every caller uses the exact key texts.
#pragma once
#include "errorlog.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

namespace qm::shell {

template <typename T> class KeyedCollection {
public:
    void Add(const QString& key, T* item)
    {
        if (!m_items.contains(key))
            m_keys.append(key);
        m_items.insert(key, item);
    }
    bool Contains(const QString& key) const { return m_items.contains(key); }
    // The entry under `key`; a key that is not registered raises error 5, as a collection does.
    T* Item(const QString& key) const
    {
        const auto it = m_items.constFind(key);
        if (it == m_items.constEnd() || it->isNull())
            qm::RaiseError(5, QStringLiteral("Invalid procedure call or argument"), QStringLiteral("frmMain"));
        return it->data();
    }
    // The entry under `key`, or nullptr.
    T* Find(const QString& key) const { return m_items.value(key).data(); }
    const QStringList& Keys() const { return m_keys; }
    int Count() const { return m_keys.size(); }
    QList<T*> Items() const
    {
        QList<T*> out;
        for (const QString& k : m_keys)
            out.append(m_items.value(k).data());
        return out;
    }

private:
    QStringList m_keys;
    QHash<QString, QPointer<T>> m_items;
};

} // namespace qm::shell
