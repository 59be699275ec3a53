// The tray notifier: one instance per user, the data file that the installation's values name, a hidden owner
// window with the tray icon, its menu and a 10-second timer that opens one reminder window for each task whose
// reminder time has come.
#pragma once
#include <QWidget>
#include <functional>
#include <memory>

#include "notifyreminder.h"
#include "trayicon.h"

class QAction;
class QMenu;
class QTimer;
class clsADOAccess;

namespace qm {
class SingleInstance;
}

namespace qm::notify {

// The notifier's product name, as its tool tip and its messages show it.
inline const QString kNotifyTitle = QStringLiteral("Quillmoor Notify!");

// The hidden owner window: tray icon, poll timer and the icon's menu. Never shown.
class frmControlForm : public QWidget {
    Q_OBJECT
public:
    frmControlForm(clsADOAccess& db, ReminderList& list, std::unique_ptr<TrayBackend> backend, QWidget* parent = nullptr);
    ~frmControlForm() override;

    TrayIcon* tICO() const { return m_tray; }
    QTimer* tmrReminder() const { return m_timer; }
    QMenu* mnuPopup() const { return m_menu; }

    // The file password could not be checked at start-up (the file could not be read then): the first poll
    // that can read the file asks for it before it shows anything.
    void setPasswordPending(bool pending) { m_passwordPending = pending; }
    bool passwordPending() const { return m_passwordPending; }

    // The poll: one window for each due task that has none yet. A poll that cannot read the file skips its
    // tick (one log line when failures begin, one when reading works again).
    void tmrReminder_Timer();
    void tICO_MouseDown(int button);
    void tICO_MouseUp(int button);
    void tICO_MouseDblClick(int button);
    void mnuPopupShutdown_Click();

signals:
    // "Shut down QM Notify!" was chosen, or the file password was not given.
    void ShutDownRequested();

private:
    // Tells the log when reading begins to fail and when it works again.
    void pollFailed(long code, const QString& why);
    void pollWorked();

    clsADOAccess& m_db;
    ReminderList& m_list;
    TrayIcon* m_tray = nullptr;
    QTimer* m_timer = nullptr;
    QMenu* m_menu = nullptr;
    bool m_failing = false;
    bool m_polling = false;
    bool m_passwordPending = false;
};

// The program-wide state of a running notifier.
class Notifier : public QObject {
    Q_OBJECT
public:
    // Tests hand a fake tray back end and say whether the desktop has a notification area; the program uses
    // the desktop's own.
    using BackendFactory = std::function<std::unique_ptr<TrayBackend>()>;
    using TrayCheck = std::function<bool()>;
    explicit Notifier(BackendFactory backend = {}, TrayCheck trayAvailable = {});
    ~Notifier() override;

    // The start-up checks and set-up. True when the notifier now runs (icon shown, timer polling); false when
    // it ended (another instance, a missing data file, no notification area, a cancelled file password).
    // Without a notification area it waits up to trayWaitMs() for one to appear (a desktop's panel may come
    // up after the programs started with the session), looking every trayPollMs(); if none comes it says so
    // once (a message and a log line) and ends, since its icon and menu would be out of reach.
    bool Start();
    void setTrayWait(int totalMs, int pollMs)
    {
        m_trayWaitMs = totalMs;
        m_trayPollMs = pollMs;
    }
    int trayWaitMs() const { return m_trayWaitMs; }
    int trayPollMs() const { return m_trayPollMs; }
    // Closes every reminder window (tasks unchanged), removes the icon, releases the data file and the lock.
    void ShutDown();

    bool running() const { return m_form != nullptr; }
    frmControlForm* form() const { return m_form.get(); }
    ReminderList& list() { return m_list; }
    clsADOAccess* db() const { return m_db.get(); }
    // The data file looked for: DefaultDBPath (else the program folder + "Data/") and DefaultDBName.
    static QString dataFileFolder();
    static QString dataFileName();

signals:
    // The notifier has shut down on the user's word: the program ends.
    void Ended();

private:
    // True once the desktop has a notification area, waiting for one as Start says.
    bool awaitNotificationArea();

    BackendFactory m_backend;
    TrayCheck m_trayAvailable;
    int m_trayWaitMs = 120000;
    int m_trayPollMs = 2000;
    std::unique_ptr<qm::SingleInstance> m_instance;
    std::unique_ptr<clsADOAccess> m_db;
    ReminderList m_list;
    std::unique_ptr<frmControlForm> m_form;
};

// The program: runs the notifier until "Shut down QM Notify!". Returns the exit code.
int RunNotifier(int argc, char** argv);

} // namespace qm::notify
