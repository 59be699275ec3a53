// Pieces the transaction-entry forms share (see entryboxes.h).
#include "entryboxes.h"
#include "visual.h"

#include "clsadoaccess.h"
#include "lists/listroutines.h"
#include "lookups.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace qm::transactions {

// Makes the named controls of the transaction-entry forms, fills their lists and selects stored
// categories in them. The controls belong to the parent passed in and carry their validation tag
// as the "Tag" property. FillScheduleDropdowns loads only categories of type 2 and 3, so a stored
// row may have one that is not listed; SelectStoredCategory then adds a marked entry, and
// ForgetStoredCategory finds it by that mark. The list must be filled before a category is
// selected, because the selection first searches it by id.
QLineEdit* MakeEntryLine(QWidget* parent, const QString& name, const QString& tag, int maxLength, const QString& toolTip)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (!tag.isEmpty())
        e->setProperty("Tag", tag);
    // setMaxLength would also cut text set by the program; a validator only judges typing. With a
    // limit of 10, a stored value of 12 characters is shown whole. The box owns the validator and
    // deletes it.
    if (maxLength > 0)
        e->setValidator(new TypingLimit(maxLength, e));
    if (!toolTip.isEmpty())
        e->setToolTip(toolTip);
    return e;
}

QComboBox* MakeEntryCombo(QWidget* parent, const QString& name, const QString& tag, bool editable, const QString& toolTip)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    if (!tag.isEmpty())
        c->setProperty("Tag", tag);
    c->setEditable(editable);
    if (editable)
        c->setInsertPolicy(QComboBox::NoInsert);
    if (!toolTip.isEmpty())
        c->setToolTip(toolTip);
    c->setMinimumWidth(160);
    return c;
}

QHBoxLayout* MakeEntryTicks(QWidget* parent, QCheckBox*& toBeConfirmed, QCheckBox*& flagged, QCheckBox*& monitoringOnly)
{
    toBeConfirmed = new QCheckBox(QStringLiteral("Unconfirmed"), parent);
    toBeConfirmed->setObjectName(QStringLiteral("chkToBeConfirmed"));
    toBeConfirmed->setToolTip(QStringLiteral("This payment is expected to occur on the specified date, but is not confirmed. It will "
                                             "still, however, be included in account totals."));
    flagged = new QCheckBox(QStringLiteral("Flagged"), parent);
    flagged->setObjectName(QStringLiteral("chkFlagged"));
    flagged->setToolTip(QStringLiteral("Put a flag on this payment as a reminder"));
    monitoringOnly = new QCheckBox(QStringLiteral("Info"), parent);
    monitoringOnly->setObjectName(QStringLiteral("chkMonitoringOnly"));
    monitoringOnly->setToolTip(QStringLiteral("If you only want to make a note of a transaction, check this box. This transaction will "
                                              "not count towards any account totals. Example - deposits received"));
    // The row has no parent yet, so the caller must add it to a layout; the tick boxes themselves
    // already belong to the parent widget.
    auto* row = new QHBoxLayout;
    row->addWidget(toBeConfirmed);
    row->addWidget(flagged);
    row->addWidget(monitoringOnly);
    return row;
}

QLabel* MakePaymentDirectionLabel(QWidget* parent)
{
    // The text is only a starting value: PrepopulateForm of the record-payment dialog replaces it
    // according to the item's type.
    auto* label = new QLabel(QStringLiteral("Money received"), parent);
    label->setObjectName(QStringLiteral("lblPaymentDirection"));
    QFont font = qm::formFont(14.25, true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #404000;"));
    return label;
}

void FillScheduleDropdowns(clsADOAccess* db, QComboBox* category, QComboBox* payee, QComboBox* account, bool HideProperty,
                           bool HideAssets, bool HideLoans)
{
    // Each of the three boxes is optional, and a null one is passed over.
    if (category) {
        FillComboFromLUT(db, category, QStringLiteral("SELECT * from tblCategory WHERE CategoryType=2 OR CategoryType=3 ORDER BY Display"),
                         QStringLiteral("Display"), QStringLiteral("CategoryID"));
        // Filling an empty combo box makes Qt select its first item, which would look like a
        // choice the user made.
        category->setCurrentIndex(-1);
    }
    if (payee) {
        FillComboFromLUT(db, payee, QStringLiteral("SELECT * from tblContacts ORDER BY DisplayName"), QStringLiteral("DisplayName"),
                         QStringLiteral("ContactID"));
        payee->setCurrentIndex(-1);
    }
    if (account) {
        // Emptied by hand because up to three tables are appended to the same list, and a second
        // call would otherwise double the accounts.
        account->clear();
        if (!HideProperty)
            AppendComboFromLUT(db, account, QStringLiteral("SELECT PropertyName,TransactionAccountID FROM tblProperties"),
                               QStringLiteral("PropertyName"), QStringLiteral("TransactionAccountID"));
        if (!HideAssets)
            AppendComboFromLUT(db, account, QStringLiteral("SELECT AssetName,TransactionAccountID FROM tblAssets"), QStringLiteral("AssetName"),
                               QStringLiteral("TransactionAccountID"));
        if (!HideLoans)
            AppendComboFromLUT(db, account, QStringLiteral("SELECT DisplayName,TransactionAccountID FROM tblLoans"),
                               QStringLiteral("DisplayName"), QStringLiteral("TransactionAccountID"));
        // The queries have no order and their results stand one after another, so one sort at the
        // end merges them by name. The ids move with their items. The selection is cleared
        // afterwards because sorting does not do that.
        account->model()->sort(0);
        account->setCurrentIndex(-1);
    }
}

namespace {
// Marks the entry SelectStoredCategory added.
constexpr int kStoredCategoryRole = Qt::UserRole + 40;
} // namespace

void ForgetStoredCategory(QComboBox* category)
{
    if (!category)
        return;
    // Runs from the end because removing an item shifts the numbers of those after it.
    for (int i = category->count() - 1; i >= 0; --i)
        if (category->itemData(i, kStoredCategoryRole).toBool())
            category->removeItem(i);
}

void SelectStoredCategory(clsADOAccess* db, QComboBox* category, int categoryId)
{
    if (!category)
        return;
    // Done before the search, so that at most one added entry is in the list and an entry made for
    // an earlier row is not mistaken for a regular one.
    ForgetStoredCategory(category);
    int index = categoryId > 0 ? FindComboItemData(category, categoryId) : -1;
    if (index < 0 && categoryId > 0 && db) {
        const int slot = db->CurrentRecordset();
        QVariant name;
        // If the category no longer exists or has no name, the index stays -1 and nothing is
        // selected.
        if (db->GetField(QStringLiteral("Display"), name, QStringLiteral("tblCategory"),
                         QStringLiteral("SELECT Display FROM tblCategory WHERE CategoryID=?"), {categoryId})
                == clsADOAccess::Done
            && !name.isNull()) {
            category->addItem(name.toString(), categoryId);
            index = category->count() - 1;
            // Without the mark, ForgetStoredCategory could not find the entry and it would stay on
            // offer for later rows.
            category->setItemData(index, true, kStoredCategoryRole);
        }
        // Put back before the selection below, which on an attached box reloads the sub-categories
        // through the same data-access object.
        db->setCurrentRecordset(slot);
    }
    category->setCurrentIndex(index);
}

} // namespace qm::transactions
