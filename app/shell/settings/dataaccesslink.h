// Components that keep the shared data-access object (the image browser, the calendar and project controls of
// the task and schedule pages) register here, so that opening another data file hands them the new object.
#pragma once
#include <QObject>
#include <functional>

class clsADOAccess;

namespace qm::shell {

// Calls `onReplaced` with the new object each time the open data file changes, as long as `owner` lives.
void WatchDataAccess(QObject* owner, std::function<void(clsADOAccess*)> onReplaced);
// Hands `db` to every watcher (the opening of another file calls it).
void NotifyDataAccessReplaced(clsADOAccess* db);

} // namespace qm::shell
