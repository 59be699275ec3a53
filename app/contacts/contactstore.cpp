// The contact records: list query, adding, finding and deleting contacts (see contactstore.h).
#include "contactstore.h"

#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "likepattern.h"
#include "errorlog.h"

namespace qm::contacts {

namespace {

// Opens a WHERE clause or continues it.
void addCondition(QString& sql, bool& open, const QString& condition)
{
    // The caller starts with open set to false and passes the same flag each time, so the first
    // condition gets WHERE and later ones AND, whichever filters are in use.
    sql += open ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ");
    sql += condition;
    open = true;
}

} // namespace

QStringList LettersForTab(const QString& caption)
{
    // An empty list means no letter condition to ContactListQuery. The test for an empty caption
    // also protects front() and back() below.
    if (caption == QLatin1String("all") || caption.isEmpty())
        return {};
    if (caption == QLatin1String("123")) {
        QStringList digits;
        for (char c = '0'; c <= '9'; ++c)
            digits << QString(QLatin1Char(c));
        return digits;
    }
    QStringList letters;
    // A one-character caption has no second character, so back() stands in for it. The contains
    // test drops the repeats: "abc" gives a, b, c and "x" gives just x.
    for (const QChar c : {caption.front(), caption.size() > 1 ? caption.at(1) : caption.back(), caption.back()})
        if (!letters.contains(QString(c)))
            letters << QString(c);
    return letters;
}

// Values must be appended in the order their question marks appear. Type 3 with letters a and b
// gives WHERE ContactType=? AND (DisplayName LIKE ? ESCAPE '\' OR DisplayName LIKE ? ESCAPE '\'),
// with 3 and then the two patterns bound.
QString ContactListQuery(const ContactFilter& filter, QVariantList& params)
{
    QString sql = QStringLiteral("SELECT ContactID, DisplayName, ContactType, Address1, MobilePhone, Email1, "
                                 "BusinessPhone, HomePhone FROM tblContacts");
    bool open = false;
    if (!filter.search.isEmpty()) {
        // ESCAPE makes the backslash the character that turns a following % or _ in the pattern
        // into plain text.
        addCondition(sql, open, QStringLiteral("DisplayName LIKE ? ESCAPE '\\'"));
        params << qm::dcu::LikeContains(filter.search);
    }
    // Type 0 is a condition of its own and lists the contacts stored with ContactType 0; only
    // negative values switch the filter off.
    if (filter.typeId >= 0) {
        addCondition(sql, open, QStringLiteral("ContactType=?"));
        params << filter.typeId;
    }
    if (filter.contractorsOnly)
        addCondition(sql, open, QStringLiteral("ContractorFlag<>0"));
    if (!filter.letters.isEmpty()) {
        QStringList terms;
        for (const QString& letter : filter.letters) {
            terms << QStringLiteral("DisplayName LIKE ? ESCAPE '\\'");
            params << qm::dcu::LikeStartsWith(letter);
        }
        // AND binds tighter than OR, so without the brackets the other conditions would apply to
        // the first letter alone.
        addCondition(sql, open, QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    }
    sql += QStringLiteral(" ORDER BY DisplayName");
    return sql;
}

bool LoadContacts(clsADOAccess& db, const ContactFilter& filter, std::vector<ContactRow>& rows)
{
    // Clearing comes first so that a failed query does not leave the previous rows behind.
    rows.clear();
    QVariantList params;
    const QString sql = ContactListQuery(filter, params);
    if (db.RunCommand(sql, params) != 0 || !db.RecordSet())
        return false;
    clsRecordset& rs = *db.RecordSet();
    rows.reserve(static_cast<size_t>(rs.RecordCount()));
    // Columns are looked up by name once, before the loop, so the reads below do not depend on the
    // order of the SELECT list.
    const int idCol = rs.FieldIndex(QStringLiteral("ContactID"));
    const int cols[] = {rs.FieldIndex(QStringLiteral("DisplayName")), rs.FieldIndex(QStringLiteral("ContactType")),
                        rs.FieldIndex(QStringLiteral("Address1")),    rs.FieldIndex(QStringLiteral("MobilePhone")),
                        rs.FieldIndex(QStringLiteral("Email1")),      rs.FieldIndex(QStringLiteral("BusinessPhone")),
                        rs.FieldIndex(QStringLiteral("HomePhone"))};
    const int count = rs.RecordCount();
    for (int r = 0; r < count; ++r) {
        auto cell = [&](int col) {
            const QVariant v = rs.value(r, col);
            return v.isNull() ? QString() : v.toString();
        };
        ContactRow row;
        row.id = rs.value(r, idCol).toInt();
        row.displayName = cell(cols[0]);
        // A contact without a type reads as 0 here.
        row.type = rs.value(r, cols[1]).toInt();
        row.address1 = cell(cols[2]);
        row.mobilePhone = cell(cols[3]);
        row.email = cell(cols[4]);
        row.businessPhone = cell(cols[5]);
        row.homePhone = cell(cols[6]);
        rows.push_back(std::move(row));
    }
    // The rows hold their own strings by now, so the recordset can be closed.
    rs.Close();
    return true;
}

int AddContactRecord(clsADOAccess& db, const QString& strContactName, clsError* ErrorObj, const QString& ContactType)
{
    // Returns 0 so that each failure can leave with a single return statement. Without an ErrorObj
    // the caller learns only that the contact was not added.
    auto fail = [ErrorObj](long number, const QString& description) {
        if (ErrorObj) {
            ErrorObj->setNumber(number);
            ErrorObj->setSource(QStringLiteral("AddContactRecord"));
            ErrorObj->setDescription(description);
        }
        return 0;
    };
    // Trimming precedes the test, so a name made of blanks is refused as well.
    const QString name = strContactName.trimmed();
    if (name.isEmpty())
        return fail(2, QStringLiteral("Invalid or empty contact name supplied"));

    // 0 stands for no type; the ContactType column is then left out of the insert.
    int typeId = 0;
    if (!ContactType.isEmpty()) {
        // Only contact types count: a category of another kind with the same name is not a type.
        QVariant id;
        // The type is resolved before anything is written, so an unknown one leaves no half-filled
        // contact behind.
        if (db.GetField(QStringLiteral("CategoryID"), id, QStringLiteral("tblCategory"),
                        QStringLiteral("SELECT CategoryID FROM tblCategory WHERE CategoryType=? AND Display=?"),
                        {kContactCategoryType, ContactType}) != 0)
            return fail(3021, QStringLiteral("Unknown contact type: ") + ContactType);
        typeId = id.toInt();
    }
    try {
        QStringList fields{QStringLiteral("DisplayName")};
        QVariantList values{name};
        if (typeId != 0) {
            fields << QStringLiteral("ContactType");
            values << typeId;
        }
        const int id = db.AddRecord(fields, values, QStringLiteral("tblContacts"), QStringLiteral("ContactID"));
        // A failed write can show itself as an id of 0 or less or as an exception; both end as a 0
        // result with the error filled in.
        if (id <= 0)
            return fail(102, QStringLiteral("The contact could not be saved"));
        return id;
    } catch (const qm::QmError& e) {
        return fail(e.number(), e.description());
    }
}

int AddCheckContact(clsADOAccess& db, const QString& Name, bool FuzzyMatching, bool* added)
{
    // Set before anything can return or throw, so the caller's flag is false on every path except
    // a successful add. Name is used as given, without the trimming that AddContactRecord does.
    if (added)
        *added = false;
    if (Name.isEmpty())
        return 0;
    // Ordering by ContactID makes the choice repeatable when several contacts match: the lowest id
    // wins.
    const QString sql = FuzzyMatching
                            ? QStringLiteral("SELECT ContactID FROM tblContacts WHERE DisplayName LIKE ? ESCAPE '\\' ORDER BY ContactID")
                            : QStringLiteral("SELECT ContactID FROM tblContacts WHERE DisplayName=? ORDER BY ContactID");
    // A failed lookup must not pass for "no match", or the code below would add a duplicate
    // contact. Number 102 is used when the current error carries none.
    if (db.RunCommand(sql, {FuzzyMatching ? QVariant(qm::dcu::LikeContains(Name)) : QVariant(Name)}) != 0)
        qm::RaiseError(CurrentError().number ? CurrentError().number : 102, CurrentError().description,
                       QStringLiteral("AddCheckContact"));
    clsRecordset* rs = db.RecordSet();
    if (rs && rs->RecordCount() != 0) {
        rs->MoveFirst();
        return rs->Fields(QStringLiteral("ContactID")).toInt();
    }
    // Nothing is caught here, so an exception from the insert reaches the caller.
    const int id = db.AddRecord({QStringLiteral("DisplayName")}, {Name}, QStringLiteral("tblContacts"), QStringLiteral("ContactID"));
    if (added)
        *added = id > 0;
    return id;
}

bool DeleteContactRow(clsADOAccess& db, int contactId)
{
    // The result says whether the command ran without error; it does not tell whether a row had
    // that id.
    return db.RunCommand(QStringLiteral("DELETE FROM tblContacts WHERE ContactID=?"), {contactId}) == 0;
}

int AddContactType(clsADOAccess& db, const QString& name)
{
    try {
        // The new row gets the same category type that AddContactRecord filters on, so the type
        // can be found there by its name. An exception becomes 0.
        return db.AddRecord({QStringLiteral("CategoryType"), QStringLiteral("Display")}, {kContactCategoryType, name},
                            QStringLiteral("tblCategory"), QStringLiteral("CategoryID"));
    } catch (const qm::QmError&) {
        return 0;
    }
}

} // namespace qm::contacts
