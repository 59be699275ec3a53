// Entry point of the main program.
#include "startup.h"

int main(int argc, char** argv)
{
    return qm::shell::RunProgram(argc, argv);
}
