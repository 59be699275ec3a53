// The tray notifier's start-up, owner window, poll and shut-down (see notifier.h).
#include "notifier.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <algorithm>

#include "clock.h"
#include "clsadoaccess.h"
#include "convert/conversions.h"
#include "dialogseam.h"
#include "errorlog.h"
#include "factory.h"
#include "fatalsignal.h"
#include "filepasswordprompt.h"
#include "oledate.h"
#include "qmglobal.h"
#include "registry.h"
#include "singleinstance.h"

namespace qm::notify {

// ---- Owner window ----

frmControlForm::frmControlForm(clsADOAccess& db, ReminderList& list, std::unique_ptr<TrayBackend> backend, QWidget* parent)
    : QWidget(parent), m_db(db), m_list(list)
{
    // Everything made here is a child of this widget and goes with it. The database and the list
    // are only borrowed references: whoever makes the form must keep both alive longer than it.
    setObjectName(QStringLiteral("frmControlForm"));
    setWindowTitle(kNotifyTitle);
    setWindowIcon(QIcon(QStringLiteral(":/qmnotify/qmnotify16.png")));

    m_menu = new QMenu(QStringLiteral("Menu"), this);
    m_menu->setObjectName(QStringLiteral("mnuPopup"));
    QAction* shutdown = m_menu->addAction(QStringLiteral("Shut down QM Notify!"));
    shutdown->setObjectName(QStringLiteral("mnuPopupShutdown"));
    QAction* sep = m_menu->addSeparator();
    sep->setObjectName(QStringLiteral("mnuPopupSep1"));
    QAction* cancel = m_menu->addAction(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("mnuPopupCancel"));
    connect(shutdown, &QAction::triggered, this, &frmControlForm::mnuPopupShutdown_Click);

    m_tray = new TrayIcon(std::move(backend), this);
    m_tray->setObjectName(QStringLiteral("tICO"));
    m_tray->OwnerForm = this;
    m_tray->setIcon(windowIcon());
    m_tray->setTooltip(kNotifyTitle);
    connect(m_tray, &TrayIcon::MouseDown, this, &frmControlForm::tICO_MouseDown);
    connect(m_tray, &TrayIcon::MouseUp, this, &frmControlForm::tICO_MouseUp);
    connect(m_tray, &TrayIcon::MouseDblClick, this, &frmControlForm::tICO_MouseDblClick);
    // The icon is added last, once its picture, tool tip and mouse connections are in place.
    m_tray->Add();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("tmrReminder"));
    // In milliseconds. The first poll comes ten seconds after construction and only from the event
    // loop, so Notifier::Start can still call setPasswordPending before any poll runs.
    m_timer->setInterval(10000);
    connect(m_timer, &QTimer::timeout, this, &frmControlForm::tmrReminder_Timer);
    m_timer->start();
}

frmControlForm::~frmControlForm()
{
    // The timer stops first, so no poll can start while the parts it works with are taken down.
    m_timer->stop();
    m_menu->hide();
    // The icon leaves the notification area before anything else goes.
    m_tray->Remove();
}

void frmControlForm::pollFailed(long code, const QString& why)
{
    // Reconnecting tells, without a wait or a log line of its own, whether the file can be read again.
    m_db.Disconnect();
    // The flag is tested before it is set, so only the first failure of a run is logged. If three
    // ticks fail and the fourth works, the log gets one line here and one from pollWorked.
    if (!m_failing)
        LogError(code, QStringLiteral("QMNotify: the data file could not be read (") + why +
                           QStringLiteral("); reminders wait until it can be read."));
    m_failing = true;
}

void frmControlForm::pollWorked()
{
    if (m_failing)
        LogError(0, QStringLiteral("QMNotify: the data file can be read again."));
    m_failing = false;
}

// A tick works in three stages: settle a pending password, gather the due tasks into a local list,
// then open their windows. No window opens until every row has been read, so a failure halfway
// shows nothing and the next tick starts afresh.
void frmControlForm::tmrReminder_Timer()
{
    // The password prompt runs its own event loop: a tick meanwhile does nothing.
    if (m_polling)
        return;
    m_polling = true;
    // Clears the flag on every way out, early returns and exceptions included; a flag left set
    // would stop all later polls.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{m_polling};

    if (m_passwordPending) {
        try {
            if (!PromptForFilePassword(m_db)) {
                // No tasks of a protected file without its password.
                emit ShutDownRequested();
                return;
            }
            // Cleared only after the prompt succeeded. If it throws, the flag stays set and the
            // next tick asks again before it reads any task.
            m_passwordPending = false;
        } catch (const qm::QmError& e) {
            pollFailed(e.number(), e.description());
            return;
        }
    }

    struct Due {
        QString key;
        QString title;
        QString description;
    };
    QList<Due> due;
    try {
        // Reminder times are stored as OLE dates, a count of days with the time as the fraction:
        // 45000.5 is noon of day 45000 and is due from that moment on. Zero means no reminder,
        // which is what dismissing a window writes; a NULL time fails both comparisons and is left
        // out too.
        const int status = m_db.RunCommand(QStringLiteral("SELECT TaskID, Description, ReminderDateTime FROM tblTasks "
                                                          "WHERE ReminderDateTime <= ? AND ReminderDateTime <> 0"),
                                           {qm::toOleDate(qm::Clock::now())});
        if (status != clsADOAccess::Done) {
            pollFailed(status, status == clsADOAccess::NoConnection ? QStringLiteral("no connection")
                                                                    : QStringLiteral("the query failed"));
            return;
        }
        clsRecordset* rs = m_db.RecordSet();
        while (!rs->Eof()) {
            // Task 42 gets the key "R42". frmMessageReminder::settle drops the first character to
            // get the number back, so the prefix must stay one character long.
            const QString key = QStringLiteral("R") + QString::number(rs->Fields(QStringLiteral("TaskID")).toLongLong());
            // A task stays due in the table until its window is answered, so the query returns it
            // again on every tick. This test keeps it from getting a second window.
            if (m_list.FindReminderWindow(key) == 0) {
                const QVariant desc = rs->Fields(QStringLiteral("Description"));
                due.append({key, DateToStr(qm::fromOleDate(rs->Fields(QStringLiteral("ReminderDateTime")).toDouble())),
                            desc.isNull() ? QString() : desc.toString()});
            }
            rs->MoveNext();
        }
    } catch (const qm::QmError& e) {
        pollFailed(e.number(), e.description());
        return;
    }
    // Reached only when all rows were read; an error in the middle of the rows still counts as a
    // failed poll.
    pollWorked();
    for (const Due& d : due) {
        // The window has no parent and deletes itself when it closes. It is listed and given its
        // WindowID before it is shown, because its buttons find the task and the list entry
        // through that key.
        auto* window = new frmMessageReminder(m_db, m_list);
        m_list.add(d.key, window);
        window->WindowID = d.key;
        window->Display(d.title, d.description);
    }
}

// A press does nothing; the menu opens on release, in tICO_MouseUp.
void frmControlForm::tICO_MouseDown(int)
{
}

void frmControlForm::tICO_MouseUp(int button)
{
    // popup returns at once, so the timer keeps running while the menu is open. A menu already
    // showing is left where it is.
    if (button == 2 && !m_menu->isVisible())
        m_menu->popup(QCursor::pos());
}

void frmControlForm::tICO_MouseDblClick(int)
{
}

void frmControlForm::mnuPopupShutdown_Click()
{
    // Only asks. The Notifier takes the form down later from the event loop, so this object still
    // exists when the handler returns.
    emit ShutDownRequested();
}

// ---- Start-up and shut-down ----

Notifier::Notifier(BackendFactory backend, TrayCheck trayAvailable)
    : m_backend(std::move(backend)),
      m_trayAvailable(trayAvailable ? std::move(trayAvailable) : TrayCheck([] { return QSystemTrayIcon::isSystemTrayAvailable(); }))
{
}

Notifier::~Notifier()
{
    // Does no harm after an earlier ShutDown or a failed Start: each step there accepts an empty
    // list or a null pointer.
    ShutDown();
}

QString Notifier::dataFileFolder()
{
    // The registry value is returned as it stands. Start joins folder and name without adding a
    // slash, so the value must end with its own separator.
    const QString folder = GetRegString(HKEY_LOCAL_MACHINE, qm::kProgramRegistryKey, QStringLiteral("DefaultDBPath"));
    if (!folder.isEmpty())
        return folder;
    QString program = qm::programFolder();
    if (!program.endsWith(QLatin1Char('/')))
        program += QLatin1Char('/');
    // Both "/opt/qm" and "/opt/qm/" give "/opt/qm/Data/".
    return program + QStringLiteral("Data/");
}

QString Notifier::dataFileName()
{
    return GetRegString(HKEY_LOCAL_MACHINE, qm::kProgramRegistryKey, QStringLiteral("DefaultDBName"));
}

bool Notifier::awaitNotificationArea()
{
    if (m_trayAvailable())
        return true;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < m_trayWaitMs) {
        // A local event loop, ended by the single-shot timer, keeps the application handling
        // events during the wait.
        QEventLoop pause;
        // The last step is cut to the time left: with a limit of 120000 ms and 119000 gone, it is
        // 1000 instead of 2000. The lower bound of 1 covers the limit passing between the loop's
        // test and this line, which would give a negative interval.
        const int step = static_cast<int>(std::min<qint64>(m_trayPollMs, std::max<qint64>(1, m_trayWaitMs - waited.elapsed())));
        QTimer::singleShot(step, &pause, &QEventLoop::quit);
        pause.exec();
        if (m_trayAvailable())
            return true;
    }
    const QString why = QStringLiteral("QMNotify! could not start: the desktop has no notification area (system tray) to show "
                                       "its icon and its menu in, so it could not be reached or shut down. Reminders of "
                                       "tasks still show in Quillmoor while it runs.");
    LogError(0, QStringLiteral("QMNotify: no notification area on this desktop; the notifier ended."));
    qm::DialogSeam::message(nullptr, QStringLiteral("Cannot start QMNotify!"), why, {QStringLiteral("OK")}, 0, 3);
    return false;
}

// The form is made last because running() tests for it: until then the notifier counts as not
// running. Every way out with false gives the lock back, so another start can take it.
bool Notifier::Start()
{
    if (running())
        return true;
    // The lock comes before all other checks, so a second instance ends at once, without waiting
    // for a tray or asking for a password.
    m_instance = std::make_unique<qm::SingleInstance>(qm::kNotifierLockName);
    if (!m_instance->acquire()) {
        m_instance.reset();
        qm::DialogSeam::message(nullptr, kNotifyTitle,
                                kNotifyTitle + QStringLiteral(" is already running! You can only run one instance of "
                                                              "this application at once."));
        return false;
    }
    const QString folder = dataFileFolder();
    const QString name = dataFileName();
    // An empty name would name the folder alone: that is no data file either.
    if (name.isEmpty() || !QFileInfo(folder + name).isFile()) {
        qm::DialogSeam::message(nullptr, QStringLiteral("Cannot start QMNotify!"),
                                QStringLiteral("QMNotify! could not start as the datafile was not in the expected "
                                               "location of: ") +
                                    folder + name,
                                {QStringLiteral("OK")}, 0, 3);
        m_instance.reset();
        return false;
    }
    // An icon nobody can see is a notifier nobody can reach: no notification area, no notifier.
    if (!awaitNotificationArea()) {
        m_instance.reset();
        return false;
    }
    m_db.reset(qm::ComponentFactory::createAs<clsADOAccess>(QStringLiteral("qm_dcu.clsADOAccess")));
    if (!m_db) {
        LogError(0, QStringLiteral("QMNotify: the data-access component is missing."));
        m_instance.reset();
        return false;
    }
    m_db->setFileName(name);
    m_db->setFilePath(folder);
    m_db->setPassword(qm::dataFilePassword());
    // A file with a password shows its tasks only to whoever knows it.
    bool pending = false;
    try {
        if (!PromptForFilePassword(*m_db)) {
            // From here on the database object exists too, so the full ShutDown is used and not
            // just a release of the lock. Ended is not emitted; the caller learns of it from the
            // false result.
            ShutDown();
            return false;
        }
    } catch (const qm::QmError& e) {
        // Unreadable now: the first poll that can read it asks before it shows anything.
        LogError(e.number(), QStringLiteral("QMNotify: the file password could not be checked yet: ") + e.description());
        pending = true;
    }
    m_form = std::make_unique<frmControlForm>(*m_db, m_list, m_backend ? m_backend() : nullptr);
    m_form->setPasswordPending(pending);
    connect(m_form.get(), &frmControlForm::ShutDownRequested, this, [this] {
        // Not from inside the menu's or the timer's own handler: the form goes away.
        QTimer::singleShot(0, this, [this] {
            // A second request may be queued before the first is carried out; it then finds
            // nothing running, and Ended is not emitted twice.
            if (!running())
                return;
            ShutDown();
            emit Ended();
        });
    });
    return true;
}

// The order matters: reminder windows and the form use the database by reference, so they close
// before it is released. The lock goes last, so that a new instance cannot start while this one
// still holds the data file.
void Notifier::ShutDown()
{
    m_list.closeAll();
    m_form.reset();
    if (m_db)
        m_db->Disconnect();
    m_db.reset();
    m_instance.reset();
}

int RunNotifier(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QMNotify"));
    // Otherwise closing the last reminder window would end the program, as the owner window is
    // never shown.
    QApplication::setQuitOnLastWindowClosed(false);
    qm::InstallFatalSignalLog(qm::ErrorLogFolderFor(reinterpret_cast<const void*>(&qm_detail::moduleAnchor)));
    // Declared after the application object and so destroyed before it, as its widgets require.
    Notifier notifier;
    // The exit code is 0 here too, so it does not tell a refused start from a normal end.
    if (!notifier.Start())
        return 0;
    QObject::connect(&notifier, &Notifier::Ended, &app, &QCoreApplication::quit);
    return QApplication::exec();
}

} // namespace qm::notify
