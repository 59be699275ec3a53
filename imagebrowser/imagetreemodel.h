// ImageTreeModel: the image browser's tree over plain rows. Three categories ("Property Images", "Asset
// Images", "Inventory Images"), under each its items sorted by text, under each item its pictures sorted by
// text. Opening counts the items of each kind; a category's items and their pictures are read (one query
// each) when it is first expanded or one of its nodes is asked for by key, so opening costs nothing per row.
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

    // Starts again from the data file of `library` (a model reset): counts the items, reads none.
    void reload(const qm::ibr::ImageLibrary& library);
    // How many items of a kind (0 PROP, 1 ASSE, 2 INVE) the tree lists, or will list once read.
    int itemCount(int kind) const;

    // The node with that key (its category is read first when it has not been), or an invalid index.
    QModelIndex indexOfKey(const QString& key);
    // Inserts an item (with its pictures) or a picture under `item` where its text sorts; its index.
    QModelIndex insertItem(int kind, const qm::ibr::TreeEntry& item, const QList<qm::ibr::TreeEntry>& pictures);
    QModelIndex insertPicture(const QModelIndex& item, const qm::ibr::TreeEntry& picture);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    struct Item {
        int id = 0;
        QString text;
        QList<qm::ibr::TreeEntry> pictures; // sorted by text
    };
    struct Kind {
        int counted = 0;           // before the items are read
        bool read = false;
        std::vector<Item> items;   // as read; new items are appended
        std::vector<int> order;    // row -> place in items
        std::vector<int> rowOf;    // place in items -> row
        QHash<int, int> placeOfId; // item id -> place in items
    };
    // Reads a kind's items and pictures, once, and inserts them under its category.
    void read(int kind);
    const Item& itemAt(int kind, int row) const;

    qm::ibr::ImageLibrary m_library{nullptr};
    Kind m_kinds[3];
};
