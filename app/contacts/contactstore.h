// The contact records of the data file as the contact page and the other sections use them: the list's query
// and rows, the operations that add, find and delete contacts, and the adding of a contact type.
//
// Every value that comes from the user (search text, names, letters) is a bound parameter.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

class clsADOAccess;
class clsError;

namespace qm::contacts {

// The category type of contact types in tblCategory.
inline constexpr int kContactCategoryType = 7;

// What the contact list shows: every condition given combines with AND.
struct ContactFilter {
    int typeId = -1;               // a ContactType; -1 lists every type
    bool contractorsOnly = false;
    QStringList letters;           // initial characters of the display name; empty: no letter condition
    QString search;                // a part of the display name, as typed; empty: no search
};

// One row of the contact list.
struct ContactRow {
    int id = 0;
    int type = 0;
    QString displayName;
    QString address1;
    QString mobilePhone;
    QString email;
    QString businessPhone;
    QString homePhone;
};

// The initial characters a letter tab stands for: "all" none, "123" the ten digits, any other caption its
// first, second and last characters ("yz" gives y, z).
QStringList LettersForTab(const QString& caption);

// The list's query in display-name order, with its bound values appended to params.
QString ContactListQuery(const ContactFilter& filter, QVariantList& params);
// Reads the list's rows through db's current recordset slot; false when the query failed (rows then empty).
bool LoadContacts(clsADOAccess& db, const ContactFilter& filter, std::vector<ContactRow>& rows);

// Adds a contact named strContactName (blanks around it dropped) with the contact type named ContactType
// (empty: none). Result: the new ContactID, or 0 with ErrorObj (when given) saying why: an empty name
// (number 2), a type that is not a contact type, a failed write.
int AddContactRecord(clsADOAccess& db, const QString& strContactName, clsError* ErrorObj, const QString& ContactType);
// The ContactID of the first contact whose display name is Name (FuzzyMatching: contains Name), else of a new
// contact with that display name (`added` then says so); 0 when Name is empty. Failures throw qm::QmError.
int AddCheckContact(clsADOAccess& db, const QString& Name, bool FuzzyMatching = false, bool* added = nullptr);
// Deletes one contact row; false when the delete failed.
bool DeleteContactRow(clsADOAccess& db, int contactId);
// Adds a contact type; its new CategoryID, 0 when it could not be written.
int AddContactType(clsADOAccess& db, const QString& name);

} // namespace qm::contacts
