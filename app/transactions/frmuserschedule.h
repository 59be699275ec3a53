// The "Schedule" section page: the scheduled income and payments of every holding in a list (or a month
// calendar), with new, edit, delete, record payment and invoicing; the automated actions with their
// 60-second timer; printing of both lists. Other sections call its operations by name: ResetScheduledItem and
// SetupSchedLoan (the schedule service), AddNewScheduledItem, RefreshDataScheduled, SetView,
// OpenAutoItemEdit, ...
//
// The rows come from schedulelist.h and autoactions.h; the two dialogs are frmschedinput.h and
// frmentertrans.h.
#pragma once
#include "autoactions.h"
#include "printing/printablelist.h"
#include "schedulelist.h"
#include "sections/sectionpage.h"

#include <QDateTime>
#include <QPointer>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QGridLayout;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeView;
class vbuFlatTextButton;

namespace qm::transactions {

class frmSchedInput;

class frmUserSchedule : public qm::shell::SectionPage {
    Q_OBJECT
public:
    explicit frmUserSchedule(QWidget* parent = nullptr);
    ~frmUserSchedule() override;

    // Reloads the frequency list and both lists (Form_Activate of a stale page).
    void RefreshData() override;
    void SetSelectedItem(int ItemID, const QString& ItemType = QString()) override { SetSelectedScheduledItem(ItemID); }
    int PrintUserForm() override;

    // The list; true when a listed item is overdue. Under the calendar only the calendar is refreshed.
    Q_INVOKABLE bool RefreshDataScheduled(const QString& OrderBy = QString(), bool Ascending = false);
    Q_INVOKABLE void AddNewScheduledItem(int TypeID);
    Q_INVOKABLE void SetView(const QString& TabKey);
    Q_INVOKABLE void SetSelectedScheduledItem(int ScheduledID);
    Q_INVOKABLE int GetSelectedScheduleItem() const;
    Q_INVOKABLE QString GetSelectedScheduleItemType() const;
    Q_INVOKABLE void InvoiceSelectedForOverdue();

    // The schedule service on this page.
    Q_INVOKABLE void ResetScheduledItem(int ScheduledID, double Outstanding = 0, double TransAmount = 0);
    Q_INVOKABLE void SetupSchedLoan(int TransAccID, int LoanID, bool AddNewItem);

    // Automated actions.
    Q_INVOKABLE void RefreshDataAutomated(const QString& OrderBy = QString(), bool Ascending = false);
    Q_INVOKABLE void SetSelectedAutoTaskItem(int AutoTaskID);
    Q_INVOKABLE void OpenAutoItemEdit(int AutoItemID, int AutoItemType);
    Q_INVOKABLE int GetSelectedAutoAction() const;

    // Commands of the list view.
    void cmdShowScheduled_Click();
    void cmdEditScheduled_Click();
    void cmdDeleteScheduled_Click();
    void cmdEnterBill_Click();
    void lstSchedule_ItemClick(int row);
    void SortScheduled(const QString& ColumnKey);

    // Commands of the actions view.
    void cmdShowAction_Click();
    void cmdEditAutomated_Click();
    void cmdDeleteAction_Click();
    void cmdStart_Click();
    void lstAutomated_ItemClick(int row);
    void lstAutomated_ItemCheck(int row, bool ticked);
    void tmrAutoAction_Timer();

    void RunAutoTask(int AutoTaskID, bool Quiet);
    int RunInventoryDepreciation(int PropertyID, bool OverrideSettings, int OvrDepType, double OvrDepAmt, bool Quiet,
                                 int PeriodsPerYear = 1);
    int RunAssetRevaluation(int PortfolioID, double CngAmt, const QDateTime& SetRunTime, bool Quiet);

    ScheduleListModel* ScheduleModel() const { return m_scheduleModel; }
    AutoTaskListModel* ActionModel() const { return m_actionModel; }
    QTreeView* lstSchedule() const { return m_lstSchedule; }
    QTreeView* lstAutomated() const { return m_lstAutomated; }
    // The bill calendar, made when it is first asked for or shown.
    QWidget* Calendar() { return makeCalendar(); }
    QTimer* tmrAutoAction() const { return m_tmrAutoAction; }
    QString CurrentView() const { return m_view; }
    frmSchedInput* SchedInput();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildPage();
    // The bill calendar, made the first time it is shown; nullptr when this version has none.
    QWidget* makeCalendar();
    QWidget* buildListView();
    QWidget* buildActionsView();
    // Runs a call of a valuation service with the page disabled under the hourglass; returns what `call`
    // returns (whether the service offered the call).
    bool callService(const std::function<bool()>& call);
    void Form_Load();
    void fillFrequencies();
    void setScheduledButtons(bool enabled);
    void setActionButtons(bool enabled);
    void layoutColumns();
    int selectedScheduleRow() const;
    int selectedActionRow() const;
    bool confirmYes(const QString& msg, const QString& title, int defaultButton);
    QString formatMoney(double amount, int currency) const;

    ScheduleListModel* m_scheduleModel = nullptr;
    AutoTaskListModel* m_actionModel = nullptr;
    QTreeView* m_lstSchedule = nullptr;
    QTreeView* m_lstAutomated = nullptr;
    QWidget* m_calendar = nullptr;
    QWidget* m_views = nullptr;         // the box the three views share
    QGridLayout* m_viewStack = nullptr; // its layout
    bool m_calendarMissing = false;
    QFrame* m_fraList = nullptr;
    QFrame* m_fraActions = nullptr;
    QToolBar* m_tabViewSelector = nullptr;
    QList<QToolButton*> m_viewButtons;
    QComboBox* m_cmbFrequency = nullptr;
    QTimer* m_tmrAutoAction = nullptr;
    vbuFlatTextButton* m_cmdEditScheduled = nullptr;
    vbuFlatTextButton* m_cmdDeleteScheduled = nullptr;
    vbuFlatTextButton* m_cmdEnterBill = nullptr;
    vbuFlatTextButton* m_cmdShowScheduled = nullptr;
    vbuFlatTextButton* m_cmdShowAction = nullptr;
    vbuFlatTextButton* m_cmdEditAutomated = nullptr;
    vbuFlatTextButton* m_cmdDeleteAction = nullptr;
    vbuFlatTextButton* m_cmdStart = nullptr;
    QPointer<frmSchedInput> m_schedInput;
    qm::ImageList m_imlListItems;
    QString m_view = QStringLiteral("SCHEDULED");
    bool m_viewGuard = false;
    bool m_listStale = false;
    bool m_sortAscending = false;
    bool m_timerBusy = false;
    QSize m_lastSize;
};

} // namespace qm::transactions
