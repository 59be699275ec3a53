// The context menus of the section pages (see frmpopups.h).
#include "frmpopups.h"

#include "clsadoaccess.h"
#include "errorlog.h"
#include "lists/listroutines.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainwindowhooks.h"
#include "sidebarlinks.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QPointer>

namespace qm::shell {

namespace {

// Turns a click on a context menu item into a call on a section page. The constructor ties the
// items to their handlers; a handler looks its page up in the main window at the moment of the
// click, so no page pointer is kept here, and calls the operation by name through Qt's meta-object
// system. The viewer's handlers first ask the property overview what is selected and then carry
// that id over to another section. Without a main window the page lookup gives nullptr, and a call
// by name ends in a log line.
const QString kTasks = QStringLiteral("Tasks");
const QString kContacts = QStringLiteral("Contacts");
const QString kAssets = QStringLiteral("Properties and Assets");
const QString kTransactions = QStringLiteral("Transactions");
const QString kJournal = QStringLiteral("Journal");
const QString kLoans = QStringLiteral("Loans");
const QString kInventory = QStringLiteral("Inventory");
const QString kSchedule = QStringLiteral("Schedule");
const QString kOverview = QStringLiteral("Property Overview");

// Looked up afresh for each call; the result is nullptr when no main window exists, so it has to
// be tested before use.
SectionPage* page(const QString& key)
{
    frmMain* main = frmMain::instance();
    return main ? main->UserForm(key) : nullptr;
}

// Calls a page's operation by name; false (and a log line) when the page or the operation is missing.
bool call(QObject* target, const QString& key, const char* member, QGenericReturnArgument ret,
          QGenericArgument a0 = QGenericArgument(), QGenericArgument a1 = QGenericArgument())
{
    // Qt matches the operation by its name and argument type names at run time. Renaming a page's
    // method or changing a parameter type therefore still compiles and shows up only as the log
    // line below. The direct connection runs the operation before this call returns, so the result
    // is ready and an exception from the page reaches the caller.
    if (target && QMetaObject::invokeMethod(target, member, Qt::DirectConnection, ret, a0, a1))
        return true;
    LogError(0, QStringLiteral("The page '%1' offers no %2").arg(key, QString::fromLatin1(member)));
    return false;
}

bool callVoid(const QString& key, const char* member, QGenericArgument a0 = QGenericArgument(),
              QGenericArgument a1 = QGenericArgument())
{
    return call(page(key), key, member, QGenericReturnArgument(), a0, a1);
}

// The int result of an operation, `fallback` when it cannot be called.
int callInt(const QString& key, const char* member, int fallback, QGenericArgument a0 = QGenericArgument())
{
    int result = fallback;
    // The fallback lets a caller tell a missing operation from a real result. DeleteProperty, for
    // instance, is asked with -1 because its 0 means that the delete was completed.
    if (!call(page(key), key, member, Q_RETURN_ARG(int, result), a0))
        return fallback;
    return result;
}

// The page and the side bar are set by two separate calls; both get the same key so that they stay
// on the same section.
void switchTo(const QString& key)
{
    if (frmMain* main = frmMain::instance()) {
        main->SetUserForm(key, false);
        main->SetNavBarForm(key);
    }
}

// A missing page is passed over silently here, whereas a call by name would log it.
void select(const QString& key, int id, const QString& type = QString())
{
    if (SectionPage* p = page(key))
        p->SetSelectedItem(id, type);
}

// The id of the overview's selected node when it is of `kind`, else 0 (-1 on failure).
int overviewSelected(const QString& kind)
{
    return callInt(kOverview, "GetSelectedItem", -1, Q_ARG(QString, kind));
}

int overviewRootProperty()
{
    return callInt(kOverview, "GetSelectedRootPropertyID", 0);
}

} // namespace

// Menus and items are registered under their object names, the keys that Menu() and Item() look
// up, so a name must not be used twice. The lambdas fix each item's argument: the percentages,
// status letters and type numbers written here are the values that reach the page operations.
frmPopups::frmPopups(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPopups"));
    // An explicit hide keeps the widget hidden even when it has a parent that is shown later.
    hide();

    QMenu* task = addMenu(QStringLiteral("mnuTaskGrid"));
    addItem(task, QStringLiteral("mnuTaskGrid25"), QStringLiteral("mark 25% complete"), [this] { mnuTaskGridComplete_Click(25); });
    addItem(task, QStringLiteral("mnuTaskGrid50"), QStringLiteral("mark 50% complete"), [this] { mnuTaskGridComplete_Click(50); });
    addItem(task, QStringLiteral("mnuTaskGrid75"), QStringLiteral("mark 75% complete"), [this] { mnuTaskGridComplete_Click(75); });
    task->addSeparator();
    addItem(task, QStringLiteral("mnuTaskGridRemoveReminder"), QStringLiteral("Remove Reminder"), [this] { mnuTaskGridRemoveReminder_Click(); });
    task->addSeparator();
    addItem(task, QStringLiteral("mnuTaskGridDelete"), QStringLiteral("Delete Task"), [this] { mnuTaskGridDelete_Click(); });

    QMenu* contact = addMenu(QStringLiteral("mnuContactGrid"));
    addItem(contact, QStringLiteral("mnuContactGridDelete"), QStringLiteral("Delete Contact"), [this] { mnuContactGridDelete_Click(); });

    QMenu* property = addMenu(QStringLiteral("mnuPropertyGrid"));
    addItem(property, QStringLiteral("mnuPropertyGridTransactions"), QStringLiteral("Show Transactions"),
            [this] { mnuPropertyGridTransactions_Click(); });
    property->addSeparator();
    addItem(property, QStringLiteral("mnuPropertyGridDelete"), QStringLiteral("Delete Item"), [this] { mnuPropertyGridDelete_Click(); });

    QMenu* journal = addMenu(QStringLiteral("mnuJournalGrid"));
    addItem(journal, QStringLiteral("mnuJournalGridDelete"), QStringLiteral("Delete Entry"), [this] { mnuJournalGridDelete_Click(); });

    QMenu* transaction = addMenu(QStringLiteral("mnuTransactionS"));
    QMenu* mark = transaction->addMenu(QStringLiteral("Mark Status As"));
    mark->setObjectName(QStringLiteral("mnuTransactionMarkStatus"));
    mark->menuAction()->setObjectName(QStringLiteral("mnuTransactionMarkStatus"));
    // This submenu is not made by addMenu, so it is registered by hand, and as an item only.
    // Item() gives the action that opens it, which can disable the whole submenu at once; Menu()
    // and Popup() do not know it.
    m_items.insert(mark->objectName(), mark->menuAction());
    addItem(mark, QStringLiteral("mnuTransactionStatusCleared"), QStringLiteral("Cleared (C)"),
            [this] { mnuTransactionStatus_Click(QStringLiteral("C")); });
    addItem(mark, QStringLiteral("mnuTransactionStatusReconciled"), QStringLiteral("Reconciled (R)"),
            [this] { mnuTransactionStatus_Click(QStringLiteral("R")); });
    addItem(mark, QStringLiteral("mnuTransactionStatusClear"), QStringLiteral("Clear Status"),
            [this] { mnuTransactionStatus_Click(QString()); });
    addItem(transaction, QStringLiteral("mnuTransactionDelete"), QStringLiteral("Delete Transaction"), [this] { mnuTransactionDelete_Click(); });

    QMenu* viewer = addMenu(QStringLiteral("mnuPropertyViewer"));
    addItem(viewer, QStringLiteral("mnuPropertyViewerManageProperties"), QStringLiteral("View Property"),
            [this] { mnuPropertyViewerManageProperties_Click(); });
    addItem(viewer, QStringLiteral("mnuPropertyViewerManageAssets"), QStringLiteral("View Asset"),
            [this] { mnuPropertyViewerManageAssets_Click(); });
    addItem(viewer, QStringLiteral("mnuPropertyViewerManageLoans"), QStringLiteral("View Loan"),
            [this] { mnuPropertyViewerManageLoans_Click(); });
    addItem(viewer, QStringLiteral("mnuPropertyViewerManageContacts"), QStringLiteral("View Contact"),
            [this] { mnuPropertyViewerManageContacts_Click(); });
    addItem(viewer, QStringLiteral("mnuPropertyViewerManageTasks"), QStringLiteral("View Task"),
            [this] { mnuPropertyViewerManageTasks_Click(); });
    addItem(viewer, QStringLiteral("mnuPropertyViewerManageJournal"), QStringLiteral("View Journal"),
            [this] { mnuPropertyViewerManageJournal_Click(); });
    addItem(viewer, QStringLiteral("mnuPropertyViewerTransactions"), QStringLiteral("View Transactions"),
            [this] { mnuPropertyViewerTransactions_Click(); });
    viewer->addSeparator();
    addItem(viewer, QStringLiteral("mnuPropertyViewerDelete"), QStringLiteral("Delete Item"), [this] { mnuPropertyViewerDelete_Click(); });

    QMenu* loan = addMenu(QStringLiteral("mnuLoanGrid"));
    addItem(loan, QStringLiteral("mnuLoanGridDelete"), QStringLiteral("Delete Loan"), [this] { mnuLoanGridDelete_Click(); });

    QMenu* inventory = addMenu(QStringLiteral("mnuInventoryGrid"));
    addItem(inventory, QStringLiteral("mnuInventoryGridDelete"), QStringLiteral("Delete Item"), [this] { mnuInventoryGridDelete_Click(); });

    QMenu* autoAction = addMenu(QStringLiteral("mnuAutoAction"));
    addItem(autoAction, QStringLiteral("mnuAutoActionDepInv"), QStringLiteral("Depreciate Inventory"), [this] { mnuAutoAction_Click(1); });
    addItem(autoAction, QStringLiteral("mnuAutoActionUpdatePropVal"), QStringLiteral("Update Property Values"),
            [this] { mnuAutoAction_Click(2); });

    QMenu* scheduled = addMenu(QStringLiteral("mnuScheduled"));
    addItem(scheduled, QStringLiteral("mnuScheduledIncome"), QStringLiteral("Income"), [this] { mnuScheduled_Click(2); });
    addItem(scheduled, QStringLiteral("mnuScheduledExpense"), QStringLiteral("Expense"), [this] { mnuScheduled_Click(3); });
}

frmPopups* frmPopups::instance()
{
    // The QPointer turns null when the widget is destroyed, so the next call builds a new one
    // instead of handing out a dangling pointer. As a widget, it needs the QApplication to exist
    // first.
    static QPointer<frmPopups> popups;
    if (!popups)
        popups = new frmPopups;
    return popups;
}

QMenu* frmPopups::addMenu(const QString& name)
{
    // The form is the parent and so owns the menu, although the menu appears on screen as a window
    // of its own.
    auto* menu = new QMenu(this);
    menu->setObjectName(name);
    m_menus.insert(name, menu);
    return menu;
}

QAction* frmPopups::addItem(QMenu* menu, const QString& name, const QString& caption, std::function<void()> handler)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    // Qt does not support exceptions that leave a slot, hence the catch around every item's
    // handler. A handler that other code runs directly does not pass through here, so that caller
    // meets the QmError itself. The name is copied into the lambda because the parameter is gone
    // by the time of the click, and `this` as context ends the connection together with the form.
    connect(action, &QAction::triggered, this, [name, handler = std::move(handler)] {
        // The operations report their own refusals; an error that still escapes ends here, in the log.
        try {
            handler();
        } catch (const qm::QmError& e) {
            // The log entry is built from the item's name, not the method's: an error from the 25%
            // item reads "frmPopups.mnuTaskGrid25_Click: ...", though the method that ran is
            // mnuTaskGridComplete_Click.
            LogError(e.number(), QStringLiteral("frmPopups.") + name + QStringLiteral("_Click: ") + e.description());
        }
    });
    m_items.insert(name, action);
    return action;
}

void frmPopups::Popup(const QString& menuName, const QPoint& globalPos)
{
    // An unknown name does nothing. popup() returns at once, unlike exec(), so the caller goes on
    // before the user has chosen an item.
    if (QMenu* menu = Menu(menuName))
        menu->popup(globalPos);
}

void frmPopups::mnuTaskGridComplete_Click(int percent)
{
    // No task id goes along; which task is meant is left to the page.
    callInt(kTasks, "SetTaskCompleteValue", 0, Q_ARG(int, percent));
}

void frmPopups::mnuTaskGridRemoveReminder_Click()
{
    callInt(kTasks, "SetReminderDateTime", 0, Q_ARG(QDateTime, QDateTime()));
}

void frmPopups::mnuTaskGridDelete_Click()
{
    callInt(kTasks, "DeleteTask", 0);
}

void frmPopups::mnuContactGridDelete_Click()
{
    callInt(kContacts, "DeleteContact", 0);
}

void frmPopups::mnuPropertyGridTransactions_Click()
{
    switchTo(kTransactions);
    // Lets the events that are waiting after the page switch run before the account is set. The
    // selection on the assets page is read only after that, so the account belongs to the
    // selection as it stands then.
    QApplication::processEvents();
    const int account = callInt(kAssets, "GetActiveSelectionTransactionAccount", 0);
    callVoid(kTransactions, "SetDisplayedAccount", Q_ARG(int, account));
}

void frmPopups::mnuPropertyGridDelete_Click()
{
    // Only a completed delete (0) takes the side bar's "Delete asset" link away; a refusal leaves it.
    if (callInt(kAssets, "DeleteProperty", -1) != 0)
        return;
    frmMain* main = frmMain::instance();
    // The item is already deleted at this point, so a missing bar or a bar with fewer than two
    // links only means that there is no link to update.
    NavBarForm* bar = main ? main->NavBar(kAssets) : nullptr;
    if (bar && bar->lblSideBarActions().size() > 1)
        SetLinkEnabled(bar->lblSideBarActions().at(1), 0);
}

void frmPopups::mnuJournalGridDelete_Click()
{
    callInt(kJournal, "DeleteEntry", 0);
}

void frmPopups::mnuTransactionStatus_Click(const QString& newStatus)
{
    // "C" and "R" come from the two status items; an empty text comes from "Clear Status".
    callInt(kTransactions, "UpdateReconciledStatus", 0, Q_ARG(QString, newStatus));
}

void frmPopups::mnuTransactionDelete_Click()
{
    callInt(kTransactions, "DeleteTransaction", 0);
}

void frmPopups::mnuLoanGridDelete_Click()
{
    callInt(kLoans, "DeleteLoan", 0);
}

void frmPopups::mnuInventoryGridDelete_Click()
{
    callInt(kInventory, "DeleteInventory", 0);
}

void frmPopups::mnuAutoAction_Click(int autoItemType)
{
    // The item id is 0 in every call from here; only the type varies, 1 for "Depreciate Inventory"
    // and 2 for "Update Property Values".
    callVoid(kSchedule, "OpenAutoItemEdit", Q_ARG(int, 0), Q_ARG(int, autoItemType));
}

void frmPopups::mnuScheduled_Click(int typeId)
{
    // The menu sends 2 for "Income" and 3 for "Expense".
    callVoid(kSchedule, "AddNewScheduledItem", Q_ARG(int, typeId));
}

void frmPopups::mnuPropertyViewerManageProperties_Click()
{
    // A selected property gives its own id. For an "AGRE" node the root property above it is used
    // instead: with such a node under property 12, the first question gives 0, the second a
    // positive id, and the root lookup gives 12. The tests for 0 or less also catch the -1 of a
    // failed call.
    int id = overviewSelected(QStringLiteral("PROP"));
    if (id <= 0) {
        if (overviewSelected(QStringLiteral("AGRE")) <= 0)
            return;
        id = overviewRootProperty();
        if (id <= 0)
            return;
    }
    switchTo(kAssets);
    // Properties and assets share one page, so the type has to go along to say which of the two
    // the id belongs to.
    select(kAssets, id, QStringLiteral("PROP"));
}

void frmPopups::mnuPropertyViewerManageAssets_Click()
{
    const int id = overviewSelected(QStringLiteral("ASSE"));
    if (id <= 0)
        return;
    switchTo(kAssets);
    select(kAssets, id, QStringLiteral("ASSE"));
}

void frmPopups::mnuPropertyViewerManageLoans_Click()
{
    // The selection is read and checked before the switch, so a click without a selected loan
    // leaves the current page in place.
    const int id = overviewSelected(QStringLiteral("LOAN"));
    if (id <= 0)
        return;
    switchTo(kLoans);
    select(kLoans, id);
}

void frmPopups::mnuPropertyViewerManageContacts_Click()
{
    const int id = overviewSelected(QStringLiteral("CONT"));
    if (id <= 0)
        return;
    // The contact is selected before its page is shown, the other way round from the loan and task
    // handlers.
    select(kContacts, id);
    switchTo(kContacts);
}

void frmPopups::mnuPropertyViewerManageTasks_Click()
{
    const int id = overviewSelected(QStringLiteral("TASK"));
    if (id <= 0)
        return;
    switchTo(kTasks);
    select(kTasks, id);
}

void frmPopups::mnuPropertyViewerManageJournal_Click()
{
    // There is no test for 0 here: the journal opens in any case, and the filter then takes the
    // index that FindComboItemData gives for 0.
    const int root = overviewRootProperty();
    switchTo(kJournal);
    if (SectionPage* journal = page(kJournal))
        if (auto* filter = journal->findChild<QComboBox*>(QStringLiteral("cmbFilterProperty")))
            filter->setCurrentIndex(FindComboItemData(filter, root));
}

void frmPopups::mnuPropertyViewerTransactions_Click()
{
    const int root = overviewRootProperty();
    if (root <= 0)
        return;
    // The hook may be unset, and it may also return no object, so both are checked before the
    // database is used.
    clsADOAccess* db = mainWindowHooks().dataAccess ? mainWindowHooks().dataAccess() : nullptr;
    if (!db) {
        LogError(0, QStringLiteral("frmPopups.mnuPropertyViewerTransactions_Click: no data file is open"));
        return;
    }
    // The account is read from the property's row, since the selection here is on the overview and
    // not on the assets page. A failed read ends the handler with the current page still shown.
    QVariant account;
    if (db->GetField(QStringLiteral("TransactionAccountID"), account, QStringLiteral("tblProperties"),
                     QStringLiteral("SELECT TransactionAccountID FROM tblProperties WHERE PropertyID=?"), {root}) != 0)
        return;
    // A null field becomes account 0 through toInt().
    callVoid(kTransactions, "SetDisplayedAccount", Q_ARG(int, account.toInt()));
    switchTo(kTransactions);
}

void frmPopups::mnuPropertyViewerDelete_Click()
{
    frmMain* main = frmMain::instance();
    NavBarForm* bar = main ? main->NavBar(kOverview) : nullptr;
    // The kinds are tried in turn: property, portfolio, contact. The first two go through the side
    // bar's own click handler, so that a delete takes the same path from either place. The return
    // stands outside the test for the bar, so a selected property without a bar ends here. A node
    // of another kind does nothing.
    if (overviewSelected(QStringLiteral("PROP")) > 0) {
        if (bar)
            bar->lblSideBarActions_Click(2);
        return;
    }
    if (overviewSelected(QStringLiteral("PORT")) > 0) {
        if (bar)
            bar->lblSideBarActions_Click(5);
        return;
    }
    const int contact = overviewSelected(QStringLiteral("CONT"));
    // With an id passed, Qt picks the DeleteContact that takes an int; the contact grid's handler
    // calls the one without arguments.
    if (contact > 0)
        callInt(kContacts, "DeleteContact", 0, Q_ARG(int, contact));
}

} // namespace qm::shell
