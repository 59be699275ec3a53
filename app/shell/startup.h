// Start-up of the main program: from the command line to the shown main window.
#pragma once

namespace qm::shell {

// Runs the program and returns its exit code.
int RunProgram(int argc, char** argv);

} // namespace qm::shell
