// The main window's registries of child windows: entries keyed by text, kept in registration order. Keys
// compare exactly (characters and case); every caller uses the exact key texts.
#pragma once
#include "errorlog.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <functional>

namespace qm::shell {

template <typename T> class KeyedCollection {
public:
    using Maker = std::function<T*()>;

    void Add(const QString& key, T* item)
    {
        if (!Contains(key))
            m_keys.append(key);
        m_makers.remove(key);
        m_items.insert(key, item);
    }
    // Registers the key in its place now; `make` builds the entry the first time anyone asks for it.
    void AddOnDemand(const QString& key, Maker make)
    {
        if (!Contains(key))
            m_keys.append(key);
        m_items.remove(key);
        m_makers.insert(key, std::move(make));
    }
    bool Contains(const QString& key) const { return m_items.contains(key) || m_makers.contains(key); }
    // The entry under `key`; a key that is not registered raises error 5, as a collection does.
    T* Item(const QString& key) const
    {
        T* item = Find(key);
        if (!item)
            qm::RaiseError(5, QStringLiteral("Invalid procedure call or argument"), QStringLiteral("frmMain"));
        return item;
    }
    // The entry under `key` (built now if it was not yet), or nullptr.
    T* Find(const QString& key) const
    {
        build(key);
        return m_items.value(key).data();
    }
    // The entry under `key` only if it is already built.
    T* FindBuilt(const QString& key) const { return m_items.value(key).data(); }
    const QStringList& Keys() const { return m_keys; }
    int Count() const { return m_keys.size(); }
    // Every entry, in registration order (those not yet built are built now).
    QList<T*> Items() const
    {
        QList<T*> out;
        for (const QString& k : m_keys)
            out.append(Find(k));
        return out;
    }

private:
    void build(const QString& key) const
    {
        const auto it = m_makers.find(key);
        if (it == m_makers.end())
            return;
        // Taken out first: an entry whose building asks for itself finds nothing instead of recursing.
        const Maker make = std::move(*it);
        m_makers.erase(it);
        m_items.insert(key, make());
    }

    QStringList m_keys;
    mutable QHash<QString, QPointer<T>> m_items;
    mutable QHash<QString, Maker> m_makers;
};

} // namespace qm::shell
