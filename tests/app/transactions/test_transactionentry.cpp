// The register's entry frame on a loaded main window: a new entry stored with Enter (a typed payee becomes a
// contact through the contacts page), loading rows, Update, the type rule, the VAT calculator, the category
// boxes and FindItem.
#include "entryfixture.h"

using namespace qm::transactions;
using namespace qm::transactions::test;

namespace {

// Drives the register's entry frame through its controls and reads the outcome back from the
// database. A test either opens an empty frame and stores it with Enter, or inserts rows with
// row(), refreshes the listing, clicks a grid row to load it and stores it with Update. The
// refresh has to come between insert and click, because rows are found through the listing.
// Questions go to scripted dialogs, where an answer is queued before the call that asks. The type
// rule and the category box checks are also called directly, without going through Enter or
// Update.
TEST_F(EntryTest, EnterStoresANewEntryWithANewPayeeAndKeepsTheFrameOpen)
{
    window->NavBar("Transactions")->lblSideBarActions_Click(0); // "Add new transaction"
    EXPECT_TRUE(find<QWidget>("fraInputHolder")->isEnabled());
    EXPECT_EQ(find<QDateEdit>("txtInputDate")->date(), QDate(2026, 1, 31));
    // The frame offers one more than the last number used: storing 101 sets
    // DefaultLastInvoiceNumber to 101, and the next reference offered is 102.
    EXPECT_EQ(find<QLineEdit>("txtInputInvoice")->text(), "101");

    // The typed name has no contact yet. The transaction row holds a contact's id, not a name, so
    // Enter has to get the contact created before it can store the row.
    typeInto(find<QComboBox>("cmbInputCounterparty"), "New Plumber");
    find<QLineEdit>("txtInputAmount")->setText("85");
    direction(1)->setChecked(true);
    choose(find<QComboBox>("cmbInputCategory"), "Maintenance");
    ASSERT_GE(find<QComboBox>("cmbInputCategory")->currentIndex(), 0);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(find<QLineEdit>("txtInputAmount"), &enter);

    ASSERT_EQ(db.RunCommand("SELECT * FROM tblTransactions"), 0);
    clsRecordset* rs = db.RecordSet();
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields("Type").toInt(), 3);
    EXPECT_EQ(rs->Fields("Amount").toDouble(), 85);
    EXPECT_EQ(rs->Fields("TransactionDate").toDouble(), qm::toOleDate(QDate(2026, 1, 31)));
    EXPECT_EQ(rs->Fields("Invoice").toString(), "101") << "the reference as typed, without a trailing blank";
    EXPECT_EQ(rs->Fields("AccountID").toInt(), kAccount);
    EXPECT_EQ(rs->Fields("ProjectID").toInt(), 0);
    const int payee = rs->Fields("CounterpartyID").toInt();
    EXPECT_GT(payee, 0);
    EXPECT_EQ(payee, scalar("SELECT ContactID FROM tblContacts WHERE DisplayName='New Plumber'").toInt());
    EXPECT_EQ(scalar("SELECT DefaultLastInvoiceNumber FROM tblSettings").toInt(), 101);
    EXPECT_TRUE(find<QWidget>("fraInputHolder")->isEnabled());
    EXPECT_EQ(find<QLineEdit>("txtInputInvoice")->text(), "102");
    EXPECT_EQ(page->listing().model()->transactionCount(), 1);
    // The frame is open for the next entry, empty but for its date: a second Enter stores no copy.
    EXPECT_TRUE(find<QLineEdit>("txtInputAmount")->text().isEmpty());
    EXPECT_EQ(find<QDateEdit>("txtInputDate")->date(), QDate(2026, 1, 31));
    EXPECT_TRUE(find<QWidget>("cmdUpdate")->isHidden()) << "Enter and Update never show side by side";

    // An empty reference stores no reference, not a blank.
    find<QLineEdit>("txtInputAmount")->setText("85");
    find<QLineEdit>("txtInputInvoice")->clear();
    page->cmdEnter_Click();
    // toString gives an empty string for NULL as well as for '', so this rules out a stored blank
    // but does not tell those two apart.
    EXPECT_EQ(scalar("SELECT Invoice FROM tblTransactions ORDER BY TransactionID DESC LIMIT 1").toString(), "");
}

TEST_F(EntryTest, APayeeThatCannotBeAddedKeepsNothing)
{
    StandInContacts::refuse = true;
    page->PrepForAdd();
    typeInto(find<QComboBox>("cmbInputCounterparty"), "Nobody Yet");
    find<QLineEdit>("txtInputAmount")->setText("10");
    page->cmdEnter_Click();
    // Without a contact there is no id for CounterpartyID, so the whole entry is dropped instead
    // of being stored without its payee.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tblTransactions").toInt(), 0);
    EXPECT_EQ(dialogs->last().text, "Failed in enter function in form frmUserTransactions");
}

TEST_F(EntryTest, TheTypeRule)
{
    // Category 414 gives 4 where 50 gives 3 with the same flags, so there the category decides.
    // With the first argument false the result is 2 instead of 3. Category 435 gives -1, not 6, so
    // the valuation loaded below has to keep its stored type rather than take this result.
    EXPECT_EQ(EntryTypeFor(true, 414, "Acquisition cost[special]", true, false), 4);
    EXPECT_EQ(EntryTypeFor(true, 50, "Cost base adjustment", true, false), 3);
    EXPECT_EQ(EntryTypeFor(false, -1, "Cost base adjustment", true, false), 2);
    EXPECT_EQ(EntryTypeFor(true, 12, "Rent", false, true), 3);
    EXPECT_EQ(EntryTypeFor(true, 435, "Valuation change[special]", false, false), -1);

    // A loaded valuation keeps 6 through an Update.
    find<QCheckBox>("chkIncludeSpecial")->setChecked(true);
    const int id = row(6, 200000, 435, QDate(2025, 5, 1));
    page->RefreshData("TransactionDate", true);
    page->flxTransactionGrid_Click(gridRowOf(id));
    EXPECT_TRUE(direction(2)->isChecked());
    EXPECT_FALSE(find<QDateEdit>("txtInputDate")->isEnabled());
    EXPECT_TRUE(find<QComboBox>("cmbInputCategory")->isHidden());
    EXPECT_TRUE(direction(0)->isHidden());
    find<QLineEdit>("txtInputAmount")->setText("210000");
    // Updating a valuation writes to two tables: the transaction keeps type 6, and the new amount,
    // 210000, also becomes the CurrentValue of the account's property.
    page->cmdUpdate_Click();
    EXPECT_EQ(scalar("SELECT Type FROM tblTransactions WHERE TransactionID=?", {id}).toInt(), 6);
    EXPECT_EQ(scalar("SELECT CurrentValue FROM tblProperties WHERE PropertyID=1").toDouble(), 210000);
    // Clearing the frame must bring back what the valuation hid, or the next ordinary entry would
    // have no category or direction to choose.
    page->InputFrameClear();
    EXPECT_FALSE(find<QComboBox>("cmbInputCategory")->isHidden());
    EXPECT_FALSE(direction(0)->isHidden());
}

TEST_F(EntryTest, LoadingRows)
{
    find<QCheckBox>("chkIncludeSpecial")->setChecked(true);
    const int income = row(2, 500, 12, QDate(2025, 5, 1));
    const int capital = row(4, 9000, 414, QDate(2025, 5, 2));
    const int split = row(3, 300, -2, QDate(2025, 5, 3));
    // The last argument, 0.5, is half a day in an OLE date, so this row carries a time of noon.
    // The Update further down writes the whole day only and drops the time.
    const int timed = row(3, 40, 2, QDate(2025, 5, 4), kAccount, 0.5);
    page->RefreshData("TransactionDate", true);

    page->flxTransactionGrid_Click(gridRowOf(income));
    EXPECT_TRUE(direction(0)->isChecked());
    EXPECT_EQ(find<QLineEdit>("txtInputInvoice")->text(), "R9") << "trailing blanks are not loaded";
    // The capital-cost category is special: no one picks it, but a stored row shows it and keeps it (and its
    // type) through an Update.
    auto* category = find<QComboBox>("cmbInputCategory");
    EXPECT_EQ(category->findData(414), -1);
    page->flxTransactionGrid_Click(gridRowOf(capital));
    EXPECT_TRUE(direction(1)->isChecked()) << "a capital cost loads as paid out";
    EXPECT_FALSE(window->NavBar("Transactions")->lblSideBarActions().at(5)->isEnabled());
    EXPECT_EQ(category->currentText(), "Acquisition cost[special]");
    page->cmdUpdate_Click();
    EXPECT_EQ(scalar("SELECT CategoryID FROM tblTransactions WHERE TransactionID=?", {capital}).toInt(), 414);
    EXPECT_EQ(scalar("SELECT Type FROM tblTransactions WHERE TransactionID=?", {capital}).toInt(), 4);
    page->InputFrameClear();
    EXPECT_EQ(category->findData(414), -1) << "offered for that row only";
    // The capital row is loaded once more so that the split follows a row that had put its own
    // category into the box; that category must not linger.
    page->flxTransactionGrid_Click(gridRowOf(capital));

    page->flxTransactionGrid_Click(gridRowOf(split));
    EXPECT_EQ(find<QComboBox>("cmbInputCategory")->currentText(), kMultipleCategories);
    EXPECT_EQ(find<QComboBox>("cmbInputCategory")->currentIndex(), -1);

    page->flxTransactionGrid_Click(gridRowOf(timed));
    page->cmdUpdate_Click();
    EXPECT_EQ(scalar("SELECT TransactionDate FROM tblTransactions WHERE TransactionID=?", {timed}).toDouble(),
              qm::toOleDate(QDate(2025, 5, 4)));
    EXPECT_EQ(scalar("SELECT Invoice FROM tblTransactions WHERE TransactionID=?", {timed}).toString(), "R9")
        << "an older file's trailing blanks go with an Update";
    // A row without a reference (Null) keeps none through an Update.
    exec("UPDATE tblTransactions SET Invoice=NULL WHERE TransactionID=?", {income});
    page->RefreshData("TransactionDate", true);
    page->flxTransactionGrid_Click(gridRowOf(income));
    EXPECT_EQ(find<QLineEdit>("txtInputInvoice")->text(), "");
    page->cmdUpdate_Click();
    EXPECT_EQ(scalar("SELECT Invoice FROM tblTransactions WHERE TransactionID=?", {income}).toString(), "");

    // The Update just before left no transaction selected, so this one has nothing to store and
    // only gives the message.
    page->cmdUpdate_Click();
    EXPECT_EQ(dialogs->last().text, "Select the transaction to update.");
}

TEST_F(EntryTest, WithEveryAccountListed)
{
    const int other = row(6, 75000, 435, QDate(2025, 5, 1), 22);
    page->findChild<QCheckBox*>("chkIncludeSpecial")->setChecked(true);
    // No account shown: every account's rows.
    frmUserTransactions fresh;
    fresh.setNotifier([](const QString&) {});
    fresh.findChild<QCheckBox*>("chkIncludeSpecial")->setChecked(true);
    fresh.FillInputDropdowns();
    fresh.RefreshData("TransactionDate", true);
    int r = -1;
    for (int i = 0; i < fresh.listing().model()->transactionCount(); ++i)
        if (fresh.listing().model()->transactionId(i) == other)
            r = i;
    ASSERT_GE(r, 0);
    fresh.flxTransactionGrid_Click(r);
    fresh.findChild<QLineEdit*>("txtInputAmount")->setText("80000");
    fresh.cmdUpdate_Click();
    // With no account shown, Update has to rely on the loaded row: it stays with account 22, and
    // the new value goes to that account's property, PropertyID 2.
    EXPECT_EQ(scalar("SELECT AccountID FROM tblTransactions WHERE TransactionID=?", {other}).toInt(), 22);
    EXPECT_EQ(scalar("SELECT CurrentValue FROM tblProperties WHERE PropertyID=2").toDouble(), 80000);

    // A new entry has no stored row to take an account from, so Enter refuses it. The one row
    // counted at the end is the valuation inserted at the start.
    fresh.PrepForAdd();
    fresh.findChild<QLineEdit*>("txtInputAmount")->setText("5");
    fresh.cmdEnter_Click();
    EXPECT_EQ(dialogs->last().text, "Please choose the account for this transaction first.");
    EXPECT_EQ(dialogs->last().title, "The request could not be completed");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tblTransactions").toInt(), 1);
}

TEST_F(EntryTest, ASplitWithoutPartsIsRefused)
{
    // An amount of 0 matches an editor without parts, so the missing parts are what Enter refuses.
    page->PrepForAdd();
    find<QLineEdit>("txtInputAmount")->setText("0");
    choose(find<QComboBox>("cmbInputCategory"), kMultipleCategories);
    page->cmdEnter_Click();
    EXPECT_EQ(dialogs->last().text,
              "You have indicated that you want to split this transaction, but you have not entered any details. Either change the "
              "category or click on the Split button to enter the information.");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tblTransactions").toInt(), 0);
}

TEST_F(EntryTest, VatCalculator)
{
    page->PrepForAdd();
    struct Case {
        const char* amount;
        const char* vat;
    };
    // The amount is gross and the VAT is taken out of it: 117.5 x 17.5 / 117.5 = 17.5, and 10 x
    // 17.5 / 117.5 = 1.48936170212766. The result is not rounded to pennies, and an empty amount
    // counts as 0.
    for (const Case& c : {Case{"117.5", "17.5"}, Case{"10", "1.48936170212766"}, Case{"", "0"}}) {
        find<QLineEdit>("txtInputAmount")->setText(c.amount);
        page->cmdDropCalc_Click();
        EXPECT_EQ(find<QLineEdit>("txtInputTax")->text(), c.vat) << c.amount;
    }
    // A rate of 0 is treated as not set, so the calculator answers with a message.
    gDefaultVATRate = 0;
    page->cmdDropCalc_Click();
    EXPECT_EQ(dialogs->last().title, "Tax rate not set!");

    // The fixture's page was built under the earlier setting, so a second page is built after the
    // change to see the label it gives.
    gDefaultLocalisation = QStringLiteral("US");
    frmUserTransactions other;
    EXPECT_EQ(other.findChild<QLabel*>("lblTax")->text(), "Tax:");
}

TEST_F(EntryTest, TypedCategoriesAndSubcategories)
{
    page->PrepForAdd();
    auto* category = find<QComboBox>("cmbInputCategory");
    auto* sub = find<QComboBox>("cmbInputSubcategory");
    struct Case {
        int direction;
        const char* name;
        int type;
    };
    for (const Case& c : {Case{0, "Garden", 2}, Case{1, "Skip hire", 3}}) {
        direction(c.direction)->setChecked(true);
        typeInto(category, c.name);
        // The answer must be queued first, because the question is asked inside the call. 6
        // creates the category and 7 does not; the question's default is 7, so accepting the
        // default creates nothing.
        dialogs->push(6);
        ValidateCategoryBox(&db, category, page->NewCategoryType(), "frmUserTransactions");
        EXPECT_EQ(dialogs->last().title, "New category?");
        EXPECT_EQ(dialogs->last().defaultAnswer.toInt(), 7);
        EXPECT_EQ(scalar("SELECT CategoryType FROM tblCategory WHERE Display=?", {c.name}).toInt(), c.type);
        EXPECT_EQ(category->currentText(), c.name);
        EXPECT_GE(category->currentIndex(), 0);
        EXPECT_EQ(sub->count(), 0);
    }
    typeInto(category, "Nothing");
    dialogs->push(7);
    ValidateCategoryBox(&db, category, 3, "frmUserTransactions");
    // Declining empties the box, so no name is left without a category behind it. The sub-category
    // check below depends on this empty box, because a sub-category needs a category to belong to.
    EXPECT_TRUE(category->currentText().isEmpty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tblCategory WHERE Display='Nothing'").toInt(), 0);

    typeInto(sub, "Hedges");
    EXPECT_FALSE(ValidateSubcategoryBox(&db, category, sub, "frmUserTransactions"));
    EXPECT_EQ(dialogs->last().title, "Invalid input");
    EXPECT_EQ(dialogs->last().text, "You cannot enter a sub-category without entering a category item first.");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tblSubcategory WHERE Display='Hedges'").toInt(), 0);
}

TEST_F(EntryTest, FindItemLoadsTheTopmostMatch)
{
    find<QCheckBox>("chkIncludeSpecial")->setChecked(true);
    // Both rows have category 414, so both could match; in date order the row of 1 May stands
    // above the one of 2 May.
    const int first = row(4, 9000, 414, QDate(2025, 5, 1));
    row(4, 100, 414, QDate(2025, 5, 2));
    page->RefreshData("TransactionDate", true);
    EXPECT_EQ(page->FindItem("no such", true), 0);
    EXPECT_EQ(page->SelectedTransactionID(), 0);
    // With false, letter case does not matter and the upper row is loaded. With true, the name
    // finds nothing, and the row selected by the earlier call stays selected.
    EXPECT_EQ(page->FindItem("acquisition COST[special]", false), 1);
    EXPECT_EQ(page->FindItem("Acquisition cost[special]", true), 0);
    EXPECT_EQ(page->SelectedTransactionID(), first);
}

TEST_F(EntryTest, EveryControlIsFoundByName)
{
    // Other tests use the pointers from such lookups unchecked, so a renamed control would crash
    // them; here it is reported by its name.
    for (const char* name : {"cmbInputCounterparty", "cmbInputCategory", "cmbInputSubcategory", "txtInputAmount", "txtInputTax",
                             "txtInputDate", "txtNotes", "txtInputInvoice", "cmbInputPaymentType", "cmbInputProject", "chkMonitoringOnly",
                             "chkToBeConfirmed", "chkFlagged", "cmdEnter", "cmdUpdate", "cmdCancel", "cmdSplit", "cmdDropCalc", "lblTax",
                             "lblRequiredField", "fraInputObscurer"})
        EXPECT_NE(page->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    // The three direction buttons share one object name, and so do the five labels, so a lookup by
    // name alone cannot tell them apart.
    EXPECT_EQ(page->findChildren<QRadioButton*>("optDirection").size(), 3);
    EXPECT_EQ(page->findChildren<QLabel*>("lblNotApplicable").size(), 5);
}

} // namespace

