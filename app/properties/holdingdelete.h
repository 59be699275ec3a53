// Deleting a holding's rows without widgets: the property or asset row and everything that hangs on it.
#pragma once
#include <functional>

class clsADOAccess;

namespace qm::properties {

// What to do with the inventory items at a deleted property.
enum class InventoryChoice { Detach, Delete };

// Deletes the property (`property` true) or asset `id` with its rows, all with bound ids, in this order: the
// holding's row; its loans (each with its membership, transactions and scheduled items); for a property its
// agreements, portfolio membership, tasks and journal entries, its tenants detached (PropertyID 0) and its
// inventory items deleted through `deleteInventoryItem` (one call per InventoryID) or detached; for an asset
// its portfolio membership; then the transactions and scheduled items of the holding's own account and its
// pictures (the files go once the caller's transaction is committed). Runs in the caller's transaction and
// raises qm::QmError at the first statement that fails. Returns the holding's transaction account.
int DeleteHoldingRows(clsADOAccess& db, int id, bool property, InventoryChoice inventory,
                      const std::function<void(int inventoryId)>& deleteInventoryItem);

} // namespace qm::properties
