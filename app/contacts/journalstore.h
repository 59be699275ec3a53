// The entries of the property journal (tblJournal) as the journal page and other sections use them: the
// list's query and rows, adding an entry for another section, deleting one, and new journal categories.
//
// Every value that comes from the user is a bound parameter; the list's order comes from a fixed set of names.
#pragma once
#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <vector>

class clsADOAccess;

namespace qm::journal {

// The category type of journal categories in tblCategory.
inline constexpr int kJournalCategoryType = 1;

struct JournalFilter {
    int categoryId = -1;   // -1: every category
    int propertyId = -1;   // -1: every property
    QString orderBy;       // a tblJournal column name (Timestamp, PropertyID, CategoryID, Importance, Notes); else none
    bool ascending = false;
};

struct JournalRow {
    int id = 0;
    int importance = 0;
    int propertyId = 0;
    int categoryId = 0;
    double stamp = 0;      // the stored date and time (an OLE date); 0: no date
    QDate day;             // the day of `stamp` (invalid: no date), read without the local zone
    QString notes;
    // The stored date and time in the local zone (invalid: no date); made only when asked for.
    QDateTime timestamp() const;
};

QString JournalListQuery(const JournalFilter& filter, QVariantList& params);
// Reads the list's rows through db's current slot; false when the query failed.
bool LoadJournal(clsADOAccess& db, const JournalFilter& filter, std::vector<JournalRow>& rows);

// Adds an entry: the category named FindCatCode when there is one (else CategoryID), Importance 0 stored as
// 1, ids below 1 stored as 0, an invalid Timestamp as no date. The new JournalID; a failed write throws
// qm::QmError.
int AddJournalEntry(clsADOAccess& db, const QString& EntryText, int PropertyID, int CategoryID, int SubcategoryID,
                    const QDateTime& Timestamp, int Importance, int ContactID, const QString& Reference,
                    const QString& FindCatCode);
bool DeleteJournalRow(clsADOAccess& db, int journalId);
// A new journal category; its CategoryID, 0 when it could not be written.
int AddJournalCategory(clsADOAccess& db, const QString& name);

} // namespace qm::journal
