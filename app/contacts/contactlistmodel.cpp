// The contact list's rows (see contactlistmodel.h).
#include "contactlistmodel.h"

#include <QCollator>
#include <algorithm>

namespace qm::contacts {

namespace {

const QStringList& captions()
{
    static const QStringList c = {QString(),           QStringLiteral("Name"),  QStringLiteral("Type"),
                                  QStringLiteral("Address1"), QStringLiteral("Mobile Phone"), QStringLiteral("Email"),
                                  QStringLiteral("Business Phone"), QStringLiteral("Home Phone")};
    return c;
}

} // namespace

ContactListModel::ContactListModel(QObject* parent)
    : QAbstractTableModel(parent)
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
    return ColumnKeys().indexOf(key.toUpper());
}

int ContactListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ContactListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(ColumnKeys().size());
}

QString ContactListModel::CellText(int r, int column) const
{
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
    if (role == Qt::UserRole)
        return row(index.row()).id;
    return {};
}

QVariant ContactListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < captions().size())
        return captions().at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void ContactListModel::setRows(std::vector<ContactRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    applySort();
    endResetModel();
}

void ContactListModel::setTypeNames(QHash<int, QString> names)
{
    beginResetModel();
    m_typeNames = std::move(names);
    applySort();
    endResetModel();
}

QString ContactListModel::RowKey(int r) const
{
    return QStringLiteral("C%1").arg(row(r).id);
}

int ContactListModel::RowOfContact(int contactId) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id == contactId)
            return static_cast<int>(i);
    return -1;
}

void ContactListModel::setOwnSort(int column, bool ascending)
{
    beginResetModel();
    m_sortColumn = column;
    m_ascending = ascending;
    applySort();
    endResetModel();
}

void ContactListModel::applySort()
{
    if (m_sortColumn < 0)
        return;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<std::pair<QString, size_t>> keys;
    keys.reserve(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i)
        keys.emplace_back(CellText(static_cast<int>(i), m_sortColumn), i);
    std::stable_sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        const int c = collator.compare(a.first, b.first);
        return m_ascending ? c < 0 : c > 0;
    });
    std::vector<ContactRow> sorted;
    sorted.reserve(m_rows.size());
    for (const auto& k : keys)
        sorted.push_back(std::move(m_rows[k.second]));
    m_rows = std::move(sorted);
}

} // namespace qm::contacts
