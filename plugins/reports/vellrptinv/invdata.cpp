// The figures of the inventory valuation (see invdata.h).
#include "invdata.h"

#include "clsadoaccess.h"
#include "reportquery.h"

#include <QHash>
#include <QMap>

namespace qm::reports::inv {

// Reads the inventory valuation with three queries and returns it as one nested result. The first
// query gives each room name a place number, the second makes a block for each property, and the
// third hands out the items by those two look-ups. Depreciation is worked out in the item's own
// currency, and both amounts then go through the caller's conversion. Totals are added up last,
// from the items that found a property. Each recordset is closed before the next query runs.
double YearlyDepreciation(double value, int depreciationType, double depreciator)
{
    // A value of 800 with a depreciator of 0.25 gives 200 under type 2 but 0.25 under type 3, so
    // the same field means a fraction or an amount depending on the type.
    double yearly = 0;
    if (depreciationType == 2)
        yearly = value * depreciator;
    else if (depreciationType == 3)
        yearly = depreciator;
    return yearly < 0 ? 0 : yearly;
}

namespace {

// An amount left Null counts as 0, so the item is still listed and adds nothing to the totals.
double number(const QVariant& v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

// A room's name as the data file compares it: Null and empty alike, letter case not counting.
QString roomKey(const QVariant& room)
{
    return room.isNull() ? QString() : room.toString().toCaseFolded();
}

} // namespace

InventoryValuation ReadInventoryValuation(clsADOAccess& db, int propertyId, ItemOrder order, const ToReportCurrency& convert)
{
    const bool one = propertyId > 0;
    // Bound to the single placeholder of the property filter; it must stay empty when no filter is
    // written into the SQL.
    const QVariantList only = one ? QVariantList{propertyId} : QVariantList{};

    // The room names of any property, in the data file's order: the order of the room headings.
    QHash<QString, int> roomPlace;
    // roomPlace maps a folded room name to an index in labels, so the two must grow together.
    QStringList labels;
    {
        // Asks for the rooms of the whole table even when one property is chosen, so a room keeps
        // its place relative to the others in both kinds of report.
        clsRecordset& rs = RunQuery(db, QStringLiteral("SELECT DISTINCT Room FROM tblInventory"), {}, QStringLiteral("Display"));
        for (int r = 0; r < rs.RecordCount(); ++r) {
            const QVariant room = rs.value(r, 0);
            const QString key = roomKey(room);
            // "Kitchen" and "kitchen" fold to one key, as do Null and empty; the first spelling
            // met becomes the heading.
            if (roomPlace.contains(key))
                continue;
            roomPlace.insert(key, static_cast<int>(labels.size()));
            labels << (key.isEmpty() ? QString::fromLatin1(kNoRoom) : room.toString());
        }
        rs.Close();
    }

    InventoryValuation valuation;
    // From PropertyID to the index of its block; indexes stay valid while the vector grows, where
    // pointers would not.
    QHash<int, int> blockOf;
    {
        clsRecordset& rs = RunQuery(db,
                                    QStringLiteral("SELECT PropertyName, PropertyID FROM tblProperties") +
                                        (one ? QStringLiteral(" WHERE PropertyID=?") : QStringLiteral(" ORDER BY PropertyID")),
                                    only, QStringLiteral("Display"));
        const int name = rs.FieldIndex(QStringLiteral("PropertyName"));
        const int id = rs.FieldIndex(QStringLiteral("PropertyID"));
        for (int r = 0; r < rs.RecordCount(); ++r) {
            PropertyBlock block;
            block.id = rs.value(r, id).toInt();
            block.name = rs.value(r, name).toString();
            blockOf.insert(block.id, static_cast<int>(valuation.properties.size()));
            valuation.properties.push_back(std::move(block));
        }
        rs.Close();
    }

    // Every item of the listed properties at once, in the chosen order; each goes to its property's room.
    std::vector<QMap<int, std::vector<InvItem>>> rooms(valuation.properties.size());
    {
        clsRecordset& rs = RunQuery(db,
                                    QStringLiteral("SELECT InventoryID, PropertyID, Room, Description, Condition, Value, Currency, "
                                                   "DepreciationType, Depreciator FROM tblInventory") +
                                        (one ? QStringLiteral(" WHERE PropertyID=?") : QString()) +
                                        (order == ItemOrder::ByValue ? QStringLiteral(" ORDER BY Value, InventoryID")
                                                                     : QStringLiteral(" ORDER BY Description, InventoryID")),
                                    only, QStringLiteral("Display"));
        const int idField = rs.FieldIndex(QStringLiteral("InventoryID"));
        const int propertyField = rs.FieldIndex(QStringLiteral("PropertyID"));
        const int roomField = rs.FieldIndex(QStringLiteral("Room"));
        const int descriptionField = rs.FieldIndex(QStringLiteral("Description"));
        const int conditionField = rs.FieldIndex(QStringLiteral("Condition"));
        const int valueField = rs.FieldIndex(QStringLiteral("Value"));
        const int currencyField = rs.FieldIndex(QStringLiteral("Currency"));
        const int typeField = rs.FieldIndex(QStringLiteral("DepreciationType"));
        const int depreciatorField = rs.FieldIndex(QStringLiteral("Depreciator"));
        for (int r = 0; r < rs.RecordCount(); ++r) {
            const auto block = blockOf.constFind(rs.value(r, propertyField).toInt());
            // An item whose property has no block is left out of the rooms and so out of the
            // totals.
            if (block == blockOf.constEnd())
                continue;
            const QVariant room = rs.value(r, roomField);
            const QString key = roomKey(room);
            auto place = roomPlace.constFind(key);
            // A room the first query did not return, such as one added since, gets the next free
            // place and is listed last.
            if (place == roomPlace.constEnd()) {
                place = roomPlace.insert(key, static_cast<int>(labels.size()));
                labels << (key.isEmpty() ? QString::fromLatin1(kNoRoom) : room.toString());
            }
            const double value = number(rs.value(r, valueField));
            const int currency = rs.value(r, currencyField).toInt();
            InvItem item;
            item.id = rs.value(r, idField).toInt();
            item.description = rs.value(r, descriptionField).toString();
            item.condition = rs.value(r, conditionField).toInt();
            item.value = convert(value, currency);
            // Depreciated before converting, because under type 3 the depreciator is itself an
            // amount in the item's currency.
            item.depreciation = convert(
                YearlyDepreciation(value, rs.value(r, typeField).toInt(), number(rs.value(r, depreciatorField))), currency);
            // The map creates the room on its first item and keeps rooms sorted by place; items
            // keep the query's order.
            rooms[*block][*place].push_back(std::move(item));
        }
        rs.Close();
    }

    for (size_t b = 0; b < valuation.properties.size(); ++b) {
        PropertyBlock& block = valuation.properties[b];
        // Runs in ascending place, which yields the heading order without a sort.
        for (auto it = rooms[b].begin(); it != rooms[b].end(); ++it) {
            RoomGroup group;
            group.label = labels[it.key()];
            group.items = std::move(it.value());
            // Sums over group.items, since the map's own vector has just been moved from.
            for (const InvItem& item : group.items) {
                block.valueTotal += item.value;
                block.depreciationTotal += item.depreciation;
            }
            block.rooms.push_back(std::move(group));
        }
        valuation.valueTotal += block.valueTotal;
        valuation.depreciationTotal += block.depreciationTotal;
    }
    return valuation;
}

} // namespace qm::reports::inv
