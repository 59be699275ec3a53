// The journal's entries (see journalstore.h).
#include "journalstore.h"

#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "errorlog.h"
#include "oledate.h"

#include <QStringList>

namespace qm::journal {

namespace {

// Ids below 1 are stored as 0, so a caller's -1 and 0 both mean "none" in the table.
int idOrZero(int id)
{
    return id < 1 ? 0 : id;
}

// The stored date as an OLE date; 0 for none.
double stampOf(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return 0;
    // The column may arrive as a date-time or as a plain number, so both forms end up as the same
    // double; an invalid date-time counts as no date.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().isValid() ? qm::toOleDate(v.toDateTime()) : 0;
    return v.toDouble();
}

} // namespace

// A stamp of 0 stands for "no date" and gives an invalid QDateTime rather than the OLE epoch day.
QDateTime JournalRow::timestamp() const
{
    return stamp == 0 ? QDateTime() : qm::fromOleDate(stamp);
}

// Builds the SELECT and appends one value to params for each placeholder, in the same order. A
// negative id means no filter, while 0 is a real condition that finds entries stored without a
// category or property. With categoryId 4 and propertyId -1 the only condition is CategoryID=? and
// params gains just 4.
QString JournalListQuery(const JournalFilter& filter, QVariantList& params)
{
    QString sql = QStringLiteral("SELECT JournalID, Importance, PropertyID, CategoryID, Timestamp, Notes FROM tblJournal");
    QStringList where;
    if (filter.categoryId >= 0) {
        where << QStringLiteral("tblJournal.CategoryID=?");
        params << filter.categoryId;
    }
    if (filter.propertyId >= 0) {
        where << QStringLiteral("tblJournal.PropertyID=?");
        params << filter.propertyId;
    }
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // A column name can't be bound as a parameter, so the sort column must match one of these, and
    // the text put into the SQL is the list's own spelling. An unknown or empty orderBy leaves the
    // query without ORDER BY.
    static const QStringList orderable = {QStringLiteral("Timestamp"), QStringLiteral("PropertyID"), QStringLiteral("CategoryID"),
                                          QStringLiteral("Importance"), QStringLiteral("Notes"), QStringLiteral("JournalID")};
    for (const QString& column : orderable)
        if (column.compare(filter.orderBy, Qt::CaseInsensitive) == 0) {
            sql += QStringLiteral(" ORDER BY ") + column + (filter.ascending ? QString() : QStringLiteral(" DESC"));
            break;
        }
    return sql;
}

// The rows are cleared before the query runs, so a false return leaves the list empty instead of
// holding the previous entries.
bool LoadJournal(clsADOAccess& db, const JournalFilter& filter, std::vector<JournalRow>& rows)
{
    rows.clear();
    QVariantList params;
    if (db.RunCommand(JournalListQuery(filter, params), params) != 0 || !db.RecordSet())
        return false;
    clsRecordset& rs = *db.RecordSet();
    const int count = rs.RecordCount();
    rows.reserve(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r) {
        JournalRow row;
        // The column numbers 0 to 5 follow the SELECT list in JournalListQuery; reordering that
        // list means changing them here.
        row.id = rs.value(r, 0).toInt();
        row.importance = rs.value(r, 1).toInt();
        row.propertyId = rs.value(r, 2).toInt();
        row.categoryId = rs.value(r, 3).toInt();
        // A date and time in the local zone costs a zone look-up each: the list shows the day alone.
        row.stamp = stampOf(rs.value(r, 4));
        row.day = qm::oleDateToDate(row.stamp);
        const QVariant notes = rs.value(r, 5);
        row.notes = notes.isNull() ? QString() : notes.toString();
        rows.push_back(std::move(row));
    }
    rs.Close();
    return true;
}

int AddJournalEntry(clsADOAccess& db, const QString& EntryText, int PropertyID, int CategoryID, int SubcategoryID,
                    const QDateTime& Timestamp, int Importance, int ContactID, const QString& Reference,
                    const QString& FindCatCode)
{
    // A category given by its display text overrides CategoryID when the look-up returns 0;
    // otherwise the id passed in stays. The ORDER BY puts the lowest id first where several
    // categories share the text.
    if (!FindCatCode.isEmpty()) {
        QVariant found;
        if (db.GetField(QStringLiteral("CategoryID"), found, QStringLiteral("tblCategory"),
                        QStringLiteral("SELECT CategoryID FROM tblCategory WHERE Display=? ORDER BY CategoryID"), {FindCatCode}) == 0)
            CategoryID = found.toInt();
    }
    // A missing timestamp is written as 0.0, which stampOf and timestamp() read back as no date.
    const QVariant when = Timestamp.isValid() ? QVariant(Timestamp) : QVariant(0.0);
    // The values must stay in the order of the column names. An importance of 0 is raised to 1,
    // the value that gets the low icon in the list.
    return db.AddRecord({QStringLiteral("PropertyID"), QStringLiteral("CategoryID"), QStringLiteral("SubcategoryID"), QStringLiteral("Notes"),
                         QStringLiteral("Timestamp"), QStringLiteral("Importance"), QStringLiteral("ContactID"), QStringLiteral("MessageRef")},
                        {idOrZero(PropertyID), idOrZero(CategoryID), idOrZero(SubcategoryID), EntryText, when,
                         Importance == 0 ? 1 : Importance, idOrZero(ContactID), Reference},
                        QStringLiteral("tblJournal"), QStringLiteral("JournalID"));
}

// True means the command succeeded; whether an entry with that id existed is not checked.
bool DeleteJournalRow(clsADOAccess& db, int journalId)
{
    return db.RunCommand(QStringLiteral("DELETE FROM tblJournal WHERE JournalID=?"), {journalId}) == 0;
}

int AddJournalCategory(clsADOAccess& db, const QString& name)
{
    // A QmError from the insert becomes 0, so callers test the returned id instead of catching;
    // AddJournalEntry has no such catch and lets the error through.
    try {
        return db.AddRecord({QStringLiteral("CategoryType"), QStringLiteral("Display")}, {kJournalCategoryType, name},
                            QStringLiteral("tblCategory"), QStringLiteral("CategoryID"));
    } catch (const qm::QmError&) {
        return 0;
    }
}

} // namespace qm::journal
