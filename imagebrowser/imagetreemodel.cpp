// The image browser's tree model (see imagetreemodel.h).
#include "imagetreemodel.h"

#include "visual.h"

#include <QBrush>
#include <QCollator>
#include <QFont>
#include <algorithm>

using namespace qm::ibr;

namespace {

// A node's internal id: 0 for a category, 1 + kind for an item, 4 + kind + 4 * (the item's place) for a
// picture. Places never move, so a picture's index stays right when rows are inserted above its item.
constexpr quintptr kItemBase = 1;
// Items use ids 1 to 3, so pictures start at 4. A picture of the inventory item (kind 2) at place
// 5 has id 4 + 2 + 4 * 5 = 26; back again, (26 - 4) % 4 = 2 and (26 - 4) / 4 = 5.
constexpr quintptr kPictureBase = 4;

// An invalid index also has internal id 0, so callers test isValid() first.
bool isCategory(const QModelIndex& index)
{
    return index.internalId() == 0;
}
bool isItem(const QModelIndex& index)
{
    return index.internalId() >= kItemBase && index.internalId() < kPictureBase;
}
// A category's id does not hold its kind; its row is the kind.
int kindOf(const QModelIndex& index)
{
    const quintptr id = index.internalId();
    if (id == 0)
        return index.row();
    return id < kPictureBase ? int(id - kItemBase) : int((id - kPictureBase) % 4);
}
// The division drops the kind, which is below 4. Only meaningful for a picture's index.
int placeOf(const QModelIndex& picture)
{
    return int((picture.internalId() - kPictureBase) / 4);
}

const QString kCategories[3] = {QStringLiteral("Property Images"), QStringLiteral("Asset Images"),
                                QStringLiteral("Inventory Images")};

// Where `text` goes among `count` sorted texts: after every one that does not sort after it.
int insertionRow(int count, const std::function<const QString&(int)>& textAt, const QString& text)
{
    // Has to be the collator the lists were sorted with, or the binary search would run over an
    // order it does not know. For "b" among "a", "b", "b", "c" it ends at row 3, after the equal
    // texts.
    const QCollator collator = textCollator();
    int low = 0;
    int high = count;
    while (low < high) {
        const int mid = (low + high) / 2;
        if (collator.compare(textAt(mid), text) <= 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

} // namespace

ImageTreeModel::ImageTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

// Reads only the three counts. The items of a kind follow in read(), when a view fetches them or a
// key or an insertion needs them. The reset makes every earlier index invalid.
void ImageTreeModel::reload(const ImageLibrary& library)
{
    beginResetModel();
    m_library = library;
    const std::array<int, 3> counts = m_library.countItems();
    for (int k = 0; k < 3; ++k) {
        m_kinds[k] = Kind();
        m_kinds[k].counted = counts[size_t(k)];
    }
    endResetModel();
}

// The counted number stands in until the kind is read; from then on the list itself is the answer.
int ImageTreeModel::itemCount(int kind) const
{
    if (kind < 0 || kind > 2)
        return 0;
    return m_kinds[kind].read ? int(m_kinds[kind].items.size()) : m_kinds[kind].counted;
}

void ImageTreeModel::read(int k)
{
    Kind& kind = m_kinds[k];
    // Each kind is read once until the next reload, even when the query brought nothing.
    if (kind.read)
        return;
    KindContent content = m_library.readKind(k);
    std::vector<Item> items;
    items.reserve(size_t(content.items.size()));
    for (TreeEntry& e : content.items) {
        Item item{e.id, std::move(e.text), {}};
        // Pictures are looked up from the items' side, so those whose item has gone never enter
        // the tree.
        const auto pictures = content.pictures.find(item.id);
        if (pictures != content.pictures.end()) {
            item.pictures = std::move(*pictures);
            sortByText(item.pictures);
        }
        items.push_back(std::move(item));
    }
    // An item's place is its position in `items` as read; `order` lists the places in display
    // order. Sorting the places and not the items is what keeps picture ids valid.
    std::vector<int> order = textOrder(qsizetype(items.size()), [&](qsizetype i) -> const QString& { return items[size_t(i)].text; });
    // An empty kind sends no insert signals, since the range 0 to -1 is not one Qt accepts.
    const bool any = !items.empty();
    if (any)
        beginInsertRows(index(k, 0), 0, int(items.size()) - 1);
    // Set between the begin and end calls because rowCount depends on it: it answers 0 before and
    // the full size after, as the signals announce.
    kind.read = true;
    kind.items = std::move(items);
    kind.order = std::move(order);
    // The inverse of `order`, from place to row: order 2, 0, 1 gives rowOf 1, 2, 0. parent() and
    // indexOfKey rely on the two agreeing.
    kind.rowOf.assign(kind.items.size(), 0);
    for (size_t row = 0; row < kind.order.size(); ++row)
        kind.rowOf[size_t(kind.order[row])] = int(row);
    kind.placeOfId.reserve(qsizetype(kind.items.size()));
    for (size_t place = 0; place < kind.items.size(); ++place)
        kind.placeOfId.insert(kind.items[place].id, int(place));
    if (any)
        endInsertRows();
}

// Goes from row to place to item. The kind must have been read and the row must exist; neither is
// checked here.
const ImageTreeModel::Item& ImageTreeModel::itemAt(int k, int row) const
{
    return m_kinds[k].items[size_t(m_kinds[k].order[size_t(row)])];
}

bool ImageTreeModel::hasChildren(const QModelIndex& parent) const
{
    // Answers from the count, so that a view offers to open a category whose rows are not read
    // yet. rowCount would still say 0 for it.
    if (parent.isValid() && isCategory(parent))
        return itemCount(parent.row()) > 0;
    return rowCount(parent) > 0;
}

bool ImageTreeModel::canFetchMore(const QModelIndex& parent) const
{
    // Only an unread category has more to fetch; items bring their pictures with them.
    return parent.isValid() && isCategory(parent) && !m_kinds[parent.row()].read;
}

void ImageTreeModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        read(parent.row());
}

QModelIndex ImageTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column != 0)
        return QModelIndex();
    if (!parent.isValid())
        return row < 3 ? createIndex(row, 0, quintptr(0)) : QModelIndex();
    const int k = kindOf(parent);
    if (isCategory(parent)) {
        if (row >= rowCount(parent))
            return QModelIndex();
        return createIndex(row, 0, kItemBase + quintptr(k));
    }
    if (isItem(parent)) {
        // The parent's row is turned into its place here, and the picture's id is built from the
        // place.
        const int place = m_kinds[k].order[size_t(parent.row())];
        if (row >= m_kinds[k].items[size_t(place)].pictures.size())
            return QModelIndex();
        return createIndex(row, 0, kPictureBase + quintptr(k) + 4 * quintptr(place));
    }
    return QModelIndex();
}

QModelIndex ImageTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || isCategory(child))
        return QModelIndex();
    const int k = kindOf(child);
    if (isItem(child))
        return createIndex(k, 0, quintptr(0));
    // Looks up the item's present row, so a picture still finds its parent after another item was
    // inserted above it.
    return createIndex(m_kinds[k].rowOf[size_t(placeOf(child))], 0, kItemBase + quintptr(k));
}

int ImageTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return 3;
    if (parent.column() != 0)
        return 0;
    if (isCategory(parent))
        return m_kinds[parent.row()].read ? int(m_kinds[parent.row()].items.size()) : 0;
    if (isItem(parent))
        return int(itemAt(kindOf(parent), parent.row()).pictures.size());
    return 0;
}

int ImageTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant ImageTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int k = kindOf(index);
    const QString code = typeCodeOf(k + 1);
    switch (role) {
    case Qt::DisplayRole:
        if (isCategory(index))
            return kCategories[k];
        if (isItem(index))
            return itemAt(k, index.row()).text;
        // A picture's own row is its position in the item's sorted list; only the item is found by
        // place.
        return m_kinds[k].items[size_t(placeOf(index))].pictures[index.row()].text;
    case KeyRole:
        if (isCategory(index))
            return code;
        if (isItem(index))
            return code + QLatin1Char(':') + QString::number(itemAt(k, index.row()).id);
        {
            const Item& item = m_kinds[k].items[size_t(placeOf(index))];
            return code + QLatin1Char(':') + QString::number(item.id) + QLatin1Char(':')
                + QString::number(item.pictures[index.row()].id);
        }
    case Qt::FontRole:
        if (isCategory(index) || isItem(index)) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return QVariant();
    case Qt::ForegroundRole:
        if (isCategory(index))
            return QBrush(qm::colorFromVb(0xFF0000));
        return QVariant();
    default:
        return QVariant();
    }
}

Qt::ItemFlags ImageTreeModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

// Not const, because it may read the kind first and so insert rows and send signals to the views.
QModelIndex ImageTreeModel::indexOfKey(const QString& key)
{
    const int k = associationTypeOf(keyTypeCode(key)) - 1;
    if (k < 0)
        return QModelIndex();
    const int colons = keyColons(key);
    // Without a colon only the bare four-letter code is a category key; a longer text such as
    // "PROPX" would otherwise pass, since keyTypeCode cuts it.
    if (colons > 2 || (colons == 0 && key.size() != 4))
        return QModelIndex();
    read(k);
    if (colons == 0)
        return index(k, 0);
    const Kind& kind = m_kinds[k];
    // Ids are looked up as numbers, so a malformed id can still hit an item; the comparison with
    // the node's own key below settles it.
    const auto place = kind.placeOfId.constFind(keyItemId(key));
    if (place == kind.placeOfId.cend())
        return QModelIndex();
    const QModelIndex item = createIndex(kind.rowOf[size_t(*place)], 0, kItemBase + quintptr(k));
    // The key is the node's own: "PROP:012" or "PROP:12:" name no node.
    if (colons == 1)
        return item.data(KeyRole).toString() == key ? item : QModelIndex();
    const QList<TreeEntry>& pictures = kind.items[size_t(*place)].pictures;
    for (int row = 0; row < pictures.size(); ++row) {
        const QModelIndex picture = index(row, 0, item);
        if (pictures[row].id == keyImageId(key))
            return picture.data(KeyRole).toString() == key ? picture : QModelIndex();
    }
    return QModelIndex();
}

QModelIndex ImageTreeModel::insertItem(int k, const TreeEntry& entry, const QList<TreeEntry>& pictures)
{
    // Has to come first: the first read may already bring the new item from the data file, and
    // inserting it again would show it twice. The node found then is returned and the arguments
    // are not used.
    read(k);
    Kind& kind = m_kinds[k];
    if (kind.placeOfId.contains(entry.id)) // read with the rest of its kind just now
        return index(kind.rowOf[size_t(kind.placeOfId.value(entry.id))], 0, index(k, 0));
    const int row = insertionRow(int(kind.order.size()), [&](int r) -> const QString& { return kind.items[size_t(kind.order[size_t(r)])].text; },
                                 entry.text);
    beginInsertRows(index(k, 0), row, row);
    // The new item goes to the end of `items`, so no existing place changes; only `order` decides
    // where it is shown.
    const int place = int(kind.items.size());
    Item item{entry.id, entry.text, pictures};
    sortByText(item.pictures);
    kind.items.push_back(std::move(item));
    kind.order.insert(kind.order.begin() + row, place);
    // Makes room for the new place before the loop renumbers every row from the insertion on. With
    // order 2, 0, 1 and a new item at row 1, order becomes 2, 3, 0, 1 and rowOf becomes 2, 3, 0,
    // 1.
    kind.rowOf.push_back(0);
    for (size_t r = size_t(row); r < kind.order.size(); ++r)
        kind.rowOf[size_t(kind.order[r])] = int(r);
    kind.placeOfId.insert(entry.id, place);
    endInsertRows();
    return index(row, 0, index(k, 0));
}

QModelIndex ImageTreeModel::insertPicture(const QModelIndex& itemIndex, const TreeEntry& picture)
{
    // Categories, pictures and an invalid index are all turned away here.
    if (!isItem(itemIndex))
        return QModelIndex();
    const int k = kindOf(itemIndex);
    Item& item = m_kinds[k].items[size_t(m_kinds[k].order[size_t(itemIndex.row())])];
    // Relies on the item's pictures being sorted already, as read() and insertItem leave them; a
    // picture with an equal text goes after the ones there.
    const int row = insertionRow(int(item.pictures.size()), [&](int r) -> const QString& { return item.pictures[r].text; }, picture.text);
    beginInsertRows(itemIndex, row, row);
    item.pictures.insert(row, picture);
    endInsertRows();
    return index(row, 0, itemIndex);
}
