// What a letter says about its contact, its landlord and the contact's tenancy: the texts of the bookmark
// names a letter template may carry, read from the data file once per letter (every query binds its ids).
//
//   "Address1", "Address2", "City", "County", "Region", "PostCode", "Title", "FirstName", "LastName",
//   "DisplayName"           the contact's column of that name (letter case of the column not counting, so
//                           "PostCode" reads Postcode; the contact table has no Region, which stays empty)
//   "TenantBankAccNum", "TenantBankSortCode", "TenantBankBranch", "TenantBankName", "TenantBankAddress"
//                           the contact's bank details (the address is the branch)
//   "LandlordDisplayName", "LandlordBankAccNum", "LandlordBankSortCode", "LandlordBankBranch", "LandlordBankName"
//                           the landlord's name and bank details: the contact LandlordID, or the default owner
//                           of tblSettings when LandlordID names none (0 or -1)
//   "RentAmount"            the rent of the contact's active agreement as money without decimals, in the
//                           currency of the property whose current agreement it is (empty without a currency
//                           object)
//   "RentDue"               the agreement's latest due date before today in the long date format: the start date
//                           stepped by its payment frequency (each step counted from the start), the start date
//                           itself while the first step is not yet past; empty for a code without a step
//   "RentFrequency"         the payment frequency's name
//   "NextRentDue"           known, and left empty
//   "LetterDate"            the day the letter is written ("d MMMM yyyy"), as text: a word processor's date
//                           field would show the day the letter is opened instead
//   "Salutation"            the contact's own salutation; else "Dear " and the title and last name; else "Dear "
//                           and the display name (a contact known by that name only); else "Dear Sir or Madam"
//   "ContactAddress"        the display name and the address lines (Address1, Address2, City, County, Postcode),
//                           one a line, an empty one left out
//   "TenantBankAddressee"   "The Manager", the contact's bank name and branch, joined by ", " where given
//   "LandlordBank"          the landlord's bank name and branch, joined by ", " where given
// The rent bookmarks read the one active agreement of which the contact is first signatory (the current
// agreement of a property first, then the latest start). Bookmark names are compared exactly, letter case
// included; any other name is left alone.
#pragma once
#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>

class clsADOAccess;
class QObject;

namespace qm::wordmerge {

class LetterData {
public:
    // Reads everything a letter for `contactId` may need. `exRate` is the currency object (may be null).
    LetterData(clsADOAccess& db, QObject* exRate, int contactId, int landlordId);

    // The text for a bookmark name; nothing for a name outside the vocabulary. An empty text when the value
    // is missing.
    std::optional<QString> TextFor(const QString& bookmark) const;

    // The contact's display name (for the document's file name).
    QString ContactName() const;
    // The greeting of a letter to the contact (see "Salutation" above).
    QString Salutation() const;

    // The latest due date before `today` of an agreement starting on `start` with payment frequency
    // `frequency`; `start` itself while start + one step is not before today; an invalid date for a code
    // without a step or no start.
    static QDate StepRentDate(const QDate& start, int frequency, const QDate& today);

    // The display name of the default owner of tblSettings; empty when none is set.
    static QString GetDefaultOwnerName(clsADOAccess& db);

    // The contact's rent agreement as the rent bookmarks read it (see above).
    struct RentAgreement {
        QVariant amount;
        QVariant currency;
        QVariant start;
        int frequency = 0;
        QString frequencyName;
    };
    static std::optional<RentAgreement> ReadRentAgreement(clsADOAccess& db, int contactId);
    // The rent as money of the property's currency without decimals; empty without a currency object.
    static QString GetRentAmount(const RentAgreement& agreement, QObject* exRate);
    // The latest due date before today (StepRentDate); invalid when none can be worked out.
    static QDate GetRentDue(const RentAgreement& agreement);
    // The payment frequency's name.
    static QString GetRentFrequency(const RentAgreement& agreement);

private:
    using Row = QHash<QString, QString>; // column name in lower case -> text
    static Row readContact(clsADOAccess& db, int contactId);

    Row m_contact;
    Row m_landlord;
    QString m_landlordName;
    QString m_rentAmount;
    QString m_rentDue;
    QString m_rentFrequency;
    QString m_written;
};

} // namespace qm::wordmerge
