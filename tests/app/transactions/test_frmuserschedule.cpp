// The schedule page: its list and marks, the item dialog, the record-payment dialog, deleting, invoicing,
// the calendar and printing, driven through the real forms and the dialog seam.
#include "killharness.h"
#include "schedulefixture.h"

#include "transactions/frmentertrans.h"
#include "transactions/frmschedinput.h"
#include "support/frmpopups.h"
#include "usrtaskcalgrid.h"
#include "clsdayblob.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>

namespace qm::transactions::test {
namespace {

// The answer to one form dialog: control names mapped to the values to enter. Controls left out
// keep what the form had filled in, which the edit tests use to change a single field.
QVariantMap answer(std::initializer_list<std::pair<const QString, QVariant>> values)
{
    return QVariantMap(values);
}

class SchedulePageTest : public ScheduleWindowTest {
protected:
    // The page is loaded while the schedule is still empty. Items a test adds afterwards with
    // item() do not show until the list is refreshed.
    void SetUp() override
    {
        ScheduleWindowTest::SetUp();
        load();
    }
    int rows() const { return page->ScheduleModel()->rowCount(); }
    QString cell(int row, const char* key) const
    {
        return page->ScheduleModel()->CellText(row, ScheduleListModel::ColumnOfKey(QLatin1String(key)));
    }
    QVariant role(int row, const char* key, int r) const
    {
        return page->ScheduleModel()->data(page->ScheduleModel()->index(row, ScheduleListModel::ColumnOfKey(QLatin1String(key))), r);
    }
    bool buttonsEnabled(const char* name) const { return page->findChild<QWidget*>(QLatin1String(name))->isEnabled(); }
    // Reloads first, so an item just written by SQL has a row. The row is found by its key, "S"
    // plus the id for an ordinary item and "L" plus the id for a loan payment. The view's
    // selection is set and the click handler is called as well, since no real mouse click takes
    // place. A failed ASSERT ends this helper, not the test.
    void select(int scheduleId, bool loan = false)
    {
        page->RefreshDataScheduled();
        const int row = page->ScheduleModel()->RowOfKey((loan ? QStringLiteral("L") : QStringLiteral("S")) + QString::number(scheduleId));
        ASSERT_GE(row, 0);
        const QModelIndex index = page->ScheduleModel()->index(row, 1);
        page->lstSchedule()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        page->lstSchedule_ItemClick(row);
    }
    // The condition is pasted into the SQL text, so values belong in params. The default "1=1"
    // counts the whole table.
    int transactions(const QString& where = QStringLiteral("1=1"), const QVariantList& params = {})
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM tblTransactions WHERE ") + where, params).toInt();
    }
};

// ---- The item dialog ------------------------------------------------------------------------------------

TEST_F(SchedulePageTest, NewIncomeTakesTheCounterTheHoldingsCurrencyAndATypedPayee)
{
    // A combo box takes either the stored value of an entry, as for the account, or free text, as
    // for the payee. The frequency is left out, so the form's default of 12 is what gets stored.
    dialogs->push(answer({{QStringLiteral("cmbAccountName"), kHouseAccount},
                          {QStringLiteral("cmbInputCounterparty"), QStringLiteral("Acme Lettings")},
                          {QStringLiteral("txtInputAmount"), QStringLiteral("100")},
                          {QStringLiteral("txtInputRemainingInstances"), QStringLiteral("12")}}));
    page->AddNewScheduledItem(2);

    const int id = scalar(QStringLiteral("SELECT MAX(ScheduleID) FROM tblScheduledItems")).toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(column(id, "Type").toInt(), 2);
    EXPECT_EQ(column(id, "Amount").toDouble(), 100);
    // Nothing has been paid on a new item, so what is outstanding starts out equal to the amount.
    EXPECT_EQ(column(id, "Outstanding").toDouble(), 100);
    EXPECT_EQ(column(id, "Frequency").toInt(), 12);
    EXPECT_EQ(column(id, "RemainingInstances").toInt(), 12);
    EXPECT_EQ(dateColumn(id, "TransactionDate"), today());
    EXPECT_EQ(column(id, "TransactionDate").toDouble(), qm::toOleDate(today())) << "no time of day";
    EXPECT_EQ(column(id, "Currency").toInt(), kHouseCurrency);
    EXPECT_EQ(column(id, "AccountID").toInt(), kHouseAccount);
    EXPECT_EQ(column(id, "MissedInstances").toInt(), 0);
    // The item carries the number the counter then takes.
    EXPECT_EQ(column(id, "Invoice").toString(), QStringLiteral("101"));
    // The counter stood at 100 before. The new item takes 101, and the global default moves along
    // with the stored counter.
    EXPECT_EQ(counter(), 101);
    EXPECT_EQ(gDefaultLastInvoiceNumber, 101);
    // The typed payee became a contact; no category stores -1 twice.
    const int acme = scalar(QStringLiteral("SELECT ContactID FROM tblContacts WHERE DisplayName='Acme Lettings'")).toInt();
    EXPECT_GT(acme, 0);
    EXPECT_EQ(column(id, "CounterpartyID").toInt(), acme);
    EXPECT_EQ(column(id, "CategoryID").toInt(), -1);
    EXPECT_EQ(column(id, "SubcategoryID").toInt(), -1);
    // The list was reloaded after the dialog.
    EXPECT_EQ(page->ScheduleModel()->RowOfKey(QStringLiteral("S") + QString::number(id)), 0);
}

TEST_F(SchedulePageTest, AStoredCapitalCostKeepsItsCategoryAndTypeFourAndAnotherCategoryMakesTypeThree)
{
    // The capital-cost category is special: no list offers it, but an item an earlier file holds in it keeps
    // it (and its type 4) through an edit.
    dialogs->push(answer({{QStringLiteral("cmbAccountName"), kVanAccount},
                          {QStringLiteral("cmbInputCounterparty"), 5},
                          {QStringLiteral("cmbInputCategory"), 3},
                          {QStringLiteral("txtInputAmount"), QStringLiteral("5000")},
                          {QStringLiteral("cmbInputFrequency"), -1}}));
    page->AddNewScheduledItem(3);
    const int id = scalar(QStringLiteral("SELECT MAX(ScheduleID) FROM tblScheduledItems")).toInt();
    EXPECT_EQ(column(id, "Frequency").toInt(), -1);
    // The answer leaves the repeat count out; choosing frequency -1 fills in the 1.
    EXPECT_EQ(column(id, "RemainingInstances").toInt(), 1) << "a one-off pays once";
    // No list offers category 414, so the older kind of item is made by writing category and type
    // straight into the table.
    ASSERT_EQ(db.RunCommand(QStringLiteral("UPDATE tblScheduledItems SET CategoryID=414, Type=4 WHERE ScheduleID=?"), {id}), 0);

    select(id);
    // Just the amount is entered. Category 414 has no entry in the list, so this checks that
    // saving does not replace it or turn type 4 into 3.
    dialogs->push(answer({{QStringLiteral("txtInputAmount"), QStringLiteral("5200")}}));
    page->cmdEditScheduled_Click();
    EXPECT_EQ(column(id, "CategoryID").toInt(), 414);
    EXPECT_EQ(column(id, "Type").toInt(), 4);
    EXPECT_EQ(column(id, "Amount").toDouble(), 5200);

    select(id);
    // Picking an ordinary category ends the special case: the type falls back to 3, while the
    // amount of 5200 from the edit before stays.
    dialogs->push(answer({{QStringLiteral("cmbInputCategory"), 3}}));
    page->cmdEditScheduled_Click();
    EXPECT_EQ(column(id, "Type").toInt(), 3);
    EXPECT_EQ(column(id, "CategoryID").toInt(), 3);
    EXPECT_EQ(column(id, "Amount").toDouble(), 5200);
    // The counter goes from 100 to 103: one number for the new item and one for each of the two
    // edits.
    EXPECT_EQ(counter(), 103) << "each write takes a number";
}

TEST_F(SchedulePageTest, RepeatBoxFollowsNoEndDateAndOneOff)
{
    frmSchedInput* form = page->SchedInput();
    auto* repeat = form->findChild<QLineEdit*>(QStringLiteral("txtInputRemainingInstances"));
    auto* noEnd = form->findChild<QCheckBox*>(QStringLiteral("chkRunForever"));
    auto* frequency = form->findChild<QComboBox*>(QStringLiteral("cmbInputFrequency"));
    form->PrepForNewBill(3);
    EXPECT_TRUE(repeat->text().isEmpty());
    EXPECT_EQ(frequency->currentData().toInt(), 12);
    EXPECT_TRUE(repeat->isEnabled());
    EXPECT_EQ(form->findChild<QDateEdit*>(QStringLiteral("dtFirstRun"))->date(), today());
    // The form has not been opened, so isVisible would be false for each of its controls. isHidden
    // tells whether this one was hidden on purpose.
    EXPECT_TRUE(form->findChild<QLineEdit*>(QStringLiteral("txtInputOutstanding"))->isHidden());
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblPaymentDirection"))->text(), QStringLiteral("Money paid out"));

    noEnd->setChecked(true);
    // No end date makes a repeat count meaningless, so the box is locked. Its input tag has to
    // survive that, which the next line checks.
    EXPECT_FALSE(repeat->isEnabled());
    EXPECT_EQ(repeat->property("Tag").toString(), QStringLiteral("INTEGERINPUT"));
    // A one-off overrules "no end date": the count becomes 1, the check box is cleared, and both
    // are locked. Going back to a weekly item unlocks them again.
    frequency->setCurrentIndex(frequency->findData(-1));
    EXPECT_EQ(repeat->text(), QStringLiteral("1"));
    EXPECT_FALSE(repeat->isEnabled());
    EXPECT_FALSE(noEnd->isChecked());
    EXPECT_FALSE(noEnd->isEnabled());
    frequency->setCurrentIndex(frequency->findData(52));
    EXPECT_TRUE(repeat->isEnabled());
    EXPECT_TRUE(noEnd->isEnabled());

    // "No end date" stores -2; an item without end opens with the box empty and disabled.
    dialogs->push(answer({{QStringLiteral("cmbAccountName"), kHouseAccount}, {QStringLiteral("cmbInputCounterparty"), 5},
                          {QStringLiteral("txtInputAmount"), QStringLiteral("40")}, {QStringLiteral("chkRunForever"), true}}));
    page->AddNewScheduledItem(3);
    const int id = scalar(QStringLiteral("SELECT MAX(ScheduleID) FROM tblScheduledItems")).toInt();
    // An endless item is stored as -2, which keeps it apart from a real count and from the 1 of a
    // one-off.
    EXPECT_EQ(column(id, "RemainingInstances").toInt(), -2);
    EXPECT_EQ(form->PrepopulateForm(id), 0);
    EXPECT_TRUE(repeat->text().isEmpty());
    EXPECT_FALSE(repeat->isEnabled());
    EXPECT_TRUE(noEnd->isChecked());
    // What is outstanding is hidden for a new item and shown for a stored one.
    EXPECT_FALSE(form->findChild<QLineEdit*>(QStringLiteral("txtInputOutstanding"))->isHidden());
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("txtInputOutstanding"))->text(), QStringLiteral("40"));
    // An id that is not in the table gives the non-zero result 6 and a message, instead of an
    // empty form.
    EXPECT_EQ(form->PrepopulateForm(9999), 6);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Problem"));
}

TEST_F(SchedulePageTest, FirstDueDateBeforeTodayIsRefused)
{
    frmSchedInput* form = page->SchedInput();
    form->PrepForNewBill(2);
    auto* picker = form->findChild<QDateEdit*>(QStringLiteral("dtFirstRun"));
    picker->setDate(today().addDays(-1));
    EXPECT_FALSE(form->dtFirstRun_Validate());
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Date must be in the future"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("The first payment must be on a date in the future."));
    // Today itself passes, although the message speaks of a date in the future. The first refused
    // day is yesterday.
    picker->setDate(today());
    EXPECT_TRUE(form->dtFirstRun_Validate());

    // OK with yesterday typed: refused, then a good date is accepted.
    dialogs->push(answer({{QStringLiteral("cmbAccountName"), kHouseAccount}, {QStringLiteral("cmbInputCounterparty"), 5},
                          {QStringLiteral("txtInputAmount"), QStringLiteral("10")}, {QStringLiteral("txtInputRemainingInstances"), QStringLiteral("2")},
                          {QStringLiteral("dtFirstRun"), QDateTime(today().addDays(-1), QTime(0, 0))}}));
    // The queue is used up in order: the form with the bad date, the message that refuses it, and
    // the form again. Without this entry the message would take the corrected date meant for the
    // form.
    dialogs->push(QVariant()); // the message
    // Just the date is given again. The account, payee, amount and count typed in the refused
    // round must still be there for the item to be saved.
    dialogs->push(answer({{QStringLiteral("dtFirstRun"), QDateTime(today().addDays(3), QTime(0, 0))}}));
    page->AddNewScheduledItem(2);
    const int id = scalar(QStringLiteral("SELECT MAX(ScheduleID) FROM tblScheduledItems")).toInt();
    EXPECT_EQ(dateColumn(id, "TransactionDate"), today().addDays(3));

    // An overdue item keeps its date when edited.
    const int overdue = item(2, 50, today().addDays(-10));
    select(overdue);
    // Only the note changes. The check on the first due date must not stop the edit of an item
    // that is ten days late, nor move its date.
    dialogs->push(answer({{QStringLiteral("txtNotes"), QStringLiteral("late")}}));
    page->cmdEditScheduled_Click();
    EXPECT_EQ(column(overdue, "Notes").toString(), QStringLiteral("late"));
    EXPECT_EQ(dateColumn(overdue, "TransactionDate"), today().addDays(-10));
}

TEST_F(SchedulePageTest, AHiddenTaxBoxWritesNoTaxForNewItemsAndKeepsAnEditedItemsTax)
{
    // This has to come before the first use of the dialog in the test, because the flag is not
    // read again later.
    gDefaultHideTaxField = true; // read when the dialog is first made
    const int old = item(3, 60, today().addDays(4), 60);
    exec("UPDATE tblScheduledItems SET VAT=10 WHERE ScheduleID=?", {old});
    EXPECT_TRUE(page->SchedInput()->findChild<QLineEdit*>(QStringLiteral("txtInputTax"))->isHidden());
    dialogs->push(answer({{QStringLiteral("cmbAccountName"), kHouseAccount}, {QStringLiteral("cmbInputCounterparty"), 5},
                          {QStringLiteral("txtInputAmount"), QStringLiteral("25")}, {QStringLiteral("chkRunForever"), true}}));
    page->AddNewScheduledItem(3);
    const int id = scalar(QStringLiteral("SELECT MAX(ScheduleID) FROM tblScheduledItems")).toInt();
    // A new item gets 0 tax when the box is hidden, while the stored tax of 10 on the old item
    // survives its edit below.
    EXPECT_EQ(column(id, "VAT").toDouble(), 0);
    select(old);
    dialogs->push(answer({{QStringLiteral("txtInputAmount"), QStringLiteral("65")}}));
    page->cmdEditScheduled_Click();
    EXPECT_EQ(column(old, "Amount").toDouble(), 65);
    EXPECT_EQ(column(old, "VAT").toDouble(), 10);
    // The flag is global and would hide the tax box in later tests too. The checks above are
    // EXPECTs, which do not leave the test, so this line is reached even when one fails.
    gDefaultHideTaxField = false;
}

TEST_F(SchedulePageTest, CancelWritesNothingAndTheListStillReloads)
{
    const int before = scalar(QStringLiteral("SELECT COUNT(*) FROM tblScheduledItems")).toInt();
    // Added after the page was loaded, so the list does not know it yet. The one row found below
    // proves that a cancelled dialog still reloads the list.
    item(2, 10, today().addDays(5));
    dialogs->pushCancel();
    page->AddNewScheduledItem(2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tblScheduledItems")).toInt(), before + 1);
    EXPECT_EQ(rows(), 1) << "reloaded";
    // Cancelling the item dialog uses up no number. Cancelling a payment does, as a later test
    // shows.
    EXPECT_EQ(counter(), 100);
}

// ---- The list ---------------------------------------------------------------------------------------------

TEST_F(SchedulePageTest, EmptyListDisablesTheButtonsAndIsNotOverdue)
{
    // The result tells whether something is overdue, not whether the reload worked, so an empty
    // list gives false.
    EXPECT_FALSE(page->RefreshDataScheduled());
    EXPECT_EQ(rows(), 0);
    for (const char* name : {"cmdEditScheduled", "cmdDeleteScheduled", "cmdEnterBill"})
        EXPECT_FALSE(buttonsEnabled(name)) << name;
    EXPECT_TRUE(buttonsEnabled("cmdShowScheduled"));
}

TEST_F(SchedulePageTest, RowsAreMarkedByTheirDueDate)
{
    // The arguments are type, amount, due date, outstanding amount, missed instances and payee,
    // with -1 for no payee. The overdue item below has missed three payments of 250, hence its
    // 750.
    const int later = item(2, 100, today().addDays(9), 100);
    const int dueToday = item(3, 100, today(), 100);
    const int overdue = item(3, 250, today().addDays(-1), 750, 3);
    const int negative = item(3, -20, today().addDays(20), -20, 0, -1);
    item(9, 99, today().addDays(30), 99, 0, 0, kMortgageAccount);
    exec("UPDATE tblScheduledItems SET LastPaid=? WHERE ScheduleID=?", {qm::toOleDate(today().addMonths(-1)), later});

    // True because of the one item due yesterday; those due today or later do not count.
    EXPECT_TRUE(page->RefreshDataScheduled());
    ASSERT_EQ(rows(), 5);
    const auto rowOf = [this](int id, const char* letter = "S") {
        return page->ScheduleModel()->RowOfKey(QLatin1String(letter) + QString::number(id));
    };
    // Earliest due first.
    EXPECT_EQ(rowOf(overdue), 0);
    EXPECT_EQ(rowOf(dueToday), 1);

    // Overdue: red text, a bold due date, an icon, and the missed count and amount owed filled in.
    const int o = rowOf(overdue);
    EXPECT_EQ(role(o, "PAYEE", Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_TRUE(role(o, "DUE", Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(role(o, "ICON", Qt::DecorationRole).isNull());
    EXPECT_EQ(cell(o, "MISSEDINSTANCES"), QStringLiteral("3"));
    EXPECT_EQ(cell(o, "PAYEE"), QStringLiteral("Jo Tenant"));
    EXPECT_EQ(cell(o, "CATEGORY"), QStringLiteral("Rent"));
    EXPECT_EQ(cell(o, "FREQ"), QStringLiteral("Monthly"));
    EXPECT_FALSE(cell(o, "OUTSTANDING").isEmpty());

    // Due today: the date is bold and the amount owed appears, but there is no red text, and a
    // missed count of 0 shows as an empty cell.
    const int t = rowOf(dueToday);
    EXPECT_TRUE(role(t, "DUE", Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(role(t, "PAYEE", Qt::ForegroundRole).isValid());
    EXPECT_FALSE(cell(t, "OUTSTANDING").isEmpty()) << "shown on the due date";
    EXPECT_TRUE(cell(t, "MISSEDINSTANCES").isEmpty());

    // Not yet due: no marks, and the amount owed stays blank although 100 is stored as
    // outstanding.
    const int l = rowOf(later);
    EXPECT_FALSE(role(l, "DUE", Qt::FontRole).isValid());
    EXPECT_TRUE(role(l, "ICON", Qt::DecorationRole).isNull());
    EXPECT_TRUE(cell(l, "OUTSTANDING").isEmpty()) << "one instance owed, not yet due";
    EXPECT_EQ(cell(l, "LAST"), QLocale().toString(today().addMonths(-1), QLocale::ShortFormat));

    // A negative amount turns its own cell red. The payee cell keeps the normal colour, so this is
    // not mistaken for an overdue row.
    const int n = rowOf(negative);
    EXPECT_EQ(role(n, "AMOUNT", Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_FALSE(role(n, "PAYEE", Qt::ForegroundRole).isValid());
    EXPECT_TRUE(cell(n, "PAYEE").isEmpty()) << "no payee";

    // Loan rows carry the key prefix "L" and have no contact, so the payee column is built from
    // the account's name.
    const int loanRow = page->ScheduleModel()->RowOfKey(QStringLiteral("L") +
                                                        scalar(QStringLiteral("SELECT ScheduleID FROM tblScheduledItems WHERE Type=9")).toString());
    ASSERT_GE(loanRow, 0);
    EXPECT_EQ(cell(loanRow, "PAYEE"), QStringLiteral("Loan Payment: Mortgage"));

    // Due today alone is not overdue.
    exec("DELETE FROM tblScheduledItems WHERE ScheduleID<>?", {dueToday});
    // With just the item due today left, the result is false: an item becomes overdue the day
    // after its date.
    EXPECT_FALSE(page->RefreshDataScheduled());
}

TEST_F(SchedulePageTest, LoanRowsRefuseEveryManualCommand)
{
    // The loan payment is overdue, so the refusals below come from its type and not from its date.
    const int loan = item(9, 99, today().addDays(-1), 99, 0, 0, kMortgageAccount);
    select(loan, true);
    const int asked = dialogs->count();
    EXPECT_EQ(page->GetSelectedScheduleItem(), loan);
    EXPECT_EQ(page->GetSelectedScheduleItemType(), QStringLiteral("9"));
    const struct {
        std::function<void()> command;
        const char* title;
    } cases[] = {
        {[this] { page->cmdEditScheduled_Click(); }, "Cannot edit this item"},
        {[this] { page->cmdDeleteScheduled_Click(); }, "Cannot delete automated payments"},
        {[this] { page->cmdEnterBill_Click(); }, "Cannot manually enter automated payments"},
        {[this] { page->InvoiceSelectedForOverdue(); }, "Cannot invoice this item"},
    };
    for (const auto& c : cases) {
        c.command();
        EXPECT_EQ(dialogs->last().title, QLatin1String(c.title));
    }
    // Four commands add exactly four boxes, the refusals themselves. An edit form or a question
    // opened on the way would raise the count.
    EXPECT_EQ(dialogs->count(), asked + 4) << "no dialog opened";
    EXPECT_EQ(column(loan, "Amount").toDouble(), 99);
    EXPECT_EQ(transactions(), 0);
}

TEST_F(SchedulePageTest, DeleteAsksFirstAndKeepsRecordedTransactions)
{
    const int id = item(3, 30, today().addDays(3));
    exec("INSERT INTO tblTransactions (AccountID, Type, Amount, TransactionDate, SpID) VALUES (?, 3, 30, ?, 0)",
         {kHouseAccount, qm::toOleDate(today())});
    // The reload also drops any selection, so the first delete command finds nothing to work on
    // and says so.
    page->RefreshDataScheduled();
    page->cmdDeleteScheduled_Click();
    EXPECT_EQ(dialogs->last().title, QStringLiteral("The request could not be completed"));

    select(id);
    dialogs->push(7);
    page->cmdDeleteScheduled_Click();
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Confirm delete"));
    // The default is the answer that keeps the item, so accepting the box unread deletes nothing.
    EXPECT_EQ(dialogs->last().defaultAnswer.toInt(), 7);
    EXPECT_EQ(column(id, "ScheduleID").toInt(), id);
    EXPECT_EQ(rows(), 1);

    // The row is not selected again: the refused delete must have left the selection in place.
    dialogs->push(6);
    page->cmdDeleteScheduled_Click();
    EXPECT_TRUE(column(id, "ScheduleID").isNull());
    EXPECT_EQ(rows(), 0);
    // The transaction recorded earlier belongs to the account's history and outlives the scheduled
    // item.
    EXPECT_EQ(transactions(), 1);
}

TEST_F(SchedulePageTest, InvoicingProposesEveryMissedInstance)
{
    // Three missed payments of 250 propose 750. With none missed yet, one payment is still
    // proposed, so 0 and 1 both give 250.
    const struct {
        int missed;
        double expected;
    } cases[] = {{3, 750}, {1, 250}, {0, 250}};
    for (const auto& c : cases) {
        calls().clear();
        const int id = item(2, 250, today().addDays(-1), 250 * std::max(1, c.missed), c.missed);
        select(id);
        page->InvoiceSelectedForOverdue();
        // The call carries contact 5, the amount, an empty field and the account's currency. The
        // number prints without decimals, so 750 appears as "750".
        EXPECT_TRUE(calls().contains(QStringLiteral("Contacts:SendInvoice(5,%1,,%2)").arg(c.expected).arg(kHouseCurrency)))
            << c.missed << " " << calls().join(QLatin1Char(' ')).toStdString();
    }
    // Reloading clears the selection, so the same command now reports that nothing is selected.
    page->RefreshDataScheduled();
    page->InvoiceSelectedForOverdue();
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Nothing selected!"));
}

// ---- Paying ------------------------------------------------------------------------------------------------

TEST_F(SchedulePageTest, RecordingAPaymentWritesOneRowAndMovesTheItemOn)
{
    // A monthly payment of 100 due today, to contact 5 in category 3, without an end (-2) and with
    // nothing missed.
    const int id = item(3, 100, today(), 0, 0, 5, kHouseAccount, 12, -2, 3);
    select(id);
    calls().clear();
    // The handler answers by kind, so the payment form is accepted and any other box is cancelled,
    // whatever order they come in.
    dialogs->setHandler([](const qm::DialogRequest& r) {
        qm::DialogAnswer a;
        if (r.kind == QLatin1String("frmEnterTrans")) {
            EXPECT_EQ(r.title, QStringLiteral("Record Payment"));
            // The time of 15:45 is there to be dropped: the row is looked up below by the bare
            // date.
            a.value = QVariantMap{{QStringLiteral("txtInputDate"), QDateTime(today(), QTime(15, 45))}};
        } else {
            a.cancelled = true;
        }
        return a;
    });
    page->cmdEnterBill_Click();

    ASSERT_EQ(transactions(), 1);
    EXPECT_EQ(transactions(QStringLiteral("AccountID=? AND Type=3 AND CategoryID=3 AND Amount=100 AND CounterpartyID=5 AND TransactionDate=?"),
                           {kHouseAccount, qm::toOleDate(today())}),
              1)
        << "the item's account, type and category, without time";
    // The due date moves one month on from the old one, and the day of payment is kept in
    // LastPaid.
    EXPECT_EQ(dateColumn(id, "TransactionDate"), today().addMonths(1));
    EXPECT_EQ(dateColumn(id, "LastPaid"), today());
    EXPECT_EQ(counter(), 101);
    EXPECT_TRUE(calls().contains(QStringLiteral("Transactions:Signal(0)"))) << calls().join(QLatin1Char(' ')).toStdString();
}

TEST_F(SchedulePageTest, PartAndOverPaymentsTellWhatIsStillOwed)
{
    // The amount is 100 but 120 is outstanding. The title names the first, while the amount box
    // offers the second.
    const int id = item(2, 100, today().addDays(-1), 120, 0, 5);
    frmEnterTrans form;
    ASSERT_EQ(form.PrepopulateForm(id), 0);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Record Payment (initial bill amount was 100)"));
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("txtInputAmount"))->text(), QStringLiteral("120"));
    EXPECT_FALSE(form.findChild<QComboBox*>(QStringLiteral("cmbAccountName"))->isEnabled());
    EXPECT_EQ(form.findChild<QComboBox*>(QStringLiteral("cmbAccountName"))->currentData().toInt(), kHouseAccount);
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("lblPaymentDirection"))->text(), QStringLiteral("Money received"));

    // What is left is the outstanding 120 less the payment: 80 leaves 40, 150 gives -30 as an
    // overpayment, and 120 leaves 0.
    const struct {
        const char* paid;
        double outstanding;
    } cases[] = {{"80", 40}, {"150", -30}, {"120", 0}};
    for (const auto& c : cases) {
        // The form object is reused, so it is filled afresh for each case. It starts from 120
        // again each time because the form records a payment but does not update the scheduled
        // item; that is done when the page runs the command.
        ASSERT_EQ(form.PrepopulateForm(id), 0);
        dialogs->push(answer({{QStringLiteral("txtInputAmount"), QLatin1String(c.paid)}}));
        form.Display();
        EXPECT_FALSE(form.UserCancel());
        EXPECT_DOUBLE_EQ(form.Outstanding(), c.outstanding) << c.paid;
    }
    // A typed payee that is no contact is stored as -1 and added nowhere.
    const int contacts = scalar(QStringLiteral("SELECT COUNT(*) FROM tblContacts")).toInt();
    ASSERT_EQ(form.PrepopulateForm(id), 0);
    // The item dialog turns a typed payee into a contact. The payment form does not, and stores
    // -1.
    dialogs->push(answer({{QStringLiteral("cmbInputCounterparty"), QStringLiteral("Somebody New")}}));
    form.Display();
    EXPECT_EQ(scalar(QStringLiteral("SELECT CounterpartyID FROM tblTransactions ORDER BY TransactionID DESC LIMIT 1")).toInt(), -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tblContacts")).toInt(), contacts);
}

TEST_F(SchedulePageTest, LoanPaymentsOfferOnlyLoansWithoutPayeeOrTax)
{
    const int id = item(9, 99, today(), 0, 0, 0, kMortgageAccount);
    frmEnterTrans form;
    ASSERT_EQ(form.PrepopulateForm(id), 0);
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("lblPaymentDirection"))->text(), QStringLiteral("Loan payment"));
    EXPECT_FALSE(form.findChild<QComboBox*>(QStringLiteral("cmbInputCounterparty"))->isEnabled());
    EXPECT_FALSE(form.findChild<QLineEdit*>(QStringLiteral("txtInputTax"))->isEnabled());
    auto* accounts = form.findChild<QComboBox*>(QStringLiteral("cmbAccountName"));
    // Just the mortgage is offered, although the test data holds other accounts too.
    ASSERT_EQ(accounts->count(), 1);
    EXPECT_EQ(accounts->itemText(0), QStringLiteral("Mortgage"));
    int loanId = 0;
    // The payment comes out as 105.58, not the 99 stored in the item, and the loan's id is handed
    // back through the argument. The tolerance allows for rounding to a cent.
    EXPECT_NEAR(form.GetLoanPayment(loanId), 105.58, 0.01);
    EXPECT_EQ(loanId, 1);
}

TEST_F(SchedulePageTest, CancelledPaymentLeavesTheItemYetAdvancesTheCounter)
{
    const int id = item(2, 100, today(), 0, 0, 5);
    select(id);
    calls().clear();
    dialogs->pushCancel();
    page->cmdEnterBill_Click();
    EXPECT_EQ(transactions(), 0);
    EXPECT_EQ(dateColumn(id, "TransactionDate"), today());
    // The number is used up although nothing was recorded, so invoice numbers can have gaps.
    EXPECT_EQ(counter(), 101);
    EXPECT_TRUE(calls().contains(QStringLiteral("Transactions:Signal(0)")));
}

TEST_F(SchedulePageTest, ARefusedPaymentIsReportedAndCountsAsNoPayment)
{
    const int id = item(2, 100, today(), 0, 0, 5);
    // The trigger makes SQLite refuse the insert, which stands in for a write that fails after the
    // form was accepted.
    exec("CREATE TRIGGER refuse BEFORE INSERT ON tblTransactions BEGIN SELECT RAISE(ABORT, 'disk says no'); END");
    frmEnterTrans form;
    ASSERT_EQ(form.PrepopulateForm(id), 0);
    // An empty answer accepts the form as it was filled in.
    dialogs->push(answer({}));
    form.Display();
    // The form was accepted, yet it reports a cancel, so its caller does not go on as if money had
    // been recorded.
    EXPECT_TRUE(form.UserCancel());
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Problem"));
    EXPECT_EQ(transactions(), 0);
}

TEST_F(SchedulePageTest, AnItemTheFileRefusesToMoveOnKeepsNoPayment)
{
    const int id = item(2, 100, today(), 0, 0, 5);
    select(id);
    // Set up after the selection and aimed at updates of the item: the payment row itself can
    // still be inserted, and the failure comes in the second half of the work.
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON tblScheduledItems BEGIN SELECT RAISE(ABORT, 'disk says no'); END");
    dialogs->setHandler([](const qm::DialogRequest& r) {
        qm::DialogAnswer a;
        if (r.kind == QLatin1String("frmEnterTrans"))
            a.value = QVariantMap();
        return a;
    });
    page->cmdEnterBill_Click();
    // The insert was allowed, so finding no row means that it was taken back together with the
    // refused update.
    EXPECT_EQ(transactions(), 0) << "the payment and the item's move are one write";
    EXPECT_EQ(dateColumn(id, "TransactionDate"), today());
    EXPECT_TRUE(dialogs->last().text.startsWith(QStringLiteral("The payment could not be recorded."))) << dialogs->last().text.toStdString();
}

// Killed where the item is about to move on, after its payment row was written: the payment and the item
// still agree, and the next try pays once.
TEST_F(SchedulePageTest, AKillBetweenThePaymentAndTheItemLeavesThemAgreeing)
{
    // The same kind of monthly item as in the plain payment test, so the second try below can be
    // checked against the same move of one month.
    const int id = item(3, 100, today(), 0, 0, 5, kHouseAccount, 12, -2, 3);
    select(id);
    // The handler stays in place for both tries, which is why the second one needs no new answer.
    dialogs->setHandler([](const qm::DialogRequest& r) {
        qm::DialogAnswer a;
        if (r.kind == QLatin1String("frmEnterTrans"))
            a.value = QVariantMap();
        else
            a.cancelled = true;
        return a;
    });
    // The kill point is the update of the item, the write that follows the payment row.
    ASSERT_TRUE(KilledBetweenWrites(db, QStringLiteral("BEFORE UPDATE ON tblScheduledItems"), [this] { page->cmdEnterBill_Click(); }));
    EXPECT_EQ(transactions(), 0) << "no payment while the item is still due";
    EXPECT_EQ(dateColumn(id, "TransactionDate"), today());
    // A date that was never set may read as null or as 0, and both mean that the item was not
    // paid.
    EXPECT_TRUE(column(id, "LastPaid").isNull() || column(id, "LastPaid").toDouble() == 0);

    select(id);
    page->cmdEnterBill_Click();
    // One row after two tries: the interrupted payment did not come back to be counted beside the
    // second.
    EXPECT_EQ(transactions(), 1);
    EXPECT_EQ(dateColumn(id, "TransactionDate"), today().addMonths(1));
}

// ---- Views, calendar, side bar, printing, start-up -----------------------------------------------------

TEST_F(SchedulePageTest, CalendarShowsAnItemWithoutPayeeAndTheListReloadsWhenShownAgain)
{
    // Payee -1 matches no contact. A calendar query that insisted on a match would lose this item.
    const int id = item(3, 45, today(), 0, 0, -1);
    auto* calendar = qobject_cast<usrTaskCalGrid*>(page->Calendar());
    ASSERT_NE(calendar, nullptr) << "the month calendar is created by class identifier";
    page->SetView(QStringLiteral("BILLCALENDAR"));
    // Runs the query the calendar uses for a day over the span from today to tomorrow and expects
    // this one item.
    clsRecordset* rs = qm::planning::runDayQuery(db, calendar->DayBlob(0).Query, today(), today().addDays(1));
    ASSERT_NE(rs, nullptr);
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(QStringLiteral("ScheduleID")).toInt(), id);

    // False and an empty list although an item is due today: with the calendar in front, the list
    // is left as it was. Switching back to it does the reload.
    EXPECT_FALSE(page->RefreshDataScheduled());
    EXPECT_EQ(rows(), 0) << "under the calendar only the calendar refreshes";
    page->SetView(QStringLiteral("SCHEDULED"));
    EXPECT_EQ(rows(), 1);
    page->SetView(QStringLiteral("ACTIONS"));
    // The page is not on screen, so the panel's own hidden flag is checked instead of its
    // visibility.
    EXPECT_TRUE(page->findChild<QTreeView*>(QStringLiteral("lstSchedule"))->parentWidget()->isHidden());
    // An unknown view name is ignored and the current view stays.
    page->SetView(QStringLiteral("NOWHERE"));
    EXPECT_EQ(page->CurrentView(), QStringLiteral("ACTIONS"));
}

TEST_F(SchedulePageTest, SideBarAndMenusReachThePage)
{
    window->MenuAction(QStringLiteral("mnuViewSchedule"))->trigger();
    EXPECT_EQ(window->GetActiveUserForm(), QStringLiteral("Schedule"));
    EXPECT_EQ(window->GetActiveNavBarForm(), QStringLiteral("Schedule"));
    qm::shell::NavBarForm* bar = window->NavBar(QStringLiteral("Schedule"));
    // An ASSERT, because the next line reads the third entry and must not run on a shorter list.
    ASSERT_EQ(bar->lblSideBarActions().size(), 3);
    EXPECT_EQ(bar->lblSideBarActions()[2]->text(), QStringLiteral("Invoice for overdue amount"));

    // The answer has to be waiting before the click, since the dialog opens and is answered within
    // it.
    dialogs->pushCancel();
    bar->lblSideBarActions_Click(1);
    EXPECT_EQ(dialogs->last().kind, QStringLiteral("frmSchedInput"));
    EXPECT_EQ(page->SchedInput()->ItemType(), 3);
    dialogs->pushCancel();
    qm::shell::frmPopups::instance()->Item(QStringLiteral("mnuScheduledIncome"))->trigger();
    EXPECT_EQ(page->SchedInput()->ItemType(), 2);
    // These names are how forms and tests find the controls, so a renamed control shows up here
    // first.
    for (const char* name : {"tabViewSelector", "cmdShowScheduled", "cmdEditScheduled", "cmdDeleteScheduled", "cmdEnterBill", "lstSchedule",
                             "cmbFrequency", "tmrAutoAction", "Label12", "Label1", "cmdShowAction", "cmdEditAutomated", "cmdDeleteAction",
                             "cmdStart", "lstAutomated"})
        EXPECT_NE(page->findChild<QObject*>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("Label12"))->text(), QStringLiteral("Scheduled Payments & Actions"));
}

TEST_F(SchedulePageTest, PrintsBothListsAndACancelledPrinterPrintsNothing)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    item(2, 100, today().addDays(2));
    page->RefreshDataScheduled();
    dialogs->pushCancel();
    // Cancelling the printer dialog is not an error: the result is 0, the same as after a real
    // print.
    EXPECT_EQ(page->PrintUserForm(), 0);
    const int asked = dialogs->count();
    EXPECT_EQ(dialogs->last().kind, QStringLiteral("printer-dialog"));

    const QString pdf = path(QStringLiteral("schedule.pdf"));
    // The answer sends the print to a PDF file, whose text can then be read back.
    dialogs->push(QVariantMap{{QStringLiteral("outputFile"), pdf}});
    EXPECT_EQ(page->PrintUserForm(), 0);
    EXPECT_EQ(dialogs->count(), asked + 1) << "one printer dialog for both lists";
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished());
    // Line breaks and runs of spaces are folded into single spaces, so a heading is found even
    // where the PDF splits it over lines.
    const QString out = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    const QString date = QLocale().toString(qm::Clock::today(), QLocale::LongFormat);
    EXPECT_TRUE(out.contains(QStringLiteral("Scheduled Income & Payments as at ") + date)) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Automated Actions as at ") + date)) << out.toStdString();
    // The page is not shown, so its columns are narrow: the payee wraps inside its column.
    EXPECT_TRUE(out.contains(QStringLiteral("Jo")) && out.contains(QStringLiteral("Tenant"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Page 1"))) << out.toStdString();
}

TEST_F(SchedulePageTest, TheScheduleServiceIsReachedByNameOnThePage)
{
    // As the loans page calls it: the managed loan's payment item is made and the list shows it at once.
    ASSERT_TRUE(QMetaObject::invokeMethod(page, "SetupSchedLoan", Qt::DirectConnection, Q_ARG(int, kMortgageAccount), Q_ARG(int, 1),
                                          Q_ARG(bool, true)));
    // The service hands back no id here, so the new item is found by its type and account.
    const int id = scalar(QStringLiteral("SELECT ScheduleID FROM tblScheduledItems WHERE Type=9 AND AccountID=?"), {kMortgageAccount}).toInt();
    ASSERT_GT(id, 0);
    // No refresh is called in between: the service must have reloaded the list itself.
    const int row = page->ScheduleModel()->RowOfKey(QStringLiteral("L") + QString::number(id));
    ASSERT_GE(row, 0);
    EXPECT_EQ(cell(row, "PAYEE"), QStringLiteral("Loan Payment: Mortgage"));

    const int rent = item(2, 100, today(), 0, 0, 5, kHouseAccount, 12, 3);
    // A call by name fails unless the argument types match the method's signature, so the amounts
    // are written as doubles. With nothing left to pay, the item moves on a month and its count
    // drops from 3 to 2.
    ASSERT_TRUE(QMetaObject::invokeMethod(page, "ResetScheduledItem", Qt::DirectConnection, Q_ARG(int, rent), Q_ARG(double, 0.0),
                                          Q_ARG(double, 100.0)));
    EXPECT_EQ(dateColumn(rent, "TransactionDate"), today().addMonths(1));
    EXPECT_EQ(column(rent, "RemainingInstances").toInt(), 2);
}

TEST_F(ScheduleWindowTest, AnOverdueItemAtStartUpFlashesThePaymentsButton)
{
    // The item has to exist before load(), as the check for overdue items happens at start-up.
    // That is why this test uses the base fixture: SchedulePageTest loads the page in its SetUp.
    item(2, 100, today().addDays(-1));
    load();
    EXPECT_TRUE(window->FlashTimer()->isActive());
    EXPECT_EQ(page->ScheduleModel()->rowCount(), 1);
}

TEST_F(ScheduleWindowTest, NothingOverdueAtStartUpFlashesNothing)
{
    // Due today is the nearest date that must not set off the flashing.
    item(2, 100, today());
    load();
    EXPECT_FALSE(window->FlashTimer()->isActive());
}

} // namespace
} // namespace qm::transactions::test
