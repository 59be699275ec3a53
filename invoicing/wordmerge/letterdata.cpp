// The texts a letter's bookmarks get (see letterdata.h).
#include "letterdata.h"

#include "clock.h"
#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "convert/conversions.h"
#include "errorlog.h"
#include "oledate.h"

#include <QLocale>
#include <QObject>
#include <exception>

namespace qm::wordmerge {

namespace {

// Where each bookmark of the vocabulary reads its text.
enum class Source {
    Contact,
    Landlord,
    LandlordName,
    RentAmount,
    RentDue,
    RentFrequency,
    LetterDate,
    Salutation,
    ContactAddress,
    TenantBankAddressee,
    LandlordBank,
    // Marks a name that is known but has no value to give. TextFor answers it with an empty text,
    // whereas a name missing from the table gets no answer at all.
    Nothing
};
struct Reading {
    Source source;
    // Read for the Contact and Landlord sources and left empty for the others. It has to be lower
    // case because readContact lowers the column names it uses as keys; "PostCode" here would find
    // nothing.
    const char* column; // in lower case
};

const QHash<QString, Reading>& vocabulary()
{
    // Built once, on the first call. TextFor compares iterators taken from two separate calls,
    // which works only because both calls return this same object.
    static const QHash<QString, Reading> names = {
        {QStringLiteral("LandlordDisplayName"), {Source::LandlordName, ""}},
        {QStringLiteral("NextRentDue"), {Source::Nothing, ""}},
        {QStringLiteral("RentAmount"), {Source::RentAmount, ""}},
        {QStringLiteral("RentDue"), {Source::RentDue, ""}},
        {QStringLiteral("RentFrequency"), {Source::RentFrequency, ""}},
        {QStringLiteral("Address1"), {Source::Contact, "address1"}},
        {QStringLiteral("Address2"), {Source::Contact, "address2"}},
        {QStringLiteral("City"), {Source::Contact, "city"}},
        {QStringLiteral("County"), {Source::Contact, "county"}},
        {QStringLiteral("Region"), {Source::Contact, "region"}},
        {QStringLiteral("PostCode"), {Source::Contact, "postcode"}},
        {QStringLiteral("Title"), {Source::Contact, "title"}},
        {QStringLiteral("FirstName"), {Source::Contact, "firstname"}},
        {QStringLiteral("LastName"), {Source::Contact, "lastname"}},
        {QStringLiteral("DisplayName"), {Source::Contact, "displayname"}},
        {QStringLiteral("LandlordBankAccNum"), {Source::Landlord, "bankaccountnumber"}},
        {QStringLiteral("LandlordBankSortCode"), {Source::Landlord, "banksortcode"}},
        {QStringLiteral("LandlordBankBranch"), {Source::Landlord, "bankbranch"}},
        {QStringLiteral("LandlordBankName"), {Source::Landlord, "bankname"}},
        {QStringLiteral("TenantBankAccNum"), {Source::Contact, "bankaccountnumber"}},
        {QStringLiteral("TenantBankSortCode"), {Source::Contact, "banksortcode"}},
        {QStringLiteral("TenantBankBranch"), {Source::Contact, "bankbranch"}},
        {QStringLiteral("TenantBankName"), {Source::Contact, "bankname"}},
        {QStringLiteral("TenantBankAddress"), {Source::Contact, "bankbranch"}},
        {QStringLiteral("LetterDate"), {Source::LetterDate, ""}},
        {QStringLiteral("Salutation"), {Source::Salutation, ""}},
        {QStringLiteral("ContactAddress"), {Source::ContactAddress, ""}},
        {QStringLiteral("TenantBankAddressee"), {Source::TenantBankAddressee, ""}},
        {QStringLiteral("LandlordBank"), {Source::LandlordBank, ""}},
    };
    return names;
}

// The first row of a bound query on the object's current slot, or null when there is none.
clsRecordset* firstRow(clsADOAccess& db, const QString& sql, const QVariantList& params)
{
    // A failed query and one without rows both come back as null, so callers treat a failure as
    // missing data and the letter gets empty texts.
    if (db.RunCommand(sql, params) != 0)
        return nullptr;
    // The recordset belongs to the data-access object and is not deleted here. Each caller copies
    // the values it needs before another query runs on the same slot.
    clsRecordset* rs = db.RecordSet();
    return rs && !rs->Eof() ? rs : nullptr;
}

QString text(const QVariant& value)
{
    return value.isNull() || !value.isValid() ? QString() : value.toString();
}

// The parts that hold something (blanks around them dropped), joined by `separator`: a missing part leaves no
// separator behind.
QString joined(const QStringList& parts, const QString& separator)
{
    // With ", " as separator, "The Manager", "" and " Leeds " give "The Manager, Leeds".
    QStringList kept;
    for (const QString& part : parts)
        if (const QString t = part.trimmed(); !t.isEmpty())
            kept << t;
    return kept.join(separator);
}

} // namespace

// Runs all the queries and keeps the results as plain text, so TextFor, Salutation and ContactName
// need neither the database nor the currency object afterwards.
LetterData::LetterData(clsADOAccess& db, QObject* exRate, int contactId, int landlordId)
{
    // The day the letter is written, as text: the letter keeps it whenever it is opened again.
    m_written = QLocale().toString(qm::Clock::today(), QStringLiteral("d MMMM yyyy"));
    m_contact = readContact(db, contactId);
    int landlord = landlordId;
    if (landlord <= 0) {
        // No landlord named: the default owner's name and bank details.
        QVariant owner;
        // A failed lookup, a NULL or a value that is not a number ends as 0, for which readContact
        // returns an empty row without a query.
        landlord = db.GetField(QStringLiteral("DefaultOwnerID"), owner, QStringLiteral("tblSettings")) == 0 && !owner.isNull()
                       ? owner.toInt()
                       : 0;
    }
    m_landlord = readContact(db, landlord);
    // Tests the argument, not the local id that may just have been replaced: the default owner's
    // name comes from its own joined query, a named landlord's from the row already read.
    m_landlordName = landlordId <= 0 ? GetDefaultOwnerName(db) : m_landlord.value(QStringLiteral("displayname"));
    // Without a valid contact or an active agreement the three rent texts stay empty and the rest
    // of the letter is unaffected.
    if (const std::optional<RentAgreement> agreement = contactId > 0 ? ReadRentAgreement(db, contactId) : std::nullopt) {
        m_rentAmount = GetRentAmount(*agreement, exRate);
        if (const QDate due = GetRentDue(*agreement); due.isValid())
            m_rentDue = QLocale().toString(due, QLocale::LongFormat);
        m_rentFrequency = GetRentFrequency(*agreement);
    }
}

LetterData::Row LetterData::readContact(clsADOAccess& db, int contactId)
{
    Row row;
    if (contactId <= 0)
        return row;
    clsRecordset* rs = firstRow(db, QStringLiteral("SELECT * FROM tblContacts WHERE ContactID=?"), {contactId});
    if (!rs)
        return row;
    // NULL and empty columns are not stored. A later value() returns an empty string for them,
    // just as it does for a column the table lacks.
    for (int i = 0; i < rs->FieldCount(); ++i) {
        const QString value = text(rs->Fields(i));
        if (!value.isEmpty())
            row.insert(rs->FieldName(i).toLower(), value);
    }
    return row;
}

QString LetterData::GetDefaultOwnerName(clsADOAccess& db)
{
    // The inner join yields no row when the default owner is unset or matches no contact, and the
    // name is then empty.
    clsRecordset* rs = firstRow(db,
                                QStringLiteral("SELECT tblContacts.DisplayName FROM tblSettings INNER JOIN tblContacts ON "
                                               "tblSettings.DefaultOwnerID = tblContacts.ContactID LIMIT 1"),
                                {});
    return rs ? text(rs->Fields(0)) : QString();
}

std::optional<LetterData::RentAgreement> LetterData::ReadRentAgreement(clsADOAccess& db, int contactId)
{
    // The left joins keep an agreement that has no property or no named frequency. "IS NULL" sorts
    // as 0 before 1, so an agreement from 2020 that is tied to a property is chosen over one from
    // 2023 that is not.
    clsRecordset* rs = firstRow(
        db,
        QStringLiteral("SELECT a.RentalAmount, a.StartDate, a.PaymentsPerYear, p.Currency AS PropertyCurrency, "
                       "l.Display AS FrequencyName FROM tblAgreements a "
                       "LEFT JOIN tblProperties p ON p.AgreementID = a.AgreementID "
                       "LEFT JOIN lutSelectionLookup l ON l.Type = 3 AND l.Value = a.PaymentsPerYear "
                       "WHERE a.AgreementActive <> 0 AND a.Signatory1ContactID = ? "
                       "ORDER BY (p.PropertyID IS NULL), a.StartDate DESC, a.AgreementID DESC LIMIT 1"),
        {contactId});
    if (!rs)
        return std::nullopt;
    RentAgreement agreement;
    // Amount, currency and start stay variants so that the methods below can tell a NULL from a
    // real zero.
    agreement.amount = rs->Fields(QStringLiteral("RentalAmount"));
    agreement.currency = rs->Fields(QStringLiteral("PropertyCurrency"));
    agreement.start = rs->Fields(QStringLiteral("StartDate"));
    agreement.frequency = rs->Fields(QStringLiteral("PaymentsPerYear")).toInt();
    agreement.frequencyName = text(rs->Fields(QStringLiteral("FrequencyName")));
    return agreement;
}

QString LetterData::GetRentAmount(const RentAgreement& agreement, QObject* exRate)
{
    // The rent in the property's currency, through the currency object the caller handed over.
    if (!exRate || agreement.amount.isNull() || agreement.currency.isNull())
        return QString();
    QString formatted;
    try {
        // The method is called by name, so the currency object's class need not be known here;
        // false means no matching method could be invoked. The direct connection runs it before
        // the call returns, which is what makes its return value available.
        if (QMetaObject::invokeMethod(exRate, "FormatInCurrency", Qt::DirectConnection, Q_RETURN_ARG(QString, formatted),
                                      Q_ARG(double, agreement.amount.toDouble()), Q_ARG(int, agreement.currency.toInt()), Q_ARG(int, 0),
                                      Q_ARG(bool, false)))
            return formatted;
    } catch (const std::exception& e) {
        // The failure is logged and the letter goes on with an empty rent.
        LogError(0, QStringLiteral("The rent of a letter could not be formatted: ") + QString::fromUtf8(e.what()));
    }
    return QString();
}

QDate LetterData::GetRentDue(const RentAgreement& agreement)
{
    // Checked before the conversion because a NULL would turn into 0, which as an OLE date is a
    // real day, 30 December 1899.
    if (agreement.start.isNull())
        return QDate();
    return StepRentDate(qm::oleDateToDate(agreement.start.toDouble()), agreement.frequency, qm::Clock::today());
}

QString LetterData::GetRentFrequency(const RentAgreement& agreement)
{
    return agreement.frequencyName;
}

QDate LetterData::StepRentDate(const QDate& start, int frequency, const QDate& today)
{
    // The loop below has no limit of its own: it ends when a date reaches today or is invalid, so
    // a frequency without a step must be turned away first.
    if (!start.isValid() || !FrequencyHasStep(frequency))
        return QDate();
    QDate latest = start;
    for (int steps = 1;; ++steps) {
        // Counts from the start, not from the previous date, so a day shortened by a short month,
        // such as the 31st, is not carried into later dates.
        const QDate next = GetNextDate(start, frequency, steps).date();
        // A date equal to today does not count as past. With a start of 1 January, monthly steps
        // and today 1 March, step 1 stores 1 February, step 2 gives 1 March, and 1 February is
        // returned.
        if (!next.isValid() || next >= today)
            return latest;
        latest = next;
    }
}

std::optional<QString> LetterData::TextFor(const QString& bookmark) const
{
    const auto it = vocabulary().constFind(bookmark);
    // No answer, as opposed to an empty text, tells the caller that the name is not one of ours.
    if (it == vocabulary().constEnd())
        return std::nullopt;
    const QString column = QLatin1String(it->column);
    switch (it->source) {
    case Source::Contact: return m_contact.value(column);
    case Source::Landlord: return m_landlord.value(column);
    case Source::LandlordName: return m_landlordName;
    case Source::RentAmount: return m_rentAmount;
    case Source::RentDue: return m_rentDue;
    case Source::RentFrequency: return m_rentFrequency;
    case Source::LetterDate: return m_written;
    case Source::Salutation: return Salutation();
    case Source::ContactAddress: {
        QStringList lines = {m_contact.value(QStringLiteral("displayname"))};
        for (const char* part : {"address1", "address2", "city", "county", "postcode"})
            lines << m_contact.value(QLatin1String(part));
        return joined(lines, QStringLiteral("\n"));
    }
    // The first part is fixed, so this text is "The Manager" even when no bank details are held;
    // the landlord's bank below can come out empty.
    case Source::TenantBankAddressee:
        return joined({QStringLiteral("The Manager"), m_contact.value(QStringLiteral("bankname")),
                       m_contact.value(QStringLiteral("bankbranch"))},
                      QStringLiteral(", "));
    case Source::LandlordBank:
        return joined({m_landlord.value(QStringLiteral("bankname")), m_landlord.value(QStringLiteral("bankbranch"))},
                      QStringLiteral(", "));
    case Source::Nothing: break;
    }
    return QString();
}

QString LetterData::Salutation() const
{
    // Used as it stands, without "Dear " in front, so the stored text has to be the whole
    // greeting.
    if (const QString own = m_contact.value(QStringLiteral("salutation")).trimmed(); !own.isEmpty())
        return own;
    const QString title = m_contact.value(QStringLiteral("title")).trimmed();
    const QString last = m_contact.value(QStringLiteral("lastname")).trimmed();
    // Both parts are needed: the title "Mrs" with no last name falls through, and the display name
    // "Ann Lee" then gives "Dear Ann Lee".
    if (!title.isEmpty() && !last.isEmpty())
        return QStringLiteral("Dear ") + title + QLatin1Char(' ') + last;
    // A contact made with a name only (as the tenancy wizard makes a tenant) is greeted by that name.
    const QString name = joined({m_contact.value(QStringLiteral("displayname"))}, QString());
    if (!name.isEmpty())
        return QStringLiteral("Dear ") + name;
    // Reached only without a display name. One of the two names is enough, so a last name alone
    // gives "Dear Smith".
    if (const QString parts = joined({m_contact.value(QStringLiteral("firstname")), last}, QStringLiteral(" ")); !parts.isEmpty())
        return QStringLiteral("Dear ") + parts;
    return QStringLiteral("Dear Sir or Madam");
}

QString LetterData::ContactName() const
{
    // Empty when the contact was not found or has no display name.
    return m_contact.value(QStringLiteral("displayname"));
}

} // namespace qm::wordmerge
