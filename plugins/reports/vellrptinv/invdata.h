// What the inventory valuation shows, read from the data file: the chosen property (or every one, in the
// file's order), each with its inventory items grouped by room, the rooms in the order the data file lists
// its room names, with each item's value and yearly depreciation converted into the report's currency.
// Three queries, whatever the number of properties and items.
#pragma once
#include <QString>
#include <functional>
#include <vector>

class clsADOAccess;

namespace qm::reports::inv {

// The label of the room group of items without a room (Null or empty).
inline constexpr const char* kNoRoom = "[no specific room]";

// The yearly depreciation of an item in its own currency by its depreciation type: 1 none (0); 2 per cent a
// year (value x depreciator, the depreciator a fraction); 3 an amount a year (the depreciator). Any other type
// (0, the inventory page's -1) gives 0, and so does a result below 0.
double YearlyDepreciation(double value, int depreciationType, double depreciator);

struct InvItem {
    int id = 0;
    QString description;
    int condition = 0;
    double value = 0;        // converted
    double depreciation = 0; // yearly, converted
};

struct RoomGroup {
    QString label; // the room's name, or kNoRoom
    std::vector<InvItem> items;
};

struct PropertyBlock {
    int id = 0;
    QString name;
    std::vector<RoomGroup> rooms; // only rooms that hold an item of this property
    double valueTotal = 0;
    double depreciationTotal = 0;
};

struct InventoryValuation {
    std::vector<PropertyBlock> properties;
    double valueTotal = 0;
    double depreciationTotal = 0;
};

enum class ItemOrder { ByName, ByValue };

// An amount in an item's currency converted into the report's currency.
using ToReportCurrency = std::function<double(double amount, int currency)>;

// The property `propertyId` (every property when it is 0 or less) with its items, each room's items ordered by
// description or by value. Room names compare without letter case, as the data file compares them. Raises
// the data file's error.
InventoryValuation ReadInventoryValuation(clsADOAccess& db, int propertyId, ItemOrder order, const ToReportCurrency& convert);

} // namespace qm::reports::inv
