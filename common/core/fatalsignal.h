// The last line of a program that dies of a fatal signal (a crash or an abort): one line in "errorlog.txt",
// written with nothing but async-signal-safe calls from a line prepared at start-up, before the process ends
// as the signal says (so a core dump or the caller still sees the signal).
#pragma once
#include <QString>

namespace qm {

// Prepares the line and the path of "errorlog.txt" in `logFolder` and installs the handler for SIGSEGV,
// SIGABRT, SIGBUS, SIGFPE and SIGILL. Calling it again replaces the folder.
void InstallFatalSignalLog(const QString& logFolder);

} // namespace qm
