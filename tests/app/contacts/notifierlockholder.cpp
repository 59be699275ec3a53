// A stand-in for the tray notifier in the reminder tests: a second process that holds the notifier's
// single-instance lock (under the QM_REGISTRY_DIR it inherits), says "held" and keeps it until it is killed
// or 30 seconds pass.
#include "singleinstance.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qm::SingleInstance lock(qm::kNotifierLockName);
    if (!lock.acquire())
        return 2;
    std::puts("held");
    std::fflush(stdout);
    QTimer::singleShot(30000, &app, &QCoreApplication::quit);
    return app.exec();
}
