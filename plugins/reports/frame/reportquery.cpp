// Running a report's query (see reportquery.h).
#include "reportquery.h"

#include "clsadoaccess.h"
#include "errorlog.h"

namespace qm::reports {

// Runs one statement in the selected recordset slot and hands back its open result. A missing or
// closed recordset counts as failure too, and error number 0 becomes 102 with a fallback text.
clsRecordset& RunQuery(clsADOAccess& db, const QString& sql, const QVariantList& params, const QString& source)
{
    if (db.RunCommand(sql, params) != clsADOAccess::Done || !db.RecordSet() || !db.RecordSet()->isOpen()) {
        const CurrentErrorRecord error = CurrentError();
        qm::RaiseError(error.number != 0 ? error.number : 102,
                       error.description.isEmpty() ? QStringLiteral("The data file could not be read") : error.description,
                       source);
    }
    return *db.RecordSet();
}

} // namespace qm::reports
