// Deleting a holding: the rows (holdingdelete.h) and the register's DeleteProperty around them.
#include "holdingdelete.h"

#include "accounts.h"
#include "clsadoaccess.h"
#include "dialogs/messagedialogs.h"
#include "errorlog.h"
#include "frmuserassets.h"
#include "loans/loanrows.h"
#include "mainwindow/frmmain.h"
#include "settings/appstate.h"
#include "support/modqmspecific.h"
#include "transactionguard.h"

#include <QList>

namespace qm::properties {

namespace {

// Deletes a property or asset together with the rows that hang on it and brings the register page
// up to date. DeleteProperty settles which holding is meant, asks the user, and opens one
// transaction around DeleteHoldingRows, which does the database work without a window. A failing
// statement raises QmError, so the commit is skipped and DeleteProperty reports the failure.
// Inventory items go through a callback because the inventory page does their deletion. Other
// pages are notified only after the commit.
const QString kSource = QStringLiteral("DeleteProperty");

// RunCommand signals failure by a nonzero result. Raising here is what stops the later deletes,
// since the callers test nothing themselves. Error 102 is used when no error number was recorded.
void run(clsADOAccess& db, const QString& sql, const QVariantList& params)
{
    if (db.RunCommand(sql, params) != 0)
        qm::RaiseError(CurrentError().number ? CurrentError().number : 102,
                       QStringLiteral("The holding's rows could not be deleted: ") + CurrentError().description, kSource);
}

// Copies the ids into a list before returning, so the caller can run further commands on the same
// connection while it loops. A missing, closed or empty record set gives an empty list.
QList<int> ids(clsADOAccess& db, const QString& sql, int id)
{
    if (db.RunCommand(sql, {id}) != 0)
        qm::RaiseError(CurrentError().number ? CurrentError().number : 102,
                       QStringLiteral("The holding's rows could not be read: ") + CurrentError().description, kSource);
    QList<int> result;
    const auto rs = db.RecordSetShared();
    for (int r = 0; rs && rs->isOpen() && r < rs->RecordCount(); ++r)
        result << rs->value(r, 0).toInt();
    return result;
}

} // namespace

int DeleteHoldingRows(clsADOAccess& db, int id, bool property, InventoryChoice inventory,
                      const std::function<void(int inventoryId)>& deleteInventoryItem)
{
    // Looked up while the holding's row still exists, because the transactions and scheduled items
    // under this account are deleted only near the end.
    const int account = GetHostTransactionAccount(db, property ? kHostProperty : kHostAsset, id);
    const QString key = property ? QStringLiteral("PropertyID") : QStringLiteral("AssetID");
    run(db, property ? QStringLiteral("DELETE FROM tblProperties WHERE PropertyID=?") : QStringLiteral("DELETE FROM tblAssets WHERE AssetID=?"),
        {id});
    // The column name put in for %1 is one of the two fixed names above; the id itself stays a
    // bound parameter.
    for (int loan : ids(db, QStringLiteral("SELECT LoanID FROM tblLoans WHERE %1=?").arg(key), id))
        qm::loans::DeleteLoanRows(db, loan);
    if (property) {
        run(db, QStringLiteral("DELETE FROM tblAgreements WHERE PropertyID=?"), {id});
        run(db, QStringLiteral("DELETE FROM tblPortfolioContents WHERE PropertyID=?"), {id});
        run(db, QStringLiteral("DELETE FROM tblTasks WHERE PropertyID=?"), {id});
        run(db, QStringLiteral("DELETE FROM tblJournal WHERE PropertyID=?"), {id});
        run(db, QStringLiteral("UPDATE tblContacts SET PropertyID=0 WHERE PropertyID=?"), {id});
        if (inventory == InventoryChoice::Delete) {
            // The callback runs inside the caller's transaction, so it has to raise when an item
            // cannot be deleted; a plain return lets the deletion continue.
            for (int item : ids(db, QStringLiteral("SELECT InventoryID FROM tblInventory WHERE PropertyID=?"), id))
                deleteInventoryItem(item);
        } else {
            run(db, QStringLiteral("UPDATE tblInventory SET PropertyID=0 WHERE PropertyID=?"), {id});
        }
    } else {
        run(db, QStringLiteral("DELETE FROM tblPortfolioContents WHERE AssetID=?"), {id});
    }
    // Account 0 means "no account": rows there belong to no holding.
    if (account > 0) {
        run(db, QStringLiteral("DELETE FROM tblTransactions WHERE AccountID=?"), {account});
        run(db, QStringLiteral("DELETE FROM tblScheduledItems WHERE AccountID=?"), {account});
    }
    DeleteImages(db, property ? 1 : 2, id);
    return account;
}

} // namespace qm::properties

using qm::shell::frmMain;

// Returns 0 when the holding was deleted, 2 when the request was refused or failed, and 4 when the
// user said no. A PropID of 0 stands for the holding selected in the register.
int frmUserAssets::DeleteProperty(int PropID, const QString& SelectionType)
{
    using namespace qm::properties;
    if (PropID == 0 && m_activeSelectionID == 0) {
        qm::MessageOK(QStringLiteral("The request could not be completed"), QStringLiteral("Select the asset to delete first."));
        return 2;
    }
    QString kind = SelectionType;
    if (kind.isEmpty()) {
        const QString key = SelectedKey();
        // Only the first letter of the key counts, so a key that begins with P gives "P". With no
        // key, the flag of the active selection decides.
        kind = key.isEmpty() ? (m_activeSelectionIsProperty ? QStringLiteral("P") : QStringLiteral("A")) : key.left(1);
    }
    bool property = false;
    if (kind == QLatin1String("PROP") || kind == QLatin1String("P"))
        property = true;
    else if (kind != QLatin1String("ASSE") && kind != QLatin1String("A")) {
        LogError(5, QStringLiteral("DeleteProperty was asked to delete an item of kind '%1'; nothing was deleted").arg(kind));
        return 2;
    }
    const QString question = QStringLiteral("This action will permanently delete the asset and any related agreements and transactions.")
        + QStringLiteral("\r\n\r\n") + QStringLiteral(" Are you sure you want to delete this asset?");
    if (qm::MessageYesNo(question, QString(), 7, 0) == 7)
        return 4;
    const int id = PropID != 0 ? PropID : m_activeSelectionID;
    InventoryChoice inventory = InventoryChoice::Detach;
    // The answers are the usual message box codes, 6 for Yes and 7 for No. Only Yes deletes the
    // inventory; otherwise the items are kept and detached. Both questions come before the
    // transaction opens, so it is not held while the user decides.
    if (property && qm::MessageYesNo(QStringLiteral("Do you want to delete all inventory items at this address?"), QString(), 7, 0) == 6)
        inventory = InventoryChoice::Delete;

    clsADOAccess* db = gDBAccess;
    if (!db)
        return 2;
    frmMain* main = frmMain::instance();
    try {
        qm::TransactionGuard transaction(db, QStringLiteral("DeleteProperty"));
        DeleteHoldingRows(*db, id, property, inventory, [main](int item) {
            QWidget* page = main ? main->UserForm(QStringLiteral("Inventory")) : nullptr;
            // Starts at -1 so that a call that leaves the result unset counts as a failure; only 0
            // lets the deletion go on.
            int result = -1;
            if (!page
                || !QMetaObject::invokeMethod(page, "DeleteInventory", Qt::DirectConnection, Q_RETURN_ARG(int, result), Q_ARG(int, item),
                                              Q_ARG(bool, true))) {
                qm::shell::CommandNotAvailable(QStringLiteral("the inventory page's DeleteInventory"));
                qm::RaiseError(438, QStringLiteral("The inventory page cannot delete items."), QStringLiteral("DeleteProperty"));
            }
            if (result != 0)
                qm::RaiseError(CurrentError().number ? CurrentError().number : 102,
                               QStringLiteral("The inventory item %1 could not be deleted.").arg(item), QStringLiteral("DeleteProperty"));
        });
        transaction.commit(QStringLiteral("The deletion could not be saved."));
    } catch (const qm::QmError& e) {
        LogError(e.number(), e.description() + QStringLiteral(" (") + e.source() + QLatin1Char(')'));
        qm::shell::ReportError(QStringLiteral("Failed in delete function in form frmUserAssets: ") + e.description(), -1, true);
        return 2;
    }
    notify(property ? QStringLiteral("PROP") : QStringLiteral("ASSE"));
    if (main)
        if (qm::shell::SectionPage* schedule = main->UserForm(QStringLiteral("Schedule")))
            schedule->SignalRefreshRequired(false);
    // Cleared before the page refreshes below, so that a later command cannot pick up the id of
    // the deleted holding.
    m_activeSelectionID = 0;
    m_activeSelectionTransactionAccount = 0;
    disableSelectionLinks();
    if (IsStale())
        Form_Activate();
    else
        RefreshData();
    return 0;
}
