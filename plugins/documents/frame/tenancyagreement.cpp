// The tenancy agreement's rules (see tenancyagreement.h).
#include "tenancyagreement.h"

#include "clsadoaccess.h"
#include "convert/conversions.h"
#include "convert/moneyformat.h"
#include "sectionnotice.h"
#include "validation/validateform.h"

#include <climits>
#include <cmath>

namespace qm::documents {

namespace {

// Works out the values the tenancy agreement prints and pairs them with its placeholders.
// ReadTenancyCharges takes two amounts from the settings through settingsAmount, which turns a
// failed read, a null or a text that is no number into 0. TenancyAgreementPlaceholders combines
// those charges with the user's inputs, reckoning the end date and the obligations text on the
// way. PaymentSchedule stands apart: its result comes back in as the input paymentSchedule.
double settingsAmount(clsADOAccess& db, const QString& column)
{
    QVariant value;
    if (db.GetField(column, value, QStringLiteral("tblSettings")) != 0 || value.isNull() || !value.isValid())
        return 0;
    bool ok = false;
    const double amount = value.toDouble(&ok);
    return ok ? amount : 0;
}

} // namespace

TenancyCharges ReadTenancyCharges(clsADOAccess& db)
{
    TenancyCharges charges;
    charges.lateRentReminder = settingsAmount(db, QStringLiteral("DefaultLateRentReminder"));
    charges.representedCheque = settingsAmount(db, QStringLiteral("DefaultRepresentedCheque"));
    // Closes whatever recordset `db` still holds, once both columns have been read; there may be
    // none.
    if (clsRecordset* rows = db.RecordSet())
        rows->Close();
    return charges;
}

QDate ContractEndDate(const QDate& start, const QString& length, const QString& qualifier)
{
    const double n = qm::LeadingNumber(length);
    // Fractions are cut towards zero, so 6.9 counts as 6. The limits keep the conversion to int
    // defined for huge numbers, and seven times the count still fits an int.
    const int count = static_cast<int>(std::clamp(std::trunc(n), double(INT_MIN / 7), double(INT_MAX / 7)));
    // A qualifier that matches none of the three words adds nothing, so the result is then the day
    // before the start.
    QDate end = start;
    if (qualifier == QLatin1String("weeks"))
        end = start.addDays(7LL * count);
    else if (qualifier == QLatin1String("months"))
        end = start.addMonths(count);
    else if (qualifier == QLatin1String("years"))
        end = start.addYears(count);
    // The start day itself counts: 15 January plus 6 months is 15 July, so the last day is 14
    // July. An invalid date is passed on and LongDate turns it into an empty text.
    return end.isValid() ? end.addDays(-1) : end;
}

QString PaymentSchedule(const QDate& start, const QString& frequency)
{
    return DateExtension(QString::number(start.day())) + QStringLiteral(" of each ") + frequency;
}

QString TenantObligations(bool noPets, bool noSmoking, bool noSubletting)
{
    // Each "\r" becomes a paragraph break when the text is inserted, which gives each obligation
    // its own bullet. With nothing ticked the text is empty and the placeholder simply disappears.
    QString text;
    if (noPets)
        text += QStringLiteral("Not keep any pets at the Property.\r");
    if (noSmoking)
        text += QStringLiteral("Not to smoke or permit others to smoke inside the Property.\r");
    if (noSubletting)
        text += QStringLiteral("Not sublet or part with possession of the Property.\r");
    return text;
}

QList<Placeholder> TenancyAgreementPlaceholders(const TenancyAgreementInputs& in, const TenancyCharges& charges)
{
    const QDate end = ContractEndDate(in.start, in.contractLength, in.contractLengthQualifier);
    // Each pair is searched for in the whole document, so a placeholder name inside a text
    // inserted earlier is replaced when its turn comes. The closing bracket keeps "<NOTICE>" from
    // matching the start of "<NOTICEPERIODQUALIFIER>". Rent and deposit are typed texts turned
    // into numbers and shown with two decimals; the charges are shown with none.
    return {
        {QStringLiteral("<LANDLORD>"), in.landlord},
        {QStringLiteral("<SIGNATORY1>"), in.tenant1},
        {QStringLiteral("<SIGNATORY2>"), in.tenant2},
        {QStringLiteral("<PROPERTYADDRESS>"), in.propertyAddress.toUpper()},
        {QStringLiteral("<LANDLORDADDRESS>"), in.landlordAddress.toUpper()},
        {QStringLiteral("<TENANTADDRESS>"), in.tenantAddress.toUpper()},
        {QStringLiteral("<STARTDATE>"), LongDate(in.start)},
        {QStringLiteral("<ENDDATE>"), LongDate(end)},
        {QStringLiteral("<CONTRACTLENGTH>"), in.contractLength},
        {QStringLiteral("<CONTRACTLENGTHQUALIFIER>"), in.contractLengthQualifier},
        {QStringLiteral("<NOTICE>"), in.notice},
        {QStringLiteral("<NOTICEPERIODQUALIFIER>"), in.noticeQualifier},
        {QStringLiteral("<RENT>"), FormatRegionalCurrency(StrToDbl(in.rent), 2)},
        {QStringLiteral("<RENTFREQUENCY>"), in.rentFrequency},
        {QStringLiteral("<PAYMENTMETHOD>"), in.paymentMethod},
        {QStringLiteral("<PAYMENTSCHEDULE>"), in.paymentSchedule},
        {QStringLiteral("<DEPOSIT>"), FormatRegionalCurrency(StrToDbl(in.deposit), 2)},
        {QStringLiteral("<NOTES>"), in.notes == kNoNotes ? QString() : in.notes},
        {QStringLiteral("<RENTREMINDERCHARGE>"), FormatRegionalCurrency(charges.lateRentReminder, 0)},
        {QStringLiteral("<REPRESENTEDCHEQUECHARGE>"), FormatRegionalCurrency(charges.representedCheque, 0)},
        {QStringLiteral("<INADVANCE>"), in.inAdvance ? QStringLiteral("in advance") : QString()},
        {QStringLiteral("<TENANTOPTIONALOBLIGATIONS>"), TenantObligations(in.noPets, in.noSmoking, in.noSubletting)},
    };
}

} // namespace qm::documents
