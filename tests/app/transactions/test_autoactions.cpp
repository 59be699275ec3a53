// The automated actions of the schedule page: the list, its commands and the timer's runs, against fakes of
// the valuation services registered under their class identifiers.
#include "schedulefixture.h"

#include "clsinvdep.h"
#include "clsreval.h"
#include "factory.h"
#include "support/frmpopups.h"

#include <QAction>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

namespace qm::transactions::test {
namespace {

// Both fakes append one line per call here, and a test compares the whole list, so a repeated,
// missing or reordered call fails as surely as a wrong argument. It is handed out by reference
// because SetUp and some tests empty it between steps.
QStringList& serviceLog()
{
    static QStringList log;
    return log;
}

// What the fakes answer.
struct FakeScript {
    // Start returns this. With 0 the page reports a finished run; the failure test sets 1 and
    // expects the action to be switched off.
    int status = 0;
    QString error;
    // DisplayInput returns this instead of the status of a run. The settings test sets 6 together
    // with an error text and expects an error box.
    int displayResult = 0;
    std::function<void()> duringStart;
};
// One script serves both fakes. The factory creates the fakes, so a test holds no pointer to them
// and steers them through this shared object. SetUp puts the defaults back, otherwise one test's
// failure would leak into the next.
FakeScript& script()
{
    static FakeScript s;
    return s;
}

// Properties and invokable methods go through the meta-object, so a caller can use them by name
// without knowing this class. That makes their names and argument types part of the contract:
// renaming one here breaks the call at run time, not at compile time. Q_OBJECT in a .cpp file also
// needs the .moc include at the end.
class FakeInvDep : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* DBAccess MEMBER m_db)
    Q_PROPERTY(int ItemsDepreciated MEMBER m_done)
    Q_PROPERTY(int ItemsReducedToZeroValue MEMBER m_zero)
public:
    Q_INVOKABLE int Start(int PropertyID, bool OverrideSettings, int OvrDepType, double OvrDepAmt, bool Quiet, int& ErrRetVal,
                          QString& ErrRetSrc, QString& ErrRetDesc, int PeriodsPerYear)
    {
        // The booleans print as 1 or 0, so property 3, override on, type 2, amount 0.1, quiet, 12
        // periods gives "InvDep.Start(3,1,2,0.1,1,12)". The last placeholder stays empty when
        // DBAccess was set to gDBAccess; otherwise it adds a suffix, and the exact comparison in
        // the tests fails.
        serviceLog() << QStringLiteral("InvDep.Start(%1,%2,%3,%4,%5,%6)%7")
                            .arg(PropertyID)
                            .arg(OverrideSettings)
                            .arg(OvrDepType)
                            .arg(OvrDepAmt)
                            .arg(Quiet)
                            .arg(PeriodsPerYear)
                            .arg(m_db == gDBAccess ? QString() : QStringLiteral(" without the data file"));
        if (script().duringStart)
            script().duringStart();
        ErrRetDesc = script().error;
        // These two counts come back in the finishing message of "Run now": 4 items depreciated, 1
        // reduced to zero value.
        m_done = 4;
        m_zero = 1;
        return script().status;
    }
    // The id tells a new action from a stored one: the tests expect 0 when a new action is opened
    // and the row's AutoTaskID when an existing one is edited.
    Q_INVOKABLE int DisplayInput(int AutoTaskID, int& ErrRetVal, QString& ErrRetSrc, QString& ErrRetDesc)
    {
        serviceLog() << QStringLiteral("InvDep.DisplayInput(%1)").arg(AutoTaskID);
        ErrRetDesc = script().error;
        return script().displayResult;
    }

private:
    QObject* m_db = nullptr;
    int m_done = 0;
    int m_zero = 0;
};

class FakeReval : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* DBAccess MEMBER m_db)
    Q_PROPERTY(int ItemsRevalued MEMBER m_done)
public:
    // The run time is logged in ISO form, so a test can tell a run dated with the stored due date
    // from one dated with the present moment.
    Q_INVOKABLE int Start(int PortfolioID, double CngAmt, const QDateTime& SetRunTime, bool Quiet, int& ErrRetVal, QString& ErrRetSrc,
                          QString& ErrRetDesc)
    {
        serviceLog() << QStringLiteral("Reval.Start(%1,%2,%3,%4)").arg(PortfolioID).arg(CngAmt).arg(SetRunTime.toString(Qt::ISODate)).arg(Quiet);
        ErrRetDesc = script().error;
        m_done = 2;
        return script().status;
    }
    Q_INVOKABLE int DisplayInput(int AutoTaskID, int& ErrRetVal, QString& ErrRetSrc, QString& ErrRetDesc)
    {
        serviceLog() << QStringLiteral("Reval.DisplayInput(%1)").arg(AutoTaskID);
        ErrRetDesc = script().error;
        return script().displayResult;
    }

private:
    QObject* m_db = nullptr;
    int m_done = 0;
};

class AutoActionsTest : public ScheduleWindowTest {
protected:
    // The fakes are registered before the base SetUp and load(), so that anything created from
    // there on already gets them. The recorded calls are cleared last, which keeps those made
    // while loading out of a test's checks.
    void SetUp() override
    {
        serviceLog().clear();
        script() = FakeScript();
        qm::ComponentFactory::registerClass(QStringLiteral("qm_invdep.clsInvDep"), [] { return new FakeInvDep; });
        qm::ComponentFactory::registerClass(QStringLiteral("qm_invdep.clsReval"), [] { return new FakeReval; });
        ScheduleWindowTest::SetUp();
        load();
        calls().clear();
    }
    // The factory is reached through static calls and its registrations outlive this fixture, so
    // the real classes are put back for tests that run later in the same process. This waits until
    // the base TearDown is done.
    void TearDown() override
    {
        ScheduleWindowTest::TearDown();
        qm::ComponentFactory::registerClass(QStringLiteral("qm_invdep.clsInvDep"), [] { return new clsInvDep; });
        qm::ComponentFactory::registerClass(QStringLiteral("qm_invdep.clsReval"), [] { return new clsReval; });
    }

    // For type 1 the parameters reach Start as p5 property, p4 override, p3 depreciation type and
    // p1 or p2 as the amount, so the defaults give Start(3,1,2,0.1,1,12). For type 2, p1 is the
    // change and p2 the portfolio. The frequency is in runs per year, with -1 for a one-off.
    int action(int type, const QDate& next, bool active = true, int frequency = 12, double p1 = 0.1, double p2 = 0, double p3 = 2,
               double p4 = 1, double p5 = 3)
    {
        db.RunCommand(QStringLiteral("INSERT INTO tblAutoTasks (TaskType, Active, Frequency, NextRunDate, Notes, Param1, Param2, Param3, "
                                     "Param4, Param5) VALUES (?, ?, ?, ?, 'weekly check', ?, ?, ?, ?, ?)"),
                      {type, active ? 1 : 0, frequency, qm::toOleDate(next), p1, p2, p3, p4, p5});
        return scalar(QStringLiteral("SELECT MAX(AutoTaskID) FROM tblAutoTasks")).toInt();
    }
    QVariant field(int id, const char* name)
    {
        return scalar(QStringLiteral("SELECT %1 FROM tblAutoTasks WHERE AutoTaskID=?").arg(QLatin1String(name)), {id});
    }
    // A null and a stored 0 both mean that no further run is planned, and both come back as an
    // invalid date.
    QDate nextRun(int id)
    {
        const QVariant v = field(id, "NextRunDate");
        return v.isNull() || v.toDouble() == 0 ? QDate() : qm::oleDateToDate(v.toDouble());
    }
    // Calls the timer's handler directly, so a test need not wait for the real one-minute
    // interval.
    void tick() { page->tmrAutoAction_Timer(); }
    // The row was inserted with plain SQL, so the list has to be reloaded before it can be
    // selected. A failing ASSERT leaves this helper but not the calling test.
    void selectAction(int id)
    {
        page->RefreshDataAutomated();
        page->SetSelectedAutoTaskItem(id);
        ASSERT_EQ(page->GetSelectedAutoAction(), id);
    }
    bool enabled(const char* name) const { return page->findChild<QWidget*>(QLatin1String(name))->isEnabled(); }
};

TEST_F(AutoActionsTest, ADueDepreciationRunsQuietlyOnTheTimer)
{
    EXPECT_EQ(page->tmrAutoAction()->interval(), 60000);
    EXPECT_TRUE(page->tmrAutoAction()->isActive());
    const QDate yesterday = today().addDays(-1);
    const int id = action(1, yesterday);
    const int asked = dialogs->count();
    tick();
    EXPECT_EQ(serviceLog(), QStringList{QStringLiteral("InvDep.Start(3,1,2,0.1,1,12)")});
    // An exact match needs a clock that stands still between the run and this line.
    EXPECT_EQ(qm::fromOleDate(field(id, "LastRunDate").toDouble()), qm::Clock::now());
    // The next run is counted from the stored due date and not from the day of the run: an action
    // due yesterday is next due a month after yesterday.
    EXPECT_EQ(nextRun(id), yesterday.addMonths(1));
    EXPECT_TRUE(calls().contains(QStringLiteral("Inventory:Signal(0)"))) << calls().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(dialogs->count(), asked) << "no box";
    EXPECT_EQ(page->ActionModel()->rowCount(), 1);
    EXPECT_EQ(page->ActionModel()->CellText(0, 2), QLocale().toString(yesterday.addMonths(1), QLocale::ShortFormat));
}

TEST_F(AutoActionsTest, DepreciationTypePicksTheAmountItPasses)
{
    const struct {
        double type;
        const char* expected;
    } cases[] = {{1, "InvDep.Start(0,0,1,0,1,52)"}, {2, "InvDep.Start(0,0,2,0.25,1,52)"}, {3, "InvDep.Start(0,0,3,120,1,52)"}};
    for (const auto& c : cases) {
        serviceLog().clear();
        // The previous case's row goes first, so that the log can hold no call but the one for
        // this type.
        exec("DELETE FROM tblAutoTasks");
        // p1 is 0.25 and p2 is 120. Type 2 passes the first, type 3 the second, and type 1 passes
        // 0 and ignores both.
        action(1, today(), true, 52, 0.25, 120, c.type, 0, 0);
        tick();
        EXPECT_EQ(serviceLog(), QStringList{QLatin1String(c.expected)});
    }
}

TEST_F(AutoActionsTest, AnActionBehindCatchesUpOneRunPerTick)
{
    const int behind = action(1, QDate(2026, 1, 10));
    const int dueToday = action(1, today());
    const int tomorrow = action(1, today().addDays(1));
    const int off = action(1, QDate(2026, 1, 1), false);
    const int oneOff = action(1, today().addDays(-2), true, -1);
    for (int i = 0; i < 4; ++i)
        tick();
    EXPECT_EQ(nextRun(behind), QDate(2026, 4, 10));
    // The action that is behind runs three times, 10 January to February, March and then April,
    // where it stops because that date is still ahead. The one due today and the one-off run once
    // each. Five runs in four ticks also show that one tick can serve several due actions.
    EXPECT_EQ(serviceLog().size(), 3 + 1 + 1) << serviceLog().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(nextRun(dueToday), today().addMonths(1));
    EXPECT_EQ(nextRun(tomorrow), today().addDays(1));
    EXPECT_EQ(nextRun(off), QDate(2026, 1, 1));
    EXPECT_FALSE(nextRun(oneOff).isValid()) << "a one-off keeps no next run";
    EXPECT_TRUE(field(off, "LastRunDate").isNull());
}

TEST_F(AutoActionsTest, RunNowAsksFirstRunsAnUntickedActionAndSaysHowItWent)
{
    const int id = action(1, today().addDays(5), false);
    selectAction(id);
    // The answer 7 leaves the log empty; the answer 6 further down lets the run go ahead.
    dialogs->push(7);
    page->cmdStart_Click();
    EXPECT_TRUE(serviceLog().isEmpty());
    EXPECT_EQ(dialogs->last().text,
              QStringLiteral("You will not be able to undo this action.\r\n\r\nAre you sure you want to run this task now?"));

    selectAction(id);
    dialogs->push(6);
    page->cmdStart_Click();
    // The fifth argument is 0 here and 1 on the timer: a run started by hand is not quiet. The
    // unticked action runs all the same.
    EXPECT_EQ(serviceLog(), QStringList{QStringLiteral("InvDep.Start(3,1,2,0.1,0,12)")});
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Finished!"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Processing complete. A total of 4 items were depreciated with 1 being reduced to zero value."));
    // Running early does not pull the schedule forward. The month is added to the stored date,
    // five days from now.
    EXPECT_EQ(nextRun(id), today().addDays(5).addMonths(1));
}

TEST_F(AutoActionsTest, RevaluationIsDatedWithTheStoredNextRun)
{
    const QDate due(2026, 3, 1);
    const int id = action(2, due, true, 12, 0.05, 4);
    tick();
    // The run is dated midnight of 1 March, the stored due date, even when the tick comes later.
    EXPECT_EQ(serviceLog(),
              QStringList{QStringLiteral("Reval.Start(4,0.05,%1,1)").arg(QDateTime(due, QTime(0, 0)).toString(Qt::ISODate))});
    EXPECT_EQ(nextRun(id), QDate(2026, 4, 1));
    EXPECT_TRUE(calls().contains(QStringLiteral("Properties and Assets:Signal(0)")));
}

TEST_F(AutoActionsTest, AFailedRunSwitchesTheActionOffAndTicksNeverNest)
{
    const int id = action(1, today().addDays(-1));
    script().status = 1;
    script().error = QStringLiteral("no stock");
    int ticksDuringBox = 0;
    const int before = dialogs->count();
    // The handler ticks while the failure box is still open. If that inner tick ran the action
    // again, it would fail again and open another box, and the counters below would pass 1.
    dialogs->setHandler([&](const qm::DialogRequest& r) {
        if (r.title == QLatin1String("Could not run automated task")) {
            // The timer keeps firing under the box: those ticks run nothing and open nothing.
            tick();
            ++ticksDuringBox;
        }
        return qm::DialogAnswer{QVariant(0), false};
    });
    tick();
    EXPECT_EQ(ticksDuringBox, 1);
    EXPECT_EQ(serviceLog().size(), 1);
    // Boxes from before the failing tick are cut off, so the two left are the error itself and the
    // notice of deactivation, in that order.
    const QList<qm::DialogRequest> asked = dialogs->requests().mid(before);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].title, QStringLiteral("Error"));
    EXPECT_EQ(asked[0].text, QStringLiteral("There was a problem completing this operation. The error was : \r\n\r\nno stock"));
    EXPECT_EQ(asked[1].title, QStringLiteral("Could not run automated task"));
    EXPECT_TRUE(asked[1].text.endsWith(QStringLiteral("The task has been deactivated and will no longer run until manually reinstated.")));
    EXPECT_EQ(field(id, "Active").toInt(), 0);
    // A failed run leaves the due date alone, so the action is due again as soon as somebody
    // reinstates it.
    EXPECT_EQ(nextRun(id), today().addDays(-1));

    script().status = 0;
    tick();
    EXPECT_EQ(serviceLog().size(), 1) << "switched off";

    // A failed "Run now" switches off too, even though its row stays in the list.
    exec("UPDATE tblAutoTasks SET Active=1");
    selectAction(id);
    script().status = 1;
    // Removing the handler lets the queued answer 6 reach the "Run now" question.
    dialogs->setHandler({});
    dialogs->push(6);
    page->cmdStart_Click();
    script().status = 0;
    // The service would succeed now and the date is still past, so an action left active would
    // make a third call.
    tick();
    EXPECT_EQ(serviceLog().size(), 2);
    EXPECT_EQ(field(id, "Active").toInt(), 0);
}

TEST_F(AutoActionsTest, SettingsDialogsOpenByKindAndReloadOnSuccess)
{
    page->OpenAutoItemEdit(0, 2);
    EXPECT_EQ(serviceLog(), QStringList{QStringLiteral("Reval.DisplayInput(0)")});
    const int id = action(1, today());
    page->RefreshDataAutomated();
    serviceLog().clear();
    // Kind 2 is asked for, but the stored row is of type 1, so the depreciation settings open.
    page->OpenAutoItemEdit(id, 2);
    EXPECT_EQ(serviceLog(), QStringList{QStringLiteral("InvDep.DisplayInput(%1)").arg(id)}) << "the row's kind wins";
    EXPECT_EQ(page->ActionModel()->rowCount(), 1);

    script().displayResult = 6;
    script().error = QStringLiteral("locked");
    page->OpenAutoItemEdit(0, 1);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Error"));
    EXPECT_TRUE(dialogs->last().text.endsWith(QStringLiteral("locked")));

    // After a reload nothing is selected until a row is clicked.
    selectAction(id);
    EXPECT_TRUE(enabled("cmdStart"));
    page->RefreshDataAutomated();
    EXPECT_EQ(page->GetSelectedAutoAction(), 0);
    for (const char* name : {"cmdEditAutomated", "cmdDeleteAction", "cmdStart"})
        EXPECT_FALSE(enabled(name)) << name;
    page->lstAutomated_ItemClick(0);
    EXPECT_TRUE(enabled("cmdEditAutomated"));
}

TEST_F(AutoActionsTest, DeleteAsksAndTheTickWritesActiveAtOnce)
{
    const int id = action(2, today().addDays(3));
    selectAction(id);
    dialogs->push(7);
    page->cmdDeleteAction_Click();
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Confirm delete"));
    EXPECT_EQ(dialogs->last().defaultAnswer.toInt(), 7);
    EXPECT_EQ(field(id, "AutoTaskID").toInt(), id);

    AutoTaskListModel* model = page->ActionModel();
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->CellText(0, 0), QStringLiteral("Adjust current value of assets"));
    EXPECT_EQ(model->CellText(0, 1), QStringLiteral("Monthly"));
    EXPECT_EQ(model->CellText(0, 4), QStringLiteral("weekly check"));
    EXPECT_EQ(model->CellText(0, 5), QStringLiteral("2"));
    // Unticking the box goes through the model's setData and is stored at once, without a save
    // step. The row stays in the list, as the selection just below needs it.
    EXPECT_TRUE(model->setData(model->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(field(id, "Active").toInt(), 0);

    selectAction(id);
    dialogs->push(6);
    page->cmdDeleteAction_Click();
    EXPECT_TRUE(field(id, "AutoTaskID").isNull());
    EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(AutoActionsTest, TheToolbarShowsTheActionsAndTheMenuOpensANewRevaluation)
{
    window->MenuAction(QStringLiteral("mnuViewSchedule"))->trigger();
    QToolButton* actions = nullptr;
    // The view buttons share one object name, so the wanted one is found by its caption, whose
    // spaces must match exactly.
    for (auto* b : page->findChildren<QToolButton*>(QStringLiteral("tabViewSelector_Button")))
        if (b->text() == QLatin1String(" Automated Actions  "))
            actions = b;
    ASSERT_NE(actions, nullptr);
    actions->click();
    EXPECT_EQ(page->CurrentView(), QStringLiteral("ACTIONS"));
    EXPECT_TRUE(page->lstAutomated()->isVisible());
    EXPECT_FALSE(page->lstSchedule()->isVisible());
    qm::shell::frmPopups::instance()->Item(QStringLiteral("mnuAutoActionUpdatePropVal"))->trigger();
    EXPECT_EQ(serviceLog(), QStringList{QStringLiteral("Reval.DisplayInput(0)")});
}

} // namespace
} // namespace qm::transactions::test

#include "test_autoactions.moc"
