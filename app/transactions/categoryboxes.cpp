// The shared behaviour of the payee, category and sub-category boxes (see categoryboxes.h).
#include "categoryboxes.h"

#include "bookrules.h"
#include "clsadoaccess.h"
#include "entryboxes.h"
#include "errorlog.h"
#include "lists/listroutines.h"
#include "lookups.h"
#include "dialogs/entrykeys.h"
#include "dialogs/messagedialogs.h"
#include "support/modqmspecific.h"

#include <QComboBox>

namespace qm::transactions {

namespace {

// Adds the text as a selected entry with its new id.
void addAndSelect(QComboBox* box, const QString& text, int id)
{
    // The id goes in together with the text, before the selection: on an attached category box the
    // selection runs LoadSubcategories, which reads that id.
    box->addItem(text, id);
    box->setCurrentIndex(box->count() - 1);
}

// Turns a thrown QmError into 0, so both validations test a single value for failure and report it
// themselves.
int insertRow(clsADOAccess* db, const QString& table, const QString& key, const QStringList& fields, const QVariantList& values)
{
    try {
        return db->AddRecord(fields, values, table, key);
    } catch (const qm::QmError&) {
        return 0;
    }
}

// An entry counts as chosen only while the box shows its text.
bool showsEntry(const QComboBox* box)
{
    // In an editable box the index can still point to the former entry while the user types. With
    // "Food" selected and "Foo" typed over it, the texts differ and the entry does not count.
    const int index = box->currentIndex();
    return index >= 0 && box->itemText(index) == box->currentText();
}

} // namespace

void LoadSubcategories(clsADOAccess* db, QComboBox* category, QComboBox* subcategory)
{
    subcategory->clear();
    subcategory->setEditText(QString());
    if (category->currentText() == kMultipleCategories || category->currentIndex() < 0 || !db)
        return;
    const int categoryId = GetComboItemData(category);
    // A negative id has no sub-categories to look up, so the box stays empty.
    if (categoryId < 0)
        return;
    FillComboFromLUT(db, subcategory, QStringLiteral("SELECT * from tblSubcategory WHERE CategoryID=? ORDER BY Display"),
                     QStringLiteral("Display"), QStringLiteral("SubcategoryID"), {}, {}, {}, {}, {categoryId});
    // Qt selects the first item added to an empty combo box; this undoes it, so that no
    // sub-category is chosen unasked.
    subcategory->setCurrentIndex(-1);
    subcategory->setEditText(QString());
}

namespace {

// Taken means the box is settled, be it with an entry, the split text or nothing. Refused means
// the name may not be used and the box was emptied. Failed means the insert did not succeed and
// the typed text still stands.
enum class Typed { Taken, Refused, Failed };

// A stored category of the typed name (letter case aside), whatever its type: the reserved row first.
struct StoredCategory {
    int id = 0;
    int type = 0;
    bool reserved = false;
};
StoredCategory storedCategoryNamed(clsADOAccess* db, const QString& name)
{
    // An id of 0 means nothing was found. A missing database or a failed query gives the same
    // result, and validateCategory then goes on as for a new name.
    StoredCategory found;
    if (!db)
        return found;
    // The caller may be working on this recordset slot, so it is noted here and put back before
    // returning.
    const int slot = db->CurrentRecordset();
    if (db->RunCommand(QStringLiteral("SELECT CategoryID, CategoryType, Reserved FROM tblCategory WHERE Display=? "
                                      "ORDER BY CASE WHEN COALESCE(Reserved,0)<>0 THEN 0 ELSE 1 END, CategoryID"),
                       {name.trimmed()})
            == 0
        && !db->RecordSet()->Eof()) {
        found.id = db->RecordSet()->Fields(0).toInt();
        found.type = db->RecordSet()->Fields(1).toInt();
        found.reserved = db->RecordSet()->Fields(2).toInt() != 0;
    }
    db->setCurrentRecordset(slot);
    return found;
}

// Income, expense and the transfer category of imported transfers are the user's to choose; the special
// categories the program writes itself, and the journal and contact-type lists, are not.
bool pickableByHand(const StoredCategory& c)
{
    // A listed id is barred only when its row is also marked reserved. An ordinary expense
    // category of type 3 that happens to have such an id passes on to the type test and may be
    // picked.
    for (int id : qm::books::kSpecialCategoryIds)
        if (c.id == id && c.reserved)
            return false;
    return c.type == 2 || c.type == 3 || c.type == qm::books::kCategoryTypeTransfer; // income, expense, transfer
}

// Works from the nearest source outwards: the selected entry, an exact match in the list, a
// category stored in the database, and only then the question to the user. Each step that settles
// the name returns, so the insert is reached only by a name none of them knew.
Typed validateCategory(clsADOAccess* db, QComboBox* category, int categoryType, const QString& formName)
{
    const QString text = category->currentText();
    if (text.isEmpty() || showsEntry(category) || text == kMultipleCategories)
        return Typed::Taken;
    // A typed text that equals an entry is that entry.
    const int exact = category->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // Selecting the entry also gives the box an id to store and, where the index changes, reloads
    // the sub-categories.
    if (exact >= 0) {
        category->setCurrentIndex(exact);
        return Typed::Taken;
    }
    // A name the file already holds never makes a second category of that name.
    const StoredCategory stored = storedCategoryNamed(db, text);
    if (stored.id > 0) {
        if (!pickableByHand(stored)) {
            frmMessageOK box;
            box.Display(QStringLiteral("Invalid input"),
                        QStringLiteral("\"%1\" is a category the program keeps for its own entries or for another list: it cannot be "
                                       "chosen for a transaction. Choose another category or type a new name.")
                            .arg(text.trimmed()));
            category->setCurrentIndex(-1);
            category->setEditText(QString());
            return Typed::Refused;
        }
        // The stored category may be in the list under other letter case: "food" typed for "Food"
        // selects that entry. A transfer category missing from the list is added by
        // SelectStoredCategory under its stored name.
        const int listed = FindComboItemData(category, stored.id);
        if (listed >= 0)
            category->setCurrentIndex(listed);
        else
            SelectStoredCategory(db, category, stored.id);
        return Typed::Taken;
    }
    frmMessageYesNo ask;
    const int answer = ask.Display(QStringLiteral("You have used a previously unknown category for this transaction.\r\n\r\n"
                                                  "Add this category to the database for future use (it will be available in "
                                                  "dropdown list)?"),
                                   QStringLiteral("New category?"), 7, 0);
    // Declining is no error: the box is emptied and Taken is returned, so the entry can go on
    // without a category.
    if (answer != 6) {
        category->setCurrentIndex(-1);
        category->setEditText(QString());
        return Typed::Taken;
    }
    const int id = insertRow(db, QStringLiteral("tblCategory"), QStringLiteral("CategoryID"),
                             {QStringLiteral("CategoryType"), QStringLiteral("Display")}, {categoryType, text});
    if (id == 0) {
        qm::shell::ReportError(QStringLiteral("A problem occurred in category validate in form ") + formName, -1, true);
        return Typed::Failed;
    }
    addAndSelect(category, text, id);
    return Typed::Taken;
}

} // namespace

bool ValidateCategoryBox(clsADOAccess* db, QComboBox* category, int categoryType, const QString& formName)
{
    // Refused and Failed both become false here; the leave check in AttachCategoryBoxes calls
    // validateCategory itself because it must tell them apart.
    return validateCategory(db, category, categoryType, formName) == Typed::Taken;
}

bool ValidateSubcategoryBox(clsADOAccess* db, QComboBox* category, QComboBox* subcategory, const QString& formName)
{
    const QString text = subcategory->currentText();
    if (text.isEmpty() || showsEntry(subcategory))
        return true;
    // Only the box's own entries are searched, and these belong to the selected category. A name
    // that exists under another category is therefore still asked about.
    const int exact = subcategory->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (exact >= 0) {
        subcategory->setCurrentIndex(exact);
        return true;
    }
    // The new row needs the id of its category. Text that is typed but not selected could leave
    // the index on another category, and the sub-category would be stored under that one.
    if (!showsEntry(category) || category->currentText() == kMultipleCategories) {
        frmMessageOK box;
        box.Display(QStringLiteral("Invalid input"), QStringLiteral("You cannot enter a sub-category without entering a category item first."));
        return false;
    }
    frmMessageYesNo ask;
    const int answer = ask.Display(QStringLiteral("You have used a previously unknown sub-category for this transaction.\r\n\r\n"
                                                  "Add this sub-category to the database for future use (it will be available in "
                                                  "dropdown list)?"),
                                   QStringLiteral("New sub-category?"), 7, 0);
    if (answer != 6) {
        subcategory->setCurrentIndex(-1);
        subcategory->setEditText(QString());
        return true;
    }
    const int id = insertRow(db, QStringLiteral("tblSubcategory"), QStringLiteral("SubcategoryID"),
                             {QStringLiteral("CategoryID"), QStringLiteral("Display")}, {GetComboItemData(category), text});
    if (id == 0) {
        qm::shell::ReportError(QStringLiteral("A problem occurred in subcategory validate in form ") + formName, -1, true);
        return false;
    }
    addAndSelect(subcategory, text, id);
    return true;
}

void AttachCategoryBoxes(QComboBox* payee, QComboBox* category, QComboBox* subcategory, std::function<clsADOAccess*()> db,
                         std::function<int()> categoryType, const QString& formName)
{
    // Only the payee may be null. The connection and the leave checks below use the category and
    // sub-category boxes without a test.
    for (QComboBox* box : {payee, category, subcategory}) {
        if (!box)
            continue;
        box->setEditable(true);
        // Without this, pressing Enter would put the typed text into the list as an entry without
        // an id.
        box->setInsertPolicy(QComboBox::NoInsert);
        AttachAutoComplete(box);
    }
    // Fires for index -1 too, so emptying the category also empties the sub-categories. The
    // sub-category box is the context object, so the connection ends when that box is destroyed.
    QObject::connect(category, qOverload<int>(&QComboBox::currentIndexChanged), subcategory,
                     [=](int) { LoadSubcategories(db(), category, subcategory); });
    // A failed check leaves the typed text for the user to see; the entry being made is not held up by it.
    // A refused name is: the box is empty, and the user chooses again before the row is stored.
    qm::AddLeaveCheck(category, [=] { return validateCategory(db(), category, categoryType(), formName) != Typed::Refused; });
    qm::AddLeaveCheck(subcategory, [=] {
        ValidateSubcategoryBox(db(), category, subcategory, formName);
        return true;
    });
}

} // namespace qm::transactions
