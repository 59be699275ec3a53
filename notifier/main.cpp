// Entry point of the tray notifier.
#include "notifier.h"

int main(int argc, char** argv)
{
    return qm::notify::RunNotifier(argc, argv);
}
