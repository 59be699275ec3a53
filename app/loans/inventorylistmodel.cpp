// The inventory list's rows (see inventorylistmodel.h).
#include "inventorylistmodel.h"

#include <QCollator>
#include <algorithm>

namespace qm::inventory {

InventoryListModel::InventoryListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

const QStringList& InventoryListModel::ColumnKeys()
{
    static const QStringList keys = {QStringLiteral("INVENTORYID"), QStringLiteral("DESCRIPTION"),   QStringLiteral("PROPERTY"),
                                     QStringLiteral("CONDITION"),   QStringLiteral("REGSCOMPLIANT"), QStringLiteral("VALUE")};
    return keys;
}

int InventoryListModel::ColumnOfKey(const QString& key)
{
    return ColumnKeys().indexOf(key.toUpper());
}

int InventoryListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int InventoryListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(ColumnKeys().size());
}

QString InventoryListModel::CellText(int r, int column) const
{
    const Row& row = m_rows[static_cast<size_t>(r)];
    switch (column) {
    case 1: return row.item.description;
    case 2: return row.location;
    case 3: return row.condition;
    case 4: return row.item.compliant ? QStringLiteral("True") : QStringLiteral("False");
    case 5: return row.value;
    default: return QString();
    }
}

QVariant InventoryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return CellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && index.column() == 5)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant InventoryListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList captions = {QString(), QStringLiteral("Description"), QStringLiteral("Location"), QStringLiteral("Condition"),
                                         QStringLiteral("Meets Regs"), QStringLiteral("Value")};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < captions.size())
        return captions.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void InventoryListModel::setRows(std::vector<InventoryRow> rows, QHash<int, QString> locations, QHash<int, QString> conditions,
                                 const MoneyText& money)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (InventoryRow& item : rows) {
        Row r;
        r.location = locations.value(item.propertyId);
        r.condition = conditions.value(item.condition);
        if (item.hasValue && money)
            r.value = money(item.value, item.currency);
        r.item = std::move(item);
        m_rows.push_back(std::move(r));
    }
    applySort();
    endResetModel();
}

QString InventoryListModel::RowKey(int r) const
{
    return QStringLiteral("C") + QString::number(row(r).id);
}

int InventoryListModel::RowOfItem(int inventoryId) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].item.id == inventoryId)
            return static_cast<int>(i);
    return -1;
}

void InventoryListModel::setOwnSort(int column, bool ascending)
{
    beginResetModel();
    m_sortColumn = column;
    m_ascending = ascending;
    applySort();
    endResetModel();
}

void InventoryListModel::applySort()
{
    if (m_sortColumn < 0)
        return;
    // The list sorts by the cells' texts (the Value column by its money text), as it always has.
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
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    for (const auto& k : keys)
        sorted.push_back(std::move(m_rows[k.second]));
    m_rows = std::move(sorted);
}

} // namespace qm::inventory
