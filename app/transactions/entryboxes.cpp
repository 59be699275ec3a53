// Pieces the transaction-entry forms share (see entryboxes.h).
#include "entryboxes.h"

#include "lookups.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>

namespace qm::transactions {

QLineEdit* MakeEntryLine(QWidget* parent, const QString& name, const QString& tag, int maxLength, const QString& toolTip)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (!tag.isEmpty())
        e->setProperty("Tag", tag);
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

void FillScheduleDropdowns(clsADOAccess* db, QComboBox* category, QComboBox* payee, QComboBox* account, bool HideProperty,
                           bool HideAssets, bool HideLoans)
{
    if (category) {
        FillComboFromLUT(db, category, QStringLiteral("SELECT * from tblCategory WHERE CategoryType=2 OR CategoryType=3 ORDER BY Display"),
                         QStringLiteral("Display"), QStringLiteral("CategoryID"));
        category->setCurrentIndex(-1);
    }
    if (payee) {
        FillComboFromLUT(db, payee, QStringLiteral("SELECT * from tblContacts ORDER BY DisplayName"), QStringLiteral("DisplayName"),
                         QStringLiteral("ContactID"));
        payee->setCurrentIndex(-1);
    }
    if (account) {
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
        account->model()->sort(0);
        account->setCurrentIndex(-1);
    }
}

} // namespace qm::transactions
