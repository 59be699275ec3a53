// Split transactions on a loaded main window: the split editor driven through its own controls, the parent
// and its parts as stored by Enter and Update, the total checks (in cents) and Finish's question, and a part
// that cannot be stored.
#include "entryfixture.h"

#include "controls/vbuflattextbutton.h"

#include <QTreeView>

using namespace qm::transactions;
using namespace qm::transactions::test;

namespace {

// Runs split transactions end to end against a test database: parts reach the editor through its
// own controls or directly with AddItem, the register stores them with Enter or Update, and SQL
// reads the rows back. The editor opens as a dialog request, so a test acts on it inside the
// scripted handler while that request is pending. The editor is one shared instance that holds the
// parts between the register's commands, which is why looping cases unload it first. A stored
// parent has SpID -1, and its parts carry the parent's TransactionID in SpID.
class SplitTest : public EntryTest {
protected:
    // Answers the split editor with `drive` (which ends with Finish) and Yes/No questions from `yesNo`.
    void answerEditor(std::function<void(frmSplit*)> drive)
    {
        // The handler belongs to the current dialogs object, so a test that replaces dialogs must
        // call answerEditor again afterwards. A question raised by Finish comes back into this
        // same handler while drive is still running.
        dialogs->setHandler([this, drive](const qm::DialogRequest& r) {
            qm::DialogAnswer a;
            if (r.kind == QLatin1String("frmSplit")) {
                EXPECT_TRUE(page->SplitEditorOpen);
                drive(frmSplit::instance());
                return a;
            }
            // Answers are used up in order; once none is left, a question gets the default answer
            // carried by its request.
            if (r.kind == QLatin1String("frmMessageYesNo") && !yesNo.isEmpty()) {
                a.value = yesNo.takeFirst();
                return a;
            }
            a.value = r.defaultAnswer;
            return a;
        });
    }
    // Types one row into the open editor and enters it.
    static void enterPart(frmSplit* editor, const QString& category, const QString& amount, const QString& tax = {},
                          const QString& notes = {})
    {
        // The row input hides again after a part is entered, so each part starts with Add. A
        // category the box does not list gives index -1, which enters a part without one.
        editor->cmdAdd_Click();
        auto* box = editor->findChild<QComboBox*>("cmbInputCategory");
        box->setCurrentIndex(box->findText(category));
        editor->findChild<QLineEdit*>("txtInputAmount")->setText(amount);
        editor->findChild<QLineEdit*>("txtInputTax")->setText(tax);
        editor->findChild<QLineEdit*>("txtNotes")->setText(notes);
        editor->cmdEnter_Click();
    }
    static clsTransaction part(double amount, double vat = 0, int category = 2)
    {
        clsTransaction t;
        t.Amount = amount;
        t.VAT = vat;
        t.CategoryID = category;
        t.SubcategoryID = -1;
        return t;
    }
    // A new entry of `amount` shown as a split, with the given parts held by the editor.
    void newSplit(const QString& amount, const QList<clsTransaction>& parts, const QString& tax = {})
    {
        page->PrepForAdd();
        find<QLineEdit>("txtInputAmount")->setText(amount);
        find<QLineEdit>("txtInputTax")->setText(tax);
        auto* category = find<QComboBox>("cmbInputCategory");
        // Setting the index to -1 also empties an editable box's text, so the caption must be set
        // after it. The result is text with no selected item, as when a stored split is loaded.
        category->setCurrentIndex(-1);
        category->setEditText(kMultipleCategories);
        for (const clsTransaction& p : parts)
            frmSplit::instance()->AddItem(p);
    }
    QList<QVariantList> children(int parent)
    {
        QList<QVariantList> out;
        // RunCommand returns 0 on success. TransactionID is column 0, so comparisons of stored
        // values start at column 1, and ordering by Amount gives the parts fixed positions
        // whatever order they were inserted in.
        EXPECT_EQ(db.RunCommand("SELECT TransactionID, CategoryID, SubcategoryID, Amount, VAT, Type, AccountID, TransactionDate, "
                                "CounterpartyID, Notes FROM tblTransactions WHERE SpID=? ORDER BY Amount",
                                {parent}),
                  0);
        for (clsRecordset* rs = db.RecordSet(); !rs->Eof(); rs->MoveNext()) {
            QVariantList row;
            for (int i = 0; i < 10; ++i)
                row << rs->Fields(i);
            out << row;
        }
        return out;
    }
    QList<int> yesNo;
};

TEST_F(SplitTest, ASplitEnteredThroughTheEditorIsOneParentWithItsParts)
{
    page->PrepForAdd();
    direction(0)->setChecked(true);
    find<QLineEdit>("txtInputAmount")->setText("120.00");
    find<QDateEdit>("txtInputDate")->setDate(QDate(2026, 1, 12));
    answerEditor([](frmSplit* editor) {
        // An empty editor opens with its row input shown.
        EXPECT_TRUE(editor->findChild<QWidget*>("fraInputHolder")->isVisibleTo(editor));
        enterPart(editor, "Rent", "100.00", "", "  January  ");
        enterPart(editor, "Maintenance", "35");
        enterPart(editor, "Insurance", "-15");
        EXPECT_EQ(editor->findChild<QLabel*>("lblSplitTotal")->text(), QStringLiteral("£120.00"));
        EXPECT_TRUE(editor->cmdFinish_Click());
    });
    find<vbuFlatTextButton>("cmdSplit")->Click();
    EXPECT_FALSE(page->SplitEditorOpen);
    EXPECT_EQ(StandInTasks::switches(), (QList<bool>{false, true}));
    EXPECT_EQ(find<QComboBox>("cmbInputCategory")->currentText(), kMultipleCategories);
    page->cmdEnter_Click();

    ASSERT_EQ(db.RunCommand("SELECT * FROM tblTransactions WHERE SpID<=0"), 0);
    clsRecordset* rs = db.RecordSet();
    ASSERT_EQ(rs->RecordCount(), 1);
    const int parent = rs->Fields("TransactionID").toInt();
    EXPECT_EQ(rs->Fields("CategoryID").toInt(), -2);
    EXPECT_EQ(rs->Fields("SpID").toInt(), -1);
    EXPECT_EQ(rs->Fields("Amount").toDouble(), 120);
    const double date = qm::toOleDate(QDate(2026, 1, 12));
    const QList<QVariantList> parts = children(parent);
    // Sorted by amount, the parts run -15, 35, 100 and add up to the parent's 120. The sign gives
    // the type, 3 for -15 and 2 for the others. Account and date match the register's entry, and
    // the blanks around January are gone.
    ASSERT_EQ(parts.size(), 3);
    // category, sub-category, amount, VAT, type, account, date, payee, notes
    const QVariantList expected[] = {{3, -1, -15.0, 0.0, 3, kAccount, date, 0, ""},
                                     {2, -1, 35.0, 0.0, 2, kAccount, date, 0, ""},
                                     {12, -1, 100.0, 0.0, 2, kAccount, date, 0, "January"}};
    // Comparing as strings lets an integer and a double of the same value agree; c + 1 skips the
    // part's own TransactionID.
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 9; ++c)
            EXPECT_EQ(parts[i][c + 1].toString(), expected[i][c].toString()) << "part " << i << " column " << c;

    auto* model = page->listing().model();
    ASSERT_EQ(model->transactionCount(), 1);
    EXPECT_EQ(model->data(model->index(0, TransactionListModel::ColCategory)).toString(), kMultipleCategories);
    EXPECT_EQ(model->data(model->index(0, TransactionListModel::ColIn)).toString(), "120.00");
}

TEST_F(SplitTest, TheRegisterAmountMustMatchThePartsToTheCent)
{
    struct Case {
        const char* amount;
        const char* tax;
        QList<clsTransaction> parts;
        bool stored;
    };
    // 60 + 30 is 90, not 100, so it is refused. 10.10 and 20.20 have no exact binary form, so
    // their sum need not equal 30.30 bit for bit; only a comparison in cents accepts it reliably.
    // The third case is stored although its tax is 5 and its parts hold 1 + 1 = 2.
    const Case cases[] = {
        {"100", "", {part(60), part(30)}, false},
        {"30.30", "", {part(10.10), part(20.20)}, true},
        {"50", "5", {part(20, 1), part(30, 1)}, true}, // the tax is not compared here
        {"0.4", "", {part(50)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        // Every case needs an empty table for its count, new dialogs so that last() cannot return
        // an earlier case's message, and an unloaded editor so that earlier parts do not enter
        // this total.
        exec("DELETE FROM tblTransactions");
        dialogs = std::make_unique<qm::test::ScriptedDialogs>();
        frmSplit::Unload();
        newSplit(QString::fromLatin1(c.amount), c.parts, QString::fromLatin1(c.tax));
        page->cmdEnter_Click();
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM tblTransactions").toInt(), c.stored ? 1 + int(c.parts.size()) : 0);
        if (!c.stored) {
            EXPECT_EQ(dialogs->last().title, "Total amount does not match splits");
        }
    }
}

TEST_F(SplitTest, FinishTakesThePartsTotalsOrAsks)
{
    struct Case {
        const char* amount;
        const char* tax;
        QList<clsTransaction> parts;
        QList<int> answers;       // to "Information does not match"
        bool asked;
        bool closed;
        const char* amountAfter;
        const char* taxAfter;
    };
    // An empty amount takes the totals, 60 + 40 = 100 and 10 + 7.5 = 17.5; without parts both
    // become 0. A tax of 3.50 against 1.5 + 1.5 = 3 raises the question: 7 keeps the editor open
    // and the fields as typed, 6 closes it and writes 3. The last case keeps the text 30.30 rather
    // than 30.3, so a matching amount is not rewritten.
    const Case cases[] = {
        {"", "", {part(60, 10), part(40, 7.5)}, {}, false, true, "100", "17.5"},
        {"0.4", "", {part(50)}, {}, false, true, "0.4", ""},
        {"", "", {}, {}, false, true, "0", "0"},
        {"100", "3.50", {part(60, 1.5), part(40, 1.5)}, {7}, true, false, "100", "3.50"},
        {"100", "3.50", {part(60, 1.5), part(40, 1.5)}, {6}, true, true, "100", "3"},
        {"30.30", "", {part(10.10), part(20.20)}, {}, false, true, "30.30", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + "/" + c.tax);
        dialogs = std::make_unique<qm::test::ScriptedDialogs>();
        frmSplit::Unload();
        newSplit(QString::fromLatin1(c.amount), c.parts, QString::fromLatin1(c.tax));
        yesNo = c.answers;
        bool closed = false;
        // The handler refers to a local of this pass, so it must not run after the pass ends; the
        // next pass discards it by replacing dialogs.
        answerEditor([&closed](frmSplit* editor) { closed = editor->cmdFinish_Click(); });
        page->cmdSplit_Click();
        EXPECT_EQ(closed, c.closed);
        const bool asked = !dialogs->requests().isEmpty() && dialogs->requests().last().title == "Information does not match";
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(find<QLineEdit>("txtInputAmount")->text(), c.amountAfter);
        EXPECT_EQ(find<QLineEdit>("txtInputTax")->text(), c.taxAfter);
    }
}

TEST_F(SplitTest, UpdatingAStoredSplitReplacesItsPartsAndAnOrdinaryCategoryDropsThem)
{
    const int parent = row(2, 120, -2, QDate(2026, 1, 10));
    // The split is built by hand: SpID -1 makes the parent, and the two rows below are then tied
    // to it. 100 + 20 matches its 120, so Update can pass the total check.
    exec("UPDATE tblTransactions SET SpID=-1 WHERE TransactionID=?", {parent});
    const int a = row(2, 100, 12, QDate(2026, 1, 10));
    const int b = row(2, 20, 2, QDate(2026, 1, 10));
    exec("UPDATE tblTransactions SET SpID=?, Notes='kept', CounterpartyID=0 WHERE TransactionID IN (?, ?)", {parent, a, b});
    page->RefreshData();
    const QList<QVariantList> before = children(parent);

    page->SelectGridRow(gridRowOf(parent));
    EXPECT_EQ(frmSplit::instance()->GetNumSplitItems(), 2);
    page->cmdUpdate_Click();
    const QList<QVariantList> after = children(parent);
    ASSERT_EQ(after.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // Ids above b show that the parts were stored as new rows, so a part's TransactionID must
        // not be relied on across an Update.
        EXPECT_GT(after[i][0].toInt(), b);
        for (int c = 1; c < 10; ++c)
            EXPECT_EQ(after[i][c].toString(), before[i][c].toString()) << "column " << c;
    }

    page->SelectGridRow(gridRowOf(parent));
    // An ordinary category ends the split: the parent goes back to SpID 0 and its part rows are
    // removed.
    choose(find<QComboBox>("cmbInputCategory"), "Rent");
    page->cmdUpdate_Click();
    EXPECT_EQ(scalar("SELECT SpID FROM tblTransactions WHERE TransactionID=?", {parent}).toInt(), 0);
    EXPECT_EQ(children(parent).size(), 0);
}

TEST_F(SplitTest, APartThatCannotBeStoredLeavesTheStoredSplitAsItWas)
{
    const int parent = row(2, 120, -2, QDate(2026, 1, 10));
    exec("UPDATE tblTransactions SET SpID=-1 WHERE TransactionID=?", {parent});
    const int a = row(2, 100, 12, QDate(2026, 1, 10));
    const int b = row(2, 20, 2, QDate(2026, 1, 10));
    exec("UPDATE tblTransactions SET SpID=? WHERE TransactionID IN (?, ?)", {parent, a, b});
    // SpID>0 lets parents through, so just a part of 20 is refused. RAISE(ABORT) undoes only the
    // failing INSERT; taking back the parent's change and the other part is up to the code that
    // stores the split.
    exec("CREATE TRIGGER refuse_part BEFORE INSERT ON tblTransactions WHEN NEW.SpID>0 AND NEW.Amount=20 "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    page->RefreshData();

    page->SelectGridRow(gridRowOf(parent));
    find<QLineEdit>("txtNotes")->setText("changed");
    page->cmdUpdate_Click();
    EXPECT_TRUE(dialogs->last().text.contains("Failed in update function in form frmUserTransactions"));
    // The parent's new note must be gone and the parts must have their old ids, so one refused
    // part takes back everything the Update had already written.
    EXPECT_EQ(scalar("SELECT Notes FROM tblTransactions WHERE TransactionID=?", {parent}).toString(), "");
    EXPECT_EQ(scalar("SELECT group_concat(TransactionID) FROM tblTransactions WHERE SpID=?", {parent}).toString(),
              QString("%1,%2").arg(a).arg(b));

    // A new split whose part fails keeps nothing.
    exec("DELETE FROM tblTransactions");
    // The trigger is still in place: it accepts 30 and refuses 20, so a count of 0 means that
    // neither the parent nor the accepted part stays behind.
    newSplit("50", {part(30), part(20)});
    page->cmdEnter_Click();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tblTransactions").toInt(), 0);
}

TEST_F(SplitTest, TheEditorsRowCommandsAndKeys)
{
    newSplit("", {});
    answerEditor([](frmSplit* editor) {
        auto* input = editor->findChild<QWidget*>("fraInputHolder");
        auto* list = editor->findChild<QTreeView*>("lstSplits");
        for (const char* name : {"lstSplits", "fraInputHolder", "cmbInputCategory", "cmbInputSubcategory", "txtNotes", "txtInputAmount",
                                 "txtInputTax", "cmdEnter", "cmdUpdate", "cmdCancel", "cmdAdd", "cmdDelete", "cmdFinish"})
            EXPECT_NE(editor->findChild<QWidget*>(name), nullptr) << name;
        EXPECT_EQ(list->model()->headerData(3, Qt::Horizontal).toString(), "Gross Amount");

        // The amount is required and must be money; nothing is added otherwise.
        enterPart(editor, "Rent", "");
        enterPart(editor, "Rent", "abc");
        EXPECT_EQ(editor->GetNumSplitItems(), 0);
        // A part without a category stores -1 and lists no name.
        enterPart(editor, "", "40");
        enterPart(editor, "Maintenance", "60");
        EXPECT_FALSE(input->isVisibleTo(editor));
        ASSERT_EQ(editor->GetNumSplitItems(), 2);
        EXPECT_EQ(editor->SplitCol()[0].CategoryID, -1);
        EXPECT_EQ(list->model()->index(0, 0).data().toString(), "");
        EXPECT_EQ(list->model()->index(1, 0).data().toString(), "Maintenance");
        EXPECT_EQ(list->model()->index(1, 3).data().toString(), "£60.00");

        // Delete does nothing without a selected row; a click loads the part for Update.
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        // sendEvent delivers at once and takes no ownership, so this stack event can be sent again
        // further down.
        QCoreApplication::sendEvent(editor, &del);
        EXPECT_EQ(editor->GetNumSplitItems(), 2);
        editor->lstSplits_Click(1);
        EXPECT_EQ(editor->findChild<QLineEdit*>("txtInputAmount")->text(), "60");
        EXPECT_EQ(editor->findChild<QComboBox*>("cmbInputCategory")->currentText(), "Maintenance");
        EXPECT_TRUE(editor->findChild<QWidget*>("cmdUpdate")->isVisibleTo(editor));
        editor->findChild<QLineEdit*>("txtInputAmount")->setText("-5");
        editor->cmdUpdate_Click();
        EXPECT_EQ(editor->SplitCol()[1].Amount, -5);
        EXPECT_EQ(editor->SplitCol()[1].Direction, 3);
        EXPECT_EQ(editor->findChild<QLabel*>("lblSplitTotal")->text(), "£35.00");

        // Insert opens the input, Escape hides it, and neither closes the dialog; Delete removes the clicked row.
        QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &insert);
        EXPECT_TRUE(input->isVisibleTo(editor));
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &escape);
        EXPECT_FALSE(input->isVisibleTo(editor));
        editor->lstSplits_Click(0);
        QCoreApplication::sendEvent(editor, &del);
        // The removed row was the 40, so the part of -5 moves up to index 0 and is clicked there
        // next.
        ASSERT_EQ(editor->GetNumSplitItems(), 1);
        EXPECT_EQ(editor->SplitCol()[0].Amount, -5);
        editor->lstSplits_Click(0);
        editor->cmdDelete_Click();
        EXPECT_EQ(editor->GetNumSplitItems(), 0);
        EXPECT_EQ(editor->findChild<QLabel*>("lblSplitTotal")->text(), "£0.00");
        editor->cmdFinish_Click();
    });
    page->cmdSplit_Click();
    EXPECT_TRUE(frmSplit::instance()->Dirty);
    // Cancel in the register discards the editor and its parts.
    page->cmdCancel_Click();
    EXPECT_FALSE(frmSplit::loaded());
}

} // namespace
