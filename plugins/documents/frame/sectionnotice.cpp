// The section 21 notice's placeholders (see sectionnotice.h).
#include "sectionnotice.h"

#include <QLocale>

namespace qm::documents {

// Pairs the inputs of the notice letter with its placeholders, the date written out by LongDate,
// and proposes a leaving date by calendar months: 31 December 2023 gives 29 February 2024.
QDate DefaultLeavingDate(const QDate& today)
{
    return today.addMonths(2);
}

QString LongDate(const QDate& date)
{
    // QLocale() is the application's default locale, so the wording follows that setting.
    return date.isValid() ? QLocale().toString(date, QLocale::LongFormat) : QString();
}

QList<Placeholder> SectionNoticePlaceholders(const SectionNoticeInputs& in)
{
    return {
        {QStringLiteral("<LANDLORD>"), in.landlord},
        {QStringLiteral("<SIGNATORY1>"), in.tenant1},
        {QStringLiteral("<SIGNATORY2>"), in.tenant2},
        {QStringLiteral("<PROPERTYADDRESS>"), in.propertyAddress.toUpper()},
        {QStringLiteral("<NOTES>"), in.notes == kNoNotes ? QString() : in.notes},
        {QStringLiteral("<MOVEOUTDATE>"), LongDate(in.leavingDate)},
    };
}

} // namespace qm::documents
