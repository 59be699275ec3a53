// The context menus of the sections: every item reaches its page's operation with the selected item.
#include "supportfixture.h"

#include "support/frmpopups.h"
#include "support/sidebarlinks.h"

#include <QAction>
#include <QMenu>

namespace qm::shell::test {
namespace {

// Fires context menu actions and checks which page and side bar operations they reach, in what
// order, and which section is showing afterwards. A test sets the static answers on ServicePage,
// calls trigger to find the action by name and fire it, then compares the filtered log with the
// expected calls. Tests about order read the unfiltered log instead, because the entries that mark
// a section switch are filtered out of the other.
class PopupsTest : public SupportTest {
protected:
    void trigger(const QString& item)
    {
        QAction* action = frmPopups::instance()->Item(item);
        // A failed ASSERT leaves only this helper, so the calling test carries on with the log of
        // the previous action.
        ASSERT_NE(action, nullptr) << item.toStdString();
        // Cleared right before firing, so entries from set-up or from an earlier show do not
        // count.
        calls().clear();
        action->trigger();
    }
    // The calls made on pages and side bars, leaving out what a section switch does.
    static QStringList operations()
    {
        // Matches on the part after the key, so the switch entries of any section are dropped; the
        // rest keep their order.
        QStringList out;
        for (const QString& c : calls())
            if (!c.contains(":Form_Activate") && !c.contains(":UnloadReport") && !c.contains(":RefreshData") &&
                !c.contains(":ShutDownReportSystem"))
                out << c;
        return out;
    }
};

TEST_F(PopupsTest, EveryGridItemReachesItsPage)
{
    // The trailing numbers are the arguments the page received: the grid delete passes contact id
    // 0, and the plain "Clear" status arrives as an empty string, hence the empty brackets.
    const QList<QPair<QString, QStringList>> table = {
        {"mnuTaskGrid25", {"Tasks:SetTaskCompleteValue(25)"}},
        {"mnuTaskGrid50", {"Tasks:SetTaskCompleteValue(50)"}},
        {"mnuTaskGrid75", {"Tasks:SetTaskCompleteValue(75)"}},
        {"mnuTaskGridRemoveReminder", {"Tasks:SetReminderDateTime(none)"}},
        {"mnuTaskGridDelete", {"Tasks:DeleteTask"}},
        {"mnuContactGridDelete", {"Contacts:DeleteContact(0)"}},
        {"mnuJournalGridDelete", {"Journal:DeleteEntry"}},
        {"mnuTransactionStatusCleared", {"Transactions:UpdateReconciledStatus(C)"}},
        {"mnuTransactionStatusReconciled", {"Transactions:UpdateReconciledStatus(R)"}},
        {"mnuTransactionStatusClear", {"Transactions:UpdateReconciledStatus()"}},
        {"mnuTransactionDelete", {"Transactions:DeleteTransaction"}},
        {"mnuLoanGridDelete", {"Loans:DeleteLoan"}},
        {"mnuInventoryGridDelete", {"Inventory:DeleteInventory"}},
        {"mnuAutoActionDepInv", {"Schedule:OpenAutoItemEdit(0,1)"}},
        {"mnuAutoActionUpdatePropVal", {"Schedule:OpenAutoItemEdit(0,2)"}},
        {"mnuScheduledIncome", {"Schedule:AddNewScheduledItem(2)"}},
        {"mnuScheduledExpense", {"Schedule:AddNewScheduledItem(3)"}},
    };
    for (const auto& [item, expected] : table) {
        trigger(item);
        EXPECT_EQ(operations(), expected) << item.toStdString();
    }
    EXPECT_EQ(frmPopups::instance()->Item("mnuTaskGrid25")->text(), QStringLiteral("mark 25% complete"));
    EXPECT_EQ(frmPopups::instance()->Menu("mnuTransactionS")->actions().first()->text(), QStringLiteral("Mark Status As"));
}

// The account number 41 is the fixed answer of the assets page, so seeing it on the transactions
// page shows that the result was carried across the switch.
TEST_F(PopupsTest, ShowTransactionsSwitchesFirstThenShowsTheSelectedAccount)
{
    trigger(QStringLiteral("mnuPropertyGridTransactions"));
    EXPECT_EQ(window->GetActiveUserForm(), QStringLiteral("Transactions"));
    const QStringList ops = operations();
    // Stops the test here if the count differs, since the lines below index into the list.
    ASSERT_EQ(ops.size(), 2);
    EXPECT_EQ(ops[0], QStringLiteral("Properties and Assets:GetActiveSelectionTransactionAccount"));
    EXPECT_EQ(ops[1], QStringLiteral("Transactions:SetDisplayedAccount(41)"));
    // The switch came before the account was set.
    EXPECT_LT(calls().indexOf("Transactions:Form_Activate"), calls().indexOf("Transactions:SetDisplayedAccount(41)"));
}

// The page's return value decides: 4 and 2 leave the link enabled, 0 disables it.
TEST_F(PopupsTest, OnlyACompletedAssetDeleteDisablesTheSideBarLink)
{
    QLabel* link = window->NavBar(QStringLiteral("Properties and Assets"))->lblSideBarActions().at(1);
    // The non-zero results run first, while the link is still enabled; after a 0 it would already
    // be off.
    for (int result : {4, 2}) {
        ServicePage::deleteResult = result;
        trigger(QStringLiteral("mnuPropertyGridDelete"));
        EXPECT_EQ(operations(), QStringList{"Properties and Assets:DeleteProperty"});
        EXPECT_TRUE(link->isEnabled()) << result;
    }
    ServicePage::deleteResult = 0;
    trigger(QStringLiteral("mnuPropertyGridDelete"));
    EXPECT_FALSE(link->isEnabled());
    EXPECT_EQ(LinkColour(link), kLinkDisabledColour);
}

// Each row sets a selected node and its root property, then names the section and the exact calls
// expected. For an "AGRE" node with id 9 under property 6, managing properties must select 6 as
// "PROP", not 9; a "TASK" node under the same property does nothing. An empty list means that no
// operation may be logged.
TEST_F(PopupsTest, OverviewItemsActOnTheSelectedNode)
{
    const struct {
        const char* item;
        const char* kind;
        int id;
        int root;
        const char* section; // where the window ends ("" = unchanged)
        QStringList expected;
    } cases[] = {
        {"mnuPropertyViewerManageProperties", "PROP", 5, 5, "Properties and Assets", {"Properties and Assets:SetSelectedItem(5,PROP)"}},
        {"mnuPropertyViewerManageProperties", "AGRE", 9, 6, "Properties and Assets", {"Properties and Assets:SetSelectedItem(6,PROP)"}},
        {"mnuPropertyViewerManageProperties", "TASK", 9, 6, "", {}},
        {"mnuPropertyViewerManageAssets", "ASSE", 3, 0, "Properties and Assets", {"Properties and Assets:SetSelectedItem(3,ASSE)"}},
        {"mnuPropertyViewerManageAssets", "PROP", 3, 3, "", {}},
        {"mnuPropertyViewerManageLoans", "LOAN", 4, 1, "Loans", {"Loans:SetSelectedItem(4,)"}},
        {"mnuPropertyViewerManageTasks", "TASK", 8, 1, "Tasks", {"Tasks:SetSelectedItem(8,)"}},
        {"mnuPropertyViewerManageContacts", "CONT", 2, 1, "Contacts", {"Contacts:SetSelectedItem(2,)"}},
        {"mnuPropertyViewerManageContacts", "PORT", 2, 0, "", {}},
        {"mnuPropertyViewerTransactions", "PORT", 1, 0, "", {}}, // nothing above the node: nothing happens
        {"mnuPropertyViewerDelete", "PROP", 5, 5, "", {"Property Overview:lblSideBarActions_Click(2)"}},
        {"mnuPropertyViewerDelete", "PORT", 2, 0, "", {"Property Overview:lblSideBarActions_Click(5)"}},
        {"mnuPropertyViewerDelete", "CONT", 7, 0, "", {"Contacts:DeleteContact(7)"}},
        {"mnuPropertyViewerDelete", "ASSE", 7, 0, "", {}},
    };
    for (const auto& c : cases) {
        // An earlier row may have left another section active, so each row starts again from the
        // overview.
        show(QStringLiteral("Property Overview"));
        ServicePage::selectedKind = QString::fromLatin1(c.kind);
        ServicePage::selectedId = c.id;
        ServicePage::rootProperty = c.root;
        trigger(QString::fromLatin1(c.item));
        const QString section = *c.section ? QString::fromLatin1(c.section) : QStringLiteral("Property Overview");
        EXPECT_EQ(window->GetActiveUserForm(), section) << c.item << " " << c.kind;
        EXPECT_EQ(operations(), c.expected) << c.item << " " << c.kind << ": " << operations().join('|').toStdString();
    }
}

// The opposite order to the grid's transactions item: here the contact is selected while its
// section is still inactive.
TEST_F(PopupsTest, ViewContactSelectsBeforeItSwitches)
{
    ServicePage::selectedKind = QStringLiteral("CONT");
    ServicePage::selectedId = 2;
    trigger(QStringLiteral("mnuPropertyViewerManageContacts"));
    EXPECT_LT(calls().indexOf("Contacts:SetSelectedItem(2,)"), calls().indexOf("Contacts:Form_Activate"));
}

// Root property 12 matches the second filter entry, index 1. Root property 0 matches none, so the
// filter ends at -1, yet the section still opens.
TEST_F(PopupsTest, ViewJournalAlwaysSwitchesAndFiltersByTheRootProperty)
{
    auto* filter = window->UserForm(QStringLiteral("Journal"))->findChild<QComboBox*>(QStringLiteral("cmbFilterProperty"));
    ASSERT_NE(filter, nullptr);
    ServicePage::rootProperty = 12;
    trigger(QStringLiteral("mnuPropertyViewerManageJournal"));
    EXPECT_EQ(window->GetActiveUserForm(), QStringLiteral("Journal"));
    EXPECT_EQ(filter->currentIndex(), 1);

    // Leaves the journal so that the second click has to switch again; the filter still stands at
    // index 1 from the first click, so -1 proves that it was changed.
    show(QStringLiteral("Home"));
    ServicePage::rootProperty = 0;
    trigger(QStringLiteral("mnuPropertyViewerManageJournal"));
    EXPECT_EQ(window->GetActiveUserForm(), QStringLiteral("Journal"));
    EXPECT_EQ(filter->currentIndex(), -1);
}

// The account comes from the data file: a new property row holds account 73, and its generated id
// becomes the root property. The selected node is an "AGRE" with id 1, so the lookup has to go
// through the root.
TEST_F(PopupsTest, ViewTransactionsReadsThePropertysAccount)
{
    clsADOAccess& db = openDataFile();
    const int property = db.AddRecord({QStringLiteral("TransactionAccountID")}, {73}, QStringLiteral("tblProperties"),
                                      QStringLiteral("PropertyID"));
    ASSERT_GT(property, 0);
    ServicePage::selectedKind = QStringLiteral("AGRE");
    ServicePage::selectedId = 1;
    ServicePage::rootProperty = property;
    trigger(QStringLiteral("mnuPropertyViewerTransactions"));
    EXPECT_EQ(window->GetActiveUserForm(), QStringLiteral("Transactions"));
    // The account is set first, then the section shown.
    EXPECT_LT(calls().indexOf("Transactions:SetDisplayedAccount(73)"), calls().indexOf("Transactions:Form_Activate"));
    // A missing entry has index -1, which would satisfy the comparison above, so its presence is
    // checked separately.
    EXPECT_GE(calls().indexOf("Transactions:SetDisplayedAccount(73)"), 0);
}

TEST_F(PopupsTest, ScheduleSideBarIncomeIsTheMenusIncome)
{
    // The direct call below does not go through trigger, so the log is cleared by hand.
    calls().clear();
    frmPopups::instance()->mnuScheduled_Click(2);
    // Copied now, because trigger clears the log before the menu item runs.
    const QStringList direct = operations();
    trigger(QStringLiteral("mnuScheduledIncome"));
    EXPECT_EQ(operations(), direct);
}

} // namespace
} // namespace qm::shell::test
