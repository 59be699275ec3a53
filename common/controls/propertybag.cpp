// Saved control properties by key, written only when they differ from their defaults.
#include "propertybag.h"

#include <QFont>
#include <QImage>
#include <QPixmap>

namespace qm {

namespace {
// A null pixmap needs its own test: it sits in a valid variant, and QVariant::isNull need not look
// inside the value it holds.
bool isNothing(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return true;
    if (v.metaType().id() == QMetaType::QPixmap)
        return v.value<QPixmap>().isNull();
    return false;
}
} // namespace

// "Nothing" is settled first, so an invalid variant equals a null pixmap although their types
// differ. Fonts, pixmaps and strings then match only their own type.
bool PropertyBag::sameValue(const QVariant& a, const QVariant& b)
{
    const bool aNothing = isNothing(a);
    const bool bNothing = isNothing(b);
    if (aNothing || bNothing)
        return aNothing == bNothing;
    const int ta = a.metaType().id();
    const int tb = b.metaType().id();
    if (ta == QMetaType::QFont || tb == QMetaType::QFont)
        return ta == tb && a.value<QFont>() == b.value<QFont>();
    // Pixmaps are compared as images, pixel content rather than handle.
    if (ta == QMetaType::QPixmap || tb == QMetaType::QPixmap)
        return ta == tb && a.value<QPixmap>().toImage() == b.value<QPixmap>().toImage();
    if (ta == QMetaType::QString || tb == QMetaType::QString)
        return ta == tb && a.toString() == b.toString();
    return a == b;
}

// Dropping the old entry before the comparison lets a return to the default erase what was saved:
// true and then false, with default false, leaves no entry. A rewritten key moves to the end.
void PropertyBag::WriteProperty(const QString& key, const QVariant& value, const QVariant& defaultValue)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].first == key) {
            m_entries.removeAt(i);
            break;
        }
    }
    if (sameValue(value, defaultValue))
        return;
    m_entries.append({key, value});
}

// Values equal to their default were never stored, so the caller must pass the same default that
// was used for writing.
QVariant PropertyBag::ReadProperty(const QString& key, const QVariant& defaultValue) const
{
    for (const auto& e : m_entries)
        if (e.first == key)
            return e.second;
    return defaultValue;
}

bool PropertyBag::contains(const QString& key) const
{
    for (const auto& e : m_entries)
        if (e.first == key)
            return true;
    return false;
}

QStringList PropertyBag::keys() const
{
    QStringList out;
    for (const auto& e : m_entries)
        out << e.first;
    return out;
}

QVariantMap PropertyBag::toMap() const
{
    QVariantMap map;
    for (const auto& e : m_entries)
        map.insert(e.first, e.second);
    return map;
}

// Entries are taken over without a default comparison, in the map's key order; the original write
// order is lost.
PropertyBag PropertyBag::fromMap(const QVariantMap& map)
{
    PropertyBag bag;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        bag.m_entries.append({it.key(), it.value()});
    return bag;
}

} // namespace qm
