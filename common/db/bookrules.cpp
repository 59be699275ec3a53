// How the category sums read the books (see bookrules.h).
#include "bookrules.h"

#include "clsadoaccess.h"
#include "errorlog.h"
#include "transactionguard.h"

#include <QStringList>

namespace qm::books {

// Take a loan payment in row 50 with SpID 0, and its capital row 51 and interest row 52, both with
// SpID 50. Row 50 drops out because others point at it, row 51 because of its subcategory, and
// only 52 counts. SpID>0 in the inner query also keeps Nulls out of the list; a single Null there
// would stop NOT IN from being true for any row.
QString CategorySumCondition()
{
    // An empty flag is No. The parents are read once into a list SQLite probes per row.
    return QStringLiteral("SpID>-1 AND COALESCE(InformationOnly,0)=0 AND SubcategoryID IS NOT NULL AND "
                          "SubcategoryID<>%1 AND TransactionID NOT IN (SELECT SpID FROM tblTransactions WHERE SpID>0)")
        .arg(kSubcategoryLoanCapital);
}

// The id list comes out as 414,435,436. A category with a Null type counts as type 0 and so stays
// in the reports.
QString ReportedCategoryCondition()
{
    QStringList ids;
    for (int id : kSpecialCategoryIds)
        ids << QString::number(id);
    return QStringLiteral("COALESCE(CategoryType,0)<>%1 AND CategoryID NOT IN (%2)").arg(kCategoryTypeSpecial).arg(ids.join(QLatin1Char(',')));
}

QString NotTransferCondition()
{
    // A row without a category is no transfer.
    return QStringLiteral("COALESCE(CategoryID,0) NOT IN (SELECT CategoryID FROM tblCategory WHERE CategoryType=%1)")
        .arg(kCategoryTypeTransfer);
}

bool MendReservedCategories(clsADOAccess& db)
{
    const QString routine = QStringLiteral("MendReservedCategories");
    // The caller may be using another recordset slot, so the current one is noted here and set
    // again on each way out.
    const int slot = db.CurrentRecordset();
    QVariant type;
    const bool read = db.GetField(QStringLiteral("CategoryType"), type, QStringLiteral("tblCategory"),
                                  QStringLiteral("SELECT CategoryType FROM tblCategory WHERE CategoryID=435 AND Reserved<>0"))
                      == clsADOAccess::Done;
    db.setCurrentRecordset(slot);
    // A failed read or a missing row 435 also counts as nothing to mend, so the result is true in
    // those cases too.
    if (!read || type.isNull() || type.toInt() != 3)
        return true;
    try {
        // The updates must succeed together. Row 435 is the marker tested above: if it alone were
        // changed, the next call would return early and the other rows would keep their old
        // values.
        qm::TransactionGuard transaction(&db, routine);
        // Each statement asks for Reserved<>0, which spares the user's own categories. The type
        // changes also ask for the old type, so a row that already has another type is left alone.
        const char* statements[] = {
            "UPDATE tblCategory SET CategoryType=6, PurchaseCostAdj=0 WHERE CategoryID=414 AND Reserved<>0 AND CategoryType=3",
            "UPDATE tblCategory SET CategoryType=6 WHERE CategoryID=435 AND Reserved<>0 AND CategoryType=3",
            "UPDATE tblCategory SET CategoryType=6 WHERE Display='Account Adjustment' AND Reserved<>0 AND CategoryType=2",
            "UPDATE tblCategory SET TaxDeductable=1 WHERE CategoryID=430 AND Reserved<>0",
            "UPDATE tblSubcategory SET TaxDeductable=1 WHERE SubcategoryID=291 AND CategoryID=430 AND Reserved<>0",
        };
        for (const char* sql : statements)
            if (db.RunCommand(QString::fromLatin1(sql)) != 0)
                qm::RaiseError(102, QStringLiteral("The reserved categories could not be updated."), routine);
        transaction.commit(QStringLiteral("The reserved categories could not be updated."));
    } catch (const qm::QmError& e) {
        // The failure goes no further than this: it is logged, and the caller learns of it only
        // through the false result.
        LogError(e.number(), routine + QStringLiteral(": ") + e.description());
        db.setCurrentRecordset(slot);
        return false;
    }
    db.setCurrentRecordset(slot);
    return true;
}

} // namespace qm::books
