// One running copy of a program per user (see singleinstance.h).
#include "singleinstance.h"

#include "registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace qm {

SingleInstance::SingleInstance(const QString& lockName) : m_name(lockName) {}

SingleInstance::~SingleInstance()
{
    release();
}

QString SingleInstance::lockFilePath(const QString& lockName)
{
    return QFileInfo(qm::RegistryStore::instance().userFile()).absolutePath() + QLatin1Char('/') + lockName;
}

bool SingleInstance::acquire()
{
    if (held())
        return true;
    const QString path = lockFilePath(m_name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_lock = std::make_unique<QLockFile>(path);
    // Only a lock whose process has gone is stale; a running program keeps it however long it runs.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return false;
    }
    // The socket answers while this program runs, so others can see it is alive.
    const QString socket = path + QStringLiteral(".sock");
    QLocalServer::removeServer(socket);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server->listen(socket)) {
        QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [server = m_server.get()] {
            while (QLocalSocket* peer = server->nextPendingConnection()) {
                peer->write(QCoreApplication::applicationName().toUtf8());
                peer->disconnectFromServer();
                peer->deleteLater();
            }
        });
    } else {
        m_server.reset();
    }
    return true;
}

void SingleInstance::release()
{
    if (m_server) {
        m_server->close();
        m_server.reset();
    }
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
}

bool SingleInstance::held() const
{
    return m_lock && m_lock->isLocked();
}

bool SingleInstance::isRunning(const QString& lockName)
{
    const QString path = lockFilePath(lockName);
    if (!QFileInfo::exists(path))
        return false;
    // A listening socket answers at once, even while its program is busy.
    QLocalSocket socket;
    socket.connectToServer(path + QStringLiteral(".sock"));
    if (socket.waitForConnected(200)) {
        socket.abort();
        return true;
    }
    // No socket (it could not listen): the lock file names its holder, which runs while /proc knows it.
    QLockFile probe(path);
    qint64 pid = 0;
    QString host;
    QString app;
    if (!probe.getLockInfo(&pid, &host, &app) || pid <= 0)
        return false;
    return QFileInfo::exists(QStringLiteral("/proc/") + QString::number(pid));
}

} // namespace qm
