// The rows of the contact list: eight columns (the hidden key column first), type names from the contact
// types, and the list's own sort by a column's text, which stays in force over reloads until it is switched off.
#pragma once
#include "contactstore.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

namespace qm::contacts {

class ContactListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ContactListModel(QObject* parent = nullptr);

    // Column keys in column order: CONTACTID, DISPLAYNAME, CONTACTTYPE, ADDRESS1, MOBILEPHONE, EMAIL,
    // BUSINESSPHONE, HOMEPHONE.
    static const QStringList& ColumnKeys();
    static int ColumnOfKey(const QString& key);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Replaces the rows; the list's own sort, when on, orders them.
    void setRows(std::vector<ContactRow> rows);
    void clear() { setRows({}); }
    // Names of the contact types by CategoryID; a type without a name shows an empty cell.
    void setTypeNames(QHash<int, QString> names);

    const ContactRow& row(int r) const { return m_rows[static_cast<size_t>(r)]; }
    // "C" and the ContactID.
    QString RowKey(int r) const;
    int RowOfContact(int contactId) const;
    QString CellText(int r, int column) const;

    // The list's own sort: column (-1 switches it off) and direction.
    void setOwnSort(int column, bool ascending);
    int SortColumn() const { return m_sortColumn; }
    bool SortAscending() const { return m_ascending; }

private:
    void applySort();

    std::vector<ContactRow> m_rows;
    QHash<int, QString> m_typeNames;
    int m_sortColumn = -1;
    bool m_ascending = true;
};

} // namespace qm::contacts
