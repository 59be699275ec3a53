// The rows of the inventory list: the description, the location and condition names (from id-to-name maps;
// an unknown id shows an empty cell), "True" / "False" for the safety regulations and the value as money in
// the item's own currency, with the list's own sort by a column's text that stays in force over reloads.
#pragma once
#include "inventorystore.h"

#include "lists/textsortlistmodel.h"

#include <QHash>
#include <QStringList>
#include <functional>

namespace qm::inventory {

// An item of the list with the texts of its looked-up cells.
struct InventoryListRow : InventoryRow {
    QString location;
    QString condition;
    QString value;
};

class InventoryListModel : public qm::shell::TextSortListModel<InventoryListRow> {
    Q_OBJECT
public:
    // The money text of an amount in a currency; empty when the currency is unknown.
    using MoneyText = std::function<QString(double amount, int currency)>;

    explicit InventoryListModel(QObject* parent = nullptr);

    // INVENTORYID, DESCRIPTION, PROPERTY, CONDITION, REGSCOMPLIANT, VALUE.
    static const QStringList& ColumnKeys();
    static int ColumnOfKey(const QString& key);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setRows(std::vector<InventoryRow> rows, QHash<int, QString> locations, QHash<int, QString> conditions, const MoneyText& money);

    // "C" and the item's id.
    QString RowKey(int r) const;
    int RowOfItem(int inventoryId) const { return RowOfId(inventoryId); }
    QString CellText(int r, int column) const override;
};

} // namespace qm::inventory
