// What the tenancy agreement wizard reads, decides and writes, without its window: the count of active
// properties, the date rules of its steps and the commit of an agreement into a property's current
// agreement row with the yearly rent estimate and the deposit received.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

class clsADOAccess;

namespace qm::properties {

// The values the wizard collects, as they are written.
struct AgreementValues {
    int propertyId = 0;
    int agreementType = -1;
    QDate startDate;
    int lengthMonths = 0;
    bool noEndDate = false;
    int signatory1 = 0;
    int signatory2 = 0;
    bool rentInAdvance = false;
    int paymentsPerYear = -1; // the frequency code of lookup list 3; -1 when none is chosen
    QDate nextRentDue;        // invalid: no date
    double gasReading = 0;
    double electricityReading = 0;
    double otherReading = 0;
    QString notes;
    double rentalAmount = 0;
    double deposit = 0;
    // The property's current tenancy goes into its history first (the user agreed to replace it).
    bool fileCurrentTenancy = false;
};

// Deposits above this are refused by the wizard's check.
inline constexpr double kMaxDeposit = 9999999999.0;
// The deposit's category and texts.
inline constexpr int kDepositCategory = 315;
inline const QString kDepositNotes = QStringLiteral("Refundable deposit received");

// Properties whose Active flag is set.
int CountActiveProperties(clsADOAccess& db);

// The end of an agreement: the start plus the length in whole months; none without an end date.
QDate AgreementEndDate(const QDate& start, int lengthMonths, bool noEndDate);
// True when an agreement of that length would already have ended before today (a length of 0 never has).
bool AgreementHasExpired(const QDate& start, int lengthMonths, const QDate& today);

// The name of the tenant the property's current agreement names (its first signatory, else its second);
// empty when it names none (a property not let, a new one) or the read fails.
QString CurrentTenantName(clsADOAccess& db, int propertyId);

// Files the property's current agreement into its tenancy history (inactive, Filed) and adds a new, empty
// current agreement that the property row names. Joins the caller's transaction; raises qm::QmError when a
// step fails. With no current row nothing is filed; the property still gets its new current agreement.
void FileCurrentAgreement(clsADOAccess& db, int propertyId);

// Writes the agreement into the property's current agreement row (Filed 0), after filing the current
// tenancy when the values ask for it (FileCurrentAgreement), and makes it active; stores the
// yearly rent (rent times the payments a year of its frequency) as the property's rental income with the
// estimated income as the sum of its four income parts, unless the frequency gives no payments a year; and
// records a deposit above 0 as an information-only money-received row of the property's account, dated the
// start, the first signatory as counterparty. All in one transaction: raises qm::QmError, and keeps
// nothing, when any step fails (no current agreement row, a refused write). `notify` receives the change
// codes to send once the write is kept ("TRAN" for a deposit).
void CommitAgreement(clsADOAccess& db, const AgreementValues& values, const std::function<void(const QString&)>& notify = {});

} // namespace qm::properties
