// Start-up and shut-down of the main program: from the command line to the shown main window, and from the
// closed main window to the end of the process.
#pragma once
#include <QDateTime>
#include <QString>

namespace qm::shell {

class frmMain;

// Runs the program and returns its exit code: 0 after a normal exit and when the user ended the start-up
// (a second instance, a cancelled file or password dialog), 1 when the start-up failed.
int RunProgram(int argc, char** argv);

// How a start-up ended.
enum class StartResult { Running, Ended, Failed };

// The start-up sequence, from the single-instance check to the first page. Needs a QApplication.
StartResult StartApplication();
// The main window the start-up loaded (nullptr before, and after the shut-down).
frmMain* StartedMainWindow();

// The shut-down: the main window's unload handler. Saves the settings and the installation's values, shuts
// the report system down, compacts the data file when due, releases the currency and data-access objects.
void ShutDownApplication(frmMain& main);

// Compacts the open data file when due (always when `Forced`). 0 when nothing was due or it succeeded,
// otherwise the status of the failed compaction (the user has seen why and automatic compaction is off).
long CompactDataFile(bool Forced);
// The compaction is due when forced, or when it is switched on with an interval of 1 day or more and more day
// boundaries than the interval lie between the last compaction and now (never compacted: due).
bool CompactionDue(bool forced, int days, bool active, const QDateTime& lastCompressed, const QDateTime& now);

// The shortest time the splash screen stays, in milliseconds (4000; tests shorten it).
void setSplashMinimumMs(int ms);
int splashMinimumMs();

// Releases what the start-up made (the lock, the objects and variables of the open file) without saving:
// the ending of a start-up that stopped, and of tests and benchmarks that started the program in-process.
void EndApplication();

} // namespace qm::shell
