// Adding and updating holdings through the register: the rows written, the account and its first
// transactions, the reminder tasks, refused input, and a failure on the way that keeps nothing.
#include "registerfixture.h"

#include <QTreeView>

using namespace qm::properties::test;

namespace {

// A task page whose AddNewTask fails, as a data file that refuses the task row would make it.
class FailingTasks : public RecordingPage {
    Q_OBJECT
public:
    FailingTasks() : RecordingPage(QStringLiteral("Tasks")) {}
    Q_INVOKABLE void RefreshDropdowns() {}
    // Must match the real method's argument types to be found by name. There is no return
    // statement because RaiseError leaves by an error, which the caller has to catch after part of
    // the add has been written.
    Q_INVOKABLE int AddNewTask(const QString&, double, const QDateTime&, int, const QDateTime&)
    {
        qm::RaiseError(3027, QStringLiteral("The task could not be saved."), QStringLiteral("frmUserTasks"));
    }
};

class HoldingWriter : public RegisterTest {};

} // namespace

// One add is followed through each table it touches: property, agreement, account, transactions
// and task, then the notice and the state of the page.
TEST_F(HoldingWriter, AddingAPropertyWritesItsRowsAccountTransactionsAndReminder)
{
    // Read before the add, as the number the new property should receive. Afterwards the next
    // number must be one higher, so exactly one was used.
    const int account = nextAccount();
    startAdd(QStringLiteral("51 The Avenue"), QStringLiteral("150000"));
    // With the current value left empty, the purchase price of 150000 is stored as the value.
    text("txtInputCurrentValue", QString());
    text("txtInputCashCost", QStringLiteral("20000"));
    date("txtInputAquisitionDate", QDate(2024, 3, 1));
    date("txtInputFireCompliantDate", QDate(2025, 6, 1));
    // The index pairs a reminder box with a date box: 0 is the fire date and 1 the gas date. The
    // gas box stays unticked so that its reminder id can be checked as 0.
    reminder(0, true);
    page()->cmdEnter_Click(0);

    const int id = page()->LastItemIDAdded();
    ASSERT_GT(id, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CurrentValue FROM tblProperties WHERE PropertyID=?"), {id}).toDouble(), 150000);
    EXPECT_EQ(count(QStringLiteral("tblAgreements"), QStringLiteral("PropertyID=?"), {id}), 1);
    // Joined through the property's AgreementID, so this fails both when the agreement is filed
    // and when the property was not linked to it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT a.Filed FROM tblAgreements a JOIN tblProperties p ON p.AgreementID = a.AgreementID "
                                    "WHERE p.PropertyID=?"),
                     {id}),
              0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TransactionAccountID FROM tblProperties WHERE PropertyID=?"), {id}).toInt(), account);
    EXPECT_EQ(nextAccount(), account + 1);

    // Sorted by type downwards, the valuation (6) comes before the cash spent (4), whatever order
    // they were written in.
    run(QStringLiteral("SELECT Type, Amount, TransactionDate, CategoryID, Subaccount, Notes FROM tblTransactions WHERE AccountID=? "
                       "ORDER BY Type DESC"),
        {account});
    clsRecordset* rs = db.RecordSet();
    ASSERT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->Fields(0).toInt(), 6);
    EXPECT_EQ(rs->Fields(1).toDouble(), 150000);
    // The valuation carries today's date, 1 April 2024, while the cash spent is dated on the
    // acquisition day, 1 March.
    EXPECT_EQ(rs->Fields(2).toDouble(), ole(QDate(2024, 4, 1)));
    EXPECT_EQ(rs->Fields(3).toInt(), 435);
    EXPECT_EQ(rs->Fields(4).toString(), QStringLiteral("Reval"));
    rs->MoveNext();
    EXPECT_EQ(rs->Fields(0).toInt(), 4);
    EXPECT_EQ(rs->Fields(1).toDouble(), 20000);
    EXPECT_EQ(rs->Fields(2).toDouble(), ole(QDate(2024, 3, 1)));
    EXPECT_EQ(rs->Fields(3).toInt(), 414);
    EXPECT_EQ(rs->Fields(5).toString(), QStringLiteral("Cash spent to acquire asset"));

    run(QStringLiteral("SELECT TaskID, Description, DueDateTime, ReminderDateTime, PropertyID FROM tblTasks"));
    rs = db.RecordSet();
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(1).toString(), QStringLiteral("51 The Avenue: Check fire compliance"));
    EXPECT_EQ(qm::fromOleDate(rs->Fields(2).toDouble()).date(), QDate(2025, 6, 1));
    // The reminder comes 30 days before the due date: 1 June 2025 less 30 days is 2 May.
    EXPECT_EQ(qm::fromOleDate(rs->Fields(3).toDouble()).date(), QDate(2025, 5, 2));
    EXPECT_EQ(rs->Fields(4).toInt(), id);
    // Taken out of the recordset before the next query runs. The id must also be stored on the
    // property, because later updates find the task through it.
    const int taskId = rs->Fields(0).toInt();
    EXPECT_EQ(scalar(QStringLiteral("SELECT FireCompliantReminderID FROM tblProperties WHERE PropertyID=?"), {id}).toInt(), taskId);
    // Only the ticked date has a task.
    EXPECT_EQ(scalar(QStringLiteral("SELECT GasCompliantReminderID FROM tblProperties WHERE PropertyID=?"), {id}).toInt(), 0);

    EXPECT_EQ(codes, QStringList{QStringLiteral("PROP")});
    EXPECT_TRUE(page()->ShownKeys().contains(QStringLiteral("P%1").arg(id)));
    // The new holding is listed but not selected, and the boxes are empty again, ready for the
    // next add.
    EXPECT_TRUE(page()->SelectedKey().isEmpty());
    EXPECT_EQ(page()->GetActiveSelection(), 0);
    EXPECT_TRUE(ctl<QLineEdit>("txtInputName")->text().isEmpty());
}

// One case has no name and the other has a price that is not a number. The checks must come before
// an account number is taken, or each refusal would leave a gap.
TEST_F(HoldingWriter, RefusedInputWritesNothingAndTakesNoAccountNumber)
{
    const struct {
        QString name, price, text, title;
    } cases[] = {
        {QString(), QStringLiteral("1000"), QStringLiteral("The indicated field cannot be empty."), QStringLiteral("A required field was not specified")},
        {QStringLiteral("Flat 2"), QStringLiteral("abc"), QStringLiteral("The currency value you entered is invalid."), QStringLiteral("Invalid value entered")},
    };
    // A previous add leaves its id; a refused one reads 0.
    ASSERT_GT(addProperty(QStringLiteral("Flat 1")), 0);
    for (const auto& c : cases) {
        const int account = nextAccount();
        dialogs = std::make_unique<qm::test::ScriptedDialogs>();
        startAdd(c.name, c.price);
        page()->cmdEnter_Click(0);
        // Fatal on an empty script, because last() below needs at least one request.
        ASSERT_GE(dialogs->count(), 1) << qPrintable(c.text);
        EXPECT_EQ(dialogs->last().text, c.text);
        EXPECT_EQ(dialogs->last().title, c.title);
        EXPECT_EQ(page()->LastItemIDAdded(), 0);
        EXPECT_EQ(nextAccount(), account);
        // The one row is Flat 1, added before the loop.
        EXPECT_EQ(count(QStringLiteral("tblProperties")), 1);
    }
}

TEST_F(HoldingWriter, InputsAreConvertedAsTheColumnsHoldThem)
{
    // A global setting, restored right after the add. A fatal assertion placed in between would
    // return from the test and leave US set for the tests that follow.
    const QString saved = gDefaultLocalisation;
    gDefaultLocalisation = QStringLiteral("US");
    startAdd(QStringLiteral("12 Mill Lane"), QStringLiteral("90000"));
    // Entered as a percentage and stored as a fraction: 7.5 becomes 0.075.
    text("txtInputSaleFee", QStringLiteral("7.5"));
    // The K suffix multiplies by a thousand, so 2.5K is stored as 2500.
    text("txtInputDesiredRent", QStringLiteral("2.5K"));
    text("txtInputCapitalAppreciation", QString());
    // Thirty characters, of which the first 25 are stored: the text is cut after Y without
    // refusing the add.
    text("txtInputCountyUS", QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"));
    text("txtInputRooms", QStringLiteral("3"));
    date("txtInputRefTakenUp1", QDate());
    date("txtInputGasCompliantDate", QDate());
    // The name is typed, not chosen, and no such contact exists. The add therefore has to create
    // the contact and store its new id as the owner.
    text("cmbInputOwnerID", QStringLiteral("Jane Doe"));
    page()->cmdEnter_Click(0);
    gDefaultLocalisation = saved;
    const int id = page()->LastItemIDAdded();
    ASSERT_GT(id, 0);

    run(QStringLiteral("SELECT p.AgencySaleFee, p.DesiredRent, p.CapitalAppreciation, p.County, p.Bedrooms, a.Reference1TakenUp, "
                       "p.GasCompliantDate, p.OwnerID, p.ProviderID, p.SubUnitOfPropertyID, p.LeaseType FROM tblProperties p "
                       "JOIN tblAgreements a ON a.AgreementID = p.AgreementID WHERE p.PropertyID=?"),
        {id});
    clsRecordset* rs = db.RecordSet();
    ASSERT_FALSE(rs->Eof());
    EXPECT_DOUBLE_EQ(rs->Fields(0).toDouble(), 0.075);
    EXPECT_EQ(rs->Fields(1).toDouble(), 2500);
    EXPECT_EQ(rs->Fields(2).toDouble(), 0);
    EXPECT_EQ(rs->Fields(3).toString(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
    EXPECT_EQ(rs->Fields(4).toInt(), 3);
    // Checked for Null first, because a Null would also read as 0 below. The two empty dates
    // differ: the reference date is stored as 0, the certificate date as Null.
    EXPECT_FALSE(rs->Fields(5).isNull());
    EXPECT_EQ(rs->Fields(5).toDouble(), 0) << "an empty reference date is the zero date";
    EXPECT_TRUE(rs->Fields(6).isNull()) << "an empty certificate date is Null";
    const int owner = rs->Fields(7).toInt();
    EXPECT_EQ(rs->Fields(8).toInt(), 0) << "no provider: 0";
    EXPECT_EQ(rs->Fields(9).toInt(), 0) << "no containing property: 0";
    EXPECT_EQ(scalar(QStringLiteral("SELECT DisplayName FROM tblContacts WHERE ContactID=?"), {owner}).toString(), QStringLiteral("Jane Doe"));

    // A rooms box beyond a byte refuses the whole add.
    const int before = count(QStringLiteral("tblProperties"));
    dialogs = std::make_unique<qm::test::ScriptedDialogs>();
    startAdd(QStringLiteral("Tower"), QStringLiteral("1"));
    // A byte ends at 255, so 300 cannot be stored. The failure is reported with the general
    // message of the Enter function, and no property row is left behind.
    text("txtInputRooms", QStringLiteral("300"));
    page()->cmdEnter_Click(0);
    EXPECT_EQ(page()->LastItemIDAdded(), 0);
    EXPECT_EQ(count(QStringLiteral("tblProperties")), before);
    ASSERT_GE(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Failed in Enter function in form frmUserAssets"));
}

// The opening balance of 500 becomes the current value directly. An asset has no tenancy, so no
// agreement is written either, and the notice carries ASSE instead of PROP.
TEST_F(HoldingWriter, ACashAccountTakesItsBalanceWithoutATransaction)
{
    page()->PrepareForAdd();
    chooseType(QStringLiteral("Cash or Bank Account"));
    text("txtInputName", QStringLiteral("Current account"));
    text("txtInputOpeningBalance", QStringLiteral("500"));
    page()->cmdEnter_Click(0);
    const int id = page()->LastItemIDAdded();
    ASSERT_GT(id, 0);
    EXPECT_EQ(count(QStringLiteral("tblTransactions")), 0);
    EXPECT_EQ(count(QStringLiteral("tblAgreements")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CurrentValue FROM tblAssets WHERE AssetID=?"), {id}).toDouble(), 500);
    // The test clock gives the same instant to the add and to this line, so the stored time can be
    // compared exactly.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CurrentValueDate FROM tblAssets WHERE AssetID=?"), {id}).toDouble(),
              qm::toOleDate(qm::Clock::now()));
    EXPECT_EQ(codes, QStringList{QStringLiteral("ASSE")});
}

TEST_F(HoldingWriter, AFailingTaskPageKeepsNothingOfTheAdd)
{
    // The default window already has its task page by now, so changing the factory alone would
    // have no effect.
    makeTasks = [] { return new FailingTasks; };
    // The window is made again so that its task page is the failing one.
    window.reset();
    // The old window is destroyed first, since frmMain::instance() refers to one window. The new
    // one then needs its data file name before Form_Load, and the page shown before any boxes are
    // filled.
    window = std::make_unique<frmMain>();
    window->SetDataFileName(QStringLiteral("qm.mdb"));
    ASSERT_TRUE(window->Form_Load());
    show(QStringLiteral("Properties and Assets"));
    const int account = nextAccount();
    startAdd(QStringLiteral("51 The Avenue"), QStringLiteral("150000"));
    // Cash, a new owner and a reminder together make the add write to every table checked below
    // before or around the failing task.
    text("txtInputCashCost", QStringLiteral("20000"));
    text("cmbInputOwnerID", QStringLiteral("New Owner"));
    date("txtInputFireCompliantDate", QDate(2025, 6, 1));
    reminder(0, true);
    page()->cmdEnter_Click(0);

    EXPECT_EQ(page()->LastItemIDAdded(), 0);
    // The contact counts too: it is created for the typed owner during the add, so it must be
    // undone along with the property, agreement and transactions.
    for (const char* table : {"tblProperties", "tblAgreements", "tblTransactions", "tblTasks", "tblContacts"})
        EXPECT_EQ(count(QString::fromLatin1(table)), 0) << table;
    // The account number is given back as well, so the failed add leaves no gap.
    EXPECT_EQ(nextAccount(), account);
    ASSERT_GE(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Failed in Enter function in form frmUserAssets"));
    // The typed owner is still there, so a retry adds the contact anew.
    EXPECT_EQ(ctl<QComboBox>("cmbInputOwnerID")->currentText(), QStringLiteral("New Owner"));
    // A variable and not a literal, because FindComboText takes its text by reference. The result
    // -1 says that the undone contact has not stayed in the list.
    QString owner = QStringLiteral("New Owner");
    EXPECT_EQ(FindComboText(ctl<QComboBox>("cmbInputOwnerID"), owner), -1);
}

// ---- Updating ----

TEST_F(HoldingWriter, UpdateWithNothingShownSaysSo)
{
    page()->cmdUpdate_Click(0);
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Select the asset to update!"));
    EXPECT_EQ(dialogs->last().title, QStringLiteral("The request could not be completed"));
}

TEST_F(HoldingWriter, UpdatingAPropertyWritesTheCurrentAgreementOnlyAndClearsTheSelection)
{
    const int id = addProperty(QStringLiteral("51 The Avenue"));
    ASSERT_GT(id, 0);
    // A filed agreement with rent 400 beside the current one, to show that an update does not
    // write to all agreements of the property.
    run(QStringLiteral("INSERT INTO tblAgreements (PropertyID, Filed, RentalAmount) VALUES (?, 1, 400)"), {id});
    page()->SetSelectedItem(id, QStringLiteral("PROP"));
    text("txtInputRentalAmount", QStringLiteral("650"));
    text("txtAgreementNotes", QStringLiteral("Pets allowed"));
    codes.clear();
    // Run after codes has been emptied, so the single PROP expected below comes from this update
    // and not from the add.
    page()->cmdUpdate_Click(2);

    EXPECT_EQ(scalar(QStringLiteral("SELECT RentalAmount FROM tblAgreements WHERE PropertyID=? AND Filed=0"), {id}).toDouble(), 650);
    EXPECT_EQ(scalar(QStringLiteral("SELECT AgreementNotes FROM tblAgreements WHERE PropertyID=? AND Filed=0"), {id}).toString(),
              QStringLiteral("Pets allowed"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT RentalAmount FROM tblAgreements WHERE PropertyID=? AND Filed=1"), {id}).toDouble(), 400);
    EXPECT_EQ(codes, QStringList{QStringLiteral("PROP")});
    EXPECT_EQ(page()->GetActiveSelection(), 0);
    EXPECT_TRUE(page()->SelectedKey().isEmpty());
    NavBarForm* bar = window->NavBar(QStringLiteral("Properties and Assets"));
    ASSERT_TRUE(bar);
    // The links need a selected holding, and the update has just cleared the selection.
    for (int link : {1, 6, 9})
        EXPECT_FALSE(bar->lblSideBarActions()[link]->isEnabled()) << link;
    EXPECT_EQ(dialogs->count(), 0) << "the acquisition date did not change";

    // A property whose current agreement is missing gets one within the update.
    run(QStringLiteral("DELETE FROM tblAgreements WHERE PropertyID=? AND Filed=0"), {id});
    // The property still names the deleted agreement, so the update has to create a new one and
    // link it before it can store the rent of 700. The join below finds nothing if either step is
    // left out.
    page()->SetSelectedItem(id, QStringLiteral("PROP"));
    text("txtInputRentalAmount", QStringLiteral("700"));
    page()->cmdUpdate_Click(0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT a.RentalAmount FROM tblAgreements a JOIN tblProperties p ON p.AgreementID = a.AgreementID "
                                    "WHERE p.PropertyID=? AND a.Filed=0"),
                     {id})
                  .toDouble(),
              700);
}

TEST_F(HoldingWriter, UpdatingACashAccountStoresItsBalance)
{
    // The stored value of 5 is deliberately out of date, so a 350 afterwards must have been worked
    // out and not kept.
    run(QStringLiteral("INSERT INTO tblAssets (AssetID, AssetName, AssetType, TransactionAccountID, Currency, OpeningBalance, CurrentValue) "
                       "VALUES (3, 'Current account', 4, 77, 24, 100, 5)"));
    run(QStringLiteral("INSERT INTO tblTransactions (AccountID, Type, Amount, TransactionDate) VALUES (77, 2, 200, ?), (77, 2, 50, ?)"),
        {ole(QDate(2024, 1, 5)), ole(QDate(2024, 2, 5))});
    page()->SignalRefreshRequired(true);
    page()->SetSelectedItem(3, QStringLiteral("ASSE"));
    page()->cmdUpdate_Click(0);
    // The opening balance plus the account's transactions: 100 + 200 + 50 = 350.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CurrentValue FROM tblAssets WHERE AssetID=3")).toDouble(), 350);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CurrentValueDate FROM tblAssets WHERE AssetID=3")).toDouble(), qm::toOleDate(qm::Clock::now()));
}

TEST_F(HoldingWriter, AChangedAcquisitionDateOffersTheAcquisitionCosts)
{
    startAdd(QStringLiteral("51 The Avenue"), QStringLiteral("150000"));
    // The cash cost gives the account a transaction of type 4 dated on the acquisition day. That
    // is the row the page should lead to once the date has changed.
    text("txtInputCashCost", QStringLiteral("20000"));
    date("txtInputAquisitionDate", QDate(2004, 3, 1));
    page()->cmdEnter_Click(0);
    const int id = page()->LastItemIDAdded();
    const int account = scalar(QStringLiteral("SELECT TransactionAccountID FROM tblProperties WHERE PropertyID=?"), {id}).toInt();
    page()->SetSelectedItem(id, QStringLiteral("PROP"));
    date("txtInputAquisitionDate", QDate(2004, 4, 1));
    // Agreeing takes the user to the transactions page. Declining is not covered here.
    dialogs->push(6);
    page()->cmdUpdate_Click(0);
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Update historical data?"));
    EXPECT_TRUE(dialogs->last().text.endsWith(QStringLiteral("\r\n\r\nDo you want to do this now?")));
    auto* transactions = qobject_cast<qm::transactions::frmUserTransactions*>(window->UserForm(QStringLiteral("Transactions")));
    EXPECT_EQ(window->GetActiveUserForm(), QStringLiteral("Transactions"));
    EXPECT_EQ(transactions->GetDisplayedAccount(), account);
    // The special transactions have to be switched on, or the acquisition cost might not be in the
    // list to be selected.
    EXPECT_TRUE(transactions->findChild<QCheckBox*>(QStringLiteral("chkIncludeSpecial"))->isChecked());
    const int selected = transactions->SelectedTransactionID();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Type FROM tblTransactions WHERE TransactionID=?"), {selected}).toInt(), 4);

    // The same date again asks nothing.
    show(QStringLiteral("Properties and Assets"));
    // The date loaded now is the one just saved, so the update sees no change and the number of
    // dialogs stays at 1.
    page()->SetSelectedItem(id, QStringLiteral("PROP"));
    page()->cmdUpdate_Click(0);
    EXPECT_EQ(dialogs->count(), 1);
}

// The property stores the id of its reminder task. The steps build on each other and follow that
// id through moving, leaving alone, recreating and deleting the task.
TEST_F(HoldingWriter, RemindersFollowTheDatesOnUpdate)
{
    startAdd(QStringLiteral("51 The Avenue"), QStringLiteral("150000"));
    date("txtInputGasCompliantDate", QDate(2024, 9, 1));
    reminder(1, true);
    page()->cmdEnter_Click(0);
    const int id = page()->LastItemIDAdded();
    // Reads the link afresh on each call, so it can be compared before and after every update.
    auto taskOf = [&]() { return scalar(QStringLiteral("SELECT GasCompliantReminderID FROM tblProperties WHERE PropertyID=?"), {id}).toInt(); };
    const int first = taskOf();
    ASSERT_GT(first, 0);
    // Marks the task as done, so the first pass of the loop shows that a new date opens it again
    // with status 1.
    run(QStringLiteral("UPDATE tblTasks SET Status=3, Completed=1 WHERE TaskID=?"), {first});

    // Two updates with the box ticked move the one task and make it not done again.
    for (const QDate& day : {QDate(2024, 10, 1), QDate(2024, 11, 1)}) {
        page()->SetSelectedItem(id, QStringLiteral("PROP"));
        date("txtInputGasCompliantDate", day);
        reminder(1, true);
        page()->cmdUpdate_Click(0);
        // The same id and a single task: the update changes the existing row instead of adding one
        // for each new date.
        EXPECT_EQ(taskOf(), first);
        EXPECT_EQ(count(QStringLiteral("tblTasks")), 1);
        EXPECT_EQ(qm::fromOleDate(scalar(QStringLiteral("SELECT DueDateTime FROM tblTasks WHERE TaskID=?"), {first}).toDouble()).date(), day);
        EXPECT_EQ(scalar(QStringLiteral("SELECT Status FROM tblTasks WHERE TaskID=?"), {first}).toInt(), 1);
    }
    // Unticked beside a date: nothing changes.
    page()->SetSelectedItem(id, QStringLiteral("PROP"));
    date("txtInputGasCompliantDate", QDate(2025, 1, 1));
    // The unticked box leaves the task at 1 November although the date on the property moves on to
    // 2025. It does not delete the task; emptying the date does that.
    reminder(1, false);
    page()->cmdUpdate_Click(0);
    EXPECT_EQ(qm::fromOleDate(scalar(QStringLiteral("SELECT DueDateTime FROM tblTasks WHERE TaskID=?"), {first}).toDouble()).date(),
              QDate(2024, 11, 1));
    // A task deleted in the task list comes back with a new id.
    run(QStringLiteral("DELETE FROM tblTasks WHERE TaskID=?"), {first});
    page()->SetSelectedItem(id, QStringLiteral("PROP"));
    // The stored id now leads to no task, so the update must notice this and add a new one rather
    // than change a missing row.
    reminder(1, true);
    page()->cmdUpdate_Click(0);
    const int second = taskOf();
    EXPECT_GT(second, first);
    EXPECT_EQ(count(QStringLiteral("tblTasks")), 1);
    // An emptied date deletes the task and stores 0.
    page()->SetSelectedItem(id, QStringLiteral("PROP"));
    date("txtInputGasCompliantDate", QDate());
    page()->cmdUpdate_Click(0);
    EXPECT_EQ(taskOf(), 0);
    EXPECT_EQ(count(QStringLiteral("tblTasks")), 0);

    // Ticking the box of an empty buildings date fills in a year from today; a set date stays.
    page()->SetSelectedItem(id, QStringLiteral("PROP"));
    date("txtInputBuildingExpiryDate", QDate());
    // A real click on the box is used here, because filling in the date is a response to the user
    // ticking it and happens before any update. Index 5 belongs to the buildings date and 4 to the
    // contents date.
    ctl<QCheckBox>("chkSetReminder", 5)->click();
    EXPECT_EQ(ctl<QDateTimeEdit>("txtInputBuildingExpiryDate")->date(), QDate(2025, 4, 1));
    date("txtInputContentsExpiryDate", QDate(2024, 8, 8));
    ctl<QCheckBox>("chkSetReminder", 4)->click();
    EXPECT_EQ(ctl<QDateTimeEdit>("txtInputContentsExpiryDate")->date(), QDate(2024, 8, 8));
}

TEST_F(HoldingWriter, ACurrencyChangeOnUpdateMovesTheScheduledItemsButAnAddMovesNone)
{
    const int id = addProperty(QStringLiteral("51 The Avenue"));
    const int account = scalar(QStringLiteral("SELECT TransactionAccountID FROM tblProperties WHERE PropertyID=?"), {id}).toInt();
    // Two items on the property's account and one on account 999, which must keep its currency
    // when the others change.
    run(QStringLiteral("INSERT INTO tblScheduledItems (AccountID, Currency, Amount) VALUES (?, 24, 10), (?, 24, 20), (999, 24, 30)"),
        {account, account});
    page()->SetSelectedItem(id, QStringLiteral("PROP"));
    choose("cmbInputCurrency", 68);
    page()->cmdUpdate_Click(0);
    EXPECT_EQ(count(QStringLiteral("tblScheduledItems"), QStringLiteral("Currency=68")), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Currency FROM tblScheduledItems WHERE AccountID=999")).toInt(), 24);

    // The wizard's add while another holding is shown leaves every scheduled item as it is.
    page()->SetSelectedItem(id, QStringLiteral("PROP"));
    // The type box is enabled by hand because the add is made with a holding still selected,
    // without going through PrepareForAdd.
    ctl<QComboBox>("cmbInputAssetType")->setEnabled(true);
    text("txtInputName", QStringLiteral("Second house"));
    // The shown property is in currency 68 by now. If the add treated 24 as a change to that
    // property, its two items would move back and the last count would drop to 0.
    choose("cmbInputCurrency", 24);
    page()->cmdEnter_Click(-1);
    EXPECT_GT(page()->LastItemIDAdded(), id);
    EXPECT_EQ(count(QStringLiteral("tblScheduledItems"), QStringLiteral("Currency=68")), 2);
}

#include "test_holdingwriter.moc"
