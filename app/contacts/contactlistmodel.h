// The rows of the contact list: eight columns (the hidden key column first), type names from the contact
// types, and the list's own sort by a column's text, which stays in force over reloads until it is switched off.
#pragma once
#include "contactstore.h"

#include "lists/textsortlistmodel.h"

#include <QHash>
#include <QStringList>

namespace qm::contacts {

class ContactListModel : public qm::shell::TextSortListModel<ContactRow> {
    Q_OBJECT
public:
    explicit ContactListModel(QObject* parent = nullptr);

    // Column keys in column order: CONTACTID, DISPLAYNAME, CONTACTTYPE, ADDRESS1, MOBILEPHONE, EMAIL,
    // BUSINESSPHONE, HOMEPHONE.
    static const QStringList& ColumnKeys();
    static int ColumnOfKey(const QString& key);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void clear() { setRows({}); }
    // Names of the contact types by CategoryID; a type without a name shows an empty cell.
    void setTypeNames(QHash<int, QString> names);

    // "C" and the ContactID.
    QString RowKey(int r) const;
    int RowOfContact(int contactId) const { return RowOfId(contactId); }
    QString CellText(int r, int column) const override;

private:
    QHash<int, QString> m_typeNames;
};

} // namespace qm::contacts
