// The category editor over a data file: rows and blocks, tax ticks, reserved rows, rename and delete.
#include "optionsfixture.h"

#include "options/categoryeditor.h"

#include <QLineEdit>

using namespace qm::options;

namespace {

// Each test starts from the same five categories and four subcategories, and the expected keys and
// counts follow from them. A row key reads type:category:subcategory, with 0 last for a category
// itself, so Gas is 3:20:291 and Rent 2:14:0. Rows go into the tables before LoadCategoryList;
// what is changed there directly afterwards is not in the editor's list.
class CategoryEditorTest : public OptionsDataTest {
protected:
    void SetUp() override
    {
        // The base must run first: exec below works on the data file it opens.
        OptionsDataTest::SetUp();
        // Both tables are emptied, subcategories before their parents, so that counts over a whole
        // table see only the rows added here.
        exec(QStringLiteral("DELETE FROM tblSubcategory"));
        exec(QStringLiteral("DELETE FROM tblCategory"));
        // Income: Rent (with three subcategories), Fees (reserved). Expense: Utilities, Repairs.
        category(14, QStringLiteral("Rent"), 2, false);
        // Fees has a higher id than Rent but is expected above it, so a list sorted by id would
        // fail the order test. Repairs (21) and Utilities (20) do the same for the expense block.
        category(15, QStringLiteral("Fees"), 2, true);
        category(20, QStringLiteral("Utilities"), 3, false);
        category(21, QStringLiteral("Repairs"), 3, false);
        category(99, QStringLiteral("Other kind"), 5, false); // a type the editor neither shows nor touches
        subcategory(291, 20, QStringLiteral("Gas"), false);
        subcategory(292, 20, QStringLiteral("Electricity"), false);
        subcategory(293, 20, QStringLiteral("Water"), true);
        subcategory(294, 14, QStringLiteral("Garage"), false);
    }
    // Every row starts with TaxDeductable 0, so a later count of nonzero values is exactly what
    // the test ticked. A failed insert ends only exec, not SetUp, but GoogleTest then leaves out
    // the test body.
    void category(int id, const QString& name, int type, bool reserved)
    {
        exec(QStringLiteral("INSERT INTO tblCategory (CategoryID, Display, CategoryType, Reserved, TaxDeductable) "
                            "VALUES (?,?,?,?,0)"),
             {id, name, type, reserved ? 1 : 0});
    }
    void subcategory(int id, int parent, const QString& name, bool reserved)
    {
        exec(QStringLiteral("INSERT INTO tblSubcategory (SubcategoryID, CategoryID, Display, Reserved, TaxDeductable) "
                            "VALUES (?,?,?,?,0)"),
             {id, parent, name, reserved ? 1 : 0});
    }
    // Reduces the list to its keys in display order, so one comparison checks order, spacers and
    // missing or extra rows together.
    QStringList keys(const CategoryEditor& e)
    {
        QStringList k;
        for (const CategoryRow& r : e.rows())
            k << r.key;
        return k;
    }
    // rowOfKey gives -1 for a key not in the list, the same value selectedRow has when no row is
    // chosen, so a mistyped key passes -1 on.
    void select(CategoryEditor& e, const QString& key) { e.setSelectedRow(e.rowOfKey(key)); }
};

TEST_F(CategoryEditorTest, KeyFunctions)
{
    EXPECT_EQ(CategoryTypeOfKey("@INCOME"), 2);
    EXPECT_EQ(CategoryTypeOfKey("@EXPENSE"), 3);
    EXPECT_EQ(CategoryTypeOfKey("@JOURNAL"), 1);
    EXPECT_EQ(CategoryTypeOfKey("@CONTACT"), 7);
    // The spacer key begins with the header key "@INCOME" but must not count as type 2: matching
    // by prefix would draw spacers into whatever is done to a block.
    EXPECT_EQ(CategoryTypeOfKey("@INCOME_SP"), 0);
    EXPECT_EQ(CategoryTypeOfKey("3:20:291"), 3);
    EXPECT_EQ(CategoryIDOfKey("3:20:291"), 20);
    EXPECT_EQ(SubcategoryIDOfKey("3:20:291"), 291);
    EXPECT_EQ(SubcategoryIDOfKey("2:14:0"), 0);
}

// Each block is a spacer, a header and a second spacer, then its categories, each followed
// directly by its own subcategories. The reserved Water comes before Gas and Electricity although
// its id is the highest of the three. The type 5 category must not appear at all.
TEST_F(CategoryEditorTest, BlocksInTypeOrderWithSubcategoriesIndented)
{
    CategoryEditor e(&db, nullptr);
    e.LoadCategoryList();
    EXPECT_EQ(keys(e), QStringList({"@INCOME_SP", "@INCOME", "@INCOME_SP2", "2:15:0", "2:14:0", "2:14:294", "@EXPENSE_SP",
                                    "@EXPENSE", "@EXPENSE_SP2", "3:21:0", "3:20:0", "3:20:293", "3:20:291", "3:20:292"}));
    const auto& rows = e.rows();
    EXPECT_EQ(rows[1].name, "INCOME CATEGORIES");
    EXPECT_TRUE(rows[1].isHeader());
    EXPECT_TRUE(rows[0].name.isEmpty());
    // The indent is part of the row's name, seven blanks before the stored text, so code that
    // needs the plain name has to take it off.
    EXPECT_EQ(rows[e.rowOfKey("3:20:293")].name, "       Water");
    EXPECT_EQ(rows[e.rowOfKey("3:20:291")].name, "       Gas");
    EXPECT_TRUE(rows[e.rowOfKey("2:15:0")].reserved);
}

// The refusal is silent: the tick is turned down and no dialog is asked.
TEST_F(CategoryEditorTest, SpacerCannotBeTicked)
{
    CategoryEditor e(&db, nullptr);
    e.LoadCategoryList();
    EXPECT_FALSE(e.TaxTicked(e.rowOfKey("@INCOME_SP"), true));
    EXPECT_FALSE(e.rows()[0].tax);
    EXPECT_EQ(dialogs->count(), 0);
}

TEST_F(CategoryEditorTest, BlockTickAsksAndSetsTheWholeBlock)
{
    CategoryEditor e(&db, nullptr);
    e.LoadCategoryList();
    // Answers are queued before the call because TaxTicked asks its question while it runs.
    dialogs->push(7); // No
    EXPECT_FALSE(e.TaxTicked(e.rowOfKey("@EXPENSE"), true));
    EXPECT_EQ(dialogs->last().text, kBlockTaxQuestion);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tblSubcategory WHERE TaxDeductable<>0")).toInt(), 0);

    dialogs->push(6); // Yes
    EXPECT_TRUE(e.TaxTicked(e.rowOfKey("@EXPENSE"), true));
    // Two categories are Utilities and Repairs; the three subcategories are Gas, Electricity and
    // the reserved Water. Garage, under Rent, stays unticked, so a fourth would mean the update
    // had left its block.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tblCategory WHERE TaxDeductable<>0")).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tblSubcategory WHERE TaxDeductable<>0")).toInt(), 3);
    for (const CategoryRow& r : e.rows()) {
        // The header "@EXPENSE" also has type 3, so its own tick is checked here with the rows
        // below it.
        if (CategoryTypeOfKey(r.key) == 3) {
            EXPECT_TRUE(r.tax) << r.key.toStdString();
        }
    }
    EXPECT_FALSE(e.rows()[e.rowOfKey("2:14:0")].tax);
    EXPECT_TRUE(e.rows()[e.rowOfKey("@EXPENSE")].tax);
    EXPECT_FALSE(e.categoriesChanged()); // tax changes send no change code
}

// Being reserved protects a row from renaming, deleting and adding, but not from the tax tick.
TEST_F(CategoryEditorTest, SingleTickWritesOneRowAlsoForReservedRows)
{
    CategoryEditor e(&db, nullptr);
    e.LoadCategoryList();
    EXPECT_TRUE(e.TaxTicked(e.rowOfKey("2:15:0"), true));
    EXPECT_TRUE(e.TaxTicked(e.rowOfKey("3:20:292"), true));
    EXPECT_EQ(value(QStringLiteral("SELECT TaxDeductable FROM tblCategory WHERE CategoryID=15")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT TaxDeductable FROM tblSubcategory WHERE SubcategoryID=292")).toInt(), 1);
    // Gas and Water share Electricity's parent, so a count of one shows that the write went by
    // subcategory and not by category.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tblSubcategory WHERE TaxDeductable<>0")).toInt(), 1);
}

TEST_F(CategoryEditorTest, ReservedRowsRefuseRenameDeleteAndAdd)
{
    CategoryEditor e(&db, nullptr);
    bool addShown = false;
    e.setAddDialog([&](QWidget*) { addShown = true; });
    e.LoadCategoryList();
    select(e, QStringLiteral("2:15:0"));
    e.Rename();
    EXPECT_EQ(dialogs->last().title, kReservedChangeTitle);
    EXPECT_EQ(dialogs->last().text, kReservedChangeMessage);
    e.Delete();
    EXPECT_EQ(dialogs->last().title, kReservedChangeTitle);
    // Water is reserved while its parent Utilities is not: the selected row's own mark decides.
    select(e, QStringLiteral("3:20:293"));
    e.Add();
    EXPECT_EQ(dialogs->last().title, kReservedAddTitle);
    EXPECT_EQ(dialogs->last().text, kReservedAddMessage);
    EXPECT_FALSE(addShown);
    // Rename and Delete refuse under the same title, so the surviving row is the proof that Delete
    // wrote nothing.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tblCategory WHERE CategoryID=15")).toInt(), 1);
    EXPECT_FALSE(e.categoriesChanged());

    select(e, QStringLiteral("2:14:0"));
    e.Add();
    EXPECT_TRUE(addShown);
    EXPECT_TRUE(e.categoriesChanged());
}

TEST_F(CategoryEditorTest, RenameKeepsBlanksAndPresetsTrimmedName)
{
    CategoryEditor e(&db, nullptr);
    e.LoadCategoryList();
    select(e, QStringLiteral("3:20:291"));
    dialogs->push(QStringLiteral("  Mains gas "));
    e.Rename();
    EXPECT_EQ(dialogs->last().title, "Rename");
    // The preset comes without the seven blanks of the row's indent.
    EXPECT_EQ(dialogs->last().defaultText, "Gas");
    EXPECT_EQ(value(QStringLiteral("SELECT Display FROM tblSubcategory WHERE SubcategoryID=291")).toString(), "  Mains gas ");
    // Nine leading blanks: seven of indent and the two that were typed, which are stored
    // untrimmed.
    EXPECT_EQ(e.rows()[e.selectedRow()].name, "         Mains gas ");
    EXPECT_TRUE(e.categoriesChanged());
    // An empty answer counts as Cancel, so a name cannot be emptied by renaming.
    dialogs->push(QString()); // Cancel: nothing
    e.Rename();
    EXPECT_EQ(dialogs->last().defaultText, "Mains gas");
    EXPECT_EQ(value(QStringLiteral("SELECT Display FROM tblSubcategory WHERE SubcategoryID=291")).toString(), "  Mains gas ");
}

TEST_F(CategoryEditorTest, DeleteAsksThenRemovesTheCategoryWithItsSubcategories)
{
    CategoryEditor e(&db, nullptr);
    e.LoadCategoryList();
    select(e, QStringLiteral("3:20:0"));
    dialogs->push(7); // No
    e.Delete();
    EXPECT_EQ(dialogs->last().title, "Confirm Delete");
    EXPECT_EQ(dialogs->last().text, "Are you sure you want to delete the 'Utilities' category?");
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tblSubcategory WHERE CategoryID=20")).toInt(), 3);
    EXPECT_FALSE(e.categoriesChanged());

    dialogs->push(6);
    e.Delete();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tblCategory WHERE CategoryID=20")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tblSubcategory WHERE CategoryID=20")).toInt(), 0);
    // The one left is Garage under Rent, so the delete kept to the chosen category's children.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tblSubcategory")).toInt(), 1);
    EXPECT_EQ(e.rowOfKey("3:20:0"), -1);
    EXPECT_EQ(e.selectedRow(), -1);
    EXPECT_TRUE(e.categoriesChanged());
    // The number of dialogs is compared because last() would still show the earlier delete
    // question.
    const int asked = dialogs->count();
    e.Rename();
    e.Delete();
    EXPECT_EQ(dialogs->count(), asked); // no row chosen: nothing happens
}

TEST_F(CategoryEditorTest, FailedWriteIsReportedAndTheTickGoesBack)
{
    CategoryEditor e(&db, nullptr);
    e.LoadCategoryList();
    exec(QStringLiteral("DELETE FROM tblCategory WHERE CategoryID=21")); // the row vanished under the list
    // In SQL an UPDATE that matches no row is not an error, so a vanished row has to be noticed in
    // another way and treated as a failed write.
    EXPECT_FALSE(e.TaxTicked(e.rowOfKey("3:21:0"), true));
    EXPECT_EQ(dialogs->last().text, kCategoryWriteFailedMessage);
    EXPECT_FALSE(e.rows()[e.rowOfKey("3:21:0")].tax);
}

} // namespace

#include "options/frmaddcategory.h"

#include <QComboBox>
#include <QRadioButton>

namespace {

// Checks the rules directly first, then the same write through the dialog. A parent of 0 makes a
// new category; any other id, such as 14 for Rent, makes a subcategory below it.
TEST_F(CategoryEditorTest, AddCategoryWritesOneRowOfTheChosenKind)
{
    const auto parents = AddCategoryRules::parentCategories(&db, 2);
    ASSERT_EQ(parents.size(), 1); // the reserved "Fees" is no parent
    EXPECT_EQ(parents[0].second, "Rent");
    EXPECT_FALSE(AddCategoryRules::addItem(&db, 2, 0, QStringLiteral("   ")));
    EXPECT_TRUE(AddCategoryRules::addItem(&db, 3, 0, QStringLiteral(" Insurance ")));
    // Finding the row as 'Insurance' shows that the blanks around the name were trimmed, unlike in
    // Rename, which keeps them.
    EXPECT_EQ(value(QStringLiteral("SELECT CategoryType FROM tblCategory WHERE Display='Insurance'")).toInt(), 3);
    EXPECT_TRUE(AddCategoryRules::addItem(&db, 2, 14, QStringLiteral("Parking")));
    EXPECT_EQ(value(QStringLiteral("SELECT CategoryID FROM tblSubcategory WHERE Display='Parking'")).toInt(), 14);

    frmAddCategory dlg(&db);
    EXPECT_EQ(dlg.chosenType(), 2);
    EXPECT_FALSE(dlg.okEnabled());
    dlg.findChild<QLineEdit*>(QStringLiteral("txtInputName"))->setText(QStringLiteral("Deposits"));
    EXPECT_TRUE(dlg.okEnabled());
    dlg.pressOK();
    EXPECT_EQ(value(QStringLiteral("SELECT CategoryType FROM tblCategory WHERE Display='Deposits'")).toInt(), 2);
}

TEST_F(CategoryEditorTest, AddCategoryDialogChoicesAndKeys)
{
    frmAddCategory dlg(&db);
    // Radio buttons of one group share an object name and differ only in their "Index" property.
    // The result is null when none matches, and the callers use it unchecked.
    auto option = [&dlg](const char* name, int index) {
        for (QRadioButton* b : dlg.findChildren<QRadioButton*>(QLatin1String(name)))
            if (b->property("Index").toInt() == index)
                return b;
        // The cast gives both returns the same type, which the lambda needs to deduce its return
        // type.
        return static_cast<QRadioButton*>(nullptr);
    };
    auto* name = dlg.findChild<QLineEdit*>(QStringLiteral("txtInputName"));
    auto* parent = dlg.findChild<QComboBox*>(QStringLiteral("cmbCategory"));
    ASSERT_NE(dlg.findChild<QWidget*>(QStringLiteral("vbuFlatTextButtonOK")), nullptr);
    ASSERT_NE(dlg.findChild<QWidget*>(QStringLiteral("vbuFlatTextButtonCancel")), nullptr);
    EXPECT_FALSE(parent->isEnabled());

    // Blanks only: OK stays disabled and Enter does nothing.
    name->setText(QStringLiteral("   "));
    EXPECT_FALSE(dlg.okEnabled());
    // The key is reported as handled even though nothing is stored and the dialog is not accepted.
    EXPECT_TRUE(dlg.keyPressed(Qt::Key_Return));
    EXPECT_EQ(dlg.result(), 0);

    // Journal and Contact force a new category; Income again keeps it.
    option("optSubcat", 1)->click();
    EXPECT_TRUE(parent->isEnabled());
    // The optType indexes 0, 1, 2 and 3 stand for the types 2, 3, 1 and 7, so an index must not be
    // taken for a type. In optSubcat, 0 is a new category and 1 a subcategory.
    option("optType", 2)->click();
    EXPECT_EQ(dlg.chosenType(), 1);
    EXPECT_TRUE(option("optSubcat", 0)->isChecked());
    EXPECT_FALSE(option("optSubcat", 1)->isEnabled());
    option("optType", 3)->click();
    EXPECT_EQ(dlg.chosenType(), 7);
    option("optType", 0)->click();
    EXPECT_TRUE(option("optSubcat", 1)->isEnabled());
    EXPECT_TRUE(option("optSubcat", 0)->isChecked());

    // A subcategory without a parent keeps OK disabled.
    exec(QStringLiteral("UPDATE tblCategory SET Reserved=1 WHERE CategoryType=3"));
    // The update above reserves both Utilities and Repairs and has to come before these clicks, so
    // that the parent list is filled from the changed table and ends up empty.
    option("optType", 1)->click();
    option("optSubcat", 1)->click();
    name->setText(QStringLiteral("Skips"));
    EXPECT_EQ(parent->count(), 0) << "no unreserved expense category in this file";
    EXPECT_FALSE(dlg.okEnabled());

    // OK stores the trimmed name.
    option("optSubcat", 0)->click();
    name->setText(QStringLiteral("  Skips  "));
    EXPECT_TRUE(dlg.okEnabled());
    EXPECT_TRUE(dlg.keyPressed(Qt::Key_Return));
    EXPECT_EQ(value(QStringLiteral("SELECT CategoryType FROM tblCategory WHERE Display='Skips'")).toInt(), 3);

    // Esc cancels without writing.
    frmAddCategory other(&db);
    other.findChild<QLineEdit*>(QStringLiteral("txtInputName"))->setText(QStringLiteral("Unwritten"));
    // Escape is tried with a valid name typed in, so only the cancelling can be what keeps the row
    // out of the table.
    EXPECT_TRUE(other.keyPressed(Qt::Key_Escape));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tblCategory WHERE Display='Unwritten'")).toInt(), 0);
}

} // namespace
