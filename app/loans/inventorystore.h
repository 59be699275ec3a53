// The inventory items of the data file (tblInventory) as the inventory page lists and writes them: the list's
// query under the property filter and the search, the rows it shows, the depreciation rule and deleting an
// item with its pictures.
//
// The search text and the property are bound parameters; the order comes from a fixed set of column names.
#pragma once
#include <QString>
#include <QVariantList>
#include <vector>

class clsADOAccess;

namespace qm::inventory {

// Association type of an inventory item's pictures in tblImages.
inline constexpr int kInventoryPictures = 3;

struct InventoryFilter {
    QString search;        // a part of the description; empty: every item
    int propertyId = -1;   // -1: every property
    QString orderBy;       // a tblInventory column; empty: PropertyID, then Description
    bool ascending = false;
};

struct InventoryRow {
    int id = 0;
    int propertyId = 0;
    int condition = 0;
    int currency = 0;
    bool compliant = false;
    bool hasValue = false;
    double value = 0;
    QString description;
};

QString InventoryListQuery(const InventoryFilter& filter, QVariantList& params);
// Reads the list's rows on db's current slot; false when the query failed (the rows read so far are kept).
bool LoadInventory(clsADOAccess& db, const InventoryFilter& filter, std::vector<InventoryRow>& rows);

// The yearly depreciation a type-3 item stores: its value spread over its useful life; empty when the life
// is 0, empty or not a number.
QString FixedDepreciation(const QString& value, const QString& usefulLife);
// The number a text begins with (blanks skipped, reading up to the first character that cannot continue
// it); 0 when it begins with none.
double LeadingNumber(const QString& text);

// Deletes the item's row on db's current slot, then its pictures (rows at once, files after the outermost
// commit). False when the row could not be deleted: the pictures then stay.
bool DeleteInventoryRow(clsADOAccess& db, int inventoryId);

} // namespace qm::inventory
