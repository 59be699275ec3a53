// The inventory list's rows (see inventorylistmodel.h).
#include "inventorylistmodel.h"

namespace qm::inventory {

// Turns inventory rows and two id-to-name maps into the text cells of a six-column table. setRows
// looks up the names and formats the money once per row, so CellText has only to pick a text by
// column number, and data hands that text to the view. The order in ColumnKeys fixes those
// numbers: CellText, the captions and the right-aligned column 5 all rely on it and must change
// with it.
InventoryListModel::InventoryListModel(QObject* parent)
    : TextSortListModel(parent)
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
    // The stored keys are upper case, so "value" and "VALUE" both give 5; an unknown key gives -1.
    return ColumnKeys().indexOf(key.toUpper());
}

int InventoryListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(ColumnKeys().size());
}

QString InventoryListModel::CellText(int r, int column) const
{
    const InventoryListRow& item = row(r);
    switch (column) {
    case 1: return item.description;
    case 2: return item.location;
    case 3: return item.condition;
    case 4: return item.compliant ? QStringLiteral("True") : QStringLiteral("False");
    case 5: return item.value;
    // Column 0, the id, shows an empty cell; the id is had from RowKey instead.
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
    std::vector<InventoryListRow> listed;
    listed.reserve(rows.size());
    for (InventoryRow& item : rows) {
        InventoryListRow r;
        r.location = locations.value(item.propertyId);
        r.condition = conditions.value(item.condition);
        // An empty std::function throws when called, so it is tested first; without it, or without
        // a stored value, the cell stays blank.
        if (item.hasValue && money)
            r.value = money(item.value, item.currency);
        // Only the base part is assigned, so the three texts set above survive. It comes last
        // because the move empties item.
        static_cast<InventoryRow&>(r) = std::move(item);
        listed.push_back(std::move(r));
    }
    // The list sorts by the cells' texts (the Value column by its money text), as it always has.
    TextSortListModel::setRows(std::move(listed));
}

QString InventoryListModel::RowKey(int r) const
{
    return QStringLiteral("C") + QString::number(row(r).id);
}

} // namespace qm::inventory
