// What the property summary's panels show of one property, read from the data file: the value history, the
// physical details, the tenancy, the journal of the last year and the loans. Each reader runs its queries with
// the property id bound; a failing query raises the data layer's error unless the reader says otherwise.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

class clsADOAccess;

namespace qm::reports::propsum {

// ---- Value history

struct Valuation {
    QDate date;
    double amount = 0; // in the property's currency
};

struct ValueHistory {
    int currency = 0; // the property's currency (0: none recorded)
    int accountId = 0;
    double currentValue = 0;
    float appreciation = 0; // a fraction a year, as stored (single precision)
    double purchaseCost = 0;
    QDate currentValueDate;
    double capitalSpend = 0; // SumPurchaseCostAdjustments, in the property's currency
    std::vector<Valuation> valuations; // the valuation transactions, oldest first
};

// Raises 3021 when the property has no row.
ValueHistory ReadValueHistory(clsADOAccess& db, int propertyId);

// ---- Physical details

struct PhysicalDetails {
    QString bedrooms;   // as stored, empty when none
    QString address[5]; // Address1, Address2, City, County, Postcode
    bool garden = false;
    QDate leaseExpiry;  // invalid: none
    // Each empty when the row is missing or its query failed.
    QString owner;
    QString condition;
    QString propertyType;
    QString country;
    bool hasPicture = false; // the property has a picture row
    QString pictureItemPath; // the first picture row's ImageItemPath, as stored
};

// The property's row is required (3021 when missing); the owner, look-ups, country and picture are read
// each on its own, a failure leaving that one empty.
PhysicalDetails ReadPhysicalDetails(clsADOAccess& db, int propertyId);

// ---- Tenancy

struct Agreement {
    int id = 0;
    QDate start;
    QDate end;
    double rent = 0;     // a payment's rent, in the property's currency
    int frequency = 0;   // the stored payments-a-year code
    QString notes;
    QString tenant;      // the first signatory's name
    QString homePhone;
    // The rent of a year (rent × the payments a year of the code), in the property's currency.
    double YearlyRent() const;
};

struct Tenancy {
    int currency = 0;                // the property's currency (0: none recorded)
    std::optional<Agreement> current; // the first active agreement
    std::vector<Agreement> filed;    // filed agreements by ascending end date
};

Tenancy ReadTenancy(clsADOAccess& db, int propertyId);

// ---- Journal

struct JournalEntry {
    int id = 0;
    QDateTime stamp;
    QString category;
    QString notes;
};

// The property's journal entries stamped after `after`, oldest first.
std::vector<JournalEntry> ReadJournal(clsADOAccess& db, int propertyId, const QDateTime& after);

// ---- Loans

struct Loan {
    int id = 0;
    QString name;
    QString lender;
    int style = 0;
    double initial = 0;
    double outstanding = 0;
    int currency = 0;
    // Styles 1 and 3 are interest only.
    bool InterestOnly() const { return style == 1 || style == 3; }
};

struct Finance {
    std::vector<Loan> loans;
    // The property's current value and currency; empty when its row could not be read.
    std::optional<std::pair<double, int>> value;
};

// The loan query raises on failure; the property's value is read on its own (a failure leaves it empty).
Finance ReadFinance(clsADOAccess& db, int propertyId);

// ---- Shared

// The property list of the summary's drop-down list.
inline constexpr const char* kPropertyListSql = "SELECT PropertyName,PropertyID FROM tblProperties";

// The currency an amount stored with `stored` is in: a property or loan without a recorded currency (0 or
// -1) holds amounts of the report currency.
inline int CurrencyOr(int stored, int reportCurrency)
{
    return stored > 0 ? stored : reportCurrency;
}

} // namespace qm::reports::propsum
