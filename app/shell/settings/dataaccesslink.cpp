// Hand-over of the shared data-access object to the components that keep it (see dataaccesslink.h).
#include "settings/dataaccesslink.h"

#include <QList>
#include <QPointer>

namespace qm::shell {

namespace {
struct Watcher {
    QPointer<QObject> owner;
    std::function<void(clsADOAccess*)> onReplaced;
};
QList<Watcher>& watchers()
{
    static QList<Watcher> list;
    return list;
}
} // namespace

void WatchDataAccess(QObject* owner, std::function<void(clsADOAccess*)> onReplaced)
{
    if (owner && onReplaced)
        watchers().append({owner, std::move(onReplaced)});
}

void NotifyDataAccessReplaced(clsADOAccess* db)
{
    auto& list = watchers();
    list.removeIf([](const Watcher& w) { return w.owner.isNull(); });
    const QList<Watcher> current = list;
    for (const Watcher& w : current)
        if (w.owner)
            w.onReplaced(db);
}

} // namespace qm::shell
