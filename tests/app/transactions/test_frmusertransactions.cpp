// The register page: what it shows after a reload, the date windows, sorting, and the commands on the
// selected row through the dialog seam; its side bar's links through a loaded main window.
#include "transactionsfixture.h"

#include "clsexchangerates.h"
#include "mainwindowfixture.h"
#include "dialogs/messagedialogs.h"
#include "transactions/frmnavbartransactions.h"
#include "transactions/frmusertransactions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QTableView>

using namespace qm::transactions;
using namespace qm::transactions::test;

namespace {

// Drives a real register page against the fixture's database, then the register's side bar against
// a recording page in a loaded main window. The page tests insert rows straight into the database,
// so the page sees them only after a load such as SetDisplayedAccount or RefreshData. Checks then
// read the page's labels and list model, the stored tables and the list of notified codes.
// Commands on a row need a selection first, and answers to questions are queued in the dialog seam
// before the command runs. The side bar tests compare what a link click logged, or which form
// became active.
class PageTest : public TransactionsTest {
protected:
    void SetUp() override
    {
        // The base goes first because the rates read from its database. The connection must be set
        // before the rates are loaded, and the global pointer is in place before the page is
        // built.
        TransactionsTest::SetUp();
        rates.setWrkConn(&db);
        rates.LoadExchangeRates();
        rates.setHomeCurrency(24);
        gExRate = &rates;
        page = std::make_unique<frmUserTransactions>();
        // Collects the change codes the page sends out, so a test can prove both that a change was
        // announced and that none was.
        page->setNotifier([this](const QString& code) { notified << code; });
    }
    void TearDown() override
    {
        // The reverse of the set-up: the page is destroyed while the exchange rates and the
        // database are still there, then the global pointer is cleared so that it does not outlive
        // this fixture's rates.
        page.reset();
        gExRate = nullptr;
        TransactionsTest::TearDown();
    }
    template <typename T>
    T* find(const char* name)
    {
        // Searches the whole widget tree by object name and gives null when the name or the type
        // does not match, so callers that dereference the result rely on the control being there.
        return page->findChild<T*>(QLatin1String(name));
    }
    QString text(const char* label) { return find<QLabel>(label)->text(); }
    // Finds the row by transaction ID because row numbers change with the sort order and the
    // filters. Returns the selected row, or -1 with the selection left as it was when the
    // transaction is not listed.
    int selectRowOf(int transactionId)
    {
        auto* model = page->listing().model();
        for (int r = 0; r < model->transactionCount(); ++r)
            if (model->transactionId(r) == transactionId) {
                page->SelectGridRow(r);
                return r;
            }
        return -1;
    }

    // A member rather than a local of SetUp, since the global pointer refers to it for the whole
    // test.
    clsExchangeRates rates;
    std::unique_ptr<frmUserTransactions> page;
    QStringList notified;
};

TEST_F(PageTest, EveryControlIsFoundByName)
{
    for (const char* name : {"cmbFilterAccountName", "fraDateFilter", "chkIncludeMoneyIn", "chkIncludeMoneyOut", "chkIncludeUnconfirmed",
                             "chkIncludeSpecial", "txtFilterDateWindowPast", "txtFilterDateWindowFuture", "cmbFilterDateWindowPast",
                             "cmbFilterDateWindowFuture", "chkAutoUpdate", "cmdRefresh", "flxTransactionGrid", "fraTotals",
                             "lblTotalIn", "lblTotalOut", "lblTotalAmount", "lblNoTransactions", "fraInputHolder",
                             "fraInputObscurer", "fraChartContainer", "shpGridBorder"})
        EXPECT_NE(page->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    // Other tests build on these two defaults: a changed filter reloads by itself, and valuations
    // stay out of the list until asked for.
    EXPECT_TRUE(find<QCheckBox>("chkAutoUpdate")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("chkIncludeSpecial")->isChecked());
}

TEST_F(PageTest, TotalsBalanceAndItsColour)
{
    // Type 2 counts as money in and type 3 as money out. The third row, of type 6, is a valuation
    // and not a movement of money.
    row(kPropertyAccount, 2, 500, QDate(2025, 3, 1));
    row(kPropertyAccount, 3, 120.40, QDate(2025, 3, 2));
    row(kPropertyAccount, 6, 250000, QDate(2025, 3, 3), 435);
    page->SetDisplayedAccount(kPropertyAccount);
    EXPECT_EQ(page->GetDisplayedAccount(), kPropertyAccount);
    EXPECT_EQ(gDefaultLastTransAcc, kPropertyAccount);
    EXPECT_EQ(find<QComboBox>("cmbFilterAccountName")->currentText(), "Mill Cottage");
    // Three rows are stored but two are listed, as the valuation is left out while "special" is
    // unticked.
    EXPECT_EQ(page->listing().model()->transactionCount(), 2);
    EXPECT_EQ(text("lblTotalIn"), "£500.00");
    EXPECT_EQ(text("lblTotalOut"), "£120.40");
    // The balance starts from the account's opening 1,000.00: 1,000.00 + 500.00 - 120.40 =
    // 1,379.60. The valuation adds nothing to it.
    EXPECT_EQ(text("lblTotalAmount"), "£1,379.60");
    EXPECT_TRUE(find<QLabel>("lblNoTransactions")->isHidden());
    EXPECT_EQ(find<QLabel>("lblTotalAmount")->palette().color(QPalette::WindowText), QColor(0, 0, 0));

    row(kPropertyAccount, 3, 5000, QDate(2025, 3, 4));
    // The new row went into the database behind the page's back, so the reload is asked for here.
    // 1,379.60 - 5,000.00 = -3,620.40, and a negative balance turns the label from black to red.
    page->RefreshData("", false);
    EXPECT_EQ(text("lblTotalAmount"), "-£3,620.40");
    EXPECT_EQ(find<QLabel>("lblTotalAmount")->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    // "special" ticked: the valuation is listed under In.
    find<QCheckBox>("chkIncludeSpecial")->click();
    // All four rows are now listed, and In becomes 500 + 250,000. The click alone reloads the
    // list, because automatic update is on.
    EXPECT_EQ(page->listing().model()->transactionCount(), 4);
    EXPECT_EQ(text("lblTotalIn"), "£250,500.00");
}

TEST_F(PageTest, AnEmptyWindowSaysSoAndShowsTheOpeningBalance)
{
    row(kPropertyAccount, 2, 500, QDate(2024, 3, 1));
    // Set before the account is shown, so the first load already uses it. The invalid time becomes
    // midnight, and the window starts at the beginning of 1 January 2025.
    find<QDateTimeEdit>("txtFilterDateWindowPast")->setDateTime(QDateTime(QDate(2025, 1, 1), QTime()));
    page->SetDisplayedAccount(kPropertyAccount);
    EXPECT_FALSE(find<QLabel>("lblNoTransactions")->isHidden());
    // The row of 500 dated before the window is not carried into the balance: the label shows
    // 1,000.00 and not 1,500.00.
    EXPECT_EQ(text("lblTotalAmount"), "£1,000.00");
}

TEST_F(PageTest, DateWindows)
{
    page->SetDisplayedAccount(kPropertyAccount);
    auto* past = find<QComboBox>("cmbFilterDateWindowPast");
    auto* future = find<QComboBox>("cmbFilterDateWindowFuture");
    auto* from = find<QDateTimeEdit>("txtFilterDateWindowPast");
    auto* to = find<QDateTimeEdit>("txtFilterDateWindowFuture");

    future->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // test emits it to run the page's handler.
    emit future->activated(2);
    // The expected dates hold for a today of 31 January 2026. A month later would be 31 February,
    // so the day is cut back to the 28th.
    EXPECT_EQ(to->date(), QDate(2026, 2, 28)) << "Next month on 31 January";

    past->setCurrentIndex(1);
    emit past->activated(1);
    // Seven days back from 31 January.
    EXPECT_EQ(from->date(), QDate(2026, 1, 24));
    EXPECT_EQ(page->listing().filters().from.date(), QDate(2026, 1, 24)) << "a date reloads with (Auto)";

    // "[No limit]" clears the picker and does not reload.
    row(kPropertyAccount, 2, 5, QDate(2025, 1, 1));
    past->setCurrentIndex(5);
    emit past->activated(5);
    EXPECT_EQ(from->dateTime(), from->minimumDateTime());
    // The picker is at its minimum, but the filter of the last load still holds 24 January 2026.
    // The row of 1 January 2025 therefore stays unlisted until the explicit refresh takes over the
    // cleared limit.
    EXPECT_TRUE(page->listing().filters().from.isValid());
    EXPECT_EQ(page->listing().model()->transactionCount(), 0);
    page->RefreshData("", false);
    EXPECT_EQ(page->listing().model()->transactionCount(), 1);
}

TEST_F(PageTest, ArrangeByCategoryTwiceGoesUpThenDown)
{
    // The categories 20, 5 and 12 are deliberately out of step with the dates, so an order by
    // category cannot be mistaken for an order by date.
    const int a = row(kPropertyAccount, 3, 1, QDate(2025, 1, 1), 20);
    const int b = row(kPropertyAccount, 3, 1, QDate(2025, 1, 2), 5);
    const int c = row(kPropertyAccount, 3, 1, QDate(2025, 1, 3), 12);
    page->SetDisplayedAccount(kPropertyAccount);
    auto ids = [this] {
        QList<int> out;
        for (int r = 0; r < page->listing().model()->transactionCount(); ++r)
            out << page->listing().model()->transactionId(r);
        return out;
    };
    page->SortEntries("CATEGORY");
    EXPECT_EQ(ids(), QList<int>({b, c, a}));
    page->SortEntries("CATEGORY");
    EXPECT_EQ(ids(), QList<int>({a, c, b}));
    // A different key starts ascending again instead of carrying on with the descending direction
    // the second category sort left behind.
    page->SortEntries("TRANSACTIONDATE");
    EXPECT_EQ(ids(), QList<int>({a, b, c})) << "the first sort by date is ascending";
}

TEST_F(PageTest, AccountsOfZeroOrBelowChangeNothing)
{
    page->SetDisplayedAccount(kLoanAccount);
    page->SetDisplayedAccount(0);
    page->SetDisplayedAccount(-1);
    // Both the page and the remembered last account keep the earlier choice, so a zero or negative
    // number cannot wipe either.
    EXPECT_EQ(page->GetDisplayedAccount(), kLoanAccount);
    EXPECT_EQ(gDefaultLastTransAcc, kLoanAccount);
}

TEST_F(PageTest, DeletingAValuationAsksTheWarningAndRecomputesTheValue)
{
    row(kPropertyAccount, 6, 150000, QDate(2025, 1, 1), 435);
    const int newer = row(kPropertyAccount, 6, 175000, QDate(2025, 8, 1), 435);
    find<QCheckBox>("chkIncludeSpecial")->setChecked(true);
    page->SetDisplayedAccount(kPropertyAccount);

    ASSERT_GE(selectRowOf(newer), 0);
    dialogs->push(7);
    // The answer 7 declines: the command returns 4, both rows stay and the row remains selected,
    // which is why the next delete needs no new selection.
    EXPECT_EQ(page->DeleteTransaction(), 4);
    EXPECT_TRUE(dialogs->last().text.startsWith("Warning: This is a special type of transaction"));
    EXPECT_TRUE(dialogs->last().text.endsWith("\n\nContinue?"));
    EXPECT_EQ(count(), 2);

    dialogs->push(6);
    EXPECT_EQ(page->DeleteTransaction(), 0);
    EXPECT_EQ(count(), 1);
    // With the valuation of 175,000 gone, the property's value falls back to the older one of
    // 150,000.
    EXPECT_EQ(scalar("SELECT CurrentValue FROM tblProperties").toDouble(), 150000);
    // One code for two calls: the declined delete sent nothing. The completed one also clears the
    // selection.
    EXPECT_EQ(notified, QStringList({"TRAN"}));
    EXPECT_EQ(page->SelectedTransactionID(), 0);
}

TEST_F(PageTest, WithEveryAccountListedADeleteRecomputesTheRowsOwnHolding)
{
    row(kLoanAccount, 6, 90000, QDate(2025, 1, 1), 435);
    const int newer = row(kLoanAccount, 6, 80000, QDate(2025, 8, 1), 435);
    find<QCheckBox>("chkIncludeSpecial")->setChecked(true);
    page->RefreshData("TransactionDate", true); // no account shown: every account
    // No account is displayed here, so the loan to recompute has to come from the deleted row
    // itself. Its outstanding amount returns from 80,000 to the earlier 90,000.
    ASSERT_GE(selectRowOf(newer), 0);
    dialogs->push(6);
    EXPECT_EQ(page->DeleteTransaction(), 0);
    EXPECT_EQ(scalar("SELECT AmountOutstanding FROM tblLoans").toDouble(), 90000);
}

TEST_F(PageTest, RowCommandsWithoutASelectionAndARefusedDelete)
{
    const int id = row(kPropertyAccount, 3, 10, QDate(2025, 1, 1));
    page->SetDisplayedAccount(kPropertyAccount);
    // Without a selection both commands return 2 and show a message, each with its own wording.
    EXPECT_EQ(page->DeleteTransaction(), 2);
    EXPECT_EQ(dialogs->last().text, "Please select the transaction to delete first!");
    EXPECT_EQ(dialogs->last().title, "The request could not be completed");
    EXPECT_EQ(page->UpdateReconciledStatus("C"), 2);
    EXPECT_EQ(dialogs->last().text, "Please select the transaction to update first!");

    // The trigger makes the database itself reject the delete. After the user's Yes the command
    // still returns 2, the row stays, and no change is announced.
    exec("CREATE TRIGGER refuseDelete BEFORE DELETE ON tblTransactions BEGIN SELECT RAISE(ABORT, 'no'); END");
    selectRowOf(id);
    dialogs->push(6);
    EXPECT_EQ(page->DeleteTransaction(), 2);
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(notified.isEmpty());
}

TEST_F(PageTest, MarkingAsClearedStoresTheMarkAndSendsNoChange)
{
    const int id = row(kPropertyAccount, 3, 10, QDate(2025, 1, 1));
    page->SetDisplayedAccount(kPropertyAccount);
    selectRowOf(id);
    EXPECT_EQ(page->UpdateReconciledStatus("C"), 0);
    EXPECT_EQ(scalar("SELECT ReconciledStatus FROM tblTransactions").toString(), "C");
    // The list shows the new mark as well as the table, without the test asking for a reload.
    EXPECT_EQ(page->listing().model()->data(page->listing().model()->index(0, TransactionListModel::ColReconciled)).toString(), "C");
    EXPECT_TRUE(notified.isEmpty());
    EXPECT_EQ(page->SelectedTransactionID(), 0);
}

TEST_F(PageTest, TheListedAccountsAreSelectableByTheirAccountNumber)
{
    page->FillInputDropdowns();
    auto* combo = find<QComboBox>("cmbFilterAccountName");
    QStringList names;
    for (int i = 0; i < combo->count(); ++i)
        names << combo->itemText(i) + "=" + combo->itemData(i).toString();
    // The list is not in account number order (13 comes before 12), so an item's position says
    // nothing about its account. The number travels as item data, and choosing position 3 must
    // show account 14.
    EXPECT_EQ(names, QStringList({"Mill Cottage=11", "Current account=13", "Shares=12", "Mortgage=14"}));
    combo->setCurrentIndex(3);
    emit combo->activated(3);
    EXPECT_EQ(page->GetDisplayedAccount(), kLoanAccount);
}

TEST(RegistrationTest, TheProgramShowsTheRegister)
{
    // Created through the factory by section key, with none of PageTest's set-up. The cast gives
    // null if the key yields nothing or a different class.
    std::unique_ptr<qm::shell::SectionPage> page(qm::shell::SectionFactory::createPage("Transactions"));
    EXPECT_NE(qobject_cast<frmUserTransactions*>(page.get()), nullptr);
    std::unique_ptr<qm::shell::NavBarForm> bar(qm::shell::SectionFactory::createNavBar("Transactions"));
    EXPECT_NE(qobject_cast<frmNavbarTransactions*>(bar.get()), nullptr);
}

// ---- Side bar -------------------------------------------------------------------------------------------

class RecordingRegister : public qm::shell::SectionPage {
    Q_OBJECT
public:
    RecordingRegister()
        : SectionPage(QStringLiteral("Transactions"))
    {
    }
    // Q_INVOKABLE makes these methods callable by name through the meta-object. Each logs itself
    // to a shared list, here with its key, as in "SortEntries(CATEGORY)".
    Q_INVOKABLE void SortEntries(const QString& key) { qm::shell::test::calls() << "SortEntries(" + key + ")"; }
    Q_INVOKABLE void PrepForAdd() { qm::shell::test::calls() << "PrepForAdd"; }
    Q_INVOKABLE int DeleteTransaction()
    {
        qm::shell::test::calls() << "DeleteTransaction";
        // 0 is what the real page returns for a completed delete, and the side bar test relies on
        // it to see the delete link disabled.
        return 0;
    }
};

class NavBarTest : public qm::shell::test::MainWindowTest {
protected:
    void SetUp() override
    {
        // Set before the base set-up, which creates the window, so that the recorder is in place
        // when the register page is made.
        pageMaker = [](const QString& key) -> qm::shell::SectionPage* {
            return key == QLatin1String("Transactions") ? new RecordingRegister : nullptr;
        };
        MainWindowTest::SetUp();
    }
};

TEST_F(NavBarTest, EachLinkRunsItsAction)
{
    auto* bar = qobject_cast<frmNavbarTransactions*>(window->NavBar("Transactions"));
    ASSERT_NE(bar, nullptr);
    // The view flag picks one of the bar's two link groups and index the link within it. An
    // expected text starting with "active:" names the form that must become active; otherwise it
    // is the logged call.
    struct Case {
        bool view;
        int index;
        QString caption;
        QString expected;
    };
    const Case cases[] = {
        {true, 1, "Arrange by date", "SortEntries(TRANSACTIONDATE)"},
        {true, 2, "Arrange by category", "SortEntries(CATEGORY)"},
        {false, 0, "Add new transaction", "PrepForAdd"},
        {false, 1, "Delete selected item", "DeleteTransaction"},
        {false, 3, "View property list", "active:Properties and Assets"},
        {false, 4, "View property tree", "active:Property Overview"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so a call logged by an earlier link cannot satisfy a later one.
        qm::shell::test::calls().clear();
        QLabel* link = (c.view ? bar->lblSideBarViewActions() : bar->lblSideBarActions()).at(c.index);
        EXPECT_EQ(link->text(), c.caption);
        if (c.view)
            bar->lblSideBarViewActions_Click(c.index);
        else
            bar->lblSideBarActions_Click(c.index);
        if (c.expected.startsWith("active:"))
            EXPECT_EQ(window->GetActiveUserForm(), c.expected.mid(7));
        else
            EXPECT_TRUE(qm::shell::test::calls().contains(c.expected)) << c.expected.toStdString();
    }
    // Checked after the loop, so the link is still disabled once the two later links have switched
    // to other forms.
    EXPECT_FALSE(bar->lblSideBarActions().at(1)->isEnabled()) << "a done delete disables its link";

    // Export and the receipt are not offered yet: the shell's message.
    bar->lblSideBarActions_Click(2);
    EXPECT_EQ(dialogs->last().text, "This command is not available in this version.");
}

} // namespace

#include "test_frmusertransactions.moc"
