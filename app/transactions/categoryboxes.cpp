// The shared behaviour of the payee, category and sub-category boxes (see categoryboxes.h).
#include "categoryboxes.h"

#include "clsadoaccess.h"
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
    box->addItem(text, id);
    box->setCurrentIndex(box->count() - 1);
}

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
    if (categoryId < 0)
        return;
    FillComboFromLUT(db, subcategory, QStringLiteral("SELECT * from tblSubcategory WHERE CategoryID=? ORDER BY Display"),
                     QStringLiteral("Display"), QStringLiteral("SubcategoryID"), {}, {}, {}, {}, {categoryId});
    subcategory->setCurrentIndex(-1);
    subcategory->setEditText(QString());
}

bool ValidateCategoryBox(clsADOAccess* db, QComboBox* category, int categoryType, const QString& formName)
{
    const QString text = category->currentText();
    if (text.isEmpty() || showsEntry(category) || text == kMultipleCategories)
        return true;
    // A typed text that equals an entry is that entry.
    const int exact = category->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (exact >= 0) {
        category->setCurrentIndex(exact);
        return true;
    }
    frmMessageYesNo ask;
    const int answer = ask.Display(QStringLiteral("You have used a previously unknown category for this transaction.\r\n\r\n"
                                                  "Add this category to the database for future use (it will be available in "
                                                  "dropdown list)?"),
                                   QStringLiteral("New category?"), 7, 0);
    if (answer != 6) {
        category->setCurrentIndex(-1);
        category->setEditText(QString());
        return true;
    }
    const int id = insertRow(db, QStringLiteral("tblCategory"), QStringLiteral("CategoryID"),
                             {QStringLiteral("CategoryType"), QStringLiteral("Display")}, {categoryType, text});
    if (id == 0) {
        qm::shell::ReportError(QStringLiteral("A problem occurred in category validate in form ") + formName, -1, true);
        return false;
    }
    addAndSelect(category, text, id);
    return true;
}

bool ValidateSubcategoryBox(clsADOAccess* db, QComboBox* category, QComboBox* subcategory, const QString& formName)
{
    const QString text = subcategory->currentText();
    if (text.isEmpty() || showsEntry(subcategory))
        return true;
    const int exact = subcategory->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (exact >= 0) {
        subcategory->setCurrentIndex(exact);
        return true;
    }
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
    for (QComboBox* box : {payee, category, subcategory}) {
        if (!box)
            continue;
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        AttachAutoComplete(box);
    }
    QObject::connect(category, qOverload<int>(&QComboBox::currentIndexChanged), subcategory,
                     [=](int) { LoadSubcategories(db(), category, subcategory); });
    // A failed check leaves the typed text for the user to see; the entry being made is not held up by it.
    qm::AddLeaveCheck(category, [=] {
        ValidateCategoryBox(db(), category, categoryType(), formName);
        return true;
    });
    qm::AddLeaveCheck(subcategory, [=] {
        ValidateSubcategoryBox(db(), category, subcategory, formName);
        return true;
    });
}

} // namespace qm::transactions
