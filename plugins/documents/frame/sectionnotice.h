// The section 21 "notice to quit" letter: its inputs and the six placeholders they fill, in the order the
// letter replaces them.
#pragma once
#include "documenttext.h"

#include <QDate>

namespace qm::documents {

struct SectionNoticeInputs {
    QString landlord;
    QString tenant1;
    QString tenant2;
    QString propertyAddress;
    QString notes;
    QDate leavingDate;
};

// The leaving date a new letter proposes: two calendar months after `today` (31 December gives the end of
// February).
QDate DefaultLeavingDate(const QDate& today);

// "<LANDLORD>", "<SIGNATORY1>", "<SIGNATORY2>", "<PROPERTYADDRESS>" (upper case), "<NOTES>" (nothing for
// exactly "None.") and "<MOVEOUTDATE>" (long date).
QList<Placeholder> SectionNoticePlaceholders(const SectionNoticeInputs& inputs);

// The notes text that stands for no notes.
inline const QString kNoNotes = QStringLiteral("None.");

// The long date of the regional settings; an invalid date gives an empty text.
QString LongDate(const QDate& date);

} // namespace qm::documents
