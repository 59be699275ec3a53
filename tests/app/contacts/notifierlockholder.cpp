// A stand-in for the tray notifier in the reminder tests: a second process that holds the notifier's
// single-instance lock (under the QM_REGISTRY_DIR it inherits), says "held" and keeps it until it is killed
// or 30 seconds pass.
#include "registry.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocalServer>
#include <QLockFile>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString path = QFileInfo(qm::RegistryStore::instance().userFile()).absolutePath() + QStringLiteral("/qmnotify.lock");
    QLockFile lock(path);
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0))
        return 2;
    QLocalServer::removeServer(path + QStringLiteral(".sock"));
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    server.listen(path + QStringLiteral(".sock"));
    std::puts("held");
    std::fflush(stdout);
    QTimer::singleShot(30000, &app, &QCoreApplication::quit);
    return app.exec();
}
