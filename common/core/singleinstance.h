// One running copy of a program per user: a lock file beside the user's settings store (so the store's
// folder setting moves it too) and a local socket that answers while the holder runs. The main program and
// the tray notifier each take their own lock name; others ask whether a program runs by its lock name.
#pragma once
#include <QString>
#include <memory>

class QLockFile;
class QLocalServer;

namespace qm {

// The main program's lock.
inline const QString kProgramLockName = QStringLiteral("instance.lock");
// The tray notifier's lock: while it is held, the notifier shows the task reminders.
inline const QString kNotifierLockName = QStringLiteral("qmnotify.lock");

class SingleInstance {
public:
    explicit SingleInstance(const QString& lockName);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process is now the running instance; false when another one runs.
    bool acquire();
    void release();
    bool held() const;
    QString lockName() const { return m_name; }

    // The lock file of a lock name.
    static QString lockFilePath(const QString& lockName);
    // True while a process (this one or another) holds the lock of that name. Never takes the lock.
    static bool isRunning(const QString& lockName);

private:
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace qm
