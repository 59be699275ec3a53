// The assured shorthold tenancy agreement: its inputs, the contract's end date, the payment-schedule text,
// the tenant's optional obligations and the 22 placeholders, in the order the agreement replaces them.
#pragma once
#include "documenttext.h"

#include <QDate>

class clsADOAccess;

namespace qm::documents {

struct TenancyAgreementInputs {
    QString landlord;
    QString landlordAddress;
    QString tenant1;
    QString tenantAddress;
    QString tenant2;
    QString propertyAddress;
    QDate start;
    QString contractLength;
    QString contractLengthQualifier; // "months", "weeks", "years"
    QString notice;
    QString noticeQualifier;
    QString rent;
    QString rentFrequency;
    QString paymentMethod;
    QString paymentSchedule;
    QString deposit;
    QString notes;
    bool inAdvance = true;
    bool noSubletting = true;
    bool noSmoking = true;
    bool noPets = true;
};

// The two charges of the settings row that the agreement names.
struct TenancyCharges {
    double lateRentReminder = 0;
    double representedCheque = 0;
};

// DefaultLateRentReminder and DefaultRepresentedCheque of the settings row, each 0 when it cannot be read.
TenancyCharges ReadTenancyCharges(clsADOAccess& db);

// The last day of the contract: the start plus the length in weeks, calendar months or years (a day the
// target month lacks gives its last day), less one day.
QDate ContractEndDate(const QDate& start, const QString& length, const QString& qualifier);

// "22nd of each month": the start's day with its ordinal, " of each " and the rent frequency.
QString PaymentSchedule(const QDate& start, const QString& frequency);

// One line (ended by a line break) for each obligation ticked: no pets, no smoking, no subletting.
QString TenantObligations(bool noPets, bool noSmoking, bool noSubletting);

// The placeholders, in order; "<TENANTOPTIONALOBLIGATIONS>" is the last.
QList<Placeholder> TenancyAgreementPlaceholders(const TenancyAgreementInputs& inputs, const TenancyCharges& charges);

// How far the obligations list is indented, in twips.
inline constexpr double kObligationsIndentTwips = 357.21;

} // namespace qm::documents
