// The class-identifier registry.
#include "factory.h"

#include <QHash>

namespace qm {

namespace {
// Maps class identifiers to functions that make the objects, ignoring case by lower-casing on
// insert and lookup. The map is created on first use, because registrations run during static
// initialisation.
QHash<QString, ComponentFactory::Creator>& creators()
{
    static QHash<QString, ComponentFactory::Creator> map;
    return map;
}
} // namespace

void ComponentFactory::registerClass(const QString& classId, Creator creator)
{
    // Registering an identifier again replaces its earlier creator.
    creators().insert(classId.toLower(), std::move(creator));
}

bool ComponentFactory::isRegistered(const QString& classId)
{
    return creators().contains(classId.toLower());
}

QObject* ComponentFactory::create(const QString& classId)
{
    const auto it = creators().constFind(classId.toLower());
    return it == creators().constEnd() ? nullptr : (*it)();
}

} // namespace qm
