// The check-in inventory: its texts (the framework with its placeholders, the list header and item row, the
// services page, the help notes, the building-fabric table, the built-in additional texts), the property's
// items read room by room, the room list built straight into a document, and the whole form put together.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

class QTextDocument;
class QTextTable;
class clsADOAccess;

namespace qm::documents {

// The texts held in the plug-in, as rich text.
QByteArray CheckInFramework();
QByteArray CheckInListHeader();
QByteArray CheckInItemRow();
QByteArray CheckInServices();
QByteArray CheckInHelpNotes();
QByteArray CheckInFabricSection();
QByteArray CheckInDefaultAboutText();
QByteArray CheckInDefaultSignatureText();

// The heading of the items without a room.
inline const QString kNoSpecificRoom = QStringLiteral("[no specific room]");
// The empty tick box of the "Return OK" column.
inline constexpr char16_t kTickBox = 0x2610;

// Which of the four condition columns ("New", "Good", "Fair", "Poor") is ticked for a stored condition: the
// inventory page stores 1 "Excellent", 2 "Good", 3 "Fair", 4 "Poor", 5 "Needs repair"; 1 to 4 tick their
// column (0 to 3), anything else (5, 0, Null) none (-1).
int ConditionColumn(const QVariant& condition);

struct InventoryLine {
    QString description;
    QVariant condition;
};
struct InventoryRoom {
    QString name; // as stored; kNoSpecificRoom for the items without one
    QList<InventoryLine> items;
};

// The property's items in one query, grouped by room: rooms alphabetical (letter case ignored), the items
// without a room (Null or "") last, items by description. Read on recordset slot 1, which is set back to 0
// also when the query fails; a failure raises its status.
QList<InventoryRoom> ReadInventoryRooms(clsADOAccess& db, int propertyId);

// Builds the room list: per room an empty line, the room name in capitals (12 pt bold), "Inventory" (10 pt),
// the list header with one row per item filled straight into its cells (so a description is never read as a
// marker or placeholder), and with `fabric` the building-fabric table. The documents are the parsed texts.
class RoomListBuilder {
public:
    RoomListBuilder(const QTextDocument& listHeader, const QTextDocument& itemRow, const QTextDocument& fabric);
    ~RoomListBuilder();
    void Build(QTextDocument& target, const QList<InventoryRoom>& rooms, bool fabric) const;

private:
    struct Impl;
    Impl* d;
};

// What fills the framework's placeholders.
struct CheckInParts {
    QString address;                          // plain text
    bool includeAbout = true;                 // the about heading and text, and the signature text
    bool includeServices = true;
    const QTextDocument* about = nullptr;     // inserted with its formatting
    const QTextDocument* signature = nullptr; // inserted with its formatting
    const QTextDocument* services = nullptr;
    const QTextDocument* roomList = nullptr;
};

// `out` becomes the framework with its placeholders filled. Every placeholder is found in the framework
// before anything is inserted, so nothing inserted (an item, an address, an additional text) is searched.
// Without the about text the heading "ABOUT THIS DOCUMENT" is emptied; its paragraph stays, without its page
// break, so no empty page is printed.
void BuildCheckInDocument(const QTextDocument& framework, const CheckInParts& parts, QTextDocument& out);

} // namespace qm::documents
