// Kills the program between two writes, as a power cut or kill -9 would: a trigger on the data file calls
// the SQL function qm_kill(), which ends the process at once with SIGKILL. The work runs in a child process
// (forked from the test, with its pages and its connection), so the test itself reads what the kill left.
#pragma once
#include "clsadoaccess.h"

#include <functional>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qm::transactions::test {

namespace killharness {

inline void killNow(sqlite3_context*, int, sqlite3_value**)
{
    ::raise(SIGKILL);
}

inline int addKillFunction(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    return sqlite3_create_function(db, "qm_kill", 0, SQLITE_UTF8, nullptr, killNow, nullptr, nullptr);
}

} // namespace killharness

// Runs `work` in a child process that is killed where the trigger `when` fires ("BEFORE UPDATE ON
// tblScheduledItems", with an optional "WHEN ..." clause). The connection of `db` is opened again first, so
// that it knows qm_kill() (the parent never runs the writes that fire it); the trigger is dropped again
// afterwards. True when the child died by the kill; false when the trigger could not be made or the work ended
// without reaching it.
inline bool KilledBetweenWrites(clsADOAccess& db, const QString& when, const std::function<void()>& work)
{
    static const bool registered =
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&killharness::addKillFunction)) == SQLITE_OK;
    if (!registered)
        return false;
    db.Disconnect();
    if (db.Connect() != 0)
        return false;
    if (db.RunCommand(QStringLiteral("CREATE TRIGGER qm_kill_point %1 BEGIN SELECT qm_kill(); END").arg(when)) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid == 0) {
        work();
        ::_exit(3); // the trigger never fired
    }
    int status = 0;
    const bool waited = pid > 0 && ::waitpid(pid, &status, 0) == pid;
    db.RunCommand(QStringLiteral("DROP TRIGGER qm_kill_point"));
    return waited && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace qm::transactions::test
