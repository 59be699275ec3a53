// Work run in a child process that dies half way through writing a file, as a power cut or kill -9 would end
// the program: the child (forked from the test, with its pages, its windows and its connections) gets SIGKILL
// the moment it writes past a given offset of any file (the file-size limit of the process, whose signal is
// turned into SIGKILL), so the test itself reads what the kill left. The point of the kill is chosen by the
// number of bytes, so it is the same on every run.
#pragma once
#include <QtGlobal>

#include <functional>
#include <signal.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qm::test {

struct ChildEnd {
    bool killed = false; // ended by SIGKILL
    int exitCode = -1;   // work()'s result when it ended by itself
};

// Runs `work` in a child that is killed when it writes past `writeLimit` bytes of any file (0: no limit) and
// otherwise ends with work()'s result. With `asOtherUser`, a child of a test run as root checks file
// permissions as the user "nobody", so that a folder or file the test made read-only is read-only to it.
inline ChildEnd RunInChildKilledWhileWriting(qint64 writeLimit, const std::function<int()>& work, bool asOtherUser = false)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (asOtherUser && ::geteuid() == 0)
            ::setfsuid(65534);
        if (writeLimit > 0) {
            ::signal(SIGXFSZ, [](int) { ::raise(SIGKILL); });
            const rlimit limit{rlim_t(writeLimit), rlim_t(writeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::_exit(work());
    }
    ChildEnd end;
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid) {
        end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (WIFEXITED(status))
            end.exitCode = WEXITSTATUS(status);
    }
    return end;
}

} // namespace qm::test
