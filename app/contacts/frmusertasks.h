// The "Tasks" section page: tasks, works and quotes in a list (or the month calendar, or the project
// overview), filtered by completion, deferral, project and a window of due dates, searched by description or
// job ref, sorted and printed; the tabbed input panel of one task; and the operations other sections call by
// name (AddNewTask, UpdateSpecifiedDueAndReminder, DeleteTask, ...).
//
// The data work lives in taskstore.h and the list's rows in tasklistmodel.h.
#pragma once
#include "printing/printablelist.h"
#include "sections/sectionpage.h"
#include "tasklistmodel.h"

#include <QColor>
#include <QDateTime>
#include <QHash>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTextEdit;
class QTimer;
class QToolButton;
class QTreeView;
class clsADOAccess;

namespace qm::tasks {

class frmUserTasks : public qm::shell::SectionPage {
    Q_OBJECT
public:
    explicit frmUserTasks(QWidget* parent = nullptr);
    ~frmUserTasks() override;

    void Form_Activate() override;
    void SetSelectedItem(int ItemID, const QString& ItemType = QString()) override;
    int PrintUserForm() override;
    void RefreshData() override;
    void InputFrameClear() override;

    Q_INVOKABLE void RefreshData(const QString& OrderBy, bool Ascending = false, const QString& srchString = QString(), int refNum = 0);
    Q_INVOKABLE void RefreshDropdowns();
    Q_INVOKABLE void SortTasks(const QString& ColumnKey);
    Q_INVOKABLE void SetView(const QString& ViewKey);
    Q_INVOKABLE void SetSelectedItem(int TaskID, bool ClearFilter) { SetSelectedTask(TaskID, ClearFilter); }
    void SetSelectedTask(int TaskID, bool ClearFilter = false);
    Q_INVOKABLE int Search(const QString& strSearchText, int RefNumber = 0);

    // Operations other sections call by name. The writes join a transaction their caller holds.
    Q_INVOKABLE int DeleteTask(int TaskID = 0, bool Silent = true);
    Q_INVOKABLE int AddNewTask(const QString& TaskDesc, double PercComplete, const QDateTime& Due, int PropertyID,
                               const QDateTime& Reminder, int Priority = 0, const QDateTime& start = QDateTime(), int status = 0);
    Q_INVOKABLE int UpdateSpecifiedDueAndReminder(int TaskID, const QDateTime& NewReminderValue, const QDateTime& NewDueValue,
                                                  bool ResetCompleted = false, bool NoRefresh = false);
    Q_INVOKABLE int SetReminderDateTime(const QDateTime& newValue);
    Q_INVOKABLE int SetTaskCompleteValue(int newValue);
    Q_INVOKABLE void SetTaskStatus(int newStatus);

    // Reminders. tmrReminder runs a reminder pass every minute from the page's load, shown or hidden; the
    // wizards and the split editor switch it off while they are open.
    Q_INVOKABLE void TimerEnabled(bool status);
    // True while the tray notifier runs (it holds its single-instance lock): it shows the reminders then.
    Q_INVOKABLE bool IsNotifierRunning() const;
    // One pass: each due task in its own reminder window, each answer saved before the next window.
    void RunReminderPass();
    QTimer* ReminderTimer() const { return m_tmrReminder; }
    // A tick of the minute timer (the main window's, which runs from start-up before the page is built).
    Q_INVOKABLE void tmrReminder_Timer();

    Q_INVOKABLE void cmdEnter_Click();
    Q_INVOKABLE void cmdUpdate_Click();
    Q_INVOKABLE void cmdCancel_Click();
    void lstTasks_ItemClick(int row);
    void lstTasks_ItemCheck(int row, bool ticked);
    void cmdColour_Click();
    void cmbInputCurrency_Validate();
    void CompleteUpDown_Change(bool up);
    void DurationUpDown_Change(bool up);
    void cmbFilterProject_Click();
    void cmbFilterDateWindowPast_Click();
    void cmbFilterDateWindowFuture_Click();
    // The side bar's "Add new task".
    void StartNewTask();

    TaskListModel* Model() const { return m_model; }
    QTreeView* List() const { return m_list; }
    int CurrentTask() const { return m_currentId; }
    QWidget* Calendar() const { return m_calendar; }
    QWidget* ProjectOverview() const { return m_overview; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildPage();
    QWidget* buildTaskTab();
    QWidget* buildMoreTab();
    QWidget* buildQuotesTab();
    QWidget* buildWorkOrderTab();
    QWidget* buildNotesTab();
    void buildFilters(QWidget* parent);
    bool CheckReminderTime();
    // Adds the panel as a new task and clears it; a failed write throws qm::QmError.
    void saveNewTask();
    void writeFields(clsADOAccess& db);
    bool addContactsAndProject(clsADOAccess& db);
    void notifyChanged();
    // Shows the reminders' new values without disturbing a task open in the input panel.
    void reloadAfterReminders();
    // Fills the list (or the view shown) under the filters; false when the list's query failed.
    bool loadRows(const TaskFilter& filter);
    // After a write of one task: its row alone is read again and put in place (or the whole view when the
    // list is not shown or sorts itself); a hidden page that is out of date anyway waits until it is shown.
    void showWrittenTask(int taskId);
    // The list as a reload leaves it: nothing selected, the panel covered.
    void resetListState();
    // True when the drop-downs filled from `table` are out of date (another table's rows, another file).
    bool dropdownStale(const char* table) const;
    void markDropdownFilled(const char* table);
    bool listShown() const;
    void setSwatch(const QColor& colour);
    TaskFilter currentFilter() const;

    int m_currentId = 0;
    int m_lastAdded = 0;
    int m_lastProperty = 0;
    bool m_refillGuard = false;
    bool m_sortAscending = false;
    bool m_loading = false;
    bool m_inReminderPass = false;
    bool m_rowsLoaded = false; // the list's rows are the query's under the filters shown
    // The change stamp of each table at the drop-downs' last filling, and the data-access object they
    // were filled from.
    QHash<QString, quint64> m_dropdownStamps;
    clsADOAccess* m_dropdownsFrom = nullptr;
    TaskFilter m_loadedFilter;
    QTimer* m_tmrReminder = nullptr;
    QColor m_swatchColour = Qt::black;
    QColor m_dialogColour = Qt::black;
    QSize m_lastSize;

    TaskListModel* m_model = nullptr;
    QTreeView* m_list = nullptr;
    qm::ImageList m_imlTasks;
    QWidget* m_calendar = nullptr;
    QWidget* m_overview = nullptr;
    QList<QToolButton*> m_viewButtons;
    QLabel* m_title = nullptr;
    QWidget* m_panelArea = nullptr;
    QFrame* m_holder = nullptr;
    QTabWidget* m_tabs = nullptr;
    QFrame* m_swatch = nullptr;
    QTextEdit* m_notes = nullptr;
    QCheckBox* m_autoUpdate = nullptr;
    QCheckBox* m_includeCompleted = nullptr;
    QCheckBox* m_includeDeferred = nullptr;
    QComboBox* m_windowPast = nullptr;
    QComboBox* m_windowFuture = nullptr;
    QDateTimeEdit* m_fromDate = nullptr;
    QDateTimeEdit* m_toDate = nullptr;
    QComboBox* m_filterProject = nullptr;
    QLabel* m_projectLabel = nullptr;
};

} // namespace qm::tasks
