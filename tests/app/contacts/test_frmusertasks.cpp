// The task page through its real forms: controls and links, entering and completing tasks, the reminder
// rule, the operations the asset register calls, the filters, searches and sorting, the calendar view and
// printing.
#include "contactsfixture.h"

#include "clock.h"
#include "controls/vbuflattextbutton.h"
#include "factory.h"
#include "oledate.h"
#include "support/frmpopups.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QtTest/QTest>

namespace qm::contacts::test {
namespace {

// Registers a calendar that records the query and values it is handed, then works the task page
// and its side bar at the fixed time kNow. Tasks are either written straight into tblTasks by
// addTask, which needs reshow() before the page lists them, or entered through the input panel
// that newTask opens. Results are read from the tables, the list model, the control texts and the
// recorded dialogs. Answers are queued ahead of the action that asks, with 6 for Yes and 7 for No.
QM_REGISTER_COMPONENT("TaskCalGrid.usrTaskCalGrid", RecordingCalendar)

const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 30));

// Starts on the Tasks section with the clock at kNow, so due dates and reminders can be written as
// offsets from that constant and do not depend on the day of the run.
class TasksTest : public ContactsTest {
protected:
    QString startSection() const override { return QStringLiteral("Tasks"); }
    void SetUp() override
    {
        ContactsTest::SetUp();
        setNow(kNow);
    }
    // An invalid due date is stored as 0.0, which stands for undated. The defaults give an open
    // task with status 1 and no project; a completed one needs both status 6 and completed 100.
    // The row goes in behind the page's back.
    int addTask(const QString& description, const QDateTime& due, int status = 1, int project = 0, int completed = 0)
    {
        return db.AddRecord({QStringLiteral("Description"), QStringLiteral("DueDateTime"), QStringLiteral("Status"), QStringLiteral("ProjectID"),
                             QStringLiteral("Completed"), QStringLiteral("Priority")},
                            {description, due.isValid() ? QVariant(due) : QVariant(0.0), status, project, completed, 2},
                            QStringLiteral("tblTasks"), QStringLiteral("TaskID"));
    }
    // Gives the descriptions in the order of the model, so comparing with a whole list checks
    // filtering and sorting together.
    QStringList listed() const
    {
        QStringList names;
        for (int r = 0; r < tasks->Model()->rowCount(); ++r)
            names << tasks->Model()->row(r).description;
        return names;
    }
    // Gives null unless a child of the page has both this name and this type.
    template <typename T> T* tctl(const QString& name) const { return tasks->findChild<T*>(name); }
    // Activation reloads the list when a refresh is marked, so the mark comes first.
    void reshow()
    {
        tasks->SignalRefreshRequired(false);
        tasks->Form_Activate();
    }
    QDateTimeEdit* reminder() const { return tctl<QDateTimeEdit>(QStringLiteral("dtReminderPicker")); }
    // The link opens the panel for a new task and must run before the text is set. Nothing is
    // stored until cmdEnter_Click.
    void newTask(const QString& description)
    {
        tasksBar->lblSideBarActions_Click(0);
        tctl<QLineEdit>(QStringLiteral("txtInputDescription"))->setText(description);
    }
};

TEST_F(TasksTest, ViewMenuShowsThePageWithEveryNamedControlAndLink)
{
    window->SetUserForm(QStringLiteral("Home"));
    window->MenuAction(QStringLiteral("mnuViewTasks"))->trigger();
    EXPECT_EQ(window->GetActiveUserForm(), QStringLiteral("Tasks"));
    EXPECT_EQ(window->GetActiveNavBarForm(), QStringLiteral("Tasks"));
    for (const char* n : {"lblPageTitle", "toolViewSelector", "fraDateFilter", "chkAutoUpdate", "cmdRefresh", "chkIncludeCompleted",
                          "chkIncludeDeferred", "cmbFilterDateWindowPast", "cmbFilterDateWindowFuture", "txtFilterDateWindowPast",
                          "txtFilterDateWindowFuture", "lblProject", "cmbFilterProject", "lstTasks", "TaskCalGrid", "fraInputHolder",
                          "fraInputObscurer", "tabInputSelection", "cmdEnter", "cmdUpdate", "cmdCancel", "txtInputDescription",
                          "txtInputComplete", "CompleteUpDown", "txtInputDueDate", "cmbInputProperty", "cmbInputStatus", "cmbProject",
                          "cmdColour", "shpTaskColour", "cmbInputPriority", "dtReminderPicker", "txtInputStartDate", "txtInputDuration",
                          "DurationUpDown", "cmbDurationQualifier", "txtInputEstmatedCost", "txtInputActualCost", "cmbInputCurrency",
                          "chkMilestone", "cmbInputContactID", "dtContractorDateTime", "txtInputContractorContact",
                          "txtInputContractorAccess", "txtInputJobRef", "txtInputTaskID", "txtInputNotes", "lblRequiredField"})
        EXPECT_TRUE(tasks->findChild<QWidget*>(QLatin1String(n))) << n;
    // These names are each shared by three controls, so the number found is checked; a search for
    // one child would hide a missing one.
    for (const char* array : {"cmbQuoteID", "txtInputQuoteValue", "txtQuoteComment"})
        EXPECT_EQ(tasks->findChildren<QWidget*>(QLatin1String(array)).size(), 3) << array;
    EXPECT_EQ(tasksBar->lblSideBarActions().size(), 7);
    EXPECT_TRUE(tasksBar->findChild<QLineEdit*>(QStringLiteral("txtSearchRef")));
    EXPECT_TRUE(tasksBar->findChild<QLineEdit*>(QStringLiteral("txtSearchText")));

    const int id = addTask(QStringLiteral("Paint fence"), kNow.addDays(3));
    // The view buttons share one object name, so the loop presses them in turn and may end in any
    // view. The task view is restored right after it.
    for (QToolButton* b : tasks->findChildren<QToolButton*>(QStringLiteral("toolViewSelector_Button")))
        b->click();
    tasks->SetView(QStringLiteral("TASK"));
    // The links run one after another with a single task stored; that task must still be listed at
    // the end, whatever the links did to filters and searches.
    for (int i = 0; i <= 6; ++i)
        tasksBar->lblSideBarActions_Click(i);
    for (int i = 1; i <= 2; ++i)
        tasksBar->lblSideBarViewActions_Click(i);
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Paint fence")});
    auto* popups = qm::shell::frmPopups::instance();
    for (const char* entry : {"mnuTaskGridRemoveReminder", "mnuTaskGrid75", "mnuTaskGrid50", "mnuTaskGrid25"}) {
        // The menu entries act on the selected task, so it is selected anew before each one.
        tasks->SetSelectedItem(id);
        popups->Item(QLatin1String(entry))->trigger();
    }
    // The percentages are applied in the order 75, 50, 25, so the last one remains.
    EXPECT_EQ(count(QStringLiteral("SELECT Completed FROM tblTasks WHERE TaskID=?"), {id}), 25);
    tasks->SetSelectedItem(id);
    dialogs->push(6);
    popups->Item(QStringLiteral("mnuTaskGridDelete"))->trigger();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblTasks")), 0);
}

TEST_F(TasksTest, EnterStoresNoChoiceAsZeroAndANewProjectWithItsCurrency)
{
    reshow();
    newTask(QStringLiteral("Fix gutter"));
    // An empty percentage and a property box without a choice both have to be stored as 0, not
    // rejected.
    tctl<QLineEdit>(QStringLiteral("txtInputComplete"))->clear();
    tctl<QComboBox>(QStringLiteral("cmbInputProperty"))->setCurrentIndex(-1);
    tasks->cmdEnter_Click();
    QVariantList r = firstRow(QStringLiteral("SELECT Completed, PropertyID, ProjectID FROM tblTasks WHERE Description='Fix gutter'"));
    EXPECT_EQ(r, (QVariantList{0, 0, 0}));

    newTask(QStringLiteral("Reroof"));
    // No project of this name exists, so Enter must create it and link the task to it.
    tctl<QComboBox>(QStringLiteral("cmbProject"))->setEditText(QStringLiteral("Roof"));
    auto* currency = tctl<QComboBox>(QStringLiteral("cmbInputCurrency"));
    // The currency belongs to the project: the choice made in the task panel is looked for in
    // tblProjects.
    currency->setCurrentIndex(currency->findData(7));
    tasks->cmdEnter_Click();
    // The join goes by the project's name and not by the task's ProjectID. A task linked to the
    // wrong project would still give a row, and comparing the two numbers would show it.
    r = firstRow(QStringLiteral("SELECT tblProjects.Currency, tblTasks.ProjectID, tblProjects.ProjectID FROM tblTasks "
                                "JOIN tblProjects ON tblProjects.ProjectName='Roof' WHERE Description='Reroof'"));
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].toInt(), 7);
    EXPECT_EQ(r[1].toInt(), r[2].toInt());
}

TEST_F(TasksTest, TickingARowCompletesItAndClearingResetsIt)
{
    const int id = addTask(QStringLiteral("Service boiler"), kNow.addDays(2));
    // A reminder is set beforehand so that its clearing by the tick can be seen.
    db.RunCommand(QStringLiteral("UPDATE tblTasks SET ReminderDateTime=? WHERE TaskID=?"), {kNow.addDays(1), id});
    // Completed tasks are included, because otherwise the ticked row would leave the list and
    // could not be looked up again.
    tctl<QCheckBox>(QStringLiteral("chkIncludeCompleted"))->click();
    reshow();
    const QModelIndex box = tasks->Model()->index(tasks->Model()->RowOfTask(id), 0);
    // Setting the check state on the model is what a click on the row's box does. It must write
    // 100 percent and status 6 and drop the reminder.
    tasks->Model()->setData(box, Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(firstRow(QStringLiteral("SELECT Completed, Status, ReminderDateTime FROM tblTasks")), (QVariantList{100, 6, 0.0}));
    // The change can reload the list, so the row is looked up again by task number and the earlier
    // index is not used any more.
    const int row = tasks->Model()->RowOfTask(id);
    ASSERT_GE(row, 0);
    EXPECT_TRUE(tasks->Model()->Ticked(row));
    EXPECT_EQ(tasks->Model()->CellColour(row, 4), QColor(224, 224, 224)) << "completed: grey, never red";
    // Clearing goes back to 0 percent and status 1, but the reminder removed by the tick does not
    // return.
    tasks->Model()->setData(tasks->Model()->index(row, 0), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(firstRow(QStringLiteral("SELECT Completed, Status, ReminderDateTime FROM tblTasks")), (QVariantList{0, 1, 0.0}));
}

TEST_F(TasksTest, AReminderNotInTheFutureIsMovedOnYesAndRefusedOnNo)
{
    // The second value is the boundary: a reminder for this very moment counts as past, just like
    // one an hour ago.
    for (const QDateTime& when : {kNow.addSecs(-3600), kNow}) {
        for (int answer : {7, 6}) {
            // Each round begins with an empty table, so the reminder query below can only find the
            // row of that round.
            db.RunCommand(QStringLiteral("DELETE FROM tblTasks"));
            reshow();
            newTask(QStringLiteral("Check smoke alarms"));
            reminder()->setDateTime(when);
            dialogs->push(answer);
            tasks->cmdEnter_Click();
            EXPECT_EQ(dialogs->last().title, QStringLiteral("Cannot set specified reminder"));
            EXPECT_EQ(dialogs->last().text, QStringLiteral("You cannot specify a reminder to occur in the past. The reminder will be "
                                                           "automatically adjusted to be in 30 minutes time.\r\nIs this OK?"));
            const QVariantList r = firstRow(QStringLiteral("SELECT ReminderDateTime FROM tblTasks"));
            // No refuses the whole task, not just its reminder, so there is no row.
            if (answer == 7) {
                EXPECT_TRUE(r.isEmpty());
            } else {
                ASSERT_EQ(r.size(), 1);
                // The new time counts from the clock and not from the reminder asked for: 09:30
                // plus 1800 seconds is 10:00 for both values, with one second allowed for the
                // stored fraction of a day.
                EXPECT_LE(std::abs(qm::fromOleDate(r[0].toDouble()).secsTo(kNow.addSecs(1800))), 1);
            }
        }
    }
}

TEST_F(TasksTest, AddNewTaskForTheAssetRegister)
{
    db.RunCommand(QStringLiteral("INSERT INTO tblProperties (PropertyID, PropertyName) VALUES (5, 'Rose Cottage')"));
    reshow();
    const QDateTime due(QDate(2030, 7, 1), QTime(0, 0));
    const QDateTime remind(QDate(2030, 6, 1), QTime(9, 0));
    // The call goes past the input panel, and the caller gets the new task's number. Priority 2
    // and status 2 are set by the method, as no argument carries them.
    const int id = tasks->AddNewTask(QStringLiteral("Rose Cottage: Check gas compliance"), 0, due, 5, remind);
    ASSERT_GT(id, 0);
    EXPECT_EQ(firstRow(QStringLiteral("SELECT Priority, Status, PropertyID FROM tblTasks WHERE TaskID=?"), {id}), (QVariantList{2, 2, 5}));

    dialogs->push(7);
    // A past reminder brings up the same question as on the page. After No the result is 0, which
    // callers must take as no task.
    EXPECT_EQ(tasks->AddNewTask(QStringLiteral("Rose Cottage: late"), 0, due, 5, kNow.addDays(-1)), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblTasks")), 1);

    // The caller may have a transaction open. AddNewTask must work inside it without committing,
    // so that the rollback removes the task although a valid number was returned.
    ASSERT_EQ(db.BeginTrans(), 0);
    EXPECT_GT(tasks->AddNewTask(QStringLiteral("Rose Cottage: rolled back"), 0, due, 5, remind), 0);
    db.RollbackTrans();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblTasks")), 1);
}

TEST_F(TasksTest, DeleteAndMoveTasks)
{
    reshow();
    // Nothing is selected yet, so the result is 2 with a message and no question.
    EXPECT_EQ(tasks->DeleteTask(), 2);
    EXPECT_EQ(requestTexts().last(), QStringLiteral("The request could not be completed|Please select the task to delete first!"));
    const int a = addTask(QStringLiteral("Keep"), kNow.addDays(1));
    // Stored as completed, with 100 percent and status 6, so that the move below has something to
    // reset.
    const int b = addTask(QStringLiteral("Drop"), kNow.addDays(2), 6, 0, 100);
    reshow();
    tasks->SetSelectedItem(a);
    dialogs->push(7);
    // Declining the question has its own result, 4, apart from 2 for a missing selection.
    EXPECT_EQ(tasks->DeleteTask(), 4);
    // Giving a completed task new dates opens it again: it goes back to 0 percent and status 1.
    EXPECT_EQ(tasks->UpdateSpecifiedDueAndReminder(b, kNow.addDays(5), kNow.addDays(6), true, true), 0);
    EXPECT_EQ(firstRow(QStringLiteral("SELECT Completed, Status FROM tblTasks WHERE TaskID=?"), {b}), (QVariantList{0, 1}));
    const int asked = dialogs->count();
    EXPECT_EQ(tasks->DeleteTask(b), 0);
    EXPECT_EQ(dialogs->count(), asked) << "a task named by number goes without a question";
    // The task was deleted just above, so moving it must report 1.
    EXPECT_EQ(tasks->UpdateSpecifiedDueAndReminder(b, kNow, kNow, false, true), 1);
}

TEST_F(TasksTest, TheListAndItsFilters)
{
    const QDate today = kNow.date();
    db.RunCommand(QStringLiteral("INSERT INTO tblProjects (ProjectID, ProjectName) VALUES (3, 'Roof')"));
    // The five rows cover one case each: completed and past due, deferred within a project, due
    // today within the same project, undated, and due in five days.
    addTask(QStringLiteral("done"), QDateTime(today.addDays(-3), QTime(9, 0)), 6, 0, 100);
    addTask(QStringLiteral("deferred"), QDateTime(today.addDays(20), QTime(9, 0)), 3, 3);
    addTask(QStringLiteral("today"), QDateTime(today, QTime(10, 0)), 1, 3);
    addTask(QStringLiteral("undated"), QDateTime());
    addTask(QStringLiteral("in five days"), QDateTime(today.addDays(5), QTime(9, 0)));
    reshow();
    // The completed task is hidden and the deferred one is shown by default. The undated task
    // comes first because its due value is 0.
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("undated"), QStringLiteral("today"), QStringLiteral("in five days"),
                                     QStringLiteral("deferred")}));
    // Row 1 is due at 10:00 and the clock says 09:30, so a task is red from the start of its due
    // day, not from its due time.
    EXPECT_EQ(tasks->Model()->CellColour(1, 4), QColor(255, 0, 0));
    // An invalid colour means that the model sets none for the cell.
    EXPECT_FALSE(tasks->Model()->CellColour(0, 4).isValid()) << "undated is never overdue";

    tctl<QCheckBox>(QStringLiteral("chkIncludeCompleted"))->click();
    const int done = listed().indexOf(QStringLiteral("done"));
    ASSERT_GE(done, 0);
    EXPECT_TRUE(tasks->Model()->Ticked(done));
    // This task was due three days ago, yet being completed outranks being overdue, so it is grey.
    EXPECT_EQ(tasks->Model()->CellColour(done, 4), QColor(224, 224, 224));
    tctl<QCheckBox>(QStringLiteral("chkIncludeCompleted"))->click();

    auto* future = tctl<QComboBox>(QStringLiteral("cmbFilterDateWindowFuture"));
    // The first choice ends the window before the task in five days, and the second one takes it
    // in.
    future->setCurrentIndex(0);
    tasks->cmbFilterDateWindowFuture_Click();
    EXPECT_TRUE(listed().contains(QStringLiteral("today")));
    EXPECT_FALSE(listed().contains(QStringLiteral("in five days")));
    future->setCurrentIndex(1);
    tasks->cmbFilterDateWindowFuture_Click();
    EXPECT_TRUE(listed().contains(QStringLiteral("in five days")));
    // The window is opened wide again, since the project check below needs the deferred task,
    // which is due in 20 days.
    future->setCurrentIndex(5);
    tasks->cmbFilterDateWindowFuture_Click();

    auto* project = tctl<QComboBox>(QStringLiteral("cmbFilterProject"));
    // Two tasks belong to project 3. The choice must also put the project's name into the page
    // title.
    project->setCurrentIndex(project->findData(3));
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("today"), QStringLiteral("deferred")}));
    EXPECT_EQ(tctl<QLabel>(QStringLiteral("lblPageTitle"))->text(), QStringLiteral("Tasks [Roof]"));
    // Unticking the box reloads the list. The deferred task goes, and the tasks without a project
    // must not come back.
    tctl<QCheckBox>(QStringLiteral("chkIncludeDeferred"))->click();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("today")}) << "the project choice lasts over the reload";
    tctl<QCheckBox>(QStringLiteral("chkIncludeDeferred"))->click();

    // The calendar gets the project's query with its bound values.
    tasks->SetView(QStringLiteral("CALENDAR"));
    // The query carries a placeholder and the project number travels in the list of values, so the
    // calendar has to be given both.
    EXPECT_TRUE(RecordingCalendar::lastCall.contains(QStringLiteral("ProjectID=?")));
    EXPECT_TRUE(RecordingCalendar::lastParams.contains(3));
    tasks->SetView(QStringLiteral("TASK"));
}

TEST_F(TasksTest, SearchesAndSorting)
{
    // The doubled quotes are SQL escapes, so the stored text is O'Neil's. Completed is 100 but the
    // status is 2, and the unfiltered list still shows the task, as the count of two below proves.
    db.RunCommand(QStringLiteral("INSERT INTO tblTasks (TaskID, Description, Completed, Status, DueDateTime) VALUES (42, 'Call O''Neil''s plumber', 100, 2, ?)"),
                  {kNow.addDays(2)});
    addTask(QStringLiteral("Quarter done"), kNow.addDays(1), 2, 0, 25);
    reshow();
    auto* ref = tasksBar->findChild<QLineEdit*>(QStringLiteral("txtSearchRef"));
    ref->setText(QStringLiteral("42"));
    // Link 4 searches by the task number in the reference box, link 5 by the text box, and link 6
    // brings the full list back.
    tasksBar->lblSideBarActions_Click(4);
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Call O'Neil's plumber")});
    const int logged = errorLogLines().size();
    ref->setText(QStringLiteral("abc"));
    // A reference that is not a number leaves an entry in the error log and shows both tasks
    // instead of an empty list.
    tasksBar->lblSideBarActions_Click(4);
    EXPECT_EQ(listed().size(), 2);
    EXPECT_GT(errorLogLines().size(), logged);
    auto* text = tasksBar->findChild<QLineEdit*>(QStringLiteral("txtSearchText"));
    // The apostrophes would end a quoted SQL text early if the search put them into the statement
    // as they are.
    text->setText(QStringLiteral("O'Neil's"));
    tasksBar->lblSideBarActions_Click(5);
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Call O'Neil's plumber")});
    tasksBar->lblSideBarActions_Click(6);

    // Percentages are sorted as text: "1" comes before "2", so 100 stands ahead of 25.
    tasks->SortTasks(QStringLiteral("COMPLETED"));
    EXPECT_EQ(listed().first(), QStringLiteral("Call O'Neil's plumber")) << "\"100\" before \"25\" as text";
    // Sorting by due date twice must give the same order, so a repeated call does not reverse it.
    // The first task is due one day before the other.
    for (int i = 0; i < 2; ++i) {
        tasks->SortTasks(QStringLiteral("DUE"));
        EXPECT_EQ(listed().first(), QStringLiteral("Quarter done"));
    }

    // Delete in a box of the input panel edits the box; it deletes nothing.
    tasks->SetSelectedItem(42);
    // A task is selected, so a Delete that reached the page would ask its question and raise this
    // number.
    const int asked = dialogs->count();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(tctl<QLineEdit>(QStringLiteral("txtInputDescription")), &del);
    EXPECT_EQ(dialogs->count(), asked);
}

TEST_F(TasksTest, PrintsTheListUnderItsDatedTitle)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    addTask(QStringLiteral("Clear drains"), kNow.addDays(1));
    reshow();
    const QString pdf = path(QStringLiteral("tasks.pdf"));
    // Answers the print dialog with a target file, whose text is then extracted and searched.
    dialogs->push(QVariantMap{{QStringLiteral("outputFile"), pdf}});
    EXPECT_EQ(tasks->PrintUserForm(), 0);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished());
    const QString out = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    const QString title = QStringLiteral("Tasks, Works & Quotes as at ") + QLocale().toString(qm::Clock::today(), QLocale::LongFormat);
    EXPECT_TRUE(out.contains(title)) << out.toStdString();
    // The title must stand above the rows. A task missing from the page gives -1 and fails the
    // comparison.
    EXPECT_LT(out.indexOf(title), out.indexOf(QStringLiteral("Clear drains")));
}

TEST_F(TasksTest, TheUpDownsStepWithinTheirBounds)
{
    reshow();
    newTask(QStringLiteral("Step"));
    // One press of an arrow: the pair of arrows, the text box it changes, the text before, the
    // direction and the text expected after.
    struct Case {
        const char* upDown;
        const char* box;
        QString before;
        bool up;
        QString after;
    };
    // The percentage moves by 5 and stops at 0 and 100, so 98 goes to 100 and 3 goes to 0; an
    // empty box counts as 0 and goes to 5. The duration moves by 1 between 1 and 9999 and is
    // written without a thousands separator. Unlike the percentage, an empty duration stays empty,
    // and text that is not a number is left alone.
    const Case cases[] = {
        {"CompleteUpDown", "txtInputComplete", QStringLiteral("95"), true, QStringLiteral("100")},
        {"CompleteUpDown", "txtInputComplete", QStringLiteral("98"), true, QStringLiteral("100")},
        {"CompleteUpDown", "txtInputComplete", QStringLiteral("3"), false, QStringLiteral("0")},
        {"CompleteUpDown", "txtInputComplete", QString(), true, QStringLiteral("5")},
        {"DurationUpDown", "txtInputDuration", QStringLiteral("999"), true, QStringLiteral("1000")},
        {"DurationUpDown", "txtInputDuration", QStringLiteral("9998"), true, QStringLiteral("9999")},
        {"DurationUpDown", "txtInputDuration", QStringLiteral("9999"), true, QStringLiteral("9999")},
        {"DurationUpDown", "txtInputDuration", QStringLiteral("2"), false, QStringLiteral("1")},
        {"DurationUpDown", "txtInputDuration", QStringLiteral("1"), false, QStringLiteral("1")},
        {"DurationUpDown", "txtInputDuration", QStringLiteral("two"), true, QStringLiteral("two")},
        {"DurationUpDown", "txtInputDuration", QString(), false, QString()},
    };
    for (const Case& c : cases) {
        auto* box = tctl<QLineEdit>(QLatin1String(c.box));
        // The pair must hold exactly two buttons, with up first and down second; the click below
        // picks them by that order.
        const QList<QToolButton*> arrows = tctl<QWidget>(QLatin1String(c.upDown))->findChildren<QToolButton*>();
        ASSERT_EQ(arrows.size(), 2);
        box->setText(c.before);
        (c.up ? arrows[0] : arrows[1])->click();
        EXPECT_EQ(box->text(), c.after) << c.upDown << " from '" << c.before.toStdString() << "'";
    }
}

TEST_F(TasksTest, TheColourChooserSkipsBlackAndACancelTakesItsLastColour)
{
    reshow();
    newTask(QStringLiteral("Colour"));
    // The chosen colour is shown as the frame's background, so it is read from the palette.
    auto swatch = [this] { return tctl<QFrame>(QStringLiteral("shpTaskColour"))->palette().color(QPalette::Window); };
    auto* button = tctl<vbuFlatTextButton>(QStringLiteral("cmdColour"));
    ASSERT_TRUE(button);
    dialogs->push(QColor(Qt::black));
    tasks->cmdColour_Click();
    EXPECT_EQ(dialogs->last().kind, QStringLiteral("color-dialog"));
    EXPECT_EQ(swatch(), QColor(Qt::black));
    dialogs->push(QColor(200, 40, 10));
    tasks->cmdColour_Click();
    EXPECT_EQ(swatch(), QColor(200, 40, 10));
    tasks->cmdEnter_Click();
    // Red is in the lowest byte: 200 + 40 * 256 + 10 * 65536 = 665800. Reading the number as
    // red-green-blue would swap red and blue.
    EXPECT_EQ(firstRow(QStringLiteral("SELECT TaskColour FROM tblTasks WHERE Description='Colour'")).value(0).toInt(), 200 | 40 << 8 | 10 << 16)
        << "stored blue-green-red";

    const int blue = addTask(QStringLiteral("Blue"), kNow.addDays(1));
    // 0xFF0000 has its set byte at the blue end, so the swatch must show pure blue and not red.
    db.RunCommand(QStringLiteral("UPDATE tblTasks SET TaskColour=? WHERE TaskID=?"), {0xFF0000, blue});
    reshow();
    tasks->SetSelectedTask(blue);
    EXPECT_EQ(swatch(), QColor(0, 0, 255));
    dialogs->pushCancel();
    tasks->cmdColour_Click();
    // The colour comes from the choice made for the earlier task, not from the blue that this task
    // was showing.
    EXPECT_EQ(swatch(), QColor(200, 40, 10)) << "a cancelled chooser gives its last colour again";
}

TEST_F(TasksTest, TheProjectCurrencyIsChangedOnlyWhenConfirmed)
{
    // The project starts with currency 7, the value that the No round must leave in the table.
    ASSERT_GT(db.AddRecord({QStringLiteral("ProjectName"), QStringLiteral("ProjectType"), QStringLiteral("Currency")}, {QStringLiteral("Roof"), QString(), 7},
                           QStringLiteral("tblProjects"), QStringLiteral("ProjectID")),
              0);
    const int project = count(QStringLiteral("SELECT ProjectID FROM tblProjects WHERE ProjectName='Roof'"));
    const int task = addTask(QStringLiteral("Reroof"), kNow.addDays(3), 1, project);
    const int plain = addTask(QStringLiteral("No project"), kNow.addDays(3));
    reshow();
    auto* currency = tctl<QComboBox>(QStringLiteral("cmbInputCurrency"));
    // No goes first, because a Yes would store 9 and the next round could not start from 7.
    for (int answer : {7, 6}) {
        tasks->SetSelectedTask(task);
        ASSERT_EQ(currency->currentData().toInt(), 7);
        // Choosing the entry changes just the box; the question and the write belong to the
        // validate call below.
        currency->setCurrentIndex(currency->findData(9));
        const int asked = dialogs->count();
        dialogs->push(answer);
        tasks->cmbInputCurrency_Validate();
        // Exactly one question may come, and a missing one would leave the queued answer for a
        // later dialog, so the test stops here.
        ASSERT_EQ(dialogs->count(), asked + 1);
        EXPECT_EQ(dialogs->last().title, QStringLiteral("Change project currency?"));
        EXPECT_EQ(dialogs->last().text, QStringLiteral("You are about to change the project currency, which will apply to all tasks within the same "
                                                       "project.\r\n\r\nAre you sure you want to do this?"));
        EXPECT_EQ(currency->currentData().toInt(), 9) << "No keeps the chosen entry";
        // After No the box and the table differ on purpose: the box shows 9 while the project
        // keeps 7.
        EXPECT_EQ(count(QStringLiteral("SELECT Currency FROM tblProjects WHERE ProjectID=?"), {project}), answer == 6 ? 9 : 7);
        // Cancel drops the panel's state, so that selecting the task in the next round loads the
        // currency from the project again.
        tasks->cmdCancel_Click();
    }
    // The question is about the project's other tasks, so a task without a project must pass
    // validation in silence.
    tasks->SetSelectedTask(plain);
    const int asked = dialogs->count();
    tasks->cmbInputCurrency_Validate();
    EXPECT_EQ(dialogs->count(), asked) << "no project, no question";
}

// A task entered on the page: the list reads that task's row alone and puts it in its place, and a drop-down is
// filled again only when the table it comes from has changed since (the statements counted through the
// data-access object's hook).
TEST_F(TasksTest, ATaskWriteReadsItsOwnRowAndRefillsOnlyTheDropDownsOfChangedTables)
{
    db.RunCommand(QStringLiteral("INSERT INTO tblProperties (PropertyID, PropertyName) VALUES (5, 'Rose Cottage')"));
    db.RunCommand(QStringLiteral("INSERT INTO tblContacts (DisplayName) VALUES ('Ada Plumbing')"));
    addTask(QStringLiteral("Clear drains"), kNow.addDays(1));
    addTask(QStringLiteral("Sweep chimney"), kNow.addDays(9));
    window->MenuAction(QStringLiteral("mnuViewTasks"))->trigger();
    reshow(); // the tasks were written straight into the file
    ASSERT_EQ(listed(), (QStringList{QStringLiteral("Clear drains"), QStringLiteral("Sweep chimney")}));
    window->show();
    // Key events and focusWidget() depend on an active window, and the helper below types into
    // whatever has the focus.
    QApplication::setActiveWindow(window.get()); // the keyboard goes to the main window

    QStringList statements;
    // Set after the first load, so the statements of that load are not counted. The hook refers to
    // the local list and is taken off again before the test ends.
    db.setStatementHook([&statements](const QString& sql) { statements << sql; });
    // Counts the statements that name the table right after FROM, ignoring case. A table reached
    // through a join alone is not counted.
    auto reads = [&statements](const QString& table) {
        int n = 0;
        for (const QString& sql : std::as_const(statements))
            n += sql.contains(QStringLiteral("FROM ") + table, Qt::CaseInsensitive) ? 1 : 0;
        return n;
    };
    // An ASSERT inside this lambda leaves the lambda and not the test, so a lost focus also shows
    // up in the checks after the call.
    auto enterTask = [this](const QString& description) {
        QTest::mouseClick(tasksBar->lblSideBarActions().at(0), Qt::LeftButton); // "Add new task"
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        ASSERT_EQ(focused->objectName(), QStringLiteral("txtInputDescription"));
        QTest::keyClicks(focused, description);
        QTest::mouseClick(tctl<QWidget>(QStringLiteral("cmdEnter")), Qt::LeftButton);
    };

    enterTask(QStringLiteral("Service boiler")); // due today: first in the list
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Service boiler"), QStringLiteral("Clear drains"), QStringLiteral("Sweep chimney")}));
    for (const char* table : {"tblContacts", "tblProperties", "tblProjects", "lutISOCurrency", "lutSelectionLookup"})
        EXPECT_EQ(reads(QLatin1String(table)), 0) << table << " has not changed: its drop-downs are not filled again";
    // The weights keep two cases apart in one number: a read limited to one TaskID adds 1 and a
    // read of the whole list adds 100. A total of 1 therefore means one single-row read and no
    // full one.
    int listReads = 0;
    for (const QString& sql : std::as_const(statements))
        if (sql.startsWith(QLatin1String("SELECT tblProperties.PropertyName, tblTasks.*")))
            listReads += sql.contains(QLatin1String("tblTasks.TaskID=?")) ? 1 : 100;
    EXPECT_EQ(listReads, 1) << "the new task's row alone is read, not the whole list";

    // Another section adds a contact: the next write fills the contact boxes again, and those alone.
    db.RunCommand(QStringLiteral("INSERT INTO tblContacts (DisplayName) VALUES ('Bea Roofing')"));
    // Cleared after the insert, so that the counts below cover the second task alone.
    statements.clear();
    enterTask(QStringLiteral("Mend roof"));
    // One read has to be enough; further reads of the contacts for the same write would fail here.
    EXPECT_EQ(reads(QStringLiteral("tblContacts")), 1);
    for (const char* table : {"tblProperties", "tblProjects", "lutISOCurrency", "lutSelectionLookup"})
        EXPECT_EQ(reads(QLatin1String(table)), 0) << table;
    // The count shows that the table was read, and this shows that the new name really reached the
    // box.
    EXPECT_GE(tctl<QComboBox>(QStringLiteral("cmbInputContactID"))->findText(QStringLiteral("Bea Roofing")), 0);
    EXPECT_EQ(listed().size(), 4);
    // An empty function takes the hook off while the list it writes to still exists, and before
    // the last query runs.
    db.setStatementHook({});
    // Two tasks were written straight into the table and two were entered on the page, so the file
    // must agree with the four rows listed.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblTasks")), 4);
}

} // namespace
} // namespace qm::contacts::test
