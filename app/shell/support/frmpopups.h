// The context menus of the section pages and the handlers behind their items. The form itself is never
// shown: pages pop its menus up over their lists (Popup), set the items' enabled flags (Item), and some
// handlers are run directly (the overview's double-click, the schedule side bar's Income and Expense).
//
// Every handler works through the main window's registries: it looks the page (or side bar) up by its
// section key and calls the page's operation by name. The operations it calls, as the pages offer them:
//   "Tasks":                 int SetTaskCompleteValue(int), int SetReminderDateTime(QDateTime) (invalid = no
//                            date), int DeleteTask()
//   "Contacts":              int DeleteContact(), int DeleteContact(int ContactID)
//   "Properties and Assets": int GetActiveSelectionTransactionAccount(), int DeleteProperty()
//   "Transactions":          void SetDisplayedAccount(int), int UpdateReconciledStatus(QString),
//                            int DeleteTransaction()
//   "Journal":               int DeleteEntry(); its property filter combo box is named "cmbFilterProperty"
//   "Loans":                 int DeleteLoan()
//   "Inventory":             int DeleteInventory()
//   "Schedule":              void OpenAutoItemEdit(int AutoItemID, int AutoItemType),
//                            void AddNewScheduledItem(int TypeID)
//   "Property Overview":     int GetSelectedItem(QString ItemType), int GetSelectedRootPropertyID()
//   side bar "Property Overview": lblSideBarActions_Click(2) deletes a property, (5) a portfolio
// SetSelectedItem is the section interface's own. A page that lacks an operation is logged and skipped.
#pragma once
#include <QHash>
#include <QWidget>

class QAction;
class QMenu;

namespace qm::shell {

class frmPopups : public QWidget {
    Q_OBJECT
public:
    explicit frmPopups(QWidget* parent = nullptr);

    // The one instance of the program (created on first use).
    static frmPopups* instance();

    // A top-level menu ("mnuTaskGrid", ...) or an item ("mnuTaskGridRemoveReminder", ...), nullptr when none.
    QMenu* Menu(const QString& name) const { return m_menus.value(name); }
    QAction* Item(const QString& name) const { return m_items.value(name); }
    // Pops the named menu up at a screen position.
    void Popup(const QString& menuName, const QPoint& globalPos);

    // Handlers.
    void mnuTaskGridComplete_Click(int percent);
    void mnuTaskGridRemoveReminder_Click();
    void mnuTaskGridDelete_Click();
    void mnuContactGridDelete_Click();
    void mnuPropertyGridTransactions_Click();
    void mnuPropertyGridDelete_Click();
    void mnuJournalGridDelete_Click();
    void mnuTransactionStatus_Click(const QString& newStatus);
    void mnuTransactionDelete_Click();
    void mnuLoanGridDelete_Click();
    void mnuInventoryGridDelete_Click();
    void mnuAutoAction_Click(int autoItemType);
    void mnuScheduled_Click(int typeId);
    void mnuPropertyViewerManageProperties_Click();
    void mnuPropertyViewerManageAssets_Click();
    void mnuPropertyViewerManageLoans_Click();
    void mnuPropertyViewerManageContacts_Click();
    void mnuPropertyViewerManageTasks_Click();
    void mnuPropertyViewerManageJournal_Click();
    void mnuPropertyViewerTransactions_Click();
    void mnuPropertyViewerDelete_Click();

private:
    QMenu* addMenu(const QString& name);
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption, std::function<void()> handler);

    QHash<QString, QMenu*> m_menus;
    QHash<QString, QAction*> m_items;
};

} // namespace qm::shell
