// The property summary's data (see propsumdata.h).
#include "propsumdata.h"

#include "clsadoaccess.h"
#include "convert/conversions.h"
#include "errorlog.h"
#include "oledate.h"
#include "purchasecost.h"
#include "reportquery.h"

namespace qm::reports::propsum {

namespace {

// Field values of one result row, by name.
class Row {
public:
    // Holds only a reference to the recordset and fetches fields on demand, so a Row must be used
    // before its recordset is closed.
    Row(clsRecordset& rs, int row) : m_rs(rs), m_row(row) {}
    QVariant operator[](const char* name) const
    {
        const int column = m_rs.FieldIndex(QString::fromLatin1(name));
        // A column missing from the result raises instead of reading as null, so a name that
        // differs between the SQL and the code shows up at once.
        if (column < 0)
            qm::RaiseError(3265, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."),
                           QString::fromLatin1(name));
        return m_rs.value(m_row, column);
    }
    QString text(const char* name) const
    {
        const QVariant v = (*this)[name];
        return v.isNull() ? QString() : v.toString();
    }
    // Null becomes 0, so callers cannot tell a missing value from a stored zero. number() does the
    // same with 0.0, and text() returns an empty string.
    int whole(const char* name) const
    {
        const QVariant v = (*this)[name];
        return v.isNull() ? 0 : v.toInt();
    }
    double number(const char* name) const
    {
        const QVariant v = (*this)[name];
        return v.isNull() ? 0.0 : v.toDouble();
    }
    // Any nonzero value counts as yes, so both 1 and -1 are true.
    bool yes(const char* name) const { return whole(name) != 0; }
    QDateTime when(const char* name) const { return qm::dateFromField((*this)[name]); }
    QDate day(const char* name) const
    {
        // A field without a valid date gives a null QDate, which callers can test with isValid().
        const QDateTime w = when(name);
        return w.isValid() ? w.date() : QDate();
    }

private:
    clsRecordset& m_rs;
    int m_row;
};

// Returns a reference, so the caller does not own the recordset. The readers below copy what they
// need and close it before they run their next query. `source` is the name handed on to RunQuery.
clsRecordset& run(clsADOAccess& db, const QString& sql, const QVariantList& params, const char* source)
{
    return RunQuery(db, sql, params, QString::fromLatin1(source));
}

// Marked noreturn because the readers go straight on to row 0 after their count check; it must
// always raise.
[[noreturn]] void noProperty(const char* source)
{
    qm::RaiseError(3021, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                        "Requested operation requires a current record."),
                   QString::fromLatin1(source));
}

// Runs a look-up whose failure only leaves its caption empty: the first row's `field`, or empty.
QString lookUp(clsADOAccess& db, const QString& sql, const QVariantList& params, const char* field)
{
    // Only QmError is swallowed; other exceptions still reach the caller. No row, a null field and
    // a failed query all give the same empty text. The text is copied out before the recordset
    // closes.
    try {
        clsRecordset& rs = run(db, sql, params, "ReadPhysicalDetails");
        const QString text = rs.RecordCount() > 0 ? Row(rs, 0).text(field) : QString();
        rs.Close();
        return text;
    } catch (const qm::QmError&) {
        return QString();
    }
}

} // namespace

// The property's row comes first because its account id drives both the spending total and the
// valuations. A missing row raises; an account without valuations just gives an empty list.
ValueHistory ReadValueHistory(clsADOAccess& db, int propertyId)
{
    ValueHistory h;
    {
        clsRecordset& rs = run(db,
                               QStringLiteral("SELECT Currency, TransactionAccountID, CurrentValue, CapitalAppreciation, PurchaseCost, "
                                              "CurrentValueDate FROM tblProperties WHERE PropertyID=?"),
                               {propertyId}, "ReadValueHistory");
        if (rs.RecordCount() < 1)
            noProperty("ReadValueHistory");
        const Row r(rs, 0);
        h.currency = r.whole("Currency");
        h.accountId = r.whole("TransactionAccountID");
        h.currentValue = r.number("CurrentValue");
        // Narrowed to single precision, which keeps about seven significant digits.
        h.appreciation = static_cast<float>(r.number("CapitalAppreciation"));
        h.purchaseCost = r.number("PurchaseCost");
        h.currentValueDate = r.day("CurrentValueDate");
        rs.Close();
    }
    h.capitalSpend = SumPurchaseCostAdjustments(db, h.accountId);
    // Type 6: a valuation.
    clsRecordset& rs = run(db,
                           QStringLiteral("SELECT TransactionDate, Amount FROM tblTransactions WHERE AccountID=? AND Type=? "
                                          "ORDER BY TransactionDate"),
                           {h.accountId, 6}, "ReadValueHistory");
    // Valuations arrive oldest first from the ORDER BY. A null amount is kept as an entry of 0
    // rather than skipped.
    h.valuations.reserve(size_t(rs.RecordCount()));
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const Row r(rs, i);
        h.valuations.push_back({r.day("TransactionDate"), r.number("Amount")});
    }
    rs.Close();
    return h;
}

// Only the property's own row is required. Owner, condition, type, country and picture are extras:
// a QmError while reading one leaves it empty and the rest still load.
PhysicalDetails ReadPhysicalDetails(clsADOAccess& db, int propertyId)
{
    PhysicalDetails d;
    int owner = 0, condition = 0, type = 0, country = 0;
    {
        clsRecordset& rs = run(db,
                               QStringLiteral("SELECT Bedrooms, Address1, Address2, City, County, Postcode, Garden, LeaseExpiryDate, "
                                              "OwnerID, PropertyType, Condition, Country FROM tblProperties WHERE PropertyID=?"),
                               {propertyId}, "ReadPhysicalDetails");
        if (rs.RecordCount() < 1)
            noProperty("ReadPhysicalDetails");
        const Row r(rs, 0);
        d.bedrooms = r.text("Bedrooms");
        // The order here fixes the meaning of d.address[0] to d.address[4]; change it only
        // together with the code that shows the lines.
        const char* lines[5] = {"Address1", "Address2", "City", "County", "Postcode"};
        for (int i = 0; i < 5; ++i)
            d.address[i] = r.text(lines[i]);
        d.garden = r.yes("Garden");
        d.leaseExpiry = r.day("LeaseExpiryDate");
        owner = r.whole("OwnerID");
        type = r.whole("PropertyType");
        condition = r.whole("Condition");
        country = r.whole("Country");
        rs.Close();
    }
    d.owner = lookUp(db, QStringLiteral("SELECT DisplayName FROM tblContacts WHERE ContactID=?"), {owner}, "DisplayName");
    // One table serves several lists, and Type picks the list: 5 for the condition, 9 for the
    // property type. The same Value can therefore occur once under each.
    const QString lookupSql = QStringLiteral("SELECT Display FROM lutSelectionLookup WHERE Type=? AND Value=?");
    d.condition = lookUp(db, lookupSql, {5, condition}, "Display");
    d.propertyType = lookUp(db, lookupSql, {9, type}, "Display");
    d.country = lookUp(db, QStringLiteral("SELECT Display FROM lutISOCountry WHERE Value=?"), {country}, "Display");
    try {
        // Association type 1: a property.
        clsRecordset& rs = run(db,
                               QStringLiteral("SELECT ImageItemPath FROM tblImages WHERE AssociationType=? AND AssociationID=? "
                                              "ORDER BY ImageID"),
                               {1, propertyId}, "ReadPhysicalDetails");
        // With several images the one with the lowest ImageID is used. hasPicture says only that a
        // row exists; its path may still be empty.
        if (rs.RecordCount() > 0) {
            d.hasPicture = true;
            d.pictureItemPath = Row(rs, 0).text("ImageItemPath");
        }
        rs.Close();
    } catch (const qm::QmError&) {
        // The flag is set before the path is read, so an error in between must take it back.
        d.hasPicture = false;
    }
    return d;
}

double Agreement::YearlyRent() const
{
    // `rent` is the amount of one payment. The stored frequency goes through PaymentsPerYear() and
    // is not multiplied directly; where that returns 12, a rent of 500 gives 6000 a year.
    return rent * PaymentsPerYear(frequency);
}

// Active and Filed are tested separately, so an agreement with both set appears as the current one
// and in the filed list, and one with neither appears nowhere.
Tenancy ReadTenancy(clsADOAccess& db, int propertyId)
{
    Tenancy t;
    {
        clsRecordset& rs = run(db, QStringLiteral("SELECT Currency FROM tblProperties WHERE PropertyID=?"), {propertyId},
                               "ReadTenancy");
        if (rs.RecordCount() < 1)
            noProperty("ReadTenancy");
        t.currency = Row(rs, 0).whole("Currency");
        rs.Close();
    }
    // Serves both queries below, so every field read here must be in their shared column list,
    // under the same name or alias.
    auto agreement = [](const Row& r) {
        Agreement a;
        a.id = r.whole("AgreementID");
        a.start = r.day("StartDate");
        a.end = r.day("EndDate");
        a.rent = r.number("RentalAmount");
        a.frequency = r.whole("PaymentsPerYear");
        a.notes = r.text("AgreementNotes");
        a.tenant = r.text("TenantName");
        a.homePhone = r.text("HomePhone");
        return a;
    };
    // The LEFT JOIN keeps agreements whose signatory has no contact row; their tenant and phone
    // come out empty. The trailing space separates the text from the WHERE appended to it.
    const QString columns = QStringLiteral(
        "SELECT tblAgreements.AgreementID, tblAgreements.StartDate, tblAgreements.EndDate, tblAgreements.RentalAmount, "
        "tblAgreements.PaymentsPerYear, tblAgreements.AgreementNotes, tblContacts.DisplayName AS TenantName, "
        "tblContacts.HomePhone FROM tblAgreements LEFT JOIN tblContacts ON tblAgreements.Signatory1ContactID = "
        "tblContacts.ContactID ");
    {
        // If several agreements are active, the one with the lowest AgreementID wins. With none,
        // t.current keeps its initial state.
        clsRecordset& rs = run(db,
                               columns + QStringLiteral("WHERE tblAgreements.AgreementActive<>0 AND tblAgreements.PropertyID=? "
                                                        "ORDER BY tblAgreements.AgreementID LIMIT 1"),
                               {propertyId}, "ReadTenancy");
        if (rs.RecordCount() > 0)
            t.current = agreement(Row(rs, 0));
        rs.Close();
    }
    clsRecordset& rs = run(db,
                           columns + QStringLiteral("WHERE tblAgreements.PropertyID=? AND tblAgreements.Filed<>0 "
                                                    "ORDER BY tblAgreements.EndDate, tblAgreements.AgreementID"),
                           {propertyId}, "ReadTenancy");
    t.filed.reserve(size_t(rs.RecordCount()));
    for (int i = 0; i < rs.RecordCount(); ++i)
        t.filed.push_back(agreement(Row(rs, i)));
    rs.Close();
    return t;
}

// The comparison is strict, so an entry stamped exactly at `after` is left out. The limit is
// passed as an OLE date, a count of days with the time as fraction: noon on 1 January 2000 is
// 36526.5. Entries without a matching category are kept with an empty category text.
std::vector<JournalEntry> ReadJournal(clsADOAccess& db, int propertyId, const QDateTime& after)
{
    clsRecordset& rs = run(db,
                           QStringLiteral("SELECT tblJournal.JournalID, tblJournal.Timestamp, tblJournal.Notes, "
                                          "tblCategory.Display AS CategoryText FROM tblJournal LEFT JOIN tblCategory "
                                          "ON tblJournal.CategoryID = tblCategory.CategoryID "
                                          "WHERE tblJournal.Timestamp>? AND tblJournal.PropertyID=? "
                                          "ORDER BY tblJournal.Timestamp, tblJournal.JournalID"),
                           {qm::toOleDate(after), propertyId}, "ReadJournal");
    std::vector<JournalEntry> entries;
    entries.reserve(size_t(rs.RecordCount()));
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const Row r(rs, i);
        // JournalID breaks ties in the ORDER BY, so entries with equal timestamps keep a stable
        // order.
        entries.push_back({r.whole("JournalID"), r.when("Timestamp"), r.text("CategoryText"), r.text("Notes")});
    }
    rs.Close();
    return entries;
}

Finance ReadFinance(clsADOAccess& db, int propertyId)
{
    Finance f;
    {
        clsRecordset& rs = run(db,
                               QStringLiteral("SELECT tblLoans.LoanID, tblLoans.DisplayName AS LoanName, tblLoans.LoanStyle, "
                                              "tblLoans.InitialLoanAmount, tblLoans.AmountOutstanding, tblLoans.Currency, "
                                              "tblContacts.DisplayName AS LenderName FROM tblLoans LEFT JOIN tblContacts "
                                              "ON tblContacts.ContactID = tblLoans.LenderID WHERE tblLoans.PropertyID=? "
                                              "ORDER BY tblLoans.LoanID"),
                               {propertyId}, "ReadFinance");
        f.loans.reserve(size_t(rs.RecordCount()));
        for (int i = 0; i < rs.RecordCount(); ++i) {
            const Row r(rs, i);
            // Filled by position, so the values must follow the field order of the loan struct.
            // Each loan carries its own currency; nothing is converted here.
            f.loans.push_back({r.whole("LoanID"), r.text("LoanName"), r.text("LenderName"), r.whole("LoanStyle"),
                               r.number("InitialLoanAmount"), r.number("AmountOutstanding"), r.whole("Currency")});
        }
        rs.Close();
    }
    try {
        clsRecordset& rs = run(db, QStringLiteral("SELECT CurrentValue, Currency FROM tblProperties WHERE PropertyID=?"),
                               {propertyId}, "ReadFinance");
        if (rs.RecordCount() > 0) {
            const Row r(rs, 0);
            // A null CurrentValue is stored as 0 and still counts as present; only a missing row
            // or an error leaves the pair unset.
            f.value = std::make_pair(r.number("CurrentValue"), r.whole("Currency"));
        }
        rs.Close();
    } catch (const qm::QmError&) {
        // Close() runs after the assignment, so an error there would otherwise leave a value
        // behind.
        f.value.reset();
    }
    return f;
}

} // namespace qm::reports::propsum
