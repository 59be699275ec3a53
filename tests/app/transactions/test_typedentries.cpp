// The register's entry frame and the split editor as a user types into them in the shown main window: keys
// go to the focused box, buttons are clicked. A typed known payee completes; a typed new category or
// sub-category is asked about before anything is stored and, on Yes, is what the row stores; a typed year
// is kept.
#include "entryfixture.h"
#include "userinput.h"

#include "controls/vbuflattextbutton.h"

#include <QApplication>
#include <QTableView>
#include <QTreeView>

using namespace qm::transactions;
using namespace qm::transactions::test;
using namespace qm::test;

namespace {

class TypedEntryTest : public EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        exec("INSERT INTO tblContacts (ContactID, DisplayName) VALUES (70, 'Dales Plumbing and Heating')");
        exec("INSERT INTO tblContacts (ContactID, DisplayName) VALUES (71, 'Dalton Lettings')");
        page->FillInputDropdowns();
        ASSERT_TRUE(showActive(window.get()));
        // The register is reached again from another section, as a user comes back to it.
        ASSERT_TRUE(clickToolbarButton(window->Toolbar(), QStringLiteral("Contacts")));
        ASSERT_EQ(window->GetActiveUserForm(), QStringLiteral("Contacts"));
        ASSERT_TRUE(clickToolbarButton(window->Toolbar(), QStringLiteral("Back")));
        ASSERT_EQ(window->GetActiveUserForm(), QStringLiteral("Transactions"));
        // Each question is answered from `answers` (by title) and notes how many rows were stored by then.
        dialogs->setHandler([this](const qm::DialogRequest& request) {
            qm::DialogAnswer answer;
            if (request.kind == QLatin1String("frmSplit") && inSplit) {
                inSplit();
                return answer;
            }
            if (answers.contains(request.title)) {
                asked << request.title;
                storedWhenAsked << scalar("SELECT COUNT(*) FROM tblTransactions").toInt();
                answer.value = answers.value(request.title);
                return answer;
            }
            answer.value = request.defaultAnswer;
            return answer;
        });
    }

    // "Add new transaction" on the side bar, clicked.
    void addNewTransaction()
    {
        clickOn(window->NavBar("Transactions")->lblSideBarActions().at(0));
        ASSERT_EQ(QApplication::focusWidget(), find<QComboBox>("cmbInputCounterparty"));
    }
    QVariantList storedRow(const char* where = "SpID<=0")
    {
        ExecOk(db, QStringLiteral("SELECT CounterpartyID, CategoryID, SubcategoryID, Amount, TransactionDate FROM tblTransactions WHERE %1")
                       .arg(QLatin1String(where)));
        QVariantList row;
        if (!db.RecordSet()->Eof())
            for (int i = 0; i < 5; ++i)
                row << db.RecordSet()->Fields(i);
        return row;
    }
    int categoryId(const QString& name, int type)
    {
        return scalar("SELECT CategoryID FROM tblCategory WHERE Display=? AND CategoryType=?", {name, type}).toInt();
    }

    QMap<QString, int> answers;
    QStringList asked;
    QList<int> storedWhenAsked;
    std::function<void()> inSplit;
};

TEST_F(TypedEntryTest, TabAndTheEnterKeyStoreWhatWasTyped)
{
    answers = {{QStringLiteral("New category?"), 6}, {QStringLiteral("New sub-category?"), 6}};
    addNewTransaction();
    typeKeys("Dales");
    auto* payee = find<QComboBox>("cmbInputCounterparty");
    EXPECT_EQ(payee->currentText(), "Dales Plumbing and Heating");
    EXPECT_EQ(payee->lineEdit()->selectedText(), " Plumbing and Heating");
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), find<QComboBox>("cmbInputCategory"));

    typeKeys("Skip hire");
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(asked, QStringList{"New category?"});
    const int skipHire = categoryId("Skip hire", 3); // "Paid out" is chosen: an expense category
    ASSERT_GT(skipHire, 0);
    EXPECT_EQ(find<QComboBox>("cmbInputCategory")->currentText(), "Skip hire");

    EXPECT_EQ(QApplication::focusWidget(), find<QComboBox>("cmbInputSubcategory"));
    typeKeys("Eight yard");
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(asked, (QStringList{"New category?", "New sub-category?"}));
    const int eightYard = scalar("SELECT SubcategoryID FROM tblSubcategory WHERE Display='Eight yard' AND CategoryID=?", {skipHire}).toInt();
    ASSERT_GT(eightYard, 0);

    clickOn(find<QLineEdit>("txtInputAmount"));
    typeKeys("85");
    // The year of the date is typed after a click into it.
    auto* date = find<QDateEdit>("txtInputDate");
    auto* dateText = date->findChild<QLineEdit*>();
    clickOn(dateText, QPoint(dateText->fontMetrics().horizontalAdvance("31/01/20") + 2, dateText->height() / 2));
    typeKeys("2027");
    pressKey(Qt::Key_Return);

    EXPECT_EQ(storedWhenAsked, (QList<int>{0, 0}));
    const QVariantList row = storedRow();
    ASSERT_EQ(row.size(), 5);
    EXPECT_EQ(row[0].toInt(), 70);
    EXPECT_EQ(row[1].toInt(), skipHire);
    EXPECT_EQ(row[2].toInt(), eightYard);
    EXPECT_EQ(row[3].toDouble(), 85.0);
    EXPECT_EQ(row[4].toDouble(), qm::toOleDate(QDate(2027, 1, 31)));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tblContacts WHERE DisplayName LIKE 'Dal%'").toInt(), 2) << "no contact added for the payee";
}

TEST_F(TypedEntryTest, TheFlatEnterButtonAsksFirstAndStoresTheAnswer)
{
    struct Case {
        int answer;
        bool received;
        const char* name;
        int type; // the new category's type
    };
    for (const Case& c : {Case{6, true, "Laundry income", 2}, Case{7, false, "Window cleaning", 3}}) {
        answers = {{QStringLiteral("New category?"), c.answer}};
        asked.clear();
        storedWhenAsked.clear();
        ExecOk(db, "DELETE FROM tblTransactions");
        addNewTransaction();
        if (c.received)
            clickOn(direction(0));
        clickOn(find<QLineEdit>("txtInputAmount"));
        typeKeys("40");
        clickInto(find<QComboBox>("cmbInputCategory"));
        typeKeys(QString::fromLatin1(c.name));
        // Enter is clicked while the category box still has the focus.
        clickOn(find<vbuFlatTextButton>("cmdEnter"));
        EXPECT_EQ(asked, QStringList{"New category?"});
        EXPECT_EQ(storedWhenAsked, QList<int>{0}) << "asked before anything was stored";
        const int created = categoryId(QString::fromLatin1(c.name), c.type);
        EXPECT_EQ(created > 0, c.answer == 6);
        EXPECT_EQ(storedRow().value(1).toInt(), c.answer == 6 ? created : -1);
    }
    // Cancel asks nothing, also when the cleared frame takes the focus from the box.
    asked.clear();
    answers = {{QStringLiteral("New category?"), 6}};
    addNewTransaction();
    clickInto(find<QComboBox>("cmbInputCategory"));
    typeKeys("Gutter repair");
    clickOn(find<vbuFlatTextButton>("cmdCancel"));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(categoryId("Gutter repair", 3), 0);
}

TEST_F(TypedEntryTest, ATypedCategoryInTheSplitEditorIsAskedAboutAndStoredInItsPart)
{
    answers = {{QStringLiteral("New category?"), 6}};
    addNewTransaction();
    clickOn(find<QLineEdit>("txtInputAmount"));
    typeKeys("120");
    inSplit = [this] {
        frmSplit* editor = frmSplit::instance();
        ASSERT_TRUE(showActive(editor));
        auto* category = editor->findChild<QComboBox*>("cmbInputCategory");
        clickInto(category);
        typeKeys("Skip");
        EXPECT_EQ(category->currentIndex(), -1);
        typeKeys(" hire");
        clickOn(editor->findChild<QLineEdit*>("txtInputAmount"));
        EXPECT_EQ(asked, QStringList{"New category?"});
        typeKeys("100");
        clickOn(editor->findChild<vbuFlatTextButton*>("cmdEnter"));
        // A second part in a known category, typed in part.
        clickOn(editor->findChild<vbuFlatTextButton*>("cmdAdd"));
        EXPECT_EQ(QApplication::focusWidget(), category);
        typeKeys("Mainten");
        EXPECT_EQ(category->currentText(), "Maintenance");
        clickOn(editor->findChild<QLineEdit*>("txtInputAmount"));
        typeKeys("20");
        clickOn(editor->findChild<vbuFlatTextButton*>("cmdEnter"));
        clickOn(editor->findChild<vbuFlatTextButton*>("cmdFinish"));
    };
    clickOn(find<vbuFlatTextButton>("cmdSplit"));
    EXPECT_EQ(asked, QStringList{"New category?"});
    ASSERT_EQ(frmSplit::instance()->GetNumSplitItems(), 2);
    clickOn(find<vbuFlatTextButton>("cmdEnter"));

    const int skipHire = categoryId("Skip hire", 3);
    ASSERT_GT(skipHire, 0);
    EXPECT_EQ(storedRow("SpID=-1").value(1).toInt(), -2);
    ExecOk(db, "SELECT CategoryID, Amount FROM tblTransactions WHERE SpID>0 ORDER BY Amount DESC");
    ASSERT_EQ(db.RecordSet()->RecordCount(), 2);
    EXPECT_EQ(db.RecordSet()->Fields(0).toInt(), skipHire);
    db.RecordSet()->MoveNext();
    EXPECT_EQ(db.RecordSet()->Fields(0).toInt(), 2); // Maintenance
}

} // namespace

namespace {

// A stored split whose part lies in a category the entry lists leave out (here "Account Adjustment", one the
// program writes itself): the split editor shows the part's category, and a part updated there keeps it.
TEST_F(TypedEntryTest, ASplitPartInASpecialCategoryKeepsItWhenUpdated)
{
    const int parent = row(3, 120, -2, QDate(2026, 1, 10));
    exec("UPDATE tblTransactions SET SpID=-1 WHERE TransactionID=?", {parent});
    const int repair = row(3, 100, 2, QDate(2026, 1, 10));
    const int adjustment = row(3, 20, 436, QDate(2026, 1, 10));
    exec("UPDATE tblTransactions SET SpID=? WHERE TransactionID IN (?, ?)", {parent, repair, adjustment});
    page->RefreshData();

    auto* grid = find<QTableView>("flxTransactionGrid");
    ASSERT_NE(grid, nullptr);
    const int gridRow = gridRowOf(parent);
    ASSERT_GE(gridRow, 0);
    clickOn(grid->viewport(), grid->visualRect(grid->model()->index(gridRow, 5)).center());
    ASSERT_EQ(find<QComboBox>("cmbInputCategory")->currentText(), kMultipleCategories);

    QStringList listed;
    QString loaded;
    inSplit = [&] {
        frmSplit* editor = frmSplit::instance();
        ASSERT_TRUE(showActive(editor));
        auto* list = editor->findChild<QTreeView*>("lstSplits");
        for (int r = 0; r < list->model()->rowCount(); ++r)
            listed << list->model()->index(r, 0).data().toString();
        const int part = listed.indexOf(QStringLiteral("Account Adjustment"));
        ASSERT_GE(part, 0) << listed.join(',').toStdString();
        clickOn(list->viewport(), list->visualRect(list->model()->index(part, 2)).center());
        loaded = editor->findChild<QComboBox*>("cmbInputCategory")->currentText();
        clickOn(editor->findChild<QLineEdit*>("txtNotes"));
        typeKeys(QStringLiteral("Bank correction"));
        clickOn(editor->findChild<vbuFlatTextButton*>("cmdUpdate"));
        // A new part is not offered the stored part's category.
        clickOn(editor->findChild<vbuFlatTextButton*>("cmdAdd"));
        EXPECT_EQ(editor->findChild<QComboBox*>("cmbInputCategory")->findText(QStringLiteral("Account Adjustment")), -1);
        clickOn(editor->findChild<vbuFlatTextButton*>("cmdCancel"));
        clickOn(editor->findChild<vbuFlatTextButton*>("cmdFinish"));
    };
    clickOn(find<vbuFlatTextButton>("cmdSplit"));
    EXPECT_EQ(listed.size(), 2);
    EXPECT_EQ(loaded, QStringLiteral("Account Adjustment"));
    clickOn(find<vbuFlatTextButton>("cmdUpdate"));

    // The parts are stored again as a whole: the adjustment keeps its category, with the new note.
    EXPECT_EQ(scalar("SELECT CategoryID FROM tblTransactions WHERE SpID=? AND Amount=20", {parent}).toInt(), 436);
    EXPECT_EQ(scalar("SELECT Notes FROM tblTransactions WHERE SpID=? AND Amount=20", {parent}).toString(), "Bank correction");
    EXPECT_EQ(scalar("SELECT CategoryID FROM tblTransactions WHERE SpID=? AND Amount=100", {parent}).toInt(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tblTransactions WHERE SpID=?", {parent}).toInt(), 2);
}

} // namespace
