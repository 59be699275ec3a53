// The tray notifier run in-process: its start-up checks, the poll, the reminder windows and the shut-down,
// on a fresh data file named by the installation's values, with a fake tray.
#include "faketray.h"
#include "qmdatatest.h"

#include "controls/vbuflattextbutton.h"
#include "filepasswordprompt.h"
#include "notifier.h"
#include "oledate.h"
#include "registry.h"
#include "singleinstance.h"

#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

using namespace qm::test;
using namespace qm::notify;
using Reminder = qm::notify::frmMessageReminder;

namespace {
// Every due time in the tests is an offset from this moment, which SetUp gives to the clock. The
// clock then moves only when a test calls setNow again, so due times and window titles can be
// checked to the second.
const QDateTime kNow(QDate(2026, 3, 14), QTime(10, 15, 30));
}

// Tests put tasks in first through the fixture's own connection `db`, then call make() and
// Start(), and drive polls with tick(). Results are read back from the database, the window list,
// the dialog history in `dialogs` and the tray log, so no real tray, user or waiting for the poll
// interval is needed.
class NotifierTest : public QmDataTest {
protected:
    // The base SetUp runs first because folder() is used here. The registry key is created before
    // setLocation() writes its two values under it.
    void SetUp() override
    {
        QmDataTest::SetUp();
        setNow(kNow);
        ASSERT_EQ(CreateRegKey(qm::kProgramRegistryKey), 0);
        setLocation(folder() + QLatin1Char('/'), QStringLiteral("qm.mdb"));
    }
    void TearDown() override
    {
        // The notifier goes before the base class tears down what it was running on.
        notifier.reset();
        QmDataTest::TearDown();
    }

    // The two values are joined without a separator, so a path has to bring its own trailing
    // slash: folder() + "/" and "qm.mdb" give folder()/qm.mdb. The assertions leave only this
    // helper when they fail, not the calling test.
    void setLocation(const QString& path, const QString& name)
    {
        ASSERT_EQ(SaveRegValue(qm::kProgramRegistryKey, QStringLiteral("DefaultDBPath"), path, REG_SZ), 0);
        ASSERT_EQ(SaveRegValue(qm::kProgramRegistryKey, QStringLiteral("DefaultDBName"), name, REG_SZ), 0);
    }
    // Builds a notifier but doesn't start it, so a test can still set the tray wait. An earlier
    // notifier is destroyed only after the new one has been built, and the tray log carries over
    // between them unless the test resets it.
    Notifier& make()
    {
        notifier = std::make_unique<Notifier>([this] { return std::make_unique<FakeTray>(tray); },
                                              [this] {
                                                  // Counted before the comparison, so the first look
                                                  // is number 1. With availableFromCheck = 3, looks 1
                                                  // and 2 answer no and look 3 answers yes.
                                                  ++tray.availabilityChecks;
                                                  return tray.available && tray.availabilityChecks >= tray.availableFromCheck;
                                              });
        return *notifier;
    }
    // The reminder is an OLE date, a day count held in a double; 0 stands for no reminder.
    void addTask(int id, const QString& description, double reminder)
    {
        ASSERT_EQ(db.RunCommand(QStringLiteral("INSERT INTO tblTasks (TaskID, Description, ReminderDateTime) VALUES (?, ?, ?)"),
                                {id, description, reminder}),
                  0);
    }
    // Reads the stored value rather than anything a window holds, so it shows what was really
    // written. EXPECT is used because a fatal assertion can't stand in a function that returns a
    // value.
    double reminderOf(int id)
    {
        const int status = db.RunCommand(QStringLiteral("SELECT ReminderDateTime FROM tblTasks WHERE TaskID=?"), {id});
        EXPECT_EQ(status, 0);
        return db.RecordSet()->Fields(QStringLiteral("ReminderDateTime")).toDouble();
    }
    // Calls the timer's handler directly: one poll, finished on return, without waiting for the
    // 10-second interval.
    void tick() { notifier->form()->tmrReminder_Timer(); }
    // Keys are "R" followed by the TaskID. Positions in the list count from 1, so a result of 0 or
    // less means that no window is open for the key, and the caller gets null.
    Reminder* window(const QString& key)
    {
        const int at = notifier->list().FindReminderWindow(key);
        return at > 0 ? notifier->list().at(at) : nullptr;
    }
    // Flattens each recorded dialog request to "kind|title|text", so a whole history can be
    // compared with one string list.
    QStringList asked() const
    {
        QStringList out;
        for (const auto& r : dialogs->requests())
            out << r.kind + QLatin1Char('|') + r.title + QLatin1Char('|') + r.text;
        return out;
    }
    // The cast selects the Qt::Key overload of keyClick; a plain int would convert to the char
    // overload instead.
    void key(QWidget* w, int k) { QTest::keyClick(w, Qt::Key(k)); }

    FakeTrayLog tray;
    std::unique_ptr<Notifier> notifier;
};

// The failing cases run before the Data folder is filled, because the second of them relies on
// folder()/Data/qm.mdb not being there.
TEST_F(NotifierTest, AMissingDataFileEndsTheStartWithItsFullPath)
{
    const struct {
        QString path;
        QString name;
        QString looked;
    } cases[] = {
        {folder() + QStringLiteral("/elsewhere/"), QStringLiteral("qm.mdb"), folder() + QStringLiteral("/elsewhere/qm.mdb")},
        // Without a folder value the program folder's "Data" folder is looked at.
        {QString(), QStringLiteral("qm.mdb"), folder() + QStringLiteral("/Data/qm.mdb")},
        // An empty name names no file.
        {folder() + QLatin1Char('/'), QString(), folder() + QLatin1Char('/')},
    };
    for (const auto& c : cases) {
        // Cleared on each pass, so asked() is compared with this case's single message and not
        // with those of earlier cases.
        qm::DialogSeam::clearHistory();
        setLocation(c.path, c.name);
        EXPECT_FALSE(make().Start());
        EXPECT_FALSE(notifier->running());
        EXPECT_EQ(asked(), QStringList{QStringLiteral("message|Cannot start QMNotify!|QMNotify! could not start as the datafile "
                                                      "was not in the expected location of: ") +
                                       c.looked});
        EXPECT_EQ(tray.made, 0) << "no icon";
        EXPECT_FALSE(qm::SingleInstance::isRunning(qm::kNotifierLockName));
    }
    // The program folder's data file is found when it is there.
    QDir().mkpath(folder() + QStringLiteral("/Data"));
    // QFile::copy doesn't create folders, hence the mkpath before it. With the path value empty
    // again, the same setting that failed in the second case now succeeds.
    ASSERT_TRUE(QFile::copy(path(QStringLiteral("qm.mdb")), folder() + QStringLiteral("/Data/qm.mdb")));
    setLocation(QString(), QStringLiteral("qm.mdb"));
    EXPECT_TRUE(make().Start());
    EXPECT_EQ(notifier->db()->FilePath(), folder() + QStringLiteral("/Data/"));
}

// The first notifier is a real second process, so the lock is tested between processes and not
// just between two objects in this one.
TEST_F(NotifierTest, ARunningNotifierProcessRefusesASecondStart)
{
    const QString program = stageDir() + QStringLiteral("/QMNotify");
    ASSERT_TRUE(QFile::exists(program));
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the child at this test's registry folder, so it reads the same location values as the
    // fixture wrote.
    env.insert(QStringLiteral("QM_REGISTRY_DIR"), folder());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QM_UNATTENDED"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(10000));
    // A started process hasn't necessarily taken the lock yet, so the lock itself is polled, for
    // up to 200 x 50 ms = 10 seconds.
    for (int i = 0; i < 200 && !qm::SingleInstance::isRunning(qm::kNotifierLockName); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(qm::SingleInstance::isRunning(qm::kNotifierLockName)) << process.readAllStandardError().toStdString();

    EXPECT_FALSE(make().Start());
    EXPECT_EQ(asked(), QStringList{QStringLiteral("message|Quillmoor Notify!|Quillmoor Notify! is already running! You can only "
                                                  "run one instance of this application at once.")});
    EXPECT_EQ(tray.made, 0);
    EXPECT_EQ(process.state(), QProcess::Running) << "the running notifier is untouched";
    EXPECT_TRUE(qm::SingleInstance::isRunning(qm::kNotifierLockName));
    // Waiting after the kill lets the child end before the test's folder is torn down.
    process.kill();
    process.waitForFinished(5000);
}

TEST_F(NotifierTest, WithoutANotificationAreaItWaitsThenSaysSoOnceAndEnds)
{
    tray.available = false;
    // Total wait and pause between looks, both in milliseconds; set before Start(), which does the
    // waiting. 300 and 50 leave room for about six looks, while the check below asks only for more
    // than two, so a slow machine still passes.
    make().setTrayWait(300, 50);
    EXPECT_EQ(notifier->trayWaitMs(), 300);
    EXPECT_FALSE(notifier->Start());
    EXPECT_FALSE(notifier->running());
    EXPECT_GT(tray.availabilityChecks, 2) << "it looked again while it waited";
    const QStringList said = asked();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("message|Cannot start QMNotify!|QMNotify! could not start: the desktop has no "
                                                  "notification area")))
        << said[0].toStdString();
    EXPECT_EQ(tray.made, 0) << "no icon nobody could see";
    EXPECT_FALSE(qm::SingleInstance::isRunning(qm::kNotifierLockName)) << "the lock goes with it";
    EXPECT_TRUE(errorLogLines().join(QLatin1Char('\n')).contains(QStringLiteral("no notification area")));

    // A notification area that comes up while it waits (a panel starting after the session's programs).
    qm::DialogSeam::clearHistory();
    // Resets the look counter, which make() leaves alone. Without this the looks of the first half
    // would count towards availableFromCheck = 3, and the area would be there at the first look.
    tray = FakeTrayLog();
    tray.availableFromCheck = 3;
    make().setTrayWait(5000, 20);
    ASSERT_TRUE(notifier->Start());
    // Exactly three: the waiting stops at the first look that finds the area, far short of the
    // 5-second limit.
    EXPECT_EQ(tray.availabilityChecks, 3);
    EXPECT_TRUE(asked().isEmpty());
    EXPECT_EQ(tray.calls, QStringList{QStringLiteral("show|Quillmoor Notify!")});
    EXPECT_TRUE(notifier->form()->tmrReminder()->isActive());
}

TEST_F(NotifierTest, StartShowsTheIconAndTheHiddenFormHoldsItsNamedParts)
{
    ASSERT_TRUE(make().Start());
    frmControlForm* form = notifier->form();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(tray.calls, QStringList{QStringLiteral("show|Quillmoor Notify!")});
    EXPECT_EQ(form->tICO()->Tooltip(), QStringLiteral("Quillmoor Notify!"));
    EXPECT_EQ(form->tICO()->State(), 1);
    EXPECT_FALSE(form->tICO()->Icon().isNull()) << "the program's 16 x 16 picture";
    EXPECT_TRUE(form->tmrReminder()->isActive());
    EXPECT_EQ(form->tmrReminder()->interval(), 10000);
    EXPECT_TRUE(qm::SingleInstance::isRunning(qm::kNotifierLockName));

    // Every named part is there; the menu items in their order.
    EXPECT_EQ(form->findChild<TrayIcon*>(QStringLiteral("tICO")), form->tICO());
    EXPECT_EQ(form->findChild<QTimer*>(QStringLiteral("tmrReminder")), form->tmrReminder());
    QMenu* menu = form->findChild<QMenu*>(QStringLiteral("mnuPopup"));
    ASSERT_TRUE(menu);
    QStringList items;
    // Separators have no text to compare, so they are written as "-"; the list then checks names,
    // texts and order together.
    for (QAction* a : menu->actions())
        items << a->objectName() + QLatin1Char('=') + (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, (QStringList{QStringLiteral("mnuPopupShutdown=Shut down QM Notify!"), QStringLiteral("mnuPopupSep1=-"),
                                  QStringLiteral("mnuPopupCancel=Cancel")}));

    // A right click raises down and up with button 2 and opens the menu; the left button does nothing.
    QStringList events;
    // Events are collected over both clicks: the left click adds down1 and up1 without opening the
    // menu, then the context click adds down2 and up2 and opens it.
    QObject::connect(form->tICO(), &TrayIcon::MouseDown, [&](int b) { events << QStringLiteral("down%1").arg(b); });
    QObject::connect(form->tICO(), &TrayIcon::MouseUp, [&](int b) { events << QStringLiteral("up%1").arg(b); });
    // The cast holds because the factory in make() builds nothing but FakeTray.
    auto* backend = static_cast<FakeTray*>(form->tICO()->backend());
    backend->activated(TrayBackend::Activation::LeftClick);
    EXPECT_FALSE(menu->isVisible());
    backend->activated(TrayBackend::Activation::Context);
    EXPECT_EQ(events, (QStringList{QStringLiteral("down1"), QStringLiteral("up1"), QStringLiteral("down2"), QStringLiteral("up2")}));
    EXPECT_TRUE(menu->isVisible());
    // "Cancel" only closes the menu.
    menu->findChild<QAction*>(QStringLiteral("mnuPopupCancel"))->trigger();
    // Triggering an action from code doesn't close its menu as a user's click would, so the test
    // hides it. Events then run, so that a queued shut-down would show in the check of running().
    menu->hide();
    QApplication::processEvents();
    EXPECT_TRUE(notifier->running());
}

TEST_F(NotifierTest, TheTimerOpensOneWindowPerDueTask)
{
    // Four cases around the poll's condition: a minute overdue, no reminder at all, a minute
    // ahead, and long overdue at exactly midnight. Only 17 and 20 are due at kNow.
    addTask(17, QStringLiteral("Gas safety check"), qm::toOleDate(kNow.addSecs(-60)));
    addTask(18, QStringLiteral("No reminder"), 0);
    addTask(19, QStringLiteral("Later"), qm::toOleDate(kNow.addSecs(60)));
    addTask(20, QStringLiteral("At midnight"), qm::toOleDate(QDateTime(QDate(2026, 3, 1), QTime(0, 0))));
    ASSERT_TRUE(make().Start());
    // The timer drives the poll (made quick here).
    QTimer* timer = notifier->form()->tmrReminder();
    // Shortened from 10000 ms. The loop ends at the first window or after about 400 x 5 ms = 2
    // seconds; qWait keeps the event loop running, without which the timer couldn't fire.
    timer->setInterval(5);
    for (int i = 0; i < 400 && notifier->list().count() == 0; ++i)
        QTest::qWait(5);
    // Stopped so that later polls come only from tick() and the window counts below can't change
    // in between.
    timer->stop();
    // In the order the query returns them.
    QStringList keys = notifier->list().keys();
    // Sorted, so the check doesn't depend on the order in which the windows were opened.
    keys.sort();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("R17"), QStringLiteral("R20")}));
    Reminder* w17 = window(QStringLiteral("R17"));
    ASSERT_TRUE(w17);
    EXPECT_EQ(w17->WindowID, QStringLiteral("R17"));
    // 10:15:30 less 60 seconds: the title shows the task's due time, not the time the window
    // opened.
    EXPECT_EQ(w17->windowTitle(), QStringLiteral("Reminder - 14/03/2026 10:14:30"));
    EXPECT_TRUE(w17->isVisible());
    EXPECT_FALSE(w17->isModal());
    EXPECT_FALSE(w17->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w17->findChild<QLabel*>(QStringLiteral("lblMessage"))->text(), QStringLiteral("Gas safety check"));
    EXPECT_EQ(window(QStringLiteral("R20"))->windowTitle(), QStringLiteral("Reminder - 01/03/2026")) << "the date alone at midnight";

    // Later ticks add nothing for open windows; a task falling due meanwhile gets its own, also one due now.
    tick();
    EXPECT_EQ(notifier->list().count(), 2);
    // The clock now stands exactly on task 19's due time, 10:16:30, so this also checks that a
    // reminder is due at its moment and not only after it. Its key is added at the end of the
    // list.
    setNow(kNow.addSecs(60));
    tick();
    EXPECT_EQ(notifier->list().count(), 3);
    EXPECT_EQ(notifier->list().keys().last(), QStringLiteral("R19"));
    EXPECT_TRUE(dialogs->requests().isEmpty()) << "the windows ask nothing";
}

TEST_F(NotifierTest, ButtonsWriteAtOnceAndTakeOnlyTheirOwnWindow)
{
    addTask(17, QStringLiteral("Rent review"), qm::toOleDate(kNow.addDays(-2)));
    addTask(21, QStringLiteral("Boiler"), qm::toOleDate(kNow.addDays(-1)));
    addTask(22, QStringLiteral("Deposit"), qm::toOleDate(kNow.addDays(-1)));
    ASSERT_TRUE(make().Start());
    tick();
    ASSERT_EQ(notifier->list().count(), 3);
    const double before22 = reminderOf(22);

    // "Dismiss": no reminder left, window and key gone, the others untouched.
    QPointer<Reminder> w17 = window(QStringLiteral("R17"));
    w17->findChild<vbuFlatTextButton*>(QStringLiteral("cmdDismiss"))->Click();
    QApplication::processEvents();
    EXPECT_EQ(reminderOf(17), 0.0);
    EXPECT_FALSE(w17) << "the window is gone";
    EXPECT_EQ(notifier->list().keys(), (QStringList{QStringLiteral("R21"), QStringLiteral("R22")}));
    EXPECT_EQ(reminderOf(22), before22);

    // "Remind me later": the click's moment plus one day, to the second; it shows again once that has passed.
    setNow(kNow.addSecs(5));
    QPointer<Reminder> w21 = window(QStringLiteral("R21"));
    w21->findChild<vbuFlatTextButton*>(QStringLiteral("cmdRemindLater"))->Click();
    QApplication::processEvents();
    EXPECT_FALSE(w21);
    EXPECT_EQ(qm::fromOleDate(reminderOf(21)), kNow.addSecs(5).addDays(1));
    tick();
    EXPECT_EQ(notifier->list().keys(), QStringList{QStringLiteral("R22")});
    // Exactly the new due time. R21 comes back behind R22, since its old key was removed and the
    // new window joins at the end.
    setNow(kNow.addSecs(5).addDays(1));
    tick();
    EXPECT_EQ(notifier->list().keys(), (QStringList{QStringLiteral("R22"), QStringLiteral("R21")}));
    EXPECT_TRUE(dialogs->requests().isEmpty());
}

TEST_F(NotifierTest, KeysAndTheCloseBoxAnswerAsTheProgramsOwnReminder)
{
    // Return alone takes "Remind me later", so that button has the focus at first; Tab moves on to
    // "Dismiss", and Right then Left ends where it began. Escape and the close box both dismiss.
    const struct {
        QList<int> keys; // empty: the close box
        double expected; // 0 dismissed, else reminded later
    } cases[] = {
        {{Qt::Key_Return}, 1},
        {{Qt::Key_Tab, Qt::Key_Return}, 0},
        {{Qt::Key_Right, Qt::Key_Left, Qt::Key_Return}, 1},
        {{Qt::Key_Escape}, 0},
        {{}, 0},
    };
    int id = 30;
    for (const auto& c : cases) {
        ++id;
        addTask(id, QStringLiteral("Task"), qm::toOleDate(kNow.addSecs(-10)));
        // One notifier serves all the cases. Reminders handled earlier are either 0 or a day
        // ahead, so each tick opens only the window of the task just added, and the list is empty
        // again after each pass.
        if (!notifier) {
            ASSERT_TRUE(make().Start());
        }
        tick();
        QPointer<Reminder> w = window(QStringLiteral("R%1").arg(id));
        ASSERT_TRUE(w);
        if (c.keys.isEmpty()) {
            w->close();
        } else {
            for (int k : c.keys)
                key(w, k);
        }
        QApplication::processEvents();
        EXPECT_FALSE(w) << id;
        // `expected` serves only as a flag: 1 stands for kNow plus one day. Comparing the doubles
        // exactly works because the clock stands still and the value comes from the same moment.
        EXPECT_EQ(reminderOf(id), c.expected ? qm::toOleDate(kNow.addDays(1)) : 0.0) << id;
        EXPECT_EQ(notifier->list().count(), 0);
    }
}

TEST_F(NotifierTest, ADeletedTaskClosesItsWindowAndAFailedWriteKeepsIt)
{
    addTask(17, QStringLiteral("Gone"), qm::toOleDate(kNow.addSecs(-10)));
    addTask(18, QStringLiteral("Stays"), qm::toOleDate(kNow.addSecs(-10)));
    ASSERT_TRUE(make().Start());
    tick();
    // The row goes while its window is still open, so the later write finds no task. That counts
    // as done: the window closes, and no row is created or changed in its place.
    ASSERT_EQ(db.RunCommand(QStringLiteral("DELETE FROM tblTasks WHERE TaskID=?"), {17}), 0);
    QPointer<Reminder> w17 = window(QStringLiteral("R17"));
    w17->cmdRemindLater_Click();
    QApplication::processEvents();
    EXPECT_FALSE(w17);
    EXPECT_EQ(db.RunCommand(QStringLiteral("SELECT COUNT(*) AS n FROM tblTasks")), 0);
    EXPECT_EQ(db.RecordSet()->Fields(QStringLiteral("n")).toInt(), 1) << "nothing written to another task";

    // The file held by another writer: the window and its key stay, and the user is told.
    db.Disconnect();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path(QStringLiteral("qm.mdb")).toUtf8().constData(), &other), SQLITE_OK);
    // The key has to be given before anything else is done on the connection, or the encrypted
    // file can't be read.
    const QByteArray keySql = "PRAGMA key = '" + qm::dataFilePassword().toUtf8() + "'";
    ASSERT_EQ(sqlite3_exec(other, keySql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    // EXCLUSIVE takes the lock at once rather than at the first write, so the dismissal below is
    // certain to meet it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    QPointer<Reminder> w18 = window(QStringLiteral("R18"));
    w18->cmdDismiss_Click();
    QApplication::processEvents();
    EXPECT_TRUE(w18);
    EXPECT_EQ(notifier->list().keys(), QStringList{QStringLiteral("R18")});
    EXPECT_TRUE(asked().join(QLatin1Char('\n')).contains(QStringLiteral("could not be saved"))) << asked().join(QLatin1Char('\n')).toStdString();
    // Nothing was written under the lock, so releasing it is enough. The same window is then
    // dismissed again, which shows that a failed write leaves it usable.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    w18->cmdDismiss_Click();
    QApplication::processEvents();
    EXPECT_FALSE(w18);
    EXPECT_EQ(reminderOf(18), 0.0);
}

TEST_F(NotifierTest, ALockedFileSkipsTicksAndLogsOnlyWhenReadingStopsAndResumes)
{
    addTask(17, QStringLiteral("Due"), qm::toOleDate(kNow.addSecs(-10)));
    db.Disconnect();
    // Started while the file is still readable, so the failure falls in a poll and not in the
    // start-up checks.
    ASSERT_TRUE(make().Start());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path(QStringLiteral("qm.mdb")).toUtf8().constData(), &other), SQLITE_OK);
    const QByteArray keySql = "PRAGMA key = '" + qm::dataFilePassword().toUtf8() + "'";
    ASSERT_EQ(sqlite3_exec(other, keySql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Counts are compared with this baseline. The first failure may log more than one line, so
    // only growth is checked, and the filter then makes sure the notifier's own line appears once.
    const int linesBefore = errorLogLines().size();
    tick();
    EXPECT_EQ(notifier->list().count(), 0);
    const int linesAfterFirst = errorLogLines().size();
    EXPECT_GT(linesAfterFirst, linesBefore);
    EXPECT_EQ(errorLogLines().filter(QStringLiteral("QMNotify: the data file could not be read")).size(), 1);
    tick();
    EXPECT_EQ(errorLogLines().size(), linesAfterFirst) << "a second failing tick logs nothing";
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // The first poll that succeeds does its normal work as well as logging the single "can be read
    // again" line, so the due task isn't put off to a later tick.
    tick();
    EXPECT_EQ(notifier->list().keys(), QStringList{QStringLiteral("R17")});
    EXPECT_EQ(errorLogLines().size(), linesAfterFirst + 1);
    EXPECT_TRUE(errorLogLines().last().contains(QStringLiteral("can be read again")));
    EXPECT_TRUE(notifier->running());
}

TEST_F(NotifierTest, AFilePasswordIsAskedUntilRightOrTheStartEnds)
{
    addTask(17, QStringLiteral("Secret task"), qm::toOleDate(kNow.addSecs(-10)));
    ASSERT_EQ(WriteFilePassword(db, QStringLiteral("letmein")), 0);
    db.Disconnect();

    // Answers are used in the order they are queued: a wrong password, the message about it, then
    // cancel at the second prompt. That makes two frmLogin requests, and the cancel ends the start
    // before any icon is made.
    dialogs->push(QStringLiteral("wrong"));
    dialogs->push(0); // the "wrong password" message
    dialogs->pushCancel();
    EXPECT_FALSE(make().Start());
    EXPECT_EQ(tray.made, 0) << "no icon";
    EXPECT_EQ(notifier->list().count(), 0);
    QStringList kinds;
    for (const auto& r : dialogs->requests())
        kinds << r.kind;
    EXPECT_EQ(kinds.count(QStringLiteral("frmLogin")), 2) << kinds.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(qm::SingleInstance::isRunning(qm::kNotifierLockName));

    // The refused start gave its lock back, so a new notifier can start in the same process and
    // needs only this one answer.
    dialogs->push(QStringLiteral("letmein"));
    ASSERT_TRUE(make().Start());
    tick();
    EXPECT_EQ(notifier->list().keys(), QStringList{QStringLiteral("R17")});
}

TEST_F(NotifierTest, AFileUnreadableAtStartIsCheckedBeforeItsFirstPoll)
{
    addTask(17, QStringLiteral("Secret task"), qm::toOleDate(kNow.addSecs(-10)));
    ASSERT_EQ(WriteFilePassword(db, QStringLiteral("letmein")), 0);
    db.Disconnect();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path(QStringLiteral("qm.mdb")).toUtf8().constData(), &other), SQLITE_OK);
    const QByteArray keySql = "PRAGMA key = '" + qm::dataFilePassword().toUtf8() + "'";
    ASSERT_EQ(sqlite3_exec(other, keySql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // A file that can't be read doesn't stop the start, but the password question is still open.
    // passwordPending() records this, so that the first poll asks before it reads any task.
    ASSERT_TRUE(make().Start());
    EXPECT_TRUE(notifier->form()->passwordPending());
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    bool ended = false;
    QObject::connect(notifier.get(), &Notifier::Ended, [&] { ended = true; });
    // Queued for the prompt that the first poll brings up. Cancelling there ends the running
    // notifier, just as cancelling during the start ends the start.
    dialogs->pushCancel();
    tick();
    EXPECT_EQ(notifier->list().count(), 0) << "no task of a locked file is shown";
    QApplication::processEvents();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(notifier->running());
}

TEST_F(NotifierTest, ShutDownClosesEveryWindowAndChangesNoTask)
{
    addTask(17, QStringLiteral("One"), qm::toOleDate(kNow.addSecs(-10)));
    addTask(18, QStringLiteral("Two"), qm::toOleDate(kNow.addSecs(-20)));
    ASSERT_TRUE(make().Start());
    tick();
    ASSERT_EQ(notifier->list().count(), 2);
    QPointer<Reminder> w17 = window(QStringLiteral("R17"));
    QPointer<Reminder> w18 = window(QStringLiteral("R18"));
    bool ended = false;
    QObject::connect(notifier.get(), &Notifier::Ended, [&] { ended = true; });
    // Goes through the menu item as a user would, so the connection from the action to the
    // shut-down is tested too.
    notifier->form()->mnuPopup()->findChild<QAction*>(QStringLiteral("mnuPopupShutdown"))->trigger();
    QApplication::processEvents();
    // A second round handles events that were posted while the first was running.
    QApplication::processEvents();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(notifier->running());
    EXPECT_FALSE(w17);
    EXPECT_FALSE(w18);
    EXPECT_EQ(tray.calls.last(), QStringLiteral("hide")) << "Remove was called";
    // The close box dismisses a reminder and stores 0, so closing the windows at shut-down must
    // not count as that answer; both due times have to be what they were.
    EXPECT_EQ(qm::fromOleDate(reminderOf(17)), kNow.addSecs(-10));
    EXPECT_EQ(qm::fromOleDate(reminderOf(18)), kNow.addSecs(-20));
    EXPECT_FALSE(qm::SingleInstance::isRunning(qm::kNotifierLockName));
    EXPECT_TRUE(errorLogLines().isEmpty()) << errorLogLines().join(QLatin1Char('\n')).toStdString();
}
