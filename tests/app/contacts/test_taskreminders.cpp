// Task reminders through the real task page in the loaded main window: the minute timer, one reminder window
// per due task with each answer saved before the next, what is never due, the pause the wizards ask for, the
// re-entry guard, a task open in the input panel, and the tray notifier's lock.
#include "contactsfixture.h"
#include "../transactions/killharness.h"

#include "clock.h"
#include "dialogseam.h"
#include "errorlog.h"
#include "oledate.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QTreeView>

namespace qm::contacts::test {
namespace {

// Fixed "now" for the tests: 14 March 2026, 10:15. Most reminders below are offsets from it, so
// what is due never depends on the day or hour the suite runs.
const QDateTime kNow(QDate(2026, 3, 14), QTime(10, 15));

// Fixture for the reminder tests. Rows go straight into tblTasks, a pass is started by a tick or
// by RunReminderPass, and the outcome is checked in three places: the dialogs that were asked for,
// the stored reminder and the page's list.
class TaskRemindersTest : public ContactsTest {
protected:
    QString startSection() const override { return QStringLiteral("Tasks"); }
    // The base set-up runs first and the clock is pinned after it, so each test body starts at
    // kNow. Tests that need a later time move the clock themselves.
    void SetUp() override
    {
        ContactsTest::SetUp();
        setNow(kNow);
    }
    // Writes the row through db, not through the page, so a list already loaded does not have it
    // until the page refreshes. The kind of reminder value matters: an empty QVariant stores null,
    // 0.0 stores zero and a QDateTime stores a moment. The result is used as the new TaskID.
    int addTask(const QString& description, const QVariant& reminder, int status = 1)
    {
        return db.AddRecord({QStringLiteral("Description"), QStringLiteral("Status"), QStringLiteral("Completed"), QStringLiteral("Priority"),
                             QStringLiteral("ReminderDateTime")},
                            {description, status, 0, 2, reminder}, QStringLiteral("tblTasks"), QStringLiteral("TaskID"));
    }
    QVariant reminderOf(int id) { return firstRow(QStringLiteral("SELECT ReminderDateTime FROM tblTasks WHERE TaskID=?"), {id}).value(0); }
    // Null and 0 both come back as an invalid QDateTime. Only exactly 0 is treated as unset:
    // moments before the calendar's day zero are negative numbers and are still converted.
    QDateTime reminderTimeOf(int id)
    {
        const double v = reminderOf(id).toDouble();
        return v == 0 ? QDateTime() : qm::fromOleDate(v);
    }
    // Gives each reminder window as "title|text", in the order asked, leaving out other dialogs.
    // The list is built from everything recorded so far in the test, so the sizes checked after a
    // second or third pass are running totals.
    QStringList reminderRequests() const
    {
        QStringList texts;
        for (const auto& r : dialogs->requests())
            if (r.kind == QLatin1String("frmMessageReminder"))
                texts << r.title + QLatin1Char('|') + r.text;
        return texts;
    }
    // Looked up by object name under the main window. Renaming the timer makes this return null,
    // and tick() would then have nothing to call.
    QTimer* timer() const { return window->findChild<QTimer*>(QStringLiteral("tmrReminder")); }
    // A tick of the minute timer, as the event loop delivers it.
    void tick() { QMetaObject::invokeMethod(timer(), "timeout", Qt::DirectConnection); }
    // Finds a control of the task page by object name and type. A wrong name or type gives null,
    // which the callers use without checking.
    template <typename T> T* tctl(const QString& name) const { return tasks->findChild<T*>(name); }
};

TEST_F(TaskRemindersTest, TheTimerRunsOnTheHiddenPageAndMarksItStale)
{
    show(QStringLiteral("Contacts"));
    ASSERT_TRUE(tasks->isHidden());
    QTimer* t = timer();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->parent(), static_cast<QObject*>(window.get())) << "the window's timer, running before the page is built";
    EXPECT_EQ(tasks->ReminderTimer(), t);
    EXPECT_EQ(t->interval(), 60000);
    EXPECT_TRUE(t->isActive());
    const int id = addTask(QStringLiteral("Gas safety check"), kNow.addSecs(-60));
    // Activating after the row is added leaves the page fresh, so the stale mark seen after the
    // tick can only come from the tick.
    tasks->Form_Activate();
    ASSERT_FALSE(tasks->IsStale());
    tick();
    EXPECT_EQ(reminderRequests().size(), 1);
    // No handler is set here, so the window takes its default answer, and that is stored as 0, the
    // same as Dismiss.
    EXPECT_EQ(reminderOf(id).toDouble(), 0.0);
    EXPECT_TRUE(tasks->IsStale()) << "a hidden page reloads when it is next shown";
}

TEST_F(TaskRemindersTest, EachDueTaskIsRemindedOnceAndEachAnswerIsSavedBeforeTheNext)
{
    const QDateTime first = kNow.addSecs(-3600);
    // Due at exactly the current time, the edge of the rule: a reminder equal to now counts as
    // due.
    const QDateTime second = kNow;
    const int a = addTask(QStringLiteral("Renew landlord insurance"), first);
    const int b = addTask(QString(), second);
    // Loads both rows into the list before the pass, so the later check on the model tests an
    // updated row.
    tasks->SignalRefreshRequired(true);
    ASSERT_EQ(tasks->Model()->rowCount(), 2);

    QVariant firstAnswerInFile;
    int asked = 0;
    dialogs->setHandler([&](const qm::DialogRequest& r) {
        if (r.kind != QLatin1String("frmMessageReminder"))
            return qm::DialogAnswer{r.defaultAnswer};
        if (++asked == 2) {
            // A separate reader opens the data file while the second window is still waiting. It
            // sees only what has been committed, so an answer held back until the end of the pass
            // would show up here as the old time.
            clsADOAccess reader;
            qm::test::attachDataFile(reader, folder());
            reader.RunCommand(QStringLiteral("SELECT ReminderDateTime FROM tblTasks WHERE TaskID=?"), {a});
            firstAnswerInFile = reader.RecordSet()->Fields(0);
            // The second window is answered an hour later: tomorrow counts from the answer.
            setNow(kNow.addSecs(3600));
            // Answer 1 is remind me tomorrow, answer 0 is Dismiss.
            return qm::DialogAnswer{1};
        }
        return qm::DialogAnswer{0};
    });
    tasks->RunReminderPass();
    // The second task has no description, so its entry ends at the bar: an empty text still gets
    // its window.
    EXPECT_EQ(reminderRequests(), (QStringList{QStringLiteral("Reminder - ") + qm::GeneralDateTime(first) +
                                                   QStringLiteral("|Renew landlord insurance"),
                                               QStringLiteral("Reminder - ") + qm::GeneralDateTime(second) + QLatin1Char('|')}));
    EXPECT_EQ(firstAnswerInFile.toDouble(), 0.0) << "Dismiss was written before the second window";
    EXPECT_EQ(reminderOf(a).toDouble(), 0.0);
    // The clock was moved to 11:15 during the window, so the new reminder is 15 March 11:15, not
    // 10:15, which a time taken at the start of the pass would give.
    EXPECT_EQ(reminderTimeOf(b), kNow.addSecs(3600).addDays(1));
    const int row = tasks->Model()->RowOfTask(b);
    ASSERT_GE(row, 0);
    EXPECT_EQ(tasks->Model()->row(row).reminder(), kNow.addSecs(3600).addDays(1)) << "the list shows the new value";
    EXPECT_EQ(db.CurrentRecordset(), 0) << "the caller's slot is given back";

    // Dismissed is gone; tomorrow's comes back in the first pass after its time.
    dialogs->setHandler({});
    // 15 March 11:14, one minute early: the count stays at 2. At 11:15 the third window comes, and
    // its queued answer 1 moves the reminder on to 16 March 11:15.
    setNow(kNow.addSecs(3600).addDays(1).addSecs(-60));
    tasks->RunReminderPass();
    EXPECT_EQ(reminderRequests().size(), 2);
    setNow(kNow.addSecs(3600).addDays(1));
    dialogs->push(1);
    tasks->RunReminderPass();
    EXPECT_EQ(reminderRequests().size(), 3);
    EXPECT_EQ(reminderTimeOf(b), kNow.addSecs(3600).addDays(2));
}

TEST_F(TaskRemindersTest, UnsetRemindersAreNeverDueAndACompletedStatusKeepsItsReminder)
{
    addTask(QStringLiteral("No reminder"), QVariant());
    addTask(QStringLiteral("Zero reminder"), 0.0);
    addTask(QStringLiteral("Later"), kNow.addDays(1));
    // Due at 11:15, so it is silent in the first pass and due in the second.
    const int done = addTask(QStringLiteral("Chase deposit"), kNow.addSecs(3600));
    tctl<QCheckBox>(QStringLiteral("chkIncludeCompleted"))->click();
    tasks->SignalRefreshRequired(true);

    // Completed through the status list, not by ticking its row.
    tasks->SetSelectedTask(done);
    auto* status = tctl<QComboBox>(QStringLiteral("cmbInputStatus"));
    status->setCurrentIndex(status->findText(QStringLiteral("Completed")));
    tasks->cmdUpdate_Click();
    // Confirms that the new status really reached the file as 6. Otherwise the reminder shown
    // later would prove nothing about completed tasks.
    ASSERT_EQ(firstRow(QStringLiteral("SELECT Status FROM tblTasks WHERE TaskID=?"), {done}).value(0).toInt(), 6);

    tasks->RunReminderPass();
    EXPECT_TRUE(reminderRequests().isEmpty());
    // Now 12:15. The 11:15 reminder is due despite the completed status, while the null, the zero
    // and the one for tomorrow stay silent.
    setNow(kNow.addSecs(7200));
    tasks->RunReminderPass();
    EXPECT_EQ(reminderRequests(), QStringList{QStringLiteral("Reminder - ") + qm::GeneralDateTime(kNow.addSecs(3600)) +
                                              QStringLiteral("|Chase deposit")});
}

TEST_F(TaskRemindersTest, RemindersEitherSideOfZeroAreDueEarliestFirstAndNothingElseIs)
{
    // Added out of order: the windows come earliest first, whatever the order in the file.
    const struct {
        // The type held by reminder also selects the check made after the pass: null must stay
        // null, a double must stay 0, and a date that is not due must be unchanged. The 1850 case
        // is stored as a negative number, so a due test that asked for values above zero would
        // miss it.
        const char* description;
        QVariant reminder;
        bool due;
    } cases[] = {
        {"A minute ago", kNow.addSecs(-60), true},
        {"Unset", QVariant(), false},
        {"Exactly now", kNow, true},
        {"An hour ago", kNow.addSecs(-3600), true},
        {"Answered long ago", 0.0, false},
        {"A second from now", kNow.addSecs(1), false},
        {"Before the calendar's day zero", QDateTime(QDate(1850, 6, 1), QTime(9, 0)), true},
        {"Next year", kNow.addYears(1), false},
    };
    QMap<QString, int> ids;
    for (const auto& c : cases)
        ids[QString::fromLatin1(c.description)] = addTask(QString::fromLatin1(c.description), c.reminder);
    // Leaving and returning makes Tasks the shown page, so this tick runs with the list visible,
    // unlike the hidden page in the first test.
    show(QStringLiteral("Contacts"));
    show(QStringLiteral("Tasks"));

    tick();
    QStringList asked;
    // Keeps everything after the first bar, which is the description. The title with its date is
    // not compared here.
    for (const QString& r : reminderRequests())
        asked << r.section(QLatin1Char('|'), 1);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Before the calendar's day zero"), QStringLiteral("An hour ago"), QStringLiteral("A minute ago"),
                                  QStringLiteral("Exactly now")}));
    for (const auto& c : cases) {
        const int id = ids[QString::fromLatin1(c.description)];
        if (c.due)
            EXPECT_EQ(reminderOf(id).toDouble(), 0.0) << c.description << " was dismissed";
        else if (c.reminder.isNull())
            EXPECT_TRUE(reminderOf(id).isNull()) << c.description;
        else if (c.reminder.typeId() == QMetaType::Double)
            EXPECT_EQ(reminderOf(id).toDouble(), 0.0) << c.description;
        else
            EXPECT_EQ(reminderTimeOf(id), c.reminder.toDateTime()) << c.description << " kept its reminder";
    }
    // The shown list follows the answers.
    for (const auto& c : cases) {
        const int row = tasks->Model()->RowOfTask(ids[QString::fromLatin1(c.description)]);
        ASSERT_GE(row, 0) << c.description;
        // Only "A second from now" and "Next year" should still show a reminder. Due ones were
        // dismissed, and null and zero both show as none.
        EXPECT_EQ(tasks->Model()->row(row).reminder().isValid(), !c.due && c.reminder.typeId() == QMetaType::QDateTime)
            << c.description;
    }
}

TEST_F(TaskRemindersTest, AKillDuringAPassKeepsTheAnswersAlreadySaved)
{
    // The earlier of the two, so it is asked and saved first. The kill is tied to the second
    // task's row, which places it after one finished answer.
    const int first = addTask(QStringLiteral("Renew gas certificate"), kNow.addSecs(-7200));
    const int second = addTask(QStringLiteral("Collect keys"), kNow.addSecs(-60));
    show(QStringLiteral("Contacts"));
    show(QStringLiteral("Tasks"));
    // Chooses tomorrow for each reminder, so a saved answer (15 March 10:15) differs from both the
    // old time and a dismissal.
    dialogs->setHandler([](const qm::DialogRequest& r) {
        return qm::DialogAnswer{r.kind == QLatin1String("frmMessageReminder") ? QVariant(1) : r.defaultAnswer};
    });
    // The program dies while the second answer is being written, as a power cut or kill -9 would end it.
    ASSERT_TRUE(qm::transactions::test::KilledBetweenWrites(
        db, QStringLiteral("AFTER UPDATE ON tblTasks WHEN new.TaskID=%1").arg(second), [this] { tick(); }));

    // The data file opened again: the first answer is there, the second never happened.
    clsADOAccess reader;
    qm::test::attachDataFile(reader, folder());
    ASSERT_EQ(reader.RunCommand(QStringLiteral("PRAGMA integrity_check")), 0);
    EXPECT_EQ(reader.RecordSet()->Fields(0).toString(), QStringLiteral("ok"));
    ASSERT_EQ(reader.RunCommand(QStringLiteral("SELECT ReminderDateTime FROM tblTasks WHERE TaskID=?"), {first}), 0);
    EXPECT_EQ(qm::fromOleDate(reader.RecordSet()->Fields(0).toDouble()), kNow.addDays(1)) << "remind me tomorrow was saved";
    ASSERT_EQ(reader.RunCommand(QStringLiteral("SELECT ReminderDateTime FROM tblTasks WHERE TaskID=?"), {second}), 0);
    EXPECT_EQ(qm::fromOleDate(reader.RecordSet()->Fields(0).toDouble()), kNow.addSecs(-60));
    // Closes this connection before the next tick writes to the same file.
    reader.Disconnect();

    // The next minute asks again only for the task whose answer was lost.
    dialogs->setHandler({});
    tick();
    // One entry only: the windows of the killed run are not in this list, and the first task is
    // now due tomorrow.
    EXPECT_EQ(reminderRequests(), (QStringList{QStringLiteral("Reminder - ") + qm::GeneralDateTime(kNow.addSecs(-60)) +
                                               QStringLiteral("|Collect keys")}));
    EXPECT_EQ(reminderOf(second).toDouble(), 0.0);
    EXPECT_EQ(reminderTimeOf(first), kNow.addDays(1));
}

TEST_F(TaskRemindersTest, TheWizardsPauseTheTimerByName)
{
    addTask(QStringLiteral("Inspect loft"), kNow.addSecs(-60));
    QObject* page = window->UserForms().Find(QStringLiteral("Tasks"));
    ASSERT_TRUE(page);
    // The call goes by method name, so the compiler cannot catch a rename. invokeMethod returns
    // false if TimerEnabled is no longer callable with a bool, and the assertion reports it.
    ASSERT_TRUE(QMetaObject::invokeMethod(page, "TimerEnabled", Q_ARG(bool, false)));
    EXPECT_FALSE(timer()->isActive());
    // tick() raises the timeout even on a stopped timer. The pause must therefore hold in the pass
    // itself, which covers a timeout already on its way when the timer stops.
    tick();
    EXPECT_TRUE(reminderRequests().isEmpty());
    ASSERT_TRUE(QMetaObject::invokeMethod(page, "TimerEnabled", Q_ARG(bool, true)));
    EXPECT_TRUE(timer()->isActive());
    EXPECT_EQ(timer()->interval(), 60000);
    tick();
    EXPECT_EQ(reminderRequests().size(), 1);
}

TEST_F(TaskRemindersTest, ATickWhileAReminderIsOpenRunsNoSecondPass)
{
    addTask(QStringLiteral("Boiler service"), kNow.addSecs(-60));
    int asked = 0;
    dialogs->setHandler([&](const qm::DialogRequest& r) {
        // The nested tick comes before the first answer is saved, so the task is still due and an
        // unguarded pass would ask again. Ticking only on the first call also keeps a failure from
        // recursing without end.
        if (r.kind == QLatin1String("frmMessageReminder") && ++asked == 1)
            tick(); // the window's own event loop delivers the next minute
        return qm::DialogAnswer{1};
    });
    tick();
    EXPECT_EQ(asked, 1);
}

TEST_F(TaskRemindersTest, ATaskOpenInThePanelKeepsItsUnsavedEdits)
{
    const int open = addTask(QStringLiteral("Paint hallway"), QVariant());
    // A different task from the one in the panel, so the pass has to update the list without
    // reloading the panel.
    const int due = addTask(QStringLiteral("Pay ground rent"), kNow.addSecs(-60));
    tasks->SignalRefreshRequired(true);
    tasks->SetSelectedTask(open);
    auto* description = tctl<QLineEdit>(QStringLiteral("txtInputDescription"));
    // Typed but not saved: the file still says "Paint hallway" while the pass runs.
    description->setText(QStringLiteral("Paint hallway and stairs"));
    ASSERT_EQ(tasks->CurrentTask(), open);

    tasks->RunReminderPass();
    ASSERT_EQ(reminderRequests().size(), 1);
    EXPECT_EQ(description->text(), QStringLiteral("Paint hallway and stairs"));
    EXPECT_EQ(tasks->CurrentTask(), open);
    EXPECT_FALSE(tasks->InputCovered());
    // Update visible and Enter hidden means the panel is still editing an existing task and has
    // not gone back to adding a new one.
    EXPECT_FALSE(tctl<QWidget>(QStringLiteral("cmdUpdate"))->isHidden());
    EXPECT_TRUE(tctl<QWidget>(QStringLiteral("cmdEnter"))->isHidden());
    const int row = tasks->Model()->RowOfTask(due);
    ASSERT_GE(row, 0);
    EXPECT_FALSE(tasks->Model()->row(row).reminder().isValid()) << "the list shows the dismissed reminder gone";

    // Saving afterwards must still write to the task that was open, which shows that the pass
    // moved neither the selection nor the text.
    tasks->cmdUpdate_Click();
    EXPECT_EQ(firstRow(QStringLiteral("SELECT Description FROM tblTasks WHERE TaskID=?"), {open}).value(0).toString(),
              QStringLiteral("Paint hallway and stairs"));
}

TEST_F(TaskRemindersTest, AFailingQueryIsLoggedAndTheTimerKeepsRunning)
{
    addTask(QStringLiteral("Check meters"), kNow.addSecs(-60));
    // With the table renamed, the reminder query fails. The task is already due, so the silence
    // that follows comes from the failure and not from an empty result.
    ASSERT_EQ(db.RunCommand(QStringLiteral("ALTER TABLE tblTasks RENAME TO tblTasksAway")), 0);
    tick();
    EXPECT_TRUE(reminderRequests().isEmpty());
    EXPECT_TRUE(timer()->isActive());
    EXPECT_TRUE(errorLogLines().join(QLatin1Char('\n')).contains(QStringLiteral("the due reminders could not be read")));
}

TEST_F(TaskRemindersTest, TheNotifiersLockSilencesThePage)
{
    const int id = addTask(QStringLiteral("Renew licence"), kNow.addSecs(-60));
    QProcess notifier;
    // Starts a helper program, its path set by the build, that takes the notifier's lock from
    // another process.
    notifier.start(QStringLiteral(QM_NOTIFIER_LOCK_HOLDER), {});
    ASSERT_TRUE(notifier.waitForStarted());
    ASSERT_TRUE(notifier.waitForReadyRead(10000));
    // The helper prints "held" once it has the lock. Checking before that would race with its
    // start-up.
    ASSERT_EQ(notifier.readAllStandardOutput().trimmed(), QByteArray("held"));
    EXPECT_TRUE(tasks->IsNotifierRunning());
    tick();
    EXPECT_TRUE(reminderRequests().isEmpty());
    EXPECT_EQ(reminderTimeOf(id), kNow.addSecs(-60)) << "no change while the notifier shows the reminders";
    // Killed without a chance to tidy up, so the lock has to be free once its owner is dead, and
    // the waiting reminder then appears on the next tick.
    notifier.kill();
    notifier.waitForFinished();
    EXPECT_FALSE(tasks->IsNotifierRunning());
    tick();
    EXPECT_EQ(reminderRequests().size(), 1);
}

TEST_F(TaskRemindersTest, AProcessNamedLikeTheNotifierDoesNotSilenceTheReminders)
{
    const QString fake = folder() + QStringLiteral("/qmnotify.exe");
    // Runs the system's sleep program under the notifier's file name. It is a live process that
    // holds no lock, so IsNotifierRunning must not go by process name.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), fake));
    QProcess p;
    p.start(fake, {QStringLiteral("30")});
    ASSERT_TRUE(p.waitForStarted());
    addTask(QStringLiteral("Smoke alarms"), kNow.addSecs(-60));
    EXPECT_FALSE(tasks->IsNotifierRunning());
    tasks->RunReminderPass();
    EXPECT_EQ(reminderRequests().size(), 1);
    // Ends the sleeper and waits for it, so it does not outlive the test that owns its folder.
    p.kill();
    p.waitForFinished();
}

} // namespace
} // namespace qm::contacts::test
