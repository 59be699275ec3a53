// ImageTreeModel: the image browser's tree over plain rows. Three categories ("Property Images", "Asset
// Images", "Inventory Images"), under each its items sorted by text, under each item its pictures sorted by
// text. A category's items are sorted, and their pictures given to them, when its children are first asked
// for, so opening the window costs the reads and nothing per row it does not show.
#pragma once
#include <QAbstractItemModel>
#include <QHash>
#include <vector>

#include "imagelibrary.h"

class ImageTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    // Each node's key ("PROP", "PROP:12", "PROP:12:7") under this role.
    static constexpr int KeyRole = Qt::UserRole + 1;

    explicit ImageTreeModel(QObject* parent = nullptr);

    // Replaces everything the tree shows (a model reset).
    void setContent(qm::ibr::TreeContent content);
    // How many items of a kind (0 PROP, 1 ASSE, 2 INVE) the tree lists.
    int itemCount(int kind) const;

    // The node with that key, or an invalid index.
    QModelIndex indexOfKey(const QString& key) const;
    // Inserts an item (with its pictures) or a picture under `item` where its text sorts; its index.
    QModelIndex insertItem(int kind, const qm::ibr::TreeEntry& item, const QList<qm::ibr::TreeEntry>& pictures);
    QModelIndex insertPicture(const QModelIndex& item, const qm::ibr::TreeEntry& picture);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Item {
        int id = 0;
        QString text;
        QList<qm::ibr::TreeEntry> pictures; // sorted once the kind is ready
    };
    struct Kind {
        std::vector<Item> items;   // as read; new items are appended
        std::vector<int> order;    // row -> place in items
        std::vector<int> rowOf;    // place in items -> row
        QHash<int, int> placeOfId; // item id -> place in items
        bool ready = false;
    };
    // Sorts a kind's items and gives them their pictures, once.
    void prepare(int kind) const;
    const Item& itemAt(int kind, int row) const;

    mutable Kind m_kinds[3];
    mutable QHash<quint64, QList<qm::ibr::TreeEntry>> m_pictures; // not yet given to their items
};
