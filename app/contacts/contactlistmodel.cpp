// The contact list's rows (see contactlistmodel.h).
#include "contactlistmodel.h"


namespace qm::contacts {

namespace {

// The captions run parallel to ColumnKeys and to the case numbers in CellText; a new column has to
// be added to all three at the same position. The key column's caption is empty.
const QStringList& captions()
{
    static const QStringList c = {QString(),           QStringLiteral("Name"),  QStringLiteral("Type"),
                                  QStringLiteral("Address1"), QStringLiteral("Mobile Phone"), QStringLiteral("Email"),
                                  QStringLiteral("Business Phone"), QStringLiteral("Home Phone")};
    return c;
}

} // namespace

ContactListModel::ContactListModel(QObject* parent)
    : TextSortListModel(parent)
{
}

const QStringList& ContactListModel::ColumnKeys()
{
    static const QStringList keys = {QStringLiteral("CONTACTID"),     QStringLiteral("DISPLAYNAME"), QStringLiteral("CONTACTTYPE"),
                                     QStringLiteral("ADDRESS1"),      QStringLiteral("MOBILEPHONE"), QStringLiteral("EMAIL"),
                                     QStringLiteral("BUSINESSPHONE"), QStringLiteral("HOMEPHONE")};
    return keys;
}

int ContactListModel::ColumnOfKey(const QString& key)
{
    // Case does not matter: displayname gives 1. An unknown key gives -1.
    return ColumnKeys().indexOf(key.toUpper());
}

int ContactListModel::columnCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent has no columns beneath it.
    return parent.isValid() ? 0 : static_cast<int>(ColumnKeys().size());
}

QString ContactListModel::CellText(int r, int column) const
{
    // The row is not checked here; data() does that before it calls. Column 0 falls to the
    // default, so the id is not shown as text.
    const ContactRow& c = row(r);
    switch (column) {
    case 1: return c.displayName;
    case 2: return m_typeNames.value(c.type);
    case 3: return c.address1;
    case 4: return c.mobilePhone;
    case 5: return c.email;
    case 6: return c.businessPhone;
    case 7: return c.homePhone;
    default: return QString();
    }
}

QVariant ContactListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return CellText(index.row(), index.column());
    // The id is returned whatever the column, so a view can find the contact from any cell of its
    // row.
    if (role == Qt::UserRole)
        return row(index.row()).id;
    return {};
}

QVariant ContactListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The bounds are tested before at(), which needs a valid position. Row headers and other roles
    // go to the Qt base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < captions().size())
        return captions().at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void ContactListModel::setTypeNames(QHash<int, QString> names)
{
    // The names are replaced inside resetWith because they change the text of column 2 in all
    // rows, and with it a sort by type.
    resetWith([&] {
        m_typeNames = std::move(names);
    });
}

QString ContactListModel::RowKey(int r) const
{
    return QStringLiteral("C%1").arg(row(r).id);
}

} // namespace qm::contacts
